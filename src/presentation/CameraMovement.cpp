/*
 * Slides a camera along x from the arrow keys and draws a hint label. Each update damps the speed,
 * adds the held key's push, then clamps the stored position and writes it whole to the transform,
 * overriding any position set elsewhere.
 */
#include "presentation/CameraMovement.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace pa {

namespace {
constexpr float kLabelHeight = 100.0f;
constexpr int kLabelFontSize = 32;
}  // namespace

CameraMovement::CameraMovement() = default;

void CameraMovement::start() {
  m_Style.fontSize = kLabelFontSize;
  m_Style.textColor = vec4(1.0f);
  m_Style.alignment = TextAnchor::UpperCenter;
}

void CameraMovement::update() {
  const float dt = time().deltaTime();
  // Damping runs before the push, so a held arrow settles where 1.5 * v equals 10, about 6.7 units
  // per second.
  m_CameraSpeed += dt * (0.0f - m_CameraSpeed) * kSettle;
  if (input().getKey("left")) {
    m_CameraSpeed = std::max(m_CameraSpeed - kSpeedUp * dt, -kTopSpeed);
  } else if (input().getKey("right")) {
    m_CameraSpeed = std::min(m_CameraSpeed + kSpeedUp * dt, kTopSpeed);
  }
  m_CameraPosition.x = std::clamp(m_CameraPosition.x + m_CameraSpeed * dt, kLeftmost, kRightmost);
  transform().setPosition(m_CameraPosition);
}

void CameraMovement::onGUI() {
  const float width = static_cast<float>(Screen::of(engine()).width());
  Gui::of(engine()).label(Rect{0.0f, 0.0f, width, kLabelHeight}, kHint, m_Style);
}

}  // namespace pa
