#include "frontend/OnlineMenu.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/net/NetLink.h"
#include "platform/ui/Text.h"
#include "players/AutoPlay.h"

namespace pa {

namespace {
constexpr const char* kLeftKey = "joystick button 4";
constexpr const char* kRightKey = "joystick button 3";
constexpr const char* kUpKey = "joystick button 5";
constexpr const char* kDownKey = "joystick button 6";
constexpr const char* kShootKey = "joystick button 10";

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}
}  // namespace

OnlineSession* OnlineMenu::session(Engine& engine) { return engine.findSystem<OnlineSession>(); }

void OnlineMenu::dropSession(Engine& engine) {
  if (OnlineSession* s = session(engine)) {
    if (s->phase() != OnlineSession::Phase::Over) s->leave();
    engine.removeSystem(s);
  }
  if (auto* bot = engine.findSystem<AutoPlay>()) bot->onlySeat(-1);
}

void OnlineMenu::typeKey(std::string& text, const std::string& key) {
  if (key == "backspace") {
    if (!text.empty()) text.pop_back();
    return;
  }
  std::string k = key;
  if (k.rfind("keypad ", 0) == 0) k = k.substr(7);
  char c = 0;
  if (k.size() == 1 && ((k[0] >= '0' && k[0] <= '9') || (k[0] >= 'a' && k[0] <= 'z') || k[0] == '.' || k[0] == '-')) c = k[0];
  if (k == ";" || k == ":") c = ':';
  if (c && text.size() < kMaxAddress) text.push_back(c);
}

void OnlineMenu::awake() {
  registerReceiver("Host", [this] { Host(); });
  registerReceiver("Join", [this] { Join(); });
  registerReceiver("Back", [this] { Back(); });
  registerReceiver("Ready", [this] { Ready(); });
  registerReceiver("TeamLeft", [this] { TeamLeft(); });
  registerReceiver("TeamRight", [this] { TeamRight(); });
  registerReceiver("StadiumUp", [this] { StadiumUp(); });
  registerReceiver("StadiumDown", [this] { StadiumDown(); });
}

void OnlineMenu::start() {
  address = engine().settings().getString(kAddressKey);
  if (const OnlineRequest* r = engine().services().get<OnlineRequest>()) {
    request_ = *r;
    engine().services().reset<OnlineRequest>();
  }
  if (request_.host) {
    Host();
  } else if (request_.join) {
    address = request_.address + ":" + std::to_string(request_.port);
    connect();
  }
  show();
}

bool OnlineMenu::validTeam(const std::string& team) const {
  return std::find(teams.begin(), teams.end(), team) != teams.end();
}

std::string OnlineMenu::remote(const std::string& key) const {
  if (OnlineSession* s = session(engine())) {
    for (const auto& [k, v] : s->remoteFields()) {
      if (k == key) return v;
    }
  }
  return {};
}

bool OnlineMenu::unlocked(int n) const {
  const int fame = engine().settings().getInt("fame", 0);
  return n >= 1 && n <= 5 && (!stadiumFame || fame >= stadiumFame(n));
}

void OnlineMenu::cycleTeam(int step) {
  if (mode != Mode::Lobby || teams.empty()) return;
  OnlineSession* s = session(engine());
  if (s && s->localReady()) return;  // a side that said ready keeps its choice
  auto it = std::find(teams.begin(), teams.end(), localTeam);
  int i = it == teams.end() ? 0 : static_cast<int>(it - teams.begin());
  const int n = static_cast<int>(teams.size());
  i = ((i + step) % n + n) % n;
  localTeam = teams[static_cast<std::size_t>(i)];
  show();
}

void OnlineMenu::cycleStadium(int step) {
  OnlineSession* s = session(engine());
  if (mode != Mode::Lobby || !s || s->role() != OnlineSession::Role::Host || s->localReady()) return;
  for (int k = 0; k < 5; ++k) {
    stadium = (stadium - 1 + step + 5) % 5 + 1;
    if (unlocked(stadium)) break;
  }
  show();
}

