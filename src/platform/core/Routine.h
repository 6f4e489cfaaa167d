#pragma once
// Timed sequences written as C++20 coroutines:
//   Routine Goal::celebrate() { co_await wait(4.0f); ... }
// started with Component::startRoutine(name, celebrate()). A routine runs at once up to its
// first wait, then resumes between frames when its wait is over. Scaled waits stand still at
// time scale 0.
//
// A coroutine's frame cannot be copied, so a match, whose whole state a snapshot holds, runs its
// timed sequences as Steps instead: the same actions and waits as a list, where how far the
// list has come is plain data.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pa {

class Component;
class Time;

class Routine {
 public:
  enum class WaitKind : std::int32_t { None, Seconds, Realtime, Frame, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double duration = 0.0;
    std::function<bool()> until;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  Routine::WaitKind kind;
  double seconds;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.duration = seconds;
    p.until = std::move(until);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time.
inline detail::WaitAwaiter wait(float seconds) {
  return {Routine::WaitKind::Seconds, seconds, {}};
}
// Waits `seconds` of real time, also while the game is paused.
inline detail::WaitAwaiter waitRealtime(float seconds) {
  return {Routine::WaitKind::Realtime, seconds, {}};
}
// Resumes in the next frame.
inline detail::WaitAwaiter nextFrame() {
  return {Routine::WaitKind::Frame, 0.0, {}};
}
// Resumes in the first frame where `condition` holds.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {Routine::WaitKind::Until, 0.0, std::move(condition)};
}

// A routine as a list of steps: `Steps().then(show).wait(2.0f).then(hide)`. Run like a
// coroutine (at once up to its first wait, then between frames), but what it has done is an
// index into the list, so a snapshot holds it. The list is fixed once started; what an action
// needs of the moment it started is captured by value.
class Steps {
 public:
  enum class Kind : std::int32_t { Do, DoIf, Wait, Frame, Again };
  struct Step {
    Kind kind = Kind::Do;
    float seconds = 0.0f;
    std::function<void()> action;
    std::function<bool()> test;  // DoIf: false ends the routine
  };
  Steps& then(std::function<void()> action);
  // Runs `action`; when it answers false the routine ends there.
  Steps& thenIf(std::function<bool()> action);
  Steps& wait(float seconds);  // scaled seconds
  Steps& nextFrame();
  // Back to the first step (a routine that repeats for as long as it lives).
  Steps& again();
  std::shared_ptr<const std::vector<Step>> list() const { return steps_; }

 private:
  std::shared_ptr<std::vector<Step>> steps_ = std::make_shared<std::vector<Step>>();
};

// Runs the routines of one scene. Owned by the scene.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner() { clear(); }

  void start(Component* owner, std::string name, Routine routine, const Time& time);
  void start(Component* owner, std::string name, const Steps& steps, const Time& time);
  void stop(const Component* owner, std::string_view name);
  void stopAll(const Component* owner);
  // Resumes every routine whose wait is over.
  void resume(const Time& time);
  void clear();
  std::size_t running(const Component* owner = nullptr) const;
  bool isRunning(const Component* owner, std::string_view name) const;

  // What a snapshot keeps: every routine and how far it has come. Only Steps can be kept; a
  // running coroutine makes save() answer false with its owner's routine name in `why`.
  struct Entry;
  struct State {
    std::vector<Entry> entries;
  };
  bool save(State& out, std::string& why) const;
  // Routines of components gone since (`alive` answers false) are left out.
  void restore(const State& state, const std::function<bool(const Component*)>& alive);

  struct Entry {
    Component* owner = nullptr;
    std::string name;
    Routine::Handle handle;  // a coroutine, or null for Steps
    bool dead = false;
    std::shared_ptr<const std::vector<Steps::Step>> steps;
    std::size_t at = 0;  // the next step to run
    Routine::WaitKind wait = Routine::WaitKind::None;
    double duration = 0.0;
    double start = 0.0;
    bool stamped = false;
    std::int64_t frame = 0;
  };

 private:
  void step(std::size_t index, const Time& time);
  void stamp(Entry& e, const Time& time);
  // Runs the steps of an entry from where it stands to its next wait, or to its end.
  void runSteps(std::size_t index, const Time& time);
  void sweep();
  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace pa
