/*
 * Merges what several sources feed under each name into the held state, one-frame edges and
 * smoothed axes the game reads. setButton and setAxis record changes as they come, update turns
 * what gathered since the last call into this frame's edges and axis values, and the getters read
 * them unless an owner blocks the input. Held state is live at once, while edges and axes wait for
 * update. Presses the source filter keeps out go to separate sets, beyond the reach of the game's
 * getters.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace pa {

// The holders are a bit mask, and an edge is noted just when it goes from zero to non-zero or
// back. With Keyboard (2) and Touch (8) on one name it is 10; the keyboard letting go leaves 8, so
// no release shows until the touch ends too.
void Input::setButton(std::string_view name, bool held, std::uint32_t source) {
  if ((source & allowed_) == 0) {
    // Kept aside for whoever watches the run (a replay's viewer, an online session that sends
    // the person's presses to both machines), never for the game.
    if (held) watchPressed_.emplace(name);
    auto aside = aside_.find(name);
    if (aside == aside_.end()) {
      if (!held) return;
      aside = aside_.emplace(std::string(name), 0u).first;
    }
    aside->second = held ? (aside->second | source) : (aside->second & ~source);
    return;
  }
  auto it = buttons_.find(name);
  if (it == buttons_.end()) {
    if (!held) return;
    it = buttons_.emplace(std::string(name), Button{}).first;
  }
  Button& b = it->second;
  const bool wasHeld = b.holders != 0;
  b.holders = held ? (b.holders | source) : (b.holders & ~source);
  const bool isHeld = b.holders != 0;
  // Both flags can be set between two updates: a quick tap then reads as down and up in the same
  // frame, though getKey finds it no longer held.
  if (isHeld && !wasHeld) b.pressedSinceUpdate = true;
  if (!isHeld && wasHeld) b.releasedSinceUpdate = true;
}

void Input::setAxis(std::string_view name, float raw, std::uint32_t source) {
  if ((source & allowed_) == 0) return;
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  const float v = std::clamp(raw, -1.0f, 1.0f);
  it->second.sources[source] = v;
  // A pulse that rises and falls between two frames (a coin key tapped) still counts for one.
  float& peak = it->second.peaks[source];
  // Fed 1 and then 0 before an update, the source's value is 0 but its peak stays 1, so raw is 1
  // for one frame and 0 the next.
  if (std::abs(v) > std::abs(peak)) peak = v;
}

void Input::clearSource(std::uint32_t source) {
  for (auto& [name, holders] : aside_) holders &= ~source;
  for (auto& [name, b] : buttons_) {
    // For a source the filter lets through, setButton also notes the release edge a plain mask
    // change would miss. A call with held false adds no entry, so the loop over the map can go on.
    if (b.holders & source) setButton(name, false, source);
  }
  for (auto& [name, a] : axes_) {
    a.sources.erase(source);
    // Left in place, the peak would keep the axis deflected for one more frame.
    a.peaks.erase(source);
  }
}

std::vector<Input::ButtonView> Input::buttonStates() const {
  std::vector<ButtonView> out;
  out.reserve(buttons_.size());
  for (const auto& [name, b] : buttons_) out.push_back({name, b.holders != 0, b.down, b.up});
  std::sort(out.begin(), out.end(), [](const ButtonView& a, const ButtonView& b) { return a.name < b.name; });
  return out;
}

std::vector<Input::AxisView> Input::axisStates() const {
  std::vector<AxisView> out;
  out.reserve(axes_.size());
  for (const auto& [name, a] : axes_) out.push_back({name, a.raw, a.smooth});
  std::sort(out.begin(), out.end(), [](const AxisView& a, const AxisView& b) { return a.name < b.name; });
  return out;
}

void Input::resetState() {
  // Entries stay (Keys point at them); only their state goes.
  for (auto& [name, b] : buttons_) b = Button{};
  for (auto& [name, a] : axes_) a = Axis{};
}

void Input::restoreButton(std::string_view name, bool held, std::uint32_t source) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  // Changes the mask past the edge flags, so the next update shows no press for it; the bits of
  // other sources stay.
  it->second.holders = held ? (it->second.holders | source) : (it->second.holders & ~source);
}

void Input::restoreAxis(std::string_view name, float raw, float smooth, std::uint32_t source) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  Axis& a = it->second;
  // Stored as the source's value too, because the next update works raw out afresh from the
  // sources and would lose it.
  a.sources[source] = std::clamp(raw, -1.0f, 1.0f);
  a.raw = a.sources[source];
  a.smooth = std::clamp(smooth, -1.0f, 1.0f);
}

Input::Key Input::key(std::string_view name) {
  auto it = buttons_.find(name);
  // An unknown name gets an idle entry now, so a Key taken before the first press sees that press
  // later.
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  return Key(&it->second);  // map entries stay where they are; none is ever erased
}

bool Input::getKey(Key key) const {
  return !blocked_ && key.button_ && key.button_->holders != 0;
}

bool Input::getKeyUp(Key key) const {
  return !blocked_ && key.button_ && key.button_->up;
}

bool Input::getKey(std::string_view name) const {
  if (blocked_) return false;
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.holders != 0;
}

bool Input::getKeyDown(std::string_view name) const {
  return !blocked_ && getKeyDownWhileBlocked(name);
}

bool Input::getKeyDownWhileBlocked(std::string_view name) const {
  auto it = buttons_.find(name);
  // Taking a press hides just the down edge: getKey and getKeyUp still see the key.
  return it != buttons_.end() && it->second.down && !consumed_.contains(name);
}

bool Input::getKeyUp(std::string_view name) const {
  if (blocked_) return false;
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

bool Input::anyKeyDown() const {
  return !blocked_ && std::any_of(buttons_.begin(), buttons_.end(),
                                  [this](const auto& b) { return b.second.down && !consumed_.contains(b.first); });
}

float Input::getAxis(std::string_view name) const {
  if (blocked_) return 0.0f;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.smooth;
}

float Input::getAxisRaw(std::string_view name) const {
  if (blocked_) return 0.0f;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.raw;
}

void Input::update(float dt) {
  consumed_.clear();
  watchDown_.swap(watchPressed_);
  watchPressed_.clear();
  for (auto& [name, b] : buttons_) {
    b.down = b.pressedSinceUpdate;
    b.up = b.releasedSinceUpdate;
    b.pressedSinceUpdate = false;
    b.releasedSinceUpdate = false;
  }
  for (auto& [name, a] : axes_) {
    float raw = 0.0f;
    for (const auto& [src, v] : a.sources) {
      if (std::abs(v) > std::abs(raw)) raw = v;
    }
    for (const auto& [src, v] : a.peaks) {
      if (std::abs(v) > std::abs(raw)) raw = v;
    }
    a.peaks.clear();
    a.raw = raw;
    if (raw == 0.0f) {
      const float step = kGravity * dt;
      // At 60 frames a second the step is 3 / 60 = 0.05, so 1 falls to 0 in about 20 frames; a
      // remainder within one step becomes exactly 0 instead of swinging past it.
      a.smooth = std::abs(a.smooth) <= step ? 0.0f : a.smooth - std::copysign(step, a.smooth);
      continue;
    }
    // A reversal snaps to 0 first, then the value climbs toward the new side.
    if (a.smooth != 0.0f && (raw > 0.0f) != (a.smooth > 0.0f)) a.smooth = 0.0f;
    const float step = kSensitivity * dt;
    const float d = raw - a.smooth;
    // The same step serves both ways: with raw at 0.5, smooth rises from 0.2 to 0.25 or falls from
    // 0.9 to 0.85, and lands on raw once within a step.
    a.smooth = std::abs(d) <= step ? raw : a.smooth + std::copysign(step, d);
  }
}

bool Input::watcherKeyDown(std::string_view name) const {
  return watchDown_.find(name) != watchDown_.end();
}

bool Input::heldAside(std::string_view name) const {
  auto it = aside_.find(name);
  return it != aside_.end() && it->second != 0;
}

namespace {
template <class Map, class Vec>
void keepAll(const Map& from, Vec& to) {
  to.resize(from.size());
  std::size_t i = 0;
  for (const auto& [name, value] : from) {
    to[i].first = name;
    to[i].second = value;
    ++i;
  }
}
template <class Map, class Vec>
void putAllBack(Map& to, const Vec& from) {
  // Entries stay where they are (a Key points into one); a name seen only since reads as idle.
  for (auto& [name, value] : to) value = {};
  for (const auto& [name, value] : from) to[name] = value;
}
}  // namespace

void Input::keep(Kept& k) const {
  keepAll(buttons_, k.buttons);
  keepAll(axes_, k.axes);
  k.touchSeen = touchSeen_;
  k.blocked = blocked_;
  k.consumed = consumed_;
  k.watchPressed = watchPressed_;
  k.watchDown = watchDown_;
  k.aside = aside_;
}

// Overwrites the presses set aside as well, so a rollback that wants the devices as they are now
// must take devices() before this and call setDevices after it.
void Input::putBack(const Kept& k) {
  putAllBack(buttons_, k.buttons);
  putAllBack(axes_, k.axes);
  touchSeen_ = k.touchSeen;
  blocked_ = k.blocked;
  consumed_ = k.consumed;
  watchPressed_ = k.watchPressed;
  watchDown_ = k.watchDown;
  aside_ = k.aside;
}

Input::Devices Input::devices() const {
  return Devices{watchPressed_, watchDown_, aside_};
}

void Input::setDevices(Devices d) {
  watchPressed_ = std::move(d.watchPressed);
  watchDown_ = std::move(d.watchDown);
  aside_ = std::move(d.aside);
}

}  // namespace pa
