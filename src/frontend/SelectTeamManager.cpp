#include "frontend/SelectTeamManager.h"

#include <algorithm>

#include "match/KitColours.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace pa {

void SelectTeamManager::start() {
  escudo = getComponent<Image>();
  SettingsStore& settings = engine().settings();
  settings.setString("Local", "Italy");
  settings.setString("Visit", "EEUU");
  index = localOrVisiting_PlayerSetting == "Local" ? kLocalStart : kVisitStart;
  settings.setString("CupTeam", "Italy");
  started_ = true;
  IndexChanged();
}

void SelectTeamManager::IndexChanged() {
  if (index < 0) index = kTeams - 1;
  if (index > kTeams - 1) index = 0;
  const std::string name = team();
  if (escudo) {
    // With duplicates the last matching shield wins.
    for (const auto& s : shields) {
      if (s && s->name == name) escudo->sprite = s;
    }
  }
  if (ps) ps->play();
  engine().settings().setString(localOrVisiting_PlayerSetting, name);
  engine().events().emit("team",
                         {{"side", localOrVisiting_PlayerSetting == "Local" ? "home" : "visiting"}, {"team", name}});
  SetTeamColors(name);
  // The visitors' figure follows the home shirt: a new home team may make them change kits.
  if (!visiting() && otherManager && otherManager->started_) otherManager->SetTeamColors(otherManager->team());
}

void SelectTeamManager::step(int by) {
  index += by;
  IndexChanged();
  if (!otherManager || engine().settings().getString("KindCompetition") != "Friendly") return;
  const SettingsStore& settings = engine().settings();
  if (settings.getString(localOrVisiting_PlayerSetting) ==
      settings.getString(otherManager->localOrVisiting_PlayerSetting)) {
    index += by;
    IndexChanged();
  }
}

void SelectTeamManager::Up() {
  step(1);
}
void SelectTeamManager::Down() {
  step(-1);
}

void SelectTeamManager::SetTeamColors(const std::string& name) {
  TeamFile file;
  file.colours = colorsTeam;
  // A file without players still hands over its colours; only the dye waits for a usable one.
  const bool usable = loadTeamFile(scene(), name, file);
  colorsTeam = file.colours;
  for (std::size_t i = 0; i < given_.size(); ++i) given_[i] = given_[i] || file.given[i];
  if (!usable || !meshPlayer) return;
  // The kit the side will wear: the visitors' second where the match would change them into it.
  std::array<vec4, kTeamColours> worn = colorsTeam;
  const SelectTeamManager* home = visiting() ? otherManager : nullptr;
  if (file.hasSecond && file.secondGiven[0] && home && home->given_[0] &&
      visitorsChange(home->colorsTeam[0], colorsTeam[0], file.second[0])) {
    for (std::size_t i = 0; i < worn.size(); ++i) {
      if (file.secondGiven[i]) worn[i] = file.second[i];
    }
  }
  // Materials past the colour table, or whose colour no file has given yet, keep their own.
  const std::size_t n = std::min<std::size_t>(meshPlayer->materials.size(), kTeamColours);
  for (std::size_t j = 0; j < n; ++j) {
    if (!given_[j] || !meshPlayer->materials[j]) continue;
    meshPlayer->materials[j]->setColor("_Color", worn[j]);
    meshPlayer->materials[j]->setColor("_UnlitColor", worn[j]);
  }
}

}  // namespace pa
