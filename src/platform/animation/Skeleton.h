#pragma once
// The bones and materials of a figure built from a rig, so game code can reach a bone by name
// and dye the kit (material 0) and the skin (material 1) of one figure without touching others.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace pa {

class Skeleton : public Component {
 public:
  // The first bone below the figure with this name, or nullptr.
  GameObject* bone(std::string_view name) const;
  // One material per slot of the rig, in the rig's order, shared by this figure's bones.
  std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace pa
