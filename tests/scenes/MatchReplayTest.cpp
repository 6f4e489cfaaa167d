// What the game hands the replay watch: its keys, and the strip's words in the player's language.
#include <gtest/gtest.h>

#include <string>

#include "match/InputNames.h"
#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"
#include "scenes/MatchReplay.h"
#include "texts/Texts.h"

namespace pa {
namespace {

// Looks up each case's input in the hook's key list and compares the actions as ints. The first
// entry with that input wins, and an input that is not bound gives -1, so a missing key fails with
// its own name printed.
TEST(MatchReplayTest, TheWatchsKeysAreTheOnesItsStripAndDocsName) {
  const ReplayHooks hooks = matchReplayHooks();
  auto actionOf = [&](const std::string& input) {
    for (const WatchKey& k : hooks.watchKeys) {
      if (k.input == input) return static_cast<int>(k.action);
    }
    return -1;
  };
  using A = WatchAction;
  const struct {
    std::string input;
    WatchAction action;
  } cases[] = {{"p", A::Hold},
               {names::kPerson1.shoot, A::Hold},
               {"1", A::Speed1},
               {"2", A::Speed2},
               {"4", A::Speed4},
               {names::kPerson1.pass, A::NextSpeed},
               {"n", A::NextMark},
               {names::kPerson1.right, A::NextMark},
               {"b", A::Back},
               {names::kPerson1.back, A::Back},
               {"f", A::Forward},
               {names::kPerson1.forward, A::Forward},
               {"escape", A::Leave},
               {"backspace", A::Leave},
               {names::kPerson1.left, A::Leave}};
  for (const auto& c : cases) EXPECT_EQ(actionOf(c.input), static_cast<int>(c.action)) << c.input;
  // The loop above proves that each named input is bound. The equal size closes the other way
  // round: an extra binding, or one input bound twice, makes the list longer than the cases.
  EXPECT_EQ(hooks.watchKeys.size(), std::size(cases)) << "a key the docs do not name";
}

TEST(MatchReplayTest, TheStripSaysWhatTheWatchDoesInThePlayersLanguage) {
  const ReplayHooks hooks = matchReplayHooks();
  using D = WatchStatus::Doing;
  using E = WatchStatus::End;
  // The English key help, shared by the rows where the watch still runs. Its five leading spaces
  // part it from the state, so Playing at speed 2 gives "REPLAY  x2", then this tail. The Ended
  // rows go without it, since the line is then the outcome alone.
  const std::string keys = "     P hold   1 2 4 speed   B F -5 +5 s   N next goal   Esc leave";
  const struct {
    const char* language;
    WatchStatus status;
    std::string says;
  } cases[] = {
      {"English", {D::Playing, 2, E::Whole, 0}, "REPLAY  x2" + keys},
      {"English", {D::Held, 1, E::Whole, 0}, "REPLAY  HELD" + keys},
      {"English", {D::Standing, 1, E::Whole, 0}, "REPLAY  PAUSED >>" + keys},
      {"English", {D::Seeking, 1, E::Whole, 0}, "REPLAY  >> NEXT GOAL" + keys},
      {"English", {D::Ended, 1, E::Whole, 0}, "END OF THE REPLAY"},
      {"English",
       {D::Ended, 1, E::Diverged, 12},
       "THE GAME NO LONGER PLAYS THIS REPLAY AS RECORDED: PLAYED TO SECOND 12"},
      {"English", {D::Ended, 1, E::Cut, 7}, "THE REPLAY FILE IS CUT SHORT: PLAYED TO SECOND 7"},
      {"English",
       {D::Ended, 1, E::Unchecked, 0},
       "PLAYED TO ITS END, BUT THE FILE LACKS THE CHECKS TO SAY IT PLAYED AS RECORDED"},
      {"Polish",
       {D::Seeking, 1, E::Whole, 0},
       "POWTÓRKA  >> NASTĘPNY GOL     P stop   1 2 4 szybkość   B F -5 +5 s   N następny gol   Esc wyjście"},
      {"Polish", {D::Ended, 1, E::Whole, 0}, "KONIEC POWTÓRKI"},
  };
  for (const auto& c : cases) {
    // A new engine with its own settings for each row, so the language set for one row cannot
    // reach the next. The language has to be set before the line is asked for.
    Engine engine{1, SettingsStore::inMemory()};
    engine.settings().setString(kLanguageKey, c.language);
    EXPECT_EQ(hooks.watchLine(engine, c.status), c.says) << c.language << " " << static_cast<int>(c.status.doing);
  }
}

}  // namespace
}  // namespace pa
