#include "platform/session/OnlineSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/session/ReplayLibrary.h"
#include "platform/session/ReplayPlayer.h"
#include "platform/session/ReplayRecorder.h"

namespace pa {

namespace {

const char* endName(OnlineSession::End e) {
  switch (e) {
    case OnlineSession::End::None:
      return "none";
    case OnlineSession::End::Refused:
      return "refused";
    case OnlineSession::End::Failed:
      return "failed";
    case OnlineSession::End::Lost:
      return "lost";
    case OnlineSession::End::Left:
      return "left";
    case OnlineSession::End::PeerLeft:
      return "peer_left";
    case OnlineSession::End::Desync:
      return "desync";
    case OnlineSession::End::Finished:
      return "finished";
  }
  return "none";
}

std::string hex16(std::uint64_t v) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string t(16, '0');
  for (int i = 0; i < 16; ++i) t[static_cast<std::size_t>(15 - i)] = kHex[(v >> (4 * i)) & 15u];
  return t;
}

}  // namespace

std::shared_ptr<OnlineSession> OnlineSession::host(Engine& engine, OnlineHooks hooks, std::uint16_t port,
                                                   std::string& error) {
  auto link = net::NetLink::listen(port, error);
  if (!link) return nullptr;
  return std::shared_ptr<OnlineSession>(new OnlineSession(engine, std::move(hooks), Role::Host, std::move(link), port));
}

std::shared_ptr<OnlineSession> OnlineSession::join(Engine& engine, OnlineHooks hooks, const std::string& address,
                                                   std::uint16_t port, std::string& error) {
  auto link = net::NetLink::connect(address, port, error);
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
  if (!link_) return;
  // The game quits (the window closed) with a match or its choices going: the other side
  // learns it at once instead of after ten quiet seconds.
  if (phase_ != Phase::Over) send(netmsg::Leave{});
  link_->close(phase_ != Phase::Over ? 100 : 0);
}

double OnlineSession::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

int OnlineSession::delayFor(std::uint32_t roundTripMs, std::uint32_t varianceMs) {
  // A press must reach the other side within the delay: half the round trip, twice its
  // variation, and the tick it waits to be sent.
  const double ms = roundTripMs / 2.0 + 2.0 * varianceMs;
  const int ticks = static_cast<int>(std::ceil(ms / (1000.0 / replay::kTicksPerSecond))) + 1;
  return std::clamp(ticks, Lockstep::kMinDelay, Lockstep::kMaxDelay);
}

void OnlineSession::send(const netmsg::Message& m, net::Channel channel) {
  if (link_ && link_->send(channel, netmsg::encode(m))) lastSaid_ = now();
}

std::uint16_t OnlineSession::validBits() const {
  const std::size_t n = std::min<std::size_t>(hooks_.sideNames[0].size(), 16);
  return static_cast<std::uint16_t>((1u << n) - 1u);
}

void OnlineSession::setLocalFields(const Fields& fields) {
  if (fields == localFields_) return;
  localFields_ = fields;
  if (phase_ == Phase::Lobby) send(netmsg::Setup{localFields_});
}

void OnlineSession::setReady(bool ready) {
  if (ready == localReady_) return;
  localReady_ = ready;
  if (phase_ == Phase::Lobby) send(netmsg::Ready{localReady_});
}

bool OnlineSession::start(const replay::Header& header) {
  if (role_ != Role::Host || phase_ != Phase::Lobby || !localReady_ || !remoteReady_) return false;
  delay_ = delayFor(link_->roundTripMs(), link_->roundTripVarianceMs());
  send(netmsg::Delay{0, static_cast<std::uint8_t>(delay_)});
  send(netmsg::Start{replay::headerText(header)});
  agreed_ = header;
  phase_ = Phase::Starting;
  engine_.scenes().loadScene(header.sceneName);
  return true;
}

bool OnlineSession::waiting() const {
  return phase_ == Phase::Playing && waitingSince_ >= 0.0 && now() - waitingSince_ >= waitNotice_;
}

void OnlineSession::leave() {
  if (phase_ == Phase::Over) return;
  send(netmsg::Leave{});
  finish(End::Left, "you left the match");
}

OnlineSession::Stats OnlineSession::stats() const {
  Stats s;
  s.ticks = ticks_;
  s.waitedTicks = waitedTicks_;
  s.badPackets = bad_;
  s.droppedPackets = link_ ? link_->dropped() : 0;
  s.conflicts = lockstep_ ? lockstep_->conflicts() : 0;
  s.roundTripMs = link_ ? link_->roundTripMs() : 0;
  return s;
}

