/*
 * Runs the online screen as a state machine over mode. Each frame, update reads the keys, tends
 * the LAN beacon, follows a pending match code and then reacts to the session's phase; show
 * rebuilds the texts and buttons from whatever state results. The session and the rendezvous live
 * in the engine as systems, so they are looked up afresh instead of being held here, and a new
 * session is made only while there is none. Both sides' choices travel as session fields, and the
 * host starts the match once both are ready. Leaving goes through dropSession, which takes out
 * session and rendezvous together.
 */
#include "frontend/OnlineMenu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "frontend/OnlineCode.h"
#include "match/InputNames.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/net/LobbyProtocol.h"
#include "platform/net/NetLink.h"
#include "platform/ui/Text.h"
#include "players/AutoPlay.h"
#include "texts/Texts.h"

namespace pa {

namespace {
// The menu listens to the first person's match controls, so a change to names::kPerson1 moves
// these keys too.
constexpr const char* kLeftKey = names::kPerson1.left;
constexpr const char* kRightKey = names::kPerson1.right;
constexpr const char* kUpKey = names::kPerson1.forward;
constexpr const char* kDownKey = names::kPerson1.back;
constexpr const char* kShootKey = names::kPerson1.shoot;

// Seconds on a clock that does not jump when the system time is set. Its zero point is arbitrary,
// so only differences between two readings mean anything.
double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Changes ASCII letters only, whatever the locale; other bytes, such as those of accented UTF-8
// letters, pass through untouched.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}
}  // namespace

// Null when no session is in the engine. Callers ask again each time because dropSession can take
// it out between two uses.
OnlineSession* OnlineMenu::session(Engine& engine) {
  return engine.findSystem<OnlineSession>();
}

// A session still under way is left before it is removed; one already Over is just removed.
// Whatever a caller wants to say about the session has to be read from it beforehand, as update
// does. With no session and no bot those steps are skipped, so Back can call this from any page
// but the first.
void OnlineMenu::dropSession(Engine& engine) {
  if (OnlineSession* s = session(engine)) {
    if (s->phase() != OnlineSession::Phase::Over) s->leave();
    engine.removeSystem(s);
  }
  // The rendezvous goes after the session, since a match by code sends its datagrams through it.
  OnlineCode::drop(engine);
  // Replaces the seat, 0 for the host or 1 for the guest, that the bot was given for the match.
  if (auto* bot = engine.findSystem<AutoPlay>()) bot->onlySeat(-1);
}

// Key names of more than one character, such as "left shift", add nothing, and neither does a key
// typed once the text holds kMaxAddress characters. Backspace on an empty text is harmless.
void OnlineMenu::typeKey(std::string& text, const std::string& key) {
  if (key == "backspace") {
    if (!text.empty()) text.pop_back();
    return;
  }
  std::string k = key;
  // rfind from position 0 tests the start of the name alone. The prefix has seven characters, so
  // "keypad 5" becomes "5", while "keypad enter" becomes "enter" and is dropped as too long.
  if (k.rfind("keypad ", 0) == 0) k = k.substr(7);
  char c = 0;
  if (k.size() == 1 && ((k[0] >= '0' && k[0] <= '9') || (k[0] >= 'a' && k[0] <= 'z') || k[0] == '.' || k[0] == '-'))
    c = k[0];
  // The semicolon key counts as a colon, so the port can be typed without Shift.
  if (k == ";" || k == ":") c = ':';
  if (c && text.size() < kMaxAddress) text.push_back(c);
}

void OnlineMenu::awake() {
  // These strings are the messages the screen answers to; a button that sends another spelling
  // would not reach its method.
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
    // The request is copied and then taken out of the services, so coming back to this screen
    // later opens the first page instead of hosting or joining again.
    engine().services().reset<OnlineRequest>();
  }
  // Hosting wins over joining when both are asked for, and a match code wins over an address.
  if (request_.host) {
    Host();
  } else if (request_.join && !request_.code.empty()) {
    joinByCode(request_.code);
  } else if (request_.join) {
    // Put in the same form as a typed address, so connect handles both in one way.
    address = request_.address + ":" + std::to_string(request_.port);
    connect();
  }
  show();
}

