#pragma once
// Engine time: frame and fixed-step durations, the global time scale and the clocks the game reads.
#include <cmath>
#include <cstdint>
#include <functional>

namespace pa {

class Time {
 public:
  static constexpr float kMaxFrameDt = 0.1f;

  // Duration of the current frame (scaled), or of the physics step while fixed steps run.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  float timeScale() const { return timeScale_; }
  // Negative scales count as 0 (paused); a scale that is no finite number is ignored, since
  // it would give the frame an endless number of physics steps. A change is reported to the
  // observer (the engine logs it as a "timescale" event), whoever makes it.
  void setTimeScale(float s) {
    if (!std::isfinite(s)) return;
    s = s < 0.0f ? 0.0f : s;
    if (s == timeScale_) return;
    timeScale_ = s;
    if (scaleObserver_) scaleObserver_(s);
  }
  // Scaled seconds since the engine started (the fixed-step clock while fixed steps run).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  // Scaled seconds at the start of this frame, also during fixed steps; routines wait on it.
  double frameTime() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  friend class Snapshot;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  std::function<void(float)> scaleObserver_;
};

}  // namespace pa
