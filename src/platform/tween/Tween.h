#pragma once
// Timed moves and turns handed to the scene: move an object to a world position over a time
// (linear, optionally looping from the start), turn it smoothly to look at a point. The
// scene's TweenSystem steps them on scaled time after the components' update; they end with
// their object and with the scene. A new tween of one kind replaces the object's old one.
#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace pa {

enum class Ease : std::int32_t { Linear, InOut };

class TweenSystem : public SceneSystem {
 public:
  enum class Kind : std::int32_t { Move, Look };
  struct Tween {
    GameObject* object = nullptr;
    Kind kind = Kind::Move;
    Ease ease = Ease::Linear;
    bool loop = false;
    float duration = 0.0f;
    double elapsed = 0.0;
    vec3 from{0.0f};
    vec3 to{0.0f};  // world position, or the point looked at
    quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  explicit TweenSystem(Scene&) {}
  void add(const Tween& tween);
  void stop(const GameObject& obj);
  bool running(const GameObject& obj) const;
  void update(float dt) override;
  void onObjectDestroyed(GameObject& obj) override { stop(obj); }
  // Snapshots keep and put back the running tweens as they stand.
  const std::vector<Tween>& tweens() const { return tweens_; }
  void setTweens(const std::vector<Tween>& tweens) { tweens_ = tweens; }

 private:
  std::vector<Tween> tweens_;
};

// Moves `obj` from where it is to world position `target` in `seconds`. With `loop`, each
// time it arrives it jumps back to where it started and moves again, for as long as it lives.
void tweenMoveTo(GameObject& obj, const vec3& target, float seconds, bool loop = false, Ease ease = Ease::Linear);
// Turns `obj` from its rotation now until it looks at `point` (world up as up) in `seconds`,
// easing in and out.
void tweenLookAt(GameObject& obj, const vec3& point, float seconds, Ease ease = Ease::InOut);
void stopTweens(GameObject& obj);
bool isTweening(const GameObject& obj);

}  // namespace pa
