#pragma once
// The shoot-out that settles a drawn cup tie: five kicks each from the spot, then sudden death
// in pairs. The home side is the person's: the person takes its kicks (aim with the direction
// held as the shoot button is let go, power from how long it was held, as the match's shot
// bar fills) and keeps goal for the visitors' (a direction held at the moment of the kick
// dives that way). The computer's kicker and keeper play by the match's difficulty row: its
// shot speeds, and its keeper's reach for how far it dives and how often it guesses right.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Ball;
class CoreGame;
class GoalKeeper;
class Text;
class RectTransform;

class PenaltyShootout : public Component {
 public:
  enum class Phase : std::int32_t {
    SETUP = 0,       // the ball is put on the spot
    PERSON_AIM = 1,  // the person's kick: waiting for the shoot button to be let go
    RUN_UP = 2,      // the computer's kicker runs up; the person may choose a dive
    FLIGHT = 3,      // the ball is on its way
    VERDICT = 4,     // goal, saved or missed is shown
    OVER = 5,
  };
  static constexpr int kKicksEach = 5;
  // The spot: 12.8 units out from the keeper, where the practice rig shoots from, far enough for
  // the keeper's dive trigger (1 to 8 units out) to see a kick coming.
  static constexpr float kSpotZ = 16.0f;
  static constexpr float kSetUpSeconds = 1.2f;
  static constexpr float kRunUpSeconds = 1.0f;
  static constexpr float kVerdictSeconds = 1.6f;
  // A kick that has not crossed the line by now has been dealt with.
  static constexpr float kFlightSeconds = 2.5f;
  // The person has this long to kick; then the ball is tapped at the middle.
  static constexpr float kAimSeconds = 8.0f;
  // Holding shoot this long fills the bar; past kHighFrom of it a kick rises over the bar.
  static constexpr float kFullBarSeconds = 0.8f;
  static constexpr float kHighFrom = 0.85f;
  // A person's kick leaves at 14 units/s with an empty bar and 30 with a full one.
  static constexpr float kSlowestKick = 14.0f;
  static constexpr float kFastestKick = 30.0f;
  // Where a person's kick aims: this far across with a direction held (inside the posts at 3).
  static constexpr float kPersonAimAcross = 2.3f;
  // The computer aims this far across at most; beyond the post (3) it misses.
  static constexpr float kComputerAimAcross = 3.3f;
  // The computer's keeper guesses right with this chance plus this much per unit of its row's
  // reach: about one in three on Easy, one in two on Medium, two in three on Hard. An aim this
  // close to the middle counts as the middle; lower than kLowAim the keeper dives low.
  static constexpr float kGuessBase = 0.3f;
  static constexpr float kGuessPerReach = 0.06f;
  static constexpr float kMiddle = 0.8f;
  static constexpr float kLowAim = 1.0f;
  static float guessChance(float reach);
  // Where the computer's keeper goes for a kick aimed at `x` across the goal: -1, 0 or 1 (screen
  // left, stays, screen right). Right when `roll` (0..1) falls under `chance`; otherwise, for a
  // kick at a side, it stays (`coin` 0) or goes the other way (1), and for one at the middle it
  // goes left (0) or right (1).
  static int guessAcross(float x, float chance, float roll, int coin);
  // Seconds after the end before the way out (a headless fixture reads the result at once).
  static constexpr float kLeaveAfterSeconds = 4.0f;

  pa::Ball* Ball = nullptr;
  GoalKeeper* keeper = nullptr;
  GameObject* keeperDive = nullptr;  // the keeper's dive trigger, off: keepers guess here
  GameObject* kicker = nullptr;
  CoreGame* coreGame = nullptr;
  Text* scoreText = nullptr;
  Text* promptText = nullptr;
  Text* verdictText = nullptr;
  RectTransform* powerBar = nullptr;   // its width follows the bar
  GameObject* powerFrame = nullptr;    // shown while the person aims
  GameObject* verdictPlate = nullptr;  // behind the verdict, shown with it
  // Puts the kicking side's kit on the kicker (true: the home side's).
  std::function<void(bool home)> dressKicker;
  std::string homeName = "Home";
  std::string visitName = "Visiting";
  // Where the way out goes when it is over (empty: nowhere).
  std::string leaveTo;

  Phase phase = Phase::SETUP;
  int homeGoals = 0;
  int visitGoals = 0;
  int homeKicks = 0;
  int visitKicks = 0;
  // The bar as shown, 0..1, while the person holds shoot.
  float bar = 0.0f;

  bool over() const { return phase == Phase::OVER; }
  // The side taking the next (or current) kick: true for home.
  bool homeKicking() const { return homeKicks == visitKicks; }
  // Whether the kicks so far settle it: one side cannot catch up in the first five each, or a
  // pair of sudden death was split.
  static bool decided(int homeGoals, int visitGoals, int homeKicks, int visitKicks);

  void start() override;
  void update() override;

 private:
  void setUp();
  void kick(const vec3& target, float speed);
  // The computer's keeper guesses the side as the person kicks, right more often on harder
  // levels, and slides as far as its row lets it.
  void computerGuess(const vec3& target);
  // A dive to screen left (-1) or right (1), low (height < 0) or high, sliding `distance`/s.
  void dive(int across, int height, float distance);
  void judge(bool goal);
  void show();
  float phaseTime_ = 0.0f;
  float held_ = -1.0f;  // seconds shoot has been held; below 0 when not held
  vec3 lastBall_{0.0f};
  float kickSpeedZ_ = 0.0f;  // the kick's speed toward the goal as it left the spot
  bool turnedBack_ = false;
  bool savedByKeeper_ = false;
  float leaveIn_ = -1.0f;
  std::string verdict_;
};

}  // namespace pa
