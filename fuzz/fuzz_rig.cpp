// The rig reader on any text: a rig it accepts has parents before children, no more bones than
// its limit and finite rest poses.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/animation/Rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pa::RigDefinition rig;
  std::string error;
  if (!pa::parseRigDefinition(std::string_view(reinterpret_cast<const char*>(data), size), rig, error)) return 0;
  if (rig.bones.size() > pa::kMaxRigBones) std::abort();
  for (std::size_t i = 0; i < rig.bones.size(); ++i) {
    const auto& b = rig.bones[i];
    if (b.parent >= static_cast<int>(i) || b.parent < -1) std::abort();
    if (b.shape != pa::PrimitiveType::None && (b.material < 0 || b.material >= static_cast<int>(rig.materials.size())))
      std::abort();
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(b.position[k]) || !std::isfinite(b.shapeScale[k])) std::abort();
    }
  }
  return 0;
}
