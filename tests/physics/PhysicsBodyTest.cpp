#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/PhysicsFixture.h"

namespace pa {
namespace {

using test::ContactLog;
using test::kStep;

// Over one step a continuous force F changes the velocity by F·dt/m, an impulse J by J/m at once,
// whatever the mass; the acceleration and velocity-change modes ignore the mass.
TEST(PhysicsBodyTest, ForceModesChangeVelocityByTheirOwnRule) {
  struct Case {
    ForceMode mode;
    float mass;
    float immediate;  // velocity right after the call
    float afterStep;  // velocity after one step
  };
  const float f = 10.0f;
  for (const Case& c :
       {Case{ForceMode::Force, 2.0f, 0.0f, f * kStep / 2.0f}, Case{ForceMode::Impulse, 2.0f, f / 2.0f, f / 2.0f},
        Case{ForceMode::Acceleration, 2.0f, 0.0f, f * kStep}, Case{ForceMode::VelocityChange, 2.0f, f, f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Engine engine;
    Rigidbody* rb = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      rb = &test::ball(s, "ball", {0, 5, 0});
      rb->setUseGravity(false);
      rb->setMass(c.mass);
    });
    engine.tick(kStep);  // attached and at rest
    rb->addForce({f, 0, 0}, c.mode);
    EXPECT_NEAR(rb->velocity().x, c.immediate, 1e-5f);
    engine.tick(kStep);
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
    // A continuous force lasts one step only.
    engine.tick(kStep);
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
  }
}

// The dribbling player's capsule is halved by the ball and restored later: the next step must
// see the new shape (here a ball resting on the player's head stops touching).
TEST(PhysicsBodyTest, CapsuleHeightChangeTakesEffectAtTheNextStep) {
  Engine engine;
  CapsuleCollider* capsule = nullptr;
  ContactLog* log = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    GameObject& p = test::object(s, "player", {0, 0, 0});
    capsule = &p.addComponent<CapsuleCollider>(0.3f, 1.8f);
    capsule->setCenter({0, 0.9f, 0});
    p.addComponent<Rigidbody>().setKinematic(true);
    log = &p.addComponent<ContactLog>();
    test::ball(s, "ball", {0, 1.9f, 0}).setKinematic(true);
  });
  PhysicsWorld& world = engine.scene().system<PhysicsWorld>();
  engine.tick(kStep);
  EXPECT_EQ(log->kinds(), (std::vector<std::string>{"enter"}));
  // Off the ball, 0.2 from the axis: the top cap's centre is at 1.5.
  const float capRise = std::sqrt(0.3f * 0.3f - 0.2f * 0.2f);
  EXPECT_NEAR(world.raycast({0.0f, 5, 0.2f}, {0, -1, 0}, 10.0f)->point.y, 1.5f + capRise, 0.01f);

  capsule->setHeight(0.9f);  // spans 0.45 .. 1.35 around the same centre
  engine.tick(kStep);
  EXPECT_EQ(log->kinds(), (std::vector<std::string>{"enter", "exit"}));
  EXPECT_NEAR(world.raycast({0.0f, 5, 0.2f}, {0, -1, 0}, 10.0f)->point.y, 1.05f + capRise, 0.01f);

  // A keeper's capsule laid on its side along x.
  capsule->setHeight(1.8f);
  capsule->setDirection(0);
  engine.tick(kStep);
  const auto side = world.raycast({-5, 0.9f, 0}, {1, 0, 0}, 10.0f);
  ASSERT_TRUE(side.has_value());
  EXPECT_NEAR(side->point.x, -0.9f, 0.01f);
}

// Kinematic bodies follow their transform; setting the transform of a dynamic body teleports it and
// it then moves on under gravity from there. Switching the kinematic flag works both ways.
TEST(PhysicsBodyTest, TransformsDriveKinematicBodiesAndTeleportDynamicOnes) {
  Engine engine;
  Rigidbody* rb = nullptr;
  engine.loadSceneNow([&](Scene& s) { rb = &test::ball(s, "ball", {0, 10, 0}); });
  for (int i = 0; i < 10; ++i) engine.tick(kStep);
  EXPECT_LT(rb->position().y, 10.0f);
  EXPECT_LT(rb->velocity().y, -1.0f);

  rb->transform().setPosition({3, 20, 0});
  engine.tick(kStep);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
  EXPECT_LT(rb->position().y, 20.0f);
  EXPECT_GT(rb->position().y, 19.9f);

  rb->setKinematic(true);
  rb->transform().setPosition({1, 2, 3});
  for (int i = 0; i < 5; ++i) engine.tick(kStep);
  EXPECT_EQ(rb->position(), vec3(1, 2, 3));
  EXPECT_EQ(rb->velocity(), vec3(0.0f));

  rb->setKinematic(false);
  engine.tick(kStep);
  EXPECT_LT(rb->position().y, 2.0f);
}

// A dynamic body on a child object is teleported when its parent moves, as when it is set itself.
TEST(PhysicsBodyTest, DynamicChildIsMovedByItsParent) {
  Engine engine;
  GameObject* parent = nullptr;
  Rigidbody* rb = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    parent = &test::object(s, "parent", {0, 0, 0});
    GameObject& child = s.createObject("child", parent);
    child.transform().setLocalPosition({0, 1, 0});
    child.addComponent<SphereCollider>(0.1f);
    rb = &child.addComponent<Rigidbody>();
    rb->setUseGravity(false);
  });
  engine.tick(kStep);
  parent->transform().setPosition({5, 0, 0});
  engine.tick(kStep);
  EXPECT_NEAR(rb->position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(rb->transform().localPosition().x, 0.0f, 1e-5f);
}

