#pragma once
// A small pitch for field players: the ball first (it reads the input before the players
// act, as in a match), then figures with the game's rig and clips, then the controller on an
// unturned camera behind the players, so a person's stick pushes along the world's own axes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTicks.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "players/Player.h"

namespace pa::test {

struct PlayerFixture : testing::Test, EngineTicks {
  static constexpr float kFrame = 1.0f / 60.0f;
  CoreGame* core = nullptr;
  Ball* ball = nullptr;
  GameObject* mode = nullptr;
  std::vector<Player*> home;
  std::vector<Player*> away;

  struct Spot {
    vec3 at;
    float yaw = 0.0f;
  };

  void build(const std::vector<Spot>& homeSpots, const std::vector<Spot>& awaySpots, bool twoPlayers = false) {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    home.clear();
    away.clear();
    engine.loadSceneNow([&](Scene& s) {
      mode = &s.createObject("mode");
      mode->setActive(twoPlayers);
      GameObject& b = s.createObject("ball");
      b.setTag("Ball");
      b.transform().setPosition({0.0f, 0.25f, 30.0f});  // out of everybody's way until a test places it
      b.addComponent<SphereCollider>(0.25f);
      b.addComponent<Rigidbody>().setMass(6.0f);
      ball = &b.addComponent<Ball>();
      ball->zmieniacztrybu = mode;
      auto addPlayer = [&](const Spot& spot, const char* tag, std::vector<Player*>& out) {
        GameObject& o = s.createObject(std::string(tag) + " " + std::to_string(out.size() + 1));
        o.setTag(tag);
        o.transform().setPosition(spot.at);
        o.transform().setEulerAngles({0.0f, spot.yaw, 0.0f});
        o.addComponent<CapsuleCollider>(0.4f, 1.8f).setCenter({0.0f, 0.9f, 0.0f});
        o.addComponent<Rigidbody>().setKinematic(true);
        o.addComponent<AudioSource>();
        auto& anim = o.addComponent<Animation>();
        if (auto clips = resources(s).clips("animations/player")) anim.addClips(*clips);
        if (auto rig = resources(s).rig("rigs/figure")) buildRig(o, *rig);
        Player& p = o.addComponent<Player>();
        p.zmieniacztrybuny = mode;
        p.timeToBeSelectable = 0.0f;  // selectable from the first frame
        out.push_back(&p);
      };
      for (const Spot& v : homeSpots) addPlayer(v, "PlayerTeam1", home);
      for (const Spot& v : awaySpots) addPlayer(v, "OponentTeam", away);
      GameObject& cam = s.createObject("camera");
      cam.setTag("MainCamera");
      cam.transform().setPosition({0.0f, 2.0f, -10.0f});
      cam.addComponent<Camera>();
      core = &cam.addComponent<CoreGame>();
      core->Ball = ball;
      core->zmieniacztrybu = mode;
    });
  }
  Rigidbody& body() { return *ball->getComponent<Rigidbody>(); }
  void press(const char* name, bool down) { engine.input().setButton(name, down); }
  // Puts the ball at rest on the ground.
  void placeBall(const vec3& at) {
    body().setVelocity(vec3(0.0f));
    body().setAngularVelocity(vec3(0.0f));
    ball->transform().setPosition({at.x, 0.25f, at.z});
  }
};

}  // namespace pa::test
