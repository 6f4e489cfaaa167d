#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "frontend/ControlNames.h"
#include "frontend/FrontFixture.h"
#include "frontend/Menu2.h"
#include "frontend/MenuStart.h"
#include "frontend/OptionsMenu.h"
#include "frontend/QuitPrompt.h"
#include "platform/audio/AudioLevels.h"
#include "platform/input/LiveBindings.h"
#include "platform/ui/Text.h"
#include "scenes/KeyScheme.h"
#include "texts/Texts.h"

namespace pa::test {
namespace {

// These names serve twice: press sends them as input, and kShoot is also the target that a key
// maps to in Bindings. A change here must keep both uses in step.
constexpr const char* kUp = "joystick button 5";
constexpr const char* kDown = "joystick button 6";
constexpr const char* kLeft = "joystick button 4";
constexpr const char* kRight = "joystick button 3";
constexpr const char* kShoot = "joystick button 10";

// The folder is a member, so it lasts through the whole test, while menu stays null until
// openFromTitle has found the screen.
struct OptionsFixture : FrontFixture {
  TempDir config{"pa-options"};
  OptionsMenu* menu = nullptr;

  void SetUp() override {
    FrontFixture::SetUp();
    // The bindings file goes to the test's own folder.
    setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    engine.settings().setString("AdsConsent", "no");
  }
  // The environment belongs to the whole process, so the variable is removed here before another
  // test can inherit it.
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  // Starts at the title and uses its P key, so the way into the screen is tested too. The scene
  // name is checked before the menu is looked up.
  void openFromTitle() {
    load("MenuStart");
    run(0.2f);
    press("p");
    run(0.3f);
    ASSERT_EQ(currentName(), "Options");
    menu = engine.scene().findObjectOfType<OptionsMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // Moves the choice to the row of `row` (and, for a control, its person and action).
  void choose(OptionsMenu::Row row, int person = 0, int action = 0) {
    // Walks down until the wanted row is selected. The limit of 40 turns a row that is not there
    // into a failure instead of an endless loop.
    for (int guard = 0; guard < 40; ++guard) {
      // Looked up again on each turn, since the press below moves the selection.
      const auto& l = menu->lines[static_cast<std::size_t>(menu->selected)];
      // Person and action are compared for Control rows alone; for other rows the kind of row is
      // enough.
      if (l.row == row && (row != OptionsMenu::Row::Control || (l.person == person && l.action == action))) return;
      press(kDown);
    }
    FAIL() << "no such row";
  }
  // The index is a slot on the visible page, not an index into menu->lines; the rebinding test
  // shows how to get from one to the other.
  std::string labelOf(int i) { return menu->labels[static_cast<std::size_t>(i)]->text; }
  std::string valueOf(int i) { return menu->values[static_cast<std::size_t>(i)]->text; }
};

// A player's walk: Hard, a shorter match, Polish; each kept in the store, shown at once, and the
// title in Polish afterwards.
TEST_F(OptionsFixture, ThePlayerSetsHardAShorterMatchAndPolishAndTheTitleSpeaksPolish) {
  openFromTitle();
  EXPECT_EQ(labelOf(0), "DIFFICULTY");
  EXPECT_EQ(valueOf(0), "MEDIUM");
  press(kRight);
  press(kRight);  // the end of the list holds
  EXPECT_EQ(engine.settings().getString("LevelOfDifficulty"), "Hard");
  EXPECT_EQ(valueOf(0), "HARD");
  // The newcomer's help follows the level until it is chosen: off on Hard, on on Easy.
  EXPECT_EQ(labelOf(1), "HELP");
  EXPECT_EQ(valueOf(1), "OFF");
  press(kLeft);
  press(kLeft);
  EXPECT_EQ(valueOf(1), "ON");
  EXPECT_FALSE(engine.settings().hasKey("Help"));
  choose(OptionsMenu::Row::Help);
  press(kLeft);
  EXPECT_EQ(engine.settings().getString("Help"), "off");
  EXPECT_EQ(valueOf(1), "OFF");
  press(kRight);
  EXPECT_EQ(engine.settings().getString("Help"), "on");
  EXPECT_EQ(valueOf(1), "ON");
  press(kUp);  // back to the difficulty
  press(kRight);
  press(kRight);
  EXPECT_EQ(engine.settings().getString("LevelOfDifficulty"), "Hard");
  EXPECT_EQ(valueOf(1), "ON") << "once chosen it stays";
  choose(OptionsMenu::Row::Length);
  EXPECT_EQ(valueOf(2), "4.0 MIN OF PLAY");
  press(kLeft);
  press(kLeft);
  EXPECT_EQ(engine.settings().getInt("TimeMatch"), 3);
  EXPECT_EQ(valueOf(2), "2.4 MIN OF PLAY");
  EXPECT_EQ(menu->status->text, "CHANGES APPLY FROM THE NEXT MATCH");
  choose(OptionsMenu::Row::Language);
  press(kRight);
  EXPECT_EQ(engine.settings().getString("Language"), "Polish");
  EXPECT_EQ(menu->title->text, "OPCJE") << "the screen itself changes at once";
  EXPECT_EQ(engine.scene().find("Options Back Caption")->getComponent<Text>()->text, text(Language::Polish, "back"));
  press("escape");
  run(0.2f);
  ASSERT_EQ(currentName(), "MenuStart");
  run(0.1f);
  EXPECT_EQ(engine.scene().findObjectOfType<MenuStart>()->creditsText->text, "KREDYTY 0");
}

TEST_F(OptionsFixture, SoundAppliesAtOnceAndIsHeardAtTheNewLevel) {
  openFromTitle();
  choose(OptionsMenu::Row::Effects);
  // Four steps down end at 6, so the level began at 10. The volume is the stored number over ten:
  // 6 becomes 0.6.
  for (int i = 0; i < 4; ++i) press(kLeft);
  EXPECT_EQ(engine.settings().getInt("EffectsVolume"), 6);
  EXPECT_FLOAT_EQ(AudioLevels::of(engine).effects, 0.6f);
  // Checked first because back() on an empty list is undefined.
  ASSERT_FALSE(sounds().plays().empty());
  EXPECT_FLOAT_EQ(sounds().plays().back().volume, 0.6f) << "the sample plays at the new level";
  choose(OptionsMenu::Row::Mute);
  press(kRight);
  EXPECT_TRUE(AudioLevels::of(engine).mute);
  EXPECT_FLOAT_EQ(sounds().plays().back().volume, 0.0f);
}

// Person 1's shoot: the other person's key is refused with a message, the coin is the game's,
// Space is taken and written to the bindings file the window reads.
TEST_F(OptionsFixture, RebindingRefusesTheOtherPersonsKeyAndWritesTheNewOne) {
  openFromTitle();
  choose(OptionsMenu::Row::Control, 0, 5);
  const int row = menu->selected % OptionsMenu::kRows;
  EXPECT_EQ(labelOf(row), "PERSON 1  SHOOT");
  EXPECT_EQ(valueOf(row), "E, RETURN   PAD A");
  press(kShoot);
  ASSERT_TRUE(menu->waitingForControl());
  press("i");
  EXPECT_FALSE(menu->waitingForControl());
  EXPECT_EQ(menu->status->text, "I IS ALREADY IN USE BY PERSON 2 (MOVE UP)");
  press(kShoot);
  press("f");
  EXPECT_EQ(menu->status->text, "F IS KEPT FOR THE GAME");
  press(kShoot);
  press("space");
  EXPECT_EQ(valueOf(row), "RETURN, SPACE   PAD A");
  const Bindings& live = LiveBindings::of(engine).bindings();
  ASSERT_NE(live.keyTargets("space"), nullptr);
  EXPECT_EQ(live.keyTargets("space")->front(), kShoot);
  EXPECT_EQ(live.keyTargets("e"), nullptr);
  std::vector<std::string> errors;
  const Bindings saved = loadBindings(bindingsFilePath(), gameKeyScheme(), errors);
  EXPECT_EQ(saved.keys, live.keys) << "the file holds what the game now plays with";
  EXPECT_EQ(events("controls").size(), 3u);

  choose(OptionsMenu::Row::Defaults);
  press(kShoot);
  EXPECT_EQ(LiveBindings::of(engine).bindings().keys, gameKeyScheme().keys);
}

// While a replay plays (OPTIONS opened from a watched match's pause) no control changes and
// no bindings file is written, by a new key or by the defaults.
TEST_F(OptionsFixture, WhileAReplayPlaysTheControlsStayAsTheyAre) {
  openFromTitle();
  const std::uint64_t generation = LiveBindings::of(engine).generation();
  LiveBindings::of(engine).setFrozen(true);
  choose(OptionsMenu::Row::Control, 0, 5);
  press(kShoot);
  press("space");
  EXPECT_EQ(menu->status->text, "A REPLAY IS PLAYING: THE CONTROLS STAY AS THEY ARE");
  choose(OptionsMenu::Row::Defaults);
  menu->status->text.clear();
  press(kShoot);
  EXPECT_EQ(menu->status->text, "A REPLAY IS PLAYING: THE CONTROLS STAY AS THEY ARE");
  EXPECT_EQ(LiveBindings::of(engine).bindings().keys, gameKeyScheme().keys);
  EXPECT_EQ(LiveBindings::of(engine).generation(), generation);
  EXPECT_FALSE(std::filesystem::exists(bindingsFilePath()));
  EXPECT_TRUE(events("controls").empty());
}

// Either person's row refuses a key of the other person's and names that person and what the
// key does for them; nothing is bound or written.
TEST_F(OptionsFixture, TakingTheOtherPersonsKeyIsRefusedAndNamesThatPerson) {
  struct Case {
    int person;       // whose shoot is being bound
    const char* key;  // a key of the other person's
    const char* holder;
    const char* action;  // what the key does for them
  };
  const Case cases[] = {
      {0, "u", "options.person2", "options.pass"},
      {1, "w", "options.person1", "options.forward"},
      {1, "e", "options.person1", "options.shoot"},
  };
  openFromTitle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    choose(OptionsMenu::Row::Control, c.person, 5);
    press(kShoot);
    ASSERT_TRUE(menu->waitingForControl());
    press(c.key);
    EXPECT_FALSE(menu->waitingForControl());
    auto say = [](const char* key) { return text(Language::English, key); };
    EXPECT_EQ(menu->status->text,
              controlName(c.key) + " " + say("options.in_use") + " " + say(c.holder) + " (" + say(c.action) + ")");
    EXPECT_EQ(LiveBindings::of(engine).bindings().keys, gameKeyScheme().keys);
  }
  EXPECT_FALSE(std::ifstream(bindingsFilePath()).good());
}

// The mode menu's instructions name each person's keys as they are bound, in both languages.
TEST(ControlNamesTest, TheInstructionsNameTheKeysAsTheyAreBound) {
  struct Case {
    const char* what;
    std::function<void(Bindings&)> change;
    const char* one;  // in the one-person text (English)
    const char* two;  // in the two-person text (English)
  };
  const std::vector<Case> cases = {
      {"defaults", [](Bindings&) {}, "MOVE: W A S D    PASS / TACKLE: Q    SHOOT (HOLD): E",
       "PLAYER 1: W A S D, Q PASS, E SHOOT\nPLAYER 2: I J K L, U PASS, O SHOOT"},
      {"shoot on space (Return stays a menu key)",
       [](Bindings& b) {
         b.keys.erase("e");
         b.keys["space"] = {kShoot};
       },
       "SHOOT (HOLD): SPACE", "SPACE SHOOT\n"},
      {"forward on the arrow alone", [](Bindings& b) { b.keys.erase("w"); }, "MOVE: UP A S D", "PLAYER 1: UP A S D"},
      {"person 2's pass on no key", [](Bindings& b) { b.keys.erase("u"); }, "PASS / TACKLE: Q", "L, - PASS"},
  };
  for (const Case& c : cases) {
    Bindings b = gameKeyScheme();
    c.change(b);
    const std::string one = withKeys(b, text(Language::English, "menu.instructions_one"));
    const std::string two = withKeys(b, text(Language::English, "menu.instructions_two"));
    EXPECT_NE(one.find(c.one), std::string::npos) << c.what << ": " << one;
    EXPECT_NE(two.find(c.two), std::string::npos) << c.what << ": " << two;
    for (const char* key : {"menu.instructions_one", "menu.instructions_two"}) {
      EXPECT_EQ(withKeys(b, text(Language::Polish, key)).find('{'), std::string::npos) << c.what << ", " << key;
    }
  }
}

TEST_F(OptionsFixture, TheModeMenuShowsTheKeysTheOptionsBound) {
  Bindings b = gameKeyScheme();
  b.keys.erase("e");
  b.keys["space"] = {kShoot};
  LiveBindings::of(engine).replace(b);
  load("ModeMenu");
  const Menu2* menu = engine.scene().findObjectOfType<Menu2>();
  ASSERT_NE(menu, nullptr);
  const GameObject* one = menu->instrukcja1;
  ASSERT_NE(one, nullptr);
  EXPECT_NE(one->getComponent<Text>()->text.find("SHOOT (HOLD): SPACE"), std::string::npos);
  EXPECT_EQ(menu->startSign->getComponent<Text>()->text, "PRESS SHOOT (SPACE) TO START");
  // The title names the same key, in either language.
  for (const auto& [language, line] : {std::pair{"English", "INSERT COIN  (F)  -  PRESS SHOOT (SPACE)"},
                                       std::pair{"Polish", "WRZUĆ MONETĘ  (F)  -  STRZAŁ (SPACE)"}}) {
    engine.settings().setString(kLanguageKey, language);
    load("MenuStart");
    EXPECT_EQ(engine.scene().find("Insert Coin")->getComponent<Text>()->text, line);
  }
}

// OPTIONS names each movement by what it does on the screen, not by the pitch's ends.
TEST_F(OptionsFixture, TheControlRowsSayWhichWayOnTheScreen) {
  openFromTitle();
  const char* expected[] = {"PERSON 1  MOVE UP", "PERSON 1  MOVE DOWN", "PERSON 1  MOVE RIGHT", "PERSON 1  MOVE LEFT"};
  choose(OptionsMenu::Row::Control, 0, 0);
  for (const char* e : expected) {
    const int row = menu->selected % OptionsMenu::kRows;
    EXPECT_EQ(labelOf(row), e);
    press(kDown);
  }
}

// A cabinet's lock: only the sound rows, whatever is pressed; the operator's keys stay.
TEST_F(OptionsFixture, UnderTheCabinetLockOnlyTheSoundCanBeChanged) {
  // The lock and the values are stored before the screen opens. Easy and Polish differ from the
  // starting values seen in the first test, and so does 7, so a reset to those would show.
  engine.settings().setString("Cabinet", "on");
  engine.settings().setString("LevelOfDifficulty", "Easy");
  engine.settings().setInt("TimeMatch", 7);
  engine.settings().setString("Language", "Polish");
  openFromTitle();
  EXPECT_EQ(labelOf(0), "MUZYKA");
  EXPECT_EQ(labelOf(1), "EFEKTY");
  EXPECT_EQ(labelOf(2), "WYCISZENIE");
  EXPECT_EQ(labelOf(3), "WSTECZ");
  EXPECT_EQ(labelOf(4), "");
  // Tries both directions on each of the four rows, with one more right than left, so a row that
  // should be locked would be changed by one of the presses.
  for (int row = 0; row < 4; ++row) {
    press(kLeft);
    press(kRight);
    press(kRight);
    press(kDown);
  }
  // Eight steps up over four rows reach the first row again, the music. The 9 expected below means
  // the level stood at 10 before the last left press.
  for (int i = 0; i < 8; ++i) press(kUp);
  press(kLeft);
  EXPECT_EQ(engine.settings().getString("LevelOfDifficulty"), "Easy");
  EXPECT_EQ(engine.settings().getInt("TimeMatch"), 7);
  EXPECT_EQ(engine.settings().getString("Language"), "Polish");
  // This setting was not written above, so the test asks that no value was created at all.
  EXPECT_FALSE(engine.settings().hasKey("Fullscreen"));
  EXPECT_EQ(engine.settings().getInt("MusicVolume"), 9);
}

// The first shoot asks and must leave the 120 untouched; the second one writes the 0.
TEST_F(OptionsFixture, ResetFameAsksFirst) {
  engine.settings().setInt("fame", 120);
  openFromTitle();
  choose(OptionsMenu::Row::ResetFame);
  press(kShoot);
  EXPECT_EQ(engine.settings().getInt("fame"), 120);
  EXPECT_EQ(menu->status->text, "PRESS SHOOT AGAIN TO SET FAME TO 0");
  press(kShoot);
  EXPECT_EQ(engine.settings().getInt("fame"), 0);
}

// From a match's pause prompt the panel opens over the paused match and Escape goes back to the
// prompt, not on to the match.
TEST_F(OptionsFixture, ThePausePromptOpensTheOptionsOverTheStillMatch) {
  load("Stadium1");
  run(0.5f);
  press("escape");
  auto* prompt = engine.scene().findObjectOfType<QuitPrompt>();
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(prompt->asking());
  // The panel is opened from the prompt, so two layers are now open over the match and each Escape
  // must close just the top one.
  press("o");
  ASSERT_TRUE(prompt->options->gameObject().activeSelf());
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  press("escape");
  EXPECT_FALSE(prompt->options->gameObject().activeSelf());
  EXPECT_TRUE(prompt->asking()) << "Escape closed the options only";
  EXPECT_TRUE(prompt->panel->activeSelf());
  // Time must still stand at 0 here, as closing the options may not restart the match under the
  // prompt.
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  press("escape");
  EXPECT_FALSE(prompt->asking());
  EXPECT_EQ(currentName(), "Stadium1");
}

// Every key a screen looks up exists in every language; a missing one fails here.
TEST(TextsTest, EveryKeyIsInBothLanguagesOnceWithAText) {
  for (Language language : {Language::English, Language::Polish}) {
    std::set<std::string_view> seen;
    for (const TextEntry& e : textsOf(language)) {
      // insert reports false in second when the key is already in the set, which is how a
      // duplicate is found.
      EXPECT_TRUE(seen.insert(e.key).second) << e.key << " twice";
      EXPECT_FALSE(e.text.empty()) << e.key;
    }
  }
  // The set holds views, not copies, so it must not outlive the text tables it points into.
  auto keys = [](std::span<const TextEntry> t) {
    std::set<std::string_view> k;
    for (const TextEntry& e : t) k.insert(e.key);
    return k;
  };
  const auto english = keys(englishTexts());
  const auto polish = keys(polishTexts());
  // Both directions are needed: equal counts could hide one key missing on each side.
  for (auto k : english) EXPECT_TRUE(polish.count(k)) << k << " has no Polish text";
  for (auto k : polish) EXPECT_TRUE(english.count(k)) << k << " has no English text";
  struct Case {
    const char* key;
    const char* english;
    const char* polish;
  };
  // The samples cover a text that differs, a team name translated in English alone, and one that
  // is the same in both.
  for (const Case& c : {Case{"title.credits", "CREDITS", "KREDYTY"}, Case{"team.EEUU", "USA", "EEUU"},
                        Case{"team.Italy", "Italy", "Italy"}}) {
    EXPECT_EQ(text(Language::English, c.key), c.english);
    EXPECT_EQ(text(Language::Polish, c.key), c.polish);
  }
}

}  // namespace
}  // namespace pa::test
