#pragma once
// Both sides' inputs tick by tick in an online match. Each machine runs every tick of the
// match itself; what travels is the tick input frame of its own side, a bit per input name.
// A side's press at tick t plays at tick t + delay on both machines, so it has `delay` ticks
// to arrive; a tick runs only once both sides' frames for it are known. Ticks count from 1,
// the scene's first, as in a replay. No network here: the session moves the packets.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/session/NetMessage.h"

namespace pa {

class Lockstep {
 public:
  static constexpr int kMinDelay = 2;
  static constexpr int kMaxDelay = 8;
  // Every packet repeats at least this many of the newest frames, so a lost packet costs
  // nothing as long as the next one arrives.
  static constexpr int kRepeat = 8;
  // Frames for ticks further than this from the next tick are no frames of this match.
  static constexpr std::int64_t kWindow = 600;

  // A rollback session plays its own presses sooner: its delay lies in [minDelay, maxDelay].
  Lockstep(int localSlot, int delay, std::uint16_t validBits, int minDelay = kMinDelay, int maxDelay = kMaxDelay);

  int localSlot() const { return localSlot_; }
  // The tick that runs next.
  std::int64_t next() const { return next_; }
  int delay() const { return delay_; }

  // The local side's frame as its devices hold it now, for tick next() + delay(). Once per
  // tick: later calls for the same tick keep the first. While a shorter delay catches up (its
  // ticks' frames were sent under the longer one) the frames are held together and played,
  // all their presses in one, at the first tick the new delay reaches.
  void capture(std::uint16_t frame);
  // Both frames of next() are known.
  bool ready() const;
  // A side's frame for next() (0 while unknown).
  std::uint16_t frame(int slot) const;
  // next() has run.
  void advance();
  // Rollback: ticks run ahead of the frames known. A side's frame at any tick kept (0 while
  // unknown), whether the other side's frame for `tick` is known, and the guess for an
  // unknown one: the other side's frame of the newest known tick before it (0 for none).
  std::uint16_t frameAt(int slot, std::int64_t tick) const;
  bool remoteKnown(std::int64_t tick) const { return remote_.count(tick) != 0; }
  std::uint16_t guess(std::int64_t tick) const;
  // Rollback: after a rerun, the next tick is `tick` again.
  void rewindTo(std::int64_t tick) { next_ = tick; }
  // The local frames are known up to here (capture has run for next()).
  bool localReady() const { return next_ <= localLast(); }

  // What to send now: the frames the peer has not acknowledged, at least the last kRepeat.
  netmsg::Inputs outgoing() const;
  // The peer's frames. False (and nothing kept) for a packet that cannot be this match's:
  // ticks outside the window, bits no input has, an acknowledgement of frames never sent;
  // a frame that differs from one already known counts as a conflict and keeps the first.
  bool take(const netmsg::Inputs& in);
  std::uint64_t conflicts() const { return conflicts_; }

  // From tick `at` on, presses play `ticks` later (both sides change at the same tick).
  void setDelay(std::int64_t at, int ticks);
  // The last tick whose local frame is known.
  std::int64_t localLast() const { return localFirst_ + static_cast<std::int64_t>(local_.size()) - 1; }
  // The newest tick up to which every remote frame is known.
  std::int64_t remoteContiguous() const { return remoteContiguous_; }

 private:
  std::uint16_t localAt(std::int64_t tick) const;
  void trim();

  int localSlot_;
  int minDelay_;
  int maxDelay_;
  int delay_;
  std::uint16_t validBits_;
  std::int64_t next_ = 1;
  std::int64_t pendingAt_ = -1;
  int pendingDelay_ = 0;
  std::int64_t capturedAt_ = 0;       // the tick of the last capture
  std::uint16_t carried_ = 0;         // presses captured while a shorter delay caught up
  std::vector<std::uint16_t> local_;  // from tick localFirst_ on
  std::int64_t localFirst_ = 1;
  std::map<std::int64_t, std::uint16_t> remote_;
  std::int64_t remoteContiguous_ = 0;
  std::int64_t peerAck_ = 0;
  std::uint64_t conflicts_ = 0;
};

}  // namespace pa
