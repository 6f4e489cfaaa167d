#pragma once
// Our own advertising service, offline: its advertisements are pictures from a folder of
// house cards, shown full screen over everything with a close button that appears after a
// short delay. Nothing is sent anywhere and nothing identifies the person. Before the first
// advertisement it asks, once, whether advertisements may be shown, and keeps the answer as a
// setting; an operator turns advertisements off with another setting. What the question and
// the card say is the game's (`words`): the service has no words of its own. It is both the
// advertising service and the engine system that draws the card and takes its presses: while
// a card or the question is up the game reads no input and a scene load waits, with the scene
// that asked for it standing still.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdsService.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Rect.h"

namespace pa {

class HouseAds : public AdsService, public EngineSystem {
 public:
  // Settings: "Ads" = "off" shows nothing and asks nothing; "AdsConsent" holds the person's
  // answer, "yes" or "no" (no advertisement is loaded until it is "yes"); anything else, "ask"
  // included, asks again.
  static constexpr const char* kAdsKey = "Ads";
  static constexpr const char* kConsentKey = "AdsConsent";
  // A card is ready this long (real seconds) after start-up and after each card closes, so
  // advertisements cannot follow each other back to back.
  static constexpr float kLoadSeconds = 2.0f;
  // How long a card stays up before its close button appears.
  static constexpr float kInterstitialCloseDelay = 3.0f;
  static constexpr float kRewardedCloseDelay = 5.0f;
  // Keys that press the close button and answer the question, for keyboards.
  static constexpr const char* kCloseKey = "backspace";
  static constexpr const char* kYesKey = "y";
  static constexpr const char* kNoKey = "n";

  enum class Showing : std::int32_t { Nothing, Interstitial, Rewarded, Question };

  // The words on the shield, asked for as they are drawn (so a change of language shows at
  // once): the question and its two answers, the card's "advert" mark, its close button, and
  // the line that counts down `seconds` to the close button. Unset: no words are drawn.
  enum class Word : std::int32_t { Question, Yes, No, Advert, Close, CloseIn };
  std::function<std::string(Word word, int seconds)> words;
  // The picture to show for a card file now (the game's copy in the player's language),
  // asked each time the card is about to show; a copy that does not read shows the card's
  // own picture. Unset: the card's own.
  std::function<std::string(const std::string& cardFile)> cardCopy;

  // The cards' picture files, in the order they take turns; each is decoded only when its
  // advertisement is about to show, so the start-up reads none of them.
  HouseAds(Engine& engine, std::vector<std::string> cardFiles);

  void configure(const AdsConfiguration& configuration) override;
  void initialize() override;
  bool isInterstitialLoaded() const override { return loaded(); }
  void showInterstitial() override { open(Showing::Interstitial); }
  bool isRewardedLoaded() const override { return loaded(); }
  void showRewarded() override { open(Showing::Rewarded); }
  bool switchedOff() const override { return off(); }

  void beginFrame(float realDt) override;
  void endFrame() override;
  void overlayGui(Scene& scene) override;
  bool holdsSceneLoad() const override { return showing_ != Showing::Nothing; }
  // The scene being left does not run on behind the card.
  bool freezesLeavingScene() const override { return showing_ != Showing::Nothing; }

  Showing showing() const { return showing_; }
  bool closable() const;
  // The close button: shuts the card once it may be closed.
  void close();
  void answer(bool yes);
  // The picture of the card on screen (or the next one, decoded now if it was not yet).
  const std::shared_ptr<Texture>& currentCard() const;
  // Card files left (one that no longer reads is dropped when its turn comes), and how many
  // of them have been decoded so far.
  std::size_t cardCount() const { return cards_.size(); }
  std::size_t decodedCount() const;

  // The shield's buttons (nullptr before anything was shown), as pointers find them.
  enum class Which : std::int32_t { Close, Yes, No };
  GameObject* button(Which which) const;

 private:
  bool off() const;
  bool loaded() const;
  bool prepareCard() const;
  void open(Showing what);
  void syncShield();
  Rect screenRect(Which which) const;

  struct Card {
    std::string file;
    std::shared_ptr<Texture> picture;  // null until its turn comes
    std::string asked;                 // the copy `picture` was decoded for
  };

  Engine& engine_;
  // Decoded (and pruned) on demand, also from the queries that tell whether a card is ready.
  mutable std::vector<Card> cards_;
  std::size_t next_ = 0;  // the cards take turns, so every mode and stadium gets its turn
  bool askWanted_ = false;
  bool initialized_ = false;
  float readyIn_ = kLoadSeconds;
  float shownFor_ = 0.0f;
  Showing showing_ = Showing::Nothing;
};

// The cards are every PNG in `folder` (empty: Ads in the asset folder, wherever the game is
// installed), in file-name order. Installs the service as the engine's advertising service
// and as a system; returns it.
std::shared_ptr<HouseAds> installHouseAds(Engine& engine, const std::string& folder = {});

}  // namespace pa
