// After the frame: the capsule back to full height, the formation spot, the head turned to
// the ball, the body upright at its height. Contacts: taking the ball, ending a pass in
// flight, being pushed out of walls and other players. The shot-power and stamina bars.
#include <algorithm>
#include <cmath>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Gui.h"
#include "players/Player.h"

namespace pa {

namespace {
constexpr float kTakeHeight = 0.55f;  // a ball lower than this in the player's frame is taken
constexpr int kBarMax = 63;
constexpr float kBarFill = 128.0f;  // bar units per second of holding
}  // namespace

void Player::lateUpdate() {
  if (Ball && !ownsBall()) restoreCapsule();
  shiftFormation();
  trackHead();
  vec3 pos = transform().position();
  pos.y = altura;
  transform().setPosition(pos);
  // Upright: keep the heading only (a turn about the vertical alone already is).
  const quat q = transform().rotation();
  if (q.x != 0.0f || q.z != 0.0f) {
    const vec3 f = q * kForward;
    if (std::abs(f.x) + std::abs(f.z) > 1e-6f) transform().setRotation(lookRotation({f.x, 0.0f, f.z}));
  }
  noteState();
}

void Player::trackHead() {
  if (!Ball || !headTransform || state == State::STOLE_BALL) return;
  if (!headSeen_) return;
  const vec3 ballPos = Ball->transform().position();
  if (transform().inverseTransformPoint(ballPos).z <= 1.0f) return;
  Transform& head = headTransform->transform();
  const vec3 e = quatToEuler(lookRotation(ballPos + vec3(0.0f, 1.0f, 0.0f) - head.position()) * initialRotation);
  head.setEulerAngles({e.x, e.y, kHeadRoll});
}

void Player::onCollisionStay(const Collision& c) {
  if (!Ball || !c.gameObject || !c.gameObject->compareTag("Ball") || temporallyUnselectable) return;
  Ball->isPassing = false;
  Ball->passingDest = nullptr;
  if (coreGame) coreGame->lastTouched = &gameObject();
  Transform& ball = Ball->transform();
  if (state == State::TACKLE) ball.setPosition(ball.position() + transform().forward());
  const float h = transform().inverseTransformPoint(ball.position()).y;
  if (state == State::WAITING_FOR_PASS) {
    state = prevState;
    prevState = State::WAITING_FOR_PASS;
    return;
  }
  takeBallIfLow(h);
}

void Player::takeBallIfLow(float h) {
  if (!(h < kTakeHeight) || !mayTakeBall()) return;
  if (auto* body = Ball->getComponent<Rigidbody>()) body->setRotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!ownsBall()) tookBallAt_ = time().time();
  Ball->owner = &gameObject();
  const Animation* a = anim();
  if (!twoPlayers() && gameObject().compareTag("OponentTeam") && !(a && a->isPlaying("tackle"))) {
    state = State::OPONENT_ATTACK;
  }
}

bool Player::mayTakeBall() const {
  // After a goal, and after the final whistle, the ball is out of play.
  if (coreGame &&
      (coreGame->state == CoreGame::InGameState::PRE_GOAL || coreGame->state == CoreGame::InGameState::GOAL)) {
    return false;
  }
  GameObject* holder = Ball->owner;
  if (!holder || holder == &gameObject()) return true;
  // A ball in a keeper's hands stays there until the throw.
  if (const auto* keeper = holder->getComponent<GoalKeeper>()) return !keeper->holdsBall();
  const Player* carrier = holder->getComponent<Player>();
  if (!carrier) return true;
  // A team-mate's ball is the team-mate's.
  if (holder->tag() == gameObject().tag()) return false;
  return state == State::TACKLE || time().time() - carrier->tookBallAt_ >= kHoldAgainstTouch;
}

