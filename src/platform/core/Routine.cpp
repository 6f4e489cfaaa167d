#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace pa {

namespace {
// Absorbs the rounding of many small frame steps so a 4 s wait at 60 fps ends on frame 240.
constexpr double kWaitEpsilon = 1e-6;
}

void RoutineRunner::stamp(Entry& e, const Time& time) {
  auto& p = e.handle.promise();
  if (p.stamped) return;
  p.stamped = true;
  p.start = p.wait == Routine::WaitKind::Realtime ? time.unscaledTime() : time.frameTime();
  p.frame = time.frameCount();
}

void RoutineRunner::step(std::size_t index, const Time& time) {
  // Routines started while this one runs may grow the vector: look the entry up again after.
  ++depth_;
  entries_[index].handle.resume();
  --depth_;
  Entry& e = entries_[index];
  if (e.handle.done()) {
    e.dead = true;
  } else {
    stamp(e, time);
  }
}

void RoutineRunner::start(Component* owner, std::string name, Routine routine, const Time& time) {
  Routine::Handle h = routine.release();
  if (!h) return;
  entries_.push_back(Entry{owner, std::move(name), h});
  // Run up to the first wait now, as a routine started in an update reacts in the same frame.
  // The vector may grow while it runs, so work by index.
  step(entries_.size() - 1, time);
  if (depth_ == 0) sweep();
}

void RoutineRunner::stop(const Component* owner, std::string_view name) {
  for (auto& e : entries_) {
    if (e.owner == owner && e.name == name) e.dead = true;
  }
  if (depth_ == 0) sweep();
}

void RoutineRunner::stopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e.owner == owner) e.dead = true;
  }
  if (depth_ == 0) sweep();
}

void RoutineRunner::resume(const Time& time) {
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].dead) continue;
    auto& p = entries_[i].handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::WaitKind::None:
        ready = true;
        break;
      case Routine::WaitKind::Seconds:
        ready = time.frameTime() + kWaitEpsilon >= p.start + p.duration;
        break;
      case Routine::WaitKind::Realtime:
        ready = time.unscaledTime() + kWaitEpsilon >= p.start + p.duration;
        break;
      case Routine::WaitKind::Frame:
        ready = time.frameCount() > p.frame;
        break;
      case Routine::WaitKind::Until:
        ready = !p.until || p.until();
        break;
    }
    if (ready) step(i, time);
  }
  sweep();
}

void RoutineRunner::sweep() {
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (!e.dead) return false;
    e.handle.destroy();
    return true;
  });
  entries_.erase(it, entries_.end());
}

void RoutineRunner::clear() {
  for (auto& e : entries_) e.handle.destroy();
  entries_.clear();
}

std::size_t RoutineRunner::running(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.dead && (owner == nullptr || e.owner == owner);
  }));
}

bool RoutineRunner::isRunning(const Component* owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.dead && e.owner == owner && e.name == name; });
}

}  // namespace pa
