/*
 * Turns the drag of one pointer into a stick vector: the first pointerDown() claims the stick,
 * track() converts positions, and the matching pointerUp() or onDisable() lets go.
 */
#include "platform/ui/OnScreenJoystick.h"

#include <algorithm>

namespace pa {

void OnScreenJoystick::pointerDown(std::int64_t id, const vec2& pos, const Rect& rect) {
  if (pointer_) return;  // the first finger steers; others are ignored
  pointer_ = id;
  track(pos, rect);
}

void OnScreenJoystick::pointerMove(std::int64_t id, const vec2& pos, const Rect& rect) {
  if (pointer_ == id) track(pos, rect);
}

void OnScreenJoystick::pointerUp(std::int64_t id, const vec2&, const Rect&) {
  if (pointer_ == id) reset();
}

void OnScreenJoystick::onDisable() {
  reset();
}

void OnScreenJoystick::track(const vec2& pos, const Rect& rect) {
  const float radius = std::max(1e-3f, 0.5f * std::min(rect.width, rect.height) * std::max(1e-3f, handleRange));
  vec2 v = (pos - rect.center()) / radius;
  const float len = glm::length(v);
  // Past the rim only the direction counts: with a radius of 50, a drag of 60,80 has length 2 and
  // becomes 0.6,0.8.
  if (len > 1.0f) v /= len;
  value_ = len < deadZone ? vec2(0.0f) : v;
  if (handle) handle->anchoredPosition = value_ * radius;
}

void OnScreenJoystick::reset() {
  pointer_.reset();
  value_ = vec2(0.0f);
  if (handle) handle->anchoredPosition = vec2(0.0f);
}

}  // namespace pa
