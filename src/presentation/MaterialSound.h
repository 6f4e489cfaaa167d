#pragma once
// The knock of a ball striking a surface hard: faster than 2 units per second at first
// contact plays the clip on the source.
#include <memory>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class AudioSource;

class MaterialSound : public Component {
 public:
  static constexpr float kHardHit = 2.0f;  // relative speed above which a touch sounds

  std::shared_ptr<AudioClip> clip;
  AudioSource* source = nullptr;

  void onCollisionEnter(const Collision& collision) override;
};

}  // namespace pa
