/*
 * Each figure repeats its animation through a latch: update starts the cycle routine while
 * wykonalo is below 1 and then sets it to 2, and the routine's last step sets it back to 0. The
 * next update then starts another pass, so passes follow each other without overlapping.
 */
#include "frontend/Animacjamenu.h"

#include "platform/animation/Animation.h"

namespace pa {

namespace {
constexpr float kStep = 3.0f;
constexpr float kRest = 2.0f;
}  // namespace

void Animacjamenu::start() {
  wykonalo = 0.0f;
}

void Animacjamenu::update() {
  anim1 = getComponent<Animation>();
  if (wykonalo < 1.0f) {
    startRoutine("cycle", cycle());
    wykonalo = 2.0f;
  }
}

Routine Animacjamenu::cycle() {
  if (anim1) anim1->play("restjarron");
  co_await wait(kStep);
  if (anim1) anim1->play("shoot2");
  co_await wait(kStep);
  if (anim1) anim1->play("restjarron");
  co_await wait(kStep);
  // The clip is stopped by name and the figure rests for kRest before the latch reopens.
  if (anim1) anim1->stop("restjarron");
  co_await wait(kRest);
  wykonalo = 0.0f;
}

void Animacjamenu1::start() {
  wykonalo = 0.0f;
}

void Animacjamenu1::update() {
  anim1 = getComponent<Animation>();
  if (wykonalo < 1.0f) {
    startRoutine("cycle", cycle());
    wykonalo = 2.0f;
  }
}

Routine Animacjamenu1::cycle() {
  if (anim1) anim1->play("restcrossarms");
  co_await wait(kStep);
  if (anim1) anim1->stop("restcrossarms");
  co_await wait(kStep);
  wykonalo = 0.0f;
}

}  // namespace pa
