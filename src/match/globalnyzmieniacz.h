#pragma once
// The mode switch of a match scene: it turns the play mode held by GlobalControl into the
// shown or hidden mode marker (shown: two people play) and counts coins dropped during the
// match into GlobalControl's credits.
#include <memory>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class AudioSource;

class globalnyzmieniacz : public Component {
 public:
  static constexpr float kCoinSignal = 0.5f;    // raw "Horizontal" above this is a coin
  static constexpr float kCoinDeadTime = 1.0f;  // seconds before the next coin counts
  static constexpr float kCoinVolume = 0.7f;

  std::shared_ptr<AudioClip> monety;
  GameObject* zmieniaczyk = nullptr;
  float zmieniacztrybu = 0.0f;
  float licznik = 0.0f;
  float blokadarzutnika = 0.0f;

  // The marker takes the mode as soon as the switch exists, so that everything that looks for
  // the markers when play begins already sees the mode's.
  void awake() override;
  void start() override;
  void update() override;

  Steps wrzutnik();
  void SavePlayer();

 private:
  void applyMode();
  AudioSource* audio = nullptr;
};

}  // namespace pa
