#include "platform/ads/AdsService.h"

#include <memory>

#include "platform/core/Engine.h"

namespace pa {

AdsService& adsService(Engine& engine) {
  if (AdsService* s = engine.services().get<AdsService>()) return *s;
  engine.services().set<AdsService>(std::make_shared<NullAdsService>());
  return *engine.services().get<AdsService>();
}

void showInterstitialIfLoaded(Engine& engine) {
  AdsService& ads = adsService(engine);
  if (ads.isInterstitialLoaded()) {
    ads.showInterstitial();
  } else {
    engine.log().debug("Interstitial ad is not cached");
  }
}

}  // namespace pa
