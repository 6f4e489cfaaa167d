// Pitch Arcade: the executable and its command line.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdvertWords.h"
#include "competition/CompetitionRun.h"
#include "competition/PenaltyShootout.h"
#include "competition/ShootoutBot.h"
#include "frontend/OnlineMenu.h"
#include "match/BallTrace.h"
#include "match/CoreGame.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioLevels.h"
#include "platform/core/Quote.h"
#include "players/AutoPlay.h"
#include "scenes/GameManual.h"
#include "scenes/GameSettings.h"
#include "scenes/MatchReplay.h"
#include "scenes/SceneTable.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // --competition cup|league is the game's own: a whole competition played headless.
  std::string competition;
  if (const auto at = std::find(args.begin(), args.end(), "--competition"); at != args.end()) {
    competition = at + 1 == args.end() ? std::string() : *(at + 1);
    args.erase(at, at + 1 == args.end() ? at + 1 : at + 2);
    if (competition != "cup" && competition != "league") {
      std::fprintf(stderr, "pitcharcade: --competition takes cup or league\n");
      return 2;
    }
  }
  const pa::CommandLine cl = pa::parseCommandLine(args);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "pitcharcade: %s\n", cl.error.c_str());
    return 2;
  }
  if (pa::AutoPlay::Style style;
      !cl.options.autoplayStyle.empty() && !pa::AutoPlay::styleNamed(cl.options.autoplayStyle, style)) {
    std::fprintf(stderr, "pitcharcade: --autoplay-style is %s, not %s\n", pa::AutoPlay::styleChoices().c_str(),
                 pa::quoteValue(cl.options.autoplayStyle).c_str());
    return 2;
  }
  if (!competition.empty()) {
    if (!cl.options.autoplay) {
      std::fprintf(stderr, "pitcharcade: --competition is played by the bot: give --autoplay\n");
      return 2;
    }
    pa::HeadlessCompetition run;
    run.kind = competition == "cup" ? pa::CompetitionKind::Cup : pa::CompetitionKind::League;
    run.seed = cl.options.seed;
    run.dataDir = cl.options.dataDir;
    run.events = cl.options.events;
    return pa::runHeadlessCompetition(run);
  }
  pa::GameHooks hooks;
  hooks.about = "Pitch Arcade: arcade football for one person against the computer or two on one keyboard.";
  hooks.settingKeys = pa::gameSettingKeys();
  hooks.gameFlags = {{"--competition cup|league",
                      "with --autoplay: play a whole cup or league headless, the bot in the person's seat, stored "
                      "after every match; print the bracket or the table"}};
  pa::addGameManual(hooks);
  hooks.registerScenes = pa::registerScenes;
  hooks.replay = pa::matchReplayHooks();
  hooks.onlineScene = "Online";
  // A headless match given no length plays to its final whistle, a shoot-out to its last kick
  // (the keeper practice has no clock).
  hooks.endEvent = "result";
  hooks.playsToEnd = [](pa::Engine& engine) {
    const auto* core = engine.scene().findObjectOfType<pa::CoreGame>();
    return (core && core->scorerTime) || engine.scene().findObjectOfType<pa::PenaltyShootout>();
  };
  std::shared_ptr<pa::AutoPlay> bot;
  hooks.finish = [&bot, &cl](pa::Engine&) -> std::string {
    if (!bot || cl.options.recordInput.empty()) return {};
    const std::string record = pa::quoteValue(cl.options.recordInput);
    if (!bot->recording()) return "cannot write the input record " + record + " (" + bot->recordError() + ")";
    std::string error;
    if (!bot->finishRecord(error)) return "input record " + record + " not saved (" + error + ")";
    return {};
  };
  hooks.setup = [&bot](pa::Engine& engine, const pa::AppOptions& options) {
    // With no picture to draw, figures pose only the bones the game reads and pictures are
    // not decoded.
    if (options.headless && options.screenshot.empty() && options.recordVideo.empty()) engine.setPicturesDrawn(false);
    // Our own offline advertisements (README, "Advertisements").
    pa::installGameAdverts(engine);
    // The player's sound levels (OPTIONS), checked at start like every stored value.
    pa::AudioLevels& levels = pa::AudioLevels::of(engine);
    levels.music = static_cast<float>(engine.settings().getInt("MusicVolume", 10)) / 10.0f;
    levels.effects = static_cast<float>(engine.settings().getInt("EffectsVolume", 10)) / 10.0f;
    levels.mute = engine.settings().getString("Mute", "off") == "on";
    engine.addSystem(std::make_shared<pa::BallTrace>(engine));
    // A window's ONLINE screen uses the LAN beacon; a headless run only when asked (tests and
    // the network lab keep their datagrams where they choose).
    if (!options.headless || options.lanBeacon) engine.services().set(std::make_shared<pa::LanBeaconOn>());
    // --netcode: every online match of the run, from the command line or the ONLINE screen.
    engine.services().set(std::make_shared<pa::OnlineNetcode>(pa::OnlineNetcode{options.netcode}));
    if (options.online()) {
      // The ONLINE screen starts on what the command line asked for.
      pa::OnlineRequest request;
      request.host = options.hostPort.has_value();
      request.join = !options.join.empty() || !options.joinCode.empty();
      request.hostCode = options.hostCode;
      request.code = options.joinCode;
      request.relayOnly = options.relayOnly;
      request.waitSeconds = options.waitSeconds;
      request.port = options.hostPort ? *options.hostPort : options.joinPort;
      request.address = options.join;
      request.autoReady = options.autoplay || !options.inputScript.empty();
      request.blocking = options.headless && !options.realtime;
      request.quitWhenOver = options.headless;
      engine.services().set(std::make_shared<pa::OnlineRequest>(request));
    }
    if (!options.autoplay) return;
    bot = std::make_shared<pa::AutoPlay>(engine, options.seed, options.recordInput);
    if (!options.autoplayStyle.empty()) pa::AutoPlay::styleNamed(options.autoplayStyle, bot->style);
    // A record that cannot be made ends the run before it starts; finish says why.
    if (!options.recordInput.empty() && !bot->recording()) engine.requestQuit();
    engine.addSystem(bot);
    engine.addSystem(std::make_shared<pa::ShootoutBot>(engine, options.seed));
  };
  return pa::runApplication(cl, hooks);
}
