#pragma once
// Per-scene drawing settings: ambient light added to every lit surface, and how often a window
// puts up a new picture. Reset with the scene.
#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace pa {

class RenderSettings : public SceneSystem {
 public:
  explicit RenderSettings(Scene&) {}
  vec4 ambientLight{0.42f, 0.44f, 0.48f, 1.0f};
  // A window draws at most one picture every this many ticks (1: every tick). A screen
  // nobody plays on (the idle title) asks for 2, 30 pictures a second, and so costs a
  // software rasteriser half as much; the ticks, and what the game does, stay the same.
  // Captures and screenshots are drawn when asked, whatever this says.
  int ticksPerPicture = 1;
};

}  // namespace pa
