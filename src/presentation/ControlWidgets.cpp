/*
 * Finds the buttons' images, reveals the touch widgets after the first touch, and lists an object
 * with its descendants.
 */
#include "presentation/ControlWidgets.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace pa {

void Shoot::awake() {
  myImage = getComponent<Image>();
}
void Pass::awake() {
  myImage = getComponent<Image>();
}

void TouchControls::update() {
  if (!input().touchSeen()) return;
  for (GameObject* w : widgets) w->setActive(true);
  // One reveal is enough, so the component switches itself off.
  setEnabled(false);
}

void PlatformsWithoutDPad::start() {
  gos.clear();
  // The object itself comes first in the list.
  std::vector<GameObject*> stack{&gameObject()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    gos.push_back(o);
    for (GameObject* c : o->children()) stack.push_back(c);
  }
}

}  // namespace pa
