#pragma once
// Private to the animation data readers: one way to read a data file or buffer with pugixml
// and prefix its faults with the file's path.
#include <pugixml.hpp>
#include <string>
#include <string_view>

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

template <class Read>
bool fromFile(const std::string& path, std::string& error, Read&& read) {
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_file(path.c_str());
  if (!r || !read(doc, error)) {
    error = path + ": " + (r ? error : std::string(r.description()));
    return false;
  }
  return true;
}

}  // namespace pa::xml_data
