#include "platform/ui/CanvasSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace pa {

namespace {

void visit(GameObject& obj, const Canvas& canvas, const Rect& parent, std::vector<UiElement>& out) {
  if (!obj.activeSelf()) return;
  const RectTransform* rt = obj.getComponent<RectTransform>();
  const Rect r = rt && !obj.getComponent<Canvas>() ? rt->rectIn(parent) : parent;
  out.push_back({&obj, &canvas, r});
  for (Transform* child : obj.transform().children()) visit(child->gameObject(), canvas, r, out);
}

std::vector<Canvas*> rootCanvases(const Scene& scene) {
  std::vector<Canvas*> roots;
  for (Canvas* c : scene.findObjectsOfType<Canvas>()) {
    // A canvas inside another is laid out as part of the outer one.
    GameObject* p = c->gameObject().parent();
    if (c->enabled() && !(p && p->getComponentInParent<Canvas>())) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

}  // namespace

CanvasSystem::~CanvasSystem() {
  // The scene drops its systems when it unloads; a widget on a canvas that survives the load
  // would otherwise stay pressed for ever. Destroyed widgets have already left captures_ (and
  // when the whole scene goes its objects are gone before its systems: none are found live).
  const std::vector<Selectable*> live = scene_.findObjectsOfType<Selectable>(true);
  const auto captures = std::move(captures_);
  captures_.clear();
  for (const auto& [id, s] : captures) {
    if (std::find(live.begin(), live.end(), s) == live.end()) continue;
    const Rect rect = rectOf(s->gameObject());
    s->pointerUp(id, rect.center(), rect);
  }
}

int CanvasSystem::screenWidth() const {
  return Screen::of(scene_.engine()).width();
}
int CanvasSystem::screenHeight() const {
  return Screen::of(scene_.engine()).height();
}

void CanvasSystem::layout(int w, int h, std::vector<UiElement>& out) const {
  out.clear();
  const Rect canvasRect = Canvas::canvasRect(w, h);
  for (Canvas* c : rootCanvases(scene_)) visit(c->gameObject(), *c, canvasRect, out);
}

Rect CanvasSystem::rectOf(const GameObject& obj) const {
  // The same walk as layout(): from the outermost canvas down, an inner canvas passing its
  // parent's rectangle through, so a widget is released into the rectangle it was hit in.
  std::vector<const GameObject*> chain;
  const GameObject* root = nullptr;
  for (const GameObject* o = &obj; o; o = o->parent()) {
    if (o->getComponent<Canvas>()) root = o;
    chain.push_back(o);
  }
  if (!root) return {};
  Rect r = Canvas::canvasRect(screenWidth(), screenHeight());
  auto it = std::find(chain.rbegin(), chain.rend(), root);
  for (++it; it != chain.rend(); ++it) {
    const RectTransform* rt = (*it)->getComponent<RectTransform>();
    if (rt && !(*it)->getComponent<Canvas>()) r = rt->rectIn(r);
  }
  return r;
}

vec2 CanvasSystem::toCanvas(const vec2& px) const {
  const float s = Canvas::scaleFactor(screenWidth(), screenHeight());
  return {px.x / s, (static_cast<float>(screenHeight()) - px.y) / s};
}

Selectable* CanvasSystem::hitTest(const vec2& pos, Rect& rect) const {
  std::vector<UiElement> elements;
  layout(screenWidth(), screenHeight(), elements);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    GameObject& obj = *it->object;
    const Graphic* g = obj.getComponent<Graphic>();
    const Selectable* own = obj.getComponent<Selectable>();
    const bool catches = (g && g->enabled() && g->raycastTarget) || (own && own->enabled());
    if (!catches || !it->rect.contains(pos)) continue;
    // The topmost catching widget takes the pointer; a plain picture over a button blocks it.
    Selectable* s = obj.getComponentInParent<Selectable>();
    if (!s || !s->enabled() || !s->interactable) return nullptr;
    rect = rectOf(s->gameObject());
    return s;
  }
  return nullptr;
}

void CanvasSystem::pointerDown(std::int64_t id, const vec2& px) {
  if (captures_.count(id)) pointerUp(id, px);  // a lost release: end the old press first
  const vec2 pos = toCanvas(px);
  Rect rect;
  if (Selectable* s = hitTest(pos, rect)) {
    captures_[id] = s;
    s->pointerDown(id, pos, rect);
  }
}

void CanvasSystem::pointerMove(std::int64_t id, const vec2& px) {
  auto it = captures_.find(id);
  if (it == captures_.end()) return;
  Selectable* s = it->second;
  s->pointerMove(id, toCanvas(px), rectOf(s->gameObject()));
}

void CanvasSystem::pointerUp(std::int64_t id, const vec2& px) {
  auto it = captures_.find(id);
  if (it == captures_.end()) return;
  Selectable* s = it->second;
  captures_.erase(it);
  s->pointerUp(id, toCanvas(px), rectOf(s->gameObject()));
}

void CanvasSystem::onObjectDestroyed(GameObject& obj) {
  std::erase_if(captures_, [&](const auto& kv) { return &kv.second->gameObject() == &obj; });
}

}  // namespace pa
