#pragma once
// The COMPETITIONS screen: its three pages (cup or league, the team, the bracket or table with
// the next fixture) on the menus' night-blue stage.
#include "platform/core/Scene.h"

namespace pa {

void buildCompetitionScene(Scene& scene);

}  // namespace pa
