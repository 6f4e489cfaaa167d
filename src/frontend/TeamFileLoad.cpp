// Team files from the scene's resources, each bad one reported once.
#include <string>

#include "frontend/TeamFile.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

namespace pa {

bool loadTeamFile(Scene& scene, std::string_view team, TeamFile& into) {
  const std::string path = "Teams/" + std::string(team);
  std::string error = "missing";
  const auto text = team.empty() ? nullptr : resources(scene).text(path);
  if (text && readTeamFile(*text, into, error)) {
    if (into.usable()) return true;
    error = "no players";
  }
  scene.engine().log().debugOnce("team file " + path + ": " + error + "; the default kit is worn");
  return false;
}

}  // namespace pa
