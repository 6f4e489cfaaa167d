#pragma once
// The match-code lobby's whole behaviour, apart from its sockets: connections say HOST or JOIN
// (LobbyProtocol.h), a host gets a code and a relay credential, a guest with the code gets the
// host's connectivity card and a credential, and the host gets the guest's card; then the code
// is spent and both are let go. Nothing of a match passes here. Every connection is a stranger:
// lines are capped in length and count (one card each), connections and failed codes per
// address, and a code takes few joins.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TurnCredentials.h"
#include "platform/net/LobbyProtocol.h"

namespace pa::lobby {

struct Limits {
  double codeSeconds = 600.0;     // a code lives ten minutes
  int joinsPerCode = 3;           // joins a code takes (wrong versions included) before it is spent
  int failedCodesPerMinute = 6;   // unknown codes one address may try in a minute
  int connectionsPerAddress = 8;  // open at once from one address
  int connectsPerMinute = 30;     // new connections from one address in a minute
  std::size_t maxConnections = 4096;
  std::size_t maxRooms = 20000;
  double helloSeconds = 10.0;  // a new connection says HOST or JOIN within this
  double cardSeconds = 30.0;   // a side sends its card within this of being asked
};

struct Out {
  std::uint64_t connection = 0;
  std::string line;    // empty: nothing to say
  bool close = false;  // close after the line
};

class LobbyRooms {
 public:
  using RandomBytes = std::function<std::array<std::uint8_t, net::lobby::kCodeLength>()>;
  LobbyRooms(Limits limits, TurnConfig turn, RandomBytes random);

  // A new connection from `address` (no port): false when it is refused (the caller closes it).
  bool open(std::uint64_t id, const std::string& address, double now);
  // One line (no line end) from a connection; a line longer than kMaxLine counts as malformed.
  void line(std::uint64_t id, const std::string& text, double now);
  void closed(std::uint64_t id);
  // Timeouts and expiries.
  void tick(double now);
  // What to send (and close) since the last call, in order.
  std::vector<Out> take();

  std::size_t rooms() const { return rooms_.size(); }
  std::size_t connections() const { return connections_.size(); }
  std::uint64_t limitHits() const { return limitHits_; }
  // Addresses remembered (open connections, or connections and failures of the last minute).
  std::size_t addresses() const { return addresses_.size(); }

 private:
  enum class Role : std::int32_t { New, Host, Guest };
  struct Connection {
    std::string address;
    Role role = Role::New;
    std::string code;
    double deadline = 0.0;  // nothing said in time: closed with a timeout
    bool cardSent = false;
    net::lobby::CardReader reader;
    bool closing = false;
  };
  struct Room {
    std::uint64_t host = 0;
    std::string version;
    double expires = 0.0;
    int joins = 0;
    std::optional<net::lobby::Card> hostCard;
    std::uint64_t guest = 0;
  };
  struct Address {
    int open = 0;
    std::vector<double> connects;  // times of the last minute's connections
    std::vector<double> failures;  // times of the last minute's unknown codes
  };

  void fail(std::uint64_t id, net::lobby::Reason reason, const std::string& detail = {});
  void say(std::uint64_t id, const std::string& text, bool close = false);
  void hello(std::uint64_t id, Connection& c, const std::vector<std::string>& words, double now);
  void card(std::uint64_t id, Connection& c, const std::vector<std::string>& words);
  void sendCard(std::uint64_t to, const net::lobby::Card& card);
  void dropRoom(const std::string& code);
  static int recent(std::vector<double>& times, double now);

  Limits limits_;
  TurnConfig turn_;
  RandomBytes random_;
  std::map<std::uint64_t, Connection> connections_;
  std::map<std::string, Room> rooms_;
  std::map<std::string, Address> addresses_;
  std::vector<Out> out_;
  std::uint64_t limitHits_ = 0;
};

}  // namespace pa::lobby
