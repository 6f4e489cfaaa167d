/*
 * Checks how one control is rebound and how the result is stored. rebindControl() changes a key or
 * pad map in place, or refuses and leaves it alone, guided by a Rebinding that says whose buttons
 * are whose. saveBindingsFile() then writes the maps and loadBindings() reads them back over the
 * defaults. The last tests make the write fail, and kill a writing process, to show that the file
 * on disk stays whole.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/input/Bindings.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "scenes/KeyScheme.h"

namespace pa {
namespace {

std::string button(int n) {
  return "joystick button " + std::to_string(n);
}

// Person 1's and person 2's buttons, as the OPTIONS screen hands them over.
const std::vector<std::string> kPerson1{button(5), button(6), button(3), button(4), button(11), button(10)};
// Both lists put the same action at the same index: the last entry is shooting, 10 for person 1
// and 8 for person 2.
const std::vector<std::string> kPerson2{button(7), button(0), button(1), button(2), button(9), button(8)};

// The four lists are the person's own buttons, the other person's, the controls that may not be
// rebound, and the controls that keep their button when its action moves elsewhere.
Rebinding person1Keys() {
  return {kPerson1, kPerson2, {"escape", "backspace", "f"}, {"up", "down", "left", "right", "return"}};
}
// Person 2 has no keys of the last kind. Return is still refused, because it presses button 10,
// which is in the other person's list.
Rebinding person2Keys() {
  return {kPerson2, kPerson1, {"escape", "backspace", "f"}, {}};
}

// A control that is absent and one bound to nothing both give an empty list, so the cases need not
// care which of the two a rebinding leaves.
std::vector<std::string> targets(const Bindings::Map& m, const std::string& control) {
  auto it = m.find(control);
  return it == m.end() ? std::vector<std::string>{} : it->second;
}

// One attempt and what should follow. The after list names only the keys worth checking, and for a
// refusal it shows that they kept their old targets.
struct KeyCase {
  const char* what;
  bool person1;
  const char* key;
  std::string target;
  RebindOutcome outcome;
  std::vector<std::pair<std::string, std::vector<std::string>>> after;  // keys and what they press then
};

TEST(RebindingTest, AKeyOfTheOtherPersonOrOfTheGameIsRefusedAndOneOfTheirOwnSwaps) {
  const KeyCase cases[] = {
      {"a free key takes the action from its old key; the menu's Return keeps shooting",
       true,
       "space",
       button(10),
       RebindOutcome::Bound,
       {{"space", {button(10)}}, {"e", {}}, {"return", {button(10)}}, {"q", {button(11)}}}},
      {"the other person's forward",
       true,
       "i",
       button(10),
       RebindOutcome::InUse,
       {{"i", {button(7)}}, {"e", {button(10)}}}},
      {"person 1's menu key is person 1's, not person 2's",
       false,
       "return",
       button(8),
       RebindOutcome::InUse,
       {{"return", {button(10)}}, {"o", {button(8)}}}},
      {"the coin", true, "f", button(10), RebindOutcome::Reserved, {{"f", {"coin"}}, {"e", {button(10)}}}},
      {"back and pause", false, "escape", button(8), RebindOutcome::Reserved, {{"o", {button(8)}}}},
      {"the person's own pass: the two swap",
       true,
       "q",
       button(10),
       RebindOutcome::Bound,
       {{"q", {button(10)}}, {"e", {button(11)}}, {"return", {button(10)}}}},
      {"person 2 on a free key",
       false,
       "right shift",
       button(8),
       RebindOutcome::Bound,
       {{"right shift", {button(8)}}, {"o", {}}, {"e", {button(10)}}}},
      {"a menu arrow also does the new action and keeps its own",
       true,
       "up",
       button(10),
       RebindOutcome::Bound,
       {{"up", {button(5), button(10)}}, {"e", {}}, {"w", {button(5)}}}},
  };
  for (const KeyCase& c : cases) {
    Bindings b = gameKeyScheme();
    // A swap, traced: Q holds 11 and E holds 10. Giving 10 to Q sends 11 to E, while Return, a
    // menu key, keeps its 10.
    const RebindResult r = rebindControl(b.keys, c.key, c.target, c.person1 ? person1Keys() : person2Keys());
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    // A refusal must also say who holds the key, so that the player can be told.
    if (c.outcome == RebindOutcome::InUse) {
      EXPECT_FALSE(r.holder.empty()) << c.what;
    }
    for (const auto& [key, want] : c.after) EXPECT_EQ(targets(b.keys, key), want) << c.what << ": " << key;
  }
}

TEST(RebindingTest, APadButtonRebindsOnItsSideAndTheStickKeepsMoving) {
  Bindings b = gameKeyScheme();
  // The other person's list is empty because each side has its own pad map. The stick directions
  // are in the last list, so they keep their buttons.
  const Rebinding pad{kPerson1, {}, {"back"}, {"leftx-", "leftx+", "lefty-", "lefty+"}};
  EXPECT_EQ(rebindControl(b.pads[0], "x", button(10), pad).outcome, RebindOutcome::Bound);
  EXPECT_EQ(targets(b.pads[0], "x"), std::vector<std::string>{button(10)});
  EXPECT_TRUE(targets(b.pads[0], "a").empty());
  EXPECT_EQ(targets(b.pads[1], "a"), std::vector<std::string>{button(8)}) << "the other side's pad is its own";
  // Button 5 sits on both dpup and the stick's lefty-. Moving it to y empties dpup only.
  EXPECT_EQ(rebindControl(b.pads[0], "y", button(5), pad).outcome, RebindOutcome::Bound);
  EXPECT_TRUE(targets(b.pads[0], "dpup").empty());
  EXPECT_EQ(targets(b.pads[0], "lefty-"), std::vector<std::string>{button(5)});
  EXPECT_EQ(rebindControl(b.pads[0], "back", button(10), pad).outcome, RebindOutcome::Reserved);
}

// What the screen writes is what the game then reads: space shoots for person 1.
TEST(RebindingTest, TheWrittenFileLoadsBackAsTheSameBindingsAndSpaceShoots) {
  test::TempDir dir("pa-bind");
  Bindings b = gameKeyScheme();
  ASSERT_EQ(rebindControl(b.keys, "space", button(10), person1Keys()).outcome, RebindOutcome::Bound);
  // Changes a pad map as well, so the file has to carry more than the keys.
  ASSERT_EQ(rebindControl(b.pads[1], "x", button(9), {kPerson2, {}, {}, {}}).outcome, RebindOutcome::Bound);
  const std::string path = (dir.path / "pitch-arcade" / "bindings.txt").string();  // the folder is made
  std::string error;
  ASSERT_TRUE(saveBindingsFile(path, b, error)) << error;
  std::vector<std::string> errors;
  // Loading starts from the defaults, where E still shoots. The maps match only if the file also
  // records that E was emptied.
  const Bindings loaded = loadBindings(path, gameKeyScheme(), errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(loaded.keys, b.keys);
  EXPECT_EQ(loaded.pads[0], b.pads[0]);
  EXPECT_EQ(loaded.pads[1], b.pads[1]);
  Input input;
  DeviceInput devices(input, loaded);
  devices.key("space", true);
  input.update(1.0f / 60.0f);
  EXPECT_TRUE(input.getKeyDown(button(10)));
  devices.key("e", true);
  input.update(1.0f / 60.0f);
  EXPECT_FALSE(input.getKeyDown(button(10))) << "E no longer shoots";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.substr(0, path.rfind('/'))), {}), 1)
      << "no temporary file is left beside it";
}

// A write that cannot finish leaves the old file as it was and no temporary file.
TEST(RebindingTest, AFailedWriteLeavesTheOldFile) {
  test::TempDir dir("pa-bind");
  const std::string path = (dir.path / "bindings.txt").string();
  std::filesystem::create_directory(path);  // a folder where the file belongs: the rename fails
  std::string error;
  EXPECT_FALSE(saveBindingsFile(path, gameKeyScheme(), error));
  EXPECT_NE(error.find("bindings.txt"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // The one entry is the folder standing in the file's place, so nothing temporary remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

// While another process writes the file over and over, a reader only ever finds one whole file,
// the old one or the new; and a kill at any moment of the writes leaves one of the two.
TEST(RebindingTest, AKillOrAReadDuringTheWritesFindsTheOldFileOrTheNewOne) {
  test::TempDir dir("pa-bind");
  const std::string path = (dir.path / "bindings.txt").string();
  Bindings a = gameKeyScheme();
  Bindings c = gameKeyScheme();
  ASSERT_EQ(rebindControl(c.keys, "space", button(10), person1Keys()).outcome, RebindOutcome::Bound);
  // Makes the second text far longer than the first, so a partly written file cannot be mistaken
  // for either.
  for (int k = 0; k < 2000; ++k) c.keys["key" + std::to_string(k)] = {button(k % 13)};  // a long file takes a while
  const std::string whole[] = {formatBindings(a), formatBindings(c)};
  std::string error;
  // A complete file is there before the first round, so a reader has an old version to find from
  // the start.
  ASSERT_TRUE(saveBindingsFile(path, a, error));
  auto readBack = [&] {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  for (int round = 0; round < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop, so it cannot run on into the test framework; only the kill
    // below ends it. It writes the long text on even turns and the short one on odd turns.
    if (child == 0) {
      for (int i = 0;; ++i) {
        std::string e;
        saveBindingsFile(path, i % 2 ? a : c, e);
      }
    }
    int partial = 0;
    // The rounds last 60, 85 and 110 ms, so the kills fall at different points of the writing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(60 + 25 * round);
    while (std::chrono::steady_clock::now() < until) {
      const std::string seen = readBack();
      // Compared in full, so an empty, cut or mixed text counts as partial.
      if (seen != whole[0] && seen != whole[1]) ++partial;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the writer is really gone, so the last read sees its final state. The checks
    // follow this, so a failed one does not leave the child running.
    waitpid(child, &status, 0);
    EXPECT_EQ(partial, 0) << "round " << round << ": a reader found a file being written";
    const std::string left = readBack();
    EXPECT_TRUE(left == whole[0] || left == whole[1]) << "round " << round << ": " << left.size() << " bytes";
  }
}

}  // namespace
}  // namespace pa
