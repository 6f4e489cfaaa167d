// Two front ends in one process, each on its own ONLINE screen, over loopback ENet: the lobby
// keeps the two sides on different teams, and the match's corner tells the delay in milliseconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "FreePort.h"
#include "TempDir.h"
#include "frontend/OnlineMenu.h"
#include "match/OnlineMatchHUD.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "platform/net/NetLink.h"
#include "platform/resources/Resources.h"
#include "platform/session/NetMessage.h"
#include "platform/session/OnlineSession.h"
#include "platform/ui/Text.h"
#include "presentation/KickOffSides.h"
#include "scenes/MatchOnline.h"
#include "scenes/SceneTable.h"
#include "texts/Texts.h"

namespace pa::test {
namespace {

struct Side {
  Engine engine{1, SettingsStore::inMemory()};
  OnlineMenu* menu = nullptr;
  void open(const OnlineRequest& request, const char* lastTeam, bool firstStart = false) {
    engine.log().setEcho(false);
    if (!firstStart) engine.settings().setString("AdsConsent", "no");
    engine.settings().setString("Local", lastTeam);
    engine.settings().setString("Visit", lastTeam);
    registerScenes(engine);
    engine.services().set(std::make_shared<OnlineRequest>(request));
    ASSERT_TRUE(engine.loadSceneNow("Online"));
    menu = engine.scene().findObjectOfType<OnlineMenu>();
    ASSERT_NE(menu, nullptr);
  }
  OnlineSession& session() { return *OnlineMenu::session(engine); }
};

struct OnlineLobby : testing::Test {
  Side host, guest;
  std::uint16_t port = freePort();

