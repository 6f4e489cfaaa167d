// Two engines in one process, each with a rollback session, over loopback ENet with the link's
// test impairment on a clock of the test's own (a tick of 1/60 s each round, both engines
// ticking once): guesses of the other side's frames and their correction, one rollback for
// several late frames, the hold past ten ticks of guessing, time sync slowing the side ahead,
// the ring that always holds the tick a rollback goes back to, and events, sounds and hashes
// of confirmed ticks only.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FreePort.h"
#include "OnlineStart.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/session/OnlineSession.h"
#include "platform/session/StateHash.h"

namespace pa {
namespace {

// Notes, tick by tick, what both sides hold; tells each change (an event and a one-shot) and
// hums a loop while the guest's first name is held.
class Witness : public Component {
 public:
  std::vector<int> seen;
  int last = 0;
  std::shared_ptr<AudioClip> tap = AudioClip::make("tap", 0.05f);
  std::shared_ptr<AudioClip> hum = AudioClip::make("hum", 1.0f);
  void update() override {
    const Input& in = input();
    const int v =
        (in.getKey("a0") ? 1 : 0) | (in.getKey("a1") ? 2 : 0) | (in.getKey("b0") ? 4 : 0) | (in.getKey("b1") ? 8 : 0);
    seen.push_back(v);
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (v != last) {
      engine().events().emit("seen", {{"tick", static_cast<std::int64_t>(seen.size())}, {"value", v}});
      source->playOneShot(tap);
    }
    AudioSource* loop = gameObject().getComponents<AudioSource>()[1];
    if ((v & 4) && !(last & 4)) loop->play();
    if (!(v & 4) && (last & 4)) loop->stop();
    last = v;
  }
};

Witness* witness(Engine& e) {
  return e.scene().findObjectOfType<Witness>();
}

OnlineHooks hooks() {
  OnlineHooks h;
  h.gameVersion = "1.0";
  h.dataHash = 7;
  h.sideNames[0] = {"a0", "a1"};
  h.sideNames[1] = {"b0", "b1"};
  h.titleScene = "Title";
  h.replay.records = [](int index, const std::string&) { return index == 2; };
  h.replay.stateHash = [](Engine& e) -> std::uint64_t {
    StateHash s;
    if (Witness* w = witness(e)) {
      for (int v : w->seen) s.add(static_cast<std::int32_t>(v));
    }
    return s.value();
  };
  h.netcode = netmsg::Netcode::Rollback;
  return h;
}

struct Machine {
  Engine engine{1, SettingsStore::inMemory()};
  std::shared_ptr<OnlineSession> session;
  std::shared_ptr<NullAudioBackend> audio = std::make_shared<NullAudioBackend>(engine.time());
  Machine() {
    engine.snapshotTypes().copied<Witness>();
    engine.services().set<AudioBackend>(audio);
    engine.events().setRecord(true);
    engine.scenes().add(0, "Title", [](Scene&) {});
    engine.scenes().add(2, "Match", [](Scene& s) {
      GameObject& o = s.createObject("Witness");
      o.addComponent<AudioSource>();
      o.addComponent<AudioSource>().loop = true;
      Witness& w = o.addComponent<Witness>();
      o.getComponents<AudioSource>()[1]->clip = w.hum;
    });
    engine.loadSceneNow("Title");
  }
  void press(const char* name, bool held) { engine.input().setButton(name, held, Input::Keyboard); }
  std::vector<std::string> lines(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& l : const_cast<Engine&>(engine).events().lines()) {
      if (l.find("\"event\":\"" + kind + "\"") != std::string::npos) out.push_back(l);
    }
    return out;
  }
};

class RollbackPair : public ::testing::Test {
 protected:
  virtual OnlineHooks guestHooks() { return hooks(); }
  Machine host, guest;
  double clock = 0.0;  // the impairment's, a tick a round
  int hostTicksARound = 1;
  bool guestTicks = true;

