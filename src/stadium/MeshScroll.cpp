/*
 * Hands the whole glide to one tween when the object wakes.
 */
#include "stadium/MeshScroll.h"

#include "platform/tween/Tween.h"

namespace pa {

void MeshScroll::awake() {
  tweenMoveTo(gameObject(), kEnd, kSeconds, true, Ease::Linear);
}

}  // namespace pa
