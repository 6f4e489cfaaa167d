#pragma once
// The one clock of every run: the game advances in ticks of exactly 1/60 s, and a window only
// decides how often a picture is shown. The pacer turns the wall clock into ticks due; a
// displayed frame runs them and draws after the last. A display faster than 60 Hz shows some
// pictures twice (nothing is due), a slower one runs two or more ticks a picture; after a stall
// at most kMaxCatchUp ticks run at once and the rest are dropped, so the game slows down
// rather than spiralling. What the game does never depends on the display.
#include <cstdint>

namespace pa {

class Engine;

class FramePacer {
 public:
  static constexpr double kTick = 1.0 / 60.0;
  static constexpr int kMaxCatchUp = 4;

  // Ticks due at `now` (seconds on a steady clock). The first call starts the clock with one.
  int due(double now);
  // Seconds from `now` until the next tick is due; 0 when one is due already.
  double untilNext(double now) const;
  // Ticks given up after stalls.
  std::int64_t dropped() const { return dropped_; }
  // Ticks given by due() that did not run and are due again (with the next ones).
  void owe(int ticks) { owed_ += static_cast<double>(ticks) * kTick; }

 private:
  bool started_ = false;
  double last_ = 0.0;
  double owed_ = 0.0;  // wall time not yet turned into ticks
  std::int64_t dropped_ = 0;
};

// One displayed frame: runs the ticks due at `now` times the engine's watch speed (at most
// `tickLimit`), drawing only after the last; a held engine shows its moment again instead (one
// that owes its held time, Engine::holdOwingTime, keeps the ticks due for later). Returns how
// many game ticks ran.
int runDisplayedFrame(Engine& engine, FramePacer& pacer, double now, std::int64_t tickLimit);

}  // namespace pa
