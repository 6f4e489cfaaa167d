#include "MatchWorld.h"

#include <time.h>

#include <chrono>

#include "goalkeepers/GoalKeeper.h"
#include "match/CoreGame.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "players/AutoPlay.h"
#include "players/Player.h"
#include "scenes/MatchScene.h"
#include "scenes/SceneTable.h"

namespace pa::bench {

namespace {
// A cheap clock for the many short spans of a match's physics steps (the processor-time clock
// costs a system call, which would weigh on what it measures).
double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<GameObject*> matchFigures(Scene& scene) {
  std::vector<GameObject*> out;
  for (const auto& o : scene.objects()) {
    if (o->getComponent<Player>() || o->getComponent<GoalKeeper>()) out.push_back(o.get());
  }
  return out;
}

namespace {

Rigidbody* matchBall(Scene& scene) {
  for (const auto& o : scene.objects()) {
    if (o->compareTag("Ball")) return o->getComponent<Rigidbody>();
  }
  return nullptr;
}

// Created after the scene, so its fixed step is the last before the physics world's: it counts
// the step, notes what the world is about to be given and, when asked, starts the clock on the
// world's step.
class StepWatch : public Component {
 public:
  void fixedUpdate() override {
    ++steps;
    if (track) {
      for (GameObject* f : figures) {
        MatchTrack::Placement p{f->transform().position(), f->transform().rotation()};
        if (const auto* c = f->getComponent<CapsuleCollider>()) {
          p.capsuleCentre = c->center();
          p.capsuleHeight = c->height();
          p.capsuleDirection = c->direction();
        }
        track->placements.push_back(p);
      }
      if (ball) track->ball.push_back({ball->position(), ball->velocity(), ball->isKinematic()});
    }
    if (timing) started = steadySeconds();
  }
  bool timing = false;
  long long steps = 0;
  double started = 0.0;
  double physics = 0.0;
  MatchTrack* track = nullptr;
  std::vector<GameObject*> figures;
  Rigidbody* ball = nullptr;
};

// A scene system added after the physics world: stops the clock StepWatch started.
class StepWatchEnd : public SceneSystem {
 public:
  explicit StepWatchEnd(Scene&) {}
  void fixedStep(float) override {
    if (watch && watch->timing) watch->physics += steadySeconds() - watch->started;
  }
  StepWatch* watch = nullptr;
};

}  // namespace

HeadlessMatch::HeadlessMatch(std::uint64_t seed) : engine_(seed) {
  engine_.log().setEcho(false);
  registerScenes(engine_);
  engine_.addSystem(std::make_shared<AutoPlay>(engine_, seed));
  engine_.setPicturesDrawn(false);
}

bool HeadlessMatch::play(MatchTrack* track, bool timePhysics) {
  const double t0 = cpuSeconds();
  const double steady0 = steadySeconds();
  engine_.loadSceneNow("Stadium1");
  Scene& scene = engine_.scene();
  CoreGame* core = scene.findObjectOfType<CoreGame>();
  StepWatch& watch = scene.createObject("step watch").addComponent<StepWatch>();
  scene.system<StepWatchEnd>().watch = &watch;
  watch.timing = timePhysics;
  if (track) {
    watch.track = track;
    watch.figures = matchFigures(scene);
    watch.ball = matchBall(scene);
    track->figures = watch.figures.size();
  }
  // The result is out when the controller's end-of-match counter has moved on.
  while (core->konieclicznik < 1.5f && frames_ < 400 * 60) {
    engine_.tick(kFrame);
    ++frames_;
  }
  seconds_ = cpuSeconds() - t0;
  steps_ = watch.steps;
  physicsShare_ = watch.physics / (steadySeconds() - steady0);
  return core->konieclicznik >= 1.5f;
}

const MatchTrack& recordedMatch() {
  static const MatchTrack track = [] {
    MatchTrack t;
    HeadlessMatch(1).play(&t);
    return t;
  }();
  return track;
}

MatchWorld::MatchWorld(const MatchTrack& track) : track_(track) {
  engine_.log().setEcho(false);
  registerScenes(engine_);
  engine_.loadSceneNow("Stadium1");  // the scene a match plays in, stadium dressing and all
  figures_ = matchFigures(engine_.scene());
  ball_ = matchBall(engine_.scene());
  world_ = &engine_.scene().system<PhysicsWorld>();
}

void MatchWorld::step() {
  const std::size_t n = std::min(figures_.size(), track_.figures);
  if (track_.steps() > 0) {
    const MatchTrack::Placement* p = &track_.placements[at_ * track_.figures];
    for (std::size_t i = 0; i < n; ++i) {
      figures_[i]->transform().setPosition(p[i].position);
      figures_[i]->transform().setRotation(p[i].rotation);
      if (auto* c = figures_[i]->getComponent<CapsuleCollider>()) {
        c->setCenter(p[i].capsuleCentre);
        c->setHeight(p[i].capsuleHeight);
        c->setDirection(p[i].capsuleDirection);
      }
    }
    const MatchTrack::BallState& b = track_.ball[at_];
    if (ball_) {
      ball_->setKinematic(b.kinematic);
      ball_->transform().setPosition(b.position);
      if (!b.kinematic) ball_->setVelocity(b.velocity);
    }
    at_ = (at_ + 1) % track_.steps();
  }
  world_->fixedStep(engine_.time().fixedDeltaTime());
}

}  // namespace pa::bench
