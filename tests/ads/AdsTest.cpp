#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineTicks.h"
#include "TempDir.h"
#include "ads/AdsManagerMoj.h"
#include "ads/AdvertWords.h"
#include "match/GlobalControl.h"
#include "platform/ads/HouseAds.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"
#include "scenes/SceneTable.h"
#include "scenes/SelectTeamsScene.h"
#include "texts/Texts.h"

namespace pa::test {
namespace {

constexpr int kSecond = 60;

// The team-selection scene, which carries the reward buttons, with our own service.
struct AdsRig : EngineTicks {
  std::shared_ptr<HouseAds> ads;
  AdsManagerMoj* manager = nullptr;

  AdsRig() {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    engine.scenes().add(0, "MenuStart", [](Scene& s) { s.createObject("title"); });
    engine.scenes().add(10, "SelectTeams", buildSelectTeamsScene);
  }
  void install(const char* consent) {
    if (consent) engine.settings().setString(HouseAds::kConsentKey, consent);
    ads = installHouseAds(engine);
    ASSERT_GT(ads->cardCount(), 0u);
  }
  void load() {
    ASSERT_TRUE(engine.loadSceneNow("SelectTeams"));
    run(1);
    manager = engine.scene().findObjectOfType<AdsManagerMoj>();
    ASSERT_NE(manager, nullptr);
  }
  // A finger down and up on the widget's middle.
  void tap(const GameObject& widget) {
    CanvasSystem& ui = engine.scene().system<CanvasSystem>();
    const vec2 c = ui.rectOf(widget).center();
    const vec2 px{c.x, 720.0f - c.y};
    ui.pointerDown(1, px);
    ui.pointerUp(1, px);
    run(1);
  }
  int fame() { return engine.settings().getInt("fame", 0); }
  int count(const std::string& fragment) {
    int n = 0;
    for (const auto& l : engine.events().lines()) n += l.find(fragment) != std::string::npos;
    return n;
  }
};

struct AdsFixture : testing::Test, AdsRig {};

TEST_F(AdsFixture, EachRewardedAdvertShownAddsTenFameOnceAndHidesTheRewardButtons) {
  install("yes");
  load();
  run(3 * kSecond);  // the first card has loaded
  tap(*manager->ButtonRewarding);
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Rewarded);
  EXPECT_EQ(fame(), 10);
  EXPECT_EQ(manager->Fametext->text, "10");
  EXPECT_FALSE(manager->ButtonRewarding->activeSelf());
  EXPECT_FALSE(manager->ButtonRewarding2->activeSelf());
  EXPECT_EQ(count(R"("kind":"rewarded","result":"shown")"), 1);
  // The close button waits for its delay; a press on the card meanwhile does nothing.
  ASSERT_NE(ads->button(HouseAds::Which::Close), nullptr);
  EXPECT_FALSE(ads->button(HouseAds::Which::Close)->activeSelf());
  run(static_cast<int>(HouseAds::kRewardedCloseDelay * kSecond) - 10);
  EXPECT_FALSE(ads->closable());
  run(12);
  ASSERT_TRUE(ads->closable());
  tap(*ads->button(HouseAds::Which::Close));
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Nothing);
  EXPECT_EQ(count(R"("kind":"rewarded","result":"closed")"), 1);
  EXPECT_EQ(fame(), 10);  // closing gives nothing more
  // Back on the screen later: the buttons are there again and a second advert adds ten more.
  load();
  EXPECT_TRUE(manager->ButtonRewarding->activeSelf());
  run(3 * kSecond);
  manager->ShowRewardedAd();
  EXPECT_EQ(fame(), 20);
  EXPECT_EQ(count(R"("key":"fame")"), 2);
}

