#include <gtest/gtest.h>

#include <functional>

#include "physics/PhysicsFixture.h"

namespace pa {
namespace {

using test::ContactLog;
using test::kStep;

// A ball dropped on a box: both sides hear about it with normals pointing at themselves, in
// whichever order the two were created.
TEST(PhysicsContactTest, NormalsPointTowardTheReceiverOnBothSides) {
  for (const bool groundFirst : {true, false}) {
    SCOPED_TRACE(groundFirst ? "ground first" : "ball first");
    Engine engine;
    ContactLog* ballLog = nullptr;
    ContactLog* groundLog = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      auto makeGround = [&] {
        groundLog = &test::box(s, "ground", {0, -0.5f, 0}, {20, 1, 20}).addComponent<ContactLog>();
      };
      if (groundFirst) makeGround();
      Rigidbody& rb = test::ball(s, "ball", {0, 0.3f, 0});
      ballLog = &rb.gameObject().addComponent<ContactLog>();
      if (!groundFirst) makeGround();
    });
    for (int i = 0; i < 30 && ballLog->entries.empty(); ++i) engine.tick(kStep);
    ASSERT_FALSE(ballLog->entries.empty());
    ASSERT_FALSE(groundLog->entries.empty());
    const auto& b = ballLog->entries.front();
    const auto& g = groundLog->entries.front();
    EXPECT_EQ(b.kind, "enter");
    EXPECT_EQ(b.other, "ground");
    EXPECT_EQ(g.other, "ball");
    EXPECT_GT(b.normal.y, 0.99f);
    EXPECT_LT(g.normal.y, -0.99f);
    // Fell about 0.19 units: roughly 1.9 units/s at impact, the same on both sides.
    EXPECT_NEAR(b.relativeSpeed, 1.9f, 0.3f);
    EXPECT_FLOAT_EQ(b.relativeSpeed, g.relativeSpeed);
    // Resting: stays while it lies there.
    ballLog->entries.clear();
    for (int i = 0; i < 5; ++i) engine.tick(kStep);
    EXPECT_EQ(ballLog->kinds(), (std::vector<std::string>(5, "stay")));
  }
}

// Kinematic against kinematic gets no response, only reports: enter once, stay every step while
// the capsule overlaps the ball, exit once after it has passed. A capsule rebuilt in the step it
// arrives (its shape changed) still reports the speed it came at.
TEST(PhysicsContactTest, KinematicCapsuleWalkingThroughTheBallEntersStaysAndExits) {
  for (const bool rebuiltOnArrival : {false, true}) {
    SCOPED_TRACE(rebuiltOnArrival ? "rebuilt on arrival" : "unchanged");
    Engine engine;
    ContactLog* ballLog = nullptr;
    ContactLog* playerLog = nullptr;
    GameObject* player = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      Rigidbody& b = test::ball(s, "ball", {0, 0.5f, 0});
      b.setKinematic(true);
      ballLog = &b.gameObject().addComponent<ContactLog>();
      player = &test::object(s, "player", {-2, 0, 0});
      player->addComponent<CapsuleCollider>(0.3f, 1.8f).setCenter({0, 0.9f, 0});
      player->addComponent<Rigidbody>().setKinematic(true);
      playerLog = &player->addComponent<ContactLog>();
    });
    // 0.1 units a step: touching from x = -0.41 to 0.41, i.e. 9 positions (-0.4 .. 0.4).
    for (int i = 1; i <= 40; ++i) {
      player->transform().setPosition({-2.0f + 0.1f * static_cast<float>(i), 0, 0});
      if (rebuiltOnArrival && i == 16) player->getComponent<CapsuleCollider>()->setHeight(1.7f);
      engine.tick(kStep);
    }
    std::vector<std::string> expected{"enter"};
    for (int i = 0; i < 8; ++i) expected.push_back("stay");
    expected.push_back("exit");
    EXPECT_EQ(playerLog->kinds(), expected);
    EXPECT_EQ(ballLog->kinds(), expected);
    EXPECT_NEAR(playerLog->entries.front().relativeSpeed, 5.0f, 1e-3f);  // 0.1 per 0.02 s
    EXPECT_EQ(playerLog->entries.back().contacts, 0u);
    // The player came from -x: on the ball the normal points away from the player, toward +x.
    EXPECT_GT(ballLog->entries.front().normal.x, 0.5f);
    EXPECT_LT(playerLog->entries.front().normal.x, -0.5f);
    EXPECT_EQ(player->getComponent<Rigidbody>()->position().y, 0.0f);
  }
}