void OnlineMenu::Host() {
  if (session(engine()) || !hooks) return;
  std::string error;
  const std::uint16_t port = request_.host && request_.port ? request_.port : net::kDefaultPort;
  auto s = OnlineSession::host(engine(), hooks(), port, error);
  if (!s) {
    message("CANNOT HOST: " + upper(error));
    return;
  }
  s->setBlocking(request_.blocking);
  s->setQuitWhenOver(request_.quitWhenOver);
  engine().addSystem(s);
  localTeam = validTeam(engine().settings().getString("Local")) ? engine().settings().getString("Local")
                                                                 : (teams.empty() ? "" : teams.front());
  mode = Mode::Hosting;
  show();
}

void OnlineMenu::Join() {
  if (mode == Mode::Choose) {
    mode = Mode::Typing;
    // The last address stands until the first key typed replaces it, as in a text field.
    replaceTyped_ = !address.empty();
    show();
  } else if (mode == Mode::Typing) {
    connect();
  }
}

void OnlineMenu::connect() {
  if (session(engine()) || !hooks) return;
  std::string host;
  std::uint16_t port = net::kDefaultPort;
  if (!net::splitAddress(address, host, port)) {
    message("NO ADDRESS: TYPE A NAME OR AN ADDRESS, AND :PORT IF NOT 47110");
    return;
  }
  std::string error;
  auto s = OnlineSession::join(engine(), hooks(), host, port, error);
  if (!s) {
    message("CANNOT JOIN: " + upper(error));
    return;
  }
  engine().settings().setString(kAddressKey, address);
  s->setBlocking(request_.blocking);
  s->setQuitWhenOver(request_.quitWhenOver);
  engine().addSystem(s);
  localTeam = validTeam(engine().settings().getString("Visit")) ? engine().settings().getString("Visit")
                                                                 : (teams.empty() ? "" : teams.back());
  mode = Mode::Connecting;
  show();
}

void OnlineMenu::Back() {
  if (mode == Mode::Choose) {
    engine().scenes().loadScene("MenuStart");
    return;
  }
  dropSession(engine());
  if (request_.quitWhenOver) engine().requestQuit();
  mode = Mode::Choose;
  message_.clear();
  show();
}

void OnlineMenu::Ready() {
  if (mode == Mode::Choose) {
    hostChosen ? Host() : Join();
    return;
  }
  if (mode == Mode::Message) {
    mode = Mode::Choose;
    message_.clear();
    show();
    return;
  }
  OnlineSession* s = session(engine());
  if (mode != Mode::Lobby || !s) return;
  s->setReady(!s->localReady());
  show();
}

void OnlineMenu::message(const std::string& text) {
  message_ = text;
  mode = Mode::Message;
  if (request_.quitWhenOver) {
    std::fprintf(stderr, "pitcharcade: online: %s\n", text.c_str());
    engine().requestQuit();
  }
  show();
}

void OnlineMenu::readKeys() {
  Input& in = input();
  if (mode == Mode::Typing) {
    for (const auto& b : in.buttonStates()) {
      if (!b.down || b.name == "return" || b.name == "escape") continue;
      if (replaceTyped_ && b.name != "backspace") address.clear();
      replaceTyped_ = false;
      typeKey(address, b.name);
    }
    if (in.getKeyDown("return") || in.getKeyDown("keypad enter")) connect();
    if (in.getKeyDown("escape")) Back();
    return;
  }
  if (in.getKeyDown("escape") || in.getKeyDown("backspace")) {
    Back();
    return;
  }
  if (mode == Mode::Choose) {
    if (in.getKeyDown(kLeftKey) || in.getKeyDown("h")) hostChosen = true;
    if (in.getKeyDown(kRightKey) || in.getKeyDown("j")) hostChosen = false;
    if (in.getKeyDown("h")) Host();
    if (in.getKeyDown("j")) Join();
  }
  if (in.getKeyDown(kShootKey)) Ready();
  if (in.getKeyDown(kLeftKey)) TeamLeft();
  if (in.getKeyDown(kRightKey)) TeamRight();
  if (in.getKeyDown(kUpKey)) StadiumUp();
  if (in.getKeyDown(kDownKey)) StadiumDown();
}

void OnlineMenu::lobby(OnlineSession& s) {
  OnlineSession::Fields fields{{"team", localTeam}};
  if (s.role() == OnlineSession::Role::Host) fields.emplace_back("stadium", std::to_string(stadium));
  s.setLocalFields(fields);
  if (request_.autoReady && s.remoteFieldsKnown() && time().time() - lobbySince_ >= kAutoReadyAfter) s.setReady(true);
  if (s.role() != OnlineSession::Role::Host || !s.localReady() || !s.remoteReady()) return;
  const std::string guestTeam = remote("team");
  if (!validTeam(guestTeam) || !header) return;
  if (auto* bot = engine().findSystem<AutoPlay>()) bot->onlySeat(0);
  s.start(header(engine(), stadium, localTeam, guestTeam));
}

