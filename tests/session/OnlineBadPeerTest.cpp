// A host waiting for its guest over loopback, and a peer that misbehaves before the match: it
// must be sent away or ignored, and the host must go on waiting for the next one.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineTicks.h"
#include "FreePort.h"
#include "platform/net/NetLink.h"
#include "platform/session/NetMessage.h"
#include "platform/session/OnlineSession.h"

namespace pa {
namespace {

using Clock = std::chrono::steady_clock;

struct WaitingHost : test::EngineTicks {
  std::shared_ptr<OnlineSession> session;
  std::uint16_t port = 0;

  WaitingHost() {
    OnlineHooks hooks;
    hooks.gameVersion = "test";
    hooks.dataHash = 7;
    hooks.sideNames[0] = {"Fire1"};
    hooks.sideNames[1] = {"Fire2"};
    // Parallel test runs each take their own port.
    for (int attempt = 0; attempt < 20 && !session; ++attempt) {
      port = static_cast<std::uint16_t>(42000 + (getpid() * 7 + attempt * 131) % 20000);
      std::string error;
      session = OnlineSession::host(engine, hooks, port, error);
    }
    engine.addSystem(session);
  }

  // Frames of the host and services of `peer` until `done` holds or `seconds` pass.
  template <class Fn>
  bool pump(net::NetLink& peer, Fn done, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      engine.tick(kTick);
      peer.service(1);
      if (done()) return true;
    }
    return false;
  }

  // A peer connected to the host, with the host's Hello in hand.
  std::unique_ptr<net::NetLink> connectPeer(std::vector<std::uint8_t>& hello) {
    std::string error;
    auto peer = net::NetLink::connect("127.0.0.1", port, error);
    EXPECT_TRUE(peer) << error;
    if (!peer) return peer;
    pump(
        *peer,
        [&] {
          for (auto& p : peer->takeReceived()) {
            const auto m = netmsg::decode(p.bytes);
            if (m && std::holds_alternative<netmsg::Hello>(*m)) hello = p.bytes;
          }
          return !hello.empty();
        },
        5.0);
    EXPECT_FALSE(hello.empty()) << "no Hello from the host";
    return peer;
  }
};

TEST(OnlineBadPeer, APeerThatMisbehavesBeforeTheMatchLeavesTheHostWaitingForTheNext) {
  struct Case {
    const char* what;
    bool handshake;                   // the peer answers the host's Hello first
    std::vector<std::uint8_t> bytes;  // then sends this (nothing: stays silent)
    bool sentAway;                    // the host closes the connection
    std::uint64_t bad;
  };
  const Case cases[] = {
      {"a refusal of the host", false, netmsg::encode(netmsg::Refuse{"refused: no"}), true, 0},
      {"a goodbye before the handshake", false, netmsg::encode(netmsg::Leave{}), true, 0},
      {"a refusal after the handshake", true, netmsg::encode(netmsg::Refuse{"refused: no"}), false, 1},
      {"the end of a match never started", true, netmsg::encode(netmsg::Done{0}), false, 1},
      {"nothing at all", false, {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaitingHost host;
    ASSERT_TRUE(host.session);
    std::vector<std::uint8_t> hello;
    auto peer = host.connectPeer(hello);
    ASSERT_TRUE(peer && !hello.empty());
    if (c.handshake) {
      peer->send(net::Channel::Reliable, hello);  // the host's own version and data
      ASSERT_TRUE(host.pump(
          *peer, [&] { return host.session->phase() == OnlineSession::Phase::Lobby; }, 5.0));
    }
    if (!c.bytes.empty()) peer->send(net::Channel::Reliable, c.bytes);
    // Long enough for a silent peer to outstay its welcome.
    const double wait = c.bytes.empty() ? OnlineSession::kLostAfter + 1.5 : 0.5;
    const bool closed = host.pump(
        *peer, [&] { return peer->state() == net::NetLink::State::Closed; }, wait);
    EXPECT_EQ(closed, c.sentAway);
    EXPECT_EQ(host.session->end(), OnlineSession::End::None);
    EXPECT_EQ(host.session->stats().badPackets, c.bad);
    if (!c.sentAway) continue;
    EXPECT_EQ(host.session->phase(), OnlineSession::Phase::Waiting);
    peer.reset();
    // Still hosting: the next peer is greeted.
    std::vector<std::uint8_t> again;
    host.connectPeer(again);
    EXPECT_FALSE(again.empty());
  }
}

// In the lobby nothing else is said while both choose: a word goes every quarter second so the
// other side knows this one is there, and no more often however fast the frames come.
TEST(OnlineBadPeer, TheLobbysKeepAliveGoesOutEveryQuarterSecondNotEveryFrame) {
  WaitingHost host;
  ASSERT_TRUE(host.session);
  std::vector<std::uint8_t> hello;
  auto peer = host.connectPeer(hello);
  ASSERT_TRUE(peer && !hello.empty());
  peer->send(net::Channel::Reliable, hello);
  ASSERT_TRUE(host.pump(
      *peer, [&] { return host.session->phase() == OnlineSession::Phase::Lobby; }, 5.0));
  peer->takeReceived();
  int frames = 0, alive = 0;
  const auto started = Clock::now();
  host.pump(
      *peer,
      [&] {
        ++frames;
        for (auto& p : peer->takeReceived()) {
          const auto m = netmsg::decode(p.bytes);
          alive += m && std::holds_alternative<netmsg::Alive>(*m);
        }
        return false;
      },
      1.0);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  const int expected = static_cast<int>(seconds / OnlineSession::kAliveEvery);
  EXPECT_GT(frames, 10 * expected);  // the frames came much faster than the words
  EXPECT_GE(alive, expected - 1) << frames << " frames in " << seconds << " s";
  EXPECT_LE(alive, expected + 1) << frames << " frames in " << seconds << " s";
}

// A flood of garbage datagrams at a connected link: one service reads past all that came (not
// only ENet's first batch of them), so the other side's packet behind them is not left to
// wait while the socket's buffer overflows.
TEST(OnlineBadPeer, OneServiceReadsPastABurstOfGarbageToTheRealPacket) {
  const std::uint16_t port = test::freePort();
  std::string error;
  auto host = net::NetLink::listen(port, error);
  ASSERT_TRUE(host) << error;
  auto guest = net::NetLink::connect("127.0.0.1", port, error);
  ASSERT_TRUE(guest) << error;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until &&
         (host->state() != net::NetLink::State::Connected || guest->state() != net::NetLink::State::Connected)) {
    host->service(1);
    guest->service(1);
  }
  ASSERT_EQ(host->state(), net::NetLink::State::Connected);
  // 400 datagrams: more than ENet reads in one call, fewer than any system's buffer holds.
  const int raw = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(raw, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<std::uint8_t> junk(64, 0xa5);
  for (int i = 0; i < 400; ++i) {
    junk[0] = static_cast<std::uint8_t>(i);
    sendto(raw, junk.data(), junk.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  close(raw);
  ASSERT_TRUE(guest->send(net::Channel::Reliable, netmsg::encode(netmsg::Alive{})));
  guest->service(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  host->service(0);
  EXPECT_EQ(host->takeReceived().size(), 1u);
  EXPECT_EQ(host->state(), net::NetLink::State::Connected);
}

}  // namespace
}  // namespace pa
