#pragma once
// Private to the animation data readers: one way to read a data file (a regular file, capped)
// or buffer with pugixml and prefix its faults with the file's path.
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/resources/FileRead.h"

namespace pa::xml_data {

template <class Read>
bool fromBuffer(std::string_view xml, std::string& error, Read&& read) {
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
  if (!r) {
    error = r.description();
    return false;
  }
  return read(doc, error);
}

// Animation data of a whole game is a few megabytes; a file past this is not ours.
inline constexpr std::size_t kMaxDataFileBytes = 64 * 1024 * 1024;

template <class Read>
bool fromFile(const std::string& path, std::string& error, Read&& read) {
  std::string text, why;
  if (!readRegularFile(path, kMaxDataFileBytes, text, why)) {
    error = path + ": " + why;
    return false;
  }
  if (!fromBuffer(text, error, read)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace pa::xml_data
