/*
 * Checks that two possession bar classes turn a count out of 700 into a fill width and a
 * percentage text, and that the fill moves at a set speed and reports when it gets full. A helper
 * builds a small scene and hands back pointers into it; a test then sets the count, ticks the
 * engine and reads the fill and the text. The pointers hold only while that scene is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/ProgressBarBehaviour.h"

namespace pa::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A bar 300 wide whose fill is 292 wide (4 in from each side), with its percentage text.
template <class Bar>
struct Rig {
  Bar* bar = nullptr;
  RectTransform* fill = nullptr;
  Text* text = nullptr;
};

template <class Bar>
Rig<Bar> buildBar(Scene& s, int speed, bool stretchedFill = false) {
  Rig<Bar> r;
  GameObject& frame = s.createObject("bar");
  frame.addComponent<RectTransform>().place(Anchor::TopLeft, {100, -20}, {300, 30});
  GameObject& f = s.createObject("fill", &frame);
  r.fill = &f.addComponent<RectTransform>();
  if (stretchedFill) {
    r.fill->setAnchor(Anchor::Stretch);
  } else {
    r.fill->place(Anchor::Left, {4, 0}, {292, 22});
  }
  GameObject& t = s.createObject("text", &frame);
  r.text = &t.addComponent<Text>();
  r.text->text = "--";
  r.bar = &frame.addComponent<Bar>();
  r.bar->m_FillRect = r.fill;
  r.bar->m_AttachedText = r.text;
  r.bar->ProgressSpeed = speed;
  return r;
}

// The bar classes keep their count in fields of different names; these overloads let the templated
// check set either.
void setCount(ProgressBarBehaviour& b, float c) {
  b.procenty = c;
}
void setCount(ProgressBarBehaviour1& b, float c) {
  b.procenty1 = c;
}

template <class Bar>
void checkCounts() {
  Engine engine;
  Rig<Bar> r;
  // At 1000000 a second one frame can cover about 16667, far more than 292, so a single tick
  // brings the fill to its target.
  engine.loadSceneNow([&](Scene& s) { r = buildBar<Bar>(s, 1000000); });
  engine.tick(kFrame);
  EXPECT_FLOAT_EQ(r.bar->FillerInfo().MaxWidth, 292.0f);
  EXPECT_FLOAT_EQ(r.bar->XOffset(), 4.0f);
  struct Case {
    float count;
    float width;
    const char* text;
  };
  // The width is count / 700 * 292 with the count held to 0..700: 350 gives 146, while 701 and
  // 5000 both stay at 292.
  const Case cases[] = {
      {0.0f, 0.0f, "0 %"},        {350.0f, 146.0f, "50 %"},  {171.5f, 71.54f, "24 %"},  // 24.5 % rounds to even
      {178.5f, 74.46f, "26 %"},   {700.0f, 292.0f, "100 %"}, {701.0f, 292.0f, "100 %"},
      {5000.0f, 292.0f, "100 %"}, {-70.0f, 0.0f, "0 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    setCount(*r.bar, c.count);
    engine.tick(kFrame);
    EXPECT_NEAR(r.fill->sizeDelta.x, c.width, 0.01f);
    EXPECT_LE(r.fill->sizeDelta.x, 292.0f);
    EXPECT_FLOAT_EQ(r.fill->anchoredPosition.x, 4.0f);
    EXPECT_EQ(r.fill->anchorMin.x, 0.0f);
    EXPECT_EQ(r.text->text, c.text);
  }
}

TEST(PossessionBarTest, CountsFillTheBarTo700AndTheTextReadsTheRoundedPercentage) {
  checkCounts<ProgressBarBehaviour>();
  checkCounts<ProgressBarBehaviour1>();
}

TEST(PossessionBarTest, AFiredTurboDrainsTheBarAtItsSpeedAndOnlyAFullBarCompletes) {
  Engine engine;
  Rig<ProgressBarBehaviour> r;
  engine.loadSceneNow([&](Scene& s) { r = buildBar<ProgressBarBehaviour>(s, 300); });
  int completed = 0;
  r.bar->TriggerOnComplete = true;
  r.bar->OnCompleteMethods.push_back([&] { ++completed; });
  r.bar->procenty = 690.0f;  // 98.6 %: short of full
  // At 300 a second the fill moves 5 a frame, so 90 frames are more than enough to settle at 690 /
  // 700 * 292 = 287.83.
  for (int i = 0; i < 90; ++i) engine.tick(kFrame);
  EXPECT_EQ(completed, 0);
  r.bar->procenty = 700.0f;
  for (int i = 0; i < 10; ++i) engine.tick(kFrame);
  EXPECT_EQ(completed, 1);  // the frame it reached full; a bar resting there fires no more
  EXPECT_FLOAT_EQ(r.bar->TransitoryValue, 292.0f);
  r.bar->procenty = 0.0f;
  engine.tick(kFrame);
  // One frame takes off 5, leaving 287, and the next leaves 282: a steady rate, not an easing one.
  EXPECT_NEAR(r.fill->sizeDelta.x, 292.0f - 300.0f * kFrame, 1e-3f);
  engine.tick(kFrame);
  EXPECT_NEAR(r.fill->sizeDelta.x, 292.0f - 600.0f * kFrame, 1e-3f);
  for (int i = 0; i < 60; ++i) engine.tick(kFrame);
  EXPECT_EQ(r.fill->sizeDelta.x, 0.0f);
  EXPECT_EQ(r.text->text, "0 %");
}

// The stretched fill is given no size, so its full width is 0 and a percentage would divide by it.
// The placeholder text has to stay and no value may turn infinite.
TEST(PossessionBarTest, AFillWithNoWidthYetReadsZeroAndLeavesTheText) {
  Engine engine;
  Rig<ProgressBarBehaviour> r;
  engine.loadSceneNow([&](Scene& s) { r = buildBar<ProgressBarBehaviour>(s, 300, true); });
  r.bar->procenty = 350.0f;
  for (int i = 0; i < 5; ++i) engine.tick(kFrame);
  EXPECT_EQ(r.bar->FillerInfo().MaxWidth, 0.0f);
  EXPECT_EQ(r.bar->Value(), 0.0f);
  EXPECT_EQ(r.text->text, "--");
  EXPECT_TRUE(std::isfinite(r.fill->sizeDelta.x));
  EXPECT_TRUE(std::isfinite(r.bar->TransitoryValue));
}

}  // namespace
}  // namespace pa::test
