/*
 * Gives ball tests a small scene they can step by hand. A test calls build() first, which loads a
 * fresh scene and refills every pointer below, then changes positions, states or the ball's owner
 * directly and advances time with run(). The pointers refer to objects of the current scene, so
 * one kept from before a second build() must not be used.
 */
#pragma once
// A tiny pitch: a controller, a ball with its body, and players of both sides at given spots.
#include <gtest/gtest.h>

#include <vector>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "players/Player.h"

namespace pa::test {

struct BallFixture : testing::Test {
  static constexpr float kFrame = 1.0f / 60.0f;
  Engine engine;
  CoreGame* core = nullptr;
  Ball* ball = nullptr;
  GameObject* mode = nullptr;
  std::vector<Player*> home;
  std::vector<Player*> away;
  GoalKeeper* keeper = nullptr;
  GameObject* shadow = nullptr;

  void build(const std::vector<vec3>& homeSpots, const std::vector<vec3>& awaySpots, bool twoPlayers = false) {
    engine.log().setEcho(false);
    home.clear();
    away.clear();
    engine.loadSceneNow([&](Scene& s) {
      mode = &s.createObject("mode");
      // The active flag of this one object selects two-player mode; the ball and each player point
      // to it.
      mode->setActive(twoPlayers);
      auto addPlayer = [&](const vec3& at, const char* tag, std::vector<Player*>& out) {
        // The tag doubles as the name, so events report any home player as "PlayerTeam1".
        GameObject& o = s.createObject(tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<CapsuleCollider>(0.4f, 1.8f).setCenter({0.0f, 0.9f, 0.0f});
        o.addComponent<Rigidbody>().setKinematic(true);
        Player& p = o.addComponent<Player>();
        // Must match the collider's height: the dribble test expects the carrier's capsule at half
        // of it, 0.9.
        p.originalCapsuleHeight = 1.8f;
        p.timeToBeSelectable = 0.0f;  // selectable from the first frame, not after a second
        p.zmieniacztrybuny = mode;
        out.push_back(&p);
      };
      for (const vec3& v : homeSpots) addPlayer(v, "PlayerTeam1", home);
      for (const vec3& v : awaySpots) addPlayer(v, "OponentTeam", away);
      GameObject& k = s.createObject("keeper");
      k.setTag("GoalKeeper");
      k.transform().setPosition({0, 0, -30});
      keeper = &k.addComponent<GoalKeeper>();

      shadow = &s.createObject("shadow");
      shadow->setTag("ShadowBall");

      GameObject& b = s.createObject("ball");
      b.setTag("Ball");
      b.transform().setPosition({0.0f, 0.25f, 0.0f});
      b.addComponent<SphereCollider>(0.25f);
      // The fixture adds no floor, so tests needing a steady height turn gravity off or make this
      // body kinematic.
      Rigidbody& rb = b.addComponent<Rigidbody>();
      rb.setMass(0.45f);
      ball = &b.addComponent<Ball>();
      ball->zmieniacztrybu = mode;

      GameObject& cam = s.createObject("camera");
      core = &cam.addComponent<CoreGame>();
      core->Ball = ball;
    });
  }
  // The players keep their fields but stop acting, so a test sets their states itself.
  void freezePlayers() {
    for (auto* team : {&home, &away}) {
      for (Player* p : *team) p->setEnabled(false);
    }
  }
  void run(int frames) {
    // A frame is shorter than the 0.02 s physics step, so one frame may run no step, while three
    // (0.05 s) cover at least two.
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
  Rigidbody& body() { return *ball->getComponent<Rigidbody>(); }
};

}  // namespace pa::test
