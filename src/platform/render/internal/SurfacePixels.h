#pragma once
// Private to the platform layer: copies an SDL surface of any format into a Texture.
#include <SDL.h>

#include <memory>

#include "platform/render/Texture.h"

namespace pa {

// Null when the surface cannot be converted to RGBA. The surface stays the caller's.
std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface);

}  // namespace pa
