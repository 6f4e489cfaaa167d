/*
 * Switches the camera on or off each late update; an empty list or one of only null entries keeps
 * it off.
 */
#include "presentation/InsetWhileShown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace pa {

void InsetWhileShown::lateUpdate() {
  if (!camera) return;
  const bool any =
      std::any_of(watched.begin(), watched.end(), [](const GameObject* o) { return o && o->activeSelf(); });
  if (camera->enabled() != any) camera->setEnabled(any);
}

}  // namespace pa
