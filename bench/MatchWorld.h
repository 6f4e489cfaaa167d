#pragma once
// The match scene as the game builds it, for the benchmarks: its physics world stepped on its
// own with the figures moved by hand, as the game moves them, and the ball kicked now and then.
#include <cmath>
#include <vector>

#include "goalkeepers/GoalKeeper.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "players/Player.h"
#include "scenes/MatchScene.h"

namespace pa::bench {

class MatchWorld {
 public:
  MatchWorld() {
    engine_.log().setEcho(false);
    engine_.loadSceneNow([](Scene& s) { buildMatchScene(s); }, "Stadium1", 2);
    for (const auto& o : engine_.scene().objects()) {
      if (o->getComponent<Player>() || o->getComponent<GoalKeeper>()) {
        figures_.push_back(o.get());
        spots_.push_back(o->transform().position());
        keeper_.push_back(o->getComponent<GoalKeeper>() != nullptr);
      }
      if (o->compareTag("Ball")) ball_ = o->getComponent<Rigidbody>();
    }
    world_ = &engine_.scene().system<PhysicsWorld>();
  }
  // One physics step: every player a little further round a circle about its spot, the
  // keepers to and fro along their goal lines.
  void step() {
    const float dt = engine_.time().fixedDeltaTime();
    const float t = static_cast<float>(steps_) * dt;
    for (std::size_t i = 0; i < figures_.size(); ++i) {
      const float a = t * 1.5f + static_cast<float>(i);
      const vec3 off = keeper_[i] ? vec3(1.5f * std::sin(t), 0.0f, 0.0f) : vec3(3.0f * std::cos(a), 0.0f, 5.0f * std::sin(a));
      figures_[i]->transform().setPosition(spots_[i] + off);
    }
    if (ball_ && steps_ % 100 == 0) ball_->setVelocity({18.0f * std::sin(t), 2.0f, 25.0f * std::cos(t)});
    world_->fixedStep(dt);
    ++steps_;
  }
  Engine& engine() { return engine_; }

 private:
  Engine engine_;
  std::vector<GameObject*> figures_;
  std::vector<vec3> spots_;
  std::vector<bool> keeper_;
  Rigidbody* ball_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  int steps_ = 0;
};

}  // namespace pa::bench
