#include "scenes/MatchFigures.h"

#include <string>

#include "goalkeepers/GoalKeeper.h"
#include "goalkeepers/GoalKeeperJumper.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "players/Player.h"
#include "scenes/MatchKit.h"
#include "scenes/SceneKit.h"
#include "scenes/TeamKits.h"

namespace pa {

namespace {

// Players and keepers stand in a capsule 0.8 wide and 1.8 tall, feet at the origin.
constexpr float kPlayerRadius = 0.4f;
constexpr float kPlayerHeight = 1.8f;
// Base pace of the field players: a person runs at up to 6 x 1.2 x 0.8 = 5.8 units a second
// (7.7 on the turbo), so the 60-unit pitch takes about ten seconds; attackers are quicker.
// Quicker sides gave too many goals a match (docs/balance.md).
constexpr float kDefenderSpeed = 0.8f;
constexpr float kAttackerSpeed = 0.95f;
// How far an off-ball player strays from its formation spot toward the ball: far enough to
// offer a pass and close down, near enough that a side keeps its shape instead of swarming.
constexpr float kOffBallRange = 6.0f;
// How fast a computer carrier's run builds up (per second): twice a person's, so it is soon at the
// pace its difficulty gives it (docs/balance.md).
constexpr float kComputerCarrierGain = 6.0f;
// The home turbo's multiplier with one person playing: faster than the usual 1.2, as with two.
constexpr float kHomeTurbo = 1.6f;
// The keeper's dive trigger: wider than the 6-unit goal mouth and taller than the
// bar, from 1 to 8 units in front of the keeper, so a 20 units/s shot is judged about 0.35 s
// before it arrives, time for a dive to slide across.
const vec3 kDiveTriggerSize{8.0f, 3.0f, 7.0f};
const vec3 kDiveTriggerCentre{0.0f, 1.5f, 4.5f};

}  // namespace

void dressFigure(Scene& scene, GameObject& obj, const FigureKit& kit, const char* clipLibrary) {
  obj.addComponent<CapsuleCollider>(kPlayerRadius, kPlayerHeight, 1).setCenter({0.0f, kPlayerHeight * 0.5f, 0.0f});
  obj.addComponent<Rigidbody>().setKinematic(true);
  obj.addComponent<AudioSource>();
  auto& anim = obj.addComponent<Animation>();
  if (auto clips = resources(scene).clips(clipLibrary)) anim.addClips(*clips);
  if (auto rig = resources(scene).rig("rigs/figure")) {
    buildRig(obj, *rig);
    dyeFigure(obj, kit);
  } else {
    GameObject& body = scene.createObject(obj.name() + " Body", &obj);
    body.transform().setLocalPosition({0.0f, kPlayerHeight * 0.5f, 0.0f});
    body.transform().setLocalScale({kPlayerRadius * 2.0f, kPlayerHeight * 0.5f, kPlayerRadius * 2.0f});
    auto& r = body.addComponent<MeshRenderer>();
    r.primitive = PrimitiveType::Capsule;
    r.material = colourMaterial(kit.colours[0].value_or(vec4(1.0f)));
  }
  GameObject& dust = scene.createObject(obj.name() + " Dust", &obj);
  auto& smoke = dust.addComponent<ParticleSystem>();
  smoke.playOnAwake = false;
  smoke.emissionRate = 12.0f;
  smoke.lifetime = 0.6f;
  smoke.startSpeed = 0.6f;
  smoke.startSize = 0.25f;
  smoke.endSize = 0.6f;
  smoke.startColor = {0.75f, 0.70f, 0.60f, 0.6f};
  smoke.endColor = {0.75f, 0.70f, 0.60f, 0.0f};
  GameObject& shade = scene.createObject(obj.name() + " Shadow", &obj);
  shade.addComponent<BlobShadow>().size = 1.2f;
}

void dressFigure(Scene& scene, GameObject& obj, const vec4& kit, const char* clipLibrary) {
  FigureKit plain;
  plain.colours[0] = kit;  // the kit comes first among the rig's materials
  dressFigure(scene, obj, plain, clipLibrary);
}

GameObject& buildFieldPlayer(Scene& scene, const char* tag, int index, const pitch::Spot& spot, bool visiting,
                             GameObject* modeMarker, GameObject* attackedGoal) {
  const float sign = visiting ? -1.0f : 1.0f;
  GameObject& obj = scene.createObject(std::string(visiting ? "Visitor " : "Home ") + std::to_string(index + 1));
  obj.setTag(tag);
  obj.transform().setPosition({spot.x * sign, pitch::kPlayerHeight, spot.z * sign});
  obj.transform().setEulerAngles({0.0f, visiting ? 180.0f : 0.0f, 0.0f});
  const MatchKits kits = matchKits(scene);
  dressFigure(scene, obj, visiting ? kits.visiting : kits.home, "animations/player");
  Player& p = obj.addComponent<Player>();
  p.type = static_cast<Player::TypePlayer>(spot.role);
  p.Speed = spot.role == 2 ? kAttackerSpeed : kDefenderSpeed;
  p.ustawiaczturbodzialacza = kHomeTurbo;
  p.maxDistanceFromPosition = kOffBallRange;
  p.accelerationValueSingletrudnosc = kComputerCarrierGain;
  p.zmieniacztrybuny = modeMarker;
  p.goalPosition = attackedGoal;
  p.Name = obj.name();
  p.skid = matchSound(scene, "skid");
  p.pass_sound = matchSound(scene, "kick");
  return obj;
}

GoalKeeper& buildKeeper(Scene& scene, const char* tag, const vec3& spot, bool visiting, GameObject* centre,
                        const char* diveLayer) {
  GameObject& obj = scene.createObject(visiting ? "Visiting Keeper" : "Home Keeper");
  obj.setTag(tag);
  obj.transform().setPosition(spot);
  obj.transform().setEulerAngles({0.0f, visiting ? 180.0f : 0.0f, 0.0f});
  const MatchKits kits = matchKits(scene);
  dressFigure(scene, obj, visiting ? kits.visitingKeeper : kits.homeKeeper, "animations/goalkeeper");
  GoalKeeper& gk = obj.addComponent<GoalKeeper>();
  gk.centro_campo = centre;
  gk.Name = obj.name();
  gk.kick = matchSound(scene, "kick");
  gk.hitGround = matchSound(scene, "kick");
  // The dive trigger rides in front of the keeper and turns with it.
  GameObject& dive = scene.createObject(obj.name() + " Dive Trigger", &obj);
  dive.transform().setLocalPosition(kDiveTriggerCentre);
  dive.setLayer(diveLayer);
  dive.addComponent<BoxCollider>(kDiveTriggerSize).setTrigger(true);
  dive.addComponent<GoalKeeperJumper>();
  return gk;
}

}  // namespace pa
