/*
 * Plays person 1's part in a shoot-out by pressing named buttons through the engine's input. Each
 * change of phase lets go of everything and draws a new direction and hold time; the frames after
 * it only act those out.
 */
#include "competition/ShootoutBot.h"

#include "competition/PenaltyShootout.h"
#include "match/InputNames.h"
#include "platform/core/Scene.h"

namespace pa {

namespace {
// A kick's bar is drawn from here: mostly firm, now and then so full it flies over.
constexpr float kLeastBar = 0.35f;
constexpr float kMostBar = 0.95f;
}  // namespace

ShootoutBot::ShootoutBot(Engine& engine, std::uint64_t seed) : engine_(engine), dice_(seed ^ 0x5107u) {}

void ShootoutBot::sceneLoaded(Scene& scene) {
  // Buttons still down from the scene before would otherwise carry over into this one.
  releaseAll();
  shootout_ = scene.findObjectOfType<PenaltyShootout>();
  // Matches no phase, so the first frame draws afresh.
  lastPhase_ = -1;
}

void ShootoutBot::press(const char* name, bool down) {
  auto it = down_.find(name);
  if (it != down_.end() && it->second == down) return;
  down_[name] = down;
  engine_.input().setButton(name, down, Input::Bot);
}

void ShootoutBot::releaseAll() {
  for (auto& [name, down] : down_) {
    if (down) engine_.input().setButton(name, false, Input::Bot);
    down = false;
  }
}

void ShootoutBot::beginFrame(float realDt) {
  if (!shootout_ || shootout_->gameObject().isDestroyed()) return;
  const auto& p = names::kPerson1;
  const int phase = static_cast<int>(shootout_->phase);
  if (phase != lastPhase_) {
    lastPhase_ = phase;
    releaseAll();
    held_ = 0.0f;
    across_ = dice_.range(0, 3) - 1;
    height_ = dice_.range(0, 4) == 0 ? 1 : dice_.range(0, 3) == 0 ? -1 : 0;
    // Between 0.28 and 0.76 seconds, well inside the time allowed for aiming.
    holdFor_ = dice_.range(kLeastBar, kMostBar) * PenaltyShootout::kFullBarSeconds;
  }
  const auto aim = [&] {
    press(p.left, across_ < 0);
    press(p.right, across_ > 0);
    press(p.forward, height_ > 0);
    press(p.back, height_ < 0);
  };
  if (shootout_->phase == PenaltyShootout::Phase::PERSON_AIM) {
    // The direction stays down through the frame shoot is let go, because that is when the
    // shoot-out reads it.
    aim();
    held_ += realDt;
    press(p.shoot, held_ < holdFor_);
  } else if (shootout_->phase == PenaltyShootout::Phase::RUN_UP) {
    aim();
  }
}

}  // namespace pa
