#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/HelpText.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

namespace pa::test {
namespace {

// roff takes a line that starts with '.' or '\'' for a request and drops it, reads a backslash
// as an escape and '-' as a hyphen: the manual escapes each, or man would show another text.
TEST(HelpTextTest, TheManualPageSetsEveryTextAsManShowsIt) {
  HelpPage page;
  page.program = "pitcharcade";
  page.about = "Pitch Arcade: arcade football for two.";
  page.usage = {"[--seed N]"};
  page.sections = {{"Scenes (--scene NAME)", "SCENES", true, {{"0", ".hidden"}, {"1", "'quoted"}}},
                   {"Files", "FILES", false, {{"--data-dir DIR", "a folder such as C:\\games"}}}};
  const std::string man = helpAsManualPage(page, "1.2.3", "2026-03-14");
  EXPECT_EQ(man.rfind(".TH pitcharcade 6 \"2026-03-14\" \"pitcharcade 1.2.3\" \"Games\"\n", 0), 0u) << man;
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"\n.SH NAME\npitcharcade \\- arcade football for two\n", "the NAME line whatis reads"},
      {"\\fBpitcharcade\\fR [\\-\\-seed N]\n", "the synopsis"},
      {"\n.SH SCENES\nScenes (\\-\\-scene NAME):\n", "a title that says more than its heading"},
      {"\n.TP\n.B 0\n\\&.hidden\n", "a text that starts with a full stop"},
      {"\n.TP\n.B 1\n\\&'quoted\n", "a text that starts with a quote"},
      {"\n.SH FILES\n.TP\n.B \\-\\-data\\-dir DIR\na folder such as C:\\egames\n", "a flag and a backslash"},
  };
  for (const auto& c : cases) EXPECT_NE(man.find(c.text), std::string::npos) << c.why << " in\n" << man;
}

// The manual is built once and read on other machines: its page names the rules that find the
// files, never the paths of the machine that built it.
TEST(HelpTextTest, TheManualNamesNoPathOfTheBuildingMachine) {
  Engine engine;
  GameHooks hooks;
  hooks.about = "Pitch Arcade: arcade football.";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/root";
  const std::string here = helpAsText(helpPage("pitcharcade", engine.scenes(), hooks, HelpPlaces::ThisMachine));
  const std::string rules = helpAsText(helpPage("pitcharcade", engine.scenes(), hooks, HelpPlaces::AsRules));
  EXPECT_NE(here.find(assetDirectory()), std::string::npos);
  EXPECT_EQ(rules.find(assetDirectory()), std::string::npos) << rules;
  EXPECT_EQ(rules.find(home + "/"), std::string::npos) << rules;
  EXPECT_NE(rules.find("$XDG_DATA_HOME/pitch-arcade/settings.db"), std::string::npos) << rules;
  // The source tree's documents are named where the package installs them.
  EXPECT_NE(here.find("(docs/controls.md)"), std::string::npos) << here;
  EXPECT_NE(rules.find("(" PA_DOC_DIR "/controls.md.gz)"), std::string::npos) << rules;
  EXPECT_NE(rules.find(PA_DOC_DIR "/events.md.gz"), std::string::npos) << rules;
  EXPECT_EQ(rules.find("docs/"), std::string::npos) << rules;
}

}  // namespace
}  // namespace pa::test
