#pragma once
// The fixtures' engine and clock: frames of 1/60 s, runs until a condition holds, and the
// recorded event lines of one kind.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pa::test {

struct EngineTicks {
  static constexpr float kTick = 1.0f / 60.0f;
  Engine engine;

  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.tick(kTick);
  }
  // Runs until `done` holds; returns the frames it took, or -1 after `limit` frames.
  template <class Fn>
  int runUntil(Fn done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      engine.tick(kTick);
      if (done()) return i;
    }
    return -1;
  }
  std::vector<std::string> events(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& l : engine.events().lines()) {
      if (l.find("\"event\":\"" + kind + "\"") != std::string::npos) out.push_back(l);
    }
    return out;
  }
};

}  // namespace pa::test
