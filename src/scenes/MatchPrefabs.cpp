#include "scenes/MatchPrefabs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/SkidMarkFade.h"
#include "presentation/Slizg.h"
#include "scenes/SceneKit.h"

namespace pa {

namespace {
// A scuff about a sliding leg's size: 0.6 wide, 1.4 long along the slide.
constexpr float kSkidMarkWidth = 0.6f;
constexpr float kSkidMarkLength = 1.4f;
// Just above the pitch lines (their tops are at 0.045), so a mark across a line still shows.
constexpr float kSkidMarkLift = 0.05f;
// The mark's picture: torn earth in two gouges from the studs with scuffed grass between them,
// soft at every edge so the grass shows round it, never a rectangle.
constexpr int kSkidPictureWidth = 32;
constexpr int kSkidPictureLength = 64;
const vec3 kSkidEarth{0.30f, 0.21f, 0.11f};
const vec3 kSkidScuff{0.40f, 0.44f, 0.20f};
constexpr float kSkidMarkOpacity = 0.9f;
// The plane primitive is 10 x 10 units.
constexpr float kPlaneSize = 10.0f;

float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The same every time: a fixed scatter of darker and lighter earth, no random draws.
float grain(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

std::shared_ptr<Texture> skidMarkPicture() {
  auto t = std::make_shared<Texture>();
  t->path = "skid mark";
  t->width = kSkidPictureWidth;
  t->height = kSkidPictureLength;
  t->rgba.resize(static_cast<std::size_t>(kSkidPictureWidth * kSkidPictureLength * 4));
  for (int y = 0; y < kSkidPictureLength; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / kSkidPictureLength;
    const float along = smooth(0.0f, 0.3f, v) * (1.0f - smooth(0.7f, 1.0f, v));
    for (int x = 0; x < kSkidPictureWidth; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSkidPictureWidth * 2.0f - 1.0f;
      const float across = 1.0f - smooth(0.45f, 0.95f, std::fabs(u));
      const float g0 = (u - 0.35f) / 0.14f;
      const float g1 = (u + 0.35f) / 0.14f;
      const float gouge = std::max(std::exp(-g0 * g0), std::exp(-g1 * g1));
      const float n = grain(x, y);
      const vec3 c = glm::mix(kSkidScuff, kSkidEarth, gouge) * (0.85f + 0.3f * n);
      const float a = across * along * (0.45f + 0.55f * gouge) * (0.8f + 0.2f * n);
      std::uint8_t* px = &t->rgba[static_cast<std::size_t>((y * kSkidPictureWidth + x) * 4)];
      px[0] = static_cast<std::uint8_t>(std::clamp(c.x, 0.0f, 1.0f) * 255.0f);
      px[1] = static_cast<std::uint8_t>(std::clamp(c.y, 0.0f, 1.0f) * 255.0f);
      px[2] = static_cast<std::uint8_t>(std::clamp(c.z, 0.0f, 1.0f) * 255.0f);
      px[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
    }
  }
  return t;
}

void buildSkidMark(GameObject& root, const std::shared_ptr<Texture>& picture) {
  Transform& t = root.transform();
  // Flat on the grass whatever the slider's posture: keep only the heading of the rotation.
  const vec3 f = t.forward();
  const vec3 heading = safeNormalize(vec3(f.x, 0.0f, f.z));
  t.setEulerAngles({0.0f, glm::degrees(std::atan2(heading.x, heading.z)), 0.0f});
  const vec3 p = t.position();
  t.setPosition({p.x, kSkidMarkLift, p.z});
  root.addComponent<Slizg>().m_PersistTime = kSkidMarkSeconds;

  GameObject& mark = root.scene().createObject("Skid Mark", &root);
  mark.transform().setLocalScale({kSkidMarkWidth / kPlaneSize, 1.0f, kSkidMarkLength / kPlaneSize});
  auto& r = mark.addComponent<MeshRenderer>();
  r.primitive = PrimitiveType::Plane;
  r.material = std::make_shared<Material>("Transparent/Diffuse");
  r.material->mainTexture = picture;
  auto& fade = mark.addComponent<SkidMarkFade>();
  fade.material = r.material;
  fade.lifetime = kSkidMarkSeconds;
  fade.opacity = kSkidMarkOpacity;
}
}  // namespace

void registerMatchPrefabs(Engine& engine) {
  // One picture for every mark of the match; each mark fades its own material.
  engine.prefabs().add("slizg", [picture = skidMarkPicture()](GameObject& root) { buildSkidMark(root, picture); });
}

}  // namespace pa
