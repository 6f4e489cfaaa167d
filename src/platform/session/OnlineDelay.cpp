// OnlineSession's input delay: the host chooses it from the measured round trip before the
// match and reviews it as the match goes; the guest takes the host's word within bounds.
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

void OnlineSession::reviewDelay() {
  const int wanted = delayFor(link_->roundTripMs(), link_->roundTripVarianceMs());
  if (wanted == lockstep_->delay()) return;
  const std::int64_t at = lockstep_->next() + kDelayLead;
  lockstep_->setDelay(at, wanted);
  send(netmsg::Delay{static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(wanted)});
  engine_.events().emit("online_delay", {{"tick", at}, {"delay", wanted}});
}

OnlineSession::Heard OnlineSession::onDelay(const netmsg::Delay& delay) {
  if (role_ == Role::Host) return Heard::Bad;
  if (phase_ == Phase::Lobby) {
    delay_ = std::clamp<int>(delay.ticks, Lockstep::kMinDelay, Lockstep::kMaxDelay);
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
