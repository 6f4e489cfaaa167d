// What replays ask of the input layer: a filter that keeps the real devices out, a starting
// state put in place with no edge, and the state read back in name order.
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace pa {
namespace {

TEST(InputReplayTest, AFilteredSourceFeedsNothingWhileTheReplaysOwnDoes) {
  Input in;
  in.setSourceFilter(Input::Replay);
  in.setButton("space", true, Input::Keyboard);
  in.setAxis("Horizontal", 1.0f, Input::Joystick);
  in.setButton("joystick button 5", true, Input::Replay);
  in.update(1.0f / 60.0f);
  EXPECT_FALSE(in.getKey("space"));
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
  EXPECT_TRUE(in.getKeyDown("joystick button 5"));
  in.setSourceFilter(~0u);
  in.setButton("space", true, Input::Keyboard);
  in.update(1.0f / 60.0f);
  EXPECT_TRUE(in.getKeyDown("space"));
}

TEST(InputReplayTest, ARestoredStateShowsNoEdgeAndResetLeavesNothingHeld) {
  Input in;
  in.setButton("w", true, Input::Keyboard);
  in.setAxis("Vertical", -1.0f, Input::Keyboard);
  in.update(0.1f);
  in.resetState();
  in.update(0.1f);
  EXPECT_FALSE(in.getKey("w"));
  EXPECT_FALSE(in.getKeyUp("w"));  // a reset is no release
  EXPECT_EQ(in.getAxis("Vertical"), 0.0f);

  in.restoreButton("joystick button 3", true, Input::Replay);
  in.restoreAxis("Horizontal", 1.0f, 0.25f, Input::Replay);
  in.update(0.1f);
  EXPECT_TRUE(in.getKey("joystick button 3"));
  EXPECT_FALSE(in.getKeyDown("joystick button 3"));
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
  // The smoothing goes on from the restored value: 0.25 + 3 units/s x 0.1 s.
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.55f);

  const auto buttons = in.buttonStates();
  ASSERT_GE(buttons.size(), 2u);
  EXPECT_EQ(buttons.front().name, "joystick button 3");
  EXPECT_TRUE(buttons.front().held);
  EXPECT_EQ(buttons.back().name, "w");
  const auto axes = in.axisStates();
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_EQ(axes[0].name, "Horizontal");
  EXPECT_FLOAT_EQ(axes[0].smooth, 0.55f);
}

}  // namespace
}  // namespace pa
