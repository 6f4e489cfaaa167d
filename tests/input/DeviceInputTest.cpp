/*
 * Checks the way from a device event to the names the game reads. DeviceInput looks up a control
 * in its Bindings and holds the bound names on an Input, and a query shows the change after the
 * next update(). The first tests press keys, pads and raw joysticks against the default scheme;
 * the BindingsTest cases feed text lines and files to the parser and inspect the resulting maps,
 * the error list and the one-line report. A line that fails to parse is reported with its number
 * and leaves the bindings as they were.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/Bindings.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "scenes/KeyScheme.h"

namespace pa {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// button(5) gives "joystick button 5", spelled exactly as the binding maps store it, so results
// can be compared as strings.
std::string button(int n) {
  return "joystick button " + std::to_string(n);
}

TEST(DeviceInputTest, DefaultMapsReachTheGameNames) {
  struct Case {
    const char* device;  // "key", "pad1", "pad2"
    const char* control;
    int expected;  // joystick button number
  };
  // Several controls may share a name: W and Up both give 5, E and Return both give 10. The same
  // control differs by pad: "a" is 10 on the first and 8 on the second.
  const std::vector<Case> cases = {
      {"key", "W", 5},       {"key", "S", 6},        {"key", "D", 3},        {"key", "A", 4},       {"key", "Q", 11},
      {"key", "E", 10},      {"key", "Return", 10},  {"key", "Up", 5},       {"key", "I", 7},       {"key", "K", 0},
      {"key", "L", 1},       {"key", "J", 2},        {"key", "U", 9},        {"key", "O", 8},       {"pad1", "dpup", 5},
      {"pad1", "dpdown", 6}, {"pad1", "dpright", 3}, {"pad1", "dpleft", 4},  {"pad1", "b", 11},     {"pad1", "a", 10},
      {"pad2", "dpup", 7},   {"pad2", "dpdown", 0},  {"pad2", "dpright", 1}, {"pad2", "dpleft", 2}, {"pad2", "b", 9},
      {"pad2", "a", 8},
  };
  for (const Case& c : cases) {
    // A new pair for each case, so no held name or edge carries over from the case before.
    Input in;
    DeviceInput dev(in, gameKeyScheme());
    const std::string d = c.device;
    auto press = [&](bool down) {
      if (d == "key") dev.key(c.control, down);
      if (d == "pad1") dev.padButton(0, 0, c.control, down);
      if (d == "pad2") dev.padButton(1, 1, c.control, down);
    };
    press(true);
    // Edges are worked out in update(), so each press or release needs one before it can be
    // queried.
    in.update(kFrame);
    EXPECT_TRUE(in.getKeyDown(button(c.expected))) << d << " " << c.control;
    press(false);
    in.update(kFrame);
    EXPECT_TRUE(in.getKeyUp(button(c.expected))) << d << " " << c.control;
  }
}

TEST(DeviceInputTest, KeysAlsoHoldTheirOwnNamesAndTheCoinKeyRaisesHorizontal) {
  Input in;
  DeviceInput dev(in, gameKeyScheme());
  // Device names arrive capitalised and are read back in lower case: "Space" is held as "space".
  dev.key("Space", true);
  dev.key("F", true);
  in.update(kFrame);
  EXPECT_TRUE(in.getKeyDown("space"));
  EXPECT_TRUE(in.getKey("f"));
  // F is bound to the coin, which drives this axis to 1 instead of holding a joystick button.
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
  dev.key("F", false);
  in.update(kFrame);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
  // Back on a gamepad is a coin too.
  dev.padButton(0, 0, "back", true);
  in.update(kFrame);
  EXPECT_GT(in.getAxisRaw("Horizontal"), 0.5f);
}

TEST(DeviceInputTest, ANameStaysHeldWhileAnyControlBoundToItIsDown) {
  Input in;
  DeviceInput dev(in, gameKeyScheme());
  dev.key("W", true);
  dev.key("Up", true);
  dev.key("W", true);  // key repeat
  // W and Up both hold button 5. Releasing W leaves Up, so the name stays down; the repeated W
  // press must not ask for a second release.
  dev.key("W", false);
  in.update(kFrame);
  EXPECT_TRUE(in.getKey(button(5)));
  dev.key("Up", false);
  dev.key("Up", false);  // a release with no press changes nothing
  in.update(kFrame);
  EXPECT_FALSE(in.getKey(button(5)));
}

TEST(DeviceInputTest, SticksPressDirectionsPastHalfDeflection) {
  Input in;
  DeviceInput dev(in, gameKeyScheme());
  // 0.4 presses nothing and 0.8 does, so the two values bracket the threshold without fixing it at
  // exactly one half.
  dev.padAxis(0, 0, "leftx", 0.4f);
  in.update(kFrame);
  EXPECT_FALSE(in.getKey(button(3)));
  dev.padAxis(0, 0, "leftx", 0.8f);
  dev.padAxis(0, 0, "lefty", -0.9f);  // pushed up: forward
  in.update(kFrame);
  EXPECT_TRUE(in.getKey(button(3)));
  EXPECT_TRUE(in.getKey(button(5)));
  dev.padAxis(0, 0, "leftx", -0.7f);  // straight across to the other side
  // No centred value came in between, so the single jump from 0.8 to -0.7 has to release right and
  // press left in the same frame.
  in.update(kFrame);
  EXPECT_FALSE(in.getKey(button(3)));
  EXPECT_TRUE(in.getKey(button(4)));
  // The stick is not an axis: "Horizontal" is the coin signal and must stay quiet.
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
}

TEST(DeviceInputTest, RawJoysticksReportButtonsAndTheirTwoAxes) {
  Input in;
  DeviceInput dev(in, gameKeyScheme());
  // A raw joystick's button number goes straight into the name: 12 becomes "joystick button 12".
  // Its first axis feeds "Horizontal", which a gamepad's stick does not.
  dev.joystickButton(0, 12, true);
  dev.joystickAxis(0, 0, 0.9f);
  dev.joystickAxis(0, 1, -1.0f);  // devices report up as negative
  in.update(kFrame);
  EXPECT_TRUE(in.getKey(button(12)));
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.9f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 1.0f);
}

TEST(DeviceInputTest, UnpluggingADeviceReleasesOnlyWhatItHeld) {
  Input in;
  DeviceInput dev(in, gameKeyScheme());
  dev.padButton(0, 0, "a", true);  // joystick button 10
  dev.padButton(1, 1, "a", true);  // joystick button 8
  dev.key("E", true);              // joystick button 10 again
  dev.joystickAxis(2, 0, 1.0f);
  in.update(kFrame);
  // Button 10 is held by this pad and by E, so it must survive on E alone. Button 8 belongs to the
  // other pad and is untouched.
  dev.releasePad(0);
  dev.releaseJoystick(2);
  in.update(kFrame);
  EXPECT_TRUE(in.getKey(button(10)));
  EXPECT_TRUE(in.getKey(button(8)));
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
  dev.releasePad(1);
  dev.releaseKeyboard();
  in.update(kFrame);
  EXPECT_FALSE(in.getKey(button(10)));
  EXPECT_FALSE(in.getKey(button(8)));
  // The pad can come back and work at once.
  dev.padButton(0, 0, "a", true);
  // A down edge here needs the release to have forgotten the pad's held "a"; otherwise this press
  // would pass for a repeat.
  in.update(kFrame);
  EXPECT_TRUE(in.getKeyDown(button(10)));
}

TEST(BindingsTest, FileLinesOverrideUnbindClearAndReportMistakes) {
  Bindings b = gameKeyScheme();
  std::vector<std::string> errors;
  applyBindings(R"(# my keys
key q =
key Left Shift = joystick button 11 , space
pad2 x = joystick button 8
clear pad1
pad1 y = coin
joystick 3 = up
key = joystick button 1
pad1 start
clear everything
)",
                b, errors);
  // An empty right side removes the entry, so the lookup gives null and not an empty list.
  EXPECT_EQ(b.keyTargets("q"), nullptr);
  ASSERT_NE(b.keyTargets("left shift"), nullptr);
  EXPECT_EQ(*b.keyTargets("left shift"), (std::vector<std::string>{button(11), "space"}));
  EXPECT_EQ(*b.padTargets(1, "x"), std::vector<std::string>{button(8)});
  EXPECT_EQ(*b.padTargets(1, "a"), std::vector<std::string>{button(8)});  // other defaults stay
  EXPECT_EQ(b.padTargets(0, "a"), nullptr);
  EXPECT_EQ(*b.padTargets(0, "y"), std::vector<std::string>{"coin"});
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("line 7"), std::string::npos);
  EXPECT_NE(errors[1].find("line 8"), std::string::npos);
  EXPECT_NE(errors[2].find("line 9"), std::string::npos);
  EXPECT_NE(errors[3].find("line 10"), std::string::npos);

  // The rebinding takes effect for the device.
  Input in;
  DeviceInput dev(in, b);
  dev.key("Left Shift", true);
  dev.key("Q", true);
  in.update(kFrame);
  EXPECT_TRUE(in.getKey(button(11)));
  EXPECT_TRUE(in.getKey("space"));
  // Q is still down at this point, so button 11 going up also shows that Q no longer presses it.
  dev.key("Left Shift", false);
  in.update(kFrame);
  EXPECT_FALSE(in.getKey(button(11)));
}

TEST(BindingsTest, MalformedLinesAreReportedAndLeaveTheDefaults) {
  // Decides which key names count as real; "lefft shift" is refused because this returns false. It
  // is asked about names already in lower case with single spaces, which is why "key E" further
  // down passes.
  const auto knownKey = [](std::string_view k) { return k == "e" || k == "q" || k == "space" || k == "left shift"; };
  struct Case {
    const char* line;
    const char* why;  // a fragment of the message
  };
  const std::vector<Case> cases = {
      {"pad1 dpupp = joystick button 5", "unknown gamepad control 'dpupp'"},
      {"pad2 leftx = joystick button 1", "needs a direction"},
      {"key e = a = b", "one '='"},
      {"key e = Horizontal", "'horizontal' is not an input name"},
      {"key e = joystick button 13", "not an input name"},
      {"key e = joystick button x", "not an input name"},
      {"key e = joystick button 11, sapce", "'sapce' is not an input name"},
      {"key lefft shift = joystick button 11", "unknown key 'lefft shift'"},
  };
  for (const Case& c : cases) {
    Bindings b = gameKeyScheme();
    std::vector<std::string> errors;
    applyBindings(std::string("# line 1\n") + c.line + "\n", b, errors, knownKey);
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_NE(errors[0].find("line 2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    // Whole maps are compared to catch a half-applied line: "joystick button 11, sapce" must not
    // bind button 11 and drop only the bad name.
    EXPECT_EQ(b.keys, gameKeyScheme().keys) << c.line;
    EXPECT_EQ(b.pads[0], gameKeyScheme().pads[0]) << c.line;
    EXPECT_EQ(b.pads[1], gameKeyScheme().pads[1]) << c.line;
  }
  // Names are matched in lower case with single spaces, so these match what devices press.
  Bindings b = gameKeyScheme();
  std::vector<std::string> errors;
  applyBindings("key E = Joystick  Button 11, COIN\npad1 LeftX- = Space\npad1 righty+ = joystick button 0\n", b, errors,
                knownKey);
  EXPECT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(*b.keyTargets("e"), (std::vector<std::string>{button(11), "coin"}));
  EXPECT_EQ(*b.padTargets(0, "leftx-"), std::vector<std::string>{"space"});
  EXPECT_EQ(*b.padTargets(0, "righty+"), std::vector<std::string>{button(0)});
}

TEST(BindingsTest, AByteOrderMarkDoesNotSpoilTheFirstLine) {
  Bindings b = gameKeyScheme();
  std::vector<std::string> errors;
  // The first three bytes are the UTF-8 byte order mark. The escape ends at "k" because that is no
  // hex digit; a line starting with 0-9 or a-f, such as "clear", would need a split literal.
  applyBindings("\xEF\xBB\xBFkey q = joystick button 10\n", b, errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
  ASSERT_NE(b.keyTargets("q"), nullptr);
  EXPECT_EQ(*b.keyTargets("q"), std::vector<std::string>{"joystick button 10"});
}

TEST(BindingsTest, FileLivesInTheUsersConfigFolder) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, since the pointer from getenv may no longer hold the old value after setenv.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(bindingsFilePath(), "/tmp/cfg/pitch-arcade/bindings.txt");
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(bindingsFilePath(), std::string(home) + "/.config/pitch-arcade/bindings.txt");
  }
  // Puts the variable back for later tests. If it was unset at the start, the unsetenv above has
  // already restored that. The checks before this are EXPECTs, so a failure does not skip it.
  if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  // A missing file leaves the defaults.
  std::vector<std::string> errors;
  const Bindings b = loadBindings("/nonexistent/bindings.txt", gameKeyScheme(), errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_NE(b.keyTargets("w"), nullptr);
  // One that is there but cannot be read is reported once and leaves the defaults too.
  const std::string folder = testing::TempDir() + "pa_bindings_folder";
  std::filesystem::create_directories(folder);
  // errors is still empty after the missing file, so the count of one below belongs to this load
  // alone.
  const Bindings fromFolder = loadBindings(folder, gameKeyScheme(), errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot read bindings file"), std::string::npos) << errors[0];
  EXPECT_NE(fromFolder.keyTargets("w"), nullptr);
  // With a single error the report is that message, unchanged.
  EXPECT_EQ(bindingsReport(folder, errors), errors[0]);
  std::filesystem::remove(folder);
}

TEST(BindingsTest, AFileOfJunkIsReportedInOneLineAndItsGoodLinesApply) {
  std::string text = "key q = joystick button 10\n";
  for (int i = 0; i < 5000; ++i) text += "junk " + std::to_string(i) + "\n";
  const std::string path = testing::TempDir() + "pa_bindings_junk.txt";
  // The unnamed stream closes at the end of this statement, so the text is on disk before it is
  // loaded.
  std::ofstream(path) << text;
  std::vector<std::string> errors;
  const Bindings b = loadBindings(path, gameKeyScheme(), errors);
  EXPECT_EQ(errors.size(), 5000u);
  // Thousands of errors shrink to one line that gives their number and quotes the first; an empty
  // list gives an empty report.
  const std::string line = bindingsReport(path, errors);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NE(line.find("5000 lines skipped"), std::string::npos) << line;
  EXPECT_NE(line.find("bindings line 2: unknown device 'junk'"), std::string::npos) << line;
  ASSERT_NE(b.keyTargets("q"), nullptr);
  EXPECT_EQ(*b.keyTargets("q"), std::vector<std::string>{"joystick button 10"});
  EXPECT_EQ(bindingsReport(path, {}), "");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pa
