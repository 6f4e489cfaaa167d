/*
 * Asks SDL whether it knows a key name, refusing empty or overlong text first.
 */
#include "platform/input/KeyNames.h"

#include <SDL.h>

#include <string>

namespace pa {

bool isKeyName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // SDL needs a terminated string, which a string_view does not promise.
  const std::string n(name);
  return SDL_GetKeyFromName(n.c_str()) != SDLK_UNKNOWN;
}

}  // namespace pa