// Team names come from the store and from the other machine, so they are checked against this list
// before they are used or shown.
bool OnlineMenu::validTeam(const std::string& team) const {
  return std::find(teams.begin(), teams.end(), team) != teams.end();
}

// Empty when there is no session or the other side has not sent this field; callers read that as
// "not known yet".
std::string OnlineMenu::remote(const std::string& key) const {
  if (OnlineSession* s = session(engine())) {
    for (const auto& [k, v] : s->remoteFields()) {
      if (k == key) return v;
    }
  }
  return {};
}

// The range test comes first, so stadiumFame is asked about 1 to 5 and nothing else. Without a
// stadiumFame function all five are open, and a store with no fame counts as 0.
bool OnlineMenu::unlocked(int n) const {
  const int fame = engine().settings().getInt("fame", 0);
  return n >= 1 && n <= 5 && (!stadiumFame || fame >= stadiumFame(n));
}

void OnlineMenu::cycleTeam(int step) {
  if (mode != Mode::Lobby || teams.empty()) return;
  OnlineSession* s = session(engine());
  if (s && s->localReady()) return;  // a side that said ready keeps its choice
  auto it = std::find(teams.begin(), teams.end(), localTeam);
  // A team missing from the list counts as the first, so a step of 1 from it lands on the second.
  int i = it == teams.end() ? 0 : static_cast<int>(it - teams.begin());
  const int n = static_cast<int>(teams.size());
  // The other side's pick is stepped over: one team cannot play itself.
  const std::string taken = remote("team");
  // At most one full round, so the loop ends even when the only team there is has been taken by
  // the other side.
  for (int k = 0; k < n; ++k) {
    // The remainder of a negative number is negative in C++, hence the second round. From 0 with
    // step -1 and four teams: -1 % 4 is -1, plus 4 is 3, and 3 % 4 is 3, the last team.
    i = ((i + step) % n + n) % n;
    if (teams[static_cast<std::size_t>(i)] != taken) break;
  }
  localTeam = teams[static_cast<std::size_t>(i)];
  show();
}

void OnlineMenu::cycleStadium(int step) {
  OnlineSession* s = session(engine());
  // The stadium is the host's choice, and it is fixed once the host has said ready.
  if (mode != Mode::Lobby || !s || s->role() != OnlineSession::Role::Host || s->localReady()) return;
  for (int k = 0; k < 5; ++k) {
    // Works on 0 to 4 and shifts back to 1 to 5; the added 5 keeps a step of -1 from going
    // negative. From 1 down: (0 - 1 + 5) % 5 + 1 = 5. From 5 up: (4 + 1 + 5) % 5 + 1 = 1.
    stadium = (stadium - 1 + step + 5) % 5 + 1;
    // Locked stadiums are stepped over. If no other is open, the fifth step is back at the one it
    // began with.
    if (unlocked(stadium)) break;
  }
  show();
}

void OnlineMenu::Host() {
  if (session(engine()) || !hooks) return;
  std::string error;
  net::NetLink::Failure failure = net::NetLink::Failure::None;
  // A port of 0 in the request means none was named, so the default is used, as it is for a host
  // started from the screen.
  const std::uint16_t port = request_.host && request_.port ? request_.port : net::kDefaultPort;
  auto s = OnlineSession::host(engine(), sessionHooks(), port, error, &failure);
  if (!s) {
    message(text(engine(), "online.cannot_host") + failureText(engine(), failure, std::to_string(port)),
            OnlineSession::kExitNoPlace);
    return;
  }
  // The session gets its settings before it joins the engine, so they hold from its first frame.
  s->setBlocking(request_.blocking);
  s->setQuitWhenOver(request_.quitWhenOver);
  s->setWaitLimit(request_.waitSeconds);
  engine().addSystem(s);
  // A window always asks for a code; a command line only when told (a LAN test asks no lobby).
  if ((!request_.host || request_.hostCode) && !OnlineCode::host(engine(), s->port(), request_.relayOnly) &&
      request_.quitWhenOver) {
    // Having no usable lobby does not stop the hosting: the session still waits on its port for a
    // guest who knows the address, and show puts the same words in the status line.
    std::fprintf(stderr, "pitcharcade: online: %s\n", text(engine(), "online.code.no_lobby_host").c_str());
  }
  // The host begins with its stored "Local" team, a guest with its stored "Visit" team. The
  // fallbacks are the first and the last of the list, so two fresh stores do not begin on the same
  // team when there are several.
  localTeam = validTeam(engine().settings().getString("Local")) ? engine().settings().getString("Local")
                                                                : (teams.empty() ? "" : teams.front());
  // update moves on to the Lobby page once the session's phase says a guest is there.
  mode = Mode::Hosting;
  show();
}

