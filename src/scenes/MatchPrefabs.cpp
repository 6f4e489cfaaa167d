#include "scenes/MatchPrefabs.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/Slizg.h"
#include "scenes/SceneKit.h"

namespace pa {

namespace {
// A scuff about a sliding leg's size: 0.6 wide, 1.4 long along the slide.
constexpr float kSkidMarkWidth = 0.6f;
constexpr float kSkidMarkLength = 1.4f;
// Just above the pitch lines (their tops are at 0.045), so a mark across a line still shows.
constexpr float kSkidMarkLift = 0.05f;
// Torn dark earth, half see-through so the grass stripes show through it.
const vec4 kSkidMarkColour{0.20f, 0.15f, 0.08f, 0.55f};
// The plane primitive is 10 x 10 units.
constexpr float kPlaneSize = 10.0f;

void buildSkidMark(GameObject& root) {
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
  r.material = colourMaterial(kSkidMarkColour, "Transparent/Diffuse");
}
}  // namespace

void registerMatchPrefabs(Engine& engine) { engine.prefabs().add("slizg", buildSkidMark); }

}  // namespace pa
