/*
 * Records the GUI calls of one pass as a list of commands in absolute screen pixels. begin()
 * empties the list and sets the screen rectangle; the drawing calls go through record(), which
 * works out position, clip and tint at once from the group stack and `color`. end() stops the
 * recording but leaves the list readable until the next begin().
 */
#include "platform/ui/Gui.h"

#include "platform/core/Engine.h"

namespace pa {

Gui& Gui::of(Engine& engine) {
  if (Gui* g = engine.services().get<Gui>()) return *g;
  auto g = std::make_shared<Gui>();
  engine.services().set<Gui>(g);
  // Groups one component leaves open close before the next component draws.
  Gui* raw = g.get();
  engine.setGuiComponentHook([raw] { raw->closeGroups(); });
  return *g;
}

GuiStyle Gui::defaultBoxStyle() {
  GuiStyle s;
  s.alignment = TextAnchor::MiddleCenter;
  s.backgroundColor = {0.1f, 0.1f, 0.1f, 0.7f};
  return s;
}

void Gui::begin(int w, int h) {
  active_ = true;
  groups_.clear();
  commands_.clear();
  screen_ = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
}

void Gui::end() {
  // A group left open by the last component must not shift the next frame's drawing.
  closeGroups();
  active_ = false;
}

// Nested groups add up: a group at 10,20 inside one at 100,50 gets the origin 110,70. Its clip is
// cut to the parent's, so it can shrink with depth but never grow.
void Gui::beginGroup(const Rect& rect) {
  if (!active_) return;
  const vec2 origin = groups_.empty() ? vec2(0.0f) : groups_.back().origin;
  const Rect parentClip = groups_.empty() ? screen_ : groups_.back().clip;
  const Rect abs{origin.x + rect.x, origin.y + rect.y, rect.width, rect.height};
  groups_.push_back({{abs.x, abs.y}, parentClip.intersect(abs)});
}

void Gui::endGroup() {
  if (active_ && !groups_.empty()) groups_.pop_back();
}

void Gui::record(Kind kind, const Rect& rect, std::string_view text, const GuiStyle& style,
                 std::shared_ptr<pa::Texture> tex) {
  if (!active_) return;
  Command c;
  c.kind = kind;
  const vec2 origin = groups_.empty() ? vec2(0.0f) : groups_.back().origin;
  c.rect = {origin.x + rect.x, origin.y + rect.y, rect.width, rect.height};
  c.clip = groups_.empty() ? screen_ : groups_.back().clip;
  if (c.clip.intersect(c.rect).empty()) return;  // wholly clipped away
  // The tint is copied into the command, so a later change of `color` leaves what is already
  // recorded alone.
  c.color = glm::clamp(color, vec4(0.0f), vec4(1.0f));
  c.text = std::string(text);
  c.style = style;
  c.texture = std::move(tex);
  commands_.push_back(std::move(c));
}

void Gui::box(const Rect& rect, std::string_view text) {
  record(Kind::Box, rect, text, defaultBoxStyle(), nullptr);
}

// Unlike drawTexture(), this records a command even when the texture is null.
void Gui::box(const Rect& rect, std::shared_ptr<pa::Texture> texture) {
  record(Kind::Texture, rect, {}, GuiStyle{}, std::move(texture));
}

void Gui::label(const Rect& rect, std::string_view text) {
  record(Kind::Label, rect, text, GuiStyle{}, nullptr);
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
  record(Kind::Label, rect, text, style, nullptr);
}

void Gui::drawTexture(const Rect& rect, std::shared_ptr<pa::Texture> texture) {
  if (!texture) return;
  record(Kind::Texture, rect, {}, GuiStyle{}, std::move(texture));
}

}  // namespace pa
