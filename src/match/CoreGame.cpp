/*
 * Runs the match as a state machine, one step per update once timeToChangeState has run out. A
 * goal sets PRE_GOAL from outside, and play then goes through GOAL, PREPARE_TO_KICK_OFF and
 * KICK_OFF back to PLAYING. At minute four of the scorer's clock, open play starts the LoadScene
 * routine, which runs beside the states, shows the result and picks the next scene. The scoredby
 * flags carry who scored from the goal to the kick-off, and leaving_ lets the way out be taken
 * once.
 */
#include "match/CoreGame.h"

#include <algorithm>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/GlobalControl.h"
#include "match/MatchHelp.h"
#include "match/ScorerTimeHUD.h"
#include "platform/ads/AdsService.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace pa {

namespace {
constexpr float kEndSoundVolume = 0.7f;
constexpr const char* kDiveClips[] = {"gk_clear_right_up", "gk_clear_right_down", "gk_clear_left_up",
                                      "gk_clear_left_down"};

void playClip(GameObject* obj, const char* clip) {
  if (auto* anim = obj->getComponent<Animation>()) anim->play(clip);
}
}  // namespace

const char* CoreGame::stateName(InGameState s) {
  switch (s) {
    case InGameState::CAMERA_SHOW:
      return "CAMERA_SHOW";
    case InGameState::PLAYING:
      return "PLAYING";
    case InGameState::TRAINING:
      return "TRAINING";
    case InGameState::TRAINING_FINISH:
      return "TRAINING_FINISH";
    case InGameState::PREPARE_TO_KICK_OFF:
      return "PREPARE_TO_KICK_OFF";
    case InGameState::KICK_OFF:
      return "KICK_OFF";
    case InGameState::PRE_GOAL:
      return "PRE_GOAL";
    case InGameState::GOAL:
      return "GOAL";
  }
  return "UNKNOWN";
}

void CoreGame::awake() {
  if (FameText) FameText->setActive(false);
  SettingsStore& store = engine().settings();
  // The default is written back, so the store holds a level from the first match on.
  if (!store.hasKey("LevelOfDifficulty")) store.setString("LevelOfDifficulty", "Medium");
  const std::string level = store.getString("LevelOfDifficulty");
  // Exact, case-sensitive names; anything else keeps the scene's difficulty.
  if (level == "Easy") {
    difficulty = LevelOfDifficulty::EASY;
  } else if (level == "Medium") {
    difficulty = LevelOfDifficulty::MEDIUM;
  } else if (level == "Hard") {
    difficulty = LevelOfDifficulty::HARD;
  }
  help = matchHelp(store);
  if (help) engine().events().emit("help", {{"on", true}});
  (void)store.getString("Local");
  (void)store.getString("Visit");
  players = scene().findGameObjectsWithTag("PlayerTeam1");
  oponents = scene().findGameObjectsWithTag("OponentTeam");
  goalkeeper = scene().findWithTag("GoalKeeper");
  GoalKeeper_Opponent = scene().findWithTag("GoalKeeper_Opponent");
  // An online match keeps the teams both players chose: writing placeholder names over the
  // stored picks would lose them and leave both sides without a team.
  timeToChangeTimeMatch_ = 1.0f;
  reportedState_ = state;  // the events report changes from here on
}

void CoreGame::start() {
  if (remis) remis->setActive(false);
  audioSource = getComponent<AudioSource>();
  if (gameover) gameover->setActive(false);
  if (player1win) player1win->setActive(false);
  if (player2win) player2win->setActive(false);
}

// Reports a state only when it differs from the last one told. It is called at both ends of update
// and in lateUpdate, since other code writes the state directly: a PRE_GOAL set by a goal is told
// at the start of the next update, and the GOAL that follows it at the end of the same one.
void CoreGame::noteState() {
  if (reportedState_ == state) return;
  reportedState_ = state;
  engine().events().emit("state", {{"state", stateName(state)}});
}

void CoreGame::update() {
  noteState();  // changes made by triggers and routines since the last frame
  const float dt = time().deltaTime();
  // Copied before the delay check, so the end-of-match routine compares the current score even
  // while the states are held.
  lokalni = static_cast<float>(score_local);
  vizytowi = static_cast<float>(score_visiting);
  timeToChangeState -= dt;
  // Zero still waits. A goal sets the delay to 0, and the next frame with any time in it takes it
  // below zero and lets the state step.
  if (timeToChangeState >= 0.0f) return;
  switch (state) {
    case InGameState::PLAYING:
      stepPlaying(dt);
      break;
    case InGameState::PREPARE_TO_KICK_OFF:
      stepPrepareToKickOff();
      break;
    case InGameState::KICK_OFF:
      stepKickOff();
      break;
    case InGameState::PRE_GOAL:
      stepPreGoal();
      break;
    case InGameState::GOAL:
      stepGoal(dt);
      break;
    case InGameState::CAMERA_SHOW:
    case InGameState::TRAINING:
    case InGameState::TRAINING_FINISH:
      break;
  }
  noteState();
}

