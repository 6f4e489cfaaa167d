#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using pa::vec3;

// Counts what it hears, so contact delivery is part of the measured step.
class Listener : public pa::Component {
 public:
  void onCollisionEnter(const pa::Collision& c) override { n += c.contacts.size(); }
  void onCollisionStay(const pa::Collision& c) override { n += c.contacts.size(); }
  void onCollisionExit(const pa::Collision&) override { ++n; }
  void onTriggerEnter(pa::Collider&) override { ++n; }
  std::size_t n = 0;
};

pa::GameObject& box(pa::Scene& s, const char* name, const vec3& pos, const vec3& size, bool trigger = false,
                    pa::GameObject* parent = nullptr) {
  pa::GameObject& o = s.createObject(name, parent);
  if (parent) {
    o.transform().setLocalPosition(pos);
  } else {
    o.transform().setPosition(pos);
  }
  o.addComponent<pa::BoxCollider>(size).setTrigger(trigger);
  o.addComponent<Listener>();
  return o;
}

pa::GameObject& capsule(pa::Scene& s, const char* name, const vec3& pos) {
  pa::GameObject& o = s.createObject(name);
  o.transform().setPosition(pos);
  o.addComponent<pa::CapsuleCollider>(0.3f, 1.8f).setCenter({0, 0.91f, 0});
  o.addComponent<pa::Rigidbody>().setKinematic(true);
  o.addComponent<Listener>();
  return o;
}

// One physics step of a match-sized world: two sides of five kinematic capsules moved every step,
// two keepers moved every step and carrying dive triggers, a ball, the ground, four boards, two goals of posts and bar,
// and six trigger volumes.
void BM_PhysicsMatchStep(benchmark::State& state) {
  pa::Engine engine;
  std::vector<pa::GameObject*> players;
  std::vector<pa::GameObject*> keepers;
  pa::Rigidbody* ball = nullptr;
  engine.loadSceneNow([&](pa::Scene& s) {
    s.createObject("ground").addComponent<pa::PlaneCollider>();
    box(s, "board N", {0, 0.5f, 21}, {30, 1, 0.2f});
    box(s, "board S", {0, 0.5f, -21}, {30, 1, 0.2f});
    box(s, "board E", {15, 0.5f, 0}, {0.2f, 1, 42});
    box(s, "board W", {-15, 0.5f, 0}, {0.2f, 1, 42});
    for (const float z : {-19.0f, 19.0f}) {
      box(s, "post L", {-2, 1.2f, z}, {0.12f, 2.4f, 0.12f});
      box(s, "post R", {2, 1.2f, z}, {0.12f, 2.4f, 0.12f});
      box(s, "bar", {0, 2.4f, z}, {4.1f, 0.12f, 0.12f});
      box(s, "goal", {0, 1.2f, z + (z > 0 ? 0.8f : -0.8f)}, {4, 2.4f, 1.2f}, true);
      pa::GameObject& keeper = capsule(s, "keeper", {0, 0, z > 0 ? z - 1.0f : z + 1.0f});
      keepers.push_back(&keeper);
      box(s, "dive", {0, 1, 3}, {6, 2, 2}, true, &keeper);
    }
    box(s, "kick-off", {0, 1, 0}, {1, 2, 1}, true);
    box(s, "ball return", {0, 1, -24}, {40, 2, 2}, true);
    for (int i = 0; i < 10; ++i) {
      const float x = -10.0f + 2.2f * static_cast<float>(i);
      players.push_back(&capsule(s, "player", {x, 0, i < 5 ? -6.0f : 6.0f}));
    }
    pa::GameObject& b = s.createObject("ball");
    b.transform().setPosition({0, 0.11f, 0});
    b.addComponent<pa::SphereCollider>(0.11f).setBounciness(0.8f);
    ball = &b.addComponent<pa::Rigidbody>();
    b.addComponent<Listener>();
  });
  pa::PhysicsWorld& world = engine.scene().system<pa::PhysicsWorld>();
  const float dt = engine.time().fixedDeltaTime();
  int step = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(step) * dt;
    for (std::size_t i = 0; i < players.size(); ++i) {
      const float a = t * 1.5f + static_cast<float>(i);
      const float x = -10.0f + 2.2f * static_cast<float>(i);
      players[i]->transform().setPosition({x + 3.0f * std::cos(a), 0, (i < 5 ? -6.0f : 6.0f) + 5.0f * std::sin(a)});
    }
    for (pa::GameObject* k : keepers) {
      const vec3 at = k->transform().position();
      k->transform().setPosition({1.5f * std::sin(t), 0, at.z});
    }
    if (step % 100 == 0) ball->setVelocity({18.0f * std::sin(t), 2.0f, 25.0f * std::cos(t)});
    world.fixedStep(dt);
    ++step;
  }
  std::size_t reports = 0;
  for (const auto& o : engine.scene().objects()) {
    if (const auto* l = o->getComponent<Listener>()) reports += l->n;
  }
  state.counters["reports/step"] = static_cast<double>(reports) / static_cast<double>(std::max(step, 1));
}
BENCHMARK(BM_PhysicsMatchStep);

}  // namespace
