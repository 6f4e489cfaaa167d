/*
 * Assembles what a kick from the spot needs: a keeper, a goal, an area marker and a kicker, and,
 * in a separate call, the tagged main camera. The keeper is built first because the goal and the
 * area both point to it. The returned struct only lends pointers to objects created in the scene.
 */
#include "scenes/SpotKickRig.h"

#include "goalkeepers/GoalKeeper.h"
#include "match/Goal.h"
#include "match/PitchMarkers.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "scenes/MatchBall.h"
#include "scenes/MatchFigures.h"
#include "scenes/PitchGeometry.h"

namespace pa {

// The keeper gets its ball here but not its coreGame; buildShootoutScene sets that once the camera
// carrying it exists.
SpotKickRig buildSpotKickRig(Scene& scene, Ball& ball, GameObject& centre, const char* goalName,
                             const vec3& kickerSpot) {
  using namespace pitch;
  SpotKickRig rig;
  GoalKeeper& keeper = buildKeeper(scene, "GoalKeeper_Opponent", visitingKeeperSpot(), true, &centre, kKeeperDiveLayer);
  separateKeeperDive(scene);
  keeper.Ball = &ball;
  rig.keeper = &keeper;
  // The goal gives the keeper its orientation; its volume is switched off so a shot that goes
  // in starts no goal sequence.
  GameObject& g = scene.createObject(goalName);
  // The box is kGoalDepth - 0.2 deep and its middle is 0.1 further back, so it runs from
  // kHalfLength + 0.2 to kHalfLength + kGoalDepth, and from the ground up to kGoalHeight.
  g.transform().setPosition({0.0f, kGoalHeight * 0.5f, kHalfLength + kGoalDepth * 0.5f + 0.1f});
  g.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
  g.addComponent<BoxCollider>(vec3(kGoalHalfWidth * 2.0f, kGoalHeight, kGoalDepth - 0.2f)).setEnabled(false);
  g.addComponent<Goal>().goalKeeper = &keeper.gameObject();
  GameObject& area = scene.createObject("Area Marker");
  area.transform().setPosition(visitingKeeperSpot());
  area.addComponent<Area>().goalkeeper = &keeper;

  GameObject& kicker = scene.createObject("Kicker");
  kicker.transform().setPosition(kickerSpot);
  kicker.addComponent<AudioSource>().clip = resources(scene).audioClip("Sounds/kick");
  auto& anim = kicker.addComponent<Animation>();
  // Missing clips or a missing rig are passed over and the kicker is still returned, so rig.kicker
  // is never null.
  if (auto clips = resources(scene).clips("animations/player")) anim.addClips(*clips);
  if (auto r = resources(scene).rig("rigs/figure")) buildRig(kicker, *r);
  scene.createObject("Kicker Shadow", &kicker).addComponent<BlobShadow>().size = 1.2f;
  rig.kicker = &kicker;
  return rig;
}

// Returned so that the caller can add to it, as the shoot-out does with CoreGame.
GameObject& spotKickCamera(Scene& scene, const vec3& at, const vec3& looksAt, const vec4& sky) {
  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition(at);
  camera.transform().lookAt(looksAt);
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = 50.0f;
  cam.nearClipPlane = 1.0f;
  cam.backgroundColor = sky;
  return camera;
}

}  // namespace pa