void CoreGame::lateUpdate() {
  noteState();
}

void CoreGame::stepPlaying(float dt) {
  timeToChangeTimeMatch_ -= dt;
  if (timeToChangeTimeMatch_ < 0.0f && kindCompetition == eKindCompetition::ONLINE) {
    if (Ball) Ball->SetTime();
    timeToChangeTimeMatch_ = 1.0f;
  }
  // Without a scorer's clock the minutes stay 0, so neither the final sound nor the end of the
  // match comes.
  const int minutes = scorerTime ? scorerTime->minutes : 0;
  if (minutes >= 3 && !playedFinalSound) {
    playedFinalSound = true;
    startRoutine("PlayFinalSound", PlayFinalSound());
  }
  // Once the way out is taken no further end-of-match routine starts under the advert.
  if (minutes >= 4 && bFirstHalf == 0 && !leaving_ &&
      (kindCompetition == eKindCompetition::FRIENDLY || kindCompetition == eKindCompetition::ONLINE)) {
    engine().settings().setInt("ScoreLocal", score_local);
    engine().settings().setInt("ScoreVisit", score_visiting);
    // Can be reached more than once: the routine sets GOAL, which runs on through the kick-off to
    // PLAYING while the clock is still past minute four. That is why the routine's steps keep
    // their own once-per-match marks.
    startRoutine("LoadScene", LoadScene(""));
  }
}

// Hands the ball over in one go: the keeper becomes its owner, the body turns kinematic so that
// physics no longer moves it, and the keeper goes into its throwing state.
void CoreGame::giveBallToKeeper(GameObject* keeper) {
  if (!keeper || !Ball) return;
  Ball->owner = keeper;
  if (auto* rb = Ball->getComponent<Rigidbody>()) rb->setKinematic(true);
  playClip(keeper, "gk_throw_up");
  if (auto* gk = keeper->getComponent<GoalKeeper>()) gk->SetState(GoalKeeper::State::PASS_HAND);
}

void CoreGame::stepPrepareToKickOff() {
  if (kindCompetition == eKindCompetition::ONLINE) {
    if (Ball && center) {
      // The ball goes 10 units from the centre along z: to -10 after a home goal, otherwise to
      // +10.
      const vec3 shift{0.0f, 0.0f, scoredbylocal ? -10.0f : 10.0f};
      Ball->transform().setPosition(center->transform().position() + shift);
    }
  } else {
    if (Ball) {
      const vec3 ballPos = Ball->transform().position();
      for (GameObject* p : players) p->transform().lookAt(ballPos);
      for (GameObject* p : oponents) p->transform().lookAt(ballPos);
    }
    // The side that conceded restarts from its keeper's hands.
    if (scoredbyvisiting) giveBallToKeeper(goalkeeper);
    if (scoredbylocal) giveBallToKeeper(GoalKeeper_Opponent);
  }
  // Cleared only now, because the celebration and the restart above both read them. Left set, they
  // would give the ball to the wrong keeper after a later goal.
  scoredbylocal = false;
  scoredbyvisiting = false;
  state = InGameState::KICK_OFF;
}

void CoreGame::stepKickOff() {
  for (const auto* team : {&players, &oponents}) {
    for (GameObject* p : *team) {
      if (auto* player = p->getComponent<Player>()) {
        player->SetState(Player::State::MOVE_AUTOMATIC);
        p->transform().setPosition(player->initialPosition);
      }
    }
  }
  state = InGameState::PLAYING;
}

// Each side is posed on its own, so a drawn match, where neither flag is true, leaves both teams
// sad.
void CoreGame::poseTeams(bool homeCelebrates, bool visitorsCelebrate) {
  auto pose = [](const std::vector<GameObject*>& team, bool celebrates) {
    for (GameObject* p : team) {
      playClip(p, "rest");
      if (auto* player = p->getComponent<Player>()) {
        player->SetState(celebrates ? Player::State::CELEBRATION : Player::State::SAD);
      }
    }
  };
  pose(players, homeCelebrates);
  pose(oponents, visitorsCelebrate);
}

void CoreGame::stepPreGoal() {
  poseTeams(scoredbylocal, !scoredbylocal);
  state = InGameState::GOAL;
}

// Runs every frame of the celebration. A keeper in mid-dive is left alone and put to rest in a
// later frame, once its clip has ended. The four seconds are set again as they run out, ready for
// the next goal.
void CoreGame::stepGoal(float dt) {
  if (kindCompetition != eKindCompetition::ONLINE) {
    for (GameObject* keeper : {GoalKeeper_Opponent, goalkeeper}) {
      if (!keeper) continue;
      auto* gk = keeper->getComponent<GoalKeeper>();
      if (gk && !CheckIfGKisFlying(gk)) gk->state = GoalKeeper::State::RESTING;
    }
  }
  timeToKickOff -= dt;
  if (timeToKickOff < 0.0f) {
    timeToKickOff = 4.0f;
    state = InGameState::PREPARE_TO_KICK_OFF;
  }
}

