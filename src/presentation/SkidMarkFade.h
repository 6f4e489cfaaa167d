#pragma once
// A skid mark's paint: full for the first part of the mark's life, then thinning to nothing by
// the time the mark is removed, so marks leave the grass gently. Only the picture changes.
#include <memory>

#include "platform/core/Component.h"

namespace pa {

class Material;

class SkidMarkFade : public Component {
 public:
  // The share of the life the mark shows at full strength before it starts to fade.
  static constexpr float kHoldShare = 0.4f;

  std::shared_ptr<Material> material;  // its "_Color" alpha is the mark's strength
  float lifetime = 0.0f;               // seconds, the mark's
  float opacity = 1.0f;                // alpha at full strength

  SkidMarkFade() { markPictureOnly(); }
  void start() override;
  void update() override;

 private:
  void paint();
  float age_ = 0.0f;
};

}  // namespace pa
