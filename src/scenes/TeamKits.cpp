#include "scenes/TeamKits.h"

#include <algorithm>
#include <string>

#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"

namespace pa {

namespace {

// The shirts worn without a team file: blue at home, red away.
const vec4 kDefaultHomeShirt{0.10f, 0.30f, 0.85f, 1.0f};
const vec4 kDefaultVisitingShirt{0.85f, 0.12f, 0.12f, 1.0f};
// Keeper shirts, in order of preference: each keeper takes the first that stands furthest
// from both outfield shirts (and from the other keeper), so no kit of the eight is matched.
const vec4 kKeeperShirts[] = {{0.95f, 0.80f, 0.10f, 1.0f}, {0.15f, 0.75f, 0.30f, 1.0f}, {1.00f, 0.50f, 0.05f, 1.0f},
                              {0.95f, 0.40f, 0.70f, 1.0f}, {0.20f, 0.20f, 0.22f, 1.0f}, {0.10f, 0.80f, 0.85f, 1.0f}};
constexpr int kShirtSlot = 0;
constexpr int kSocksSlot = 3;

FigureKit sideKit(Scene& scene, const char* key, const vec4& defaultShirt, bool online) {
  FigureKit kit;
  TeamFile file;
  // An online match renames the sides to its players, who have no team file; a side nobody
  // has picked a team for yet (a first start) simply wears the default kit.
  const std::string team = scene.engine().settings().getString(key);
  if (!online && !team.empty() && loadTeamFile(scene, team, file)) {
    for (int i = 0; i < kTeamColours; ++i) {
      if (file.given[static_cast<std::size_t>(i)])
        kit.colours[static_cast<std::size_t>(i)] = file.colours[static_cast<std::size_t>(i)];
    }
  }
  if (!kit.colours[kShirtSlot]) kit.colours[kShirtSlot] = defaultShirt;
  return kit;
}

float distance(const vec4& a, const vec4& b) {
  return glm::length(vec3(a) - vec3(b));
}

FigureKit keeperKit(const FigureKit& team, const vec4& avoidA, const vec4& avoidB, const vec4* avoidC) {
  const vec4* best = &kKeeperShirts[0];
  float bestGap = -1.0f;
  for (const vec4& c : kKeeperShirts) {
    float gap = std::min(distance(c, avoidA), distance(c, avoidB));
    if (avoidC) gap = std::min(gap, distance(c, *avoidC));
    if (gap > bestGap + 1e-4f) {
      bestGap = gap;
      best = &c;
    }
  }
  FigureKit kit = team;
  kit.colours[kShirtSlot] = *best;
  kit.colours[kSocksSlot] = *best;
  return kit;
}

}  // namespace

MatchKits matchKits(Scene& scene) {
  const bool online = scene.engine().settings().getString("KindCompetition") == "Online";
  MatchKits k;
  k.home = sideKit(scene, "Local", kDefaultHomeShirt, online);
  k.visiting = sideKit(scene, "Visit", kDefaultVisitingShirt, online);
  const vec4 homeShirt = *k.home.colours[kShirtSlot];
  const vec4 visitingShirt = *k.visiting.colours[kShirtSlot];
  k.homeKeeper = keeperKit(k.home, homeShirt, visitingShirt, nullptr);
  const vec4 homeKeeperShirt = *k.homeKeeper.colours[kShirtSlot];
  k.visitingKeeper = keeperKit(k.visiting, homeShirt, visitingShirt, &homeKeeperShirt);
  return k;
}

void dyeFigure(GameObject& figure, const FigureKit& kit) {
  if (auto* skeleton = figure.getComponent<Skeleton>()) {
    const std::size_t n = std::min(skeleton->materials.size(), kit.colours.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (!kit.colours[i] || !skeleton->materials[i]) continue;
      skeleton->materials[i]->setColor("_Color", *kit.colours[i]);
      skeleton->materials[i]->setColor("_UnlitColor", *kit.colours[i]);
    }
  }
}

}  // namespace pa
