#include "scenes/StadiumDressing.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatch.h"
#include "platform/resources/Resources.h"
#include "presentation/MaterialSound.h"
#include "presentation/NetRipple.h"
#include "presentation/SpringCollider.h"
#include "scenes/PitchGeometry.h"
#include "scenes/SceneKit.h"
#include "stadium/MeshScroll.h"
#include "stadium/OBRACAJILKE.h"
#include "stadium/OBRACAJILKE1.h"
#include "stadium/Scroll.h"
#include "stadium/test.h"

namespace pa {

namespace {

using namespace pitch;

// Terraces: they start a little behind the boards and climb at about 35 degrees, so the
// camera on the near side sees the far crowd above the far touchline.
constexpr float kStandGap = 2.5f;     // from the boards to the first row
constexpr float kStandDepth = 12.0f;  // ground distance from the first row to the last
constexpr float kStandRise = 8.5f;
constexpr float kStandFoot = 0.6f;  // height of the first row
// One tile of the crowd picture: 16 spectators about a unit apart, four rows on the slope.
constexpr float kCrowdTileLength = 16.0f;
constexpr float kCrowdTileDepth = 5.6f;
// The sponsors' strip is six 8:1 panels; boards one unit tall show a panel eight units long.
constexpr float kBoardStripLength = 48.0f;
constexpr float kBoardScrollSpeed = 0.02f;  // strip lengths per second: a slow LED crawl
// Floodlights at the four corners, tall enough to show above the far terraces.
constexpr float kTowerHeight = 22.0f;
// A cloud's shadow drifts across the pitch toward the gliding mesh's end point.
constexpr float kCloudSize = 16.0f;
constexpr float kCloudDarkness = 0.12f;
const vec3 kCloudStart{-50.0f, -0.4f, 30.0f};
// A board's knock sits under the kicks.
constexpr float kKnockVolume = 0.4f;

GameObject& box(Scene& scene, const std::string& name, GameObject* parent, const vec3& at, const vec3& size,
                const std::shared_ptr<Material>& material, const vec3& euler = vec3(0.0f),
                PrimitiveType shape = PrimitiveType::Box) {
  GameObject& o = scene.createObject(name, parent);
  o.transform().setPosition(at);
  o.transform().setEulerAngles(euler);
  o.transform().setLocalScale(size);
  auto& r = o.addComponent<MeshRenderer>();
  r.primitive = shape;
  r.material = material;
  return o;
}

std::shared_ptr<Material> textured(Scene& scene, const char* texture, const vec2& repeat,
                                   const char* shader = "Mobile/Diffuse") {
  auto m = std::make_shared<Material>(shader);
  m->mainTexture = resources(scene).texture(texture);
  m->mainTextureScale = repeat;
  return m;
}

// One terrace: `along` is the stand's length, `climb` the horizontal way up the slope, the
// foot's centre at `foot`.
void terrace(Scene& scene, const char* name, const vec3& foot, const vec3& climb, float length) {
  const float slope = std::sqrt(kStandDepth * kStandDepth + kStandRise * kStandRise);
  const float pitchUp = glm::degrees(std::atan2(kStandRise, kStandDepth));
  const float yaw = glm::degrees(std::atan2(climb.x, climb.z));
  const vec3 mid = foot + climb * (kStandDepth * 0.5f) + vec3(0.0f, kStandRise * 0.5f, 0.0f);
  // The box's local z climbs the slope and its top shows the crowd upright.
  box(scene, name, nullptr, mid, {length, 0.3f, slope},
      textured(scene, "Textures/crowd", {length / kCrowdTileLength, slope / kCrowdTileDepth}), {-pitchUp, yaw, 0.0f});
  auto concrete = colourMaterial({0.42f, 0.42f, 0.46f, 1.0f});
  const vec3 top = foot + climb * kStandDepth + vec3(0.0f, kStandRise, 0.0f);
  const vec3 across = glm::cross(kUp, climb);
  const vec3 wallSize =
      std::fabs(across.x) > 0.5f ? vec3(length, kStandRise + 3.0f, 0.6f) : vec3(0.6f, kStandRise + 3.0f, length);
  box(scene, std::string(name) + " Back", nullptr,
      {top.x + climb.x * 0.3f, (kStandRise + 3.0f) * 0.5f, top.z + climb.z * 0.3f}, wallSize, concrete);
  // The front wall under the first row.
  const vec3 frontSize =
      std::fabs(across.x) > 0.5f ? vec3(length, kStandFoot * 2.0f, 0.3f) : vec3(0.3f, kStandFoot * 2.0f, length);
  box(scene, std::string(name) + " Front", nullptr, {foot.x, kStandFoot * 0.5f, foot.z}, frontSize, concrete);
}

bool sceneryOnly(const GameObject& o) {
  for (const GameObject* g = &o; g; g = g->parent()) {
    for (const auto& c : g->components()) {
      if (!dynamic_cast<const MeshRenderer*>(c.get()) && !dynamic_cast<const Collider*>(c.get())) return false;
    }
  }
  return true;
}

}  // namespace

void buildStands(Scene& scene) {
  const float sideX = kHalfWidth + 1.5f + kStandGap;
  const float endZ = kHalfLength + 2.5f + kStandGap;
  const float sideLength = (kHalfLength + 2.5f) * 2.0f;
  terrace(scene, "Far Stand", {sideX, kStandFoot, 0.0f}, {1.0f, 0.0f, 0.0f}, sideLength);
  terrace(scene, "Visiting End Stand", {0.0f, kStandFoot, endZ}, {0.0f, 0.0f, 1.0f}, (kHalfWidth + 1.5f) * 2.0f);
  terrace(scene, "Home End Stand", {0.0f, kStandFoot, -endZ}, {0.0f, 0.0f, -1.0f}, (kHalfWidth + 1.5f) * 2.0f);
  // Ground round the pitch up to the terraces.
  auto track = colourMaterial({0.33f, 0.30f, 0.28f, 1.0f});
  const float outer = 60.0f;
  box(scene, "Surround", nullptr, {0.0f, -0.52f, 0.0f}, {outer * 2.0f, 1.0f, outer * 2.0f}, track);
}

void buildFloodlights(Scene& scene) {
  auto steel = colourMaterial({0.55f, 0.57f, 0.6f, 1.0f});
  auto lamp = colourMaterial({1.0f, 0.98f, 0.85f, 1.0f}, "Unlit/Color");
  const float x = kHalfWidth + 1.5f + kStandGap + kStandDepth + 2.0f;
  const float z = kHalfLength + 2.5f + kStandGap + kStandDepth * 0.6f;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      const vec3 base{sx * x, 0.0f, sz * z};
      box(scene, "Floodlight Pole", nullptr, base + vec3(0.0f, kTowerHeight * 0.5f, 0.0f),
          {0.7f, kTowerHeight * 0.5f, 0.7f}, steel, vec3(0.0f), PrimitiveType::Cylinder);
      // The lamp head faces the centre spot.
      const float yaw = glm::degrees(std::atan2(-base.x, -base.z));
      box(scene, "Floodlight Frame", nullptr, base + vec3(0.0f, kTowerHeight + 1.2f, 0.0f), {5.0f, 3.0f, 0.4f}, steel,
          {20.0f, yaw, 0.0f});
      const vec3 inward = glm::normalize(vec3(-base.x, 0.0f, -base.z));
      box(scene, "Floodlight Lamps", nullptr, base + vec3(0.0f, kTowerHeight + 1.2f, 0.0f) + inward * 0.25f,
          {4.6f, 2.6f, 0.1f}, lamp, {20.0f, yaw, 0.0f});
    }
  }
}

