#include "platform/render/ImageIO.h"

#include "platform/render/SurfacePixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pa {

std::shared_ptr<Texture> loadImage(const std::string& path, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = "cannot read picture '" + path + "': " + IMG_GetError();
    return nullptr;
  }
  auto t = textureFromSurface(loaded);
  SDL_FreeSurface(loaded);
  if (!t) {
    error = "cannot convert picture '" + path + "': " + SDL_GetError();
    return nullptr;
  }
  t->path = path;
  return t;
}

std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  auto t = std::make_shared<Texture>();
  t->width = rgba->w;
  t->height = rgba->h;
  t->rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&t->rgba[static_cast<std::size_t>(y) * rgba->w * 4], static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return t;
}

bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    error = "no picture to save";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  errno = 0;
  const int rc = IMG_SavePNG(s, path.c_str());
  const int why = errno;
  SDL_FreeSurface(s);
  if (rc != 0) {
    // SDL's message names the file but not the cause (missing folder, no permission, disk full).
    error = "cannot write '" + path + "': " + IMG_GetError() + (why ? std::string(" (") + std::strerror(why) + ")" : std::string());
    return false;
  }
  return true;
}

}  // namespace pa
