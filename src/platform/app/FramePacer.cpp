#include "platform/app/FramePacer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace pa {

int FramePacer::due(double now) {
  if (!started_) {
    started_ = true;
    last_ = now;
    owed_ = 0.0;
    return 1;
  }
  owed_ += std::max(0.0, now - last_);
  last_ = now;
  // A hair under a whole tick counts as one: a 60 Hz display's jitter must not skip frames.
  const double slack = 1e-6;
  auto n = static_cast<std::int64_t>(std::floor((owed_ + slack) / kTick));
  if (n > kMaxCatchUp) {
    dropped_ += n - kMaxCatchUp;
    n = kMaxCatchUp;
    owed_ = 0.0;
  } else {
    owed_ = std::max(0.0, owed_ - static_cast<double>(n) * kTick);
  }
  return static_cast<int>(n);
}

double FramePacer::untilNext(double now) const {
  if (!started_) return 0.0;
  return std::max(0.0, kTick - (owed_ + std::max(0.0, now - last_)));
}

int runDisplayedFrame(Engine& engine, FramePacer& pacer, double now, std::int64_t tickLimit) {
  const int due = pacer.due(now);
  if (engine.held()) {
    // Held: the same moment again, once a tick at most; no game tick is spent.
    // Owed as the hold was when this frame came (its tick may end the hold).
    const bool owes = engine.owesHeldTime();
    if (due > 0) engine.tick(static_cast<float>(FramePacer::kTick), true);
    if (owes && due > 0) pacer.owe(due);
    return 0;
  }
  const std::int64_t wanted = static_cast<std::int64_t>(due) * engine.watchSpeed();
  const int n = static_cast<int>(std::min<std::int64_t>(wanted, std::max<std::int64_t>(tickLimit, 0)));
  int ran = 0;
  // A tick may hold the engine (an online match waiting for the other side): the rest wait too.
  for (; ran < n && !engine.quitRequested() && !engine.held(); ++ran) {
    engine.tick(static_cast<float>(FramePacer::kTick), ran == n - 1);
  }
  return ran;
}

}  // namespace pa
