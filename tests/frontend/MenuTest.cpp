/*
 * Drives the mode menu headlessly, by controller presses, direct method calls and operations
 * invoked by name, then reads back panel visibility, button alpha, the stored value, logged events
 * and the current build index. Time moves only through engine ticks of 1/60 s, so each wait is a
 * whole number of frames. Loading the scene again gives a new menu, and the fixture's pointer has
 * to be fetched anew with it. The event log outlives a single step, so tests read its newest entry
 * or clear it before counting.
 */
#include <gtest/gtest.h>

#include "frontend/FrontFixture.h"
#include "frontend/Menu2.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pa::test {
namespace {

struct MenuFixture : FrontFixture {
  Menu2* menu = nullptr;
  // Stores the fame before the load, because the locks are already checked right after opening.
  // Calling it again in one test starts over with a fresh menu.
  void open(int fame = 0) {
    engine.settings().setInt("fame", fame);
    load("ModeMenu");
    menu = engine.scene().findObjectOfType<Menu2>();
    ASSERT_NE(menu, nullptr);
    engine.tick(kFrame);
  }
  // The stadium panel by the controller: two players, confirm, then the 1 s start delay.
  void openPanelByController() {
    press("joystick button 3");
    press("joystick button 10");
    // 1.1 s is 66 frames, just past the 1 s during which a confirm starts nothing.
    run(1.1f);
  }
  float alpha(Button* b) { return b->getComponent<Image>()->color.w; }
  // Gives 1 to 5 when exactly one button is fully opaque, 0 when none is and -1 when several are:
  // with e2 and e4 opaque it goes 2, then -1. A doubled selection thus never passes for a valid
  // one.
  int selectedStadium() {
    Button* buttons[] = {menu->e1, menu->e2, menu->e3, menu->e4, menu->e5};
    int selected = 0;
    for (int i = 0; i < 5; ++i) {
      if (alpha(buttons[i]) == 1.0f) selected = selected ? -1 : i + 1;
    }
    return selected;
  }
  // Cuts the newest countdown event from its index key to the end, closing brace included, as in
  // "index":2}. The comparisons therefore need the index to be the event's last field. Empty when
  // no countdown was logged.
  std::string lastCountdown() {
    const auto c = events("countdown");
    return c.empty() ? "" : c.back().substr(c.back().find("\"index\""));
  }
};

TEST_F(MenuFixture, TheControllerMovesTheStadiumValueInStepsOfTwoClampedToMinusTwoAndFive) {
  open();
  openPanelByController();
  ASSERT_TRUE(menu->nakladka3->activeSelf());
  struct Step {
    const char* button;
    float value;
    int shown;  // the selected stadium button; an in-between value leaves the last one
    GameObject* Menu2::*background;
  };
  // The rows build on each other and can't be reordered. From 0 the value goes 2, 4, then 6
  // clamped to 5; that makes it odd, so stepping down gives 3, 1, -1, then -3 clamped to -2, and
  // it is even again. Values 1 and -1 match no stadium and keep stadium 4 shown.
  const Step steps[] = {
      {"joystick button 5", 2.0f, 3, &Menu2::e1tlo},  {"joystick button 5", 4.0f, 5, &Menu2::e5tlo},
      {"joystick button 5", 5.0f, 5, &Menu2::e5tlo},  {"joystick button 6", 3.0f, 4, &Menu2::e4tlo},
      {"joystick button 6", 1.0f, 4, &Menu2::e4tlo},  {"joystick button 6", -1.0f, 4, &Menu2::e4tlo},
      {"joystick button 6", -2.0f, 2, &Menu2::e3tlo}, {"joystick button 6", -2.0f, 2, &Menu2::e3tlo},
      {"joystick button 5", 0.0f, 1, &Menu2::e2tlo},
  };
  for (const Step& s : steps) {
    press(s.button);
    EXPECT_EQ(menu->poziomyzmieniacz, s.value) << s.button;
    EXPECT_EQ(selectedStadium(), s.shown) << "value " << s.value;
    EXPECT_TRUE((menu->*s.background)->activeSelf()) << "value " << s.value;
  }
  // This picture was up at -2, so the step to 0 must have hidden it.
  EXPECT_FALSE(menu->e3tlo->activeSelf());
  EXPECT_NE(events("menu").back().find(R"("players":2,"stadium":1)"), std::string::npos);
}

TEST_F(MenuFixture, EachStadiumStartsItsCountdownForItsBuildIndex) {
  struct Case {
    const char* button;  // the touch button's operation
    int index;
  };
  // The build index doesn't follow the stadium number: the fourth is 7 and the fifth is 6.
  const Case cases[] = {{"Boisko1", 2}, {"Boisko2", 3}, {"Boisko3", 4}, {"Boisko4", 7}, {"Boisko5", 6}};
  for (const Case& c : cases) {
    // 200 fame unlocks both stadiums 4 and 5, so none of the five is refused.
    open(200);
    menu->DwochGraczy();
    run(1.1f);
    ASSERT_TRUE(menu->invoke(c.button));
    ASSERT_TRUE(menu->invoke("StartMobile"));
    EXPECT_EQ(lastCountdown(), "\"index\":" + std::to_string(c.index) + "}");
    // Outlasts the 7 s countdown, so the stadium itself is current.
    run(7.1f);
    EXPECT_EQ(currentIndex(), c.index);
    EXPECT_EQ(global().zmieniacztrybu, -1.0f) << "two players";
  }
}

TEST_F(MenuFixture, FameUnlocksStadiumFiveAtOneHundredAndFourAtTwoHundredOnBothStartPaths) {
  struct Case {
    int fame;
    bool five, four;
  };
  // Each threshold is tried one below and exactly on it: 99 and 100, 199 and 200.
  for (const Case& c :
       {Case{99, false, false}, Case{100, true, false}, Case{199, true, false}, Case{200, true, true}}) {
    open(c.fame);
    EXPECT_EQ(menu->e5mobileBlok->activeSelf(), !c.five) << c.fame;
    EXPECT_EQ(menu->e4mobileBlok->activeSelf(), !c.four) << c.fame;
    menu->DwochGraczy();
    EXPECT_TRUE(menu->e3mobile->activeSelf());
    EXPECT_EQ(menu->e5mobile->activeSelf(), c.five) << c.fame;
    EXPECT_EQ(menu->e4mobile->activeSelf(), c.four) << c.fame;
    run(1.1f);
    // Cleared so that the count below covers this start attempt alone.
    engine.events().clear();
    // The start button refuses a locked stadium (the touch buttons are hidden, the value is not).
    menu->Boisko5();
    menu->StartMobile();
    EXPECT_EQ(events("countdown").size(), c.five ? 1u : 0u) << c.fame;
    // A fresh menu, since the first attempt may have left a countdown running, which would stop a
    // second one.
    open(c.fame);
    menu->DwochGraczy();
    run(1.1f);
    engine.events().clear();
    menu->Boisko4();
    menu->StartMobile();
    EXPECT_EQ(events("countdown").size(), c.four ? 1u : 0u) << c.fame;
  }
  // The controller never starts stadiums 4 and 5, whatever the fame.
  open(500);
  openPanelByController();
  engine.events().clear();
  press("joystick button 5");
  press("joystick button 5");  // 4: stadium 5
  press("joystick button 10");
  press("joystick button 5");  // 5, clamped
  press("joystick button 6");  // 3: stadium 4
  // Only the clamp at 5 leads to 3 from an even value. Without this check the empty log below
  // could just mean that stadium 4 was never reached.
  ASSERT_EQ(menu->poziomyzmieniacz, 3.0f);
  press("joystick button 10");
  EXPECT_TRUE(events("countdown").empty());
}

TEST_F(MenuFixture, TheOnePlayerCountdownShowsTheInstructionsThenGetReadyThenStadiumOne) {
  load("MenuStart");
  // Starts from the two-player value, so the 1 found later must have been written by the confirm.
  global().zmieniacztrybu = -1.0f;
  open();
  press("joystick button 4");
  EXPECT_EQ(menu->wybor, 1.0f);
  // The chosen mode's button goes to alpha 0, unlike a stadium button, which is opaque when
  // chosen.
  EXPECT_EQ(alpha(menu->single), 0.0f);
  EXPECT_EQ(alpha(menu->multiple), Menu2::kOtherAlpha);
  press("joystick button 10");
  EXPECT_FALSE(menu->nakladka->activeSelf());
  EXPECT_TRUE(menu->instrukcja1->activeSelf());
  EXPECT_TRUE(menu->loading->activeSelf());
  EXPECT_EQ(lastCountdown(), "\"index\":2}");
  EXPECT_EQ(global().zmieniacztrybu, 1.0f);
  // Without sound the screen still tells the time to kick-off, and "Get ready!" as words.
  ASSERT_NE(menu->countdownText, nullptr);
  ASSERT_NE(menu->getreadyText, nullptr);
  EXPECT_TRUE(menu->countdownText->gameObject().activeInHierarchy());
  EXPECT_EQ(menu->countdownText->text, "KICK-OFF IN 7");
  // The seconds left are rounded up: after 4.9 s, 2.1 remain and show as 3; after 5.1 s, 1.9 show
  // as 2. The get-ready call falls between the two, at 5 s.
  run(4.9f);
  EXPECT_EQ(sounds().count("get_ready"), 0);
  EXPECT_FALSE(menu->getreadyText->activeInHierarchy());
  EXPECT_EQ(menu->countdownText->text, "KICK-OFF IN 3");
  run(0.2f);
  EXPECT_EQ(sounds().count("get_ready"), 1);
  EXPECT_TRUE(menu->getreadyText->activeInHierarchy());
  EXPECT_EQ(menu->countdownText->text, "KICK-OFF IN 2");
  // 6.8 s after the confirm the menu is still up; the next 0.2 s complete the 7.
  run(1.7f);
  EXPECT_EQ(currentIndex(), 1);
  run(0.2f);
  EXPECT_EQ(currentIndex(), 2);
}

// After a one-player win the run's next stadium opens as the first did: instructions, the
// countdown and get-ready, with no mode to choose meanwhile.
TEST_F(MenuFixture, ARunsNextStadiumGetsTheCountdownTheFirstHad) {
  load("MenuStart");
  // Holds a build index and survives the scene load; the menu uses it up as it opens.
  global().nextInRun = 3;
  open();
  EXPECT_EQ(global().nextInRun, 0) << "counted in once";
  EXPECT_FALSE(menu->nakladka->activeSelf());
  EXPECT_TRUE(menu->instrukcja1->activeSelf());
  EXPECT_TRUE(menu->loading->activeSelf());
  EXPECT_EQ(lastCountdown(), "\"index\":3}");
  press("joystick button 10");  // no second countdown
  EXPECT_EQ(events("countdown").size(), 1u);
  run(6.7f);
  EXPECT_EQ(currentIndex(), 1);
  EXPECT_EQ(sounds().count("get_ready"), 1);
  run(0.4f);
  EXPECT_EQ(currentIndex(), 3);
}

TEST_F(MenuFixture, ATappedStadiumShowsItsOwnPictureAloneWhateverWasShownBefore) {
  open(200);
  EXPECT_TRUE(menu->invoke("DwochGraczy"));
  run(1.1f);
  // The pictures in stadium order, as the scene pairs them with the display table.
  GameObject* Menu2::*pictures[] = {&Menu2::e2tlo, &Menu2::e3tlo, &Menu2::e1tlo, &Menu2::e4tlo, &Menu2::e5tlo};
  // Taps run on one menu without reopening, so each pair also starts with the previous pair's
  // picture showing.
  const int taps[][2] = {{3, 2}, {5, 2}, {4, 2}, {2, 5}, {1, 3}, {2, 1}};
  for (const auto& t : taps) {
    SCOPED_TRACE(std::to_string(t[0]) + " then " + std::to_string(t[1]));
    for (int s : t) {
      EXPECT_TRUE(menu->invoke("Boisko" + std::to_string(s)));
      engine.tick(kFrame);
    }
    for (int s = 1; s <= 5; ++s) {
      EXPECT_EQ((menu->*pictures[s - 1])->activeSelf(), s == t[1]) << "picture of stadium " << s;
    }
  }
}

TEST_F(MenuFixture, TheConfirmThatOpensTheStadiumPanelCannotStartAStadium) {
  open();
  press("joystick button 3");
  press("joystick button 10");
  EXPECT_TRUE(menu->nakladka3->activeSelf());
  EXPECT_TRUE(menu->nakladka2->activeSelf());
  // Two early confirms, one at once and one half a second in, both fall inside the 1 s delay while
  // nakladka2 is up.
  press("joystick button 10");
  run(0.5f);
  press("joystick button 10");
  EXPECT_TRUE(events("countdown").empty());
  run(0.6f);
  EXPECT_FALSE(menu->nakladka2->activeSelf());
  // The same button works once nakladka2 is gone; the value is still 0, which is stadium 1, build
  // index 2.
  press("joystick button 10");
  EXPECT_EQ(lastCountdown(), "\"index\":2}");
}

}  // namespace
}  // namespace pa::test
