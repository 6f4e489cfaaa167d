#pragma once
// Whether a text names a keyboard key, by SDL's key names ("w", "space", "left shift"; case
// does not matter). SDL answers from its own tables, so this works before any window exists.
#include <string_view>

namespace pa {

bool isKeyName(std::string_view name);

}  // namespace pa
