/*
 * Carries packets between two games over ENet, with one peer per link. `listen` and `connect`
 * create the host, and `service` must then be called regularly: it moves the state on, collects
 * packets for `takeReceived` and lets ENet send and resend. With an impairment set, `send` queues
 * packets with a due time instead, and `service` passes them on when that time comes. After
 * `close` a listening link can take a new peer through `waitAgain`; the host itself lives until
 * the destructor.
 */
#include "platform/net/NetLink.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace pa::net {

namespace {

constexpr std::size_t kChannels = 2;

// ENet is started once per process, on first use, and shut down at exit. A failure is remembered
// and not tried again.
bool initialised() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = enet_initialize() == 0;
    if (ok) std::atexit(enet_deinitialize);
  });
  return ok;
}

// The steady clock keeps the rate window and the closing deadline unaffected by changes to the
// system time.
std::uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Datagrams a receive buffer holds: room for a flood's burst between two calls of service
// (the system may grant less).
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

void harden(ENetHost* host) {
  // Both ends must use the same checksum, since ENet drops datagrams whose checksum does not
  // match.
  host->checksum = enet_crc32;
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kReceiveBufferBytes);
  // These two limit what the other side can make this one hold: the size of a single packet, and
  // the total received but not yet delivered.
  host->maximumPacketSize = NetLink::kMaxPacketBytes;
  host->maximumWaitingData = 4 * NetLink::kMaxPacketBytes;
}

}  // namespace

std::unique_ptr<NetLink> NetLink::listen(std::uint16_t port, std::string& error, Failure* failure) {
  auto fail = [&](Failure f, std::string line) -> std::unique_ptr<NetLink> {
    error = std::move(line);
    if (failure) *failure = f;
    return nullptr;
  };
  if (!initialised()) return fail(Failure::NoNetwork, "the network could not be started");
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  // Room for one peer only: ENet itself turns away a second player while the first holds the
  // place.
  ENetHost* host = enet_host_create(&address, 1, kChannels, 0, 0);
  if (!host) return fail(Failure::PortTaken, "port " + std::to_string(port) + " is in use or not allowed");
  harden(host);
  std::unique_ptr<NetLink> link(new NetLink);
  link->host_ = host;
  link->state_ = State::Waiting;
  link->server_ = true;
  link->port_ = port;
  return link;
}

std::unique_ptr<NetLink> NetLink::connect(const std::string& address, std::uint16_t port, std::string& error,
                                          Failure* failure) {
  auto fail = [&](Failure f, std::string line) -> std::unique_ptr<NetLink> {
    error = std::move(line);
    if (failure) *failure = f;
    return nullptr;
  };
  if (!initialised()) return fail(Failure::NoNetwork, "the network could not be started");
  ENetAddress to{};
  // May block while a host name is looked up.
  if (address.empty() || enet_address_set_host(&to, address.c_str()) != 0) {
    return fail(Failure::NoSuchAddress, "no such address: " + address);
  }
  to.port = port;
  // No address to bind to: this host only reaches out and accepts no connections.
  ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!host) return fail(Failure::NoSocket, "no network socket");
  harden(host);
  // Only starts the attempt. The link stays in Connecting until `service` delivers the connect
  // event.
  ENetPeer* peer = enet_host_connect(host, &to, kChannels, 0);
  if (!peer) {
    // No NetLink owns the host yet, so it has to be destroyed by hand.
    enet_host_destroy(host);
    return fail(Failure::NoSocket, "no network peer");
  }
  // The 0 keeps ENet's default retry limit. With minimum and maximum equal, a peer that leaves
  // reliable data unacknowledged is given up after kPeerTimeoutMs.
  enet_peer_timeout(peer, 0, kPeerTimeoutMs, kPeerTimeoutMs);
  std::unique_ptr<NetLink> link(new NetLink);
  link->host_ = host;
  link->peer_ = peer;
  link->state_ = State::Connecting;
  link->port_ = port;
  return link;
}

