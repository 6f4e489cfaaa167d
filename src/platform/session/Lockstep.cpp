#include "platform/session/Lockstep.h"

#include <algorithm>
#include <iterator>

namespace pa {

namespace {
// Frames kept behind the next tick: enough to answer a peer that is that far behind.
constexpr std::int64_t kKeep = 128;
}  // namespace

Lockstep::Lockstep(int localSlot, int delay, std::uint16_t validBits, int minDelay, int maxDelay)
    : localSlot_(localSlot),
      minDelay_(minDelay),
      maxDelay_(maxDelay),
      delay_(std::clamp(delay, minDelay, maxDelay)),
      validBits_(validBits) {
  // The first `delay` ticks play nothing: no press can reach them in time.
  local_.resize(static_cast<std::size_t>(delay_), 0);
}

std::uint16_t Lockstep::localAt(std::int64_t tick) const {
  if (tick < localFirst_ || tick > localLast()) return 0;
  return local_[static_cast<std::size_t>(tick - localFirst_)];
}

void Lockstep::capture(std::uint16_t frame) {
  if (pendingAt_ >= 0 && next_ >= pendingAt_) {
    delay_ = pendingDelay_;
    pendingAt_ = -1;
  }
  if (next_ == capturedAt_) return;  // this tick's press is in already
  capturedAt_ = next_;
  const std::uint16_t bits = static_cast<std::uint16_t>(frame & validBits_);
  const std::int64_t target = next_ + delay_;
  if (target <= localLast()) {
    // A shorter delay: this tick's frame was sent already. What is held now goes into the next
    // new frame with it, so a tap in these ticks plays (late) rather than never.
    carried_ |= bits;
    return;
  }
  // A longer delay leaves ticks no press was taken for: they hold what the side held before.
  const std::uint16_t last = local_.empty() ? 0 : local_.back();
  while (localLast() < target - 1) local_.push_back(last);
  local_.push_back(static_cast<std::uint16_t>(bits | carried_));
  carried_ = 0;
}

bool Lockstep::ready() const {
  return next_ <= localLast() && next_ <= remoteContiguous_;
}

std::uint16_t Lockstep::frame(int slot) const {
  if (slot == localSlot_) return localAt(next_);
  auto it = remote_.find(next_);
  return it == remote_.end() ? 0 : it->second;
}

std::uint16_t Lockstep::frameAt(int slot, std::int64_t tick) const {
  if (slot == localSlot_) return localAt(tick);
  auto it = remote_.find(tick);
  return it == remote_.end() ? 0 : it->second;
}

std::uint16_t Lockstep::guess(std::int64_t tick) const {
  auto it = remote_.lower_bound(tick);
  if (it != remote_.end() && it->first == tick) return it->second;
  return it == remote_.begin() ? 0 : std::prev(it)->second;
}

void Lockstep::advance() {
  ++next_;
  trim();
}

void Lockstep::trim() {
  const std::int64_t keepFrom = next_ - kKeep;
  // Frames the peer has and no late packet can ask for go, a batch at a time.
  std::int64_t drop = std::min(keepFrom, peerAck_ + 1) - localFirst_;
  drop = std::min<std::int64_t>(drop, static_cast<std::int64_t>(local_.size()));
  if (drop >= kKeep) {
    local_.erase(local_.begin(), local_.begin() + static_cast<std::ptrdiff_t>(drop));
    localFirst_ += drop;
  }
  while (!remote_.empty() && remote_.begin()->first < keepFrom && remote_.begin()->first <= remoteContiguous_) {
    remote_.erase(remote_.begin());
  }
}

netmsg::Inputs Lockstep::outgoing() const {
  netmsg::Inputs out;
  out.ack = static_cast<std::uint32_t>(std::max<std::int64_t>(remoteContiguous_, 0));
  const std::int64_t last = localLast();
  std::int64_t from = std::min(peerAck_ + 1, last - kRepeat + 1);
  from = std::max({from, localFirst_, last - static_cast<std::int64_t>(netmsg::kMaxFrames) + 1, std::int64_t{1}});
  if (last < from) return out;
  out.first = static_cast<std::uint32_t>(from);
  for (std::int64_t t = from; t <= last; ++t) out.frames.push_back(localAt(t));
  return out;
}

bool Lockstep::take(const netmsg::Inputs& in) {
  if (in.frames.empty() || in.first < 1) return false;
  const std::int64_t first = in.first;
  const std::int64_t last = first + static_cast<std::int64_t>(in.frames.size()) - 1;
  if (last < next_ - kWindow || first > next_ + kWindow) return false;
  if (static_cast<std::int64_t>(in.ack) > localLast() || static_cast<std::int64_t>(in.ack) > next_ + kWindow)
    return false;
  for (std::uint16_t f : in.frames) {
    if (f & ~validBits_) return false;
  }
  peerAck_ = std::max<std::int64_t>(peerAck_, in.ack);
  for (std::int64_t t = first; t <= last; ++t) {
    if (t <= remoteContiguous_ && remote_.find(t) == remote_.end()) continue;  // played and let go
    const std::uint16_t f = in.frames[static_cast<std::size_t>(t - first)];
    auto [it, added] = remote_.emplace(t, f);
    if (!added && it->second != f) ++conflicts_;
  }
  while (remote_.count(remoteContiguous_ + 1)) ++remoteContiguous_;
  trim();
  return true;
}

void Lockstep::setDelay(std::int64_t at, int ticks) {
  pendingAt_ = std::max(at, next_);
  pendingDelay_ = std::clamp(ticks, minDelay_, maxDelay_);
}

}  // namespace pa
