#pragma once
// A figure's skeleton as data: bones with their parents and rest pose, and the primitive each
// bone carries so the renderer can draw the figure without a skinned mesh. buildRig() turns
// the definition into child objects of a figure, one object per bone, named as the game
// expects ("Bip001 Head", "Bip001 R Hand").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

namespace pa {

class GameObject;
class Skeleton;

struct RigDefinition {
  struct MaterialSlot {
    std::string name;  // "kit", "skin", ...: the figure's materials keep this order
    std::string shader = "Mobile/Diffuse";
    vec4 color{1.0f};
  };
  struct Bone {
    std::string name;
    int parent = -1;  // index into bones, -1 for a child of the figure itself
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    PrimitiveType shape = PrimitiveType::None;
    int material = 0;
    vec3 shapePosition{0.0f};  // placement of the drawn primitive in the bone's frame
    quat shapeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 shapeScale{1.0f};
  };
  std::string name;
  std::vector<MaterialSlot> materials;
  std::vector<Bone> bones;  // parents before children

  int find(std::string_view bone) const;
};

// A figure has a few dozen bones; limits far past that keep a hostile file from costing
// memory or time.
inline constexpr std::size_t kMaxRigBones = 1024;
inline constexpr int kMaxRigDepth = 64;

// Reads a rig file (format in docs/animation.md); false with `error` set when it is malformed,
// has more than kMaxRigBones bones or nests them more than kMaxRigDepth deep.
bool loadRigDefinition(const std::string& path, RigDefinition& out, std::string& error);
bool parseRigDefinition(std::string_view xml, RigDefinition& out, std::string& error);

// Builds the bones under `figure` at their rest pose, each drawn primitive as a child
// "<bone> Mesh" of its bone, with one material per slot shared by the figure's bones.
// Adds and returns the figure's Skeleton.
Skeleton& buildRig(GameObject& figure, const RigDefinition& rig);

}  // namespace pa
