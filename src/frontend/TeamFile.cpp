#include "frontend/TeamFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/resources/XmlDocument.h"

namespace pa {

namespace {

// A decimal number filling the whole attribute, clamped to a colour channel's range.
std::optional<float> channel(const XmlElement& colour, const char* name) {
  const std::string* text = colour.attribute(name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text->c_str(), &end);
  if (end != text->c_str() + text->size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return static_cast<float>(std::clamp(v, 0.0, 255.0));
}

// Reads each child of `colors` as one colour into `out`, at most the table's worth; a colour
// with a channel missing or not a number is skipped and keeps what `out` held.
void readColours(const XmlElement& colors, std::array<vec4, kTeamColours>& out, std::array<bool, kTeamColours>& given) {
  const std::size_t n = std::min<std::size_t>(colors.children.size(), kTeamColours);
  for (std::size_t i = 0; i < n; ++i) {
    const XmlElement& c = colors.children[i];
    const auto r = channel(c, "red");
    const auto g = channel(c, "green");
    const auto b = channel(c, "blue");
    if (!r || !g || !b) continue;
    out[i] = {*r / 255.0f, *g / 255.0f, *b / 255.0f, 1.0f};
    given[i] = true;
  }
}

// A whole number filling the whole attribute, clamped to a rating's range; 0 otherwise.
int ratingPoints(const XmlElement& rating, const char* name) {
  const std::string* text = rating.attribute(name);
  if (!text || text->empty()) return 0;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text->c_str(), &end, 10);
  if (end != text->c_str() + text->size() || errno == ERANGE) return 0;
  return static_cast<int>(std::clamp<long>(v, -TeamRating::kLimit, TeamRating::kLimit));
}

}  // namespace

bool readTeamFile(std::string_view xml, TeamFile& into, std::string& error) {
  into.second = {};
  into.secondGiven = {};
  into.hasSecond = false;
  into.rating = {};
  const std::optional<XmlElement> root = parseXmlDocument(xml, error);
  if (!root) return false;
  const XmlElement* colors = root->child("colors");
  const XmlElement* players = root->child("players");
  into.hasColours = colors != nullptr;
  into.hasPlayers = players != nullptr;
  into.players = players ? static_cast<int>(players->children.size()) : 0;
  if (!colors || !players) {
    error = !colors ? "no colors element" : "no players element";
    return false;
  }
  readColours(*colors, into.colours, into.given);
  if (const XmlElement* second = root->child("colors2")) readColours(*second, into.second, into.secondGiven);
  if (const XmlElement* rating = root->child("rating")) {
    into.rating = {ratingPoints(*rating, "pace"), ratingPoints(*rating, "shot"), ratingPoints(*rating, "keeper")};
  }
  into.hasSecond = std::find(into.secondGiven.begin(), into.secondGiven.end(), true) != into.secondGiven.end();
  return true;
}

}  // namespace pa