void OnlineSession::finish(End end, std::string message) {
  if (phase_ == Phase::Over) return;
  const bool inMatch = lockstep_.has_value();
  end_ = end;
  message_ = std::move(message);
  phase_ = Phase::Over;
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
  if (quitWhenOver_) engine_.requestQuit(exitCode(end));
}

void OnlineSession::refused(const std::string& line) {
  if (role_ == Role::Guest) {
    finish(End::Refused, line);
    return;
  }
  // The host tells why and waits for the next peer.
  message_ = line;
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
    send(netmsg::Hello{netmsg::kProtocol, hooks_.gameVersion, hooks_.dataHash});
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
      finish(End::Failed, "no answer from the host");
    } else if (!peerDone_) {
      finish(End::Lost, "connection lost");
    }
  }
}

void OnlineSession::handle(const net::Packet& packet) {
  const auto decoded = netmsg::decode(packet.bytes);
  if (!decoded) {
    ++bad_;
    return;
  }
  const netmsg::Message& m = *decoded;
  bool ok = true;
  if (const auto* hello = std::get_if<netmsg::Hello>(&m)) {
    if (helloOk_) {
      ok = false;
    } else if (hello->protocol != netmsg::kProtocol || hello->gameVersion != hooks_.gameVersion) {
      const std::string theirs =
          hello->protocol != netmsg::kProtocol ? "another version" : "version " + hello->gameVersion;
      send(netmsg::Refuse{"refused: the other side runs version " + hooks_.gameVersion + ", this one " +
                          (hello->protocol != netmsg::kProtocol ? "another" : hello->gameVersion)});
      const std::string line = "refused: the other side runs " + theirs + ", this one version " + hooks_.gameVersion;
      refused(line);
      return;
    } else if (hello->dataHash != hooks_.dataHash) {
      send(netmsg::Refuse{"refused: the other side has other team files"});
      refused("refused: the other side has other team files");
      return;
    } else {
      helloOk_ = true;
      message_.clear();
      phase_ = Phase::Lobby;
      engine_.events().emit("online", {{"what", "connected"}, {"peer", link_->peerAddress()}});
      send(netmsg::Setup{localFields_});
      send(netmsg::Ready{localReady_});
    }
  } else if (const auto* refuse = std::get_if<netmsg::Refuse>(&m)) {
    // Only an answer to this side's Hello; a host refused by a peer waits for the next one.
    if (helloOk_) {
      ok = false;
    } else {
      refused(refuse->reason);
      return;
    }
  } else if (const auto* setup = std::get_if<netmsg::Setup>(&m)) {
    ok = phase_ == Phase::Lobby;
    if (ok) {
      remoteFields_ = setup->fields;
      remoteFieldsKnown_ = true;
    }
  } else if (const auto* ready = std::get_if<netmsg::Ready>(&m)) {
    ok = phase_ == Phase::Lobby;
    if (ok) remoteReady_ = ready->ready;
  } else if (const auto* delay = std::get_if<netmsg::Delay>(&m)) {
    if (role_ == Role::Host) {
      ok = false;
    } else if (phase_ == Phase::Lobby) {
      delay_ = std::clamp<int>(delay->ticks, Lockstep::kMinDelay, Lockstep::kMaxDelay);
    } else if (phase_ == Phase::Playing && lockstep_ && delay->at >= lockstep_->next() &&
               delay->at <= lockstep_->next() + Lockstep::kWindow) {
      lockstep_->setDelay(delay->at, delay->ticks);
    } else {
      ok = false;
    }
  } else if (const auto* start = std::get_if<netmsg::Start>(&m)) {
    ok = role_ == Role::Guest && phase_ == Phase::Lobby && helloOk_;
    if (ok) {
      std::string error;
      auto parsed = replay::parseReplay(
          start->header, hooks_.gameVersion, [](std::string_view) { return false; }, error);
      const SceneEntry* scene = parsed ? engine_.scenes().resolve(parsed->header.sceneName) : nullptr;
      ok = parsed && scene && scene->buildIndex == parsed->header.sceneIndex && parsed->header.held.empty() &&
           parsed->header.axes.empty() && hooks_.replay.records &&
           hooks_.replay.records(parsed->header.sceneIndex, parsed->header.sceneName);
      if (ok) {
        agreed_ = parsed->header;
        phase_ = Phase::Starting;
        engine_.scenes().loadScene(agreed_->sceneName);
      } else {
        send(netmsg::Leave{});
        finish(End::Failed, "the host's match could not be started here");
        return;
      }
    }
  } else if (const auto* inputs = std::get_if<netmsg::Inputs>(&m)) {
    // Inputs may arrive before this side has built the match; they are sent again.
    if (phase_ == Phase::Playing && lockstep_) {
      ok = lockstep_->take(*inputs);
    } else {
      ok = phase_ == Phase::Starting;
    }
  } else if (const auto* hash = std::get_if<netmsg::Hash>(&m)) {
    ok = phase_ == Phase::Playing && remoteHashes_.size() < 100000;
    if (ok) {
      remoteHashes_.emplace_back(hash->second, hash->value);
      for (const auto& [second, value] : localHashes_) {
        if (second == hash->second && value != hash->value) {
          finish(End::Desync,
                 "the match went out of step at second " + std::to_string(second) + "; both replays are kept");
          return;
        }
      }
    }
  } else if (std::holds_alternative<netmsg::Leave>(m)) {
    if (role_ == Role::Host && !helloOk_) {
      // A peer that goes before the handshake ends nothing: the host waits for the next.
      refused("the other side left before the handshake");
      return;
    }
    finish(End::PeerLeft, "the other side left the match");
    return;
  } else if (const auto* done = std::get_if<netmsg::Done>(&m)) {
    ok = phase_ == Phase::Playing;
    if (ok) {
      peerDone_ = true;
      peerDoneTick_ = done->tick;
    }
  }
  if (!ok) {
    ++bad_;
    return;
  }
  lastHeard_ = now();
}

