#pragma once
// One connection between two game processes over ENet: the host waits for a single peer on a
// UDP port, the guest connects to it. Two channels: a reliable ordered one for setup and a
// sequenced one (late packets dropped) for the inputs of each tick. Everything that arrives is
// outside input: packets above kMaxPacketBytes and packets beyond kMaxPacketsPerSecond are
// dropped and counted, and datagrams failing ENet's checksum never reach the caller.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace pa::net {

// The UDP port an online match uses when none is given (README tells which port to open).
inline constexpr std::uint16_t kDefaultPort = 47110;

enum class Channel : std::uint8_t { Reliable = 0, Sequenced = 1 };

struct Packet {
  Channel channel = Channel::Reliable;
  std::vector<std::uint8_t> bytes;
};

class NetLink {
 public:
  // The game's own messages are small: a match's setup is a few kilobytes, a tick's inputs a
  // few dozen bytes.
  static constexpr std::size_t kMaxPacketBytes = 16 * 1024;
  // Sixty input packets a second in a window, some hundreds from a headless run that plays
  // faster than real time; beyond this it is a flood.
  static constexpr int kMaxPacketsPerSecond = 2000;
  // ENet gives up on a silent peer after this; the session's own 10 s notice comes first.
  static constexpr std::uint32_t kPeerTimeoutMs = 12000;

  enum class State : std::int32_t { Waiting, Connecting, Connected, Closed };
  // Why a link could not be made (`error` is the same as a line for the log).
  enum class Failure : std::int32_t { None, NoNetwork, PortTaken, NoSuchAddress, NoSocket };

  // Listens on every IPv4 address at `port` for one peer; null with `error` (and `failure`,
  // when given) set when the port cannot be had.
  static std::unique_ptr<NetLink> listen(std::uint16_t port, std::string& error, Failure* failure = nullptr);
  // Starts connecting to `address` (a name or a dotted address) at `port`.
  static std::unique_ptr<NetLink> connect(const std::string& address, std::uint16_t port, std::string& error,
                                          Failure* failure = nullptr);
  ~NetLink();
  NetLink(const NetLink&) = delete;
  NetLink& operator=(const NetLink&) = delete;

  // Sends what is queued and takes what has arrived, waiting up to `waitMs` for something.
  void service(int waitMs = 0);
  State state() const { return state_; }
  // Queues a packet for the peer; false when there is none or it is too large.
  bool send(Channel channel, const std::vector<std::uint8_t>& bytes);
  // What arrived since the last call, in arrival order.
  std::vector<Packet> takeReceived();
  // The peer's address as "a.b.c.d:port", empty before a peer.
  std::string peerAddress() const;
  // ENet's measure of the round trip and its variation, in milliseconds.
  std::uint32_t roundTripMs() const;
  std::uint32_t roundTripVarianceMs() const;
  // Packets dropped for their size or for a flood.
  std::uint64_t dropped() const { return dropped_; }
  // Says goodbye: the peer learns at once instead of after its timeout. Waits at most `waitMs`.
  void close(int waitMs = 50);
  std::uint16_t port() const { return port_; }
  // A host whose peer went away (refused, or gone before the match) waits for the next one.
  void waitAgain();

  // Tests only: a bad line on loopback. What this side sends waits `delayMs` +- `jitterMs`
  // (uniform, from a generator seeded with `seed`) before it goes to ENet, so packets of the
  // sequenced channel may overtake each other (ENet then drops the older), and `loss` of them
  // (a share, 0..1) never go; the reliable channel keeps its order and loses nothing. Time is
  // `clock` (seconds), the steady clock when none is given. Closing sends what waits.
  struct Impairment {
    double delayMs = 0.0;
    double jitterMs = 0.0;
    double loss = 0.0;
    std::uint64_t seed = 1;
    std::function<double()> clock;
  };
  void setImpairment(Impairment impairment);

 private:
  static constexpr unsigned kEnetBatch = 256;  // datagrams ENet reads in one call at most
  static constexpr int kMaxBatches = 64;       // calls of one service while a flood goes on
  void handle(const _ENetEvent& event);
  NetLink() = default;
  bool admit();
  bool sendNow(Channel channel, const std::vector<std::uint8_t>& bytes);
  void sendDue(bool all);
  struct Queued {
    double due = 0.0;
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> bytes;
  };
  bool impaired_ = false;
  Impairment impairment_;
  std::mt19937_64 impairRandom_;
  std::deque<Queued> queued_;  // by due time
  double lastReliableDue_ = 0.0;

  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  State state_ = State::Closed;
  bool server_ = false;
  std::uint16_t port_ = 0;
  std::vector<Packet> received_;
  std::uint64_t dropped_ = 0;
  std::uint64_t windowStartMs_ = 0;
  int windowCount_ = 0;
};

// This machine's IPv4 addresses other than loopback ("192.168.1.20"), for a host to tell its
// guest; loopback alone when there is no other.
std::vector<std::string> localAddresses();

// "name", "name:port", "a.b.c.d:port"; false when the port part is no port. `port` keeps its
// value when none is given.
bool splitAddress(const std::string& text, std::string& host, std::uint16_t& port);

}  // namespace pa::net
