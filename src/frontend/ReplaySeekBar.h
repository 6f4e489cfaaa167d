#pragma once
// The bar above a watched replay's buttons: the second watched and the match's length, how far
// that is along it, and a place to click, tap or drag to any second of it. Let go, the watch
// jumps there; while held, the knob and the second follow the pointer. Drawn in the GUI pass,
// so it stays true while the watch is held. Nothing of it is part of the match: a jump leaves
// it as it is.
#include <cstdint>

#include "platform/ui/Selectable.h"

namespace pa {

class ReplaySeekBar : public Selectable {
 public:
  void pointerDown(std::int64_t id, const vec2& pos, const Rect& rect) override;
  void pointerMove(std::int64_t id, const vec2& pos, const Rect& rect) override;
  void pointerUp(std::int64_t id, const vec2& pos, const Rect& rect) override;
  void onGUI() override;

  // The part of the bar's rectangle the seconds lie along (the clock's words take the left end).
  static Rect trackOf(const Rect& area);
  // The second a pointer at `x` along `track` (reference units) names, in a match of `length`.
  static std::int64_t secondAt(float x, const Rect& track, std::int64_t length);

 private:
  std::int64_t pointer_ = 0;
  bool dragging_ = false;
  std::int64_t aimed_ = 0;  // the second under the pointer while dragging
};

}  // namespace pa
