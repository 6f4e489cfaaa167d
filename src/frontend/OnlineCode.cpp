/*
 * Wraps a net::Rendezvous in an engine system, so that two machines can be brought together by a
 * code while frames go on. host() and join() build the options from the settings, create the
 * rendezvous and register the system; beginFrame() then polls its stage each frame and reports the
 * code and the outcome as events. of() finds the running system, errorText() and pathText() put
 * its result into words, and drop() reports a last time before removing it.
 */
#include "frontend/OnlineCode.h"

#include <chrono>
#include <thread>

#include "platform/net/LobbyProtocol.h"
#include "platform/net/NetLink.h"
#include "platform/persist/SettingsStore.h"
#include "texts/Texts.h"

namespace pa {

namespace {
// A headless run waiting for the rendezvous looks again after this (real time), rather than
// running empty frames as fast as it can.
constexpr auto kBlockingPause = std::chrono::milliseconds(2);

// These names serve both as event values and as endings of the text keys in errorText(), so a
// changed name needs its text entry changed too.
const char* errorName(net::Rendezvous::Error e) {
  using E = net::Rendezvous::Error;
  switch (e) {
    case E::None:
      return "none";
    case E::NoLobby:
      return "no_lobby";
    case E::CodeUnknown:
      return "code_unknown";
    case E::HostFull:
      return "host_full";
    case E::OtherVersion:
      return "other_version";
    case E::TooManyTries:
      return "too_many_tries";
    case E::Expired:
      return "expired";
    case E::LobbyFailed:
      return "lobby_failed";
    case E::NoPath:
      return "no_path";
  }
  return "none";
}
}  // namespace

std::optional<net::RendezvousOptions> OnlineCode::options(Engine& engine, bool relayOnly) {
  net::RendezvousOptions o;
  o.lobbyPort = net::lobby::kDefaultPort;
  // 253 characters is the longest a DNS name can be. A bad address ends here, and host() and
  // join() then return nullptr with no system added.
  if (!net::splitAddress(engine.settings().getString(kLobbyKey, kDefaultLobby), o.lobbyHost, o.lobbyPort) ||
      o.lobbyHost.size() > 253) {
    return std::nullopt;
  }
  o.version = PA_VERSION;
  o.relayOnly = relayOnly;
  return o;
}

OnlineCode::OnlineCode(Engine& engine, std::unique_ptr<net::Rendezvous> rendezvous, bool host, bool blocking)
    : engine_(engine), rendezvous_(std::move(rendezvous)), host_(host), blocking_(blocking) {}

// The engine gets the shared pointer and the caller a plain one, which must not be used after
// drop(). A host never blocks its frames.
OnlineCode* OnlineCode::host(Engine& engine, std::uint16_t port, bool relayOnly) {
  const auto o = options(engine, relayOnly);
  if (!o) return nullptr;
  auto code = std::make_shared<OnlineCode>(engine, net::Rendezvous::host(*o, port), true, false);
  engine.addSystem(code);
  return code.get();
}

OnlineCode* OnlineCode::join(Engine& engine, const std::string& code, bool relayOnly, bool blocking) {
  const auto o = options(engine, relayOnly);
  if (!o) return nullptr;
  auto system = std::make_shared<OnlineCode>(engine, net::Rendezvous::join(*o, code), false, blocking);
  engine.addSystem(system);
  return system.get();
}

OnlineCode* OnlineCode::of(Engine& engine) {
  return engine.findSystem<OnlineCode>();
}

void OnlineCode::drop(Engine& engine) {
  if (OnlineCode* c = of(engine)) {
    // log() emits each event once, so this adds only what beginFrame() has not yet reported.
    c->log();  // what it came to, even when it ended this frame
    engine.removeSystem(c);
  }
}

std::string OnlineCode::errorText() const {
  using E = net::Rendezvous::Error;
  const E e = rendezvous_->error();
  switch (e) {
    case E::None:
      return {};
    // The other side's version goes between two texts; the remaining errors need one, such as
    // "online.code.host_full" for HostFull.
    case E::OtherVersion:
      return text(engine_, "online.code.version") + rendezvous_->otherVersion() +
             text(engine_, "online.code.version_end");
    default:
      return text(engine_, std::string("online.code.") + errorName(e));
  }
}

// Whatever is not Relayed reads as direct, so the answer means something only once the stage is
// Connected.
std::string OnlineCode::pathText() const {
  return text(engine_,
              rendezvous_->path() == net::Rendezvous::Path::Relayed ? "online.path.relayed" : "online.path.direct");
}

void OnlineCode::beginFrame(float) {
  using Stage = net::Rendezvous::Stage;
  const Stage stage = log();
  // The pause ends with the rendezvous: once connected or failed, frames run at full speed again.
  if (blocking_ && stage != Stage::Connected && stage != Stage::Failed) std::this_thread::sleep_for(kBlockingPause);
}

net::Rendezvous::Stage OnlineCode::log() {
  using Stage = net::Rendezvous::Stage;
  const Stage stage = rendezvous_->stage();
  // The code may still be empty in early frames, so the flag is set only when there is one to
  // report. A joining side never reports it.
  if (!codeLogged_ && host_ && !rendezvous_->code().empty()) {
    codeLogged_ = true;
    engine_.events().emit("online_code", {{"code", rendezvous_->code()}, {"seconds", rendezvous_->codeSeconds()}});
  }
  if (!endLogged_ && (stage == Stage::Connected || stage == Stage::Failed)) {
    endLogged_ = true;
    if (stage == Stage::Connected) {
      engine_.events().emit("online_code_path",
                            {{"path", rendezvous_->path() == net::Rendezvous::Path::Relayed ? "relayed" : "direct"},
                             {"pair", rendezvous_->pathDetail()}});
    } else {
      engine_.events().emit("online_code_error", {{"error", errorName(rendezvous_->error())}});
    }
  }
  return stage;
}

}  // namespace pa
