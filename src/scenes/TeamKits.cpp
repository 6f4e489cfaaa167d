#include "scenes/TeamKits.h"

#include <algorithm>
#include <string>

#include "match/KitColours.h"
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

// A side's first kit and, when its team file has one, its second.
struct SideKits {
  FigureKit first;
  std::optional<FigureKit> second;
};

SideKits sideKits(Scene& scene, const char* key, const vec4& defaultShirt) {
  SideKits kits;
  FigureKit& kit = kits.first;
  TeamFile file;
  // A side nobody has picked a team for (a first start, or a run from the mode menu) wears
  // the default kit.
  const std::string team = scene.engine().settings().getString(key);
  if (!team.empty() && loadTeamFile(scene, team, file)) {
    for (std::size_t i = 0; i < kTeamColours; ++i) {
      if (file.given[i]) kit.colours[i] = file.colours[i];
    }
  }
  if (!kit.colours[kShirtSlot]) kit.colours[kShirtSlot] = defaultShirt;
  if (file.usable() && file.hasSecond) {
    // What the second kit does not give is worn from the first.
    FigureKit second = kit;
    for (std::size_t i = 0; i < kTeamColours; ++i) {
      if (file.secondGiven[i]) second.colours[i] = file.second[i];
    }
    kits.second = second;
  }
  return kits;
}

// The visitors change when their shirt is too close to the home shirt, into their second kit
// if it stands further from it; a team without a second kit keeps its first.
const FigureKit& visitingKit(const FigureKit& home, const SideKits& visiting) {
  if (!visiting.second) return visiting.first;
  return visitorsChange(*home.colours[kShirtSlot], *visiting.first.colours[kShirtSlot],
                        *visiting.second->colours[kShirtSlot])
             ? *visiting.second
             : visiting.first;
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
  MatchKits k;
  k.home = sideKits(scene, "Local", kDefaultHomeShirt).first;
  const SideKits visiting = sideKits(scene, "Visit", kDefaultVisitingShirt);
  k.visiting = visitingKit(k.home, visiting);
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
