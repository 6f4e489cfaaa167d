#pragma once
// Two machines that cannot reach each other's address meet through a match-code lobby
// (LobbyProtocol.h) and find a path with ICE (libnice): each gathers its candidates (its own
// addresses, its public address as a STUN server sees it, a relayed address on the TURN
// server), the lobby passes each side the other's, and the connectivity checks pick a pair
// that works, through a relay when nothing direct does. The match's datagrams then travel that
// path: a loopback UDP port of this object's stands for the other machine, so the transport
// above (ENet) and its protocol stay as they are. The host's end forwards to the host's own
// port; the guest's end is the address the guest connects to.
//
// Everything runs on a thread of its own; the calls here only read its state. No words: the
// game says what a Stage, an Error and a Path mean.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pa::net {

struct RendezvousOptions {
  std::string lobbyHost;  // a name or an IPv4 address
  std::uint16_t lobbyPort = 0;
  std::string version;  // the game's; a lobby pairs only the same
  // Only relayed candidates (a test of the relay, or a player whose direct paths misbehave).
  bool relayOnly = false;
  double lobbySeconds = 5.0;     // to reach the lobby and hear its first answer
  double gatherSeconds = 8.0;    // to gather candidates
  double connectSeconds = 15.0;  // for the checks to find a path
};

class Rendezvous {
 public:
  enum class Stage : std::int32_t { Lobby, Waiting, Connecting, Connected, Failed };
  enum class Error : std::int32_t {
    None,
    NoLobby,       // no answer from the lobby (its address, the network)
    CodeUnknown,   // never issued, expired or its host gone
    HostFull,      // the code's match has its guest or was played
    OtherVersion,  // the host plays another version (otherVersion() says which)
    TooManyTries,  // the lobby's limit for this address
    Expired,       // (host) no guest came in the code's time
    LobbyFailed,   // the lobby broke off or said something out of place
    NoPath         // no candidate pair worked
  };
  enum class Path : std::int32_t { Unknown, Direct, Relayed };

  // Hosts by code: `localPort` is the host's own UDP port, where the guest's datagrams go.
  static std::unique_ptr<Rendezvous> host(const RendezvousOptions& options, std::uint16_t localPort);
  // Joins the host of `code` (as normaliseCode gives it).
  static std::unique_ptr<Rendezvous> join(const RendezvousOptions& options, const std::string& code);
  ~Rendezvous();
  Rendezvous(const Rendezvous&) = delete;
  Rendezvous& operator=(const Rendezvous&) = delete;

  Stage stage() const;
  Error error() const;
  Path path() const;
  // The host's code once the lobby gave it (empty before) and its life in seconds.
  std::string code() const;
  int codeSeconds() const;
  std::string otherVersion() const;
  // The selected pair, "local -> remote" with their kinds, for logs.
  std::string pathDetail() const;
  // Where the guest's transport connects once Connected (a loopback port).
  std::uint16_t bridgePort() const;
  // Internal: the thread's state (Rendezvous.cpp), shared with the thread so that a thread
  // still waiting on a name lookup can be left to finish alone.
  struct Worker;

 private:
  Rendezvous() = default;
  void start(bool host, const RendezvousOptions& options, std::uint16_t localPort, const std::string& code);

  std::shared_ptr<Worker> worker_;
};

}  // namespace pa::net
