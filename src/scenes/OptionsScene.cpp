/*
 * Builds the options panel for two uses: as the content of a screen of its own and as an overlay
 * on a match. One root object carries the OptionsMenu component and all the widgets; the builder
 * fills that component's pointers and lists, and most texts start empty for it to fill in. Buttons
 * reach it by operation name.
 */
#include "scenes/OptionsScene.h"

#include <string>

#include "frontend/OptionsMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/FrontKit.h"
#include "scenes/MatchKit.h"

namespace pa {

namespace {
const vec4 kRowMark{0.95f, 0.78f, 0.15f, 0.35f};
const vec4 kButton{0.15f, 0.45f, 0.85f, 0.9f};
// Twelve rows of 35 units under the title: a label on the left, its value on the right, wide
// enough for a person's keys and pad buttons at 24 points.
constexpr float kRowHeight = 35.0f;
constexpr float kRowWidth = 1000.0f;
constexpr float kLabelWidth = 420.0f;
}  // namespace

// As an overlay the panel brings its own nearly opaque backdrop and ends up switched off; on its
// own screen the backdrop is clear, since the menu stage supplies the background. The returned
// reference belongs to the scene and lets the caller open the panel.
OptionsMenu& buildOptionsPanel(Scene& scene, GameObject& canvas, bool overlay) {
  RectTransform& screen = panel(scene, "Options", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f},
                                overlay ? vec4{0.03f, 0.06f, 0.14f, 0.96f} : vec4{0.0f, 0.0f, 0.0f, 0.0f});
  GameObject& root = screen.gameObject();
  root.addComponent<AudioSource>();
  OptionsMenu& menu = root.addComponent<OptionsMenu>();
  menu.overlay = overlay;
  menu.effectSound = matchSound(scene, "coin");
  menu.musicSound = matchSound(scene, "crowd_roar");
  menu.title = &label(scene, "Options Title", root, Anchor::Top, {0.0f, -20.0f}, {900.0f, 64.0f}, "", 50);
  menu.title->color = kMenuGold;
  RectTransform& list = panel(scene, "Options List", root, Anchor::Top, {0.0f, -92.0f},
                              {kRowWidth + 40.0f, kRowHeight * OptionsMenu::kRows + 24.0f}, kMenuPanel);
  // Marks, labels and values are filled in step, so index i means the same row in all three lists;
  // skipping an entry in one would shift the rest. With a margin of 12, row 1 starts at -12 and
  // row 12 at -12 - 35 * 11 = -397.
  for (int i = 0; i < OptionsMenu::kRows; ++i) {
    const std::string name = "Options Row " + std::to_string(i + 1);
    const float y = -12.0f - kRowHeight * static_cast<float>(i);
    RectTransform& mark = panel(scene, (name + " Mark").c_str(), list.gameObject(), Anchor::Top, {0.0f, y},
                                {kRowWidth, kRowHeight - 4.0f}, kRowMark);
    mark.gameObject().setActive(false);
    menu.marks.push_back(&mark.gameObject());
    Text& l = label(scene, name.c_str(), list.gameObject(), Anchor::TopLeft, {30.0f, y},
                    {kLabelWidth, kRowHeight - 4.0f}, "", 24);
    l.alignment = TextAnchor::MiddleLeft;
    menu.labels.push_back(&l);
    // The value takes what the label leaves: 1000 - 420 - 40 = 540 units. In the list of 1040 the
    // label ends at 450 and the value begins at 470, so long texts have 20 units between them.
    Text& v = label(scene, (name + " Value").c_str(), list.gameObject(), Anchor::TopRight, {-30.0f, y},
                    {kRowWidth - kLabelWidth - 40.0f, kRowHeight - 4.0f}, "", 24);
    v.alignment = TextAnchor::MiddleRight;
    v.color = kMenuGold;
    menu.values.push_back(&v);
  }
  menu.status = &label(scene, "Options Status", root, Anchor::Bottom, {0.0f, 136.0f}, {1200.0f, 40.0f}, "", 24);
  menu.status->color = kMenuGold;
  menu.hint = &label(scene, "Options Hint", root, Anchor::Bottom, {0.0f, 16.0f}, {1240.0f, 36.0f}, "", 22);
  struct Pad {
    const char* name;
    const char* caption;
    const char* operation;
    float x;
  };
  for (const Pad p : {Pad{"Options Up", "^", "Up", -375.0f}, Pad{"Options Down", "v", "Down", -225.0f},
                      Pad{"Options Left", "<", "Left", -75.0f}, Pad{"Options Right", ">", "Right", 75.0f},
                      Pad{"Options Select", "OK", "Select", 225.0f}}) {
    // The operation strings must match the names the menu component answers to; the compiler
    // cannot check them.
    captionButton(scene, p.name, root, Anchor::Bottom, {p.x, 80.0f}, {130.0f, 50.0f}, p.caption, 28, kButton, menu,
                  p.operation);
  }
  Button& back = captionButton(scene, "Options Back", root, Anchor::TopLeft, {24.0f, -24.0f}, {160.0f, 56.0f},
                               say(scene, "back"), 28, {0.45f, 0.20f, 0.15f, 0.9f}, menu, "Back");
  // Relies on captionButton making the caption the button's first child, with a Text on it. If
  // another child came first, the menu would get the wrong text or a null pointer.
  menu.backCaption = back.gameObject().children().front()->getComponent<Text>();
  // Everything hangs under the root, so this one switch hides the whole panel.
  if (overlay) root.setActive(false);
  return menu;
}

void buildOptionsScene(Scene& scene) {
  menuStage(scene, kMenuBackground, {0.0f, 1.0f, -6.0f}, {0.0f, 1.0f, 0.0f});
  GameObject& canvas = canvasRoot(scene, "Canvas", 0);
  buildOptionsPanel(scene, canvas, false);
}

}  // namespace pa
