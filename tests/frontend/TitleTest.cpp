/*
 * Plays the title scene with coins, button presses and simulated time, and checks when it gives
 * way to the menu and what it shows while idle. The title is scene index 0 and the menu index 1.
 * Credits are kept in global().licznik, which outlives scene loads, so a test can set it and then
 * load the title to start with credit. Expected times are bracketed by runs ending just before and
 * just after them.
 */
#include <gtest/gtest.h>

#include "frontend/FrontFixture.h"
#include "frontend/MenuStart.h"
#include "frontend/NavigationButtons.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace pa::test {
namespace {

// title points into the scene that open() loaded. After another load, or the attract sequence's
// own reload, it has to be looked up again before use.
struct TitleFixture : FrontFixture {
  MenuStart* title = nullptr;
  void open() {
    load("MenuStart");
    title = engine.scene().findObjectOfType<MenuStart>();
    ASSERT_NE(title, nullptr);
  }
};

TEST_F(TitleFixture, ACoinGivesACreditThatIsTakenInTheNextFrameAndOpensTheMenuASecondLater) {
  open();
  run(0.5f);
  // A signal held for 0.9 s is one coin: the dead time covers the rest.
  coin(true);
  engine.tick(kFrame);
  EXPECT_EQ(title->creditsText->text, "CREDITS 1");
  engine.tick(kFrame);
  EXPECT_EQ(title->creditsText->text, "CREDITS 0") << "the credit is taken in the next frame";
  // With the two ticks above this comes to about 0.9 s, just short of the menu's load; the 0.15 s
  // further down crosses it.
  run(0.88f);
  coin(false);
  EXPECT_EQ(sounds().count("coin"), 1);
  EXPECT_EQ(currentIndex(), 0);
  run(0.15f);
  ASSERT_EQ(currentIndex(), 1) << "the menu loads a second after the credit";
  EXPECT_EQ(global().licznik, 0.0f);
  ASSERT_EQ(events("credits").size(), 2u);
  EXPECT_NE(events("credits")[0].find(R"("credits":1)"), std::string::npos);

  // The menu counts coins too, one a second while the signal stays high: 0 s, 1 s and 2 s.
  sounds().clear();
  coin(true);
  // Ends just after the third coin at 2 s. The menu only collects credits, so all three are still
  // there at the end.
  run(2.05f);
  coin(false);
  run(0.5f);
  EXPECT_EQ(sounds().count("coin"), 3);
  EXPECT_EQ(global().licznik, 3.0f);
}

TEST_F(TitleFixture, StoredCreditsBuyOneGameEach) {
  open();
  global().licznik = 3.0f;
  load("MenuStart");  // the title opens with three credits
  run(1.2f);
  EXPECT_EQ(currentIndex(), 1);
  EXPECT_EQ(global().licznik, 2.0f);
  // Counts loads of the menu: the two credits left over must not start it a second time.
  int menus = 0;
  for (const auto& l : events("scene")) menus += l.find(R"("index":1)") != std::string::npos;
  EXPECT_EQ(menus, 1);
}

TEST_F(TitleFixture, BackFromTheMenuKeepsTheCreditsUntilAPressOrACoinAsksForAGame) {
  struct Case {
    const char* what;
    bool coin;
    float creditsAfter;  // a coin adds one before one is taken
  };
  const Case cases[] = {{"a press of shoot", false, 0.0f}, {"a coin", true, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    global().licznik = 2.0f;
    load("MenuStart");
    run(1.2f);
    ASSERT_EQ(currentIndex(), 1);
    ASSERT_EQ(global().licznik, 1.0f);
    auto* back = engine.scene().findObjectOfType<HomeButtonHUD>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->invoke("OnClick"));
    run(1.1f);
    ASSERT_EQ(currentIndex(), 0);
    // The title stays, with the credit, also through the attract sequence's reload.
    run(105.0f);
    EXPECT_EQ(currentIndex(), 0);
    EXPECT_EQ(global().licznik, 1.0f);
    title = engine.scene().findObjectOfType<MenuStart>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->creditsText->text, "CREDITS 1");
    sounds().clear();
    if (c.coin) {
      coin(true);
      engine.tick(kFrame);
      coin(false);
    } else {
      press("joystick button 10");
    }
    run(1.2f);
    EXPECT_EQ(currentIndex(), 1) << "the next game starts";
    // The press spends the stored credit, 1 - 1 = 0; the coin is added first, 1 + 1 - 1 = 1. The
    // prompt stays silent in both cases because there is credit.
    EXPECT_EQ(global().licznik, c.creditsAfter);
    EXPECT_EQ(sounds().count("insert_coin"), 0);
    // The counter carries over to the next case, where a leftover credit would start a game as
    // soon as open() loads the title.
    global().licznik = 0.0f;
  }
}

