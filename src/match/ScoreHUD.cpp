/*
 * Finds the match once in start, then rebuilds the text from its two scores in each lateUpdate: 2
 * and 1 give "2-1".
 */
#include "match/ScoreHUD.h"

#include <string>

#include "match/CoreGame.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace pa {

void ScoreHUD::start() {
  coreGame = scene().findObjectOfType<CoreGame>();
}

void ScoreHUD::lateUpdate() {
  if (!coreGame) return;
  if (auto* text = getComponent<Text>()) {
    text->text = std::to_string(coreGame->score_local) + "-" + std::to_string(coreGame->score_visiting);
  }
}

}  // namespace pa
