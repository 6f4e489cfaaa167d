// OnlineSession in a rollback match: this side's presses play after 0-2 ticks, the other side's
// frames not yet arrived are guessed (its newest known frame), every tick is saved into the
// snapshot ring, and a frame that arrives and differs from its guess sends the match back to
// the tick before it: Engine::rerun restores that snapshot and plays the ticks since again,
// undrawn. What the ticks tell (event lines, the replay's lines, the state hash sent to the
// other side) waits until both sides' frames of the tick are known, and goes out once.
#include <algorithm>

#include "platform/audio/RerunAudio.h"
#include "platform/session/OnlineSession.h"
#include "platform/session/ReplayRecorder.h"

namespace pa {

// A session plays one match: what it keeps of it starts as its members are made.
void OnlineSession::rollbackStart() {
  // From the scene's first line on, the match's events wait for their ticks to be sure.
  engine_.events().setHolding(true);
  marks_[0] = engine_.events().heldMark();
  recorder_ = engine_.findSystem<ReplayRecorder>();
  if (recorder_) recorder_->setConfirming(true);
  if (auto inner = engine_.services().share<AudioBackend>(); inner && !audio_) {
    audio_ = std::make_shared<RerunAudio>(engine_, inner);
    engine_.services().set<AudioBackend>(audio_);
  }
}

void OnlineSession::stopHolding() {
  // What is not confirmed was a guess: its lines are never told, its replay lines never written.
  if (auto it = marks_.find(confirmed_); it != marks_.end()) engine_.events().dropHeldAfter(it->second);
  engine_.events().setHolding(false);
  if (recorder_) {
    recorder_->rewind(confirmed_);
    recorder_->setConfirming(false);
    recorder_ = nullptr;
  }
  if (audio_) audio_->settle();
}

std::int64_t OnlineSession::lead() const {
  return present_ - lockstep_->remoteContiguous();
}

bool OnlineSession::holdsSceneLoad() const {
  // A load asked for in a tick waits for that tick's end (the tick is then the present), and
  // then for every tick up to it to be confirmed: both sides leave after the same tick.
  return phase_ == Phase::Playing && rollback() && (ranTick_ || confirmed_ < present_);
}

void OnlineSession::applyGuessedFrames() {
  Input& input = engine_.input();
  const std::int64_t tick = lockstep_->next();
  const int local = lockstep_->localSlot();
  const std::uint16_t guess = lockstep_->guess(tick);
  guessed_[tick] = guess;
  for (int slot = 0; slot < 2; ++slot) {
    const std::uint16_t f = slot == local ? lockstep_->frameAt(local, tick) : guess;
    const auto& names = hooks_.sideNames[slot];
    for (std::size_t i = 0; i < names.size() && i < 16; ++i) input.setButton(names[i], (f >> i) & 1u, Input::Net);
  }
}

void OnlineSession::rerunFrame() {
  if (phase_ == Phase::Playing && rollback()) applyGuessedFrames();
}

bool OnlineSession::saveTick() {
  std::string why;
  if (!ring_.save(engine_, present_, why)) {
    // The other side learns it at once, not as a quiet line.
    send(netmsg::Leave{});
    finish(End::Failed, Reason::NoSnapshot, "this match cannot be rolled back: " + why);
    return false;
  }
  marks_[present_] = engine_.events().heldMark();
  return true;
}

void OnlineSession::tickRan() {
  ranTick_ = false;
  present_ = lockstep_->next();
  lockstep_->advance();
  saveTick();
}

void OnlineSession::rollbackEndFrame() {
  if (engine_.rerunning()) {
    if (!ranTick_) return;
    tickRan();
    if (present_ == rerunTo_) {
      resimUs_.push_back(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - rerunStart_)
              .count());
      if (audio_) audio_->settle();
      rerunTo_ = -1;
    }
    return;
  }
  if (rerunTo_ > 0) {
    // The rerun ended early (the match's end came in it).
    if (audio_) audio_->settle();
    rerunTo_ = -1;
  }
  noteHeld(!ranTick_);
  if (ranTick_) {
    tickRan();
    if (phase_ != Phase::Playing) return;
    ++ticks_;
    predictMax_ = std::max(predictMax_, lead());
    reviewOnSchedule();
  }
  pump(0);
  if (phase_ != Phase::Playing) return;
  checkGuesses();
  if (phase_ != Phase::Playing) return;
  // With a rerun to come, checkGuesses confirmed what stays.
  if (!engine_.rerunPending()) confirmTicks(std::min(present_, lockstep_->remoteContiguous()));
  if (phase_ != Phase::Playing) return;

