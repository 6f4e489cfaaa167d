/*
 * Runs timed routines of two kinds, coroutines and step lists, through one table of entries. start
 * adds an entry and runs it to its first wait; resume steps those whose wait has ended. Finished
 * or stopped entries are first marked dead and later removed by sweep, because running code finds
 * its entry again by index. start, stop and stopAll therefore sweep only when depth_, the count of
 * routine bodies now running, is zero.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace pa {

namespace {
// Absorbs the rounding of many small frame steps so a 4 s wait at 60 fps ends on frame 240.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

Steps& Steps::then(std::function<void()> action) {
  steps_->push_back({Kind::Do, 0.0f, std::move(action), {}});
  return *this;
}

Steps& Steps::thenIf(std::function<bool()> action) {
  steps_->push_back({Kind::DoIf, 0.0f, {}, std::move(action)});
  return *this;
}

Steps& Steps::wait(float seconds) {
  steps_->push_back({Kind::Wait, seconds, {}, {}});
  return *this;
}

Steps& Steps::nextFrame() {
  steps_->push_back({Kind::Frame, 0.0f, {}, {}});
  return *this;
}

Steps& Steps::again() {
  steps_->push_back({Kind::Again, 0.0f, {}, {}});
  return *this;
}

void RoutineRunner::stamp(Entry& e, const Time& time) {
  if (e.stamped) return;
  e.stamped = true;
  // A realtime wait is measured on the unscaled clock, the rest on frame time; resume must compare
  // with the same clock.
  e.start = e.wait == Routine::WaitKind::Realtime ? time.unscaledTime() : time.frameTime();
  e.frame = time.frameCount();
}

void RoutineRunner::step(std::size_t index, const Time& time) {
  if (!entries_[index].handle) {
    runSteps(index, time);
    return;
  }
  // Routines started while this one runs may grow the vector: look the entry up again after.
  ++depth_;
  entries_[index].handle.resume();
  --depth_;
  Entry& e = entries_[index];
  // Final suspend keeps a finished coroutine's frame in being, so done() can be asked here; sweep
  // destroys it later.
  if (e.handle.done()) {
    e.dead = true;
  } else {
    const auto& p = e.handle.promise();
    e.wait = p.wait;
    e.duration = p.duration;
    e.stamped = false;
    stamp(e, time);
  }
}

void RoutineRunner::runSteps(std::size_t index, const Time& time) {
  // An action may start routines and grow the vector: the entry is looked up by index.
  const auto steps = entries_[index].steps;
  std::size_t guard = 0;
  for (;;) {
    Entry& e = entries_[index];
    // An action can stop its own routine; the mark is seen here before the next step runs.
    if (e.dead) return;
    if (e.at >= steps->size()) {
      e.dead = true;
      return;
    }
    // The position moves on first, so a wait resumes at the step after it. Once an action has run,
    // e is not used again, as entries_ may have moved; s points into the shared list and stays
    // good.
    const Steps::Step& s = (*steps)[e.at++];
    switch (s.kind) {
      case Steps::Kind::Do:
        ++depth_;
        s.action();
        --depth_;
        break;
      case Steps::Kind::DoIf: {
        ++depth_;
        const bool goOn = s.test();
        --depth_;
        if (!goOn) entries_[index].dead = true;
        break;
      }
      case Steps::Kind::Wait:
      case Steps::Kind::Frame:
        e.wait = s.kind == Steps::Kind::Wait ? Routine::WaitKind::Seconds : Routine::WaitKind::Frame;
        e.duration = s.seconds;
        e.stamped = false;
        stamp(e, time);
        return;
      case Steps::Kind::Again:
        // guard counts repeats within this call: then(a).again() runs a twice and ends, while
        // then(a).wait(1).again() passes here once per call and goes on.
        e.at = 0;
        // A list that repeats without a wait would never give the frame back.
        if (++guard > 1) {
          e.dead = true;
          return;
        }
        break;
    }
  }
}

void RoutineRunner::start(Component* owner, std::string name, Routine routine, const Time& time) {
  // From here the runner owns the coroutine frame; an empty routine adds nothing.
  Routine::Handle h = routine.release();
  if (!h) return;
  Entry e;
  e.owner = owner;
  e.name = std::move(name);
  e.handle = h;
  entries_.push_back(std::move(e));
  // Run up to the first wait now, as a routine started in an update reacts in the same frame.
  // The vector may grow while it runs, so work by index.
  step(entries_.size() - 1, time);
  if (depth_ == 0) sweep();
}

void RoutineRunner::start(Component* owner, std::string name, const Steps& steps, const Time& time) {
  Entry e;
  e.owner = owner;
  e.name = std::move(name);
  e.steps = steps.list();
  entries_.push_back(std::move(e));
  step(entries_.size() - 1, time);
  if (depth_ == 0) sweep();
}

bool RoutineRunner::save(State& out, std::string& why) const {
  out.entries.clear();
  for (const Entry& e : entries_) {
    if (e.dead) continue;
    if (e.handle) {
      why = "routine '" + e.name + "' is a coroutine";
      return false;
    }
    out.entries.push_back(e);
  }
  return true;
}

void RoutineRunner::restore(const State& state, const std::function<bool(const Component*)>& alive) {
  // Only Steps were saved; coroutines started since have no place in the restored moment.
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
  entries_.clear();
  // start and frame come back as saved, so a wait ends on time only if the clock is put back to
  // the same moment.
  for (const Entry& e : state.entries) {
    if (alive(e.owner)) entries_.push_back(e);
  }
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
  // Fixed before the loop: routines started during this pass have already run to their first wait
  // and are first looked at in the next one.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].dead) continue;
    const Entry& e = entries_[i];
    bool ready = false;
    switch (e.wait) {
      case Routine::WaitKind::None:
        ready = true;
        break;
      case Routine::WaitKind::Seconds:
        // With start 10 and duration 2 this holds from frame time 11.999999.
        ready = time.frameTime() + kWaitEpsilon >= e.start + e.duration;
        break;
      case Routine::WaitKind::Realtime:
        ready = time.unscaledTime() + kWaitEpsilon >= e.start + e.duration;
        break;
      case Routine::WaitKind::Frame:
        ready = time.frameCount() > e.frame;
        break;
      case Routine::WaitKind::Until: {
        const auto& until = e.handle.promise().until;
        ready = !until || until();
        break;
      }
    }
    if (ready) step(i, time);
  }
  sweep();
}

void RoutineRunner::sweep() {
  // An entry does not free its coroutine by itself, so the frame is destroyed before the entry
  // goes; survivors keep their order.
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (!e.dead) return false;
    if (e.handle) e.handle.destroy();
    return true;
  });
  entries_.erase(it, entries_.end());
}

void RoutineRunner::clear() {
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
  entries_.clear();
}

std::size_t RoutineRunner::running(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    // A null owner counts all live routines, whereas isRunning takes null as an owner to match.
    return !e.dead && (owner == nullptr || e.owner == owner);
  }));
}

bool RoutineRunner::isRunning(const Component* owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.dead && e.owner == owner && e.name == name; });
}

}  // namespace pa
