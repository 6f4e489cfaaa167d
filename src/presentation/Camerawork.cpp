/*
 * Each late update places the camera over the followed object, or at a tilted view while a watched
 * object is active. The start time and journey length recorded in start feed blend, which picks
 * the point between two positions. With the header's default speed, 60 s over a length of 10 gives
 * about 1e-9, so the camera stays practically at the first of them.
 */
#include "presentation/Camerawork.h"

#include <algorithm>
#include <cmath>

#include "match/CoreGame.h"
#include "platform/core/Engine.h"

namespace pa {

namespace {
// Below this the divisor of the blend is treated as zero.
constexpr float kTinyDivisor = 1e-6f;

vec3 lerp(const vec3& a, const vec3& b, float t) {
  return a + (b - a) * t;
}
}  // namespace

void Camerawork::start() {
  coreGame = getComponent<CoreGame>();
  startTime = static_cast<float>(time().time());
  if (pilka) journeyLength = glm::length(pilka->transform().position() - pozycja);
}

float Camerawork::blend() const {
  const float divisor = speed * journeyLength;
  if (!std::isfinite(divisor) || std::fabs(divisor) < kTinyDivisor) return 0.0f;
  const float c = (static_cast<float>(time().time()) - startTime) / speed / journeyLength;
  return std::isfinite(c) ? std::clamp(c, 0.0f, 1.0f) : 0.0f;
}

void Camerawork::lateUpdate() {
  if (!kamera || !pilka) return;
  const vec3 b = pilka->transform().position();
  // The clamps hold the overhead point near the middle: a ball at z = 4 gives 1.8, then 0.7 after
  // the 1.1 offset.
  const float cx = std::clamp(b.x, -5.0f, -2.0f);
  const float cy = std::clamp(b.y, -5.9f, 5.9f);
  const float cz = std::clamp(b.z, -1.8f, 1.8f);
  starapoz = b + vec3(0.0f, kHeight, 0.0f);
  const float c = blend();
  const vec3 overhead{cx, cy + kHeight, cz - 1.1f};
  Transform& k = kamera->transform();
  // The first watched object wins if both are active.
  if (golsrodek1 && golsrodek1->activeSelf()) {
    k.setEulerAngles(kTilt1);
    k.setPosition(lerp(overhead, {cx, cy + kTiltHeight, cz + kTiltBack1}, c));
  } else if (golsrodek2 && golsrodek2->activeSelf()) {
    k.setEulerAngles(kTilt2);
    k.setPosition(lerp(overhead, {cx, cy + kTiltHeight, cz + kTiltBack2}, c));
  } else {
    k.setPosition(lerp(starapoz, overhead, c));
    k.setEulerAngles({eul1, eul2, eul3});
  }
}

}  // namespace pa
