#pragma once
// Keeps a camera's horizon level: the object looks where its parent looks, with the world's
// up as its up, so a rig that rolls its parent (the goal views) still gives an upright
// picture. Straight down it takes the parent's turn as it is.
#include "platform/core/Component.h"

namespace pa {

class LevelHorizon : public Component {
 public:
  LevelHorizon() { markPictureOnly(); }
  // |forward . up| above this counts as looking straight up or down.
  static constexpr float kVertical = 0.99f;
  void lateUpdate() override;
};

}  // namespace pa