// Start-up decodes no card: each is read when its advertisement is about to show, through the
// regular-file reader, so a FIFO or a broken file among the cards is passed over, not waited on.
TEST_F(AdsFixture, ACardIsDecodedWhenItsAdvertIsAboutToShowAndUnreadableOnesArePassedOver) {
  test::TempDir dir("pa-ads");
  ASSERT_EQ(mkfifo((dir.path / "card_0_fifo.png").c_str(), 0600), 0);
  std::ofstream(dir.path / "card_1_empty.png") << "";
  std::filesystem::copy_file(assetDirectory() + "/Ads/card_1_friendly.png", dir.path / "card_2_good.png");
  engine.settings().setString(HouseAds::kConsentKey, "yes");
  ads = installHouseAds(engine, dir.path.string());
  // A copy that does not read (a language's card missing) shows the card's own picture.
  ads->cardCopy = [](const std::string& card) { return card + ".missing"; };
  EXPECT_EQ(ads->cardCount(), 3u);
  load();
  run(3 * kSecond);
  EXPECT_EQ(ads->decodedCount(), 0u) << "no card is read before one is asked for";
  manager->ShowDefaultAd();
  ASSERT_EQ(ads->showing(), HouseAds::Showing::Interstitial);
  ASSERT_NE(ads->currentCard(), nullptr);
  EXPECT_EQ(std::filesystem::path(ads->currentCard()->path).filename(), "card_2_good.png");
  EXPECT_GT(ads->currentCard()->width, 0);
  EXPECT_EQ(ads->cardCount(), 1u);
  EXPECT_EQ(ads->decodedCount(), 1u);
}

TEST(Ads, WithNoAdvertLoadedFameStaysAndTheButtonsStay) {
  struct Case {
    const char* what;
    const char* consent;  // nullptr: the null service
    const char* adsSetting;
    int waitFrames;
    bool buttonsShown;  // switched off, there is no offer of an advert at all
  };
  const Case cases[] = {
      {"the null service", nullptr, "", 3 * kSecond, true},
      {"our service before its first card loads", "yes", "", 10, true},
      {"the person said no", "no", "", 3 * kSecond, true},
      {"switched off by the operator", "yes", "off", 3 * kSecond, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdsRig r;
    r.engine.settings().setString(HouseAds::kAdsKey, c.adsSetting);
    if (c.consent) r.install(c.consent);
    r.load();
    r.run(c.waitFrames);
    EXPECT_EQ(r.manager->ButtonRewarding->activeSelf(), c.buttonsShown);
    EXPECT_EQ(r.manager->ButtonRewarding2->activeSelf(), c.buttonsShown);
    r.tap(*r.manager->ButtonRewarding);
    r.manager->ShowRewardedAd();  // the Q key's way in: nothing is offered either
    r.manager->ShowDefaultAd();
    EXPECT_EQ(r.fame(), 0);
    EXPECT_EQ(r.manager->ButtonRewarding->activeSelf(), c.buttonsShown);
    EXPECT_EQ(r.count(R"("kind":"rewarded","result":"not_loaded")"), c.buttonsShown ? 2 : 1);
    EXPECT_EQ(r.count(R"("kind":"interstitial","result":"not_loaded")"), 1);
    if (r.ads) {
      EXPECT_EQ(r.ads->showing(), HouseAds::Showing::Nothing);
    }
  }
}

TEST_F(AdsFixture, TheQuestionIsAskedOnceBlocksTheScreenAndItsAnswerIsASetting) {
  install(nullptr);
  load();
  ASSERT_EQ(ads->showing(), HouseAds::Showing::Question);
  run(3 * kSecond);
  tap(*manager->ButtonRewarding);  // under the question: caught by it
  EXPECT_EQ(fame(), 0);
  EXPECT_FALSE(ads->isRewardedLoaded());
  tap(*ads->button(HouseAds::Which::Yes));
  EXPECT_EQ(engine.settings().getString(HouseAds::kConsentKey), "yes");
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Nothing);
  load();
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Nothing);  // answered: not asked again
  run(3 * kSecond);
  EXPECT_TRUE(ads->isRewardedLoaded());
}

