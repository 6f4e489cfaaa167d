#pragma once
// The advertising service as the game sees it: a build configuration, initialisation,
// interstitial and rewarded advertisements with is-loaded tests and show operations, and event
// handlers that report what happened. Held as an engine service; without one, NullAdsService
// is used.
#include <functional>
#include <string>

namespace pa {

class Engine;

struct AdsConfiguration {
  // Ask the person, before the first advertisement, whether advertisements may be shown.
  bool privacyDialog = false;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void configure(const AdsConfiguration&) {}
  virtual void initialize() = 0;
  virtual bool isInterstitialLoaded() const = 0;
  virtual void showInterstitial() = 0;
  virtual bool isRewardedLoaded() const = 0;
  virtual void showRewarded() = 0;
  // The operator has switched advertisements off: offer none, not even for a reward.
  virtual bool switchedOff() const { return false; }
  // Called with a short description of each interstitial and rewarded event ("opened",
  // "closed", "reward").
  std::function<void(const std::string&)> onInterstitialEvent;
  std::function<void(const std::string&)> onRewardedEvent;
};

// Nothing is ever loaded; shows nothing.
class NullAdsService : public AdsService {
 public:
  void initialize() override { initialized_ = true; }
  bool isInterstitialLoaded() const override { return false; }
  void showInterstitial() override {}
  bool isRewardedLoaded() const override { return false; }
  void showRewarded() override {}
  bool initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

// The engine's advertising service, installing a NullAdsService on first use when none is set.
AdsService& adsService(Engine& engine);
// Shows the interstitial when one is loaded; otherwise says in the debug log that none is
// cached. Either way an "ad" event tells which.
void showInterstitialIfLoaded(Engine& engine);
// The same for the rewarded advertisement; true when one was shown.
bool showRewardedIfLoaded(Engine& engine);

}  // namespace pa
