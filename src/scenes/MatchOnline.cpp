#include "scenes/MatchOnline.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "match/InputNames.h"
#include "platform/core/Engine.h"
#include "platform/resources/FileRead.h"
#include "platform/resources/Resources.h"
#include "platform/session/StateHash.h"
#include "scenes/MatchReplay.h"
#include "scenes/SceneTable.h"
#include "scenes/Teams.h"

namespace pa {

namespace {
// The largest data file the match reads (a clip library is some tens of kilobytes).
constexpr std::size_t kMaxDataFileBytes = 4 * 1024 * 1024;

// The files of one part, by name within `folder`, each with its bytes (or a mark that it is
// missing); `kind` keeps two parts' hashes apart.
std::uint64_t hashFiles(const std::string& assets, std::string_view kind, const std::vector<std::string>& files) {
  StateHash h;
  h.add(kind);
  for (const std::string& file : files) {
    std::string bytes, error;
    h.add(std::string_view(file));
    if (readRegularFile(assets + "/" + file, kMaxDataFileBytes, bytes, error)) {
      h.add(static_cast<std::uint32_t>(1));
      h.add(std::string_view(bytes));
    } else {
      h.add(static_cast<std::uint32_t>(0));
    }
  }
  return h.value();
}
}  // namespace

std::vector<OnlineHooks::DataPart> matchDataParts(const std::string& assets) {
  std::vector<std::string> teams;
  for (const char* team : kTeamNames) teams.push_back(std::string("Teams/") + team + ".xml");
  // The figures' clips and their event times (a kick's contact, a step) and the rig they move.
  const std::vector<std::string> clips = {"animations/player.xml", "animations/goalkeeper.xml"};
  const std::vector<std::string> rigs = {"rigs/figure.xml"};
  return {{"teams", "team files", hashFiles(assets, "teams", teams)},
          {"clips", "animation clips", hashFiles(assets, "clips", clips)},
          {"rigs", "figure rigs", hashFiles(assets, "rigs", rigs)}};
}

OnlineHooks matchOnlineHooks() {
  return matchOnlineHooksFrom(assetDirectory());
}

OnlineHooks matchOnlineHooksFrom(const std::string& assets) {
  OnlineHooks o;
  o.gameVersion = PA_VERSION;
  o.dataParts = matchDataParts(assets);
  StateHash all;
  for (const auto& part : o.dataParts) {
    all.add(static_cast<std::uint32_t>(part.hash >> 32));
    all.add(static_cast<std::uint32_t>(part.hash));
  }
  o.dataHash = all.value();
  o.dataName = "game data";
  // Forward, back, left, right, pass, shoot: person 1's buttons, then person 2's.
  for (int side = 0; side < 2; ++side) {
    const names::PersonButtons& b = side == 0 ? names::kPerson1 : names::kPerson2;
    o.sideNames[side] = {b.forward, b.back, b.left, b.right, b.pass, b.shoot};
  }
  o.titleScene = "MenuStart";
  o.replay = matchReplayHooks();
  return o;
}

replay::Header onlineMatchHeader(Engine& engine, const OnlineMatchChoice& choice) {
  const ReplayHooks hooks = matchReplayHooks();
  replay::Header h;
  h.gameVersion = PA_VERSION;
  h.seed = engine.random().state();
  // The clamp keeps the table index in 0..4: a choice of 0 becomes stadium 1, and 9 becomes 5.
  const int stadium = std::clamp(choice.stadium, 1, 5);
  h.sceneIndex = scene_index::kStadium[stadium - 1];
  h.sceneName = "Stadium" + std::to_string(stadium);
  auto text = [](const std::string& key, const std::string& value) {
    replay::Setting s;
    s.key = key;
    s.kind = replay::Setting::Kind::Text;
    s.text = value;
    return s;
  };
  const auto& values = engine.settings().values();
  for (const auto& key : hooks.settingKeys) {
    replay::Setting s;
    s.key = key;
    // A key that isn't stored, or whose text fails the check, still gets an entry, with the kind
    // `Setting` starts with.
    if (auto it = values.find(key); it != values.end()) {
      if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
        s.kind = replay::Setting::Kind::Number;
        s.number = *i;
      } else if (const auto& t = std::get<std::string>(it->second); netmsg::plainText(t, 100)) {
        s.kind = replay::Setting::Kind::Text;
        s.text = t;
      }
    }
    // These replace the whole entry, kind included, so they must come after the stored value is
    // read.
    if (key == "Local") s = text(key, choice.home);
    if (key == "Visit") s = text(key, choice.visiting);
    if (key == "KindCompetition") s = text(key, "Online");
    // No advert between two people who wait for each other.
    if (key == "Ads") s = text(key, "off");
    h.settings.push_back(std::move(s));
  }
  // `restoreState` parses these as numbers; mode -1 is the value `buildMatchScene` sets for two
  // players.
  h.state = {{"mode", "-1"}, {"credits", "0"}, {"online", "1"}};
  return h;
}

}  // namespace pa