std::shared_ptr<Material> adBoardMaterial(Scene& scene, const vec4& tint, float length) {
  auto m = textured(scene, "Textures/boards", {length / kBoardStripLength, 1.0f});
  m->setColor("_Color", tint);
  GameObject& crawl = scene.createObject("Board Crawl");
  auto& s = crawl.addComponent<Scroll>();
  s._mat = m;
  s.speed = kBoardScrollSpeed;
  return m;
}

void springyBoard(Scene& scene, GameObject& board) {
  board.addComponent<SpringCollider>();
  auto& a = board.addComponent<AudioSource>();
  a.setVolume(kKnockVolume);
  auto& knock = board.addComponent<MaterialSound>();
  knock.clip = resources(scene).audioClip("Sounds/kick");
  knock.source = &a;
}

void buildGoalNet(Scene& scene, GameObject& root, const std::string& name, float lineZ) {
  const float back = lineZ > 0.0f ? 1.0f : -1.0f;
  // Cells of 0.25 units on every panel.
  constexpr float kCell = 0.25f;
  auto net = [&](const vec2& size) { return textured(scene, "Textures/net", size / kCell, "Transparent/Diffuse"); };
  auto panel = [&](const std::string& n, const vec3& at, const vec3& size, const vec2& texels) -> GameObject& {
    GameObject& o = scene.createObject(n, &root);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>(size).setBounciness(0.05f);
    GameObject& cloth = scene.createObject(n + " Cloth", &o);
    cloth.transform().setLocalScale(size);
    auto& r = cloth.addComponent<MeshRenderer>();
    r.material = net(texels);
    return o;
  };
  const float netZ = lineZ + back * kGoalDepth;
  GameObject& backNet = panel(name + " Net", {0.0f, kGoalHeight * 0.5f, netZ},
                              {kGoalHalfWidth * 2.0f, kGoalHeight, 0.05f}, {kGoalHalfWidth * 2.0f, kGoalHeight});
  auto& ripple = backNet.addComponent<NetRipple>();
  ripple.cloth = backNet.children().front();
  ripple.push = {0.0f, 0.0f, back};
  for (float side : {-1.0f, 1.0f}) {
    panel(name + " Side Net", {side * kGoalHalfWidth, kGoalHeight * 0.5f, lineZ + back * kGoalDepth * 0.5f},
          {0.05f, kGoalHeight, kGoalDepth}, {kGoalDepth, kGoalHeight});
  }
  panel(name + " Roof Net", {0.0f, kGoalHeight, lineZ + back * kGoalDepth * 0.5f},
        {kGoalHalfWidth * 2.0f, 0.05f, kGoalDepth}, {kGoalHalfWidth * 2.0f, kGoalDepth});
}

