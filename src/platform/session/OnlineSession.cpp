// OnlineSession: its making, the connection and what arrives on it, the frame's timeouts and
// how it ends. The handshake and lobby, the input delay and the match in lockstep have files
// of their own (OnlineHandshake.cpp, OnlineDelay.cpp, OnlineLockstep.cpp).
#include "platform/session/OnlineSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pa {

namespace {
// "30", "2.5": a wait as the person gave it.
std::string secondsText(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}
}  // namespace

const char* OnlineSession::endName(End e) {
  switch (e) {
    case End::None:
      return "none";
    case End::Refused:
      return "refused";
    case End::Failed:
      return "failed";
    case End::Lost:
      return "lost";
    case End::Left:
      return "left";
    case End::PeerLeft:
      return "peer_left";
    case End::Desync:
      return "desync";
    case End::Finished:
      return "finished";
  }
  return "none";
}

int OnlineSession::exitCode(End end, Reason why) {
  switch (end) {
    case End::None:
    case End::Finished:
      return kExitFinished;
    case End::Refused:
      return kExitRefused;
    case End::Lost:
      return kExitLost;
    case End::Left:
      return kExitLeft;
    case End::PeerLeft:
      return kExitPeerLeft;
    case End::Desync:
      return kExitOutOfStep;
    case End::Failed:
      break;
  }
  switch (why) {
    case Reason::NoAnswer:
      return kExitNoAnswer;
    case Reason::NoGuest:
      return kExitNoGuest;
    case Reason::NotStartable:
      return kExitNotStarted;
    default:
      return 1;
  }
}

std::shared_ptr<OnlineSession> OnlineSession::host(Engine& engine, OnlineHooks hooks, std::uint16_t port,
                                                   std::string& error, net::NetLink::Failure* failure) {
  auto link = net::NetLink::listen(port, error, failure);
  if (!link) return nullptr;
  return std::shared_ptr<OnlineSession>(new OnlineSession(engine, std::move(hooks), Role::Host, std::move(link), port));
}

std::shared_ptr<OnlineSession> OnlineSession::join(Engine& engine, OnlineHooks hooks, const std::string& address,
                                                   std::uint16_t port, std::string& error,
                                                   net::NetLink::Failure* failure) {
  auto link = net::NetLink::connect(address, port, error, failure);
  if (!link) return nullptr;
  return std::shared_ptr<OnlineSession>(
      new OnlineSession(engine, std::move(hooks), Role::Guest, std::move(link), port));
}

OnlineSession::OnlineSession(Engine& engine, OnlineHooks hooks, Role role, std::unique_ptr<net::NetLink> link,
                             std::uint16_t port)
    : engine_(engine),
      hooks_(std::move(hooks)),
      role_(role),
      link_(std::move(link)),
      port_(port),
      phase_(role == Role::Host ? Phase::Waiting : Phase::Connecting),
      start_(std::chrono::steady_clock::now()) {
  engine_.events().emit("online", {{"what", role_ == Role::Host ? "hosting" : "joining"}, {"port", int{port_}}});
}

OnlineSession::~OnlineSession() {
  // A rollback asked for and not yet run would come back to a session that is gone.
  if (engine_.rerunPending()) engine_.rerun({}, 0);
  if (!link_) return;
  // The game quits (the window closed) with a match or its choices going: the other side
  // learns it at once instead of after ten quiet seconds.
  if (phase_ != Phase::Over) send(netmsg::Leave{});
  link_->close(phase_ != Phase::Over ? 100 : 0);
}

// Seconds since the session was made. The steady clock keeps a change of the system's time from
// setting off a timeout.
double OnlineSession::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// lastSaid_ moves only when the link took the message, and each message sent puts off the next
// Alive in the lobby.
void OnlineSession::send(const netmsg::Message& m, net::Channel channel) {
  if (link_ && link_->send(channel, netmsg::encode(m))) lastSaid_ = now();
}

