#pragma once
// The autoplay bot's seat in a shoot-out: it reads what the screen says (whose kick it is, the
// bar) and presses person 1's names as a person would: a direction and the shoot button held
// for a drawn time for its own kicks, a direction held through the computer's run-up to dive.
// Its own random numbers make it repeat for a seed.
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace pa {

class PenaltyShootout;

class ShootoutBot : public EngineSystem {
 public:
  ShootoutBot(Engine& engine, std::uint64_t seed);
  void beginFrame(float realDt) override;
  void sceneLoaded(Scene& scene) override;

 private:
  void press(const char* name, bool down);
  void releaseAll();
  Engine& engine_;
  Random dice_;
  PenaltyShootout* shootout_ = nullptr;
  int lastPhase_ = -1;
  float holdFor_ = 0.0f;  // seconds shoot stays down in this kick
  float held_ = 0.0f;
  int across_ = 0;
  int height_ = 0;
  std::map<std::string, bool, std::less<>> down_;
};

}  // namespace pa
