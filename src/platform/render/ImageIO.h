#pragma once
// PNG (and other picture formats SDL_image reads) to and from Texture pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace pa {

// Null with `error` set when the file cannot be read.
std::shared_ptr<Texture> loadImage(const std::string& path, std::string& error);
// RGBA rows from the top.
bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace pa