// The first press opens the typing page and the second connects; on other pages this does nothing.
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

// Starts the rendezvous only. There is no session yet: the page stays on Connecting while
// followCode, called each frame, waits for the host to be found.
void OnlineMenu::joinByCode(const std::string& code) {
  if (session(engine()) || OnlineCode::of(engine()) || !hooks) return;
  if (!OnlineCode::join(engine(), code, request_.relayOnly, request_.blocking)) {
    message(text(engine(), "online.code.no_lobby"), OnlineSession::kExitNoCode);
    return;
  }
  code_ = code;
  localTeam = validTeam(engine().settings().getString("Visit")) ? engine().settings().getString("Visit")
                                                                : (teams.empty() ? "" : teams.back());
  mode = Mode::Connecting;
  show();
}

void OnlineMenu::followCode() {
  OnlineCode* c = OnlineCode::of(engine());
  // A guest who joined by plain address has no rendezvous and also passes through Connecting, so
  // he returns here, as does one whose session already exists.
  if (!c || c->isHost() || session(engine())) return;
  using Stage = net::Rendezvous::Stage;
  if (c->rendezvous().stage() == Stage::Failed) {
    // The words are copied first, because the object that gives them is dropped on the next line.
    const std::string why = c->errorText();
    // A rendezvous left in the engine would make joinByCode and connect return at once on the next
    // try.
    OnlineCode::drop(engine());
    message(why, OnlineSession::kExitNoCode);
    return;
  }
  if (c->rendezvous().stage() != Stage::Connected) return;
  std::string error;
  // The session talks to a port on this same machine, where the rendezvous bridges its datagrams
  // to the host, so it needs no knowledge of the path that was found.
  auto s = OnlineSession::join(engine(), sessionHooks(), "127.0.0.1", c->rendezvous().bridgePort(), error);
  if (!s) {
    OnlineCode::drop(engine());
    message(text(engine(), "online.cannot_join") + upper(error), OnlineSession::kExitNoPlace);
    return;
  }
  s->setBlocking(request_.blocking);
  s->setQuitWhenOver(request_.quitWhenOver);
  engine().addSystem(s);
}

void OnlineMenu::connect() {
  if (session(engine()) || OnlineCode::of(engine()) || !hooks) return;
  // A code typed where an address goes: six symbols, perhaps a dash, no dot or colon.
  if (address.find_first_of(".:") == std::string::npos) {
    if (const auto code = net::lobby::normaliseCode(address)) {
      // Stored as typed, not in its normalised form, so the field shows the player's own text next
      // time.
      engine().settings().setString(kAddressKey, address);
      joinByCode(*code);
      return;
    }
  }
  std::string host;
  // Stands unless splitAddress writes another port.
  std::uint16_t port = net::kDefaultPort;
  if (!net::splitAddress(address, host, port)) {
    message(text(engine(), "online.no_address"), OnlineSession::kExitNoPlace);
    return;
  }
  std::string error;
  net::NetLink::Failure failure = net::NetLink::Failure::None;
  auto s = OnlineSession::join(engine(), sessionHooks(), host, port, error, &failure);
  if (!s) {
    message(text(engine(), "online.cannot_join") + failureText(engine(), failure, upper(host)),
            OnlineSession::kExitNoPlace);
    return;
  }
  // An address is remembered only after a session could be made for it, so a mistyped one does not
  // replace the last good entry.
  engine().settings().setString(kAddressKey, address);
  s->setBlocking(request_.blocking);
  s->setQuitWhenOver(request_.quitWhenOver);
  engine().addSystem(s);
  localTeam = validTeam(engine().settings().getString("Visit")) ? engine().settings().getString("Visit")
                                                                : (teams.empty() ? "" : teams.back());
  mode = Mode::Connecting;
  show();
}

