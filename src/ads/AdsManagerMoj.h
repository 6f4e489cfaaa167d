#pragma once
// The menus' side of the advertising service: when its scene begins it configures the
// service with the question about advertisements and initialises it (the title asks at the
// first start, once any notice of the scene has been read); its buttons show an interstitial, or a rewarded
// advertisement that adds 10 fame as soon as it starts and hides the reward buttons. With advertisements switched off
// the reward buttons are hidden from the start.
#include <cstdint>

#include "platform/core/Component.h"

namespace pa {

class Text;

class AdsManagerMoj : public Component {
 public:
  // Fame for one rewarded advertisement.
  static constexpr std::int32_t kRewardFame = 10;

  GameObject* ButtonRewarding = nullptr;
  GameObject* ButtonRewarding2 = nullptr;
  std::int32_t Poziomints = 0;  // not read
  Text* Fametext = nullptr;
  std::int32_t fame = 0;
  // Seconds the scene waits before the service may ask its question: a notice shown first
  // is read with nothing over it.
  float askAfter = 0.0f;

  void awake() override;
  void start() override;
  void update() override;

  void SetDelegates();
  void ShowDefaultAd();
  void ShowDefaultAdQuit();
  void ShowRewardedAd();
  void F_Reward();
};

}  // namespace pa
