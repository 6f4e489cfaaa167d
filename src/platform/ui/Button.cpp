/*
 * Keeps the ids of the pointers holding a button, so that overlapping touches give one press call
 * and one release call.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace pa {

namespace {

// The target lives in the button's scene and goes with it, as scene bindings do.
std::function<void()> callOperation(Component& target, std::string operation) {
  Component* c = &target;
  return [c, op = std::move(operation)] { c->invoke(op); };
}

}  // namespace

void Button::bindPress(Component& target, std::string operation) {
  onPress = callOperation(target, std::move(operation));
}

void Button::bindRelease(Component& target, std::string operation) {
  onRelease = callOperation(target, std::move(operation));
}

void Button::pointerDown(std::int64_t id, const vec2&, const Rect&) {
  // A repeated id stored twice would outlast its single release and leave the button pressed.
  if (std::find(holders_.begin(), holders_.end(), id) != holders_.end()) return;
  holders_.push_back(id);
  if (holders_.size() == 1 && onPress) onPress();
}

void Button::pointerUp(std::int64_t id, const vec2&, const Rect&) {
  auto it = std::find(holders_.begin(), holders_.end(), id);
  // Without this, a stray release on an idle button would find the list empty and call onRelease.
  if (it == holders_.end()) return;
  holders_.erase(it);
  // With 1 and 2 down, lifting 1 leaves {2} and calls nothing.
  if (holders_.empty() && onRelease) onRelease();
}

}  // namespace pa