// From the first page this leaves for the start menu; from the others it ends whatever was under
// way and returns to the first page. A command-line run quits instead of waiting there.
void OnlineMenu::Back() {
  if (mode == Mode::Choose) {
    engine().scenes().loadScene("MenuStart");
    return;
  }
  dropSession(engine());
  if (request_.quitWhenOver) engine().requestQuit(OnlineSession::kExitLeft);
  mode = Mode::Choose;
  message_.clear();
  show();
}

// One key with a meaning for each page: it takes the highlighted choice, dismisses a message, or
// switches ready on and off in the lobby. While typing, hosting or connecting it does nothing.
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
  // A guest on the host's team is about to step over it: ready comes after.
  if (!s->localReady() && s->role() == OnlineSession::Role::Guest && localTeam == remote("team")) return;
  // A second press withdraws the ready, which also unlocks the team and stadium choice again.
  s->setReady(!s->localReady());
  show();
}

// Inside this method the parameter hides the text() lookup, so callers pass words already looked
// up. A session or rendezvous that has failed is dropped by the caller, not here.
void OnlineMenu::message(const std::string& text, int exitCode, bool echo) {
  message_ = text;
  mode = Mode::Message;
  if (request_.quitWhenOver) {
    if (echo) std::fprintf(stderr, "pitcharcade: online: %s\n", text.c_str());
    engine().requestQuit(exitCode);
  }
  show();
}

void OnlineMenu::tendBeacon() {
  const LanBeaconOn* on = engine().services().get<LanBeaconOn>();
  OnlineSession* s = session(engine());
  const bool announce = on && mode == Mode::Hosting && s;
  const bool listen = on && mode == Mode::Typing;
  if (!announce && !listen) {
    // Leaving the page ends the announcing or listening, and the picked index goes with it because
    // it pointed into that beacon's list.
    beacon_.reset();
    picked_ = -1;
    return;
  }
  // Also true when the beacon is of the other kind, so a listener is not kept on as an announcer
  // after a change of page.
  if (!beacon_ || beaconListens_ != listen) {
    beaconListens_ = listen;
    picked_ = -1;
    beacon_ = listen ? net::LanBeacon::listener(PA_VERSION, on->port)
                     : net::LanBeacon::announcer({PA_VERSION, s->port(), {}}, on->port, on->targets);
    // Nothing is kept from a failed attempt, so it is tried again on the next frame.
    if (!beacon_) return;
  }
  // The announcer is made with no fields, so its team and stadium are filled in here before the
  // poll.
  if (announce) beacon_->setFields({{"team", localTeam}, {"stadium", std::to_string(stadium)}});
  beacon_->poll(wallSeconds());
  if (!listen) return;
  for (const auto& h : beacon_->hosts()) {
    const std::string id = h.address + ":" + std::to_string(h.said.port);
    // Each host is reported to the event log once, known by address and port. The list outlives
    // the beacon, so reopening the page does not report it again, and at 64 entries new hosts are
    // no longer reported.
    if (std::find(heard_.begin(), heard_.end(), id) != heard_.end() || heard_.size() >= 64) continue;
    heard_.push_back(id);
    std::string team, place;
    for (const auto& [k, v] : h.said.fields) {
      if (k == "team") team = v;
      if (k == "stadium") place = v;
    }
    engine().events().emit("online_lan_host",
                           {{"address", h.address}, {"port", int{h.said.port}}, {"team", team}, {"stadium", place}});
  }
}

