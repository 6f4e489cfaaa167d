#pragma once
// A small read-only view of an XML document for game data (team files): elements with their
// names, attributes and child elements, copied out of the parser so no parser type leaks into
// the game. Text, comments and declarations are dropped.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pa {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<XmlElement> children;

  // The attribute's text, or nullptr when the element has none of that name.
  const std::string* attribute(std::string_view key) const;
  // The first child element with this name, or nullptr.
  const XmlElement* child(std::string_view childName) const;
};

// Elements nested deeper than this are dropped, so a hostile file cannot exhaust the stack.
inline constexpr int kXmlMaxDepth = 32;

// The document element (the root, whether or not a declaration comes first); nothing, with
// `error` set, when the text is not well-formed or holds no element.
std::optional<XmlElement> parseXmlDocument(std::string_view text, std::string& error);

}  // namespace pa