// A dynamic ball gets the response a kinematic capsule gives it and is pushed ahead of it.
TEST(PhysicsContactTest, KinematicCapsulePushesADynamicBall) {
  Engine engine;
  Rigidbody* rb = nullptr;
  GameObject* player = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    test::ground(s);
    rb = &test::ball(s, "ball", {0, 0.11f, 0});
    player = &test::object(s, "player", {-1, 0, 0});
    player->addComponent<CapsuleCollider>(0.3f, 1.8f).setCenter({0, 0.9f, 0});
    player->addComponent<Rigidbody>().setKinematic(true);
  });
  for (int i = 1; i <= 20; ++i) {
    player->transform().setPosition({-1.0f + 0.1f * static_cast<float>(i), 0, 0});
    engine.tick(kStep);
  }
  EXPECT_GT(rb->position().x, player->transform().position().x + 0.3f);
  EXPECT_GT(rb->velocity().x, 1.0f);
  EXPECT_EQ(player->transform().position(), vec3(1, 0, 0));
}

// A ball crossing a 0.05-thick goal line at 40 units/s moves 0.8 units per step: it must still be
// seen once, by both sides, and the trigger must not stop it.
TEST(PhysicsContactTest, FastBallThroughThinTriggerGivesExactlyOneEnter) {
  Engine engine;
  Rigidbody* rb = nullptr;
  ContactLog* lineLog = nullptr;
  ContactLog* ballLog = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    rb = &test::ball(s, "ball", {0, 1, -3});
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 40});
    ballLog = &rb->gameObject().addComponent<ContactLog>();
    lineLog = &test::box(s, "line", {0, 1, 0.37f}, {4, 4, 0.05f}, true).addComponent<ContactLog>();
  });
  for (int i = 0; i < 12; ++i) engine.tick(kStep);
  EXPECT_EQ(lineLog->kinds(), (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
  EXPECT_EQ(ballLog->kinds(), (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
  EXPECT_EQ(lineLog->entries.front().other, "ball");
  EXPECT_NEAR(rb->velocity().z, 40.0f, 1e-3f);
  EXPECT_GT(rb->position().z, 5.0f);
}

// A 0.12-wide post against a 0.11 ball at 40 units/s: without continuous collision the ball would
// jump from one side to the other between two steps.
TEST(PhysicsContactTest, FastBallBouncesOffAPost) {
  Engine engine;
  Rigidbody* rb = nullptr;
  ContactLog* postLog = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    rb = &test::ball(s, "ball", {-3, 1, 0});
    rb->setUseGravity(false);
    rb->setVelocity({40, 0, 0});
    rb->gameObject().getComponent<SphereCollider>()->setBounciness(0.8f);
    GameObject& post = test::box(s, "post", {0.37f, 1, 0}, {0.12f, 2.4f, 0.12f});
    post.getComponent<BoxCollider>()->setBounciness(1.0f);
    postLog = &post.addComponent<ContactLog>();
  });
  float maxX = -10.0f;
  for (int i = 0; i < 20; ++i) {
    engine.tick(kStep);
    maxX = std::max(maxX, rb->position().x);
  }
  EXPECT_LT(maxX, 0.37f - 0.06f);
  EXPECT_LT(rb->velocity().x, -10.0f);
  ASSERT_GE(postLog->count("enter"), 1);
  EXPECT_EQ(postLog->entries.front().other, "ball");
  EXPECT_NEAR(postLog->entries.front().relativeSpeed, 40.0f, 0.5f);
}

// A shot fast enough for continuous collision leaves speculative contacts behind for one step.
// Changing or removing the ball right after its first contact (a keeper catching it turns it
// kinematic) must not leave the world holding the old body.
TEST(PhysicsContactTest, FastBallChangedRightAfterItsFirstContact) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> change;
    std::size_t collidersAfter;
  };
  const std::vector<Case> cases{
      {"kinematic", [](Rigidbody& rb) { rb.setKinematic(true); }, 2},
      {"mass", [](Rigidbody& rb) { rb.setMass(0.45f); }, 2},
      {"trigger", [](Rigidbody& rb) { rb.gameObject().getComponent<SphereCollider>()->setTrigger(true); }, 2},
      {"layer", [](Rigidbody& rb) { rb.gameObject().setLayer("Held"); }, 2},
      {"scale", [](Rigidbody& rb) { rb.transform().setLocalScale(vec3(1.1f)); }, 2},
      {"inactive", [](Rigidbody& rb) { rb.gameObject().setActive(false); }, 1},
      {"destroyed", [](Rigidbody& rb) { rb.scene().destroy(rb.gameObject()); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Rigidbody* rb = nullptr;
    ContactLog* ballLog = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      rb = &test::ball(s, "ball", {-3, 1, 0});
      rb->setUseGravity(false);
      rb->setVelocity({40, 0, 0});
      ballLog = &rb->gameObject().addComponent<ContactLog>();
      test::box(s, "keeper", {0.5f, 1, 0}, {0.5f, 2, 2});
    });
    for (int i = 0; i < 20 && ballLog->entries.empty(); ++i) engine.tick(kStep);
    ASSERT_EQ(ballLog->kinds(), (std::vector<std::string>{"enter"}));
    c.change(*rb);
    engine.tick(kStep);
    engine.tick(kStep);
    EXPECT_EQ(engine.scene().system<PhysicsWorld>().colliderCount(), c.collidersAfter);
  }
}

