#include "match/MatchHelp.h"

#include "platform/persist/SettingsStore.h"

namespace pa {

bool matchHelp(const SettingsStore& store) {
  const std::string help = store.getString(kHelpKey);
  if (help == "on") return true;
  if (help == "off") return false;
  // Not chosen: a newcomer starts on EASY, where the help belongs.
  return store.getString("LevelOfDifficulty") == "Easy";
}

}  // namespace pa
