#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "scenes/KeyScheme.h"

namespace pa {
namespace {

constexpr float kFrame = 0.1f;

TEST(InputTest, ButtonEdgesLastOneFrameAndSourcesCombine) {
  Input in;
  in.setButton("joystick button 5", true, Input::Keyboard);
  in.update(kFrame);
  EXPECT_TRUE(in.getKey("joystick button 5"));
  EXPECT_TRUE(in.getKeyDown("joystick button 5"));
  in.setButton("joystick button 5", true, Input::Joystick);  // a second source holds it too
  in.update(kFrame);
  EXPECT_FALSE(in.getKeyDown("joystick button 5"));
  in.setButton("joystick button 5", false, Input::Keyboard);
  in.update(kFrame);
  EXPECT_TRUE(in.getKey("joystick button 5"));
  EXPECT_FALSE(in.getKeyUp("joystick button 5"));
  in.setButton("joystick button 5", false, Input::Joystick);
  in.update(kFrame);
  EXPECT_TRUE(in.getKeyUp("joystick button 5"));
  // A tap inside one frame still gives down and up.
  in.setButton("space", true);
  in.setButton("space", false);
  in.update(kFrame);
  EXPECT_TRUE(in.getKeyDown("space"));
  EXPECT_TRUE(in.getKeyUp("space"));
  EXPECT_FALSE(in.getKey("space"));
  EXPECT_FALSE(in.getKeyDown("never pressed"));
}

// A key looked up before anything pressed its name reads what the name reads, press after
// press, while other names come and go; a default key reads as never held.
TEST(InputTest, KeysLookedUpOnceFollowTheirName) {
  Input in;
  const Input::Key k = in.key("joystick button 10");
  EXPECT_FALSE(in.getKey(k));
  for (int i = 0; i < 40; ++i) in.setButton("other " + std::to_string(i), true);  // the table grows
  in.setButton("joystick button 10", true, Input::Bot);
  in.update(kFrame);
  EXPECT_TRUE(in.getKey(k));
  EXPECT_FALSE(in.getKeyUp(k));
  in.setButton("joystick button 10", false, Input::Bot);
  in.update(kFrame);
  EXPECT_FALSE(in.getKey(k));
  EXPECT_TRUE(in.getKeyUp(k));
  EXPECT_EQ(in.getKey(in.key("joystick button 10")), in.getKey("joystick button 10"));
  EXPECT_FALSE(in.getKey(Input::Key{}));
  EXPECT_FALSE(in.getKeyUp(Input::Key{}));
}

TEST(InputTest, SmoothedAxisClimbsReturnsAndSnapsOnReversal) {
  Input in;
  struct Step {
    float raw;
    float expected;
  };
  // 3 units per second at 0.1 s per frame: 0.3 per frame.
  const Step steps[] = {
      {1.0f, 0.3f},   {1.0f, 0.6f},  {1.0f, 0.9f}, {1.0f, 1.0f},  // climbs, stops at raw
      {0.0f, 0.7f},   {0.0f, 0.4f},                               // returns toward 0
      {-1.0f, -0.3f},                                             // reversal: 0 first, then on
      {-0.5f, -0.5f}, {0.0f, -0.2f}, {0.0f, 0.0f}, {0.0f, 0.0f},
  };
  for (const Step& s : steps) {
    in.setAxis("Horizontal", s.raw);
    in.update(kFrame);
    EXPECT_NEAR(in.getAxis("Horizontal"), s.expected, 1e-5f) << "raw " << s.raw;
    EXPECT_EQ(in.getAxisRaw("Horizontal"), s.raw);
  }
  in.setAxis("Vertical", 0.4f, Input::Keyboard);
  in.setAxis("Vertical", -0.8f, Input::Joystick);
  in.update(kFrame);
  EXPECT_EQ(in.getAxisRaw("Vertical"), -0.8f);  // the stronger source wins
}

TEST(InputScriptTest, ParsesChangesAndNamesTheBadLine) {
  std::string error;
  auto events = parseInputScript(
      "# warm-up\n"
      "0.5 down joystick button 10\n"
      "  1.25 up joystick button 10   # release\n"
      "0 axis Horizontal -0.5\n",
      error);
  ASSERT_TRUE(events) << error;
  ASSERT_EQ(events->size(), 3u);
  EXPECT_EQ((*events)[0].kind, InputScriptEvent::Kind::Axis);  // sorted by time
  EXPECT_EQ((*events)[0].value, -0.5f);
  EXPECT_EQ((*events)[1].name, "joystick button 10");
  EXPECT_EQ((*events)[2].time, 1.25);

  const char* bad[] = {"1 down a\nsoon down b\n", "1 press b\n", "1 axis Horizontal\n", "1 down\n", "-1 up x\n"};
  const int badLine[] = {2, 1, 1, 1, 1};
  for (int i = 0; i < 5; ++i) {
    error.clear();
    EXPECT_FALSE(parseInputScript(bad[i], error)) << bad[i];
    EXPECT_NE(error.find("line " + std::to_string(badLine[i])), std::string::npos) << error;
  }
}

TEST(InputScriptTest, OnlyTheGamesInputNamesAndKeyNamesAreAccepted) {
  struct Case {
    const char* line;
    bool ok;
    const char* name;  // as the event carries it
    bool key;
  };
  const Case cases[] = {
      {"0 down joystick button 12", true, "joystick button 12", false},
      {"0 down Joystick   Button 5", true, "joystick button 5", false},
      {"0 up w", true, "w", true},
      {"0 down Left Shift", true, "left shift", true},
      {"0 down space", true, "space", true},
      {"0 axis vertical 0.5", true, "Vertical", false},
      {"0 down nosuchbutton", false, "", false},
      {"0 down joystick button 13", false, "", false},
      {"0 down joystick button", false, "", false},
      {"0 down joystick 5", false, "", false},
      {"0 axis Sideways 1", false, "", false},
      {"0 down Horizontal", false, "", false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto events = parseInputScript(c.line, error);
    ASSERT_EQ(events.has_value(), c.ok) << c.line << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("line 1"), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].name, c.name) << c.line;
    EXPECT_EQ((*events)[0].key, c.key) << c.line;
  }
  // A byte order mark does not spoil line 1; a control byte in a bad line is not echoed raw.
  std::string error;
  auto bom = parseInputScript(
      "\xEF\xBB\xBF"
      "0.5 down w\n",
      error);
  ASSERT_TRUE(bom) << error;
  EXPECT_EQ((*bom)[0].time, 0.5);
  EXPECT_FALSE(parseInputScript("0 down \x1b[2J\n", error));
  EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
}

TEST(InputScriptTest, AScriptedKeyPressesWhatTheKeyIsBoundTo) {
  Engine engine;
  std::string error;
  auto events = parseInputScript("0 down w\n0.1 up w\n0 down joystick button 10\n", error);
  ASSERT_TRUE(events) << error;
  installKeyScheme(engine);  // a script's keys press through the game's scheme
  engine.addSystem(std::make_shared<ScriptedInput>(engine, *events));
  engine.loadSceneNow([](Scene&) {});
  engine.tick(1.0f / 60.0f);
  EXPECT_TRUE(engine.input().getKey("w"));
  EXPECT_TRUE(engine.input().getKey("joystick button 5"));  // W runs forward for person 1
  EXPECT_TRUE(engine.input().getKey("joystick button 10"));
  for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
  EXPECT_FALSE(engine.input().getKey("joystick button 5"));
  EXPECT_TRUE(engine.input().getKey("joystick button 10"));
}

TEST(InputScriptTest, FeedsTheEngineWhenTheTimeComes) {
  Engine engine;
  std::string error;
  auto events = parseInputScript("0.05 down f\n0.1 up f\n", error);
  ASSERT_TRUE(events);
  installKeyScheme(engine);  // a script's keys press through the game's scheme
  engine.addSystem(std::make_shared<ScriptedInput>(engine, *events));
  engine.loadSceneNow([](Scene&) {});
  int downFrames = 0, heldFrames = 0;
  for (int i = 0; i < 12; ++i) {
    engine.tick(1.0f / 60.0f);
    downFrames += engine.input().getKeyDown("f");
    heldFrames += engine.input().getKey("f");
  }
  EXPECT_EQ(downFrames, 1);
  EXPECT_EQ(heldFrames, 3);  // frames 3, 4 and 5 (0.05 s to just before 0.1 s)
}

TEST(InputTest, AnAxisPulseBetweenTwoFramesShowsForOneFrame) {
  // A coin key tapped faster than a frame: up and down again before the game looks.
  Input in;
  in.setAxis("Horizontal", 1.0f, Input::Keyboard);
  in.setAxis("Horizontal", 0.0f, Input::Keyboard);
  in.update(kFrame);
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
  in.update(kFrame);
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace pa
