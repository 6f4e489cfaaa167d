#pragma once
// A scrolling texture: the material's picture slides sideways at `speed` texture widths per
// second (the picture repeats).
#include <memory>

#include "platform/core/Component.h"

namespace pa {

class Material;

class Scroll : public Component {
 public:
  Scroll() { markPictureOnly(); }
  std::shared_ptr<Material> _mat;
  float speed = 0.0f;

  void update() override;

 private:
  float scroll = 0.0f;
};

}  // namespace pa