void OnlineSession::sendInputs(net::Channel channel) {
  const netmsg::Inputs out = lockstep_->outgoing();
  if (!out.frames.empty()) send(out, channel);
}

std::uint16_t OnlineSession::localFrame() const {
  const Input& input = engine_.input();
  const int slot = role_ == Role::Host ? 0 : 1;
  std::uint16_t f = 0;
  const std::size_t n = std::min<std::size_t>({hooks_.sideNames[0].size(), hooks_.sideNames[1].size(), 16});
  for (std::size_t i = 0; i < n; ++i) {
    if (input.heldAside(hooks_.sideNames[0][i]) || input.heldAside(hooks_.sideNames[slot][i])) {
      f = static_cast<std::uint16_t>(f | (1u << i));
    }
  }
  return f;
}

void OnlineSession::applyFrames() {
  Input& input = engine_.input();
  for (int slot = 0; slot < 2; ++slot) {
    const std::uint16_t f = lockstep_->frame(slot);
    const auto& names = hooks_.sideNames[slot];
    for (std::size_t i = 0; i < names.size() && i < 16; ++i) input.setButton(names[i], (f >> i) & 1u, Input::Net);
  }
}

void OnlineSession::reviewDelay() {
  const int wanted = delayFor(link_->roundTripMs(), link_->roundTripVarianceMs());
  if (wanted == lockstep_->delay()) return;
  const std::int64_t at = lockstep_->next() + kDelayLead;
  lockstep_->setDelay(at, wanted);
  send(netmsg::Delay{static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(wanted)});
  engine_.events().emit("online_delay", {{"tick", at}, {"delay", wanted}});
}

void OnlineSession::beginFrame(float) {
  if (phase_ == Phase::Over) return;
  const bool held = engine_.held();
  pump(blocking_ && (held || phase_ != Phase::Playing) ? 1 : 0);
  if (phase_ == Phase::Over) return;
  const double t = now();
  if (phase_ == Phase::Connecting && t > lostAfter_) {
    finish(End::Failed, "no answer from the host");
    return;
  }
  if (phase_ != Phase::Waiting && phase_ != Phase::Connecting && t - lastHeard_ > lostAfter_) {
    finish(End::Lost, "connection lost");
    return;
  }
  if (role_ == Role::Host && phase_ == Phase::Waiting && helloSent_ && t - connectedAt_ > kLostAfter) {
    // A peer that connects and never says who it is would keep the only place taken.
    refused("the other side did not say who it is");
    return;
  }
  if (phase_ != Phase::Playing) {
    if (phase_ == Phase::Lobby && t - lastSaid_ > kAliveEvery) send(netmsg::Alive{});
    return;
  }
  lockstep_->capture(localFrame());
  // New frames go at once; while nothing changes (held) they are repeated once a tick's time,
  // so a lost packet is made good without flooding the other side.
  if (lockstep_->localLast() != lastSentFrame_ || t - lastInputsSent_ >= 1.0 / replay::kTicksPerSecond) {
    sendInputs();
    lastSentFrame_ = lockstep_->localLast();
    lastInputsSent_ = t;
  }
  if (!held) applyFrames();
}

