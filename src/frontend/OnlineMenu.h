#pragma once
// The ONLINE screen: host a match (this machine's port and addresses and a match code from the
// lobby, then wait) or join one (an address or a code typed in, the last one remembered, or a
// host on this network picked with up/down from what the LAN beacon heard), then both sides
// choose: the host its team
// and the stadium (one it has unlocked), the guest its team. Both see "HOME vs VISITORS at
// STADIUM" and the match starts once both have pressed shoot. Keys as in the other menus
// (left/right the team, up/down the stadium, shoot ready, Escape back); H and J choose on the
// first page, Return connects; the screen's buttons do the same by touch or mouse.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/LanBeacon.h"
#include "platform/session/OnlineSession.h"

namespace pa {

class Text;

// What the command line asked for (--host, --join): the screen starts on it at once.
struct OnlineRequest {
  bool host = false;
  bool join = false;
  std::uint16_t port = 0;
  std::string address;
  bool autoReady = false;     // a bot plays: it is ready as soon as the other side is known
  bool blocking = false;      // a headless run waits in the network, not by spinning
  bool quitWhenOver = false;  // a command-line match ends the run
  bool hostCode = false;      // the host also asks the lobby for a match code
  std::string code;           // the guest joins by this match code
  bool relayOnly = false;     // a match by code goes through the relay
  double waitSeconds = 0.0;   // a host gives up after this long with no guest (0: never)
};

// How this machine's online matches keep in step (--netcode); rollback when not set.
struct OnlineNetcode {
  netmsg::Netcode netcode = netmsg::Netcode::Rollback;
};

// The LAN beacon is on (a window, or --lan-beacon): a host says on its networks that it
// waits, and the JOIN page lists the hosts it hears. `targets` stand in for the networks'
// broadcast addresses (a test's loopback).
struct LanBeaconOn {
  std::uint16_t port = net::LanBeacon::kPort;
  std::vector<std::string> targets;
};

class OnlineMenu : public Component {
 public:
  enum class Mode : std::int32_t { Choose, Typing, Hosting, Connecting, Lobby, Message };
  // A typed address: a name or IPv4 address and a port.
  static constexpr std::size_t kMaxAddress = 64;
  // A bot's side is ready this long after the other side is known (game seconds).
  static constexpr float kAutoReadyAfter = 0.5f;
  static constexpr const char* kAddressKey = "OnlineAddress";

  // Set by the scene: the session's hooks, the host's start of a match (stadium, home team,
  // visiting team), the teams to choose from, a stadium's name and the fame it needs.
  std::function<OnlineHooks()> hooks;
  // The hooks with this machine's netcode (OnlineNetcode).
  OnlineHooks sessionHooks() const;
  std::function<replay::Header(Engine&, int, const std::string&, const std::string&)> header;
  std::vector<std::string> teams;
  std::function<std::string(int)> stadiumName;
  std::function<int(int)> stadiumFame;

  // The first page's buttons (the last of them, JOIN, also connects while typing), the
  // lobby's, and the one of those only the host has.
  std::vector<GameObject*> choiceButtons;
  std::vector<GameObject*> lobbyButtons;
  GameObject* stadiumButton = nullptr;

  Text* heading = nullptr;
  Text* body = nullptr;
  Text* status = nullptr;
  Text* hint = nullptr;

  Mode mode = Mode::Choose;
  bool hostChosen = true;  // on the first page
  std::string address;     // while typing
  std::string localTeam;
  int stadium = 1;

  void awake() override;
  void start() override;
  void update() override;

  void Host();
  void Join();
  void Back();
  void Ready();
  void TeamLeft() { cycleTeam(-1); }
  void TeamRight() { cycleTeam(1); }
  void StadiumUp() { cycleStadium(-1); }
  void StadiumDown() { cycleStadium(1); }

  // Types one key's character into an address (digits, letters, '.', '-', ':' from ';').
  static void typeKey(std::string& text, const std::string& keyName);
  // Why a session ended, for the person (empty for a match played to its end).
  static std::string endText(Engine& engine, const OnlineSession& session);
  static std::string whyText(Engine& engine, const OnlineSession& session);
  static std::string failureText(Engine& engine, net::NetLink::Failure failure, const std::string& what);
  // The session in the engine, if any.
  static OnlineSession* session(Engine& engine);
  // Takes the session out of the engine (the screen left, or the match over).
  static void dropSession(Engine& engine);

 private:
  void connect();
  void joinByCode(const std::string& code);
  // A guest by code: the session starts once the rendezvous has found the host.
  void followCode();
  void cycleTeam(int step);
  void cycleStadium(int step);
  bool unlocked(int n) const;
  void lobby(OnlineSession& s);
  void show();
  // Shows `text` instead of the screen; a run that ends with the screen also prints it, unless
  // `echo` is false (the session printed it).
  // `exitCode`: what a command-line match that ends here exits with.
  void message(const std::string& text, int exitCode, bool echo = true);
  void readKeys();
  // The beacon that fits the page: a host's announcer, a JOIN page's listener, or none.
  void tendBeacon();
  void pickHost(int step);

  bool validTeam(const std::string& team) const;
  std::string remote(const std::string& key) const;

  OnlineRequest request_;
  float lobbySince_ = -1.0f;
  bool replaceTyped_ = false;
  std::string message_;
  std::string code_;  // the code a guest joins by
  std::unique_ptr<net::LanBeacon> beacon_;
  bool beaconListens_ = false;
  int picked_ = -1;                 // the host of the beacon's list the address came from
  std::vector<std::string> heard_;  // hosts the event log was told of ("address:port")
  bool pathLogged_ = false;
};

}  // namespace pa