TEST_F(TitleFixture, TheAttractSequenceShowsTheWallpaperThenTheVideoAndReloadsTheTitle) {
  open();
  struct Step {
    float at;
    bool wallpaper, video;
  };
  // Each change is checked 0.1 s before and after: wallpaper from 7 to 15 s, video from 24 to 102
  // s.
  const Step steps[] = {{6.9f, false, false},  {7.1f, true, false},  {14.9f, true, false}, {15.1f, false, false},
                        {23.9f, false, false}, {24.1f, false, true}, {101.9f, false, true}};
  float now = 0.0f;
  for (const Step& s : steps) {
    // run takes a duration, so only the time since the last step is passed.
    run(s.at - now);
    now = s.at;
    EXPECT_EQ(title->tapeta->activeSelf(), s.wallpaper) << "at " << s.at;
    EXPECT_EQ(title->film->activeSelf(), s.video) << "at " << s.at;
  }
  run(0.2f);
  const auto phases = events("attract");
  // The reload is the fifth event and the new title's idle phase the sixth; the size is asserted
  // first because both are read by index.
  ASSERT_GE(phases.size(), 6u);
  EXPECT_NE(phases[4].find(R"("phase":"reload")"), std::string::npos);
  EXPECT_NE(phases[4].find(R"("t":102)"), std::string::npos) << phases[4];
  // Reloaded: a new title, its sequence from the start.
  EXPECT_EQ(currentIndex(), 0);
  EXPECT_LT(sceneTime(), 0.3);
  EXPECT_NE(phases[5].find(R"("phase":"idle")"), std::string::npos);
}

TEST_F(TitleFixture, OnAFirstStartTheAttractSequenceBeginsWhenTheAdvertQuestionIsAnswered) {
  auto ads = installHouseAds(engine);
  open();
  run(0.1f);
  ASSERT_EQ(ads->showing(), HouseAds::Showing::Question);
  // Had the sequence been running, the wallpaper would have been due at 7 s and the video at 24 s.
  run(30.0f);  // the newcomer reads the question
  EXPECT_FALSE(title->tapeta->activeSelf());
  ads->answer(false);
  run(6.8f);
  EXPECT_FALSE(title->tapeta->activeSelf()) << "the idle title comes first, with its buttons";
  run(0.4f);
  EXPECT_TRUE(title->tapeta->activeSelf());
}

TEST_F(TitleFixture, AButtonWithoutCreditPromptsOnceASecondAndRestartsTheSequence) {
  open();
  run(25.0f);  // the video is on
  ASSERT_TRUE(title->film->activeSelf());
  ASSERT_NE(title->wrzucText, nullptr);
  EXPECT_FALSE(title->wrzucText->activeInHierarchy());
  press("joystick button 2");
  EXPECT_TRUE(title->wrzucText->activeInHierarchy()) << "the prompt shows as words too";
  run(0.3f);
  press("joystick button 7");  // within the prompt's dead time
  EXPECT_EQ(sounds().count("insert_coin"), 1);
  EXPECT_FALSE(title->film->activeSelf());
  // Now 1.9 s after the first press, and 2.1 s after the next run. The prompt goes although the
  // second press was only 1.8 s ago, so a press within the dead time does not prolong it.
  run(1.6f);
  EXPECT_TRUE(title->wrzucText->activeInHierarchy());
  run(0.2f);
  EXPECT_FALSE(title->wrzucText->activeInHierarchy()) << "and goes after two seconds";
  // The wallpaper comes 7 s after the press, not at its old time.
  run(4.7f);
  EXPECT_FALSE(title->tapeta->activeSelf());
  run(0.6f);
  EXPECT_TRUE(title->tapeta->activeSelf());
  // The dead time is long over, so the prompt sounds again, but without credit the title stays.
  press("joystick button 0");
  EXPECT_EQ(sounds().count("insert_coin"), 2);
  EXPECT_EQ(currentIndex(), 0);
}

TEST_F(TitleFixture, TheTouchStartOpensTheMenuWithoutACreditAndTheStoreButtonOnlyTellsTheAddress) {
  engine.settings().setString("StoreURL", "https://example.org/our-games");
  open();
  EXPECT_TRUE(title->invoke("Morewebside"));
  EXPECT_EQ(events("open_url").back(), R"({"t":0,"event":"open_url","url":"https://example.org/our-games"})");
  EXPECT_TRUE(title->invoke("StartGameMobile"));
  // One frame is enough here; the one-second wait belongs to the start by credit.
  engine.tick(kFrame);
  EXPECT_EQ(currentIndex(), 1);
  EXPECT_EQ(global().licznik, 0.0f);
  EXPECT_TRUE(events("credits").empty());
}

}  // namespace
}  // namespace pa::test
