#include "frontend/TeamFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace pa {

namespace {

float channel(const pugi::xml_node& c, const char* name) {
  const double v = c.attribute(name).as_double(0.0);
  return std::isnan(v) ? 0.0f : static_cast<float>(std::clamp(v, 0.0, 255.0) / 255.0);
}

}  // namespace

bool readTeamFile(std::string_view xml, TeamFile& out) {
  out = TeamFile{};
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration)) return false;
  // The root is the second top-level node, after the declaration.
  const pugi::xml_node root = doc.first_child().next_sibling();
  const pugi::xml_node colors = root.child("colors");
  const pugi::xml_node players = root.child("players");
  if (!colors || !players) return false;
  out.hasColors = true;
  for (pugi::xml_node c = colors.first_child(); c && out.colors.size() < TeamFile::kMaxKitColors; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    out.colors.push_back({channel(c, "red"), channel(c, "green"), channel(c, "blue"), 1.0f});
  }
  for (pugi::xml_node p = players.first_child(); p; p = p.next_sibling()) out.players += p.type() == pugi::node_element;
  return true;
}

}  // namespace pa
