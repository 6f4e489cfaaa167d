/*
 * Builds the online screen: a backdrop, one OnlineMenu component, and the canvas whose texts and
 * buttons belong to that menu. The menu is created first because the buttons take it as the
 * receiver of their operations. Texts that change start empty and reach the menu as pointers,
 * while team names, stadium details and the match header are supplied through its list and
 * lambdas.
 */
#include "scenes/OnlineScene.h"

#include <string>

#include "frontend/Menu2.h"
#include "frontend/OnlineMenu.h"
#include "platform/ui/Button.h"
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
  // The choices are searched by their stadium number, not by position; a number that none of them
  // carries gives 0.
  menu.stadiumFame = [](int n) {
    for (const auto& c : kStadiumChoices) {
      if (c.stadium == n) return c.fame;
    }
    return 0;
  };

  GameObject& canvas = canvasRoot(scene, "Canvas", 0);
  Text& heading = label(scene, "Online Heading", canvas, Anchor::Top, {0.0f, -40.0f}, {1200.0f, 80.0f}, "", 48);
  heading.color = kMenuGold;
  menu.heading = &heading;
  panel(scene, "Online Panel", canvas, Anchor::Center, {0.0f, 20.0f}, {1160.0f, 280.0f}, kMenuPanel);
  menu.body = &label(scene, "Online Body", canvas, Anchor::Center, {0.0f, 70.0f}, {1120.0f, 70.0f}, "", 32);
  Text& status = label(scene, "Online Status", canvas, Anchor::Center, {0.0f, -40.0f}, {1120.0f, 60.0f}, "", 28);
  status.color = kMenuGold;
  menu.status = &status;
  menu.hint = &label(scene, "Online Hint", canvas, Anchor::Bottom, {0.0f, 16.0f}, {1240.0f, 40.0f}, "", 22);

  captionButton(scene, "Back Button", canvas, Anchor::TopLeft, {24.0f, -24.0f}, {160.0f, 56.0f}, say(scene, "back"), 28,
                kBackButton, menu, "Back");
  struct Pad {
    const char* name;
    const char* caption;
    const char* operation;
    float x;
  };
  // The first page's two, then the lobby's four, each row centred along the bottom.
  const Pad choice[] = {{"Host Button", "online.button.host", "Host", -100.0f},
                        {"Join Button", "online.button.join", "Join", 100.0f}};
  // Both rows sit at the same height, and the middle two here share x -100 and 100 with the first
  // page's pair, so the two sets must not show together. Steps of 200 between buttons 180 wide
  // leave gaps of 20.
  const Pad lobby[] = {{"Team Left Button", "online.button.team_left", "TeamLeft", -300.0f},
                       {"Team Right Button", "online.button.team_right", "TeamRight", -100.0f},
                       {"Stadium Button", "online.button.stadium", "StadiumDown", 100.0f},
                       {"Ready Button", "online.button.ready", "Ready", 300.0f}};
  // The caption is a key that say() turns into text. The operation is passed by name, so a
  // misspelt one still compiles.
  auto add = [&](const Pad& p) {
    return &captionButton(scene, p.name, canvas, Anchor::Bottom, {p.x, 76.0f}, {180.0f, 50.0f}, say(scene, p.caption),
                          24, kButton, menu, p.operation)
                .gameObject();
  };
  for (const Pad& p : choice) menu.choiceButtons.push_back(add(p));
  for (const Pad& p : lobby) menu.lobbyButtons.push_back(add(p));
  // Index 2 is the Stadium button's place in the lobby array; reordering that array means changing
  // this index too.
  menu.stadiumButton = menu.lobbyButtons[2];
}

}  // namespace pa