NetLink::~NetLink() {
  if (host_) {
    // A reset sends the other side nothing; call `close` first for a proper goodbye.
    if (peer_) enet_peer_reset(peer_);
    enet_host_destroy(host_);
  }
}

// Counts packets in windows of one second, the next window starting with the first packet after
// the old one has run out. Packets over the limit are refused until then.
bool NetLink::admit() {
  const std::uint64_t now = nowMs();
  if (now - windowStartMs_ >= 1000) {
    windowStartMs_ = now;
    windowCount_ = 0;
  }
  return ++windowCount_ <= kMaxPacketsPerSecond;
}

void NetLink::service(int waitMs) {
  if (!host_) return;
  // Held packets are handed to ENet first, so that the service call below can send them in the
  // same round.
  if (impaired_) sendDue(false);
  ENetEvent event;
  int wait = waitMs < 0 ? 0 : waitMs;
  // ENet reads at most kEnetBatch datagrams a call and says nothing of garbage: a call that read
  // a whole batch may have left more behind (a flood), so it is called again, up to
  // kMaxBatches, before the socket's buffer fills and the other side's datagrams are lost.
  for (int batches = 0; batches < kMaxBatches; ++batches) {
    const enet_uint32 before = host_->totalReceivedPackets;
    const int got = enet_host_service(host_, &event, static_cast<enet_uint32>(wait));
    // Only the first call may wait; the later ones just drain what is already there.
    wait = 0;
    if (got > 0) {
      handle(event);
      // An event is progress, so the count of batches without one starts again.
      batches = 0;
      continue;
    }
    if (got < 0 || host_->totalReceivedPackets - before < kEnetBatch) break;
  }
}

void NetLink::handle(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      // A listener learns its peer here, while a connecting link has had `peer_` since `connect`
      // and takes the second branch.
      if (state_ == State::Waiting && !peer_) {
        peer_ = event.peer;
        enet_peer_timeout(peer_, 0, kPeerTimeoutMs, kPeerTimeoutMs);
        state_ = State::Connected;
      } else if (event.peer == peer_) {
        state_ = State::Connected;
      } else {
        enet_peer_reset(event.peer);
      }
      break;
    case ENET_EVENT_TYPE_RECEIVE: {
      ENetPacket* p = event.packet;
      const bool ours = event.peer == peer_ && state_ == State::Connected;
      // `admit` comes last so that only packets passing the other checks use up the rate
      // allowance.
      if (ours && event.channelID < kChannels && p->dataLength <= kMaxPacketBytes && admit()) {
        Packet packet;
        packet.channel = static_cast<Channel>(event.channelID);
        packet.bytes.assign(p->data, p->data + p->dataLength);
        received_.push_back(std::move(packet));
      } else {
        ++dropped_;
      }
      // A received packet belongs to the receiver, so it is freed whether its bytes were kept or
      // dropped.
      enet_packet_destroy(p);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
      if (event.peer == peer_) {
        // ENet has already reset this peer, so the pointer must not be used again. A listener
        // stays Closed until `waitAgain`.
        peer_ = nullptr;
        state_ = State::Closed;
      }
      break;
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

// Without a clock of the caller's, time runs in seconds from this call. Seeding makes the sequence
// of random draws repeatable.
void NetLink::setImpairment(Impairment impairment) {
  impairment_ = std::move(impairment);
  if (!impairment_.clock) {
    const auto start = std::chrono::steady_clock::now();
    impairment_.clock = [start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  }
  impairRandom_.seed(impairment_.seed);
  impaired_ = true;
}

void NetLink::sendDue(bool all) {
  if (queued_.empty()) return;
  const double now = impairment_.clock();
  // In due order: a packet held longer by its jitter goes after those sent later.
  std::stable_sort(queued_.begin(), queued_.end(), [](const Queued& a, const Queued& b) { return a.due < b.due; });
  while (!queued_.empty() && (all || queued_.front().due <= now)) {
    sendNow(queued_.front().channel, queued_.front().bytes);
    queued_.pop_front();
  }
}

bool NetLink::send(Channel channel, const std::vector<std::uint8_t>& bytes) {
  if (!peer_ || state_ != State::Connected || bytes.size() > kMaxPacketBytes) return false;
  if (!impaired_) return sendNow(channel, bytes);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Spreads evenly around the delay: with delayMs 50, jitterMs 20 and a draw of 0.25, the jitter
  // is -10 and the packet is due in 40 ms.
  const double jitter = (unit(impairRandom_) * 2.0 - 1.0) * impairment_.jitterMs;
  double due = impairment_.clock() + std::max(0.0, impairment_.delayMs + jitter) / 1000.0;
  if (channel == Channel::Reliable) {
    // Never due before the previous reliable packet, so jitter cannot break the order this channel
    // promises.
    due = std::max(due, lastReliableDue_);
    lastReliableDue_ = due;
  } else if (unit(impairRandom_) < impairment_.loss) {
    // Reported as sent, because a sender cannot see a real loss either.
    return true;  // lost on the way
  }
  queued_.push_back({due, channel, bytes});
  return true;
}

bool NetLink::sendNow(Channel channel, const std::vector<std::uint8_t>& bytes) {
  // Checked again because a held packet can fall due after the peer has gone.
  if (!peer_ || state_ != State::Connected) return false;
  const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (!p) return false;
  if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), p) != 0) {
    // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
    // free.
    enet_packet_destroy(p);
    return false;
  }
  return true;
}

