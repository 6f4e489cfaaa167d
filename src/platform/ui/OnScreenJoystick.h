#pragma once
// An on-screen stick: drag from inside its rectangle and it reports the drag's direction as
// horizontal and vertical values in -1..1 (length at most 1); let go and both return to 0.
// An optional handle widget follows the finger.
#include <cstdint>
#include <optional>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace pa {

class OnScreenJoystick : public Selectable {
 public:
  float handleRange = 1.0f;  // fraction of the stick's radius that gives full deflection
  float deadZone = 0.0f;     // deflections shorter than this read 0
  RectTransform* handle = nullptr;

  float horizontal() const { return value_.x; }
  float vertical() const { return value_.y; }
  vec2 direction() const { return value_; }
  bool held() const { return pointer_.has_value(); }

  void pointerDown(std::int64_t id, const vec2& pos, const Rect& rect) override;
  void pointerMove(std::int64_t id, const vec2& pos, const Rect& rect) override;
  void pointerUp(std::int64_t id, const vec2& pos, const Rect& rect) override;
  void onDisable() override;

 private:
  void track(const vec2& pos, const Rect& rect);
  void reset();
  std::optional<std::int64_t> pointer_;
  vec2 value_{0.0f};
};

}  // namespace pa
