#include "match/ScorerTimeHUD.h"

#include <algorithm>
#include <cstdio>

#include "match/CoreGame.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace pa {

void ScorerTimeHUD::start() {
  coreGame = scene().findObjectOfType<CoreGame>();
  SettingsStore& store = engine().settings();
  timeMatchOptions = store.hasKey("TimeMatch") ? store.getInt("TimeMatch") : 5;
}

void ScorerTimeHUD::fixedUpdate() {
  if (coreGame && coreGame->state == CoreGame::InGameState::PLAYING) {
    // Nothing writes an option below 1; treat one as the shortest match rather than divide by it.
    const float option = static_cast<float>(std::max<std::int32_t>(timeMatchOptions, 1));
    timeMatch += time().deltaTime() * (90.0f / option);
  }
  // b counts hundredths of a displayed second.
  const float v = timeMatch * 5.5f;
  const auto b = static_cast<std::int32_t>(std::min(v, 2.0e9f));
  minutes = b / 6000;
  seconds = (b % 6000) / 100;
  if (auto* text = getComponent<Text>()) {
    // Written every step; formatted only when the shown second moves on.
    if (b / 100 != shownSeconds_ || shown_.empty()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
      shown_ = buf;
      shownSeconds_ = b / 100;
    }
    text->text = shown_;
  }
  if (minutes != reportedMinute_) {
    reportedMinute_ = minutes;
    engine().events().emit("minute", {{"minute", minutes}});
  }
}

}  // namespace pa
