/*
 * Builds the callbacks through which the advert service gets its wording and card images, and
 * installs them on a new service. Both callbacks look the language up when called, not when made.
 * They keep a reference to the engine, so the engine must outlive the service that holds them.
 */
#include "ads/AdvertWords.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "ads/AdsManagerMoj.h"
#include "platform/core/Engine.h"
#include "texts/Texts.h"

namespace pa {

namespace {
// The character goes through unsigned char because toupper is undefined for negative values, which
// a plain char can hold.
std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
}  // namespace

std::function<std::string(HouseAds::Word, int)> advertWords(Engine& engine) {
  return [&engine](HouseAds::Word word, int seconds) -> std::string {
    using W = HouseAds::Word;
    switch (word) {
      case W::Question:
        return text(engine, "ads.question") + std::to_string(AdsManagerMoj::kRewardFame) +
               text(engine, "ads.question_end") + " (" + upper(HouseAds::kYesKey) + " / " + upper(HouseAds::kNoKey) +
               ")";
      case W::Yes:
        return text(engine, "ads.yes");
      case W::No:
        return text(engine, "ads.no");
      case W::Advert:
        return text(engine, "ads.advert");
      case W::Close:
        return text(engine, "ads.close");
      // Only this word uses `seconds`; the other cases ignore it.
      case W::CloseIn:
        return text(engine, "ads.close_in") + std::to_string(seconds);
    }
    return {};
  };
}

std::function<std::string(const std::string&)> advertCardCopy(Engine& engine) {
  return [&engine](const std::string& card) -> std::string {
    if (languageOf(engine.settings()) != Language::Polish) return card;
    // For Polish, "Ads/a.png" becomes "Ads/pl/a.png": the folder goes in just before the file
    // name.
    const std::filesystem::path p(card);
    return (p.parent_path() / "pl" / p.filename()).string();
  };
}

std::shared_ptr<HouseAds> installGameAdverts(Engine& engine) {
  auto ads = installHouseAds(engine);
  ads->words = advertWords(engine);
  ads->cardCopy = advertCardCopy(engine);
  return ads;
}

}  // namespace pa
