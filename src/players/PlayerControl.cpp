// A person steering a player: the stick turns and runs it along the match camera's axes, the
// pass button passes (or slide-tackles without the ball), the shoot release shoots; and the
// possession counts that charge each side's turbo.
#include <cmath>

#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "players/Player.h"

namespace pa {

namespace {
// The speed multiplier that returns when a turbo ends, and the one of a turbo with two players.
constexpr float kNormalMultiplier = 1.2f;
constexpr float kTurboMultiplier = 1.6f;
constexpr float kTurboCharge = 701.0f;  // frames of possession
// Help: a push this close (degrees) to the way to the ball or to the attacked goal counts as
// "go and get it" (with the ball: "run at the goal"); a push further off is the person's own.
constexpr float kChaseCone = 80.0f;
// Help: the steered player turns this much faster, so a new direction shows at once.
constexpr float kHelpTurn = 2.0f;

vec3 flat(const vec3& v) {
  return {v.x, 0.0f, v.z};
}
}  // namespace

bool Player::chaseTarget(const vec3& stick, vec3& target) const {
  if (!helped() || !Ball) return false;
  const vec3 here = transform().position();
  if (ownsBall()) {
    // With the ball, a push toward the attacked goal runs at the goal itself.
    if (!goalPosition) return false;
    const vec3 goal = goalPosition->transform().position();
    if (angle(stick, flat(goal - here)) >= kChaseCone) return false;
    target = {goal.x, here.y, goal.z};
    return true;
  }
  const bool home = gameObject().compareTag("PlayerTeam1");
  const char* mine = home ? "PlayerTeam1" : "OponentTeam";
  const char* theirs = home ? "OponentTeam" : "PlayerTeam1";
  const GameObject* owner = Ball->owner;
  // Only a ball the other side's field player holds, or a loose one that is not on its way
  // to a team-mate; a keeper's ball or the own side's is left alone.
  const bool passToMate = !owner && Ball->isPassing && Ball->passingDest && Ball->passingDest->compareTag(mine);
  if (!(owner ? owner->compareTag(theirs) : !passToMate)) return false;
  const vec3 pos = transform().position();
  const vec3 ball = Ball->transform().position();
  const vec3 toBall = flat(ball - pos);
  const vec3 toGoal = goalPosition ? flat(goalPosition->transform().position() - pos) : toBall;
  if (angle(stick, toBall) >= kChaseCone && angle(stick, toGoal) >= kChaseCone) return false;
  target = {ball.x, pos.y, ball.z};
  return true;
}

Player::Person Player::person(int which) {
  pa::Ball& b = *Ball;
  if (which == 1) {
    return {b.fHorizontal,        b.fVertical,
            b.bPassButton,        &b.pressiPhoneShootButtonEnded,
            b.playerPressing(),   &b.timeShootButtonPressed,
            b.inputPlayer,        mnoznikpredkosci1,
            &actualVelocityPlayer};
  }
  return {b.fHorizontal1,        b.fVertical1,
          b.bPassButton1,        &b.pressiPhoneShootButtonEnded1,
          b.playerPressing1(),   &b.timeShootButtonPressed1,
          b.inputPlayer2,        mnoznikpredkosci2,
          &actualVelocityPlayer1};
}

vec3 Player::steerRight() const {
  return coreGame ? coreGame->transform().right() : kRight;
}
vec3 Player::steerForward() const {
  return coreGame ? coreGame->transform().forward() : kForward;
}

void Player::Case_Controlling() {
  controlStep(1);
}

void Player::Case_Oponent_Attack() {
  if (twoPlayers()) {
    controlStep(2);
  } else {
    computerAttack();
  }
}

void Player::controlStep(int which) {
  if (!Ball) return;
  const Person p = person(which);
  // 1. Someone else is steered now.
  if (p.steered != &gameObject()) {
    state = State::MOVE_AUTOMATIC;
    return;
  }
  const float dt = time().deltaTime();
  if (p.horizontal != 0.0f || p.vertical != 0.0f) {
    // 2. Run where the stick points, as seen from the match camera.
    if (smoke && !smoke->isPlaying()) smoke->play();
    const float m = std::sqrt(p.horizontal * p.horizontal + p.vertical * p.vertical);
    currentAcceleration += m * accelerationValue * dt;
    const vec3 pos = transform().position();
    vec3 target = pos + steerRight() * p.horizontal + steerForward() * p.vertical;
    target.y = pos.y;
    chaseTarget(flat(target - pos), target);
    TurnControlPlayer(target, helped() ? kHelpTurn : 1.0f);
    SelectWalkOrPlay(currentAcceleration);
    const float s = ownsBall() ? Speed * 0.7f : Speed;
    moveForward(6.0f * dt * stamina * s * currentAcceleration * p.multiplier, p.slot);
  } else if (currentAcceleration > 0.0f) {
    // 3. Coasting: the prelude's decay brings the player to a stop.
    moveForward(2.0f * dt * Speed * currentAcceleration, p.slot);
    SelectWalkOrPlay(currentAcceleration);
  } else {
    // 4. Standing.
    Reposo();
    if (smoke) smoke->stop();
  }
  Animation* a = anim();
  // 5. Pass.
  if (p.pass && ownsBall()) {
    *p.shootHeld = 0.0f;
    if (a) a->play("pass");
    timeToBeSelectable = 2.0f;
    state = State::PASSING;
  }
  // 6. Shot, on the release of a charge made with this player on the ball.
  if (*p.shootReleased && ownsBall() && p.pressing == &gameObject()) {
    if (a) a->play(barPosition > 32 ? "shoot2" : "shoot");
    timeToBeSelectable = 2.0f;
    state = State::SHOOTING;
    *p.shootReleased = false;
  }
  // 7. Slide tackle without the ball.
  if (p.pass && !ownsBall()) startTackle();
}

void Player::countPossession() {
  GameObject* owner = Ball ? Ball->owner : nullptr;
  if (owner) {
    if (owner->compareTag("PlayerTeam1") && !(turbo1 && turbo1->activeSelf())) posiadanieplayer += 1.0f;
    if (owner->compareTag("OponentTeam") && !(turbo2 && turbo2->activeSelf())) posiadanieoponent += 1.0f;
  }
  if (posiadanieplayer > kTurboCharge) {
    startRoutine("Turbodzialacz1", Turbodzialacz1());
    posiadanieplayer = 0.0f;
  }
  if (posiadanieoponent > kTurboCharge) {
    startRoutine("Turbodzialacz2", Turbodzialacz2());
    posiadanieoponent = 0.0f;
  }
}

namespace {
void showBoth(GameObject* a, GameObject* b, bool on) {
  if (a) a->setActive(on);
  if (b) b->setActive(on);
}
// One player reports a turbo for everybody: the first of the home list (or of the visitors').
bool speaksForAll(const GameObject& self, const std::vector<GameObject*>& home, const std::vector<GameObject*>& away) {
  if (!home.empty()) return home.front() == &self;
  return away.empty() || away.front() == &self;
}
}  // namespace

// Every player runs each side's turbo for itself, so every multiplier follows.
Steps Player::Turbodzialacz1() {
  const bool reporter = speaksForAll(gameObject(), players, oponents);
  return Steps()
      .wait(1.0f)
      .then([this, reporter] {
        showBoth(turbo1, mgla1, true);
        mnoznikpredkosci1 = twoPlayers() ? kTurboMultiplier : ustawiaczturbodzialacza;
        if (reporter) {
          engine().events().emit("turbo", {{"side", "home"}, {"on", true}, {"multiplier", mnoznikpredkosci1}});
        }
      })
      .wait(9.0f)
      .then([this, reporter] {
        showBoth(turbo1, mgla1, false);
        mnoznikpredkosci1 = kNormalMultiplier;
        if (reporter) {
          engine().events().emit("turbo", {{"side", "home"}, {"on", false}, {"multiplier", mnoznikpredkosci1}});
        }
      });
}

Steps Player::Turbodzialacz2() {
  const bool reporter = speaksForAll(gameObject(), players, oponents);
  return Steps()
      .wait(1.0f)
      .then([this, reporter] {
        showBoth(turbo2, mgla2, true);
        mnoznikpredkosci2 = kTurboMultiplier;
        if (reporter) {
          engine().events().emit("turbo", {{"side", "visiting"}, {"on", true}, {"multiplier", mnoznikpredkosci2}});
        }
      })
      .wait(9.0f)
      .then([this, reporter] {
        showBoth(turbo2, mgla2, false);
        mnoznikpredkosci2 = kNormalMultiplier;
        if (reporter) {
          engine().events().emit("turbo", {{"side", "visiting"}, {"on", false}, {"multiplier", mnoznikpredkosci2}});
        }
      });
}

}  // namespace pa
