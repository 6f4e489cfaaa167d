#include <gtest/gtest.h>

#include "frontend/SelectTeamManager.h"

#include "frontend/FrontFixture.h"
#include "frontend/Menu2.h"
#include "frontend/MenuEnd.h"
#include "frontend/MenuStart.h"
#include "frontend/NavigationButtons.h"
#include "frontend/QuitPrompt.h"
#include "match/CoreGame.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Gui.h"

namespace pa::test {
namespace {

using NavigationFixture = FrontFixture;

TEST_F(NavigationFixture, EveryIndexAndEveryNameTheButtonsLoadBuildsARealScene) {
  struct Case {
    const char* name;  // or the build index as text
    int index;
    const char* holds;
  };
  const Case cases[] = {
      {"0", 0, "title"},
      {"1", 1, "menu"},
      {"2", 2, "match"},
      {"3", 3, "match"},
      {"4", 4, "match"},
      {"5", 5, "end"},
      {"6", 6, "match"},
      {"7", 7, "match"},
      {"MenuStart", 0, "title"},
      {"MainMenu", 0, "title"},
      {"SelectTeams", 10, "teams"},
      {"SelectTeams 1", 11, "teams"},
      {"Football_Match", 2, "match"},
      {"Football_Match 2", 3, "match"},
      {"Stadium1", 2, "match"},
      {"TwoPlayerMatch", 92, "match"},
  };
  for (const Case& c : cases) {
    const SceneEntry* e = engine.scenes().resolve(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    ASSERT_TRUE(engine.loadSceneNow(e->name)) << c.name;
    EXPECT_EQ(currentIndex(), c.index) << c.name;
    const std::string holds = c.holds;
    Scene& s = engine.scene();
    const bool ok = holds == "title"   ? s.findObjectOfType<MenuStart>() != nullptr
                    : holds == "menu"  ? s.findObjectOfType<Menu2>() != nullptr
                    : holds == "end"   ? s.findObjectOfType<MenuEnd>() != nullptr
                    : holds == "teams" ? s.findObjectOfType<SelectTeamManager>() != nullptr
                                       : s.findObjectOfType<CoreGame>() != nullptr;
    EXPECT_TRUE(ok) << c.name << " holds no " << holds;
    engine.tick(kFrame);
  }
}

TEST_F(NavigationFixture, AnUnknownSceneIsAnErrorInTheLogAndTheEventLogAndLoadsNothing) {
  load("MenuStart");
  EXPECT_FALSE(engine.scenes().loadScene("Stadium9"));
  EXPECT_FALSE(engine.scenes().loadScene(8));
  // Gives a wrongly queued load the chance to happen, so that index 0 afterwards means something.
  engine.tick(kFrame);
  EXPECT_EQ(currentIndex(), 0);
  const auto errors = events("scene_error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(R"("name":"Stadium9")"), std::string::npos);
  EXPECT_NE(errors[1].find(R"("name":"8")"), std::string::npos);
  EXPECT_TRUE(engine.log().contains("Stadium9"));
}

TEST_F(NavigationFixture, TheEndScreenCountsEveryFPressAndReturnsToTheTitleAfterEightSeconds) {
  load("EndScreen");
  press("f");
  press("f");
  press("f");
  EXPECT_EQ(global().licznik, 3.0f);
  EXPECT_EQ(sounds().count("coin"), 3);
  // The three presses took a frame each, so this ends at about 7.85 s, still on the end screen,
  // and the next 0.25 s carries it past 8 s.
  run(7.8f);
  EXPECT_EQ(currentIndex(), 5);
  run(0.25f);
  ASSERT_EQ(currentIndex(), 0);
  // The title takes one credit for the next game and keeps the other two.
  run(1.2f);
  EXPECT_EQ(currentIndex(), 1);
  // Three credits less the one the title spends leaves two, which also shows that the count
  // survives the change of scene.
  EXPECT_EQ(global().licznik, 2.0f);
}

TEST_F(NavigationFixture, TheEndScreensButtonGoesToTheTitleAtOnce) {
  load("EndScreen");
  engine.scene().findObjectOfType<MenuEnd>()->invoke("MainMenu");
  engine.tick(kFrame);
  EXPECT_EQ(currentName(), "MenuStart");
}

TEST_F(NavigationFixture, TheFriendlyButtonsWriteTheKindOfMatchAndLoadTheirSceneByName) {
  struct Case {
    const char* component;
    const char* target;
    float wait;
  };
  const Case cases[] = {{"FriendlyMatch", "SelectTeams", 0.1f},
                        {"FriendlyMatch1", "SelectTeams 1", 0.1f},
                        {"PlayMatchHUD", "Football_Match", 0.1f},
                        {"PlayMatchHUD1", "Football_Match 2", 0.1f},
                        {"HomeButtonHUD", "MainMenu", 1.0f}};
  for (const Case& c : cases) {
    // The end screen serves only as a host for the button. Its own return to the title comes after
    // 8 s, well beyond the longest wait here.
    load("EndScreen");
    // Cleared for each case, as settings outlast the scene and an earlier "Friendly" would
    // otherwise satisfy the check.
    engine.settings().setString("KindCompetition", "");
    SceneButton* b = nullptr;
    const std::string which = c.component;
    GameObject& o = engine.scene().createObject("button");
    if (which == "FriendlyMatch") b = &o.addComponent<FriendlyMatch>();
    if (which == "FriendlyMatch1") b = &o.addComponent<FriendlyMatch1>();
    if (which == "PlayMatchHUD") b = &o.addComponent<PlayMatchHUD>();
    if (which == "PlayMatchHUD1") b = &o.addComponent<PlayMatchHUD1>();
    if (which == "HomeButtonHUD") b = &o.addComponent<HomeButtonHUD>();
    // From a paused game: only the home button sets the clock going again.
    engine.time().setTimeScale(which == "HomeButtonHUD" ? 0.0f : 1.0f);
    ASSERT_TRUE(b->invoke("OnClick"));
    ASSERT_TRUE(b->invoke("OnClick"));  // a quick second click: one load
    const bool friendly = which != "HomeButtonHUD";
    EXPECT_EQ(engine.settings().getString("KindCompetition"), friendly ? "Friendly" : "") << c.component;
    // Stops 0.05 s short of the wait, then the run below goes 0.05 s past it: for 0.1 s that is 3
    // frames with no change, then 6 more by which the scene must have changed.
    run(c.wait - 0.05f);
    EXPECT_EQ(currentIndex(), 5) << c.component;
    run(0.1f);
    // Compares names, since "MainMenu" and "MenuStart" have the same index, as do "Football_Match"
    // and "Stadium1".
    EXPECT_EQ(currentName(), c.target) << c.component;
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
  }
}

TEST_F(NavigationFixture, EscapeInAMatchPausesAndAsksNoGoesOnAndYesQuits) {
  load("Stadium1");
  run(0.5f);
  auto* prompt = engine.scene().findObjectOfType<QuitPrompt>();
  ASSERT_NE(prompt, nullptr);
  press("escape");
  EXPECT_TRUE(prompt->asking());
  EXPECT_TRUE(prompt->panel->activeSelf());
  // The prompt must go on reading keys while the time scale is 0, or neither answer below would be
  // heard.
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  press("n");
  EXPECT_FALSE(prompt->asking());
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(engine.quitRequested());
  press("escape");
  press("y");
  // A yes only raises the engine's quit flag, which the test can read; the no above must have left
  // it unset.
  EXPECT_TRUE(engine.quitRequested());
}

// One press, one action: while the question is up nothing under it takes a key or a click,
// and the N that closes it does nothing more (on the mode menu N is also ONLINE's key).
TEST_F(NavigationFixture, AQuestionOverAScreenTakesEveryPressAndClickMeantForWhatLiesUnderIt) {
  struct Case {
    const char* scene;
    const char* key;     // what the screen does with it when nothing is asked
    const char* button;  // clicked under the question; nullptr: none to click
    std::function<bool(FrontFixture&)> untouched;
  };
  const Case cases[] = {
      {"MenuStart", "r", "Options Button", [](FrontFixture&) { return true; }},
      {"ModeMenu", "joystick button 4", "Online Button",
       [](FrontFixture& f) { return f.engine.scene().findObjectOfType<Menu2>()->wybor == 0.0f; }},
      {"EndScreen", "f", "Main Menu Button", [](FrontFixture& f) { return f.global().licznik == 0.0f; }},
      // A paused match hears its keys still (a replay must see what the match saw); its
      // back button under the question takes no click.
      {"Stadium1", "r", "Home", [](FrontFixture&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    load(c.scene);
    run(0.3f);
    global().licznik = 0.0f;
    auto* prompt = engine.scene().findObjectOfType<QuitPrompt>();
    ASSERT_NE(prompt, nullptr);
    press("escape");
    ASSERT_TRUE(prompt->asking());
    press(c.key);
    run(0.2f);
    ASSERT_EQ(currentName(), c.scene) << c.key << " acted under the question";
    if (c.button) {
      CanvasSystem& canvas = engine.scene().system<CanvasSystem>();
      const Rect r = canvas.rectOf(*engine.scene().find(c.button));
      const vec2 at{r.x + r.width * 0.5f, static_cast<float>(Screen::of(engine).height()) - (r.y + r.height * 0.5f)};
      canvas.pointerDown(CanvasSystem::kMousePointer, at);
      canvas.pointerUp(CanvasSystem::kMousePointer, at);
    }
    press("n");
    run(0.5f);
    // A scene left under the question takes its prompt with it: look again.
    ASSERT_EQ(currentName(), c.scene);
    EXPECT_FALSE(engine.scene().findObjectOfType<QuitPrompt>()->asking());
    EXPECT_TRUE(c.untouched(*this));
    // With the question gone the screen hears its keys again and marks its world.
    EXPECT_FALSE(engine.input().blocked());
    EXPECT_FALSE(Gui::of(engine).covered());
  }
}

}  // namespace
}  // namespace pa::test
