#pragma once
// Runs the executable: operator commands (--get, --set), or the game loop, headless at a
// fixed 1/60 s per frame or in a window at real time.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"

namespace pa {

struct GameHooks {
  // Fills the scene table.
  std::function<void(Engine&)> registerScenes;
  // Runs after the engine and its services exist, before the first scene loads.
  std::function<void(Engine&, const AppOptions&)> setup;
};

inline constexpr float kHeadlessFrameDt = 1.0f / 60.0f;
// A headless run with no --frames or --seconds stops after this many frames.
inline constexpr std::int64_t kHeadlessDefaultFrames = 60 * 60;

int runApplication(const CommandLine& commandLine, const GameHooks& hooks);

}  // namespace pa
