#pragma once
// What our own advertising service's question and cards say, in the player's language: the
// service asks for each word as it draws, so a language changed in OPTIONS shows at once. The
// question tells the reward the game pays (AdsManagerMoj::kRewardFame) and the service's keys.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/HouseAds.h"

namespace pa {

class Engine;

std::function<std::string(HouseAds::Word, int)> advertWords(Engine& engine);
// The copy of a card in the player's language: Ads/pl/<name> for Polish, the card itself for
// English (tools/make_ad_cards.sh draws both).
std::function<std::string(const std::string&)> advertCardCopy(Engine& engine);
// The house adverts as the game runs them: installed (installHouseAds) and given these words
// and cards.
std::shared_ptr<HouseAds> installGameAdverts(Engine& engine);

}  // namespace pa
