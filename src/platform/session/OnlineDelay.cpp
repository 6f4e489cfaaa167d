// OnlineSession's input delay: the host chooses it from the measured round trip before the
// match and reviews it as the match goes (2-8 ticks in lockstep, 0-2 in rollback); the guest
// takes the host's word within bounds.
#include <algorithm>
#include <cmath>

#include "platform/session/OnlineSession.h"

namespace pa {

int OnlineSession::delayFor(std::uint32_t roundTripMs, std::uint32_t varianceMs) {
  // A press must reach the other side within the delay: half the round trip, twice its
  // variation, and the tick it waits to be sent.
  const double ms = roundTripMs / 2.0 + 2.0 * varianceMs;
  const int ticks = static_cast<int>(std::ceil(ms / (1000.0 / replay::kTicksPerSecond))) + 1;
  return std::clamp(ticks, Lockstep::kMinDelay, Lockstep::kMaxDelay);
}

int OnlineSession::rollbackDelayFor(std::uint32_t roundTripMs, std::uint32_t varianceMs) {
  // Each tick of delay is a tick less to roll back: the one-way trip and its variation, less
  // the tick a frame waits to be sent, as far as two ticks go. A press then shows at most
  // 33 ms late, and a line that is quiet and near plays with none.
  const double ms = roundTripMs / 2.0 + varianceMs;
  const int ticks = static_cast<int>(std::floor(ms / (1000.0 / replay::kTicksPerSecond))) - 1;
  return std::clamp(ticks, 0, kRollbackMaxDelay);
}

int OnlineSession::minDelay() const {
  return hooks_.netcode == netmsg::Netcode::Rollback ? 0 : Lockstep::kMinDelay;
}

int OnlineSession::maxDelay() const {
  return hooks_.netcode == netmsg::Netcode::Rollback ? kRollbackMaxDelay : Lockstep::kMaxDelay;
}

void OnlineSession::reviewOnSchedule() {
  // The first review comes early: the round trip measured before the match is ENet's first
  // guess more than a measure.
  if (role_ == Role::Host && (ticks_ == kFirstDelayReview || ticks_ % kDelayReview == 0)) reviewDelay();
}

void OnlineSession::reviewDelay() {
  const int wanted = hooks_.netcode == netmsg::Netcode::Rollback
                         ? rollbackDelayFor(link_->roundTripMs(), link_->roundTripVarianceMs())
                         : delayFor(link_->roundTripMs(), link_->roundTripVarianceMs());
  if (wanted == lockstep_->delay()) return;
  const std::int64_t at = lockstep_->next() + kDelayLead;
  lockstep_->setDelay(at, wanted);
  send(netmsg::Delay{static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(wanted)});
  // Said at once: no rollback takes a delay back.
  engine_.events().emitNow("online_delay", {{"tick", at}, {"delay", wanted}});
}

OnlineSession::Heard OnlineSession::onDelay(const netmsg::Delay& delay) {
  if (role_ == Role::Host) return Heard::Bad;
  if (phase_ == Phase::Lobby) {
    delay_ = std::clamp<int>(delay.ticks, minDelay(), maxDelay());
    return Heard::Ok;
  }
  if (phase_ == Phase::Playing && lockstep_ && delay.at >= lockstep_->next() &&
      delay.at <= lockstep_->next() + Lockstep::kWindow) {
    lockstep_->setDelay(delay.at, delay.ticks);
    return Heard::Ok;
  }
  return Heard::Bad;
}

}  // namespace pa
