#include "goalkeepers/ShootTest.h"

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

namespace pa {

namespace {
constexpr float kSetUpSeconds = 2.0f;   // the ball lies still before the run-up
constexpr float kRunUpSeconds = 0.3f;   // from the kick clip's start to the foot meeting the ball
constexpr float kFlightSeconds = 4.0f;  // time for the keeper to deal with the shot
}  // namespace

void ShootTest::start() {
  startRoutine("shots", shots());
}

void ShootTest::update() {
  applyScale(scaleTime);
}

void ShootTest::applyScale(float scale) {
  Time& clock = engine().time();
  if (clock.timeScale() > 0.0f) clock.setTimeScale(scale);
}

Routine ShootTest::shots() {
  for (;;) {
    Rigidbody* body = Ball ? Ball->getComponent<Rigidbody>() : nullptr;
    applyScale(1.0f);
    if (Animation* a = player ? player->getComponent<Animation>() : nullptr) a->play("rest");
    if (body) {
      body->setVelocity(vec3(0.0f));
      body->sleep();
    }
    if (Ball) Ball->transform().setPosition(transform().position());
    Random& dice = Component::random();
    if (random) offset = {dice.range(-0.3f, 0.3f), dice.range(0.0f, 0.4f), 0.0f};
    if (positionTarget) direction_ = safeNormalize(positionTarget->transform().position() - transform().position());
    if (Ball && goalKeeper && Ball->owner == &goalKeeper->gameObject()) {
      // The drill takes the ball out of the keeper's hands, or the keeper would take it back.
      goalKeeper->state = GoalKeeper::State::RESTING;
      if (body) body->setKinematic(false);
    }
    if (Ball) Ball->owner = nullptr;
    co_await wait(kSetUpSeconds);

    if (Animation* a = player ? player->getComponent<Animation>() : nullptr) a->play("shoot");
    co_await wait(kRunUpSeconds);

    if (auto* audio = player ? player->getComponent<AudioSource>() : nullptr) audio->play();
    if (goalKeeper) goalKeeper->transform().setPosition(goalKeeper->initial_Position);
    body = Ball ? Ball->getComponent<Rigidbody>() : nullptr;
    if (body) {
      body->setVelocity((direction_ + offset) * kShotSpeed);
      body->addTorque({dice.range(-kSpin, kSpin), dice.range(-kSpin, kSpin), dice.range(-kSpin, kSpin)});
    }
    applyScale(1.0f);
    co_await wait(kFlightSeconds);

    body = Ball ? Ball->getComponent<Rigidbody>() : nullptr;
    if (body) body->setKinematic(false);
  }
}

}  // namespace pa
