// OnlineSession in the match: the agreed scene is built from the header on both machines, each
// tick's inputs go both ways through the Lockstep, the engine is held while a tick waits for
// the other side, the state hashes are compared once a second, and the match's own end is
// told to the other side. What rollback does apart from that is in OnlineRollback.cpp.
#include <algorithm>

#include "platform/audio/RerunAudio.h"
#include "platform/session/OnlineSession.h"
#include "platform/session/ReplayLibrary.h"
#include "platform/session/ReplayPlayer.h"
#include "platform/session/ReplayRecorder.h"

namespace pa {

namespace {

std::string hex16(std::uint64_t v) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string t(16, '0');
  for (int i = 0; i < 16; ++i) t[static_cast<std::size_t>(15 - i)] = kHex[(v >> (4 * i)) & 15u];
  return t;
}

}  // namespace

std::uint16_t OnlineSession::validBits() const {
  const std::size_t n = std::min<std::size_t>(hooks_.sideNames[0].size(), 16);
  return static_cast<std::uint16_t>((1u << n) - 1u);
}

bool OnlineSession::waiting() const {
  return phase_ == Phase::Playing && waitingSince_ >= 0.0 && now() - waitingSince_ >= waitNotice_;
}

void OnlineSession::sendInputs(net::Channel channel) {
  netmsg::Inputs out = lockstep_->outgoing();
  if (rollback()) out.lead = static_cast<std::int8_t>(std::clamp<std::int64_t>(lead(), -127, 127));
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

void OnlineSession::playFrame(double t, bool held) {
  lockstep_->capture(localFrame());
  // New frames go at once; while nothing changes (held) they are repeated once a tick's time,
  // so a lost packet is made good without flooding the other side. Rollback repeats them four
  // times as often: its lead changes as the other side's frames come, and time sync reads it.
  const double repeat = (rollback() ? 0.25 : 1.0) / replay::kTicksPerSecond;
  if (lockstep_->localLast() != lastSentFrame_ || t - lastInputsSent_ >= repeat) {
    sendInputs();
    lastSentFrame_ = lockstep_->localLast();
    lastInputsSent_ = t;
  }
  if (held) return;
  if (rollback()) {
    applyGuessedFrames();
  } else {
    applyFrames();
  }
}

OnlineSession::Heard OnlineSession::onInputs(const netmsg::Inputs& inputs) {
  // Inputs may arrive before this side has built the match; they are sent again.
  if (phase_ == Phase::Playing && lockstep_) {
    if (!lockstep_->take(inputs)) return Heard::Bad;
    peerLead_ = inputs.lead;
    return Heard::Ok;
  }
  return phase_ == Phase::Starting ? Heard::Ok : Heard::Bad;
}

OnlineSession::Heard OnlineSession::onHash(const netmsg::Hash& hash) {
  if (phase_ != Phase::Playing || remoteHashes_.size() >= 100000) return Heard::Bad;
  remoteHashes_.emplace_back(hash.second, hash.value);
  for (const auto& [second, value] : localHashes_) {
    if (second == hash.second && value != hash.value) {
      finish(End::Desync, Reason::OutOfStep,
             "the match went out of step at second " + std::to_string(second) + "; both replays are kept",
             std::to_string(second));
      return Heard::Done;
    }
  }
  return Heard::Ok;
}

OnlineSession::Heard OnlineSession::onDone(const netmsg::Done& done) {
  if (phase_ != Phase::Playing) return Heard::Bad;
  peerDone_ = true;
  peerDoneTick_ = done.tick;
  return Heard::Ok;
}

void OnlineSession::afterInput() {
  if (phase_ != Phase::Playing || !lockstep_) return;
  ranTick_ = true;
  const std::int64_t tick = lockstep_->next();
  if (audio_) audio_->setTick(tick);
  if (tick <= 1 || (tick - 1) % replay::kTicksPerSecond != 0 || !hooks_.replay.stateHash) return;
  const std::int64_t second = (tick - 1) / replay::kTicksPerSecond;
  const std::uint64_t value = hooks_.replay.stateHash(engine_);
  // Held back with the tick's other lines in rollback: told once the tick is sure.
  engine_.events().emit("online_hash", {{"second", second}, {"hash", hex16(value)}});
  if (rollback()) {
    // Sent and compared once the tick is confirmed (sendConfirmedHashes).
    hashes_[second] = value;
    return;
  }
  compareHash(second, value);
}

std::uint64_t OnlineSession::compareHash(std::int64_t second, std::uint64_t value) {
  localHashes_.emplace_back(second, value);
  send(netmsg::Hash{static_cast<std::uint32_t>(second), value});
  for (const auto& [s, v] : remoteHashes_) {
    if (s == second && v != value) {
      finish(End::Desync, Reason::OutOfStep,
             "the match went out of step at second " + std::to_string(second) + "; both replays are kept",
             std::to_string(second));
      break;
    }
  }
  return value;
}

void OnlineSession::noteHeld(bool held) {
  // Wall time from a frame that ran no tick to the next that did, once the match has begun.
  if (held && heldSince_ < 0.0 && ticks_ > 0) heldSince_ = now();
  if (!held && heldSince_ >= 0.0) {
    heldTotal_ += now() - heldSince_;
    heldSince_ = -1.0;
  }
}

void OnlineSession::endFrame() {
  if (phase_ != Phase::Playing || !lockstep_) return;
  if (rollback()) {
    rollbackEndFrame();
  } else {
    lockstepEndFrame();
  }
}

void OnlineSession::lockstepEndFrame() {
  noteHeld(!ranTick_);
  if (ranTick_) {
    ranTick_ = false;
    lockstep_->advance();
    ++ticks_;
    reviewOnSchedule();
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
    finish(End::Desync, Reason::EndedApart, "the other side's match ended at another moment; both replays are kept");
  }
}

void OnlineSession::scenePreparing(int buildIndex, const std::string& name) {
  if (phase_ != Phase::Starting || !agreed_ || agreed_->sceneIndex != buildIndex || agreed_->sceneName != name) return;
  const replay::Header& h = *agreed_;
  engine_.random().setState(h.seed);
  savedState_ = hooks_.replay.state ? hooks_.replay.state(engine_) : std::vector<replay::StateValue>{};
  savedStore_ = engine_.replaceSettings(ReplayPlayer::settingsFor(h, engine_.settings(), hooks_.replay));
  if (hooks_.replay.restoreState) hooks_.replay.restoreState(engine_, h.state);
  Input& input = engine_.input();
  input.resetState();
  input.setSourceFilter(Input::Net);
  lockstep_.emplace(role_ == Role::Host ? 0 : 1, delay_, validBits(), minDelay(), maxDelay());
  phase_ = Phase::Playing;
  lastHeard_ = now();
  waitingSince_ = now();
  engine_.setHeld(true);
  engine_.events().emit(
      "online",
      {{"what", "match"}, {"scene", name}, {"delay", lockstep_->delay()}, {"netcode", netcodeName(hooks_.netcode)}});
  if (rollback()) rollbackStart();
}

void OnlineSession::afterMatch() {
  if (audio_) {
    engine_.services().set<AudioBackend>(audio_->inner());
    audio_.reset();
  }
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
    stopHolding();
    engine_.events().emit("online", {{"what", "finished"}, {"message", ""}});
  }
  noteHeld(false);
  const Stats s = stats();
  engine_.events().emit("online_end", {{"end", endName(end_)},
                                       {"ticks", s.ticks},
                                       {"waited", s.waitedTicks},
                                       {"delay", lockstep_->delay()},
                                       {"rtt_ms", static_cast<std::int64_t>(s.roundTripMs)},
                                       {"bad", static_cast<std::int64_t>(s.badPackets)},
                                       {"dropped", static_cast<std::int64_t>(s.droppedPackets)},
                                       {"conflicts", static_cast<std::int64_t>(s.conflicts)},
                                       {"netcode", netcodeName(hooks_.netcode)},
                                       {"held_ms", s.heldMs},
                                       {"rollbacks", s.rollbacks},
                                       {"rb_depth_mean", s.rbDepthMean},
                                       {"rb_depth_max", s.rbDepthMax},
                                       {"resim_us_mean", s.resimUsMean},
                                       {"resim_us_p99", s.resimUsP99},
                                       {"predict_max", s.predictMax},
                                       {"sync_slows", s.syncSlows}});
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
  if (quitWhenOver_) engine_.requestQuit(exitCode(end_, reason_));
}

}  // namespace pa
