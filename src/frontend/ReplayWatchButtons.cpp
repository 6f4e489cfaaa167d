/*
 * Passes the replay buttons' messages on to the current ReplayWatch. Each handler looks the watch
 * up at the moment of the press and keeps no pointer, so a press with no replay being watched does
 * nothing. The component holds no state of its own.
 */
#include "frontend/ReplayWatchButtons.h"

#include "platform/core/Engine.h"
#include "platform/session/ReplayWatch.h"

namespace pa {

// The scene's buttons reach these methods by the text names, so a name changed here must be
// changed in the scene too.
void ReplayWatchButtons::awake() {
  registerReceiver("Hold", [this] { Hold(); });
  registerReceiver("Speed1", [this] { Speed1(); });
  registerReceiver("Speed2", [this] { Speed2(); });
  registerReceiver("Speed4", [this] { Speed4(); });
  registerReceiver("NextGoal", [this] { NextGoal(); });
  registerReceiver("Leave", [this] { Leave(); });
  registerReceiver("Back", [this] { Back(); });
  registerReceiver("Forward", [this] { Forward(); });
}

void ReplayWatchButtons::Hold() {
  if (ReplayWatch* w = ReplayWatch::current(engine())) w->toggleHold();
}
// The three speed handlers differ only in the number handed to setSpeed().
void ReplayWatchButtons::Speed1() {
  if (ReplayWatch* w = ReplayWatch::current(engine())) w->setSpeed(1);
}
void ReplayWatchButtons::Speed2() {
  if (ReplayWatch* w = ReplayWatch::current(engine())) w->setSpeed(2);
}
void ReplayWatchButtons::Speed4() {
  if (ReplayWatch* w = ReplayWatch::current(engine())) w->setSpeed(4);
}
void ReplayWatchButtons::NextGoal() {
  if (ReplayWatch* w = ReplayWatch::current(engine())) w->nextMark();
}
void ReplayWatchButtons::Leave() {
  if (ReplayWatch* w = ReplayWatch::current(engine())) w->leave();
}

void ReplayWatchButtons::Back() {
  if (ReplayWatch* w = ReplayWatch::current(engine())) w->back();
}
void ReplayWatchButtons::Forward() {
  if (ReplayWatch* w = ReplayWatch::current(engine())) w->forward();
}

}  // namespace pa
