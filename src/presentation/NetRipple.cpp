/*
 * Turns a ball's impact into a damped cosine offset of the cloth from the rest position taken in
 * start(). A hit sets the size and restarts the clock; update() idles while the size is 0.
 */
#include "presentation/NetRipple.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"

namespace pa {

void NetRipple::start() {
  if (cloth) rest_ = cloth->transform().localPosition();
}

void NetRipple::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Ball")) return;
  // A hit at 10 gives 0.25; from 18 up it stays at 0.45.
  give = std::min(kMaxGive, collision.relativeSpeed * kGivePerSpeed);
  sinceHit = 0.0f;
}

void NetRipple::update() {
  if (!cloth || give <= 0.0f) return;
  sinceHit += time().deltaTime();
  const float decay = std::exp(-sinceHit / kSettleSeconds);
  // Out at once, then back through rest and out again, smaller each time.
  const float swing = give * decay * std::cos(2.0f * std::numbers::pi_v<float> * kSwingHz * sinceHit);
  cloth->transform().setLocalPosition(rest_ + push * swing);
  // Reached after about 1.6 s; snapping to rest leaves no residual offset.
  if (decay < 0.01f) {
    give = 0.0f;
    cloth->transform().setLocalPosition(rest_);
  }
}

}  // namespace pa
