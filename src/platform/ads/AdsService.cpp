/*
 * Finds or installs the engine's advertising service and joins its loaded test and show call into
 * one step that reports the outcome. Both show functions go through adsService(), so they have a
 * service to call even when none was set.
 */
#include "platform/ads/AdsService.h"

#include <memory>

#include "platform/core/Engine.h"

namespace pa {

AdsService& adsService(Engine& engine) {
  if (AdsService* s = engine.services().get<AdsService>()) return *s;
  // Stored under the interface type, because that is the type the lookup asks for.
  engine.services().set<AdsService>(std::make_shared<NullAdsService>());
  return *engine.services().get<AdsService>();
}

void showInterstitialIfLoaded(Engine& engine) {
  AdsService& ads = adsService(engine);
  if (ads.isInterstitialLoaded()) {
    ads.showInterstitial();
    engine.events().emit("ad", {{"kind", "interstitial"}, {"result", "shown"}});
  } else {
    engine.log().debug("Interstitial ad is not cached");
    engine.events().emit("ad", {{"kind", "interstitial"}, {"result", "not_loaded"}});
  }
}

bool showRewardedIfLoaded(Engine& engine) {
  AdsService& ads = adsService(engine);
  if (!ads.isRewardedLoaded()) {
    engine.log().debug("Rewarded video ad is not cached");
    engine.events().emit("ad", {{"kind", "rewarded"}, {"result", "not_loaded"}});
    return false;
  }
  ads.showRewarded();
  engine.events().emit("ad", {{"kind", "rewarded"}, {"result", "shown"}});
  // True means the show call was made; the reward is reported through onRewardedEvent.
  return true;
}

}  // namespace pa
