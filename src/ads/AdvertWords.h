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
// The house adverts as the game runs them: installed (installHouseAds) and given these words.
std::shared_ptr<HouseAds> installGameAdverts(Engine& engine);

}  // namespace pa
