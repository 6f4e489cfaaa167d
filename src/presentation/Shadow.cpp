/*
 * Reapplies one fixed world rotation in lateUpdate, overriding turns inherited from the parent.
 */
#include "presentation/Shadow.h"

#include "platform/core/GameObject.h"

namespace pa {

void Shadow::lateUpdate() {
  transform().setEulerAngles(kFlat);
}

}  // namespace pa