// The angular speed is capped (7 rad/s by default) whatever torque is applied.
TEST(PhysicsBodyTest, AngularVelocityIsCapped) {
  Engine engine;
  Rigidbody* rb = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    rb = &test::ball(s, "ball", {0, 5, 0});
    rb->setUseGravity(false);
  });
  engine.tick(kStep);
  rb->addTorque({1000, -1000, 500}, ForceMode::Force);
  engine.tick(kStep);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-4f);
  rb->setAngularVelocity({0, 0, 50});
  EXPECT_NEAR(rb->angularVelocity().z, 7.0f, 1e-4f);
  rb->setMaxAngularVelocity(20.0f);
  rb->setAngularVelocity({0, 0, 10});
  EXPECT_NEAR(rb->angularVelocity().z, 10.0f, 1e-4f);
}

// A torque impulse given before the body's first step is not lost: it spins the body as one given
// after.
TEST(PhysicsBodyTest, TorqueImpulseBeforeTheFirstStepIsKept) {
  Engine engine;
  Rigidbody* early = nullptr;
  Rigidbody* late = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    early = &test::ball(s, "early", {0, 5, 0});
    late = &test::ball(s, "late", {3, 5, 0});
  });
  early->addTorque({0, 0.001f, 0}, ForceMode::Impulse);
  engine.tick(kStep);
  late->addTorque({0, 0.001f, 0}, ForceMode::Impulse);
  engine.tick(kStep);
  EXPECT_GT(late->angularVelocity().y, 0.1f);
  EXPECT_NEAR(early->angularVelocity().y, late->angularVelocity().y, 1e-3f);
}

// A sleeping body stays where it is until it is woken.
TEST(PhysicsBodyTest, SleepHoldsABodyUntilWokenUp) {
  Engine engine;
  Rigidbody* rb = nullptr;
  engine.loadSceneNow([&](Scene& s) { rb = &test::ball(s, "ball", {0, 5, 0}); });
  engine.tick(kStep);
  rb->sleep();
  EXPECT_TRUE(rb->isSleeping());
  const vec3 at = rb->position();
  for (int i = 0; i < 5; ++i) engine.tick(kStep);
  EXPECT_EQ(rb->position(), at);
  rb->wakeUp();
  EXPECT_FALSE(rb->isSleeping());
  engine.tick(kStep);
  EXPECT_LT(rb->position().y, at.y);
}

// Colliders leave the world with their object and the world goes with its scene.
TEST(PhysicsBodyTest, BodiesLeaveWithTheirObjectsAndTheScene) {
  Engine engine;
  GameObject* ballObj = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    test::ground(s);
    ballObj = &test::ball(s, "ball", {0, 1, 0}).gameObject();
  });
  PhysicsWorld& world = engine.scene().system<PhysicsWorld>();
  engine.tick(kStep);
  EXPECT_EQ(world.colliderCount(), 2u);
  ballObj->setActive(false);
  EXPECT_EQ(world.colliderCount(), 1u);
  ballObj->setActive(true);
  EXPECT_EQ(world.colliderCount(), 2u);
  engine.scene().destroy(*ballObj);
  engine.tick(kStep);
  EXPECT_EQ(world.colliderCount(), 1u);
  engine.loadSceneNow([](Scene&) {});
  EXPECT_EQ(engine.scene().findSystem<PhysicsWorld>(), nullptr);
}

// A body kept across a scene load joins the next scene's world, with its velocity.
TEST(PhysicsBodyTest, BodyKeptAcrossALoadJoinsTheNextWorld) {
  Engine engine;
  Rigidbody* rb = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    rb = &test::ball(s, "keeper of the ball", {0, 3, 0});
    s.dontDestroyOnLoad(rb->gameObject());
  });
  for (int i = 0; i < 5; ++i) engine.tick(kStep);
  const float falling = rb->velocity().y;
  EXPECT_LT(falling, 0.0f);
  engine.loadSceneNow([](Scene& s) { test::ground(s); });
  EXPECT_EQ(rb->velocity().y, falling);
  for (int i = 0; i < 100; ++i) engine.tick(kStep);
  EXPECT_EQ(engine.scene().system<PhysicsWorld>().colliderCount(), 2u);
  EXPECT_NEAR(rb->position().y, 0.11f, 0.01f);
}

// Two identical runs of a busy little scene end bit for bit in the same place.
TEST(PhysicsBodyTest, IdenticalRunsGiveBitIdenticalPositions) {
  auto run = [] {
    Engine engine(7);
    std::vector<Rigidbody*> balls;
    GameObject* player = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      test::ground(s);
      test::box(s, "board", {6, 0.5f, 0}, {0.2f, 1, 20}).getComponent<BoxCollider>()->setBounciness(1.0f);
      for (int i = 0; i < 4; ++i) {
        Rigidbody& b = test::ball(s, "ball", {static_cast<float>(i) * 0.3f, 0.5f + 0.4f * static_cast<float>(i), 0});
        b.gameObject().getComponent<SphereCollider>()->setBounciness(0.6f);
        b.setVelocity({8, 2, static_cast<float>(i) - 1.5f});
        b.setDrag(0.1f);
        balls.push_back(&b);
      }
      player = &test::object(s, "player", {2, 0, -1});
      player->addComponent<CapsuleCollider>(0.3f, 1.8f).setCenter({0, 0.9f, 0});
      player->addComponent<Rigidbody>().setKinematic(true);
    });
    for (int i = 0; i < 150; ++i) {
      player->transform().setPosition({2, 0, -1 + 0.02f * static_cast<float>(i)});
      engine.tick(kStep);
    }
    std::vector<float> out;
    for (Rigidbody* b : balls) {
      const vec3 p = b->position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  const std::vector<float> a = run();
  const std::vector<float> b = run();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace pa
