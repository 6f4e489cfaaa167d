// Reading rig files; building the bones of a figure is in Rig.cpp.
#include "platform/animation/Rig.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/animation/internal/XmlData.h"

namespace pa {

namespace {

// Succeeds only when all N numbers can be read and are finite. On failure `out` may be partly
// filled, so callers parse into a local array and copy it afterwards.
template <int N>
bool parseFloats(const char* text, float (&out)[N]) {
  std::istringstream in(text);
  for (float& f : out) {
    if (!(in >> f) || !std::isfinite(f)) return false;
  }
  return true;
}

// A missing attribute counts as success and leaves `out` alone, so the caller's default stands: 0
// for a position, 1 for a scale. Only an attribute that is present but malformed sets `error`.
bool readVec3(const pugi::xml_node& n, const char* attr, vec3& out, std::string& error) {
  const char* text = n.attribute(attr).as_string(nullptr);
  if (!text) return true;
  float v[3];
  if (!parseFloats(text, v)) {
    error = std::string("bad ") + attr + " in " + n.name() + " " + n.attribute("name").as_string();
    return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

// The match is exact and case-sensitive. An unknown word leaves `out` unchanged.
bool readShape(const char* type, PrimitiveType& out) {
  const std::string t = type;
  if (t == "box")
    out = PrimitiveType::Box;
  else if (t == "sphere")
    out = PrimitiveType::Sphere;
  else if (t == "capsule")
    out = PrimitiveType::Capsule;
  else if (t == "cylinder")
    out = PrimitiveType::Cylinder;
  else
    return false;
  return true;
}

// Appends exactly one bone on success and none on failure; readBones relies on this to work out
// the index of the new parent.
bool readBone(const pugi::xml_node& n, int parent, RigDefinition& rig, std::string& error) {
  RigDefinition::Bone b;
  b.name = n.attribute("name").as_string();
  b.parent = parent;
  if (b.name.empty()) {
    error = "bone without a name";
    return false;
  }
  vec3 euler{0.0f};
  if (!readVec3(n, "pos", b.position, error) || !readVec3(n, "rot", euler, error)) return false;
  b.rotation = eulerToQuat(euler);
  if (pugi::xml_node s = n.child("shape")) {
    if (!readShape(s.attribute("type").as_string(""), b.shape)) {
      error = "bone " + b.name + ": unknown shape type";
      return false;
    }
    const std::string mat = s.attribute("material").as_string("");
    // -1 stands for "no such slot" during the search. A bone without a <shape> never gets here and
    // keeps slot 0.
    b.material = -1;
    for (std::size_t i = 0; i < rig.materials.size(); ++i) {
      if (rig.materials[i].name == mat) b.material = static_cast<int>(i);
    }
    if (b.material < 0) {
      error = "bone " + b.name + ": unknown material " + mat;
      return false;
    }
    vec3 shapeEuler{0.0f};
    if (!readVec3(s, "pos", b.shapePosition, error) || !readVec3(s, "rot", shapeEuler, error) ||
        !readVec3(s, "scale", b.shapeScale, error)) {
      return false;
    }
    b.shapeRotation = eulerToQuat(shapeEuler);
  }
  if (rig.find(b.name) >= 0) {
    error = "bone " + b.name + " named twice";
    return false;
  }
  // Tested before the push, so bone 1024 is accepted and the next one refused. The cap also bounds
  // the linear name search made for each bone.
  if (rig.bones.size() >= kMaxRigBones) {
    error = "more than " + std::to_string(kMaxRigBones) + " bones";
    return false;
  }
  rig.bones.push_back(b);
  return true;
}

// Walks the bone tree with a stack of its own, parents before children in file order, so
// how deep a file nests cannot exhaust the program's stack.
bool readBones(const pugi::xml_node& root, RigDefinition& rig, std::string& error) {
  struct Pending {
    pugi::xml_node node;
    int parent;
    int depth;
  };
  std::vector<Pending> stack;
  // The stack pops from its end, so only the newly added siblings are reversed. With A and B under
  // the root and C and D under A, the stack goes B A, then B D C, and the bones are read as A, C,
  // D, B.
  auto pushChildren = [&](const pugi::xml_node& n, int parent, int depth) {
    const std::size_t first = stack.size();
    for (pugi::xml_node c : n.children("bone")) stack.push_back({c, parent, depth});
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  };
  pushChildren(root, -1, 1);
  while (!stack.empty()) {
    // A copy, because pushChildren may reallocate the stack while `p` is still in use.
    const Pending p = stack.back();
    stack.pop_back();
    // Children of <rig> have depth 1, so depth 64 passes and 65 is refused before its bone is
    // read.
    if (p.depth > kMaxRigDepth) {
      error = "bones nested more than " + std::to_string(kMaxRigDepth) + " deep";
      return false;
    }
    if (!readBone(p.node, p.parent, rig, error)) return false;
    // The bone just read is the last in the list, so size - 1 is its index and the parent of its
    // children.
    pushChildren(p.node, static_cast<int>(rig.bones.size()) - 1, p.depth + 1);
  }
  return true;
}

// Fills a local rig and moves it to `out` only at the end, so a failed read leaves the caller's
// rig as it was. Materials are read before bones, since readBone resolves slot names to indices,
// wherever the file places them.
bool readDocument(const pugi::xml_document& doc, RigDefinition& out, std::string& error) {
  pugi::xml_node root = doc.child("rig");
  if (!root) {
    error = "no <rig> element";
    return false;
  }
  RigDefinition rig;
  rig.name = root.attribute("name").as_string();
  for (pugi::xml_node m : root.children("material")) {
    RigDefinition::MaterialSlot slot;
    slot.name = m.attribute("name").as_string();
    slot.shader = m.attribute("shader").as_string("Mobile/Diffuse");
    if (const char* c = m.attribute("color").as_string(nullptr)) {
      float v[4];
      if (!parseFloats(c, v)) {
        error = "material " + slot.name + ": bad color";
        return false;
      }
      slot.color = {v[0], v[1], v[2], v[3]};
    }
    rig.materials.push_back(slot);
  }
  if (!readBones(root, rig, error)) return false;
  out = std::move(rig);
  return true;
}

}  // namespace

// Also used while a file is being read, when it sees only the bones appended so far.
int RigDefinition::find(std::string_view bone) const {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == bone) return static_cast<int>(i);
  }
  return -1;
}

bool parseRigDefinition(std::string_view xml, RigDefinition& out, std::string& error) {
  return xml_data::fromBuffer(xml, error,
                              [&](const pugi::xml_document& doc, std::string& e) { return readDocument(doc, out, e); });
}

bool loadRigDefinition(const std::string& path, RigDefinition& out, std::string& error) {
  return xml_data::fromFile(path, error,
                            [&](const pugi::xml_document& doc, std::string& e) { return readDocument(doc, out, e); });
}

}  // namespace pa
