#pragma once
// PNG (and other picture formats SDL_image reads) to and from Texture pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace pa {

// Null with `error` set when the file cannot be read, is no regular file (a FIFO, a device)
// or is a PNG whose header claims more than 8192 pixels on a side (refused before decoding).
std::shared_ptr<Texture> loadImage(const std::string& path, std::string& error);
// For a run that draws no picture: of a PNG file only the size, the pixels left in the file
// until fillPixels; other formats and files whose header does not read are loaded whole. A
// header past the size cap is refused as loadImage refuses it.
std::shared_ptr<Texture> loadImageSize(const std::string& path, std::string& error);
// Reads the pixels a texture from loadImageSize left in its file; false (and no pixels) when
// the file no longer reads.
bool fillPixels(Texture& texture, std::string& error);
// RGBA rows from the top.
bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace pa
