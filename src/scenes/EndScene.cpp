/*
 * Builds the end screen in one pass: the stage and its figure, then the object that holds MenuEnd,
 * then the canvas with its labels and buttons. A button gets a component and the name of an
 * operation on it, so that component is made before, or inside, the call that builds the button.
 * Captions are looked up by key through say.
 */
#include "scenes/EndScene.h"

#include "frontend/MenuEnd.h"
#include "frontend/NavigationButtons.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "scenes/FrontKit.h"
#include "scenes/MatchKit.h"

namespace pa {

namespace {
const vec4 kBackground{0.10f, 0.04f, 0.12f, 1.0f};
const vec4 kGold{1.0f, 0.82f, 0.15f, 1.0f};
}  // namespace

void buildEndScene(Scene& scene) {
  menuStage(scene, kBackground, {0.0f, 1.4f, -5.0f}, {0.0f, 1.0f, 0.0f});
  menuFigure(scene, "Champion", {0.0f, 0.0f, 0.0f}, 180.0f, {0.10f, 0.30f, 0.85f, 1.0f}, false);
  GameObject& holder = scene.createObject("End");
  holder.addComponent<AudioSource>();
  MenuEnd& end = holder.addComponent<MenuEnd>();
  end.monety = matchSound(scene, "coin");

  GameObject& canvas = canvasRoot(scene, "Canvas", 0);
  // Offsets run from the anchored edge, so y is negative at the top: the title takes 40 to 150 and
  // the next line starts at 150. A taller title needs that line moved too.
  label(scene, "Champions", canvas, Anchor::Top, {0.0f, -40.0f}, {1200.0f, 110.0f}, say(scene, "end.champions"), 80)
      .color = kGold;
  label(scene, "Thanks", canvas, Anchor::Top, {0.0f, -150.0f}, {1200.0f, 60.0f}, say(scene, "end.thanks"), 44);
  label(scene, "Coin Hint", canvas, Anchor::Bottom, {0.0f, 130.0f}, {1000.0f, 50.0f}, say(scene, "end.coin"), 34);
  captionButton(scene, "Main Menu Button", canvas, Anchor::Bottom, {0.0f, 30.0f}, {300.0f, 80.0f},
                say(scene, "end.main_menu"), 36, {0.15f, 0.45f, 0.85f, 0.95f}, end, "MainMenu");
  // The friendly path by name: a replay of stadium 1 or 2, or the team choice.
  GameObject& paths = scene.createObject("Friendly Paths");
  // The three friendly buttons name the same operation, OnClick; the component made in the
  // argument decides which one runs, so one object can carry all three.
  captionButton(scene, "Replay Button", canvas, Anchor::BottomLeft, {24.0f, 30.0f}, {260.0f, 70.0f},
                say(scene, "end.replay"), 30, {0.10f, 0.55f, 0.20f, 0.9f}, paths.addComponent<PlayMatchHUD>(),
                "OnClick");
  captionButton(scene, "Stadium 2 Button", canvas, Anchor::BottomRight, {-24.0f, 30.0f}, {260.0f, 70.0f},
                say(scene, "end.stadium2"), 26, {0.10f, 0.55f, 0.20f, 0.9f}, paths.addComponent<PlayMatchHUD1>(),
                "OnClick");
  captionButton(scene, "Friendly Button", canvas, Anchor::TopRight, {-24.0f, -24.0f}, {220.0f, 60.0f},
                say(scene, "friendly"), 26, {0.45f, 0.25f, 0.10f, 0.9f}, paths.addComponent<FriendlyMatch1>(),
                "OnClick");
  addQuitPrompt(scene, canvas, false);
}

}  // namespace pa
