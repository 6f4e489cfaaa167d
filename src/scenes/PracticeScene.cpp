#include "scenes/PracticeScene.h"

#include <string>

#include "goalkeepers/GoalKeeper.h"
#include "goalkeepers/ShootTest.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/Goal.h"
#include "match/PitchMarkers.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "presentation/CameraMovement.h"
#include "scenes/MatchBall.h"
#include "scenes/MatchFigures.h"
#include "scenes/MatchScene.h"
#include "scenes/PitchGeometry.h"
#include "scenes/SceneKit.h"
#include "scenes/SpotKickRig.h"
#include "scenes/Stadium.h"

namespace pa {

namespace {

// The drill runs at the visiting goal, so the camera looks up the pitch (+z) and the left
// arrow moves it to the screen's left.
// The ball waits 12.8 units out from the keeper: the distance of a shot from the edge of
// the area, far enough for the dive trigger (1 to 8 units out) to see it coming.
const vec3 kRigSpot{0.0f, 0.25f, 16.0f};
// The kicker stands just behind the ball, facing the goal.
const vec3 kKickerSpot{0.0f, 0.0f, 15.2f};
// Shots aim at the middle of the goal mouth, chest high.
const vec3 kShotTarget{0.0f, 1.0f, pitch::kHalfLength};
// Behind the kicker and above head height, looking down the line of the shot.
const vec3 kCameraAt{0.0f, 5.0f, 7.0f};
const vec3 kCameraLooksAt{0.0f, 1.0f, pitch::kHalfLength - 1.0f};
// Full speed: the rig forces its scale every frame and a dive's landing ends slow motion, so
// a slow value would flicker between the two.
constexpr float kScaleTime = 1.0f;

}  // namespace

void buildPracticeScene(Scene& scene) {
  using namespace pitch;
  const StadiumLook look;
  separatePitchFromFigures(scene, buildStadium(scene, look));

  GameObject& centre = scene.createObject("Centre");

  GameObject& ballObj = buildBallBody(scene, kRigSpot);
  Ball& ball = ballObj.addComponent<Ball>();

  const SpotKickRig spotKick = buildSpotKickRig(scene, ball, centre, "Practice Goal", kKickerSpot);
  GoalKeeper& keeper = *spotKick.keeper;
  GameObject& kicker = *spotKick.kicker;

  GameObject& target = scene.createObject("Shot Target");
  target.transform().setPosition(kShotTarget);
  GameObject& rig = scene.createObject("Shoot Test");
  rig.transform().setPosition(kRigSpot);
  ShootTest& shots = rig.addComponent<ShootTest>();
  shots.positionTarget = &target;
  shots.Ball = &ball;
  shots.goalKeeper = &keeper;
  shots.player = &kicker;
  shots.scaleTime = kScaleTime;

  GameObject& camera = spotKickCamera(scene, kCameraAt, kCameraLooksAt, look.sky);
  camera.addComponent<CameraMovement>().m_CameraPosition = kCameraAt;
  // The controller gives the drill its difficulty and keeps it in open play.
  CoreGame& core = camera.addComponent<CoreGame>();
  core.Ball = &ball;
  core.center = &centre;
  keeper.coreGame = &core;
}

}  // namespace pa
