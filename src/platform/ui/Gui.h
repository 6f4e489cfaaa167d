#pragma once
// The immediate-mode GUI drawn after the canvas: components call it from onGUI() with screen
// pixel rectangles measured from the top left. Calls are recorded between begin() and end()
// (the window does this around the GUI pass) and drawn afterwards; outside a pass, as in a
// headless run, they do nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace pa {

class Engine;

struct GuiStyle {
  int fontSize = 14;
  vec4 textColor{1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  std::shared_ptr<Texture> background;  // stretched over the rectangle
  vec4 backgroundColor{0.0f};           // used when there is no background texture
};

class Gui {
 public:
  enum class Kind : std::int32_t { Box, Label, Texture };
  struct Command {
    Kind kind = Kind::Box;
    Rect rect;  // screen pixels, top-left origin, groups already applied
    Rect clip;  // the enclosing groups' intersection
    vec4 color{1.0f};
    std::string text;
    GuiStyle style;
    std::shared_ptr<pa::Texture> texture;
  };

  // The engine's GUI, created on first use.
  static Gui& of(Engine& engine);

  // Tints everything drawn after it is set, until changed (stays across frames).
  vec4 color{1.0f};

  void beginGroup(const Rect& rect);
  void endGroup();
  void box(const Rect& rect, std::string_view text = {});
  void box(const Rect& rect, std::shared_ptr<pa::Texture> texture);
  void label(const Rect& rect, std::string_view text);
  void label(const Rect& rect, std::string_view text, const GuiStyle& style);
  void drawTexture(const Rect& rect, std::shared_ptr<pa::Texture> texture);

  // The pass, called by the window around the components' onGUI().
  void begin(int screenWidth, int screenHeight);
  void end();
  // Closes the groups left open so far; the pass calls it before each component's onGUI(),
  // so a component that forgets an endGroup() shifts and clips only its own drawing.
  void closeGroups() { groups_.clear(); }
  bool active() const { return active_; }
  const std::vector<Command>& commands() const { return commands_; }
  // Something stands over the whole view (a question, a panel): what the game marks at points
  // of the world (a player's bars) is not drawn meanwhile. Stays until taken back.
  void setCovered(bool covered) { covered_ = covered; }
  bool covered() const { return covered_; }

  static GuiStyle defaultBoxStyle();

 private:
  bool covered_ = false;
  void record(Kind kind, const Rect& rect, std::string_view text, const GuiStyle& style,
              std::shared_ptr<pa::Texture> tex);
  struct Group {
    vec2 origin;
    Rect clip;
  };
  bool active_ = false;
  std::vector<Group> groups_;
  Rect screen_;
  std::vector<Command> commands_;
};

}  // namespace pa