void OnlineSession::leave() {
  if (phase_ == Phase::Over) return;
  send(netmsg::Leave{});
  finish(End::Left, Reason::Left, "you left the match");
}

OnlineSession::Stats OnlineSession::stats() const {
  Stats s;
  s.ticks = ticks_;
  s.waitedTicks = waitedTicks_;
  s.badPackets = bad_;
  s.droppedPackets = link_ ? link_->dropped() : 0;
  s.conflicts = lockstep_ ? lockstep_->conflicts() : 0;
  s.roundTripMs = link_ ? link_->roundTripMs() : 0;
  s.heldMs = static_cast<std::int64_t>(std::llround(heldTotal_ * 1000.0));
  s.rollbacks = rollbacks_;
  s.rbDepthMean = rollbacks_ > 0 ? static_cast<double>(depthSum_) / static_cast<double>(rollbacks_) : 0.0;
  s.rbDepthMax = depthMax_;
  if (!resimUs_.empty()) {
    std::vector<std::int64_t> us = resimUs_;
    std::sort(us.begin(), us.end());
    std::int64_t sum = 0;
    for (std::int64_t v : us) sum += v;
    s.resimUsMean = sum / static_cast<std::int64_t>(us.size());
    // The nearest rank: the value 99 % of the frames stay at or under.
    const std::size_t rank = (us.size() * 99 + 99) / 100;
    s.resimUsP99 = us[std::min(rank, us.size()) - 1];
  }
  s.predictMax = predictMax_;
  s.syncSlows = syncSlows_;
  return s;
}

const char* OnlineSession::netcodeName(netmsg::Netcode netcode) {
  return netcode == netmsg::Netcode::Rollback ? "rollback" : "lockstep";
}

void OnlineSession::finish(End end, Reason why, std::string message, std::string detail) {
  if (phase_ == Phase::Over) return;
  const bool inMatch = lockstep_.has_value();
  end_ = end;
  message_ = std::move(message);
  reason_ = why;
  detail_ = std::move(detail);
  phase_ = Phase::Over;
  // Only what is confirmed is told, before how it ended.
  if (inMatch && rollback()) stopHolding();
  engine_.events().emit("online", {{"what", endName(end)}, {"message", message_}});
  // One line for whoever started the run (a window shows it too).
  if (!message_.empty() && end != End::Finished) std::fprintf(stderr, "pitcharcade: online: %s\n", message_.c_str());
  if (inMatch) {
    // The match scene goes; what it borrowed comes back when it is unloaded.
    engine_.setHeld(false);
    engine_.scenes().loadScene(hooks_.titleScene);
    return;
  }
  link_->close(end == End::Lost || end == End::Failed ? 0 : 200);
  if (agreed_ && end != End::Finished) engine_.scenes().loadScene(hooks_.titleScene);
  if (quitWhenOver_) engine_.requestQuit(exitCode(end, why));
}

void OnlineSession::refused(Reason why, const std::string& line, std::string detail) {
  if (role_ == Role::Guest) {
    finish(End::Refused, why, line, std::move(detail));
    return;
  }
  // The host tells why and waits for the next peer.
  message_ = line;
  reason_ = why;
  detail_ = std::move(detail);
  engine_.events().emit("online", {{"what", "refused"}, {"message", line}});
  std::fprintf(stderr, "pitcharcade: online: %s\n", line.c_str());
  link_->close(50);
  link_->waitAgain();
  helloSent_ = false;
  phase_ = Phase::Waiting;
}

