#include "platform/render/ImageIO.h"

#include "platform/render/internal/SurfacePixels.h"
#include "platform/resources/FileRead.h"
#include "platform/resources/FileWrite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace pa {

namespace {

// No picture of ours comes near either cap; a header that claims more is refused before
// anything is decoded (a few bytes can otherwise ask the decoder for gigabytes).
constexpr std::uint32_t kLargestSide = 8192;
constexpr std::size_t kLargestFile = 64 * 1024 * 1024;

// The signature, then the first chunk, which must be the header: length 13, "IHDR", the width
// and the height as big-endian numbers.
constexpr std::size_t kPngHeadBytes = 24;

// True when `head` starts like a PNG, with its claimed size in `w` and `h`.
bool pngSize(const unsigned char* head, std::size_t size, std::uint32_t& w, std::uint32_t& h) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto number = [head](std::size_t at) {
    return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
           (static_cast<std::uint32_t>(head[at + 2]) << 8) | static_cast<std::uint32_t>(head[at + 3]);
  };
  if (size < kPngHeadBytes || std::memcmp(head, kSignature, 8) != 0 || number(8) != 13 ||
      std::memcmp(head + 12, "IHDR", 4) != 0) {
    return false;
  }
  w = number(16);
  h = number(20);
  return true;
}

bool tooLarge(const std::string& path, std::uint32_t w, std::uint32_t h, std::string& error) {
  if (w <= kLargestSide && h <= kLargestSide) return false;
  error = "picture '" + path + "' claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than " +
          std::to_string(kLargestSide) + " x " + std::to_string(kLargestSide);
  return true;
}

}  // namespace

std::shared_ptr<Texture> loadImage(const std::string& path, std::string& error) {
  // Through the regular-file reader, as every file from outside: a FIFO cannot hang the game.
  std::string bytes;
  if (!readRegularFile(path, kLargestFile, bytes, error)) {
    error = "cannot read picture '" + path + "': " + error;
    return nullptr;
  }
  std::uint32_t w = 0, h = 0;
  const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
  if (pngSize(head, bytes.size(), w, h) && tooLarge(path, w, h, error)) return nullptr;
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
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
  unsigned char head[kPngHeadBytes] = {};
  std::size_t got = 0;
  if (const int fd = openRegularFile(path, error); fd >= 0) {
    while (got < sizeof head) {
      const ssize_t n = ::read(fd, head + got, sizeof head - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  std::uint32_t w = 0, h = 0;
  // Other formats and headers that do not read are loaded whole (and refused there).
  if (!pngSize(head, got, w, h) || w == 0 || h == 0) return loadImage(path, error);
  if (tooLarge(path, w, h, error)) return nullptr;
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
    std::memcpy(&t->rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return t;
}

namespace {

// An SDL stream that grows a byte buffer: the PNG is made in memory, so that every write of
// it to the disk is ours to check (SDL's file stream drops the error of its close).
struct BufferStream {
  std::string bytes;
  Sint64 at = 0;
};

SDL_RWops* openBufferStream(BufferStream& buffer) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = &buffer;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return static_cast<Sint64>(static_cast<BufferStream*>(c->hidden.unknown.data1)->bytes.size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    auto* b = static_cast<BufferStream*>(c->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? b->at
                                                : static_cast<Sint64>(b->bytes.size());
    if (base + offset < 0) return -1;
    b->at = base + offset;
    return b->at;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
    auto* b = static_cast<BufferStream*>(c->hidden.unknown.data1);
    const std::size_t n = size * count;
    const auto at = static_cast<std::size_t>(b->at);
    if (b->bytes.size() < at + n) b->bytes.resize(at + n);
    std::memcpy(b->bytes.data() + at, data, n);
    b->at += static_cast<Sint64>(n);
    return count;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
             std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    error = "no picture to save";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  BufferStream png;
  SDL_RWops* out = openBufferStream(png);
  const int rc = out ? IMG_SavePNG_RW(s, out, 1) : -1;
  SDL_FreeSurface(s);
  if (rc != 0 || png.bytes.empty()) {
    error = "cannot make the PNG for '" + path + "': " + IMG_GetError();
    return false;
  }
  std::string why;
  if (!writeWholeFile(path, png.bytes, why)) {
    error = "cannot write '" + path + "': " + why;
    return false;
  }
  return true;
}

}  // namespace pa
