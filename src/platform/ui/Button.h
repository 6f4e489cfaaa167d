#pragma once
// An on-screen button: a press calls `onPress`, and the release of the last pointer holding
// it calls `onRelease`. Scenes bind either to a component's named operation ("Kickp1").
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/Selectable.h"

namespace pa {

class Button : public Selectable {
 public:
  std::function<void()> onPress;
  std::function<void()> onRelease;
  vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};  // multiplies the image while held

  // Binds press or release to a named operation of `target` (see Component::registerReceiver).
  void bindPress(Component& target, std::string operation);
  void bindRelease(Component& target, std::string operation);

  bool isPressed() const { return !holders_.empty(); }
  // The tint factor the image is drawn with.
  vec4 tint() const { return isPressed() ? pressedTint : vec4(1.0f); }

  void pointerDown(std::int64_t id, const vec2& pos, const Rect& rect) override;
  void pointerUp(std::int64_t id, const vec2& pos, const Rect& rect) override;

 private:
  std::vector<std::int64_t> holders_;
};

}  // namespace pa