void OnlineSession::pump(int waitMs) {
  if (!link_ || phase_ == Phase::Over) return;
  link_->service(waitMs);
  if (link_->state() == net::NetLink::State::Connected && !helloSent_) {
    helloSent_ = true;
    lastHeard_ = now();
    connectedAt_ = lastHeard_;
    netmsg::Hello hello{netmsg::kProtocol, hooks_.gameVersion, hooks_.dataHash, {}, hooks_.netcode};
    for (const auto& part : hooks_.dataParts) hello.dataParts.push_back(part.hash);
    send(hello);
  }
  for (const auto& p : link_->takeReceived()) {
    if (phase_ == Phase::Over) break;
    handle(p);
  }
  if (phase_ == Phase::Over) return;
  if (link_->state() == net::NetLink::State::Closed) {
    if (role_ == Role::Host && !helloOk_) {
      // A peer that went before the handshake: the host waits for the next.
      link_->waitAgain();
      helloSent_ = false;
      phase_ = Phase::Waiting;
    } else if (phase_ == Phase::Connecting) {
      finish(End::Failed, Reason::NoAnswer, "no answer from the host");
    } else if (!peerDone_) {
      finish(End::Lost, Reason::Lost, "connection lost");
    }
  }
}

void OnlineSession::handle(const net::Packet& packet) {
  const auto decoded = netmsg::decode(packet.bytes);
  if (!decoded) {
    ++bad_;
    return;
  }
  const Heard heard = on(*decoded);
  if (heard == Heard::Bad) ++bad_;
  if (heard == Heard::Ok) lastHeard_ = now();
}

OnlineSession::Heard OnlineSession::on(const netmsg::Message& m) {
  if (const auto* x = std::get_if<netmsg::Hello>(&m)) return onHello(*x);
  if (const auto* x = std::get_if<netmsg::Refuse>(&m)) return onRefuse(*x);
  if (const auto* x = std::get_if<netmsg::Setup>(&m)) return onSetup(*x);
  if (const auto* x = std::get_if<netmsg::Ready>(&m)) return onReady(*x);
  if (const auto* x = std::get_if<netmsg::Delay>(&m)) return onDelay(*x);
  if (const auto* x = std::get_if<netmsg::Start>(&m)) return onStart(*x);
  if (const auto* x = std::get_if<netmsg::Inputs>(&m)) return onInputs(*x);
  if (const auto* x = std::get_if<netmsg::Hash>(&m)) return onHash(*x);
  if (std::holds_alternative<netmsg::Leave>(m)) return onLeave();
  if (const auto* x = std::get_if<netmsg::Done>(&m)) return onDone(*x);
  return Heard::Ok;  // Alive: only that the other side is there
}

OnlineSession::Heard OnlineSession::onLeave() {
  if (role_ == Role::Host && !helloOk_) {
    // A peer that goes before the handshake ends nothing: the host waits for the next.
    refused(Reason::LeftEarly, "the other side left before the handshake");
    return Heard::Done;
  }
  finish(End::PeerLeft, Reason::PeerLeft, "the other side left the match");
  return Heard::Done;
}

void OnlineSession::beginFrame(float) {
  if (phase_ == Phase::Over) return;
  const bool held = engine_.held();
  pump(blocking_ && (held || phase_ != Phase::Playing) ? 1 : 0);
  if (phase_ == Phase::Over) return;
  const double t = now();
  if (phase_ == Phase::Connecting && t > lostAfter_) {
    finish(End::Failed, Reason::NoAnswer, "no answer from the host");
    return;
  }
  if (phase_ != Phase::Waiting && phase_ != Phase::Connecting && t - lastHeard_ > lostAfter_) {
    finish(End::Lost, Reason::Lost, "connection lost");
    return;
  }
  if (role_ == Role::Host && phase_ == Phase::Waiting && !helloSent_ && waitLimit_ > 0.0 && t > waitLimit_) {
    finish(End::Failed, Reason::NoGuest, "no guest came in " + secondsText(waitLimit_) + " s");
    return;
  }
  if (role_ == Role::Host && phase_ == Phase::Waiting && helloSent_ && t - connectedAt_ > kLostAfter) {
    // A peer that connects and never says who it is would keep the only place taken.
    refused(Reason::Unidentified, "the other side did not say who it is");
    return;
  }
  if (phase_ != Phase::Playing) {
    if (phase_ == Phase::Lobby && t - lastSaid_ > kAliveEvery) send(netmsg::Alive{});
    return;
  }
  playFrame(t, held);
}

}  // namespace pa