// A collider turned into a trigger while touching (or back) ends the contact of the old kind and
// begins one of the new kind, so every enter has its own exit.
TEST(PhysicsContactTest, TriggerFlagFlippedWhileTouchingSwapsTheKindOfContact) {
  for (const bool startAsTrigger : {false, true}) {
    SCOPED_TRACE(startAsTrigger ? "trigger to solid" : "solid to trigger");
    Engine engine;
    GameObject* slab = nullptr;
    ContactLog* log = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      slab = &test::box(s, "slab", {0, -0.5f, 0}, {20, 1, 20}, startAsTrigger);
      log = &slab->addComponent<ContactLog>();
      test::ball(s, "ball", {0, 0.1f, 0}).setKinematic(true);
    });
    for (int i = 0; i < 2; ++i) engine.tick(kStep);
    slab->getComponent<BoxCollider>()->setTrigger(!startAsTrigger);
    for (int i = 0; i < 2; ++i) engine.tick(kStep);
    slab->transform().setPosition({0, -10, 0});
    engine.tick(kStep);
    const std::vector<std::string> solid{"enter", "stay", "exit"};
    const std::vector<std::string> trigger{"trigger-enter", "trigger-exit"};
    std::vector<std::string> expected = startAsTrigger ? trigger : solid;
    const auto& second = startAsTrigger ? solid : trigger;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(log->kinds(), expected);
  }
}

// Objects that already touch stop touching once they are parented into one hierarchy: one exit,
// then silence, and no response between them.
TEST(PhysicsContactTest, ParentingTwoTouchingObjectsEndsTheirContact) {
  Engine engine;
  GameObject* hand = nullptr;
  Rigidbody* rb = nullptr;
  ContactLog* log = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    hand = &test::box(s, "hand", {0, -0.5f, 0}, {2, 1, 2});
    log = &hand->addComponent<ContactLog>();
    rb = &test::ball(s, "ball", {0, 0.11f, 0});
  });
  for (int i = 0; i < 3; ++i) engine.tick(kStep);
  ASSERT_EQ(log->kinds(), (std::vector<std::string>{"enter", "stay", "stay"}));
  log->entries.clear();
  rb->gameObject().setParent(hand);
  for (int i = 0; i < 3; ++i) engine.tick(kStep);
  EXPECT_EQ(log->kinds(), (std::vector<std::string>{"exit"}));
  EXPECT_LT(rb->position().y, 0.1f);  // nothing holds it up any more
}

// A collider with no body of its own on a child (a keeper's hand) moves with its parent: it must
// push and wake a sleeping ball and be seen by static trigger volumes.
TEST(PhysicsContactTest, ColliderCarriedByItsParentPushesSleepersAndEntersTriggers) {
  Engine engine;
  GameObject* keeper = nullptr;
  Rigidbody* rb = nullptr;
  ContactLog* zone = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    test::ground(s);
    rb = &test::ball(s, "ball", {0, 0.11f, 0});
    zone = &test::box(s, "zone", {0, 1, 3}, {2, 2, 1}, true).addComponent<ContactLog>();
    keeper = &test::object(s, "keeper", {-2, 0, 0});
    GameObject& hand = s.createObject("hand", keeper);
    hand.transform().setLocalPosition({0, 0.25f, 0});
    hand.addComponent<BoxCollider>(vec3(0.3f, 0.5f, 0.3f));
  });
  engine.tick(kStep);
  rb->sleep();
  for (int i = 1; i <= 30; ++i) {
    keeper->transform().setPosition({-2.0f + 0.1f * static_cast<float>(i), 0, 0});
    engine.tick(kStep);
  }
  EXPECT_FALSE(rb->isSleeping());
  EXPECT_GT(rb->position().x, 1.1f);
  keeper->transform().setPosition({0, 0, 3});
  engine.tick(kStep);
  EXPECT_EQ(zone->kinds(), (std::vector<std::string>{"trigger-enter"}));
  EXPECT_EQ(zone->entries.front().other, "hand");
}

