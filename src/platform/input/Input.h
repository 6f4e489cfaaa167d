#pragma once
// Named keys, buttons and axes as the game reads them ("joystick button 5", "space",
// "Horizontal"). Devices, the bindings and scripts feed the state before each frame; the
// engine then calls update() once so went-down and went-up hold for exactly one frame.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pa {

class Input {
  struct Button;

 public:
  // A key or button name looked up once, to be read every frame without a search; it stays
  // good for the life of the Input. A default Key reads as never held.
  class Key {
   public:
    Key() = default;

   private:
    friend class Input;
    explicit Key(const Button* button) : button_(button) {}
    const Button* button_ = nullptr;
  };
  Key key(std::string_view name);

  // Feeding. A name is held while any source holds it; each source has its own bit.
  enum Source : std::uint32_t {
    Script = 1u << 0,
    Keyboard = 1u << 1,
    Joystick = 1u << 2,
    Touch = 1u << 3,
    Bot = 1u << 4,
    ScriptKeys = 1u << 5,  // the keys a script presses, apart from the names it sets directly
    Replay = 1u << 6,      // a replay being played back
    Net = 1u << 7          // an online match: both sides' presses as both machines agreed them
  };
  void setButton(std::string_view name, bool held, std::uint32_t source = Script);
  // The raw axis is the source value of largest magnitude, clamped to [-1, 1]; a value set and
  // taken back between two updates still shows for the one frame after it.
  void setAxis(std::string_view name, float raw, std::uint32_t source = Script);
  // Releases every button and zeroes every axis of a source (a controller unplugged).
  void clearSource(std::uint32_t source);

  // Only these sources feed the state; the others' calls are dropped (a replay playing back
  // ignores the real devices). All sources feed by default.
  void setSourceFilter(std::uint32_t allowed) { allowed_ = allowed; }
  // A press the filter kept from the game went down since the last update (a replay's viewer
  // reads its own keys and buttons this way).
  bool watcherKeyDown(std::string_view name) const;
  // Whether a source the filter keeps from the game holds a name now (an online session reads
  // the person's own devices this way and plays the presses on both machines at once).
  bool heldAside(std::string_view name) const;

  // The state as the game reads it after update(), name by name in name order (replays).
  struct ButtonView {
    std::string name;
    bool held = false, down = false, up = false;
  };
  struct AxisView {
    std::string name;
    float raw = 0.0f, smooth = 0.0f;
  };
  std::vector<ButtonView> buttonStates() const;
  std::vector<AxisView> axisStates() const;
  // Every button released and every axis at 0, with no edge to show for it.
  void resetState();
  // Puts a name in a state at once with no edge (a replay's starting state).
  void restoreButton(std::string_view name, bool held, std::uint32_t source);
  void restoreAxis(std::string_view name, float raw, float smooth, std::uint32_t source);

  // Reading. Keys and buttons share one set of names.
  bool getKey(std::string_view name) const;
  bool getKeyDown(std::string_view name) const;
  bool getKeyUp(std::string_view name) const;
  bool getKey(Key key) const;
  bool getKeyUp(Key key) const;
  bool getButton(std::string_view name) const { return getKey(name); }
  bool getButtonDown(std::string_view name) const { return getKeyDown(name); }
  bool getButtonUp(std::string_view name) const { return getKeyUp(name); }
  float getAxis(std::string_view name) const;
  float getAxisRaw(std::string_view name) const;
  bool anyKeyDown() const;
  // While something owns the whole screen (an advert, a question), the game reads nothing: no
  // key held, pressed or released and every axis at 0. The owner reads its own keys with
  // getKeyDownWhileBlocked. Feeding and edges go on, so nothing is stuck when it lets go.
  // Each owner holds its own bit: a card over a question leaves the question blocked.
  enum Owner : std::uint32_t { Card = 1u << 0, Question = 1u << 1 };
  void setBlocked(bool blocked, std::uint32_t owner = Card) {
    blocked_ = blocked ? blocked_ | owner : blocked_ & ~owner;
  }
  bool blocked() const { return blocked_ != 0; }
  // Blocked by an owner other than those in `owners`.
  bool blockedByOther(std::uint32_t owners) const { return (blocked_ & ~owners) != 0; }
  bool getKeyDownWhileBlocked(std::string_view name) const;
  // Takes a press for the rest of the frame: whatever reads the key after the taker sees no
  // press, so one press does one thing. What was fed (and recorded) is not changed.
  void consume(std::string_view name) { consumed_.emplace(name); }
  // A finger has touched the screen during this run: touch controls are worth showing.
  void noteTouch() { touchSeen_ = true; }
  bool touchSeen() const { return touchSeen_; }

  // Once per frame, after feeding: edges and smoothing (unscaled dt).
  void update(float dt);

  // A snapshot's part: every name's state and edges, the axes and their sources, the blocks
  // and the presses taken. Which sources are let through is the session's, not the game's.
  struct Kept;
  void keep(Kept& k) const;
  void putBack(const Kept& k);
  // What the person's devices hold apart from the game (the sources the filter keeps from
  // it): a rollback puts the game's input back to an earlier tick and these as they are now.
  struct Devices;
  Devices devices() const;
  void setDevices(Devices d);

  static constexpr float kSensitivity = 3.0f;  // units per second toward the raw value
  static constexpr float kGravity = 3.0f;      // units per second back to 0

 private:
  struct Button {
    std::uint32_t holders = 0;
    bool pressedSinceUpdate = false;
    bool releasedSinceUpdate = false;
    bool down = false;
    bool up = false;
  };
  struct Axis {
    std::map<std::uint32_t, float> sources;
    std::map<std::uint32_t, float> peaks;  // the largest value of each source since update()
    float raw = 0.0f;
    float smooth = 0.0f;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Read by name many times a frame; no pass over them depends on their order.
  std::unordered_map<std::string, Button, NameHash, std::equal_to<>> buttons_;
  std::unordered_map<std::string, Axis, NameHash, std::equal_to<>> axes_;
  bool touchSeen_ = false;
  std::uint32_t blocked_ = 0;                    // the owners' bits
  std::set<std::string, std::less<>> consumed_;  // presses taken this frame
  std::uint32_t allowed_ = ~0u;
  std::set<std::string, std::less<>> watchPressed_;
  std::set<std::string, std::less<>> watchDown_;
  std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> aside_;  // holders kept from the game

 public:
  struct Kept {
    std::vector<std::pair<std::string, Button>> buttons;
    std::vector<std::pair<std::string, Axis>> axes;
    bool touchSeen = false;
    std::uint32_t blocked = 0;
    std::set<std::string, std::less<>> consumed, watchPressed, watchDown;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> aside;
  };
  struct Devices {
    std::set<std::string, std::less<>> watchPressed, watchDown;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> aside;
  };
};

}  // namespace pa
