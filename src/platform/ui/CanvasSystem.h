#pragma once
// Lays out the scene's canvases and routes pointers (mouse and fingers) to their widgets. The
// window feeds it device positions; tests call the same functions with no window at all.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Selectable.h"

namespace pa {

// One laid-out widget object, in draw order.
struct UiElement {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  Rect rect;  // reference-canvas units, origin bottom left
};

class CanvasSystem : public SceneSystem {
 public:
  static constexpr std::int64_t kMousePointer = -1;

  explicit CanvasSystem(Scene& scene) : scene_(scene) {}
  // Releases the widgets its pointers still hold.
  ~CanvasSystem() override;

  // Pointer positions are screen pixels from the top left, as devices report them.
  void pointerDown(std::int64_t id, const vec2& screenPx);
  void pointerMove(std::int64_t id, const vec2& screenPx);
  void pointerUp(std::int64_t id, const vec2& screenPx);
  bool pointerCaptured(std::int64_t id) const { return captures_.count(id) != 0; }

  // Every widget object of every active canvas: canvases by sorting order, each depth first
  // (a parent before its children, siblings in creation order).
  void layout(int screenWidth, int screenHeight, std::vector<UiElement>& out) const;
  // The rectangle of one widget, reference units (zero when it is not under a canvas).
  Rect rectOf(const GameObject& obj) const;
  // Screen pixels (top left origin) to reference-canvas units (bottom left origin).
  vec2 toCanvas(const vec2& screenPx) const;

  void onObjectDestroyed(GameObject& obj) override;

 private:
  Selectable* hitTest(const vec2& canvasPos, Rect& rect) const;
  int screenWidth() const;
  int screenHeight() const;

  Scene& scene_;
  std::map<std::int64_t, Selectable*> captures_;
};

}  // namespace pa
