#pragma once
// The match screen: clock, score, pause and home buttons, the result and goal banners with
// their announcers, each side's turbo signs, the players' bars and the touch controls.
#include "platform/core/Scene.h"

namespace pa {

class Ball;
class CoreGame;

struct MatchScreen {
  GameObject* visitorsGoalBanner = nullptr;
  GameObject* homeGoalBanner = nullptr;
};

// Needs the players and the steered-player markers built already.
MatchScreen buildMatchScreen(Scene& scene, Ball& ball, CoreGame& core);
// Takes the clock, the score, the possession bars and the pause and home buttons off the
// picture; they go on working (the clock still runs the match). For recording clips of play.
void hideMatchHud(Scene& scene);

}  // namespace pa