void OnlineMenu::update() {
  readKeys();
  OnlineSession* s = session(engine());
  if (s && (mode == Mode::Hosting || mode == Mode::Connecting || mode == Mode::Lobby)) {
    using Phase = OnlineSession::Phase;
    if (s->phase() == Phase::Over) {
      const std::string why = s->message().empty() ? "the connection ended" : s->message();
      dropSession(engine());
      message(upper(why));
      return;
    }
    if (s->phase() == Phase::Lobby) {
      if (mode != Mode::Lobby) {
        mode = Mode::Lobby;
        lobbySince_ = time().time();
      }
      lobby(*s);
    } else if (s->phase() == Phase::Starting && s->role() == OnlineSession::Role::Guest) {
      if (auto* bot = engine().findSystem<AutoPlay>()) bot->onlySeat(1);
    }
  }
  show();
}

void OnlineMenu::show() {
  OnlineSession* s = session(engine());
  std::string h = "ONLINE", b, st, hi;
  switch (mode) {
    case Mode::Choose:
      b = std::string(hostChosen ? "> HOST A MATCH <" : "HOST A MATCH") + "          " +
          (hostChosen ? "JOIN A MATCH" : "> JOIN A MATCH <");
      hi = "LEFT / RIGHT (H / J) CHOOSE - SHOOT GOES ON - ESC BACK";
      break;
    case Mode::Typing:
      h = "JOIN A MATCH";
      b = "HOST'S ADDRESS: " + address + "_";
      hi = replaceTyped_ ? "RETURN JOINS THE LAST ONE AGAIN - OR TYPE ANOTHER (:PORT IF NOT 47110) - ESC BACK"
                         : "TYPE THE ADDRESS (:PORT IF NOT 47110) - RETURN CONNECTS - ESC BACK";
      break;
    case Mode::Hosting: {
      h = "HOSTING ON PORT " + std::to_string(s ? s->port() : 0);
      std::string list;
      for (const auto& a : net::localAddresses()) list += (list.empty() ? "" : "   ") + a;
      b = "THIS MACHINE: " + list;
      st = s && !s->message().empty() ? upper(s->message()) : "WAITING FOR THE OTHER SIDE...";
      hi = "THE OTHER SIDE JOINS WITH ONE OF THESE ADDRESSES - ESC BACK";
      break;
    }
    case Mode::Connecting:
      h = "JOINING";
      b = "CONNECTING TO " + upper(address) + "...";
      hi = "ESC BACK";
      break;
    case Mode::Lobby: {
      const bool host = s && s->role() == OnlineSession::Role::Host;
      const std::string home = host ? localTeam : remote("team");
      const std::string away = host ? remote("team") : localTeam;
      int n = stadium;
      if (!host) {
        const std::string r = remote("stadium");
        n = r.size() == 1 && r[0] >= '1' && r[0] <= '5' ? r[0] - '0' : 1;
      }
      h = upper(home.empty() ? "?" : home) + " vs " + upper(away.empty() ? "?" : away) + " at " +
          (stadiumName ? stadiumName(n) : std::to_string(n));
      b = std::string("YOU PLAY ") + (host ? "HOME" : "VISITORS") + ": " + upper(localTeam);
      st = std::string(s && s->localReady() ? "YOU ARE READY" : "PRESS SHOOT WHEN READY") + "   -   " +
           (s && s->remoteReady() ? "THE OTHER SIDE IS READY" : "THE OTHER SIDE IS CHOOSING");
      hi = host ? "LEFT / RIGHT TEAM - UP / DOWN STADIUM - SHOOT READY - ESC LEAVE"
                : "LEFT / RIGHT TEAM - SHOOT READY - ESC LEAVE";
      break;
    }
    case Mode::Message:
      b = message_;
      hi = "SHOOT OR ESC GOES ON";
      break;
  }
  if (heading) heading->text = h;
  if (body) body->text = b;
  if (status) status->text = st;
  if (hint) hint->text = hi;
}

}  // namespace pa
