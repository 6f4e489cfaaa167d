#pragma once
// The attract video's surface: gives its object a video player that draws `videoClip` into
// the "_MainTex" of the object's own renderer, and keeps it playing while `filmik` is shown.
#include <memory>

#include "platform/core/Component.h"
#include "platform/video/VideoClip.h"

namespace pa {

class VideoPlayer;

class film : public Component {
 public:
  std::shared_ptr<VideoClip> videoClip;
  GameObject* filmik = nullptr;

  void awake() override;
  void update() override;
  VideoPlayer* player() const { return player_; }

 private:
  VideoPlayer* player_ = nullptr;
};

}  // namespace pa
