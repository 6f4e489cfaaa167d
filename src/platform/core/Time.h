#pragma once
// Engine time: frame and fixed-step durations, the global time scale and the clocks the game reads.
#include <cstdint>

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
  void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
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
};

}  // namespace pa
