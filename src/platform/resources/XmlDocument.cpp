/*
 * Parses XML text with pugixml and rebuilds its elements as plain XmlElement values that own their
 * strings, so the result outlives the parser's document.
 */
#include "platform/resources/XmlDocument.h"

#include <pugixml.hpp>

namespace pa {

namespace {

void copy(const pugi::xml_node& from, XmlElement& to, int depth) {
  to.name = from.name();
  for (const pugi::xml_attribute& a : from.attributes()) to.attributes.emplace_back(a.name(), a.value());
  // The root is copied at depth 1, so an element at depth 32 keeps its name and attributes but
  // gets no children.
  if (depth >= kXmlMaxDepth) return;
  for (const pugi::xml_node& c : from.children()) {
    if (c.type() != pugi::node_element) continue;
    // The child is added before it is filled; the recursion grows only that child's own list, so
    // the reference stays valid.
    to.children.emplace_back();
    copy(c, to.children.back(), depth + 1);
  }
}

}  // namespace

const std::string* XmlElement::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes) {
    if (k == key) return &v;
  }
  return nullptr;
}

const XmlElement* XmlElement::child(std::string_view childName) const {
  for (const XmlElement& c : children) {
    if (c.name == childName) return &c;
  }
  return nullptr;
}

std::optional<XmlElement> parseXmlDocument(std::string_view text, std::string& error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
  if (!r) {
    error = r.description();
    return std::nullopt;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root) {
    error = "no element";
    return std::nullopt;
  }
  XmlElement out;
  copy(root, out, 1);
  return out;
}

}  // namespace pa
