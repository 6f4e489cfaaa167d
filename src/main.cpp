// Pitch Arcade: the executable and its command line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "match/BallTrace.h"
#include "platform/ads/HouseAds.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioLevels.h"
#include "platform/core/Quote.h"
#include "players/AutoPlay.h"
#include "scenes/MatchReplay.h"
#include "scenes/SceneTable.h"

namespace {

// The settings a cabinet operator sets with --set, as the game reads them from its store.
std::vector<pa::SettingKey> operatorSettings() {
  return {
      {"LevelOfDifficulty", "how well the computer's side plays", {"Easy", "Medium", "Hard"}, 0, 0, "Medium"},
      {"TimeMatch", "match length: a larger number is a longer match (5: about 4 minutes of play)", {}, 1, 60, "5"},
      {"fame", "fame points: 100 unlock stadium 5, 200 stadium 4", {}, 0, 2147483647, "0"},
      {"Cabinet", "on: the OPTIONS screen offers only the sound; every other key stays as set here", {"on", "off"}, 0, 0, "off"},
      {"Language", "the language of every text on screen", {"English", "Polish"}, 0, 0, "English"},
      {"MusicVolume", "volume of the looping sounds (the crowd's beds), 0 silent", {}, 0, 10, "10"},
      {"EffectsVolume", "volume of every other sound, 0 silent", {}, 0, 10, "10"},
      {"Mute", "on: no sound at all", {"on", "off"}, 0, 0, "off"},
      {"Fullscreen", "off: a window (--windowed also gives one)", {"on", "off"}, 0, 0, "on"},
      {"WindowWidth", "the window's width, kept from the last time a person resized it", {}, 320, 7680, "1280"},
      {"WindowHeight", "the window's height, likewise", {}, 240, 4320, "720"},
      {"PadSides", "swapped: the first gamepad plays side 2 and the second side 1", {"normal", "swapped"}, 0, 0, "normal"},
      {"AdsConsent", "the player's answer to the advert question; ask: asked again at the next start", {"yes", "no", "ask"}, 0, 0, "ask"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const pa::CommandLine cl = pa::parseCommandLine(args);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "pitcharcade: %s\n", cl.error.c_str());
    return 2;
  }
  pa::GameHooks hooks;
  hooks.about = "Pitch Arcade: arcade football for one person against the computer or two on one keyboard.";
  hooks.settingKeys = operatorSettings();
  hooks.registerScenes = pa::registerScenes;
  hooks.replay = pa::matchReplayHooks();
  hooks.setup = [](pa::Engine& engine, const pa::AppOptions& options) {
    // With no picture to draw, figures pose only the bones the game reads and pictures are
    // not decoded.
    if (options.headless && options.screenshot.empty() && options.recordVideo.empty()) engine.setPicturesDrawn(false);
    // Our own offline advertisements (README, "Advertisements").
    pa::installHouseAds(engine);
    // The player's sound levels (OPTIONS), checked at start like every stored value.
    pa::AudioLevels& levels = pa::AudioLevels::of(engine);
    levels.music = static_cast<float>(engine.settings().getInt("MusicVolume", 10)) / 10.0f;
    levels.effects = static_cast<float>(engine.settings().getInt("EffectsVolume", 10)) / 10.0f;
    levels.mute = engine.settings().getString("Mute", "off") == "on";
    engine.addSystem(std::make_shared<pa::BallTrace>(engine));
    if (!options.autoplay) return;
    auto bot = std::make_shared<pa::AutoPlay>(engine, options.seed, options.recordInput);
    if (!options.autoplayStyle.empty()) pa::AutoPlay::styleNamed(options.autoplayStyle, bot->style);
    if (!options.recordInput.empty() && !bot->recording()) {
      std::fprintf(stderr, "pitcharcade: cannot write the input record %s\n", pa::quoteValue(options.recordInput).c_str());
    }
    engine.addSystem(bot);
  };
  return pa::runApplication(cl, hooks);
}
