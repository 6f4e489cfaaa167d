// Pitch Arcade: the executable and its command line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/HouseAds.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/app/Application.h"
#include "players/AutoPlay.h"
#include "scenes/SceneTable.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const pa::CommandLine cl = pa::parseCommandLine(args);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "pitcharcade: %s\n", cl.error.c_str());
    return 2;
  }
  if (cl.action == pa::CommandLine::Action::Help) {
    std::fputs(pa::usageText(), stdout);
    return 0;
  }
  pa::GameHooks hooks;
  hooks.registerScenes = pa::registerScenes;
  hooks.setup = [](pa::Engine& engine, const pa::AppOptions& options) {
    // Our own offline advertisements (README, "Advertisements").
    pa::installHouseAds(engine);
    // With no picture to draw, figures pose only the bones the game reads.
    if (options.headless && options.screenshot.empty()) pa::AnimationSystem::setPosesWanted(engine, false);
    if (!options.autoplay) return;
    auto bot = std::make_shared<pa::AutoPlay>(engine, options.seed, options.recordInput);
    if (!options.recordInput.empty() && !bot->recording()) {
      std::fprintf(stderr, "pitcharcade: cannot write the input record %s\n", options.recordInput.c_str());
    }
    engine.addSystem(bot);
  };
  return pa::runApplication(cl, hooks);
}