  // Both sides' store holds the same last team: each would take it.
  void open(const char* lastTeam, bool hostFirstStart = false) {
    OnlineRequest h;
    h.host = true;
    h.port = port;
    host.open(h, lastTeam, hostFirstStart);
    OnlineRequest g;
    g.join = true;
    g.port = port;
    g.address = "127.0.0.1";
    guest.open(g, lastTeam);
  }
  bool runUntil(const std::function<bool()>& done, double seconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      host.engine.tick(1.0f / 60.0f);
      guest.engine.tick(1.0f / 60.0f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  void settle() {
    runUntil([] { return false; }, 0.3);
  }
};

TEST_F(OnlineLobby, TheTwoSidesNeverHoldTheSameTeam) {
  open("Germany");
  ASSERT_TRUE(runUntil([&] {
    return host.menu->mode == OnlineMenu::Mode::Lobby && guest.menu->mode == OnlineMenu::Mode::Lobby &&
           host.session().remoteFieldsKnown() && guest.session().remoteFieldsKnown();
  }));
  settle();
  // The host keeps the pick both had; the guest stepped on to the next team.
  EXPECT_EQ(host.menu->localTeam, "Germany");
  EXPECT_EQ(guest.menu->localTeam, host.menu->teams.front());
  // Stepping onto the other side's pick steps over it, both ways round.
  host.menu->TeamLeft();  // Germany to EEUU
  settle();
  guest.menu->TeamLeft();  // France back to Germany
  settle();
  guest.menu->TeamLeft();  // EEUU is the host's: over it to Italy
  settle();
  EXPECT_EQ(host.menu->localTeam, "EEUU");
  EXPECT_EQ(guest.menu->localTeam, "Italy");
  host.menu->TeamLeft();  // Italy is the guest's: over it to Argentina
  settle();
  EXPECT_EQ(host.menu->localTeam, "Argentina");
  EXPECT_EQ(guest.menu->localTeam, "Italy");
}

TEST_F(OnlineLobby, AClashMadeAtTheSameMomentMovesTheGuestEvenWhenReady) {
  open("France");
  ASSERT_TRUE(runUntil([&] {
    return host.session().remoteFieldsKnown() && guest.session().remoteFieldsKnown() &&
           guest.menu->localTeam != host.menu->localTeam;
  }));
  settle();
  guest.menu->Ready();
  settle();
  ASSERT_TRUE(guest.session().localReady());
  // Both step onto one team before either hears of the other's step.
  guest.menu->localTeam = "Spain";
  host.menu->localTeam = "Spain";
  ASSERT_TRUE(runUntil([&] { return guest.menu->localTeam != "Spain"; }));
  EXPECT_FALSE(guest.session().localReady()) << "a ready guest that had to move says ready again";
  EXPECT_EQ(host.menu->localTeam, "Spain");
  // Now apart, the two can start (the match's scene then takes the screens' place).
  settle();
  host.menu->Ready();
  guest.menu->Ready();
  EXPECT_TRUE(runUntil([&] { return host.session().phase() != OnlineSession::Phase::Lobby; }, 10.0));
}

// A host on its first start whose guest leaves mid-match: the title says why, and the advert
// question waits until that has been read.
TEST_F(OnlineLobby, TheTitleSaysTheOtherSideLeftBeforeTheAdvertQuestionCoversIt) {
  auto ads = installHouseAds(host.engine);
  open("France", true);
  ASSERT_TRUE(runUntil([&] {
    return host.session().remoteFieldsKnown() && guest.session().remoteFieldsKnown() &&
           guest.menu->localTeam != host.menu->localTeam;
  }));
  ASSERT_EQ(ads->showing(), HouseAds::Showing::Nothing) << "the ONLINE screen asks nothing";
  host.menu->Ready();
  guest.menu->Ready();
  ASSERT_TRUE(runUntil([&] { return host.engine.scene().name().rfind("Stadium", 0) == 0; }, 10.0))
      << host.engine.scene().name() << " " << static_cast<int>(host.session().phase());
  // Each machine tells its own person which side they play: the host's home, the guest's away.
  ASSERT_TRUE(runUntil([&] { return guest.engine.scene().name().rfind("Stadium", 0) == 0; }, 10.0));
  runUntil([] { return false; }, 0.2);
  for (Side* side : {&host, &guest}) {
    const auto* sides = side->engine.scene().findObjectOfType<KickOffSides>();
    ASSERT_NE(sides, nullptr);
    EXPECT_EQ(sides->lines[0]->text.rfind("YOU: ", 0), 0u) << sides->lines[0]->text;
    EXPECT_FALSE(sides->lines[1]->gameObject().activeSelf());
  }
  EXPECT_EQ(host.engine.scene().findObjectOfType<KickOffSides>()->lines[0]->color,
            KickOffSides::lineColour(host.engine.scene().findObjectOfType<KickOffSides>()->shirts[0]));
  EXPECT_EQ(guest.engine.scene().findObjectOfType<KickOffSides>()->lines[0]->color,
            KickOffSides::lineColour(guest.engine.scene().findObjectOfType<KickOffSides>()->shirts[1]));
  OnlineMenu::session(guest.engine)->leave();
  ASSERT_TRUE(runUntil([&] { return host.engine.scene().name() == "MenuStart"; }, 10.0));
  GameObject* notice = host.engine.scene().find("Online Notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getComponent<Text>()->text, "THE OTHER SIDE LEFT THE MATCH");
  for (int i = 0; i < 5 * 60; ++i) host.engine.tick(1.0f / 60.0f);
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Nothing) << "the notice is read with nothing over it";
  for (int i = 0; i < 2 * 60; ++i) host.engine.tick(1.0f / 60.0f);
  EXPECT_EQ(ads->showing(), HouseAds::Showing::Question);
}

// Hosting on a port another program holds, and a join that no host answers, say so in the
// player's language, not in the session's log line.
TEST(OnlineRefusalTest, NoLinkAndNoAnswerAreSaidInThePlayersLanguage) {
  const std::uint16_t port = freePort();
  std::string error;
  auto taken = net::NetLink::listen(port, error);
  ASSERT_TRUE(taken) << error;
  const std::string p = std::to_string(port);
  const struct {
    const char* language;
    bool host;
    std::string says;
  } cases[] = {{"English", true, "CANNOT HOST: PORT " + p + " IS IN USE OR NOT ALLOWED"},
               {"Polish", true, "NIE MOŻNA ZAŁOŻYĆ: PORT " + p + " JEST ZAJĘTY ALBO NIEDOZWOLONY"},
               {"English", false, "NO MATCH: NO ANSWER FROM THE HOST"},
               {"Polish", false, "BRAK MECZU: GOSPODARZ NIE ODPOWIADA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.host ? " host" : " join"));
    Side side;
    side.engine.settings().setString(kLanguageKey, c.language);
    OnlineRequest r;
    r.host = c.host;
    r.join = !c.host;
    r.port = c.host ? port : freePort();
    r.address = "127.0.0.1";
    r.quitWhenOver = true;
    side.open(r, "France");
    side.engine.tick(1.0f / 60.0f);  // the screen hosts or joins as it starts
    if (OnlineMenu::session(side.engine)) side.session().setTimeouts(0.05, 0.2);
    for (int i = 0; i < 600 && side.menu->mode != OnlineMenu::Mode::Message; ++i) {
      side.engine.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(side.menu->mode, OnlineMenu::Mode::Message);
    EXPECT_EQ(side.menu->body->text, c.says);
    // A command-line run ends with the code of this ending.
    EXPECT_EQ(side.engine.quitCode(), c.host ? OnlineSession::kExitNoPlace : OnlineSession::kExitNoAnswer);
  }
}

// A host that refuses without a word of its own: the guest's screen says "REFUSED: " once,
// then the host's reason.
TEST(OnlineRefusalTest, TheOtherSidesRefusalIsSaidOnce) {
  const std::uint16_t port = freePort();
  std::string error;
  auto fake = net::NetLink::listen(port, error);
  ASSERT_TRUE(fake) << error;
  Side guest;
  OnlineRequest r;
  r.join = true;
  r.port = port;
  r.address = "127.0.0.1";
  guest.open(r, "France");
  bool said = false;
  for (int i = 0; i < 3000 && guest.menu->mode != OnlineMenu::Mode::Message; ++i) {
    fake->service(0);
    if (!said && fake->state() == net::NetLink::State::Connected) {
      said = fake->send(net::Channel::Reliable,
                        netmsg::encode(netmsg::Refuse{"refused: the other side has other team files"}));
    }
    guest.engine.tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ASSERT_EQ(guest.menu->mode, OnlineMenu::Mode::Message);
  EXPECT_EQ(guest.menu->body->text, "REFUSED: THE OTHER SIDE HAS OTHER TEAM FILES");
}

// A guest whose data differs from the host's in any file the match reads (here a copy of the
// assets with one change) is refused at the handshake, told which data, in its language.
TEST(OnlineRefusalTest, AnyDataTheMatchReadsThatDiffersIsRefusedAndNamed) {
  namespace fs = std::filesystem;
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* key;  // empty: the same data, let in
    const char* english;
    const char* polish;
  } cases[] = {
      {"", "", "", "", "", ""},
      // A shot's contact a twentieth of a second later.
      {"animations/player.xml", "t=\"0.4\" receiver=\"_eventShoot\"", "t=\"0.45\" receiver=\"_eventShoot\"", "clips",
       "THE OTHER SIDE HAS OTHER ANIMATION CLIPS", "DRUGA STRONA MA INNE KLIPY ANIMACJI"},
      {"animations/goalkeeper.xml", "<event t=\"", "<event t=\"0", "clips", "THE OTHER SIDE HAS OTHER ANIMATION CLIPS",
       "DRUGA STRONA MA INNE KLIPY ANIMACJI"},
      {"rigs/figure.xml", "<", " <", "rigs", "THE OTHER SIDE HAS OTHER FIGURE RIGS",
       "DRUGA STRONA MA INNE SZKIELETY POSTACI"},
      {"Teams/Spain.xml", "<", " <", "teams", "THE OTHER SIDE HAS OTHER TEAM FILES",
       "DRUGA STRONA MA INNE PLIKI DRUŻYN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir copy;
    for (const char* folder : {"Teams", "animations", "rigs"}) {
      fs::copy(fs::path(assetDirectory()) / folder, copy.path / folder, fs::copy_options::recursive);
    }
    if (*c.file) {
      std::ifstream in(copy.path / c.file);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::size_t at = bytes.find(c.from);
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, std::string(c.from).size(), c.to);
      std::ofstream(copy.path / c.file, std::ios::trunc) << bytes;
    }
    Engine hostEngine{1, SettingsStore::inMemory()}, guestEngine{1, SettingsStore::inMemory()};
    const std::uint16_t port = freePort();
    std::string error;
    auto host = OnlineSession::host(hostEngine, matchOnlineHooks(), port, error);
    ASSERT_TRUE(host) << error;
    auto guest = OnlineSession::join(guestEngine, matchOnlineHooksFrom(copy.path.string()), "127.0.0.1", port, error);
    ASSERT_TRUE(guest) << error;
    hostEngine.addSystem(host);
    guestEngine.addSystem(guest);
    for (int i = 0;
         i < 3000 && guest->phase() != OnlineSession::Phase::Over && guest->phase() != OnlineSession::Phase::Lobby;
         ++i) {
      hostEngine.tick(1.0f / 60.0f);
      guestEngine.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!*c.key) {
      EXPECT_EQ(guest->phase(), OnlineSession::Phase::Lobby);
      continue;
    }
    ASSERT_EQ(guest->phase(), OnlineSession::Phase::Over);
    EXPECT_EQ(guest->end(), OnlineSession::End::Refused);
    EXPECT_EQ(guest->reason(), OnlineSession::Reason::OtherData);
    EXPECT_EQ(guest->detail(), c.key);
    EXPECT_EQ(OnlineMenu::whyText(guestEngine, *guest), c.english);
    guestEngine.settings().setString(kLanguageKey, "Polish");
    EXPECT_EQ(OnlineMenu::whyText(guestEngine, *guest), c.polish);
  }
}

TEST_F(OnlineLobby, TheLobbyScreenSaysHowTheMatchTravelsAndItsRoundTrip) {
  open("Germany");
  ASSERT_TRUE(
      runUntil([&] { return guest.menu->mode == OnlineMenu::Mode::Lobby && guest.session().stats().roundTripMs > 0; }));
  settle();
  const std::string body = guest.menu->body->text;
  EXPECT_NE(body.find("   -   DIRECT, " + std::to_string(guest.session().stats().roundTripMs) + " MS"),
            std::string::npos)
      << body;
}

TEST_F(OnlineLobby, AHostOnThisNetworkShowsOnTheJoinPage) {
  const std::uint16_t beacon = freePort();
  host.engine.services().set(std::make_shared<LanBeaconOn>(LanBeaconOn{beacon, {"127.0.0.1"}}));
  OnlineRequest h;
  h.host = true;
  h.port = port;
  host.open(h, "Germany");
  guest.engine.services().set(std::make_shared<LanBeaconOn>(LanBeaconOn{beacon, {}}));
  guest.engine.events().setRecord(true);
  guest.open(OnlineRequest{}, "Italy");
  guest.menu->Join();  // the page where an address, a code or a host of this network is chosen
  ASSERT_EQ(guest.menu->mode, OnlineMenu::Mode::Typing);
  EXPECT_TRUE(runUntil([&] { return guest.menu->status->text.find("GERMANY") != std::string::npos; }))
      << guest.menu->status->text;
  EXPECT_EQ(guest.menu->status->text.rfind("ON THIS NETWORK: GERMANY at ", 0), 0u) << guest.menu->status->text;
  EXPECT_NE(guest.menu->status->text.find("(127.0.0.1)   1/1"), std::string::npos) << guest.menu->status->text;
  // Once in the event log, however often it is heard again.
  runUntil([] { return false; }, 1.5);
  const auto& lines = guest.engine.events().lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("\"online_lan_host\"") != std::string::npos; }),
            1);
}

TEST_F(OnlineLobby, ACodeTypedWhereAnAddressGoesIsTakenToTheLobby) {
  guest.open(OnlineRequest{}, "Italy");
  const int closed = freePort();  // nothing listens there (TCP or UDP)
  guest.engine.settings().setString("LobbyAddress", "127.0.0.1:" + std::to_string(closed));
  guest.menu->Join();
  guest.menu->address = "kq7-4xm";
  guest.menu->Join();
  EXPECT_TRUE(runUntil([&] { return guest.menu->mode == OnlineMenu::Mode::Message; }));
  EXPECT_EQ(guest.menu->body->text, text(guest.engine, "online.code.no_lobby"));
}

TEST(OnlineCornerTest, TheDelayIsSaidInMilliseconds) {
  Engine engine{1, SettingsStore::inMemory()};
  EXPECT_EQ(OnlineMatchHUD::delayText(engine, 6), "ONLINE - DELAY 100 MS");
  EXPECT_EQ(OnlineMatchHUD::delayText(engine, 4), "ONLINE - DELAY 67 MS");
  engine.settings().setString(kLanguageKey, "Polish");
  EXPECT_EQ(OnlineMatchHUD::delayText(engine, 6), "ONLINE - OPÓŹNIENIE 100 MS");
}

}  // namespace
}  // namespace pa::test