  // Past kMaxPredict ticks of guessing this side waits, as lockstep does; now and then the side
  // that runs ahead of the other (by both sides' leads) holds a frame so neither has to wait.
  // The first tick is never a guess: a scene just built has components not yet started, which
  // a snapshot cannot stand for, so there is nothing before tick 1 to go back to.
  const std::int64_t known = lockstep_->remoteContiguous();
  const bool canRun = lockstep_->next() - known <= kMaxPredict && (known >= 1 || lockstep_->next() > 1);
  bool slow = false;
  if (canRun && ticks_ >= nextSync_) {
    nextSync_ = ticks_ + kSyncEvery;
    // Level sides differ by up to 2 (each measures as its frame is sent, half a tick apart);
    // one a tick or more ahead, by 4 or more.
    if (lead() - peerLead_ >= kSyncLeadGap) {
      slow = true;
      ++syncSlows_;
    }
  }
  if (canRun && !slow) {
    if (engine_.held()) engine_.setHeld(false);
    waitingSince_ = -1.0;
  } else if (!engine_.held()) {
    engine_.setHeld(true);
    if (!canRun) {
      ++waitedTicks_;
      waitingSince_ = now();
    }
  }
  // A tick past the other side's end confirmed and no end here: the two matches went apart.
  if (peerDone_ && confirmed_ > peerDoneTick_) {
    finish(End::Desync, Reason::EndedApart, "the other side's match ended at another moment; both replays are kept");
  }
}

void OnlineSession::checkGuesses() {
  // The earliest tick whose guess a frame now known shows wrong: one rollback goes back to it,
  // however many frames arrived.
  const int remote = 1 - lockstep_->localSlot();
  std::int64_t wrong = -1;
  for (const auto& [tick, played] : guessed_) {
    if (tick > present_) break;
    if (lockstep_->remoteKnown(tick) && lockstep_->frameAt(remote, tick) != played) {
      wrong = tick;
      break;
    }
  }
  if (wrong < 0) return;
  if (!ring_.find(wrong - 1)) {
    finish(End::Failed, Reason::NoSnapshot,
           "this match cannot be rolled back: no snapshot of tick " + std::to_string(wrong - 1));
    return;
  }
  const std::int64_t depth = present_ - wrong + 1;
  ++rollbacks_;
  depthSum_ += depth;
  depthMax_ = std::max(depthMax_, depth);
  rerunTo_ = present_;
  engine_.rerun(
      [this, wrong] {
        rerunStart_ = std::chrono::steady_clock::now();
        // The game's input goes back with the match; what the person's devices hold now stays.
        Input::Devices devices = engine_.input().devices();
        ring_.find(wrong - 1)->restore(engine_);
        engine_.input().setDevices(std::move(devices));
        ring_.dropAfter(wrong - 1);
        marks_.erase(marks_.upper_bound(wrong - 1), marks_.end());
        lockstep_->rewindTo(wrong);
        if (recorder_) recorder_->rewind(wrong - 1);
        if (audio_) audio_->rewind(wrong - 1);
      },
      static_cast<int>(depth));
  // Nothing after the wrong guess is sure until it has been played again.
  confirmTicks(std::min(wrong - 1, lockstep_->remoteContiguous()));
}

void OnlineSession::confirmTicks(std::int64_t upTo) {
  if (upTo <= confirmed_) return;
  confirmed_ = upTo;
  if (auto it = marks_.find(upTo); it != marks_.end()) engine_.events().releaseTo(it->second);
  marks_.erase(marks_.begin(), marks_.lower_bound(upTo));
  guessed_.erase(guessed_.begin(), guessed_.upper_bound(upTo));
  if (recorder_) recorder_->confirm(upTo);
  if (audio_) audio_->confirm(upTo);
  sendConfirmedHashes();
}

void OnlineSession::sendConfirmedHashes() {
  // A second's hash is taken as its next tick starts, with that tick's lines.
  while (!hashes_.empty() && hashes_.begin()->first * replay::kTicksPerSecond + 1 <= confirmed_) {
    const auto [second, value] = *hashes_.begin();
    hashes_.erase(hashes_.begin());
    compareHash(second, value);
    if (phase_ != Phase::Playing) return;
  }
}

}  // namespace pa
