/*
 * Draws a replay's progress bar and turns a press, drag and release on it into one jump. The
 * pointer methods work out the second under the pointer in reference units and keep it in aimed_;
 * onGUI() shows that second while dragging_ is set and the watch's own position otherwise. Both
 * sides use trackOf(), so the place touched and the place drawn agree. The watch is looked up on
 * each call, as there may be none.
 */
#include "frontend/ReplaySeekBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/session/ReplayWatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Gui.h"
#include "texts/Texts.h"

namespace pa {

namespace {
const vec4 kTrack{0.02f, 0.04f, 0.10f, 0.78f};
const vec4 kWatched{0.15f, 0.45f, 0.85f, 0.95f};
const vec4 kKnob{1.0f, 0.86f, 0.30f, 1.0f};
// The drawn track is this much of the touch area's height, centred in it.
constexpr float kTrackShare = 0.45f;
constexpr float kKnobWidth = 14.0f;
// Room for "10:00 / 10:00" at the bar's left end.
constexpr float kClockWidth = 170.0f;

// At least 1, so a match with no length yet still gives a usable scale.
std::int64_t lengthOf(const ReplayWatch& w) {
  return std::max<std::int64_t>(1, w.status().length);
}
}  // namespace

// The clock takes at most half: an area 800 wide leaves a track of 630, one 300 wide leaves 150.
// The full height is kept, which makes the touch area taller than the drawn track.
Rect ReplaySeekBar::trackOf(const Rect& area) {
  const float clock = std::min(kClockWidth, area.width * 0.5f);
  return {area.x + clock, area.y, area.width - clock, area.height};
}

// Positions off either end count as that end. With the track at 170 and 630 wide, x = 485 is
// halfway, second 300 of 600. An empty track gives 0 and avoids dividing by zero.
std::int64_t ReplaySeekBar::secondAt(float x, const Rect& rect, std::int64_t length) {
  if (rect.width <= 0.0f) return 0;
  const float f = std::clamp((x - rect.x) / rect.width, 0.0f, 1.0f);
  return std::clamp<std::int64_t>(std::llround(f * static_cast<float>(length)), 0, length);
}

// The first pointer owns the drag until it lifts; a second finger is ignored. Nothing jumps yet,
// only the aim is set.
void ReplaySeekBar::pointerDown(std::int64_t id, const vec2& pos, const Rect& rect) {
  ReplayWatch* w = ReplayWatch::current(engine());
  if (!w || dragging_) return;
  pointer_ = id;
  dragging_ = true;
  aimed_ = secondAt(pos.x, trackOf(rect), lengthOf(*w));
}

void ReplaySeekBar::pointerMove(std::int64_t id, const vec2& pos, const Rect& rect) {
  ReplayWatch* w = ReplayWatch::current(engine());
  if (!w || !dragging_ || id != pointer_) return;
  aimed_ = secondAt(pos.x, trackOf(rect), lengthOf(*w));
}

void ReplaySeekBar::pointerUp(std::int64_t id, const vec2& pos, const Rect& rect) {
  if (!dragging_ || id != pointer_) return;
  // Cleared before the watch is looked up, so a drag ends even when the replay has gone meanwhile.
  dragging_ = false;
  ReplayWatch* w = ReplayWatch::current(engine());
  if (!w) return;
  aimed_ = secondAt(pos.x, trackOf(rect), lengthOf(*w));
  w->jumpToSecond(aimed_);
}

void ReplaySeekBar::onGUI() {
  Gui& gui = Gui::of(engine());
  const ReplayWatch* w = ReplayWatch::current(engine());
  if (!gui.active() || !w) return;
  const WatchStatus now = w->status();
  if (now.doing == WatchStatus::Doing::Ended) return;
  const CanvasSystem* canvases = scene().findSystem<CanvasSystem>();
  if (!canvases) return;
  const Screen& screen = Screen::of(engine());
  const float s = Canvas::scaleFactor(screen.width(), screen.height());
  // Reference units from the bottom left to screen pixels from the top left.
  const Rect area = canvases->rectOf(gameObject());
  // The flip uses the rectangle's top edge: at scale 1 on a screen 1080 high, y 100 and height 40
  // give 1080 - 140 = 940.
  const auto pixels = [&](const Rect& r) {
    return Rect{r.x * s, static_cast<float>(screen.height()) - (r.y + r.height) * s, r.width * s, r.height * s};
  };
  const Rect whole = pixels(area);
  const Rect along = pixels(trackOf(area));
  const float h = whole.height * kTrackShare;
  const Rect track{along.x, whole.y + (whole.height - h) * 0.5f, along.width, h};
  const std::int64_t length = std::max<std::int64_t>(1, now.length);
  const std::int64_t shown = dragging_ ? aimed_ : now.at;
  const float f = std::clamp(static_cast<float>(shown) / static_cast<float>(length), 0.0f, 1.0f);
  // The tint is shared by the whole GUI pass, so it is set to white for these colours and put back
  // at the end.
  const vec4 tint = gui.color;
  gui.color = vec4(1.0f);
  GuiStyle box;
  box.backgroundColor = kTrack;
  const vec4 kUnwatched{1.0f, 1.0f, 1.0f, 0.18f};
  gui.label(whole, "", box);
  GuiStyle clock;
  clock.fontSize = static_cast<int>(std::lround(22.0f * s));
  clock.textColor = kKnob;
  clock.alignment = TextAnchor::MiddleCenter;
  gui.label({whole.x, whole.y, along.x - whole.x, whole.height},
            minutesAndSeconds(now.at) + " / " + minutesAndSeconds(now.length), clock);
  box.backgroundColor = kUnwatched;
  gui.label(track, "", box);
  box.backgroundColor = kWatched;
  gui.label({track.x, track.y, track.width * f, track.height}, "", box);
  const float knob = kKnobWidth * s;
  box.backgroundColor = kKnob;
  // Starts 0.4 of the track's height above it and is 1.8 high, so it stands out equally above and
  // below.
  gui.label({track.x + track.width * f - knob * 0.5f, track.y - h * 0.4f, knob, h * 1.8f}, "", box);
  if (dragging_) {
    // Where letting go lands, over the knob.
    GuiStyle words;
    words.fontSize = static_cast<int>(std::lround(22.0f * s));
    words.textColor = kKnob;
    words.backgroundColor = kTrack;
    words.alignment = TextAnchor::MiddleCenter;
    const float wide = 90.0f * s;
    // Held inside the track, so the words stay whole when the knob is at either end.
    const float x = std::clamp(track.x + track.width * f - wide * 0.5f, track.x, track.x + track.width - wide);
    gui.label({x, track.y - 40.0f * s, wide, 32.0f * s}, minutesAndSeconds(shown), words);
  }
  gui.color = tint;
}

}  // namespace pa