void OnlineSession::afterInput() {
  if (phase_ != Phase::Playing || !lockstep_) return;
  ranTick_ = true;
  const std::int64_t tick = lockstep_->next();
  if (tick <= 1 || (tick - 1) % replay::kTicksPerSecond != 0 || !hooks_.replay.stateHash) return;
  const std::int64_t second = (tick - 1) / replay::kTicksPerSecond;
  const std::uint64_t value = hooks_.replay.stateHash(engine_);
  localHashes_.emplace_back(second, value);
  send(netmsg::Hash{static_cast<std::uint32_t>(second), value});
  engine_.events().emit("online_hash", {{"second", second}, {"hash", hex16(value)}});
  for (const auto& [s, v] : remoteHashes_) {
    if (s == second && v != value) {
      finish(End::Desync, "the match went out of step at second " + std::to_string(second) + "; both replays are kept");
      return;
    }
  }
}

void OnlineSession::endFrame() {
  if (phase_ != Phase::Playing || !lockstep_) return;
  if (ranTick_) {
    ranTick_ = false;
    lockstep_->advance();
    ++ticks_;
    // The first review comes early: the round trip measured before the match is ENet's first
    // guess more than a measure.
    if (role_ == Role::Host && (ticks_ == kFirstDelayReview || ticks_ % kDelayReview == 0)) reviewDelay();
  }
  pump(0);
  if (phase_ != Phase::Playing) return;
  if (lockstep_->ready()) {
    if (engine_.held()) engine_.setHeld(false);
    waitingSince_ = -1.0;
    return;
  }
  if (!engine_.held()) {
    engine_.setHeld(true);
    if (ticks_ > 0) ++waitedTicks_;
    waitingSince_ = now();
  }
  if (peerDone_ && lockstep_->next() > peerDoneTick_) {
    finish(End::Desync, "the other side's match ended at another moment; both replays are kept");
  }
}

void OnlineSession::scenePreparing(int buildIndex, const std::string& name) {
  if (phase_ != Phase::Starting || !agreed_ || agreed_->sceneIndex != buildIndex || agreed_->sceneName != name) return;
  const replay::Header& h = *agreed_;
  engine_.random().setState(h.seed);
  savedState_ = hooks_.replay.state ? hooks_.replay.state(engine_) : std::vector<replay::StateValue>{};
  savedStore_ = engine_.replaceSettings(ReplayPlayer::settingsFor(h));
  if (hooks_.replay.restoreState) hooks_.replay.restoreState(engine_, h.state);
  Input& input = engine_.input();
  input.resetState();
  input.setSourceFilter(Input::Net);
  lockstep_.emplace(role_ == Role::Host ? 0 : 1, delay_, validBits());
  phase_ = Phase::Playing;
  lastHeard_ = now();
  waitingSince_ = now();
  engine_.setHeld(true);
  engine_.events().emit("online", {{"what", "match"}, {"scene", name}, {"delay", delay_}});
}

void OnlineSession::afterMatch() {
  if (savedStore_) engine_.replaceSettings(std::move(savedStore_));
  if (hooks_.replay.restoreState) hooks_.replay.restoreState(engine_, savedState_);
  Input& input = engine_.input();
  input.clearSource(Input::Net);
  input.setSourceFilter(~0u);
  engine_.setHeld(false);
}

void OnlineSession::sceneUnloading(Scene&) {
  if (!lockstep_) return;
  if (phase_ == Phase::Playing) {
    // The match's own end, the same tick on both machines: what this side pressed last goes
    // reliably with the goodbye, so the other side can play to the end too.
    sendInputs(net::Channel::Reliable);
    send(netmsg::Done{static_cast<std::uint32_t>(lockstep_->next() - 1)});
    end_ = End::Finished;
    phase_ = Phase::Over;
    engine_.events().emit("online", {{"what", "finished"}, {"message", ""}});
  }
  const Stats s = stats();
  engine_.events().emit("online_end", {{"end", endName(end_)},
                                       {"ticks", s.ticks},
                                       {"waited", s.waitedTicks},
                                       {"delay", lockstep_->delay()},
                                       {"rtt_ms", static_cast<std::int64_t>(s.roundTripMs)},
                                       {"bad", static_cast<std::int64_t>(s.badPackets)},
                                       {"dropped", static_cast<std::int64_t>(s.droppedPackets)},
                                       {"conflicts", static_cast<std::int64_t>(s.conflicts)}});
  afterMatch();
  lockstep_.reset();
  if (end_ == End::Desync) {
    if (auto* recorder = engine_.findSystem<ReplayRecorder>(); recorder && !recorder->path().empty()) {
      const std::string kept = ReplayLibrary::setKept(recorder->path(), true);
      engine_.events().emit("online", {{"what", "kept"}, {"file", kept}});
    }
  }
  // What is still queued (the goodbye, the last hash) reaches the other side first.
  link_->close(end_ == End::Lost ? 0 : 200);
  if (quitWhenOver_) engine_.requestQuit(exitCode(end_));
}

}  // namespace pa
