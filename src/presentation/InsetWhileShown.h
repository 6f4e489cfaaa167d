#pragma once
// Shows a camera's picture only while one of the watched objects is shown: the goal view
// appears with the goal banners and goes with them.
#include <vector>

#include "platform/core/Component.h"

namespace pa {

class Camera;

class InsetWhileShown : public Component {
 public:
  Camera* camera = nullptr;
  std::vector<GameObject*> watched;
  void lateUpdate() override;
};

}  // namespace pa
