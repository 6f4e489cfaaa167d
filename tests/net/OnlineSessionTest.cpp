// Two engines in one process, each with its own online session, over loopback ENet: the
// handshake's refusals, both sides' presses played at the same tick on both, the end of a
// match by leaving, by a quiet line and by a desync, and the player's own store untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FreePort.h"
#include "OnlineStart.h"
#include "platform/core/Engine.h"
#include "platform/session/OnlineSession.h"
#include "platform/session/StateHash.h"

namespace pa {
namespace {

// Writes down, tick by tick, what both sides hold; the state hash is made from it.
class Witness : public Component {
 public:
  // One entry per update, so the index is the match tick counted from 0 and two machines can be
  // compared entry by entry.
  std::vector<int> seen;
  // A write to the settings during the match, which must be gone from the player's own store
  // afterwards.
  void start() override { engine().settings().setInt("fame", 99); }
  void update() override {
    const Input& in = input();
    // One bit per name: a0 is 1, a1 is 2, b0 is 4, b1 is 8. Holding a0 and b1 together gives 9.
    seen.push_back((in.getKey("a0") ? 1 : 0) | (in.getKey("a1") ? 2 : 0) | (in.getKey("b0") ? 4 : 0) |
                   (in.getKey("b1") ? 8 : 0));
  }
};

// Null while the title is loaded, so the tests also use it to ask whether a machine is in the
// match.
Witness* witness(Engine& e) {
  return e.scene().findObjectOfType<Witness>();
}

OnlineHooks hooks(const std::string& version = "1.0", std::uint64_t data = 7) {
  OnlineHooks h;
  h.gameVersion = version;
  h.dataHash = data;
  h.dataName = "team files";
  h.sideNames[0] = {"a0", "a1"};
  h.sideNames[1] = {"b0", "b1"};
  h.titleScene = "Title";
  h.replay.records = [](int index, const std::string&) { return index == 2; };
  h.replay.settingKeys = {"K"};
  h.replay.personalKeys = {"L"};
  h.replay.stateHash = [](Engine& e) -> std::uint64_t {
    StateHash s;
    if (Witness* w = witness(e)) {
      for (int v : w->seen) s.add(static_cast<std::int32_t>(v));
    }
    return s.value();
  };
  // These are lockstep's tests (RollbackSessionTest has rollback's).
  h.netcode = netmsg::Netcode::Lockstep;
  return h;
}

OnlineHooks rollbackHooks() {
  OnlineHooks h = hooks();
  h.netcode = netmsg::Netcode::Rollback;
  return h;
}

// One player's computer: an engine whose settings live in memory only, with a title and a match
// scene. The session is declared after the engine, so this handle to it is released first.
struct Machine {
  Engine engine{1, SettingsStore::inMemory()};
  std::shared_ptr<OnlineSession> session;
  Machine() {
    engine.scenes().add(0, "Title", [](Scene&) {});
    engine.scenes().add(2, "Match", [](Scene& s) { s.createObject("Witness").addComponent<Witness>(); });
    engine.loadSceneNow("Title");
  }
};

class OnlinePair : public ::testing::Test {
 protected:
  Machine host, guest;
  std::uint16_t port = test::freePort();

