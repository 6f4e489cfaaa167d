#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"

namespace pa {
namespace {

void expectNear(const vec3& a, const vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TransformTest, EulerAnglesTurnTheAxesAsDocumented) {
  struct Case {
    vec3 euler;
    vec3 forward, right, up;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // yaw: +z toward +x
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // pitch: +z down toward -y
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  // roll
      {{0, 45, 0}, {h, 0, h}, {h, 0, -h}, {0, 1, 0}},
      // z first, then x, then y: roll 90 then yaw 90 leaves right pointing up.
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
  };
  Engine engine;
  engine.loadSceneNow([](Scene& s) { s.createObject("o"); });
  Transform& t = engine.scene().objects()[0]->transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    t.setEulerAngles(c.euler);
    expectNear(t.forward(), c.forward);
    expectNear(t.right(), c.right);
    expectNear(t.up(), c.up);
    // Reading back gives angles in [0, 360) that build the same rotation.
    const vec3 back = t.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    t.setEulerAngles(back);
    expectNear(t.forward(), c.forward);
    expectNear(t.up(), c.up);
  }
  t.setEulerAngles({0, -90, 0});
  EXPECT_NEAR(t.eulerAngles().y, 270.0f, 1e-3f);
}

TEST(TransformTest, LocalFrameConversionWithParentAndScale) {
  Engine engine;
  engine.loadSceneNow([](Scene& s) {
    GameObject& parent = s.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = s.createObject("child", &parent);
    child.transform().setLocalPosition({0, 0, 1});
  });
  Transform& parent = engine.scene().find("parent")->transform();
  Transform& child = engine.scene().find("child")->transform();
  // Local +z of the parent is world +x, and the scale doubles distances.
  expectNear(child.position(), {12, 0, 0});
  expectNear(parent.transformPoint({0, 1, 1}), {12, 2, 0});
  expectNear(parent.inverseTransformPoint({12, 2, 0}), {0, 1, 1});
  expectNear(parent.transformDirection({0, 0, 1}), {1, 0, 0});  // directions ignore scale
  expectNear(parent.inverseTransformDirection({1, 0, 0}), {0, 0, 1});
  // A point in front of an object has a positive local z.
  EXPECT_GT(parent.inverseTransformPoint({20, 0, 0}).z, 0.0f);
  EXPECT_LT(parent.inverseTransformPoint({0, 0, 0}).z, 0.0f);

  child.setPosition({10, 0, 0});
  expectNear(child.localPosition(), {0, 0, 0});
  child.setParent(nullptr);  // keeps its world placement
  expectNear(child.position(), {10, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
}

TEST(TransformTest, LookAtRotateAndAngle) {
  Engine engine;
  engine.loadSceneNow([](Scene& s) { s.createObject("o"); });
  Transform& t = engine.scene().objects()[0]->transform();
  t.setPosition({1, 0, 1});
  t.lookAt({1, 0, -5});
  expectNear(t.forward(), {0, 0, -1});
  expectNear(t.up(), {0, 1, 0});
  t.lookAt({4, 4, 1});
  expectNear(t.forward(), glm::normalize(vec3(3, 4, 0)));

  t.setEulerAngles({0, 0, 0});
  t.rotate({0, 90, 0});               // yaw in its own frame
  t.rotate({90, 0, 0}, Space::Self);  // then pitch about its own right axis (world -z)
  expectNear(t.forward(), {0, -1, 0});
  t.setEulerAngles({0, 90, 0});
  t.rotate({90, 0, 0}, Space::World);  // pitch about world x: forward (+x) is unchanged
  expectNear(t.forward(), {1, 0, 0});
  expectNear(t.up(), {0, 0, 1});

  EXPECT_NEAR(angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-4f);
  EXPECT_NEAR(angle({1, 1, 0}, {1, 0, 0}), 45.0f, 1e-4f);
  EXPECT_EQ(angle({0, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST(MathTest, SafeNormalizeFallsBackForVectorsWithoutDirection) {
  struct Case {
    vec3 in;
    vec3 want;
  } cases[] = {
      {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}},     {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {{1e-8f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},    {{std::nanf(""), 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {{INFINITY, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    expectNear(safeNormalize(c.in), c.want, 1e-6f);
  }
  const vec3 up = safeNormalize(vec3(0.0f), kUp);
  EXPECT_EQ(up, kUp);
}

}  // namespace
}  // namespace pa