TEST_F(AdsFixture, TheNoKeyAnswersAndAnOperatorsOffAsksNothing) {
  install(nullptr);
  load();
  engine.input().setButton(HouseAds::kNoKey, true);
  run(1);
  engine.input().setButton(HouseAds::kNoKey, false);
  EXPECT_EQ(engine.settings().getString(HouseAds::kConsentKey), "no");
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Nothing);

  EngineTicks other;
  other.engine.log().setEcho(false);
  other.engine.scenes().add(10, "SelectTeams", buildSelectTeamsScene);
  other.engine.settings().setString(HouseAds::kAdsKey, "off");
  auto offAds = installHouseAds(other.engine);
  ASSERT_TRUE(other.engine.loadSceneNow("SelectTeams"));
  other.run(3 * kSecond);
  EXPECT_EQ(offAds->showing(), HouseAds::Showing::Nothing);
  EXPECT_FALSE(other.engine.settings().hasKey(HouseAds::kConsentKey));
}

TEST_F(AdsFixture, AnInterstitialOnLeavingHoldsTheNextSceneUntilClosed) {
  install("yes");
  load();
  run(3 * kSecond);
  showInterstitialIfLoaded(engine);
  const auto first = ads->currentCard();
  engine.scenes().loadScene("MenuStart");
  run(1);
  EXPECT_EQ(engine.scene().name(), "SelectTeams") << "nothing of the next scene starts under the card";
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Interstitial);
  ASSERT_NE(ads->button(HouseAds::Which::Close), nullptr);
  // Backspace closes it once the delay is over, not before.
  auto press = [&](const char* key) {
    engine.input().setButton(key, true);
    run(1);
    engine.input().setButton(key, false);
    run(1);
  };
  press(HouseAds::kCloseKey);
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Interstitial);
  run(static_cast<int>(HouseAds::kInterstitialCloseDelay * kSecond));
  press(HouseAds::kCloseKey);
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Nothing);
  EXPECT_EQ(engine.scene().name(), "MenuStart") << "closed, the next scene comes";
  EXPECT_EQ(count(R"("kind":"interstitial","result":"closed")"), 1);
  // The next card is another one, and it takes a moment to load.
  EXPECT_NE(ads->currentCard(), first);
  EXPECT_FALSE(ads->isInterstitialLoaded());
  run(static_cast<int>(HouseAds::kLoadSeconds * kSecond) + 2);
  EXPECT_TRUE(ads->isInterstitialLoaded());
}

// The game's own title with our service, a fresh store unless told.
struct TitleAdsFixture : testing::Test, EngineTicks {
  std::shared_ptr<HouseAds> ads;
  void SetUp() override {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    registerScenes(engine);
  }
  void start(const char* consent) {
    if (consent) engine.settings().setString(HouseAds::kConsentKey, consent);
    ads = installGameAdverts(engine);
    ASSERT_TRUE(engine.loadSceneNow("MenuStart"));
    run(1);
  }
  void press(const char* name) {
    engine.input().setButton(name, true);
    run(1);
    engine.input().setButton(name, false);
    run(1);
  }
  // F and E as a cabinet player would press them: a coin, then shoot.
  void coinAndShoot() {
    engine.input().setAxis("Horizontal", 1.0f);
    run(1);
    engine.input().setAxis("Horizontal", 0.0f);
    press("joystick button 10");
  }
  float credits() { return GlobalControl::Instance(engine)->licznik; }
  // The words the shield draws now, in drawing order.
  std::vector<std::string> shieldWords() {
    Gui& gui = Gui::of(engine);
    gui.begin(1280, 720);
    ads->overlayGui(engine.scene());
    gui.end();
    std::vector<std::string> words;
    for (const auto& c : gui.commands()) {
      if (!c.text.empty()) words.push_back(c.text);
    }
    return words;
  }
};

