/*
 * Announces a waiting game to the local networks by UDP and collects the announcements of others.
 * One object does one of the two jobs, chosen by the factory that made it, and `poll` drives both:
 * an announcer encodes what it says and sends it, a listener drains its socket through `decode`
 * and then prunes and sorts its host list. The sockets never block, so `poll` can be called from a
 * frame loop, and its `now` must come from one steadily growing clock.
 */
#include "platform/net/LanBeacon.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace pa::net {

namespace {

constexpr const char* kFirstLine = "PITCHARCADE-LAN 1";

// Refuses '=' because it separates key from value, and control characters because a newline ends a
// field. Bytes from 0x80 up fail too, whether char is signed or not.
bool plain(const std::string& s, std::size_t max) {
  if (s.empty() || s.size() > max) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e && c != '='; });
}

std::vector<std::string> broadcastAddresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_netmask || !(a->ifa_flags & IFF_BROADCAST) ||
        (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) {
      continue;
    }
    // The network's broadcast address from the address and its mask (an address added
    // without "brd" has none of its own).
    const in_addr_t address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
    const in_addr_t mask = reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr;
    in_addr broadcast{};
    broadcast.s_addr = address | ~mask;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &broadcast, text, sizeof text);
    // Two addresses on one network share a broadcast address; listing it twice would send every
    // announcement there twice.
    if (std::find(out.begin(), out.end(), text) == out.end()) out.emplace_back(text);
  }
  freeifaddrs(list);
  return out;
}

}  // namespace

// Checks nothing: keys, values and the number of fields must already fit what `decode` accepts, or
// listeners refuse the datagram.
std::vector<std::uint8_t> LanBeacon::encode(const Announcement& a) {
  std::string text = std::string(kFirstLine) + "\nversion=" + a.version + "\nport=" + std::to_string(a.port) + "\n";
  for (const auto& [k, v] : a.fields) text += k + "=" + v + "\n";
  return {text.begin(), text.end()};
}

std::optional<LanBeacon::Announcement> LanBeacon::decode(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0 || size > kMaxDatagram) return std::nullopt;
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  // With a newline at the very end, the search for a line's end below always finds one.
  if (text.back() != '\n') return std::nullopt;
  Announcement a;
  bool first = true, version = false, port = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // The split is at the first '=', so a second one lands in the value and is refused here.
    if (!plain(key, 16) || !plain(value, kMaxValue)) return std::nullopt;
    // One spelling: the version, then the port (no leading zero), then the game's fields.
    if (!version) {
      if (key != "version") return std::nullopt;
      a.version = value;
      version = true;
    } else if (!port) {
      if (key != "port" || value.size() > 5 || value[0] == '0' ||
          value.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
      }
      // One to five digits are certain here, so stol cannot throw; 99999 is the most it can
      // return.
      const long n = std::stol(value);
      if (n > 65535) return std::nullopt;
      a.port = static_cast<std::uint16_t>(n);
      port = true;
    } else if (key == "version" || key == "port" || a.fields.size() >= kMaxFields) {
      return std::nullopt;
    } else {
      a.fields.emplace_back(key, value);
    }
  }
  if (!version || !port) return std::nullopt;
  return a;
}

std::unique_ptr<LanBeacon> LanBeacon::announcer(Announcement said, std::uint16_t beaconPort,
                                                std::vector<std::string> targets) {
  std::unique_ptr<LanBeacon> b(new LanBeacon);
  b->fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int one = 1;
  // Without SO_BROADCAST the system refuses sends to a broadcast address. On failure the
  // destructor closes a socket that was opened.
  if (b->fd_ < 0 || setsockopt(b->fd_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) return nullptr;
  b->announcing_ = true;
  b->beaconPort_ = beaconPort;
  b->said_ = std::move(said);
  b->targets_ = std::move(targets);
  return b;
}

std::unique_ptr<LanBeacon> LanBeacon::listener(std::string version, std::uint16_t beaconPort) {
  std::unique_ptr<LanBeacon> b(new LanBeacon);
  b->fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int one = 1;
  // Several games on one machine may listen at once; each hears every broadcast.
  setsockopt(b->fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(beaconPort);
  if (b->fd_ < 0 || bind(b->fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return nullptr;
  b->beaconPort_ = beaconPort;
  b->version_ = std::move(version);
  return b;
}

LanBeacon::~LanBeacon() {
  if (fd_ >= 0) close(fd_);
}

void LanBeacon::poll(double now) {
  if (fd_ < 0) return;
  if (announcing_) {
    // `lastSent_` starts far in the past, so the first poll sends at once.
    if (now - lastSent_ < kEvery) return;
    lastSent_ = now;
    const auto bytes = encode(said_);
    if (bytes.size() > kMaxDatagram) return;
    // Without fixed targets the interfaces are read anew for each announcement, so a network
    // joined later is served too.
    for (const auto& t : targets_.empty() ? broadcastAddresses() : targets_) {
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(beaconPort_);
      if (inet_pton(AF_INET, t.c_str(), &to.sin_addr) != 1) continue;
      sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    return;
  }
  // The spare byte exposes oversized datagrams: recvfrom cuts them to 513 bytes, which `decode`
  // refuses, while a 512-byte buffer would make them look like a full-sized one.
  std::uint8_t buffer[kMaxDatagram + 1];
  for (int k = 0; k < 256; ++k) {  // a flood waits for the next frame
    sockaddr_in from{};
    socklen_t n = sizeof from;
    const ssize_t got = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
    // Normally this means that nothing more is waiting on the non-blocking socket.
    if (got < 0) break;
    const auto said = decode(buffer, static_cast<std::size_t>(got));
    if (!said || said->version != version_) {
      ++refused_;
      continue;
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    // A host is known by its sender address and the game port it announces, not the port it sent
    // from, so two games on one machine stay apart.
    auto it = std::find_if(hosts_.begin(), hosts_.end(),
                           [&](const Host& h) { return h.address == text && h.said.port == said->port; });
    if (it != hosts_.end()) {
      it->said = *said;
      it->heard = now;
    } else if (hosts_.size() < kMaxHosts) {
      hosts_.push_back({text, *said, now});
    }
  }
  // Runs after receiving, so a host just heard survives. Heard at 10.0, it outlasts lost beacons
  // at 11 and 12 if the one at 13 arrives, but is dropped once 13.5 has passed.
  hosts_.erase(
      std::remove_if(hosts_.begin(), hosts_.end(), [now](const Host& h) { return now - h.heard > kForgetAfter; }),
      hosts_.end());
  std::sort(hosts_.begin(), hosts_.end(), [](const Host& a, const Host& b) {
    return a.address != b.address ? a.address < b.address : a.said.port < b.said.port;
  });
}

}  // namespace pa::net