  void SetUp() override {
    const std::uint16_t port = test::freePort();
    std::string error;
    host.session = OnlineSession::host(host.engine, hooks(), port, error);
    ASSERT_TRUE(host.session) << error;
    guest.session = OnlineSession::join(guest.engine, guestHooks(), "127.0.0.1", port, error);
    ASSERT_TRUE(guest.session) << error;
    host.engine.addSystem(host.session);
    guest.engine.addSystem(guest.session);
    replay::Header h;
    h.gameVersion = "1.0";
    h.seed = {1, 2, 3, 4};
    h.sceneIndex = 2;
    h.sceneName = "Match";
    ASSERT_TRUE(test::startOnlineMatch(*host.session, *guest.session, h,
                                       [&](const std::function<bool()>& done) { return runUntil(done); }));
    ASSERT_TRUE(runUntil([&] { return witness(host.engine) && witness(guest.engine); }));
    // The round trip of loopback asks for no delay.
    ASSERT_EQ(host.session->delay(), 0);
  }
  // A bad line from `from` to the other side: its packets wait `delayMs` +- `jitterMs` on the
  // test's clock and `loss` of its inputs are lost.
  void impair(Machine& from, double delayMs, double jitterMs = 0.0, double loss = 0.0, std::uint64_t seed = 1) {
    net::NetLink::Impairment i;
    i.delayMs = delayMs;
    i.jitterMs = jitterMs;
    i.loss = loss;
    i.seed = seed;
    i.clock = [this] { return clock; };
    from.session->impair(i);
  }
  void round() {
    for (int i = 0; i < hostTicksARound; ++i) host.engine.tick(1.0f / 60.0f);
    if (guestTicks) guest.engine.tick(1.0f / 60.0f);
    clock += 1.0 / 60.0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  bool runUntil(const std::function<bool()>& done, int rounds = 3000) {
    for (int i = 0; i < rounds; ++i) {
      round();
      if (done()) return true;
    }
    return false;
  }
  void rounds(int n) {
    for (int i = 0; i < n; ++i) round();
  }
  // Both sides' confirmed ticks, as their witnesses saw them.
  void expectSameConfirmedTicks() {
    const auto upTo = static_cast<std::size_t>(std::min(host.session->confirmedTick(), guest.session->confirmedTick()));
    ASSERT_GT(upTo, 0u);
    std::vector<int> a = witness(host.engine)->seen, b = witness(guest.engine)->seen;
    ASSERT_GE(a.size(), upTo);
    ASSERT_GE(b.size(), upTo);
    a.resize(upTo);
    b.resize(upTo);
    EXPECT_EQ(a, b);
  }
};

TEST_F(RollbackPair, EachSidePlaysItsPressAtOnceAndAWrongGuessIsPlayedAgainRight) {
  // Each side's frames reach the other 6 ticks late.
  impair(guest, 100.0);
  impair(host, 100.0);
  rounds(200);
  ASSERT_LE(std::abs(host.session->presentTick() - guest.session->presentTick()), 1);
  const std::size_t pressedAt = witness(guest.engine)->seen.size();
  host.press("a0", true);
  guest.press("a1", true);
  rounds(1);
  // Both see their own press in the tick they pressed it in (no delay on loopback).
  EXPECT_EQ(witness(host.engine)->seen.back() & 1, 1);
  EXPECT_EQ(witness(guest.engine)->seen.back() & 8, 8);
  // Each guessed the other held nothing; 6 ticks on it learns otherwise and plays again.
  rounds(3);
  EXPECT_EQ(witness(host.engine)->seen.back() & 8, 0);
  EXPECT_EQ(witness(guest.engine)->seen.back() & 1, 0);
  rounds(10);
  EXPECT_EQ(witness(host.engine)->seen[pressedAt] & 8, 8) << "played again with the guest's press";
  EXPECT_EQ(witness(guest.engine)->seen[pressedAt] & 1, 1) << "played again with the host's press";
  // The rollbacks put each side's game back to before its own press, not its keyboard: both
  // keys are still held.
  EXPECT_EQ(witness(host.engine)->seen.back() & 9, 9);
  EXPECT_EQ(witness(guest.engine)->seen.back() & 9, 9);
  guest.press("a1", false);
  host.press("a0", false);
  rounds(30);
  expectSameConfirmedTicks();
  // The other side's press and its release: a rollback each, about the line's 6 ticks deep
  for (Machine* m : {&host, &guest}) {
    const OnlineSession::Stats s = m->session->stats();
    EXPECT_EQ(s.rollbacks, 2);
    EXPECT_GE(s.rbDepthMax, 5);
    EXPECT_LE(s.rbDepthMax, 9);  // and a tick to be sent, a tick for the rollback to start
    EXPECT_GE(s.predictMax, 5);
    EXPECT_EQ(m->session->end(), OnlineSession::End::None);
    // Each rollback played every tick it took back again: the present is every tick run.
    EXPECT_EQ(m->session->presentTick(), s.ticks);
  }
}

TEST_F(RollbackPair, SeveralLateFramesInOnePacketRollBackOnceToTheEarliestDifference) {
  rounds(20);
  const std::int64_t before = host.session->stats().rollbacks;
  impair(guest, 0.0, 0.0, 1.0);  // every input packet of the guest is lost for a while
  const std::int64_t earliest = guest.session->presentTick() + 1;
  guest.press("a0", true);
  rounds(2);
  guest.press("a0", false);
  guest.press("a1", true);
  rounds(3);
  impair(guest, 0.0);
  ASSERT_TRUE(runUntil([&] { return host.session->stats().rollbacks > before; }, 20));
  rounds(10);
  const OnlineSession::Stats s = host.session->stats();
  EXPECT_EQ(s.rollbacks, before + 1);
  // Back to the first wrong guess: from there to the present, all at once.
  EXPECT_GE(s.rbDepthMax, 5);
  EXPECT_EQ(witness(host.engine)->seen[static_cast<std::size_t>(earliest - 1)] & 4, 4);
  guest.press("a1", false);
  rounds(20);
  expectSameConfirmedTicks();
}

TEST_F(RollbackPair, PastTenTicksOfGuessingTheSessionHoldsAndTheRingReachesBackForTheRollback) {
  rounds(10);
  guestTicks = false;
  guest.press("a0", true);
  rounds(30);
  // The host ran ten ticks past the guest's newest frame, then stood.
  EXPECT_EQ(host.session->presentTick() - guest.session->presentTick(), OnlineSession::kMaxPredict);
  EXPECT_TRUE(host.engine.held());
  EXPECT_EQ(host.session->stats().predictMax, OnlineSession::kMaxPredict);
  guestTicks = true;
  // The guest's press arrives: every guessed tick was wrong, ten ticks go back.
  rounds(30);
  EXPECT_EQ(host.session->stats().rbDepthMax, OnlineSession::kMaxPredict);
  EXPECT_EQ(host.session->end(), OnlineSession::End::None) << host.session->message();
  guest.press("a0", false);
  rounds(20);
  expectSameConfirmedTicks();
}

TEST_F(RollbackPair, TimeSyncSlowsTheSideThatRunsAheadAndOnlyThatSide) {
  rounds(200);  // whatever the start left, the two run level
  const std::int64_t hostSlows = host.session->stats().syncSlows, guestSlows = guest.session->stats().syncSlows;
  hostTicksARound = 2;
  rounds(4);  // the host runs four ticks ahead
  hostTicksARound = 1;
  rounds(300);
  EXPECT_GE(host.session->stats().syncSlows, hostSlows + 2);
  EXPECT_EQ(guest.session->stats().syncSlows, guestSlows);
  // It caught up: neither runs ahead any more.
  EXPECT_LE(std::abs(host.session->presentTick() - guest.session->presentTick()), 1);
  expectSameConfirmedTicks();
}

TEST_F(RollbackPair, OnABadLineBothSidesAgreeTickForTickAndTellOnlyConfirmedTicksOnce) {
  impair(guest, 80.0, 60.0, 0.2, 5);
  impair(host, 60.0, 40.0, 0.1, 6);
  std::mt19937 presses(3);
  const char* names[] = {"a0", "a1"};
  for (int i = 0; i < 600; ++i) {
    if (presses() % 9 == 0) host.press(names[presses() % 2], presses() % 2 == 0);
    if (presses() % 7 == 0) guest.press(names[presses() % 2], presses() % 2 == 0);
    round();
  }
  host.press("a0", false);
  host.press("a1", false);
  guest.press("a0", false);
  guest.press("a1", false);
  rounds(60);
  impair(guest, 0.0);
  impair(host, 0.0);
  rounds(30);
  ASSERT_EQ(host.session->end(), OnlineSession::End::None) << host.session->message();
  ASSERT_EQ(guest.session->end(), OnlineSession::End::None) << guest.session->message();
  expectSameConfirmedTicks();
  const OnlineSession::Stats h = host.session->stats(), g = guest.session->stats();
  EXPECT_GT(h.rollbacks, 10);
  EXPECT_GT(g.rollbacks, 10);
  EXPECT_GE(std::max(h.rbDepthMax, g.rbDepthMax), 8);
  EXPECT_EQ(host.session->presentTick(), h.ticks);
  EXPECT_EQ(guest.session->presentTick(), g.ticks);

  // Each change is told once, at its confirmed tick, on both sides alike.
  const std::vector<int>& seen = witness(host.engine)->seen;
  const auto upTo = static_cast<std::size_t>(std::min(host.session->confirmedTick(), guest.session->confirmedTick()));
  std::vector<std::string> want;
  for (std::size_t t = 0, last = 0; t < upTo; ++t) {
    const int v = seen[t];
    if (v != static_cast<int>(last))
      want.push_back("\"tick\":" + std::to_string(t + 1) + ",\"value\":" + std::to_string(v));
    last = static_cast<std::size_t>(v);
  }
  for (Machine* m : {&host, &guest}) {
    std::vector<std::string> told;
    for (const auto& l : m->lines("seen")) {
      const auto at = l.find("\"tick\":");
      if (std::stoll(l.substr(at + 7)) <= static_cast<long long>(upTo)) told.push_back(l.substr(at, l.size() - at - 1));
    }
    EXPECT_EQ(told, want);
  }
  ASSERT_GT(want.size(), 20u);
  // The hashes both sent were of confirmed ticks: no desync, and the lines alike.
  std::vector<std::string> hostHashes = host.lines("online_hash"), guestHashes = guest.lines("online_hash");
  EXPECT_GE(hostHashes.size(), 10u);
  const std::size_t n = std::min(hostHashes.size(), guestHashes.size());
  hostHashes.resize(n);
  guestHashes.resize(n);
  EXPECT_EQ(hostHashes, guestHashes);

  // A one-shot of a guess may have played; one of a tick played again never does, and the hum
  // sounds exactly while the confirmed match has the guest's first name held.
  int taps = 0, hums = 0;
  for (const auto& p : host.audio->plays()) {
    taps += p.clip == "tap";
    hums += p.clip == "hum";
  }
  EXPECT_LE(taps, static_cast<int>(want.size()));
  EXPECT_GT(taps, 0);
  AudioSource* loop = witness(host.engine)->gameObject().getComponents<AudioSource>()[1];
  EXPECT_EQ(loop->isPlaying(), (seen.back() & 4) != 0);
  int humming = 0;
  for (VoiceId v = 1; v <= host.audio->plays().size(); ++v) {
    humming += host.audio->plays()[v - 1].clip == "hum" && host.audio->isPlaying(v);
  }
  EXPECT_EQ(humming, (seen.back() & 4) != 0 ? 1 : 0);
  EXPECT_GT(hums, 0);
}

// The delay each netcode chooses from ENet's round trip and its variation (ms): rollback
// covers part of the one-way trip, at most two ticks; lockstep all of it, two to eight.
TEST(OnlineDelayTest, EachNetcodeChoosesItsDelayFromTheRoundTrip) {
  const struct {
    std::uint32_t rtt, variance;
    int rollback, lockstep;
  } cases[] = {
      {0, 0, 0, 2}, {20, 2, 0, 2}, {66, 0, 0, 3}, {70, 5, 1, 4}, {100, 10, 2, 6}, {100, 20, 2, 7}, {300, 50, 2, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OnlineSession::rollbackDelayFor(c.rtt, c.variance), c.rollback) << c.rtt << " +- " << c.variance;
    EXPECT_EQ(OnlineSession::delayFor(c.rtt, c.variance), c.lockstep) << c.rtt << " +- " << c.variance;
  }
}

// A component no snapshot can keep.
class Unsaved : public Component {};

TEST_F(RollbackPair, AMatchThatCannotBeSavedEndsSayingSoAndTheOtherSideIsTold) {
  rounds(10);
  witness(guest.engine)->gameObject().addComponent<Unsaved>();
  ASSERT_TRUE(runUntil([&] {
    return host.session->phase() == OnlineSession::Phase::Over && guest.session->phase() == OnlineSession::Phase::Over;
  }));
  EXPECT_EQ(guest.session->end(), OnlineSession::End::Failed);
  EXPECT_EQ(guest.session->reason(), OnlineSession::Reason::NoSnapshot);
  EXPECT_NE(guest.session->message().find("cannot be rolled back"), std::string::npos) << guest.session->message();
  EXPECT_NE(guest.session->message().find("Witness"), std::string::npos) << guest.session->message();
  EXPECT_EQ(host.session->end(), OnlineSession::End::PeerLeft);
}

// The hash a second sends is its confirmed tick's: guesses never make a desync, a real
// difference does, on both sides, at its second.
class RollbackApart : public RollbackPair {
  OnlineHooks guestHooks() override {
    OnlineHooks h = hooks();
    const auto hash = h.replay.stateHash;
    h.replay.stateHash = [hash](Engine& e) { return witness(e) && witness(e)->seen.size() > 150 ? 42 : hash(e); };
    return h;
  }
};

TEST_F(RollbackApart, ARealDifferenceEndsTheMatchOnBothSidesAtItsSecond) {
  impair(guest, 80.0, 40.0, 0.1);
  impair(host, 80.0, 40.0, 0.1, 2);
  std::mt19937 presses(4);
  ASSERT_TRUE(runUntil([&] {
    if (presses() % 5 == 0) host.press("a0", presses() % 2 == 0);
    if (presses() % 5 == 0) guest.press("a1", presses() % 2 == 0);
    return host.session->phase() == OnlineSession::Phase::Over && guest.session->phase() == OnlineSession::Phase::Over;
  }));
  EXPECT_EQ(host.session->end(), OnlineSession::End::Desync);
  EXPECT_EQ(guest.session->end(), OnlineSession::End::Desync);
  // Seconds 1 and 2 were alike through every rollback; the hash differs from tick 151 on.
  EXPECT_EQ(host.session->detail(), "3");
  EXPECT_EQ(guest.session->detail(), "3");
  EXPECT_GT(host.session->stats().rollbacks, 0);
}

}  // namespace
}  // namespace pa