void Player::onCollisionEnter(const Collision& c) {
  if (!c.gameObject) return;
  if (Ball && c.gameObject->compareTag("Ball")) {
    if (Ball->passingDest) {
      // Any player hit by a ball in flight ends the pass, the receiver included.
      if (auto* receiver = Ball->passingDest->getComponent<Player>()) {
        receiver->prevState = receiver->state;
        receiver->state = State::MOVE_AUTOMATIC;
      }
      Ball->isPassing = false;
      Ball->passingDest = nullptr;
    } else if (state == State::WAITING_FOR_PASS && !temporallyUnselectable) {
      // A keeper's throw: its receiver stops waiting at the first touch.
      state = prevState;
      prevState = State::WAITING_FOR_PASS;
    }
    // A loose ball (a keeper's throw included) is taken from the first physics step of the
    // touch. A player running onto it, or meeting a throw at speed, often touches it for a
    // single step, and with the take left to the steps after it knocked the ball on, into a
    // net as often as not, without having had it. A carried ball is won as before, and so is
    // one its player has only just lost (to the boards, say): taken back at every new touch,
    // it changed hands at every step.
    const bool loose = !Ball->owner || Ball->owner->getComponent<GoalKeeper>();
    const bool justHadIt = time().time() - heldBallAt_ < kHoldAgainstTouch;
    if (loose && !justHadIt && !temporallyUnselectable && state != State::WAITING_FOR_PASS) {
      takeBallIfLow(transform().inverseTransformPoint(Ball->transform().position()).y);
    }
  }
  const bool scenery = c.gameObject->compareTag("Scenary");
  if (!scenery && !c.gameObject->compareTag("PlayerTeam1") && !c.gameObject->compareTag("OponentTeam")) return;
  if (!c.contacts.empty() && currentAcceleration > 0.0f) {
    // Out of the wall or the other player, along the contact's normal.
    const ContactPoint& cp = c.contacts.front();
    const vec3 centre = capsuleCollider ? capsuleCollider->center() : vec3(0.0f);
    const vec3 axis = transform().position() + transform().transformDirection(centre);
    const float r = glm::length(vec2(cp.point.x - axis.x, cp.point.z - axis.z));
    const float push = radiusCapsule - r + 0.1f;
    transform().setPosition(transform().position() + vec3(cp.normal.x * push, 0.0f, cp.normal.z * push));
  }
  if (scenery) {
    zderzenie = 10.0f;
    currentAcceleration = 0.0f;
    if (ownsBall()) Ball->owner = nullptr;
  }
}

void Player::onCollisionExit(const Collision&) {
  zderzenie -= 5.0f;
}

namespace {
// Where a point above the head lands on screen, in GUI pixels (top left); none when the point
// is behind the camera.
bool guiPoint(const Scene& scene, Engine& engine, const vec3& world, vec2& out) {
  const Camera* cam = Camera::main(scene);
  if (!cam) return false;
  const vec3 s = cam->worldToScreenPoint(world);
  if (!(s.z > 0.0f) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
  out = {s.x, static_cast<float>(Screen::of(engine).height()) - s.y};
  return true;
}
}  // namespace

void Player::onGUI() {
  drawBars();
}

void Player::drawBars() {
  if (!Ball) return;
  Gui& gui = Gui::of(engine());
  const bool holder = ownsBall();
  const Input& in = input();
  // Where the bars go on screen, worked out only when a picture is drawn.
  auto place = [&](float above, vec2& at) {
    if (!gui.active() || gui.covered()) return false;
    const vec3 head = headTransform ? headTransform->transform().position() : transform().position() + vec3(0, 1.7f, 0);
    return guiPoint(scene(), engine(), head + vec3(0.0f, above, 0.0f), at);
  };
  vec2 at;
  // Shot power of the person charging a shot with this player on the ball; the bar is drawn
  // with the value of the pass before, then filled from the hold time.
  auto powerBar = [&](float held, GameObject* steered, bool button, const char* pad) {
    if (!(held > 0.0f && holder && steered == &gameObject() && (button || in.getKey(pad)))) return false;
    if (place(0.8f, at)) {
      // In its own colours: the stamina bars' tint stays set across the pass.
      const vec4 tint = gui.color;
      gui.color = vec4(1.0f);
      gui.drawTexture({at.x - 30.0f, at.y, 10.0f, static_cast<float>(barPosition)}, barTexture);
      gui.color = tint;
    }
    barPosition = std::min(static_cast<int>(held * kBarFill), kBarMax);
    return true;
  };
  if (!powerBar(Ball->timeShootButtonPressed, Ball->inputPlayer, Ball->bShootButton, "joystick button 10")) {
    powerBar(Ball->timeShootButtonPressed1, Ball->inputPlayer2, Ball->bShootButton1, "joystick button 8");
  }
  if (holder || Ball->inputPlayer == &gameObject()) {
    if (stamina > 0.7f) {
      gui.color = {0.0f, 1.0f, 0.0f, 1.0f};
    } else if (stamina > 0.4f && stamina < 0.7f) {
      gui.color = {1.0f, 0.92f, 0.016f, 1.0f};
    } else if (stamina < 0.4f) {
      gui.color = {1.0f, 0.0f, 0.0f, 1.0f};
    }
    if (place(1.0f, at)) {
      gui.drawTexture({at.x - 5.0f, at.y, 4.0f, std::floor(stamina * STAMINA_DIVIDER)}, barStaminaTexture);
    }
  }
}

}  // namespace pa
