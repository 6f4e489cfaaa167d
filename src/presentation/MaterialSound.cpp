/*
 * Plays the clip when an object tagged Ball hits faster than kHardHit; a hit at exactly 2 stays
 * silent.
 */
#include "presentation/MaterialSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace pa {

void MaterialSound::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Ball")) return;
  if (collision.relativeSpeed <= kHardHit || !source) return;
  source->clip = clip;
  source->play();
}

}  // namespace pa
