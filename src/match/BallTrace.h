#pragma once
// With --events on, tells where the match ball is once a second of scene time (a `ball`
// event), so the soak tool can check from outside that it never leaves the arena. Nothing is
// looked up while the event log is off.
#include "platform/core/Engine.h"

namespace pa {

class BallTrace : public EngineSystem {
 public:
  explicit BallTrace(Engine& engine) : engine_(engine) {}
  void endFrame() override;
  void sceneLoaded(Scene&) override { nextSecond_ = 0; }
  // After a rollback the next second to tell follows from the moment put back.
  void rewound() override;

 private:
  Engine& engine_;
  long long nextSecond_ = 0;
};

}  // namespace pa