// With no host heard, the typed address is left as it is.
void OnlineMenu::pickHost(int step) {
  const auto hosts = beacon_ && beaconListens_ ? beacon_->hosts() : std::vector<net::LanBeacon::Host>{};
  if (hosts.empty()) return;
  const int n = static_cast<int>(hosts.size());
  // With nothing picked, down takes the first host and up the last; after that the index wraps.
  // With three hosts, 2 and step 1 give 0, and 0 and step -1 give 2. The remainder also brings an
  // index back into a list that has since grown shorter.
  picked_ = picked_ < 0 ? (step > 0 ? 0 : n - 1) : ((picked_ + step) % n + n) % n;
  const auto& h = hosts[static_cast<std::size_t>(picked_)];
  address = h.address + ":" + std::to_string(h.said.port);
  // The picked address is now the text being edited, so the next key adds to it instead of
  // clearing it.
  replaceTyped_ = false;
}

void OnlineMenu::readKeys() {
  Input& in = input();
  if (mode == Mode::Typing) {
    if (in.getKeyDown("up")) pickHost(-1);
    if (in.getKeyDown("down")) pickHost(1);
    for (const auto& b : in.buttonStates()) {
      // Return and Escape are not typing: they would otherwise clear the remembered address before
      // connect could use it.
      if (!b.down || b.name == "return" || b.name == "escape") continue;
      // Backspace is the exception that edits the remembered address instead of replacing it.
      if (replaceTyped_ && b.name != "backspace") address.clear();
      replaceTyped_ = false;
      typeKey(address, b.name);
    }
    if (in.getKeyDown("return") || in.getKeyDown("keypad enter")) connect();
    if (in.getKeyDown("escape")) Back();
    // Letters belong to the address on this page, so H, J and the match keys must not act on it.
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
  // No test of the page is needed here, since cycleTeam and cycleStadium return at once outside
  // the lobby.
  if (in.getKeyDown(kLeftKey)) TeamLeft();
  if (in.getKeyDown(kRightKey)) TeamRight();
  if (in.getKeyDown(kUpKey)) StadiumUp();
  if (in.getKeyDown(kDownKey)) StadiumDown();
}

void OnlineMenu::lobby(OnlineSession& s) {
  // Both sides on one team (the store's last picks, or two presses at the same moment): the
  // host keeps it and the guest steps on, ready or not.
  if (s.role() == OnlineSession::Role::Guest && validTeam(localTeam) && localTeam == remote("team")) {
    // Ready has to be withdrawn first, because cycleTeam refuses to move a side that is ready.
    if (s.localReady()) s.setReady(false);
    cycleTeam(1);
  }
  OnlineSession::Fields fields{{"team", localTeam}};
  if (s.role() == OnlineSession::Role::Host) fields.emplace_back("stadium", std::to_string(stadium));
  // Handed over after the step above, so the other side is told of the team finally settled on.
  s.setLocalFields(fields);
  // The wait runs from entering the lobby: with lobbySince_ at 12.0 a bot's side is ready from
  // 12.5, provided the other side's fields have come by then.
  if (request_.autoReady && s.remoteFieldsKnown() && time().time() - lobbySince_ >= kAutoReadyAfter) s.setReady(true);
  // The host alone starts the match; the guest learns of it from the session's phase.
  if (s.role() != OnlineSession::Role::Host || !s.localReady() || !s.remoteReady()) return;
  const std::string guestTeam = remote("team");
  // The guest's name comes over the network, so it must be a known team and not the host's own.
  // Otherwise nothing starts and the test is made again next frame, which gives the guest time to
  // step on.
  if (!validTeam(guestTeam) || guestTeam == localTeam || !header) return;
  if (auto* bot = engine().findSystem<AutoPlay>()) bot->onlySeat(0);
  // The host's team goes in as the home side and the guest's as the visitors.
  s.start(header(engine(), stadium, localTeam, guestTeam));
}

void OnlineMenu::update() {
  readKeys();
  tendBeacon();
  // Comes before the lookup below, so a session made here is already handled in this frame.
  if (mode == Mode::Connecting) followCode();
  OnlineSession* s = session(engine());
  if (s && (mode == Mode::Hosting || mode == Mode::Connecting || mode == Mode::Lobby)) {
    using Phase = OnlineSession::Phase;
    if (s->phase() == Phase::Over) {
      // All three values are taken before dropSession removes the session they come from. The text
      // is empty for an end without words of its own, and the message then falls back to the lost
      // connection.
      const std::string why = endText(engine(), *s);
      const OnlineSession::End end = s->end();
      const OnlineSession::Reason reason = s->reason();
      dropSession(engine());
      // The session has said it on stderr already.
      message(why.empty() ? text(engine(), "online.end.lost") : why, OnlineSession::exitCode(end, reason), false);
      return;
    }
    if (s->phase() == Phase::Lobby) {
      if (mode != Mode::Lobby) {
        mode = Mode::Lobby;
        // Set once on entering the lobby, not each frame, or the wait before an automatic ready
        // would not run out.
        lobbySince_ = time().time();
      }
      // Waits for a measured round trip, so the one event logged for the path carries a real time.
      if (!pathLogged_ && s->stats().roundTripMs > 0) {
        pathLogged_ = true;
        const OnlineCode* c = OnlineCode::of(engine());
        // A match without a code has no rendezvous and counts as direct.
        const bool relayed = c && c->rendezvous().stage() == net::Rendezvous::Stage::Connected &&
                             c->rendezvous().path() == net::Rendezvous::Path::Relayed;
        engine().events().emit("online_path",
                               {{"path", relayed ? "relayed" : "direct"},
                                {"by_code", c && c->rendezvous().stage() == net::Rendezvous::Stage::Connected},
                                {"rtt_ms", static_cast<std::int64_t>(s->stats().roundTripMs)}});
      }
      lobby(*s);
    } else if (s->phase() == Phase::Starting && s->role() == OnlineSession::Role::Guest) {
      // The guest's bot plays seat 1; the host's was given seat 0 in lobby.
      if (auto* bot = engine().findSystem<AutoPlay>()) bot->onlySeat(1);
    }
  }
  // Redrawn each frame because the session, the rendezvous and the beacon change without a key
  // being pressed.
  show();
}

// Why no link could be made; `what` is the port or the address it was for.
std::string OnlineMenu::failureText(Engine& engine, net::NetLink::Failure failure, const std::string& what) {
  using F = net::NetLink::Failure;
  switch (failure) {
    case F::PortTaken:
      return text(engine, "online.net.port") + what + text(engine, "online.net.port_taken");
    case F::NoSuchAddress:
      return text(engine, "online.net.no_address") + what;
    case F::NoSocket:
      return text(engine, "online.net.no_socket");
    default:
      return text(engine, "online.net.no_network");
  }
}

// Calling an empty std::function throws, which is why Host, joinByCode and connect return early
// when hooks is not set. Without an OnlineNetcode service the scene's own netcode stands.
OnlineHooks OnlineMenu::sessionHooks() const {
  OnlineHooks h = hooks();
  if (const OnlineNetcode* n = engine().services().get<OnlineNetcode>()) h.netcode = n->netcode;
  return h;
}

// Why a session was refused or failed, in the player's words.
std::string OnlineMenu::whyText(Engine& engine, const OnlineSession& s) {
  using R = OnlineSession::Reason;
  switch (s.reason()) {
    case R::OtherVersion:
      // An empty detail means there is no version to show, so the general wording is used.
      if (s.detail().empty()) return text(engine, "online.why.other_protocol");
      return text(engine, "online.why.version_theirs") + upper(s.detail()) + text(engine, "online.why.version_ours") +
             PA_VERSION;
    // The detail becomes part of a text key, "teams" giving "online.why.other_teams", so it is
    // first compared with the three words that have such a text; anything else gets the general
    // line.
    case R::OtherData:
      // The part that differs, when the session could name it.
      if (s.detail() == "teams" || s.detail() == "clips" || s.detail() == "rigs")
        return text(engine, "online.why.other_" + s.detail());
      return text(engine, "online.why.other_data");
    case R::Unidentified:
      return text(engine, "online.why.unidentified");
    case R::LeftEarly:
      return text(engine, "online.why.left_early");
    case R::PeerRefused: {
      // The other side's own line, as its game worded it, without its "refused: " (the
      // screen says that already).
      std::string line = s.detail();
      // The prefix has nine characters and is matched in lower case, so it is cut before the line
      // is put in capitals.
      if (line.rfind("refused: ", 0) == 0) line.erase(0, 9);
      return upper(line);
    }
    case R::NoAnswer:
      return text(engine, "online.why.no_answer");
    case R::NotStartable:
      return text(engine, "online.why.not_startable");
    case R::NoGuest:
      return text(engine, "online.why.no_guest");
    case R::OtherNetcode:
      // Any detail other than "lockstep" is worded as rollback.
      return text(engine, s.detail() == "lockstep" ? "online.why.netcode_lockstep" : "online.why.netcode_rollback");
    case R::NoSnapshot:
      return text(engine, "online.why.no_snapshot");
    default:
      return {};
  }
}

// Refused and failed ends add the reason from whyText; a match that was finished or has not ended
// gives an empty text.
std::string OnlineMenu::endText(Engine& engine, const OnlineSession& s) {
  using End = OnlineSession::End;
  switch (s.end()) {
    case End::Lost:
      return text(engine, "online.end.lost");
    case End::Left:
      return text(engine, "online.end.left");
    case End::PeerLeft:
      return text(engine, "online.end.peer_left");
    case End::Desync:
      return text(engine, "online.end.desync");
    case End::Refused:
      return text(engine, "online.end.refused") + whyText(engine, s);
    case End::Failed:
      return text(engine, "online.end.failed") + whyText(engine, s);
    case End::None:
    case End::Finished:
      break;
  }
  return {};
}

void OnlineMenu::show() {
  Engine& e = engine();
  OnlineSession* s = session(e);
  auto say = [&](const char* key) { return text(e, key); };
  // The four texts start afresh on each call, so a line that a page does not set comes out blank
  // instead of keeping the last page's words.
  std::string h = say("online.heading"), b, st, hi;
  switch (mode) {
    case Mode::Choose:
      b = (hostChosen ? "> " + say("online.host") + " <" : say("online.host")) + "          " +
          (hostChosen ? say("online.join") : "> " + say("online.join") + " <");
      hi = say("online.choose_hint");
      break;
    case Mode::Typing: {
      h = say("online.join");
      b = say("online.address") + upper(address) + "_";
      hi = say(replaceTyped_ ? "online.type_again_hint" : "online.type_hint");
      const auto hosts = beacon_ && beaconListens_ ? beacon_->hosts() : std::vector<net::LanBeacon::Host>{};
      if (!hosts.empty()) {
        // With nothing picked, or an index past the end of a shorter list, the first host is
        // shown.
        const std::size_t i = picked_ >= 0 && picked_ < static_cast<int>(hosts.size()) ? picked_ : 0;
        std::string team, stadiumText;
        for (const auto& [k, v] : hosts[i].said.fields) {
          if (k == "team" && validTeam(v)) team = upper(teamText(e, v));
          // The value comes from another machine, so only a single digit from 1 to 5 is accepted:
          // "3" gives '3' - '0' = 3.
          if (k == "stadium" && v.size() == 1 && v[0] >= '1' && v[0] <= '5' && stadiumName)
            stadiumText = stadiumName(v[0] - '0');
        }
        st = say("online.lan.found") + (team.empty() ? "?" : team) +
             (stadiumText.empty() ? "" : say("online.at") + stadiumText) + " (" + hosts[i].address + ")   " +
             std::to_string(i + 1) + "/" + std::to_string(hosts.size());
        hi = say(picked_ >= 0 ? "online.lan.picked_hint" : "online.lan.hint");
      }
      break;
    } break;
    case Mode::Hosting: {
      h = say("online.hosting") + std::to_string(s ? s->port() : 0);
      std::string list;
      for (const auto& a : net::localAddresses()) list += (list.empty() ? "" : "   ") + a;
      b = say("online.this_machine") + list;
      // A peer refused (or gone before it said who it is): the host says why and waits for the
      // next one.
      if (!s || s->reason() == OnlineSession::Reason::None) {
        st = say("online.waiting_peer");
      } else {
        st = (s->reason() == OnlineSession::Reason::LeftEarly ? "" : say("online.end.refused")) + whyText(e, *s);
      }
      hi = say("online.host_hint");
      // A lobby error replaces the status line, and so does the wait for a code. Once the code is
      // known it takes over the heading, and the line about the waiting or refused guest stays.
      if (const OnlineCode* c = OnlineCode::of(e); c && c->isHost()) {
        const std::string code = c->rendezvous().code();
        if (!c->errorText().empty()) {
          st = c->errorText();
        } else if (!code.empty()) {
          h = say("online.code.heading") + code;
          b += say("online.code.port") + std::to_string(s ? s->port() : 0);
          hi = say("online.code.host_hint");
        } else {
          st = say("online.code.asking");
        }
      } else if (!request_.host || request_.hostCode) {
        // A code was wanted, by the same test as in Host, but no rendezvous could be started.
        st = say("online.code.no_lobby_host");
      }
      break;
    }
    case Mode::Connecting:
      h = say("online.joining");
      b = code_.empty() || s ? say("online.connecting") + upper(code_.empty() ? address : code_) + "..."
                             : say("online.code.finding") + code_ + "...";
      hi = say("online.esc_back");
      break;
    case Mode::Lobby: {
      const bool host = s && s->role() == OnlineSession::Role::Host;
      // The host is the home side on both screens, so the two machines show the same pairing.
      const std::string home = host ? localTeam : remote("team");
      const std::string away = host ? remote("team") : localTeam;
      int n = stadium;
      if (!host) {
        const std::string r = remote("stadium");
        // The guest shows the host's stadium, and 1 until a usable value has come.
        n = r.size() == 1 && r[0] >= '1' && r[0] <= '5' ? r[0] - '0' : 1;
      }
      auto team = [&](const std::string& t) { return t.empty() ? std::string("?") : upper(teamText(e, t)); };
      h = team(home) + say("online.vs") + team(away) + say("online.at") +
          (stadiumName ? stadiumName(n) : std::to_string(n));
      b = say(host ? "online.you_home" : "online.you_visitors") + team(localTeam);
      if (s && s->stats().roundTripMs > 0) {
        const OnlineCode* c = OnlineCode::of(e);
        const bool byCode = c && c->rendezvous().stage() == net::Rendezvous::Stage::Connected;
        b += "   -   " + (byCode ? c->pathText() : say("online.path.direct")) + ", " +
             std::to_string(s->stats().roundTripMs) + say("online.path.ms");
      }
      st = say(s && s->localReady() ? "online.you_ready" : "online.press_ready") + "   -   " +
           say(s && s->remoteReady() ? "online.other_ready" : "online.other_choosing");
      hi = say(host ? "online.lobby_hint_host" : "online.lobby_hint_guest");
      break;
    }
    case Mode::Message:
      b = message_;
      hi = say("online.message_hint");
      break;
  }
  // Each text is optional; a scene may leave any of them out.
  if (heading) heading->text = h;
  if (body) body->text = b;
  if (status) status->text = st;
  if (hint) hint->text = hi;
  // Only the buttons that do something on this page.
  const bool lobbyPage = mode == Mode::Lobby;
  const bool hostSide = s && s->role() == OnlineSession::Role::Host;
  for (GameObject* o : choiceButtons) {
    // The last choice button stays on while typing because it also connects; back() is reached
    // only inside the loop, so the list is not empty there.
    if (o) o->setActive(mode == Mode::Choose || (mode == Mode::Typing && o == choiceButtons.back()));
  }
  for (GameObject* o : lobbyButtons) {
    // The stadium button is hidden from a guest, who has no say in the stadium.
    if (o) o->setActive(lobbyPage && (hostSide || o != stadiumButton));
  }
}

}  // namespace pa