// Players are kinematic and move by their transform; static trigger volumes must still see them.
TEST(PhysicsContactTest, KinematicPlayerEntersStaticTriggerAndDisabledLayersStayQuiet) {
  Engine engine;
  GameObject* player = nullptr;
  GameObject* ghost = nullptr;
  ContactLog* zone = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    zone = &test::box(s, "zone", {0, 1, 0}, {2, 2, 2}, true).addComponent<ContactLog>();
    for (GameObject** o : {&player, &ghost}) {
      *o = &test::object(s, o == &player ? "player" : "ghost", {-5, 0, 0});
      (*o)->addComponent<CapsuleCollider>(0.3f, 1.8f).setCenter({0, 0.9f, 0});
      (*o)->addComponent<Rigidbody>().setKinematic(true);
    }
    ghost->setLayer("Ghost");
    s.system<PhysicsWorld>().setLayerCollision("Ghost", "Default", false);
  });
  engine.tick(kStep);
  player->transform().setPosition({0, 0, 0});
  ghost->transform().setPosition({0, 0, 0.2f});
  engine.tick(kStep);
  engine.tick(kStep);
  EXPECT_EQ(zone->kinds(), (std::vector<std::string>{"trigger-enter"}));
  EXPECT_EQ(zone->entries.front().other, "player");
  EXPECT_FALSE(engine.scene().system<PhysicsWorld>().layersCollide("Default", "Ghost"));
}

// Callbacks run outside the step, so they may destroy what they touch or load another scene.
TEST(PhysicsContactTest, CallbacksMayDestroyObjectsAndLoadScenes) {
  class Breaker : public Component {
   public:
    explicit Breaker(bool load) : load_(load) {}
    void onCollisionEnter(const Collision& c) override {
      scene().destroy(*c.gameObject);
      if (load_) engine().loadSceneNow([](Scene& s) { test::ground(s); });
    }

   private:
    bool load_;
  };
  for (const bool load : {false, true}) {
    SCOPED_TRACE(load ? "load" : "destroy");
    Engine engine;
    engine.loadSceneNow([&](Scene& s) {
      test::ground(s).addComponent<Breaker>(load);
      test::ball(s, "ball", {0, 0.2f, 0}).gameObject().addComponent<ContactLog>();
    });
    for (int i = 0; i < 30; ++i) engine.tick(kStep);
    PhysicsWorld& world = engine.scene().system<PhysicsWorld>();
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_EQ(engine.scene().find("ball"), nullptr);
  }
}

// Time scale 0 runs no physics step: nothing moves and nobody is called.
TEST(PhysicsContactTest, NothingMovesAndNothingReportsAtTimeScaleZero) {
  Engine engine;
  Rigidbody* rb = nullptr;
  ContactLog* log = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    test::ground(s);
    rb = &test::ball(s, "ball", {0, 0.105f, 0});
    rb->setVelocity({3, 0, 0});
    log = &rb->gameObject().addComponent<ContactLog>();
  });
  engine.tick(kStep);
  ASSERT_FALSE(log->entries.empty());
  engine.time().setTimeScale(0.0f);
  log->entries.clear();
  const vec3 before = rb->position();
  for (int i = 0; i < 10; ++i) engine.tick(kStep);
  EXPECT_EQ(rb->position(), before);
  EXPECT_TRUE(log->entries.empty());
}

// Ray casts see only the layer asked for and never triggers.
TEST(PhysicsContactTest, RaycastHitsNearestColliderOnTheLayer) {
  Engine engine;
  engine.loadSceneNow([&](Scene& s) {
    test::ground(s);
    test::box(s, "trigger", {0, 3, 0}, {2, 1, 2}, true);
    test::box(s, "wall", {0, 2, 0}, {2, 1, 2}).setLayer("Scenery");
  });
  PhysicsWorld& world = engine.scene().system<PhysicsWorld>();
  struct Case {
    const char* layer;
    const char* hit;
    float distance;
  };
  for (const Case& c : {Case{"", "wall", 2.5f}, Case{"Scenery", "wall", 2.5f}, Case{"Default", "ground", 5.0f},
                        Case{"Nothing", nullptr, 0.0f}}) {
    SCOPED_TRACE(c.layer);
    const auto hit = world.raycast({0.5f, 5, 0}, {0, -2, 0}, 10.0f, c.layer);
    ASSERT_EQ(hit.has_value(), c.hit != nullptr);
    if (!hit) continue;
    EXPECT_EQ(hit->gameObject->name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->point.y, 5.0f - c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  }
  EXPECT_FALSE(world.raycast({0.5f, 5, 0}, {0, -1, 0}, 2.0f).has_value());
  // A layer no collider had before this call.
  engine.scene().find("wall")->setLayer("Fresh");
  const auto fresh = world.raycast({0.5f, 5, 0}, {0, -2, 0}, 10.0f, "Fresh");
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(fresh->gameObject->name(), "wall");
}

}  // namespace
}  // namespace pa
