#pragma once
// The ONLINE screen: host a match (this machine's port and addresses, then wait) or join one
// (an address typed in, the last one remembered), then both sides choose: the host its team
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
  void cycleTeam(int step);
  void cycleStadium(int step);
  bool unlocked(int n) const;
  void lobby(OnlineSession& s);
  void show();
  // Shows `text` instead of the screen; a run that ends with the screen also prints it, unless
  // `echo` is false (the session printed it).
  void message(const std::string& text, bool echo = true);
  void readKeys();

  bool validTeam(const std::string& team) const;
  std::string remote(const std::string& key) const;

  OnlineRequest request_;
  float lobbySince_ = -1.0f;
  bool replaceTyped_ = false;
  std::string message_;
};

}  // namespace pa
