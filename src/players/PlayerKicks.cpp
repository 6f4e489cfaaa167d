// Pass, shot and slide tackle: the clip events that strike the ball, the states that last as
// long as their clips, the receiver's wait for a pass and the skid marks of a slide.
#include <algorithm>

#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "players/Player.h"

namespace pa {

namespace {
constexpr float kSpin = 1000.0f;          // each torque component is drawn from ±this
constexpr float kSkidMarkPause = 0.2f;    // seconds between two skid marks of a slide
constexpr float kBlindPassSpeed = 10.0f;  // a pass with nobody in front goes straight on
constexpr float kBlindPassLift = 3.0f;
constexpr float kShotLiftLow = 4.0f;  // the least a shot rises (units/s)
// The computer's shot speeds without a match controller to say the difficulty.
constexpr float kComputerShotLow = 10.0f;
constexpr float kComputerShotTop = 25.0f;
// Help: from further out than this (units to the attacked goal) a shot is a long ball instead,
// dropped about kLongBallShort in front of the goal, where the person's side can run onto it.
constexpr float kLongBallFrom = 22.0f;
constexpr float kLongBallShort = 10.0f;
constexpr float kLongBallGain = 1.3f;  // ground speed per unit of the ball's way (as a pass)
constexpr float kLongBallLow = 10.0f;
constexpr float kLongBallTop = 20.0f;
constexpr float kLongBallLift = 0.35f;  // upward speed per unit of ground speed
// Help: a person's shot near the goal leaves at no less than this speed (a tap is not
// wasted), and one within kHelpAimCone degrees of the goal is aimed at it, kHelpAimAcross
// units to one side of the centre or the other, where the keeper is not.
constexpr float kHelpShotLow = 16.0f;
constexpr float kHelpAimCone = 45.0f;
constexpr float kHelpAimAcross = 1.8f;

vec3 flatOf(const vec3& v) {
  return {v.x, 0.0f, v.z};
}

void playOn(Player& p, const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return;
  if (auto* audio = p.getComponent<AudioSource>()) audio->playOneShot(clip);
}
}  // namespace

void Player::randomSpin() {
  auto* body = Ball ? Ball->getComponent<Rigidbody>() : nullptr;
  if (!body) return;
  Random& r = random();
  const float x = r.range(-kSpin, kSpin);
  const float y = r.range(-kSpin, kSpin);
  const float z = r.range(-kSpin, kSpin);
  body->addTorque({x, y, z});
}

void Player::_eventPass() {
  if (!ownsBall()) return;
  playOn(*this, pass_sound);
  Ball->owner = nullptr;
  // The team-mate in front whose direction strays least from this player's heading.
  const std::vector<GameObject*>& mates = gameObject().compareTag("PlayerTeam1") ? players : oponents;
  const vec3 pos = transform().position();
  const vec3 fwd = transform().forward();
  float best = 1000.0f;
  GameObject* receiver = nullptr;
  for (GameObject* m : mates) {
    if (m == &gameObject() || m->isDestroyed()) continue;
    const vec3 at = m->transform().position();
    const float a = angle(fwd, at - pos);
    if (transform().inverseTransformPoint(at).z > 0.0f && a < best) {
      receiver = m;
      best = a;
    }
  }
  auto* body = Ball->getComponent<Rigidbody>();
  float speed = 0.0f;
  if (!receiver) {
    if (body) body->setVelocity({fwd.x * kBlindPassSpeed, kBlindPassLift, fwd.z * kBlindPassSpeed});
    speed = kBlindPassSpeed;
    randomSpin();
    Ball->isPassing = false;
    Ball->passingDest = nullptr;
  } else {
    const vec3 at = receiver->transform().position();
    if (glm::length(vec3(at.x - pos.x, 0.0f, at.z - pos.z)) > 1e-4f) transform().lookAt({at.x, pos.y, at.z});
    if (auto* mate = receiver->getComponent<Player>()) mate->state = State::WAITING_FOR_PASS;
    // The receiver becomes the steered player of the passer's own side only: a pass never
    // hands the other person a player of this side.
    if (gameObject().compareTag("PlayerTeam1")) {
      Ball->inputPlayer = receiver;
    } else {
      Ball->inputPlayer2 = receiver;
    }
    const vec3 d = at - Ball->transform().position();
    const vec3 n = safeNormalize(d, fwd);
    speed = std::clamp(glm::length(d) * 2.5f, 10.0f, 20.0f);
    if (body) body->setVelocity({n.x * speed / 1.5f, speed * 0.25f, n.z * speed / 1.5f});
    randomSpin();
    Ball->isPassing = true;
    Ball->passingDest = receiver;
  }
  EventLog& events = engine().events();
  if (events.active()) {
    if (receiver) {
      events.emit("pass", {{"player", gameObject().name()}, {"receiver", receiver->name()}, {"speed", speed}});
    } else {
      events.emit("pass", {{"player", gameObject().name()}, {"receiver", nullptr}, {"speed", speed}});
    }
  }
}

float Player::computerShot(Random& r) const {
  if (!coreGame) return r.range(kComputerShotLow, kComputerShotTop);
  const DifficultyTuning& level = coreGame->tuning();
  return r.range(level.computerShotLow, std::max(level.computerShotLow, level.computerShotTop));
}

void Player::_eventShoot() {
  if (!Ball) return;
  if (!ownsBall()) {
    barPosition = 0;
    return;
  }
  playOn(*this, pass_sound);
  const bool person =
      gameObject().compareTag("PlayerTeam1") || (gameObject().compareTag("OponentTeam") && twoPlayers());
  if (person && helped() && longBall()) return;
  Ball->owner = nullptr;
  Random& r = random();
  float power = person ? std::clamp(static_cast<float>(barPosition) / 3.0f, 10.0f, 25.0f) : computerShot(r);
  vec3 aimed{0.0f};
  if (person && helped()) helpedShot(power, aimed);
  // A person's shot rises no faster than the difficulty lets it, so a full bar can stay under
  // the bar on the easier levels.
  const float top = person && coreGame
                        ? std::max(kShotLiftLow, std::min(power * 0.5f, coreGame->tuning().personShotLiftTop))
                        : power * 0.5f;
  const float lift = r.range(kShotLiftLow, top);
  if (glm::length(aimed) > 0.0f) transform().lookAt(transform().position() + aimed);
  turnYaw(r.range(-5.0f, 5.0f));  // the shot's spread
  const vec3 fwd = transform().forward();
  if (auto* body = Ball->getComponent<Rigidbody>()) body->setVelocity({power * fwd.x, lift, power * fwd.z});
  randomSpin();
  if (person) barPosition = 0;
  EventLog& events = engine().events();
  if (events.active()) {
    const Animation* a = anim();
    const char* clip = a && a->isPlaying("shoot2") ? "shoot2" : "shoot";
    events.emit("shot", {{"player", gameObject().name()}, {"clip", clip}, {"power", power}, {"lift", lift}});
  }
}

bool Player::longBall() {
  if (!goalPosition || !Ball) return false;
  const vec3 from = Ball->transform().position();
  const vec3 toGoal = flatOf(goalPosition->transform().position() - from);
  const float dist = glm::length(toGoal);
  if (dist <= kLongBallFrom) return false;
  Ball->owner = nullptr;
  const vec3 n = safeNormalize(toGoal, flatOf(transform().forward()));
  const float speed = std::clamp((dist - kLongBallShort) * kLongBallGain, kLongBallLow, kLongBallTop);
  if (auto* body = Ball->getComponent<Rigidbody>())
    body->setVelocity({n.x * speed, speed * kLongBallLift, n.z * speed});
  randomSpin();
  Ball->isPassing = false;
  Ball->passingDest = nullptr;
  barPosition = 0;
  engine().events().emit("long_ball", {{"player", gameObject().name()}, {"speed", speed}});
  return true;
}

void Player::helpedShot(float& power, vec3& direction) const {
  power = std::max(power, kHelpShotLow);
  if (!goalPosition) return;
  const Transform& goal = goalPosition->transform();
  const vec3 pos = transform().position();
  // Across the mouth, to the side away from the keeper's line through the centre.
  const vec3 across = goal.right() * (goal.inverseTransformPoint(pos).x > 0.0f ? -kHelpAimAcross : kHelpAimAcross);
  const vec3 aim = flatOf(goal.position() + across - pos);
  if (angle(flatOf(transform().forward()), aim) < kHelpAimCone) direction = safeNormalize(aim, kForward);
}

void Player::_eventTackle() {
  if (!ownsBall()) return;
  Ball->owner = nullptr;
  if (auto* body = Ball->getComponent<Rigidbody>()) {
    body->addForce(transform().forward() * 25.0f + vec3(0.0f, 20.0f, 0.0f), ForceMode::Impulse);
  }
}

void Player::startTackle() {
  playOn(*this, skid);
  if (Animation* a = anim()) a->play("tackle");
  state = State::TACKLE;
  engine().events().emit("tackle", {{"player", gameObject().name()}});
}

void Player::stepPassing() {
  if (smoke) smoke->stop();
  const Animation* a = anim();
  if (!a || !a->isPlaying("pass")) {
    // A ball that stuck to the passer's foot is let go; one that reached its receiver stays.
    if (Ball && Ball->owner == &gameObject()) Ball->owner = nullptr;
    state = State::MOVE_AUTOMATIC;
  }
}

void Player::stepShooting() {
  if (smoke) smoke->stop();
  const Animation* a = anim();
  if (!a || (!a->isPlaying("shoot") && !a->isPlaying("shoot2"))) {
    if (Ball) Ball->timeShootButtonPressed = 0.0f;
    state = State::MOVE_AUTOMATIC;
    restoreCapsule();
  }
}

void Player::stepTackle() {
  if (smoke && !smoke->isPlaying()) smoke->play();
  const Animation* a = anim();
  if (!a || !a->isPlaying("tackle")) {
    // The slide is over: a ball still on the slider's foot is let go; one that somebody else
    // holds stays with them.
    if (ownsBall()) Ball->owner = nullptr;
    restoreCapsule();
    Reposo();
    temporallyUnselectable = false;
    // Back to the side's own play: a person's side to its shape (the person's selection takes
    // over from there), the computer's slider to chasing the ball.
    const bool computer = gameObject().compareTag("OponentTeam") && !twoPlayers();
    state = computer ? State::STOLE_BALL : State::MOVE_AUTOMATIC;
    return;
  }
  if (zderzenie < 1.0f) {
    // The slide slows to nothing as the clip ends.
    const float t = a->normalizedTime("tackle");
    const float dt = time().deltaTime();
    moveForward(std::clamp(currentAcceleration, 0.5f, 1.0f) * dt * (1.0f - t) * 10.0f);
    stamina -= 0.1f * dt;
    if (zmieniaczyk < 1.0f) startRoutine("slizgaj", slizgaj());
  }
}

Steps Player::slizgaj() {
  return Steps()
      .then([this] {
        scene().instantiate("slizg", transform().position(), transform().rotation());
        zmieniaczyk = 2.0f;
      })
      .wait(kSkidMarkPause)
      .then([this] { zmieniaczyk = 0.0f; });
}

void Player::stepWaitingForPass() {
  if (smoke) smoke->stop();
  const float dt = time().deltaTime();
  timeToFinishWaitForPass -= dt;
  if (timeToFinishWaitForPass < 0.0f) {
    state = State::MOVE_AUTOMATIC;
    timeToFinishWaitForPass = periodTimeToFinishWaitForPass;
  }
  if (Ball) {
    const bool right = transform().inverseTransformPoint(Ball->transform().position()).x > 0.0f;
    turnYaw((right ? 180.0f : -180.0f) * dt);
  }
  if (Animation* a = anim()) a->play("rest");
}

}  // namespace pa