  void connect(OnlineHooks hostHooks = hooks(), OnlineHooks guestHooks = hooks()) {
    std::string error;
    host.session = OnlineSession::host(host.engine, std::move(hostHooks), port, error);
    ASSERT_TRUE(host.session) << error;
    guest.session = OnlineSession::join(guest.engine, std::move(guestHooks), "127.0.0.1", port, error);
    ASSERT_TRUE(guest.session) << error;
    host.engine.addSystem(host.session);
    guest.engine.addSystem(guest.session);
  }
  // Both machines tick (a held one only shows its moment) until `done`, at most `seconds`.
  bool runUntil(const std::function<bool()>& done, double seconds = 5.0, bool guestTicks = true) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      host.engine.tick(1.0f / 60.0f);
      if (guestTicks) guest.engine.tick(1.0f / 60.0f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  void startMatch() {
    replay::Header h;
    h.gameVersion = "1.0";
    h.seed = {1, 2, 3, 4};
    h.sceneIndex = 2;
    h.sceneName = "Match";
    h.settings = {{"K", replay::Setting::Kind::Text, "match", 0}};
    ASSERT_TRUE(test::startOnlineMatch(*host.session, *guest.session, h,
                                       [&](const std::function<bool()>& done) { return runUntil(done); }));
    ASSERT_TRUE(runUntil([&] { return witness(host.engine) && witness(guest.engine); }));
  }
};

TEST_F(OnlinePair, BothMachinesPlayEveryPressOfBothSidesAtTheSameTick) {
  host.engine.settings().setString("K", "mine");
  host.engine.settings().setString("L", "Polish");
  connect();
  startMatch();
  EXPECT_EQ(host.engine.settings().getString("K"), "match");
  EXPECT_EQ(guest.engine.settings().getString("K"), "match");
  // Each machine keeps its person's own keys (the language) in the match.
  EXPECT_EQ(host.engine.settings().getString("L"), "Polish");
  EXPECT_FALSE(guest.engine.settings().hasKey("L"));
  auto ticks = [](Machine& m) { return witness(m.engine) ? witness(m.engine)->seen.size() : 0u; };
  // The host presses its person's first name, the guest its person's second: on both machines
  // the host's side holds "a0" and the guest's "b1".
  host.engine.input().setButton("a0", true, Input::Keyboard);
  ASSERT_TRUE(runUntil([&] { return ticks(host) >= 30 && ticks(guest) >= 30; }));
  guest.engine.input().setButton("a1", true, Input::Keyboard);
  host.engine.input().setButton("a0", false, Input::Keyboard);
  ASSERT_TRUE(runUntil([&] { return ticks(host) >= 90 && ticks(guest) >= 90; }));
  std::vector<int> a = witness(host.engine)->seen, b = witness(guest.engine)->seen;
  a.resize(80);
  b.resize(80);
  EXPECT_EQ(a, b);
  int hostPressed = 0, guestPressed = 0, wrong = 0;
  for (int v : a) {
    hostPressed += (v & 1) != 0;
    guestPressed += (v & 8) != 0;
    wrong += (v & 6) != 0;
  }
  EXPECT_GT(hostPressed, 10);
  EXPECT_GT(guestPressed, 10);
  EXPECT_EQ(wrong, 0);
  // No press reaches a tick before the input delay.
  for (int t = 0; t < host.session->delay(); ++t) EXPECT_EQ(a[static_cast<std::size_t>(t)], 0);
  EXPECT_EQ(host.session->end(), OnlineSession::End::None);

  // The match's end (the game loads the title): both leave it, their own stores back.
  host.engine.scenes().loadScene("Title");
  ASSERT_TRUE(runUntil([&] { return guest.session->phase() == OnlineSession::Phase::Over; }));
  guest.engine.scenes().loadScene("Title");
  ASSERT_TRUE(runUntil([&] { return !witness(guest.engine); }));
  EXPECT_EQ(host.session->end(), OnlineSession::End::Finished);
  EXPECT_EQ(host.engine.settings().getString("K"), "mine");
  EXPECT_FALSE(host.engine.settings().hasKey("fame"));
  EXPECT_FALSE(guest.engine.settings().hasKey("fame"));
}

TEST_F(OnlinePair, APeerWithAnotherVersionOrOtherDataIsRefusedWithOneLineOnBothSides) {
  struct Case {
    OnlineHooks guestHooks;
    const char* says;
    OnlineSession::Reason why;
    const char* guestDetail;  // the host's version as the guest heard it
    const char* hostDetail;
  };
  using R = OnlineSession::Reason;
  // A guest with the other netcode: it hears the host's line, the host says its own.
  const Case cases[] = {{hooks("2.0"), "2.0", R::OtherVersion, "1.0", "2.0"},
                        {hooks("1.0", 8), "other team files", R::OtherData, "", ""},
                        {rollbackHooks(), "netcode", R::OtherNetcode, "lockstep", "rollback"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Machine h, g;
    const std::uint16_t p = test::freePort();
    std::string error;
    auto hs = OnlineSession::host(h.engine, hooks(), p, error);
    auto gs = OnlineSession::join(g.engine, c.guestHooks, "127.0.0.1", p, error);
    ASSERT_TRUE(hs && gs) << error;
    h.engine.addSystem(hs);
    g.engine.addSystem(gs);
    for (int i = 0; i < 3000 && gs->phase() != OnlineSession::Phase::Over; ++i) {
      h.engine.tick(1.0f / 60.0f);
      g.engine.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(gs->end(), OnlineSession::End::Refused);
    EXPECT_NE(gs->message().find("refused"), std::string::npos) << gs->message();
    EXPECT_NE(gs->message().find(c.says), std::string::npos) << gs->message();
    EXPECT_NE(hs->message().find(c.says), std::string::npos) << hs->message();
    // The screens say it in the game's words, from the code and its detail.
    EXPECT_EQ(gs->reason(), c.why);
    EXPECT_EQ(hs->reason(), c.why);
    EXPECT_EQ(gs->detail(), c.guestDetail);
    EXPECT_EQ(hs->detail(), c.hostDetail);
    // The host goes on waiting for someone it can play.
    EXPECT_EQ(hs->phase(), OnlineSession::Phase::Waiting);
  }
}

TEST_F(OnlinePair, LeavingTellsTheOtherSideAndBothGoBackToTheTitle) {
  connect();
  startMatch();
  guest.session->leave();
  // A missing witness means that the match scene has been left, so this waits for both games to be
  // back at the title.
  ASSERT_TRUE(runUntil([&] {
    return host.session->phase() == OnlineSession::Phase::Over && !witness(host.engine) && !witness(guest.engine);
  }));
  EXPECT_EQ(host.session->end(), OnlineSession::End::PeerLeft);
  EXPECT_EQ(guest.session->end(), OnlineSession::End::Left);
  EXPECT_EQ(host.engine.scene().name(), "Title");
  EXPECT_FALSE(host.engine.held());
  // The devices feed the game again.
  host.engine.input().setButton("a0", true, Input::Keyboard);
  // A press made on the host's own keyboard reads as a0 after a single tick, with no input delay
  // and no other side to wait for.
  host.engine.tick(1.0f / 60.0f);
  EXPECT_TRUE(host.engine.input().getKey("a0"));
}

TEST_F(OnlinePair, AGameThatQuitsMidMatchTellsTheOtherSideAtOnce) {
  connect();
  startMatch();
  // The engine shares ownership of the session, so it has to let go first; the reset then destroys
  // the session.
  guest.engine.removeSystem(guest.session.get());
  guest.session.reset();  // the guest's game is gone (its window closed)
  // The guest no longer ticks, so the news must have been sent while its session was being
  // destroyed. PeerLeft, not Lost, shows that it arrived.
  ASSERT_TRUE(runUntil([&] { return host.session->phase() == OnlineSession::Phase::Over; }, 2.0, false));
  EXPECT_EQ(host.session->end(), OnlineSession::End::PeerLeft);
}

TEST_F(OnlinePair, AQuietLineShowsAsWaitingThenEndsAsLost) {
  connect();
  startMatch();
  host.session->setTimeouts(0.1, 0.6);
  bool waited = false;
  ASSERT_TRUE(runUntil(
      [&] {
        waited = waited || host.session->waiting();
        return host.session->phase() == OnlineSession::Phase::Over;
      },
      5.0, false));
  EXPECT_TRUE(waited);
  EXPECT_EQ(host.session->end(), OnlineSession::End::Lost);
  EXPECT_EQ(host.session->message(), "connection lost");
  EXPECT_EQ(host.session->reason(), OnlineSession::Reason::Lost);
  host.engine.tick(1.0f / 60.0f);
  EXPECT_EQ(host.engine.scene().name(), "Title");
}

// A run that ends with its session (a headless --host or --join) exits 0 only after a match
// played to its end; every other ending has a code of its own, apart from the run's own 1-3.
TEST(OnlineEndingsTest, EachEndingQuitsWithItsOwnCode) {
  using E = OnlineSession::End;
  using R = OnlineSession::Reason;
  const struct {
    E end;
    R why;
    int code;
  } cases[] = {
      {E::Finished, R::None, 0},
      {E::Lost, R::Lost, 10},
      {E::Desync, R::OutOfStep, 11},
      {E::Desync, R::EndedApart, 11},
      {E::Refused, R::OtherVersion, 12},
      {E::Refused, R::OtherData, 12},
      {E::Refused, R::PeerRefused, 12},
      {E::Refused, R::OtherNetcode, 12},
      {E::Failed, R::NoAnswer, 13},
      {E::PeerLeft, R::PeerLeft, 15},
      {E::Left, R::Left, 16},
      {E::Failed, R::NotStartable, 17},
      {E::Failed, R::NoGuest, 18},
      // A failure with no reason of its own is still a failure.
      {E::Failed, R::None, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnlineSession::exitCode(c.end, c.why), c.code)
        << static_cast<int>(c.end) << "/" << static_cast<int>(c.why);
  }
  EXPECT_EQ(OnlineSession::kExitNoPlace, 14);
  EXPECT_EQ(OnlineSession::kExitNoCode, 19);
  // A guest whose host never answers.
  Machine guest;
  std::string error;
  auto session = OnlineSession::join(guest.engine, hooks(), "127.0.0.1", test::freePort(), error);
  ASSERT_TRUE(session) << error;
  session->setTimeouts(0.1, 0.3);
  session->setQuitWhenOver(true);
  guest.engine.addSystem(session);
  for (int i = 0; i < 600 && !guest.engine.quitRequested(); ++i) {
    guest.engine.tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(session->end(), OnlineSession::End::Failed);
  EXPECT_EQ(session->reason(), OnlineSession::Reason::NoAnswer);
  EXPECT_TRUE(guest.engine.quitRequested());
  EXPECT_EQ(guest.engine.quitCode(), OnlineSession::kExitNoAnswer);
}

// --wait: a host alone gives up when its wait runs out; one that has its guest plays on past it.
TEST_F(OnlinePair, AHostsWaitRunsOutOnlyWithNoGuest) {
  Machine lonely;
  std::string error;
  auto alone = OnlineSession::host(lonely.engine, hooks(), test::freePort(), error);
  ASSERT_TRUE(alone) << error;
  alone->setWaitLimit(0.3);
  alone->setQuitWhenOver(true);
  lonely.engine.addSystem(alone);
  const auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < 3000 && !lonely.engine.quitRequested(); ++i) {
    lonely.engine.tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(300));
  EXPECT_EQ(alone->end(), OnlineSession::End::Failed);
  EXPECT_EQ(alone->reason(), OnlineSession::Reason::NoGuest);
  EXPECT_EQ(alone->message(), "no guest came in 0.3 s");
  EXPECT_EQ(lonely.engine.quitCode(), OnlineSession::kExitNoGuest);

  connect();
  host.session->setWaitLimit(0.3);
  startMatch();
  runUntil([] { return false; }, 0.5);
  EXPECT_EQ(host.session->phase(), OnlineSession::Phase::Playing);
}

TEST_F(OnlinePair, ADesyncEndsTheMatchOnBothSides) {
  OnlineHooks odd = hooks();
  odd.replay.stateHash = [](Engine&) -> std::uint64_t { return 42; };
  connect(hooks(), odd);
  startMatch();
  const bool over = runUntil([&] {
    return host.session->phase() == OnlineSession::Phase::Over && guest.session->phase() == OnlineSession::Phase::Over;
  });
  ASSERT_TRUE(over) << host.session->stats().ticks << " " << guest.session->stats().ticks << " "
                    << static_cast<int>(host.session->phase()) << static_cast<int>(guest.session->phase());
  EXPECT_EQ(host.session->end(), OnlineSession::End::Desync);
  EXPECT_EQ(guest.session->end(), OnlineSession::End::Desync);
  EXPECT_NE(host.session->message().find("second 1"), std::string::npos) << host.session->message();
  EXPECT_EQ(host.session->reason(), OnlineSession::Reason::OutOfStep);
  EXPECT_EQ(host.session->detail(), "1");
}

}  // namespace
}  // namespace pa
