#include "ads/AdsManagerMoj.h"

#include <string>

#include "platform/ads/AdsService.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace pa {

void AdsManagerMoj::awake() {
  registerReceiver("ShowDefaultAd", [this] { ShowDefaultAd(); });
  registerReceiver("ShowDefaultAdQuit", [this] { ShowDefaultAdQuit(); });
  registerReceiver("ShowRewardedAd", [this] { ShowRewardedAd(); });
}

void AdsManagerMoj::start() {
  AdsService& ads = adsService(engine());
  AdsConfiguration configuration;
  configuration.privacyDialog = true;
  ads.configure(configuration);
  if (askAfter <= 0.0f) ads.initialize();
  SetDelegates();
  // An operator who switched advertisements off gets no offer of one either.
  if (ads.switchedOff()) {
    if (ButtonRewarding) ButtonRewarding->setActive(false);
    if (ButtonRewarding2) ButtonRewarding2->setActive(false);
  }
}

void AdsManagerMoj::update() {
  if (askAfter <= 0.0f) return;
  askAfter -= time().unscaledDeltaTime();
  if (askAfter <= 0.0f) adsService(engine()).initialize();
}

void AdsManagerMoj::SetDelegates() {
  // The service outlives this scene: the handlers hold the engine's log, not this component.
  AdsService& ads = adsService(engine());
  Log* log = &engine().log();
  ads.onInterstitialEvent = [log](const std::string& what) {
    log->debug("Interstitial event: " + what);
    if (what == "opened") log->debug("Interstitial ad has been shown");
    if (what == "closed") log->debug("Interstitial ad has been closed");
  };
  ads.onRewardedEvent = [log](const std::string& what) {
    log->debug("Rewarded event: " + what);
    if (what == "opened") log->debug("Rewarded video has been shown");
    if (what == "closed") log->debug("Rewarded video has been closed");
    if (what == "reward") log->debug("The player should be rewarded");
  };
}

void AdsManagerMoj::ShowDefaultAd() {
  showInterstitialIfLoaded(engine());
}

void AdsManagerMoj::ShowDefaultAdQuit() {
  showInterstitialIfLoaded(engine());
}

void AdsManagerMoj::ShowRewardedAd() {
  // The reward comes with the start of the advertisement, not with watching it to the end.
  if (showRewardedIfLoaded(engine())) F_Reward();
}

void AdsManagerMoj::F_Reward() {
  SettingsStore& settings = engine().settings();
  // Added in the store, from what it holds now (another game may share the folder); a store
  // edited by hand may hold any number: the sum stops at the largest one.
  fame = settings.addInt("fame", kRewardFame);
  if (Fametext) Fametext->text = std::to_string(fame);
  if (ButtonRewarding) ButtonRewarding->setActive(false);
  if (ButtonRewarding2) ButtonRewarding2->setActive(false);
}

}  // namespace pa
