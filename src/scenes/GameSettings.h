#pragma once
// The settings the game keeps in its store that an operator may set with --set, each with its
// range: --set checks against them, and every stored value is checked against them at start.
#include <vector>

#include "platform/app/Application.h"

namespace pa {

std::vector<SettingKey> gameSettingKeys();

}  // namespace pa
