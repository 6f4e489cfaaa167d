#include "match/TeamShield.h"

#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace pa {

void TeamShield::start() {
  const std::string team = engine().settings().getString(key_);
  if (team.empty()) return;
  auto* renderer = getComponent<SpriteRenderer>();
  if (!renderer) return;
  // With duplicates the last matching badge wins.
  for (const auto& badge : shields) {
    if (badge && badge->name == team) renderer->sprite = badge;
  }
}

}  // namespace pa
