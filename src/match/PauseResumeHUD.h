#pragma once
// The pause button: freezes and resumes the whole game through the global time scale.
#include <memory>

#include "platform/core/Component.h"

namespace pa {

class Image;
struct Sprite;

class PauseResumeHUD : public Component {
 public:
  std::shared_ptr<Sprite> pauseSprite;
  std::shared_ptr<Sprite> continueSprite;
  bool bPaused = false;
  Image* sprite = nullptr;

  void awake() override;
  void start() override;
  void OnClick();
};

}  // namespace pa
