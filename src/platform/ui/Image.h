#pragma once
// A canvas picture: a sprite stretched over the widget's rectangle and tinted; without a
// sprite, a plain rectangle of the tint colour.
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace pa {

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;
};

}  // namespace pa