// Swapping hands over all packets without copying and leaves the queue empty for the next call.
std::vector<Packet> NetLink::takeReceived() {
  std::vector<Packet> out;
  out.swap(received_);
  return out;
}

std::string NetLink::peerAddress() const {
  if (!peer_) return {};
  char text[64] = {};
  if (enet_address_get_host_ip(&peer_->address, text, sizeof text) != 0) return {};
  return std::string(text) + ":" + std::to_string(peer_->address.port);
}

// ENet's running estimate; 0 stands for no peer, not for an instant connection.
std::uint32_t NetLink::roundTripMs() const {
  return peer_ ? peer_->roundTripTime : 0;
}
std::uint32_t NetLink::roundTripVarianceMs() const {
  return peer_ ? peer_->roundTripTimeVariance : 0;
}

// Says goodbye for up to `waitMs`, then drops the peer whether or not it answered. Packets
// arriving meanwhile are thrown away.
void NetLink::close(int waitMs) {
  if (!host_) return;
  if (peer_ && state_ == State::Connected) {
    // Sends everything still held, due or not, before the disconnect is queued.
    if (impaired_) sendDue(true);
    // This form of disconnect lets packets already queued go out first.
    enet_peer_disconnect_later(peer_, 0);
    const std::uint64_t until = nowMs() + static_cast<std::uint64_t>(waitMs > 0 ? waitMs : 0);
    ENetEvent event;
    while (nowMs() < until && enet_host_service(host_, &event, 5) >= 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer_) {
        peer_ = nullptr;
        break;
      }
    }
  }
  if (peer_) enet_peer_reset(peer_);
  peer_ = nullptr;
  state_ = State::Closed;
  enet_host_flush(host_);
}

void NetLink::waitAgain() {
  if (!server_ || !host_) return;
  // Frees the host's single peer slot, without which nobody else could connect.
  if (peer_) enet_peer_reset(peer_);
  peer_ = nullptr;
  // Packets of the previous peer must not be taken for those of the next.
  received_.clear();
  state_ = State::Waiting;
}

std::vector<std::string> localAddresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
      char text[INET_ADDRSTRLEN] = {};
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out.emplace_back(text);
    }
    freeifaddrs(list);
  }
  if (out.empty()) out.emplace_back("127.0.0.1");
  return out;
}

bool splitAddress(const std::string& text, std::string& host, std::uint16_t& port) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) {
    host = text;
    return !host.empty();
  }
  host = text.substr(0, colon);
  const std::string digits = text.substr(colon + 1);
  if (host.empty() || digits.empty() || digits.size() > 5) return false;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace pa::net
