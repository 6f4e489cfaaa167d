// The tick input frames of an online match without a network: two lockstep sides wired by
// hand (packets lost, late, repeated, forged), and the wire messages' bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/session/Lockstep.h"
#include "platform/session/NetMessage.h"

namespace pa {
namespace {

// Both sides step together; `deliver` decides which packets arrive.
struct Wire {
  Lockstep a{0, 3, 0x3f};
  Lockstep b{1, 3, 0x3f};
  std::vector<std::uint16_t> playedA[2], playedB[2];

  // One tick on each side that can run it; the frames each side captures come from `press`.
  template <class Deliver>
  void tick(std::uint16_t pressA, std::uint16_t pressB, Deliver deliver) {
    a.capture(pressA);
    b.capture(pressB);
    if (deliver(0)) b.take(a.outgoing());
    if (deliver(1)) a.take(b.outgoing());
    if (a.ready()) {
      for (int s = 0; s < 2; ++s) playedA[s].push_back(a.frame(s));
      a.advance();
    }
    if (b.ready()) {
      for (int s = 0; s < 2; ++s) playedB[s].push_back(b.frame(s));
      b.advance();
    }
  }
};

TEST(LockstepTest, BothSidesPlayTheSameFramesThroughLossAndEachPressAfterTheDelay) {
  struct Case {
    const char* name;
    int lossEvery;  // every n-th packet of a side is lost (0: none)
  };
  for (const Case c : {Case{"no loss", 0}, Case{"every third lost", 3}, Case{"every other lost", 2}}) {
    SCOPED_TRACE(c.name);
    Wire w;
    int sent[2] = {0, 0};
    for (int t = 0; t < 400; ++t) {
      const auto pa = static_cast<std::uint16_t>((t / 7) % 64);
      const auto pb = static_cast<std::uint16_t>((t / 11) % 64);
      w.tick(pa, pb, [&](int side) { return c.lossEvery == 0 || ++sent[side] % c.lossEvery != 0; });
    }
    ASSERT_GT(w.playedA[0].size(), 300u);
    const std::size_t n = std::min(w.playedA[0].size(), w.playedB[0].size());
    for (int s = 0; s < 2; ++s) {
      for (std::size_t i = 0; i < n; ++i)
        ASSERT_EQ(w.playedA[s][i], w.playedB[s][i]) << "slot " << s << " tick " << i + 1;
    }
    // Side A's press at its tick t plays at tick t + 3 (ticks count from 1).
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(w.playedA[0][i], 0);
    EXPECT_EQ(w.playedA[0][3 + 70], static_cast<std::uint16_t>((70 / 7) % 64));
    EXPECT_EQ(w.a.conflicts(), 0u);
  }
}

TEST(LockstepTest, ATickWaitsForTheOtherSideAndGoesOnWhenItsFramesArrive) {
  Wire w;
  for (int t = 0; t < 10; ++t) w.tick(1, 2, [](int side) { return side == 0; });  // B's packets all lost
  // Not even the empty first ticks are taken for granted: B's frames for them never came.
  EXPECT_EQ(w.a.next(), 1);
  EXPECT_FALSE(w.a.ready());
  w.tick(1, 2, [](int) { return true; });  // one packet repeats everything since
  EXPECT_GE(w.a.remoteContiguous(), 4);
  for (int t = 0; t < 5; ++t) w.tick(1, 2, [](int) { return true; });
  ASSERT_GE(w.playedA[1].size(), 4u);
  EXPECT_EQ(w.playedA[1][0], 0);
  EXPECT_EQ(w.playedA[1][3], 2);
}

TEST(LockstepTest, PacketsThatCannotBeThisMatchsAreRefusedAndADifferingRepeatKeepsTheFirst) {
  struct Case {
    const char* name;
    netmsg::Inputs in;
  };
  const Case cases[] = {
      {"no frames", {1, 0, {}}},
      {"tick 0", {0, 0, {1}}},
      {"far ahead", {static_cast<std::uint32_t>(Lockstep::kWindow) + 50, 0, {1}}},
      {"bits no input has", {1, 0, {0x40}}},
      {"acknowledges frames never sent", {1, 500, {1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lockstep l(0, 2, 0x3f);
    l.capture(0);
    EXPECT_FALSE(l.take(c.in));
    EXPECT_EQ(l.remoteContiguous(), 0);
  }
  Lockstep l(0, 2, 0x3f);
  l.capture(0);
  ASSERT_TRUE(l.take({1, 0, {0, 5, 7}}));
  ASSERT_TRUE(l.take({2, 0, {6, 7}}));  // tick 2 claimed again with another frame
  EXPECT_EQ(l.conflicts(), 1u);
  l.advance();
  EXPECT_EQ(l.frame(1), 5);
}

TEST(LockstepTest, APacketAtTheWindowsEdgeIsTakenAndOnePastItRefusedOnBothEdges) {
  // A side well into its match, so the window reaches back as far as it reaches ahead.
  Lockstep l(0, 2, 0x3f);
  while (l.next() < 2 * Lockstep::kWindow) {
    l.capture(0);
    ASSERT_TRUE(l.take({static_cast<std::uint32_t>(l.next()), 0, {0}}));
    ASSERT_TRUE(l.ready());
    l.advance();
  }
  const std::int64_t next = l.next();
  struct Case {
    const char* name;
    std::int64_t first, frames;
    bool taken;
  };
  const Case cases[] = {
      {"ends at the back edge", next - Lockstep::kWindow - 1, 2, true},
      {"ends one before it", next - Lockstep::kWindow - 2, 2, false},
      {"starts at the front edge", next + Lockstep::kWindow, 1, true},
      {"starts one past it", next + Lockstep::kWindow + 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    netmsg::Inputs in{static_cast<std::uint32_t>(c.first), 0,
                      std::vector<std::uint16_t>(static_cast<std::size_t>(c.frames), 0)};
    EXPECT_EQ(l.take(in), c.taken);
  }
}

TEST(LockstepTest, ALongerDelayFromAnAgreedTickHoldsTheLastPressOverTheGap) {
  Lockstep l(0, 2, 0x3f);
  std::vector<std::uint16_t> timeline;
  for (int t = 1; t <= 6; ++t) {
    if (t == 4) l.setDelay(4, 5);
    l.capture(static_cast<std::uint16_t>(t));
    l.take({static_cast<std::uint32_t>(t), 0, {0}});
    l.advance();
  }
  // Ticks 1-2 empty, then the presses of ticks 1-3 at 3-5; from tick 4 on presses play 5
  // later (tick 9 on): 6-8 hold tick 3's press.
  const netmsg::Inputs out = l.outgoing();
  std::vector<std::uint16_t> frames(out.frames.begin(), out.frames.end());
  ASSERT_EQ(out.first + frames.size() - 1, 11u);
  std::vector<std::uint16_t> all(11, 0);
  for (std::size_t i = 0; i < frames.size(); ++i) all[out.first - 1 + i] = frames[i];
  EXPECT_EQ(all, (std::vector<std::uint16_t>{0, 0, 1, 2, 3, 3, 3, 3, 4, 5, 6}));
}

// The delay shrinks (6 to 2 from tick 20): the ticks captured while the new delay catches up
// have no frame of their own, and a one-tick tap there still reaches both sides' match, once.
TEST(LockstepTest, ATapWhileTheDelayShrinksPlaysOnBothSides) {
  for (int tapAt = 15; tapAt <= 26; ++tapAt) {
    SCOPED_TRACE("tap at tick " + std::to_string(tapAt));
    Wire w;
    w.a = Lockstep(0, 6, 0x3f);
    w.b = Lockstep(1, 6, 0x3f);
    w.a.setDelay(20, 2);
    w.b.setDelay(20, 2);
    for (int t = 1; t <= 60; ++t) {
      // The tap is what side A holds at the capture of that tick only.
      const std::int64_t tick = w.a.next();
      w.tick(tick == tapAt ? 0x4 : 0, 0x1, [](int) { return true; });
    }
    ASSERT_GT(w.playedA[0].size(), 40u);
    const std::size_t n = std::min(w.playedA[0].size(), w.playedB[0].size());
    std::vector<int> heardAt;
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(w.playedA[0][i], w.playedB[0][i]) << "tick " << i + 1;
      if (w.playedA[0][i] & 0x4) heardAt.push_back(static_cast<int>(i) + 1);
    }
    // Six ticks later before the change, two after; the taps of ticks 20-24 all play at 26,
    // the first tick the new delay reaches.
    const int want = tapAt < 20 ? tapAt + 6 : std::max(tapAt + 2, 26);
    EXPECT_EQ(heardAt, std::vector<int>{want});
    // Side B held its button throughout: after its first six ticks it never let go.
    for (std::size_t i = 6; i < n; ++i) ASSERT_EQ(w.playedA[1][i], 0x1) << "tick " << i + 1;
  }
}

TEST(NetMessageTest, EveryMessageReadsBackAndDamagedBytesAreNoMessage) {
  const std::vector<netmsg::Message> all = {
      netmsg::Hello{netmsg::kProtocol, "0.9.0", 0x1234567890abcdefull, {1, 0xfedcba9876543210ull}},
      netmsg::Hello{netmsg::kProtocol, "0.9.0", 5, {7}, netmsg::Netcode::Lockstep},
      // The protocols before, whose Hello had no parts or no netcode: read, so their peers
      // are refused by version.
      netmsg::Hello{netmsg::kProtocolNoParts, "0.8.0", 5, {}},
      netmsg::Hello{netmsg::kProtocolNoNetcode, "0.8.5", 5, {1, 2}},
      netmsg::Refuse{"refused: another version"},
      netmsg::Setup{{{"team", "Italy"}, {"stadium", "3"}}},
      netmsg::Ready{true},
      netmsg::Start{"pitcharcade-replay 1\nstart\n"},
      netmsg::Inputs{10, 7, {1, 2, 63}},
      netmsg::Inputs{10, 7, {1}, -5},  // a rollback side behind the other
      netmsg::Hash{4, 99},
      netmsg::Delay{120, 5},
      netmsg::Leave{},
      netmsg::Alive{},
      netmsg::Done{3000},
  };
  for (const auto& m : all) {
    const auto bytes = netmsg::encode(m);
    const auto back = netmsg::decode(bytes);
    ASSERT_TRUE(back) << m.index();
    EXPECT_EQ(netmsg::encode(*back), bytes);
    // One byte too few or too many is no message.
    EXPECT_FALSE(netmsg::decode(std::span(bytes).first(bytes.size() - 1)) && bytes.size() > 1) << m.index();
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(netmsg::decode(longer)) << m.index();
  }
  struct Bad {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Bad bad[] = {
      {"empty", {}},
      {"unknown type", {99}},
      {"type 0", {0}},
      {"a control character in a text", {2, 1, 0, '\x07'}},
      {"a text longer than it says", {2, 5, 0, 'a'}},
      {"ready neither yes nor no", {4, 2}},
      {"inputs with no frames", {6, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"inputs with too many frames", {6, 1, 0, 0, 0, 0, 0, 0, 0, 200}},
      {"too many setup fields", {3, 17}},
  };
  for (const Bad& b : bad) EXPECT_FALSE(netmsg::decode(b.bytes)) << b.name;
  // A netcode no side has.
  auto hello = netmsg::encode(netmsg::Hello{netmsg::kProtocol, "1", 5, {}, netmsg::Netcode::Rollback});
  EXPECT_TRUE(netmsg::decode(hello));
  hello.back() = 2;
  EXPECT_FALSE(netmsg::decode(hello));
  // Every field read back: the lead's sign and the netcode.
  const auto inputs = netmsg::decode(netmsg::encode(netmsg::Inputs{3, 2, {9}, -100}));
  ASSERT_TRUE(inputs && std::holds_alternative<netmsg::Inputs>(*inputs));
  EXPECT_EQ(std::get<netmsg::Inputs>(*inputs).lead, -100);
  hello.back() = 0;
  const auto lockstep = netmsg::decode(hello);
  ASSERT_TRUE(lockstep && std::holds_alternative<netmsg::Hello>(*lockstep));
  EXPECT_EQ(std::get<netmsg::Hello>(*lockstep).netcode, netmsg::Netcode::Lockstep);
}

}  // namespace
}  // namespace pa