// A missing keeper or animation counts as not flying.
bool CoreGame::CheckIfGKisFlying(const GoalKeeper* keeper) const {
  if (!keeper) return false;
  const auto* anim = keeper->getComponent<Animation>();
  if (!anim) return false;
  for (const char* clip : kDiveClips) {
    if (anim->isPlaying(clip)) return true;
  }
  return false;
}

void CoreGame::ShowDefaultAd() {
  showInterstitialIfLoaded(engine());
}

void CoreGame::playOnce(const std::shared_ptr<AudioClip>& clip) {
  if (audioSource && clip) audioSource->playOneShot(clip, kEndSoundVolume);
}

// Sounds for 20 seconds from minute three, then stops the same source that playOnce uses.
Steps CoreGame::PlayFinalSound() {
  return Steps()
      .then([this] {
        if (audioSource) {
          audioSource->clip = finalSound;
          audioSource->play();
        }
      })
      .wait(20.0f)
      .then([this] {
        if (audioSource) audioSource->stop();
      });
}

// Steps fall at about 0, 2.1, 8.2 and 14.3 seconds: whistle, result, way out, and the title after
// GAME OVER. The name passed in is not used.
Steps CoreGame::LoadScene(std::string /*name*/) {
  return Steps()
      .then([this] {
        // Step 0: the whistle (once per match) and the closing poses.
        if (gwizdeklicznik < 1.0f) {
          playOnce(gwizdek);
          gwizdeklicznik = 2.0f;
        }
        poseTeams(lokalni > vizytowi, lokalni < vizytowi);
        state = InGameState::GOAL;
      })
      .wait(2.1f)
      .then([this] {
        // Step 1: the result, once per match.
        if (konieclicznik >= 1.0f) return;
        if (lokalni > vizytowi) {
          if (player1win) player1win->setActive(true);
          if (FameText) FameText->setActive(true);
          // Only a home win earns fame; the total that comes back is kept in the field.
          SettingsStore& store = engine().settings();
          // Saturates: a store edited up to the limit must not wrap to a negative fame.
          fame = store.addInt("fame", 30);
          playOnce(wygral);
          engine().events().emit("result", {{"result", "home"}});
        } else if (lokalni < vizytowi) {
          if (player2win) player2win->setActive(true);
          playOnce(wygral);
          engine().events().emit("result", {{"result", "visiting"}});
        } else {
          if (remis) remis->setActive(true);
          playOnce(remisowa);
          engine().events().emit("result", {{"result", "draw"}});
        }
        konieclicznik = 2.0f;
      })
      .wait(6.1f)
      .thenIf([this] {
        // Step 2: the way out (a routine that comes after it was taken has nothing left to do).
        if (leaving_) return false;
        // Still at least 1, so the result step stays shut for a routine that comes later.
        konieclicznik = 1.0f;
        for (GameObject* banner : {player1win, player2win, remis}) {
          if (banner) banner->setActive(false);
        }
        // Comes before the score is looked at, so a competition's match never reaches the next
        // stadium or GAME OVER.
        if (afterMatchScene >= 0) {
          leaveFor(afterMatchScene);
          return false;
        }
        // With two people there is no run to go on with: even a home win ends in GAME OVER.
        const bool twoPlayers = zmieniacztrybu && zmieniacztrybu->activeSelf();
        if (lokalni > vizytowi && !twoPlayers) {
          if (player1win) player1win->setActive(true);
          // A win in scene 3 makes next 4. If 4 is a listed stadium that exists and a countdown
          // scene is set, 4 is left in nextInRun and the countdown scene loads; otherwise 4 is
          // loaded directly.
          const int next = engine().scenes().currentIndex() + 1;
          GlobalControl* global = GlobalControl::Instance(engine());
          const bool stadium = std::find(stadiumIndexes.begin(), stadiumIndexes.end(), next) != stadiumIndexes.end();
          if (global && countdownScene >= 0 && stadium && engine().scenes().find(next)) {
            global->nextInRun = next;
            leaveFor(countdownScene);
          } else {
            leaveFor(next);
          }
          return false;
        }
        // Draws, home defeats and two-person matches end up here. Returning true lets the last
        // wait run before the title is loaded.
        if (gameover) gameover->setActive(true);
        playOnce(koniecgry);
        return true;
      })
      .wait(6.1f)
      .then([this] { leaveFor(0); });
}

// The mark is set before the advert and the load, so a second call changes nothing and the first
// destination stands.
void CoreGame::leaveFor(int buildIndex) {
  if (leaving_) return;
  leaving_ = true;
  // The advert comes after the result and GAME OVER have been seen, as the match is left; the
  // next scene waits until it is closed, so it never stands over a match that has started.
  ShowDefaultAd();
  // An index that can't be loaded falls back to scene 0, unless 0 was the one asked for.
  SceneManager& scenes = engine().scenes();
  // The last stadium has no next scene: the run is over, back to the title.
  if (!scenes.loadScene(buildIndex) && buildIndex != 0) scenes.loadScene(0);
}

}  // namespace pa
