#pragma once
// Pieces the front-end screens share: the menu camera and light, canvases, buttons with a
// caption, panels, pictures made in code, the figures that decorate the menus and the quit
// question that Escape opens.
#include <functional>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace pa {

// The menus' own colours: a night-blue screen, panels a shade lighter, gold titles, blue buttons.
inline const vec4 kMenuBackground{0.05f, 0.10f, 0.20f, 1.0f};
inline const vec4 kMenuPanel{0.08f, 0.14f, 0.28f, 0.85f};
inline const vec4 kMenuGold{1.0f, 0.82f, 0.15f, 1.0f};

class Button;
class Component;
class Text;

// The GlobalObject (first scene to hold it keeps it), a camera with this background, a light.
GameObject& menuStage(Scene& scene, const vec4& background, const vec3& cameraAt, const vec3& lookAt);
GameObject& canvasRoot(Scene& scene, const char* name, int sortingOrder);
// A rectangle of one colour (a plain image).
RectTransform& panel(Scene& scene, const char* name, GameObject& parent, Anchor anchor, const vec2& offset,
                     const vec2& size, const vec4& colour);
// An image with a caption that calls `operation` of `target` when pressed.
Button& captionButton(Scene& scene, const char* name, GameObject& parent, Anchor anchor, const vec2& offset,
                      const vec2& size, const std::string& caption, int fontSize, const vec4& colour, Component& target,
                      const char* operation);
// A picture w x h filled by `pixel(x, y)` (0..1 across, 0..1 down) as RGB.
std::shared_ptr<Texture> paintedTexture(const char* name, int w, int h, const std::function<vec3(float, float)>& pixel);
std::shared_ptr<Sprite> spriteOf(const std::shared_ptr<Texture>& texture);
// A dressed figure on the menu's stage with the idle loop Animacjamenu (or Animacjamenu1).
GameObject& menuFigure(Scene& scene, const char* name, const vec3& at, float turn, const vec4& kit, bool crossArms);
// Escape asks to quit; with `pausesGame` the match stands still meanwhile.
void addQuitPrompt(Scene& scene, GameObject& canvas, bool pausesGame);

}  // namespace pa
