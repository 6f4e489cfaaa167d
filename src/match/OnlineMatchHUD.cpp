/*
 * Handles the leave question and draws the network lines in one pass of onGUI, and does neither
 * unless the session is in its Playing phase. Keys are read first, so the pass that opens or
 * closes the question already draws the new state. asking_ alone decides between the question and
 * the waiting line, which therefore never overlap, while the delay line is drawn in both cases.
 */
#include "match/OnlineMatchHUD.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/session/OnlineSession.h"
#include "platform/ui/Gui.h"
#include "texts/Texts.h"

namespace pa {

namespace {
const vec4 kPlate{0.05f, 0.05f, 0.10f, 0.88f};
const vec4 kGold{1.0f, 0.82f, 0.15f, 1.0f};
}  // namespace

// Adding 30, half the divisor, rounds to the nearest millisecond: 1 tick gives 1030 / 60 = 17, and
// 2 ticks give 2030 / 60 = 33.
std::string OnlineMatchHUD::delayText(Engine& engine, int ticks) {
  // A player knows milliseconds, not the game's ticks of 1/60 s.
  const int ms = (ticks * 1000 + 30) / 60;
  return text(engine, "online.delay") + std::to_string(ms) + " MS";
}

void OnlineMatchHUD::onGUI() {
  OnlineSession* s = engine().findSystem<OnlineSession>();
  if (!s || s->phase() != OnlineSession::Phase::Playing) return;
  const Input& in = input();
  // One else-if chain, so the Escape that opens the question cannot also answer it in the same
  // pass.
  if (!asking_ && in.watcherKeyDown("escape")) {
    asking_ = true;
    engine().events().emit("quit_prompt", {{"open", true}});
  } else if (asking_ && (in.watcherKeyDown("y") || in.watcherKeyDown("return"))) {
    asking_ = false;
    s->leave();
    return;
  } else if (asking_ && (in.watcherKeyDown("n") || in.watcherKeyDown("escape"))) {
    asking_ = false;
    engine().events().emit("quit_prompt", {{"open", false}});
  }
  Gui& gui = Gui::of(engine());
  // The tint stays set from whoever drew before: these lines keep their own colours.
  const vec4 tint = gui.color;
  gui.color = vec4(1.0f);
  const Screen& screen = Screen::of(engine());
  const float w = static_cast<float>(screen.width());
  const float h = static_cast<float>(screen.height());
  // Sizes are laid out for 720 lines and scaled by height: on 1080 lines unit is 1.5 and the
  // 30-point text becomes 45.
  const float unit = h / 720.0f;
  GuiStyle style;
  style.alignment = TextAnchor::MiddleCenter;
  style.fontSize = static_cast<int>(30 * unit);
  style.textColor = kGold;
  style.backgroundColor = kPlate;
  if (asking_) {
    gui.label(Rect{w * 0.5f - 360 * unit, h * 0.5f - 90 * unit, 720 * unit, 90 * unit},
              text(engine(), "online.leave_question"), style);
    gui.label(Rect{w * 0.5f - 360 * unit, h * 0.5f, 720 * unit, 70 * unit}, text(engine(), "online.leave_keys"), style);
  } else if (s->waiting()) {
    gui.label(Rect{w * 0.5f - 330 * unit, h * 0.5f - 40 * unit, 660 * unit, 80 * unit},
              text(engine(), "online.waiting"), style);
  }
  GuiStyle corner;
  corner.fontSize = static_cast<int>(18 * unit);
  corner.alignment = TextAnchor::LowerLeft;
  corner.textColor = vec4(1.0f);
  gui.label(Rect{12 * unit, h - 40 * unit, 400 * unit, 30 * unit}, delayText(engine(), s->delay()), corner);
  gui.color = tint;
}

}  // namespace pa
