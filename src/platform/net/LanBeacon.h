#pragma once
// Hosts on the same network find each other without typing: a host's beacon says once a
// second, by UDP broadcast on every IPv4 network it is on, "a game of this version waits at
// this port" with a few fields of the game's (what it shows on a JOIN page); a listener keeps
// what it heard in the last few seconds. Datagrams from outside are checked like any other:
// one kMaxDatagram at most, a fixed first line, few fields, plain short words.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pa::net {

class LanBeacon {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  static constexpr std::uint16_t kPort = 47111;
  static constexpr std::size_t kMaxDatagram = 512;
  static constexpr std::size_t kMaxFields = 8;
  static constexpr std::size_t kMaxValue = 32;
  static constexpr std::size_t kMaxHosts = 8;
  static constexpr double kEvery = 1.0;        // seconds between a host's announcements
  static constexpr double kForgetAfter = 3.5;  // a host not heard of for this long is gone

  struct Announcement {
    std::string version;
    std::uint16_t port = 0;
    Fields fields;
  };
  struct Host {
    std::string address;  // where it was heard from
    Announcement said;
    double heard = 0.0;
  };

  static std::vector<std::uint8_t> encode(const Announcement& a);
  static std::optional<Announcement> decode(const std::uint8_t* bytes, std::size_t size);

  // A host's beacon; `targets` replaces the broadcast addresses of this machine's networks
  // (a test's loopback). Null when no socket could be had.
  static std::unique_ptr<LanBeacon> announcer(Announcement said, std::uint16_t beaconPort = kPort,
                                              std::vector<std::string> targets = {});
  // A JOIN page's ear for hosts of `version`. Null when the port cannot be had.
  static std::unique_ptr<LanBeacon> listener(std::string version, std::uint16_t beaconPort = kPort);
  ~LanBeacon();
  LanBeacon(const LanBeacon&) = delete;
  LanBeacon& operator=(const LanBeacon&) = delete;

  void setFields(Fields fields) { said_.fields = std::move(fields); }
  // Sends when it is time (announcer) or takes what arrived (listener); `now` in seconds.
  void poll(double now);
  // What a listener heard, ordered by address and port.
  std::vector<Host> hosts() const { return hosts_; }
  std::uint64_t refused() const { return refused_; }

 private:
  LanBeacon() = default;
  int fd_ = -1;
  bool announcing_ = false;
  std::uint16_t beaconPort_ = kPort;
  Announcement said_;
  std::vector<std::string> targets_;
  double lastSent_ = -1e9;
  std::string version_;
  std::vector<Host> hosts_;
  std::uint64_t refused_ = 0;
};

}  // namespace pa::net
