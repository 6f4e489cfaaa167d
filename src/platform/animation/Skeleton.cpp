/*
 * Looks a bone up by name through the figure's child objects on each call, caching nothing.
 */
#include "platform/animation/Skeleton.h"

#include "platform/core/GameObject.h"

namespace pa {

GameObject* Skeleton::bone(std::string_view name) const {
  return gameObject().findChild(name);
}

}  // namespace pa