// The question and the card speak the player's language (a change shows at once), and the
// question tells the reward the game pays.
TEST_F(TitleAdsFixture, TheQuestionAndTheCardSpeakThePlayersLanguage) {
  const struct {
    const char* language;
    const char* asks;
    const char* yes;
    const char* no;
    const char* closeIn;
    const char* cardFolder;
    const char* closeSoon;  // a second and a half later
    const char* close;
  } cases[] = {
      {"English", "Show adverts? (Y / N)", "Yes", "No", "Close in 3", "Ads", "Close in 2", "Close  X"},
      {"Polish", "Pokazywać reklamy? (Y / N)", "Tak", "Nie", "Zamknij za 3", "pl", "Zamknij za 2", "Zamknij  X"}};
  start("ask");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    engine.settings().setString(kLanguageKey, c.language);
    engine.settings().setString(HouseAds::kConsentKey, "ask");
    ads->initialize();
    ASSERT_EQ(ads->showing(), HouseAds::Showing::Question);
    const auto asked = shieldWords();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[0].find(c.asks), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find(" " + std::to_string(AdsManagerMoj::kRewardFame) + " "), std::string::npos) << asked[0];
    EXPECT_EQ(asked[1], c.yes);
    EXPECT_EQ(asked[2], c.no);
    press("y");
    run(3 * kSecond);
    ads->showInterstitial();
    ASSERT_EQ(ads->showing(), HouseAds::Showing::Interstitial);
    const auto card = shieldWords();
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(card.back(), c.closeIn);
    ASSERT_NE(ads->currentCard(), nullptr);
    EXPECT_EQ(std::filesystem::path(ads->currentCard()->path).parent_path().filename(), c.cardFolder);
    ads->beginFrame(1.5f);
    EXPECT_EQ(shieldWords().back(), c.closeSoon);
    ads->beginFrame(HouseAds::kInterstitialCloseDelay);
    EXPECT_EQ(shieldWords().back(), c.close);
    ads->close();
  }
}

TEST_F(TitleAdsFixture, TheFirstStartAsksOnTheTitleAndTheQuestionTakesEveryKeyUntilAnswered) {
  start(nullptr);
  ASSERT_EQ(ads->showing(), HouseAds::Showing::Question);
  EXPECT_EQ(events("ad").size(), 1u);
  coinAndShoot();
  run(2 * kSecond);
  EXPECT_EQ(credits(), 0.0f) << "a coin under the question is not counted";
  EXPECT_EQ(engine.scenes().currentIndex(), 0);
  press("y");
  EXPECT_EQ(engine.settings().getString(HouseAds::kConsentKey), "yes");
  // Answered: the title is the title again, and the next start asks nothing.
  coinAndShoot();
  run(kSecond + 10);
  EXPECT_EQ(engine.scenes().currentIndex(), 1);
  ASSERT_TRUE(engine.loadSceneNow("MenuStart"));
  run(1);
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Nothing);
}

TEST_F(TitleAdsFixture, AnAdvertTakesEveryKeyUntilClosedAndThenTheTitleAnswersAgain) {
  start("yes");
  run(3 * kSecond);
  showInterstitialIfLoaded(engine);
  ASSERT_EQ(ads->showing(), HouseAds::Showing::Interstitial);
  coinAndShoot();
  run(2 * kSecond);
  EXPECT_EQ(credits(), 0.0f) << "F behind the advert spent nothing";
  EXPECT_TRUE(events("credits").empty());
  EXPECT_EQ(engine.scenes().currentIndex(), 0) << "E behind the advert opened nothing";
  run(2 * kSecond);
  press(HouseAds::kCloseKey);
  ASSERT_EQ(ads->showing(), HouseAds::Showing::Nothing);
  coinAndShoot();
  run(kSecond + 10);
  EXPECT_EQ(engine.scenes().currentIndex(), 1);
}

}  // namespace
}  // namespace pa::test
