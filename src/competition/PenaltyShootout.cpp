/*
 * Runs the shoot-out as a phase machine stepped once a frame by update(): SETUP leads to
 * PERSON_AIM or RUN_UP, then FLIGHT, VERDICT, and back to SETUP until decided() ends it in OVER.
 * Whose turn it is comes only from the two kick counts, which judge() raises, so a kick must be
 * judged exactly once. Both kinds of kick go through kick() and dive(), and the ball's flight is
 * left to the physics while update() watches where it goes. show() redraws the screen from that
 * state after each step.
 */
#include "competition/PenaltyShootout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CompetitionSession.h"
#include "match/CoreGame.h"
#include "match/Goal.h"
#include "match/InputNames.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/PitchGeometry.h"
#include "texts/Texts.h"

namespace pa {

namespace {

constexpr float kBarWidth = 400.0f;  // the power bar's width when full (canvas units)
// A kick turned back (its speed toward the goal halved) this near the keeper's chest was the
// keeper's save; turned back farther off, it met a post or the bar.
constexpr float kSaveDistance = 2.0f;
constexpr float kTurnedBack = 0.5f;

const names::PersonButtons& person() {
  return names::kPerson1;
}

// Opposite directions held together cancel out: both down gives 0, the same as neither.
int held(Input& in, const char* minus, const char* plus) {
  return (in.getKey(plus) ? 1 : 0) - (in.getKey(minus) ? 1 : 0);
}

}  // namespace

// In the first five a side has won once its lead is more than the other's kicks left: 3-0 after
// three each ends it, as 3 > 0 + 2, while 2-0 does not, as 2 > 0 + 2 fails.
bool PenaltyShootout::decided(int homeGoals, int visitGoals, int homeKicks, int visitKicks) {
  if (homeKicks <= kKicksEach && visitKicks <= kKicksEach) {
    if (homeGoals > visitGoals + (kKicksEach - visitKicks)) return true;
    if (visitGoals > homeGoals + (kKicksEach - homeKicks)) return true;
  }
  // Past five each, the counts must be level first: at 6-5 with six kicks against five the
  // visitors still have their answer to take.
  return homeKicks == visitKicks && homeKicks >= kKicksEach && homeGoals != visitGoals;
}

void PenaltyShootout::start() {
  setUp();
  show();
}

// Runs before each kick, not just the first, so whatever the last kick changed in the keeper, the
// ball and the bar has to be put back here.
void PenaltyShootout::setUp() {
  phase = Phase::SETUP;
  phaseTime_ = 0.0f;
  held_ = -1.0f;
  bar = 0.0f;
  if (keeper) {
    keeper->state = GoalKeeper::State::RESTING;
    keeper->despeje = false;
    keeper->transform().setPosition(keeper->initial_Position);
    keeper->transform().setRotation(keeper->initialRotation);
    if (auto* a = keeper->getComponent<Animation>()) a->play("rest");
  }
  // A keeper facing a penalty guesses; the match's dive trigger, which reads the ball's path,
  // would never guess wrong.
  if (keeperDive) keeperDive->setActive(false);
  // The last kick may have ended in the keeper's hands or with the ball still rolling. A keeper
  // still holding it would have the next flight judged as no goal at once.
  if (Ball) {
    Ball->owner = nullptr;
    if (auto* body = Ball->getComponent<Rigidbody>()) {
      body->setKinematic(false);
      body->setVelocity(vec3(0.0f));
      body->setAngularVelocity(vec3(0.0f));
      body->sleep();
    }
    Ball->transform().setPosition({0.0f, 0.25f, kSpotZ});
    lastBall_ = Ball->transform().position();
  }
  if (auto* a = kicker ? kicker->getComponent<Animation>() : nullptr) a->play("rest");
  if (dressKicker) dressKicker(homeKicking());
}

void PenaltyShootout::kick(const vec3& target, float speed) {
  if (auto* a = kicker ? kicker->getComponent<Animation>() : nullptr) a->play("shoot");
  if (auto* audio = kicker ? kicker->getComponent<AudioSource>() : nullptr) audio->play();
  auto* body = Ball ? Ball->getComponent<Rigidbody>() : nullptr;
  if (!body) return;
  // Aimed through the air: the drop over the flight is made up for in the lift.
  const vec3 from = Ball->transform().position();
  const vec3 d = target - from;
  const float across = std::sqrt(d.x * d.x + d.z * d.z);
  // The flight time comes from the distance along the ground; the floors on speed and time keep
  // the divisions below from blowing up. To rise 0.75 in 0.5 s under a gravity of 10, the lift is
  // (0.75 + 0.5 * 10 * 0.25) / 0.5 = 4 units/s.
  const float t = std::max(across / std::max(speed, 1.0f), 0.05f);
  const float g = -scene().system<PhysicsWorld>().gravity().y;
  body->setVelocity({d.x / t, (d.y + 0.5f * g * t * t) / t, d.z / t});
  // Kept so that FLIGHT can tell a ball that was turned back from one still on its way; the flags
  // beside it are cleared because they belong to the previous kick.
  kickSpeedZ_ = d.z / t;
  turnedBack_ = false;
  savedByKeeper_ = false;
  phase = Phase::FLIGHT;
  phaseTime_ = 0.0f;
  lastBall_ = from;
  engine().events().emit(
      "penalty_kick",
      {{"side", homeKicking() ? "home" : "visiting"}, {"x", target.x}, {"y", target.y}, {"speed", speed}});
}

void PenaltyShootout::computerGuess(const vec3& target) {
  if (!coreGame) return;
  const float reach = coreGame->tuning().computerKeeperReach;
  Random& dice = random();
  // Both numbers are drawn whether or not the coin is needed, so the dice advance alike for a
  // right and a wrong guess.
  const float roll = dice.value();
  const int coin = dice.range(0, 2);
  dive(guessAcross(target.x, guessChance(reach), roll, coin), target.y < kLowAim ? -1 : 1, reach);
}

int PenaltyShootout::guessAcross(float x, float chance, float roll, int coin) {
  const int aimed = x < -kMiddle ? -1 : x > kMiddle ? 1 : 0;
  if (roll < chance) return aimed;
  if (aimed == 0) return coin == 0 ? -1 : 1;
  return coin == 0 ? 0 : -aimed;
}

float PenaltyShootout::guessChance(float reach) {
  // A reach of 5 gives 0.3 + 0.06 * 5 = 0.6.
  return std::clamp(kGuessBase + kGuessPerReach * reach, 0.0f, 1.0f);
}

// Staying in the middle means no dive at all: across 0 leaves the keeper resting and emits no
// event. A height of 0 counts as a high dive.
void PenaltyShootout::dive(int across, int height, float distance) {
  if (!keeper || across == 0) return;
  // Screen left is the world's -x: the camera stands behind the kicker, looking up the pitch.
  const bool keepersRight = glm::dot(keeper->transform().right(), vec3(static_cast<float>(across), 0.0f, 0.0f)) > 0.0f;
  const bool low = height < 0;
  using S = GoalKeeper::State;
  // The clip and the state below are picked by the same two flags and must stay paired, or the
  // keeper would move one way while animated another.
  const char* clip = keepersRight ? (low ? "gk_clear_right_down" : "gk_clear_right_up")
                                  : (low ? "gk_clear_left_down" : "gk_clear_left_up");
  keeper->distanceToJump = distance;
  if (auto* a = keeper->getComponent<Animation>()) a->play(clip);
  keeper->state = keepersRight ? (low ? S::JUMP_RIGHT_RASO : S::JUMP_RIGHT) : (low ? S::JUMP_LEFT_RASO : S::JUMP_LEFT);
  engine().events().emit("dive", {{"keeper", keeper->gameObject().name()}, {"clip", clip}});
}

void PenaltyShootout::judge(bool goal) {
  // Read before the count goes up: homeKicking() compares the counts, so after the next line it
  // already names the other side.
  const bool home = homeKicking();
  (home ? homeKicks : visitKicks) += 1;
  if (goal) (home ? homeGoals : visitGoals) += 1;
  // Either sign is enough: the ball was turned back near the keeper, or it is in the keeper's
  // hands now.
  const bool saved = !goal && (savedByKeeper_ || (keeper && keeper->holdsBall()));
  verdict_ = goal ? "goal" : saved ? "saved" : "missed";
  engine().events().emit("penalty", {{"side", home ? "home" : "visiting"},
                                     {"team", home ? homeName : visitName},
                                     {"kick", home ? homeKicks : visitKicks},
                                     {"result", verdict_},
                                     {"score", std::to_string(homeGoals) + "-" + std::to_string(visitGoals)}});
  phase = Phase::VERDICT;
  phaseTime_ = 0.0f;
}

void PenaltyShootout::update() {
  const float dt = time().deltaTime();
  phaseTime_ += dt;
  Input& in = input();
  const auto& p = person();
  switch (phase) {
    case Phase::SETUP:
      if (phaseTime_ >= kSetUpSeconds) {
        phase = homeKicking() ? Phase::PERSON_AIM : Phase::RUN_UP;
        phaseTime_ = 0.0f;
      }
      break;
    case Phase::PERSON_AIM: {
      if (in.getKey(p.shoot)) {
        // The first frame of holding starts from dt rather than adding to the -1 that marks shoot
        // as not yet pressed; that mark also keeps an untouched button from counting as a release.
        held_ = held_ < 0.0f ? dt : held_ + dt;
        bar = std::min(held_ / kFullBarSeconds, 1.0f);
      }
      const bool released = held_ >= 0.0f && !in.getKey(p.shoot);
      if (released || phaseTime_ >= kAimSeconds) {
        // Running out of time kicks at 0.3 even if shoot is still down, which is 14 + 16 * 0.3 =
        // 18.8 units/s. The direction held at that moment still counts.
        const float power = released ? bar : 0.3f;
        const int across = held(in, p.left, p.right);
        const int height = held(in, p.back, p.forward);
        float y = height > 0 ? 1.9f : height < 0 ? 0.35f : 1.0f;
        // A bar of 0.95 lifts the aim by 1.0 and a full one by 1.5. The keeper's guess sees the
        // lifted height, so a low aim of 0.35 at full bar, now 1.85, draws a high dive.
        if (power > kHighFrom) y += (power - kHighFrom) * 10.0f;  // a full bar flies over
        const vec3 target{static_cast<float>(across) * kPersonAimAcross, y, pitch::kHalfLength};
        computerGuess(target);
        kick(target, kSlowestKick + (kFastestKick - kSlowestKick) * power);
      }
      break;
    }
    case Phase::RUN_UP:
      // phaseTime_ was zeroed on entering the phase, so it equals dt on the first frame only and
      // the run starts once.
      if (auto* a = kicker ? kicker->getComponent<Animation>() : nullptr; a && phaseTime_ <= dt) a->play("run");
      if (phaseTime_ >= kRunUpSeconds) {
        // The person's dive goes with the direction held at the moment of the kick.
        if (coreGame)
          dive(held(in, p.left, p.right), held(in, p.back, p.forward), coreGame->tuning().personKeeperReach);
        Random& dice = random();
        const std::optional<DifficultyTuning> level = coreGame ? std::optional(coreGame->tuning()) : std::nullopt;
        const float side = dice.range(0, 2) == 0 ? -1.0f : 1.0f;
        const vec3 target{side * dice.range(0.6f, kComputerAimAcross), dice.range(0.3f, 2.1f), pitch::kHalfLength};
        kick(target, level ? dice.range(level->computerShotLow, level->computerShotTop) : 20.0f);
      }
      break;
    case Phase::FLIGHT: {
      const vec3 now = Ball ? Ball->transform().position() : lastBall_;
      const auto* body = Ball ? Ball->getComponent<Rigidbody>() : nullptr;
      // Losing more than half the forward speed is enough: a kick sent at 20 counts once below 10.
      // Only the first such moment is kept, so a later bounce cannot change who stopped it.
      if (!turnedBack_ && body && body->velocity().z < kTurnedBack * kickSpeedZ_) {
        turnedBack_ = true;
        const vec3 chest = keeper ? keeper->transform().position() + vec3(0.0f, 1.0f, 0.0f) : vec3(1e6f);
        savedByKeeper_ = glm::length(now - chest) < kSaveDistance;
      }
      const float line = pitch::kHalfLength;
      if (lastBall_.z < line && now.z >= line) {
        // A kick at 30 units/s covers half a unit in a sixtieth of a second, so the ball is rarely
        // seen on the line itself. The crossing point is worked out between two frames: 0.1 into a
        // step of 0.4 gives f = 0.25.
        const float f = (line - lastBall_.z) / std::max(now.z - lastBall_.z, 1e-6f);
        const vec3 at = lastBall_ + (now - lastBall_) * f;
        judge(std::abs(at.x) < pitch::kGoalHalfWidth && at.y < pitch::kGoalHeight);
      } else if (phaseTime_ >= kFlightSeconds || (keeper && keeper->holdsBall())) {
        judge(false);
      }
      lastBall_ = now;
      break;
    }
    case Phase::VERDICT:
      if (phaseTime_ >= kVerdictSeconds) {
        if (decided(homeGoals, visitGoals, homeKicks, visitKicks)) {
          phase = Phase::OVER;
          leaveIn_ = kLeaveAfterSeconds;
          const std::string score = std::to_string(homeGoals) + "-" + std::to_string(visitGoals);
          engine().events().emit("result",
                                 {{"result", homeGoals > visitGoals ? "home" : "visiting"}, {"penalties", score}});
          // The person's competition match takes its shoot-out back to the COMPETITIONS screen.
          if (CompetitionSession* session = CompetitionSession::of(engine()); session && session->played) {
            session->penalties = std::pair{homeGoals, visitGoals};
          }
        } else {
          setUp();
        }
      }
      break;
    case Phase::OVER:
      if (leaveIn_ >= 0.0f) {
        // Once this falls below 0 the check above stays false, so the next scene is asked for only
        // once.
        leaveIn_ -= dt;
        if (leaveIn_ < 0.0f && !leaveTo.empty()) engine().scenes().loadScene(leaveTo);
      }
      break;
  }
  show();
}

void PenaltyShootout::show() {
  Engine& e = engine();
  if (scoreText) {
    scoreText->text = teamText(e, homeName) + "  " + std::to_string(homeGoals) + " - " + std::to_string(visitGoals) +
                      "  " + teamText(e, visitName);
  }
  if (promptText) {
    const char* key = phase == Phase::OVER ? "shootout.over"
                      : homeKicking()      ? "shootout.your_kick"
                                           : "shootout.keep_goal";
    promptText->text = text(e, key);
  }
  const bool verdict = (phase == Phase::VERDICT || phase == Phase::OVER) && !verdict_.empty();
  // The verdict words double as the ends of text keys, as in "shootout.saved", so changing one in
  // judge() means changing its text too.
  if (verdictText) verdictText->text = verdict ? text(e, "shootout." + verdict_) : "";
  if (verdictPlate) verdictPlate->setActive(verdict);
  if (powerFrame) powerFrame->setActive(phase == Phase::PERSON_AIM);
  if (powerBar) powerBar->sizeDelta = {kBarWidth * (phase == Phase::PERSON_AIM ? bar : 0.0f), powerBar->sizeDelta.y};
}

}  // namespace pa
