#pragma once
// A sideways camera for the practice scene: the left and right arrows slide it along x with
// a little inertia, and a label across the top of the screen says so.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Gui.h"

namespace pa {

class CameraMovement : public Component {
 public:
  static constexpr float kTopSpeed = 10.0f;  // units per second
  static constexpr float kSpeedUp = 10.0f;   // units per second, per second of a held arrow
  static constexpr float kSettle = 1.5f;     // per second: how fast a released camera stops
  static constexpr float kLeftmost = -34.0f;
  static constexpr float kRightmost = 33.0f;
  static constexpr const char* kHint = "Use LEFT and RIGHT arrow to move with the camera.";

  float m_CameraSpeed = 0.0f;
  vec3 m_CameraPosition{0.0f, 0.0f, -2.5f};
  GuiStyle m_Style;

  CameraMovement();
  void start() override;
  void update() override;
  void onGUI() override;
};

}  // namespace pa
