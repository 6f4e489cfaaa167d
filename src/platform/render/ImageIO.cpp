#include "platform/render/ImageIO.h"

#include "platform/render/SurfacePixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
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

std::shared_ptr<Texture> loadImageSize(const std::string& path, std::string& error) {
  // The signature, then the first chunk, which must be the header: length 13, "IHDR", the
  // width and the height as big-endian numbers.
  unsigned char head[24] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  const bool read = f && std::fread(head, 1, sizeof head, f) == sizeof head;
  if (f) std::fclose(f);
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto number = [&head](int at) {
    return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
           (static_cast<std::uint32_t>(head[at + 2]) << 8) | static_cast<std::uint32_t>(head[at + 3]);
  };
  if (!read || std::memcmp(head, kSignature, 8) != 0 || number(8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    return loadImage(path, error);
  }
  const std::uint32_t w = number(16);
  const std::uint32_t h = number(20);
  constexpr std::uint32_t kLargest = 16384;  // no picture of ours comes near
  if (w == 0 || h == 0 || w > kLargest || h > kLargest) return loadImage(path, error);
  auto t = std::make_shared<Texture>();
  t->path = path;
  t->width = static_cast<int>(w);
  t->height = static_cast<int>(h);
  t->pixelsPending = true;
  return t;
}

bool fillPixels(Texture& texture, std::string& error) {
  if (!texture.pixelsPending) return true;
  texture.pixelsPending = false;
  auto whole = loadImage(texture.path, error);
  if (!whole) return false;
  texture.width = whole->width;
  texture.height = whole->height;
  texture.rgba = std::move(whole->rgba);
  ++texture.version;
  return true;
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
