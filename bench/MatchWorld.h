#pragma once
// The match scene as the game builds it, for the benchmarks.
//
// HeadlessMatch plays a seeded one-player match as `--headless --autoplay` does (the bot in
// person 1's seat against the computer) up to the final whistle's result. MatchWorld steps the
// same scene's physics world on its own, replaying the placements a played match gave its
// figures and its ball before each physics step, so one step costs what a match's step costs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

namespace pa {
class CoreGame;
class GameObject;
class PhysicsWorld;
class Rigidbody;
}  // namespace pa

namespace pa::bench {

// Seconds of this thread's processor time: other work on a busy machine does not count.
double cpuSeconds();

// What the physics world is given before each step of a match: every figure's placement and
// capsule (in scene order) and the ball's state.
struct MatchTrack {
  struct Placement {
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The figure's capsule: a diving keeper lies it down, a sliding player shortens it.
    vec3 capsuleCentre{0.0f};
    float capsuleHeight = 0.0f;
    int capsuleDirection = 1;
  };
  struct BallState {
    vec3 position{0.0f};
    vec3 velocity{0.0f};
    bool kinematic = false;
  };
  std::size_t figures = 0;
  std::vector<Placement> placements;  // figures x steps
  std::vector<BallState> ball;        // one per step
  std::size_t steps() const { return ball.size(); }
};

// The players and keepers of a match scene, in scene order.
std::vector<GameObject*> matchFigures(Scene& scene);

class HeadlessMatch {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  explicit HeadlessMatch(std::uint64_t seed);
  // Builds the scene, then plays to the result; false if the match did not end.
  // `track`, when given, gets what the physics world saw before each of its steps;
  // `timePhysics` times each step on the steady clock (which costs a little itself).
  bool play(MatchTrack* track = nullptr, bool timePhysics = false);
  Engine& engine() { return engine_; }
  long long frames() const { return frames_; }
  long long physicsSteps() const { return steps_; }
  // Processor seconds from the start of the build to the result, and (when timed) the share of
  // that time (on the steady clock) spent inside the physics world's steps.
  double seconds() const { return seconds_; }
  double physicsShare() const { return physicsShare_; }

 private:
  Engine engine_;
  long long frames_ = 0;
  long long steps_ = 0;
  double seconds_ = 0.0;
  double physicsShare_ = 0.0;
};

// The track of one seeded match, played once per benchmark run.
const MatchTrack& recordedMatch();

class MatchWorld {
 public:
  explicit MatchWorld(const MatchTrack& track = recordedMatch());
  // One physics step with the next placements of the track (it starts again at its end).
  void step();
  Engine& engine() { return engine_; }

 private:
  const MatchTrack& track_;
  Engine engine_;
  std::vector<GameObject*> figures_;
  Rigidbody* ball_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::size_t at_ = 0;
};

}  // namespace pa::bench
