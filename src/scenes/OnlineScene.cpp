#include "scenes/OnlineScene.h"

#include <string>

#include "frontend/Menu2.h"
#include "frontend/OnlineMenu.h"
#include "platform/ui/Text.h"
#include "scenes/FrontKit.h"
#include "scenes/MatchKit.h"
#include "scenes/MatchOnline.h"
#include "scenes/Stadiums.h"
#include "scenes/Teams.h"

namespace pa {

namespace {
const vec4 kButton{0.15f, 0.45f, 0.85f, 0.9f};
const vec4 kBackButton{0.45f, 0.20f, 0.15f, 0.9f};
}  // namespace

void buildOnlineScene(Scene& scene) {
  menuStage(scene, kMenuBackground, {0.0f, 1.0f, -6.0f}, {0.0f, 1.0f, 0.0f});
  OnlineMenu& menu = scene.createObject("Online").addComponent<OnlineMenu>();
  menu.hooks = matchOnlineHooks;
  menu.header = [](Engine& engine, int stadium, const std::string& home, const std::string& visiting) {
    return onlineMatchHeader(engine, {stadium, home, visiting});
  };
  for (const char* t : kTeamNames) menu.teams.emplace_back(t);
  menu.stadiumName = [](int n) { return std::string(stadiumDescription(n).name); };
  menu.stadiumFame = [](int n) {
    for (const auto& c : kStadiumChoices) {
      if (c.stadium == n) return c.fame;
    }
    return 0;
  };

  GameObject& canvas = canvasRoot(scene, "Canvas", 0);
  Text& heading = label(scene, "Online Heading", canvas, Anchor::Top, {0.0f, -40.0f}, {1200.0f, 80.0f}, "ONLINE", 48);
  heading.color = kMenuGold;
  menu.heading = &heading;
  panel(scene, "Online Panel", canvas, Anchor::Center, {0.0f, 20.0f}, {1160.0f, 280.0f}, kMenuPanel);
  menu.body = &label(scene, "Online Body", canvas, Anchor::Center, {0.0f, 70.0f}, {1120.0f, 70.0f}, "", 32);
  Text& status = label(scene, "Online Status", canvas, Anchor::Center, {0.0f, -40.0f}, {1120.0f, 60.0f}, "", 28);
  status.color = kMenuGold;
  menu.status = &status;
  menu.hint = &label(scene, "Online Hint", canvas, Anchor::Bottom, {0.0f, 16.0f}, {1240.0f, 40.0f}, "", 22);

  captionButton(scene, "Back Button", canvas, Anchor::TopLeft, {24.0f, -24.0f}, {160.0f, 56.0f}, "BACK", 28, kBackButton,
                menu, "Back");
  struct Pad {
    const char* name;
    const char* caption;
    const char* operation;
    float x;
  };
  const Pad pads[] = {{"Host Button", "HOST", "Host", -500.0f},      {"Join Button", "JOIN", "Join", -330.0f},
                      {"Team Left Button", "< TEAM", "TeamLeft", -160.0f}, {"Team Right Button", "TEAM >", "TeamRight", 10.0f},
                      {"Stadium Button", "STADIUM", "StadiumDown", 180.0f}, {"Ready Button", "READY", "Ready", 350.0f}};
  for (const Pad& p : pads) {
    captionButton(scene, p.name, canvas, Anchor::Bottom, {p.x + 80.0f, 76.0f}, {160.0f, 50.0f}, p.caption, 24, kButton, menu,
                  p.operation);
  }
}

}  // namespace pa
