#pragma once
// The match controller on the camera object: finds both teams and keepers, applies the
// difficulty, holds the score, and steps the match through open play, the goal sequence and
// the final whistle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/Difficulty.h"
#include "match/TeamRating.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "players/Player.h"

namespace pa {

class AudioClip;
class AudioSource;
class Ball;
class GoalKeeper;
class Image;
class Material;
class ScorerTimeHUD;

class CoreGame : public Component {
 public:
  enum class InGameState : std::int32_t {
    CAMERA_SHOW = 0,
    PLAYING = 1,
    TRAINING = 2,
    TRAINING_FINISH = 3,
    PREPARE_TO_KICK_OFF = 4,
    KICK_OFF = 5,
    PRE_GOAL = 6,
    GOAL = 7,
  };
  enum class eKindCompetition : std::int32_t { FRIENDLY = 0, ONLINE = 1 };
  enum class LevelOfDifficulty : std::int32_t { EASY = 0, MEDIUM = 1, HARD = 2 };

  AudioSource* audioSource = nullptr;
  bool scoredbylocal = false;
  bool scoredbyvisiting = false;
  InGameState state = InGameState::PLAYING;
  std::vector<GameObject*> players;
  std::vector<GameObject*> oponents;
  GameObject* goalkeeper = nullptr;
  GameObject* GoalKeeper_Opponent = nullptr;
  GameObject* lastTouched = nullptr;
  GameObject* gameover = nullptr;
  GameObject* player1win = nullptr;
  GameObject* player2win = nullptr;
  GameObject* remis = nullptr;
  float timeToChangeState = 0.0f;
  pa::Ball* Ball = nullptr;
  GameObject* center = nullptr;
  float timeToKickOff = 4.0f;
  float gwizdeklicznik = 0.0f;
  float konieclicznik = 0.0f;
  std::int32_t score_local = 0;
  std::int32_t score_visiting = 0;
  float lokalni = 0.0f;
  float vizytowi = 0.0f;
  ScorerTimeHUD* scorerTime = nullptr;
  std::int32_t bFirstHalf = 0;
  eKindCompetition kindCompetition = eKindCompetition::FRIENDLY;
  // After a one-player win the next stadium is counted in as the first was: by this scene
  // (the mode menu), when the next build index is one of `stadiumIndexes`. Unset (-1): the
  // next scene loads at once.
  int countdownScene = -1;
  std::vector<int> stadiumIndexes;
  // A competition's match goes back to this scene once its result has been seen, whatever the
  // result (-1: the usual way out).
  int afterMatchScene = -1;
  std::shared_ptr<AudioClip> finalSound;
  std::shared_ptr<AudioClip> gwizdek;
  std::shared_ptr<AudioClip> remisowa;
  std::shared_ptr<AudioClip> wygral;
  std::shared_ptr<AudioClip> koniecgry;
  bool playedFinalSound = false;
  LevelOfDifficulty difficulty = LevelOfDifficulty::MEDIUM;
  // The newcomer's help (match/MatchHelp.h), read with the difficulty when the scene is made.
  bool help = false;
  GameObject* zmieniacztrybu = nullptr;
  // The computer's side's rating from its team file (match/TeamRating.h), set by the scene.
  TeamRating computerRating{};
  // What the difficulty changes, for the level being played (match/Difficulty.h), with the
  // computer's values nudged by its team's rating.
  DifficultyTuning tuning() const {
    return rated(kDifficultyTable.at(static_cast<std::size_t>(difficulty)), computerRating);
  }
  // Whether two people play this match (the mode marker is shown).
  bool twoPeople() const { return zmieniacztrybu && zmieniacztrybu->activeSelf(); }
  std::int32_t fame = 0;
  GameObject* FameText = nullptr;

  // Declared for the scene; no behaviour of the match reads them.
  std::vector<Player*> playersLocal;
  std::vector<Player*> playersVisit;
  std::shared_ptr<Material> localTeam;
  std::shared_ptr<Material> visitTeam;
  GameObject* outkikof = nullptr;
  std::string whoLastTouched;
  GameObject* areaCorner = nullptr;
  GameObject* goalKeeper = nullptr;
  GameObject* lastCandidate = nullptr;
  GameObject* target_oponent_goal = nullptr;
  Image* spriteShieldLocal = nullptr;
  Image* spriteShieldVisit = nullptr;
  std::vector<vec4> colorsTeamLocal;
  std::vector<vec4> colorsTeamVisit;
  std::vector<vec3> onlinePostionPlayers;
  std::vector<Player::TypePlayer> onlineTypePlayers;
  std::vector<std::string> onlineNumbers;

  float timeToChangeTimeMatch() const { return timeToChangeTimeMatch_; }
  void setTimeToChangeTimeMatch(float v) { timeToChangeTimeMatch_ = v; }

  InGameState GetState() const { return state; }
  void SetState(InGameState s) { state = s; }
  // True while the keeper plays one of its four dive clips.
  bool CheckIfGKisFlying(const GoalKeeper* keeper) const;
  void ShowDefaultAd();
  Steps PlayFinalSound();
  Steps LoadScene(std::string name);

  static const char* stateName(InGameState s);

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  void stepPlaying(float dt);
  void stepPrepareToKickOff();
  void stepKickOff();
  void stepPreGoal();
  void stepGoal(float dt);
  void giveBallToKeeper(GameObject* keeper);
  void poseTeams(bool homeCelebrates, bool visitorsCelebrate);
  void playOnce(const std::shared_ptr<AudioClip>& clip);
  void noteState();
  void leaveFor(int buildIndex);

  float timeToChangeTimeMatch_ = 1.0f;
  // The way out has been taken: the advert (if any) is up and the next scene waits for it.
  bool leaving_ = false;
  InGameState reportedState_ = InGameState::PLAYING;
};

}  // namespace pa