void buildCornerFlags(Scene& scene) {
  auto pole = colourMaterial({0.95f, 0.95f, 0.95f, 1.0f});
  auto cloth = colourMaterial({1.0f, 0.85f, 0.1f, 1.0f});
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      const vec3 at{sx * kHalfWidth, 0.0f, sz * kHalfLength};
      box(scene, "Corner Flag Pole", nullptr, at + vec3(0.0f, 0.75f, 0.0f), {0.06f, 0.75f, 0.06f}, pole, vec3(0.0f),
          PrimitiveType::Cylinder);
      // The flag leans with person 1's stick.
      GameObject& hinge = scene.createObject("Corner Flag", nullptr);
      hinge.transform().setPosition(at + vec3(0.0f, 1.5f, 0.0f));
      hinge.addComponent<test>();
      box(scene, "Corner Flag Cloth", &hinge, at + vec3(0.0f, 1.3f, 0.25f), {0.02f, 0.35f, 0.5f}, cloth);
    }
  }
}

void buildDecorations(Scene& scene) {
  // A sponsor's cube turning over the far terrace's roof, and a barrel board rolling on the
  // visiting end's back wall.
  const float backX = kHalfWidth + 1.5f + kStandGap + kStandDepth + 0.3f;
  GameObject& cube = box(scene, "Sponsor Cube", nullptr, {backX, kStandRise + 6.0f, 0.0f}, vec3(3.0f),
                         textured(scene, "Textures/boards", {0.34f, 1.0f}));
  cube.addComponent<OBRACAJILKE>();
  GameObject& barrel =
      box(scene, "Sponsor Barrel", nullptr,
          {0.0f, kStandRise + 5.0f, kHalfLength + 2.5f + kStandGap + kStandDepth + 0.6f}, {1.8f, 6.0f, 1.8f},
          textured(scene, "Textures/boards", {1.0f, 1.0f}), {0.0f, 0.0f, 90.0f}, PrimitiveType::Cylinder);
  barrel.addComponent<OBRACAJILKE1>();
  GameObject& cloud = scene.createObject("Cloud");
  cloud.transform().setPosition(kCloudStart);
  auto& shade = cloud.addComponent<BlobShadow>();
  shade.size = kCloudSize;
  shade.opacity = kCloudDarkness;
  cloud.addComponent<MeshScroll>();
}

void mergeStaticScenery(Scene& scene, std::size_t firstObject) {
  std::vector<MeshRenderer*> renderers;
  const auto& objects = scene.objects();
  for (std::size_t i = firstObject; i < objects.size(); ++i) {
    GameObject& o = *objects[i];
    auto* r = o.getComponent<MeshRenderer>();
    if (r && r->enabled() && sceneryOnly(o)) renderers.push_back(r);
  }
  combineStatic(scene, renderers, "Stadium Scenery");
}

}  // namespace pa
