/*
 * Keeps a list of running tweens and moves their objects a step at each update. The free functions
 * capture the object's starting pose and hand a Tween to its scene's system, which applies it
 * until its time is up. Tweens hold bare object pointers, so onObjectDestroyed must drop them
 * before the object goes.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace pa {

namespace {

// InOut starts and ends with zero speed: u = 0.25 gives 0.15625, and 0.5 stays 0.5.
float eased(Ease ease, float u) {
  switch (ease) {
    case Ease::InOut:
      return u * u * (3.0f - 2.0f * u);
    case Ease::Linear:
      break;
  }
  return u;
}

}  // namespace

// One Move and one Look may run on an object together, since both object and kind must match to
// replace.
void TweenSystem::add(const Tween& tween) {
  std::erase_if(tweens_, [&](const Tween& t) { return t.object == tween.object && t.kind == tween.kind; });
  tweens_.push_back(tween);
}

void TweenSystem::stop(const GameObject& obj) {
  std::erase_if(tweens_, [&](const Tween& t) { return t.object == &obj; });
}

bool TweenSystem::running(const GameObject& obj) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.object == &obj; });
}

void TweenSystem::update(float dt) {
  for (Tween& t : tweens_) {
    t.elapsed += dt;
    double progress = t.duration > 0.0f ? t.elapsed / t.duration : 1.0;
    if (t.loop && t.duration > 0.0f) {
      // Keeps the fraction of the current lap: 2.5 s into a 2 s loop is 1.25, so 0.25.
      progress -= std::floor(progress);
    } else {
      progress = std::min(progress, 1.0);
    }
    const float u = eased(t.ease, static_cast<float>(progress));
    Transform& tr = t.object->transform();
    if (t.kind == Kind::Move) {
      tr.setPosition(glm::mix(t.from, t.to, u));
    } else {
      // The direction is taken afresh from the current position, so an object that also moves
      // still turns towards the point. Standing on it gives no direction, and the rotation is left
      // alone.
      const vec3 dir = t.to - tr.position();
      if (glm::length(dir) > 1e-6f) tr.setRotation(glm::slerp(t.fromRotation, lookRotation(dir, kUp), u));
    }
  }
  // Removal follows the step, so a finished tween has already been applied at progress 1.
  std::erase_if(tweens_, [](const Tween& t) { return !t.loop && t.elapsed >= t.duration; });
}

void tweenMoveTo(GameObject& obj, const vec3& target, float seconds, bool loop, Ease ease) {
  TweenSystem::Tween t;
  t.object = &obj;
  t.kind = TweenSystem::Kind::Move;
  t.ease = ease;
  t.loop = loop;
  // Zero or negative seconds arrive at the next update.
  t.duration = std::max(0.0f, seconds);
  t.from = obj.transform().position();
  t.to = target;
  obj.scene().system<TweenSystem>().add(t);
}

void tweenLookAt(GameObject& obj, const vec3& point, float seconds, Ease ease) {
  TweenSystem::Tween t;
  t.object = &obj;
  t.kind = TweenSystem::Kind::Look;
  t.ease = ease;
  t.duration = std::max(0.0f, seconds);
  t.to = point;
  t.fromRotation = obj.transform().rotation();
  obj.scene().system<TweenSystem>().add(t);
}

void stopTweens(GameObject& obj) {
  if (auto* s = obj.scene().findSystem<TweenSystem>()) s->stop(obj);
}

bool isTweening(const GameObject& obj) {
  const auto* s = obj.scene().findSystem<TweenSystem>();
  return s && s->running(obj);
}

}  // namespace pa
