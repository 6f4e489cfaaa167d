/*
 * Builds a small scene around one goal end and keeps pointers into it for keeper tests. A test
 * calls build() first: it loads the scene, fills the pointers and steps one frame, and body(),
 * keeperAnim() and startThrow() dereference what it filled. The keepers and the controller share
 * one Ball, and the goal reaches the home keeper and the controller through its own links.
 */
#pragma once
// One goal end of a pitch: the home keeper as the match builds it (rig, clips, dive trigger)
// in front of its goal volume, a ball, a controller and, on request, home field players,
// visiting field players and the visiting keeper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTicks.h"
#include "goalkeepers/GoalKeeper.h"
#include "goalkeepers/GoalKeeperJumper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/Goal.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "players/Player.h"
#include "scenes/MatchFigures.h"
#include "scenes/MatchScene.h"

namespace pa::test {

struct KeeperFixture : testing::Test, EngineTicks {
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr vec3 kSpot{0.0f, 0.0f, -28.8f};  // the home keeper's spot, facing +z
  // Non-owning pointers into the loaded scene, null until build() sets them.
  CoreGame* core = nullptr;
  Ball* ball = nullptr;
  GoalKeeper* keeper = nullptr;
  GoalKeeper* other = nullptr;  // the visiting keeper, when asked for
  GoalKeeperJumper* jumper = nullptr;
  Goal* goal = nullptr;
  GameObject* centre = nullptr;
  std::vector<Player*> mates;
  std::vector<Player*> opponents;

  // Figures are appended in list order, so mates[0] stands at mateSpots[0] and is named "Home 1".
  // An empty list creates no figures on that side.
  void build(const std::vector<vec3>& mateSpots = {}, bool otherKeeper = false,
             const std::vector<vec3>& opponentSpots = {}) {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    engine.events().clear();
    // figure() only appends, so without clearing, a second build would keep pointers into the
    // scene before it.
    mates.clear();
    opponents.clear();
    engine.loadSceneNow([&](Scene& s) {
      centre = &s.createObject("Centre");
      GameObject& ground = s.createObject("Ground");
      ground.transform().setPosition({0.0f, -0.5f, 0.0f});
      ground.addComponent<BoxCollider>(vec3(100.0f, 1.0f, 100.0f));
      auto figure = [&](const std::string& name, const char* tag, const vec3& at, std::vector<Player*>& out) {
        GameObject& o = s.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        // The origin is at the feet: a capsule 1.8 high centred at 0.9 reaches from the ground to
        // the head.
        o.addComponent<CapsuleCollider>(0.4f, 1.8f).setCenter({0.0f, 0.9f, 0.0f});
        // Kinematic, so gravity and knocks from the ball do not move a figure off its spot.
        o.addComponent<Rigidbody>().setKinematic(true);
        out.push_back(&o.addComponent<Player>());
        out.back()->timeToBeSelectable = 0.0f;  // selectable from the first frame
      };
      for (std::size_t i = 0; i < mateSpots.size(); ++i) {
        figure("Home " + std::to_string(i + 1), "PlayerTeam1", mateSpots[i], mates);
      }
      for (std::size_t i = 0; i < opponentSpots.size(); ++i) {
        figure("Visitor " + std::to_string(i + 1), "OponentTeam", opponentSpots[i], opponents);
      }
      GameObject& b = s.createObject("Ball");
      b.setTag("Ball");
      // The height equals the radius of 0.25, so the ball starts resting on the ground, whose top
      // is at y = 0.
      b.transform().setPosition({0.0f, 0.25f, 0.0f});
      b.addComponent<SphereCollider>(0.25f);
      b.addComponent<Rigidbody>().setMass(6.0f);
      ball = &b.addComponent<Ball>();
      keeper = &buildKeeper(s, "GoalKeeper", kSpot, false, centre);
      keeper->Ball = ball;
      if (otherKeeper) {
        other = &buildKeeper(s, "GoalKeeper_Opponent", {0.0f, 0.0f, 28.8f}, true, centre);
        other->Ball = ball;
      }
      GameObject& g = s.createObject("Home Goal Volume");
      // With a depth of 1.3 the volume spans z from -31.5 to -30.2, wholly behind the keeper's
      // spot at -28.8.
      g.transform().setPosition({0.0f, 1.2f, -30.85f});
      g.addComponent<BoxCollider>(vec3(7.0f, 2.4f, 1.3f)).setTrigger(true);
      goal = &g.addComponent<Goal>();
      goal->goalKeeper = &keeper->gameObject();
      GameObject& cam = s.createObject("Camera");
      core = &cam.addComponent<CoreGame>();
      core->Ball = ball;
      // The controller is created last, so the links to it can only be filled in here.
      goal->ingame = goal->coreGame = core;
      keeper->coreGame = core;
      if (other) other->coreGame = core;
    });
    jumper = keeper->gameObject().getComponentInChildren<GoalKeeperJumper>();
    run(1);
  }
  Rigidbody& body() { return *ball->getComponent<Rigidbody>(); }
  Animation& keeperAnim() { return *keeper->getComponent<Animation>(); }
  // Gives the keeper the ball as the controller does at a restart.
  void startThrow(GoalKeeper& k) {
    // A kinematic body keeps gravity from pulling the ball away while the keeper holds it; the
    // clip and the state are set together so that both describe the same throw.
    ball->owner = &k.gameObject();
    body().setKinematic(true);
    k.getComponent<Animation>()->play("gk_throw_up");
    k.state = GoalKeeper::State::PASS_HAND;
  }
};

}  // namespace pa::test
