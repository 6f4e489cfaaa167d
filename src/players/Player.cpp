/*
 * Runs one footballer through a match as a state machine. Setup finds the ball, match, sides,
 * bones and clips once, with the awake lookups made before start reads them. Each update then
 * reports state changes, ages the timers, trades stamina against running and hands the frame to
 * the current state's behaviour. The small turning, moving and clip-choosing helpers at the end
 * work on the shared acceleration and stamina that update maintains, so their results depend on
 * what earlier frames left there.
 */
#include "players/Player.h"

#include <algorithm>
#include <cmath>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/ProgressBarBehaviour.h"

namespace pa {

const char* Player::stateName(State s) {
  switch (s) {
    case State::PREPARE_TO_KICK_OFF:
      return "PREPARE_TO_KICK_OFF";
    case State::KICK_OFFER:
      return "KICK_OFFER";
    case State::RESTING:
      return "RESTING";
    case State::GO_ORIGIN:
      return "GO_ORIGIN";
    case State::CONTROLLING:
      return "CONTROLLING";
    case State::PASSING:
      return "PASSING";
    case State::SHOOTING:
      return "SHOOTING";
    case State::MOVE_AUTOMATIC:
      return "MOVE_AUTOMATIC";
    case State::ONE_STEP_BACK:
      return "ONE_STEP_BACK";
    case State::STOLE_BALL:
      return "STOLE_BALL";
    case State::OPONENT_ATTACK:
      return "OPONENT_ATTACK";
    case State::PICK_BALL:
      return "PICK_BALL";
    case State::CHANGE_DIRECTION:
      return "CHANGE_DIRECTION";
    case State::SAQUE_BANDA:
      return "SAQUE_BANDA";
    case State::SAQUE_CORNER:
      return "SAQUE_CORNER";
    case State::TACKLE:
      return "TACKLE";
    case State::WAITING_FOR_PASS:
      return "WAITING_FOR_PASS";
    case State::CELEBRATION:
      return "CELEBRATION";
    case State::SAD:
      return "SAD";
  }
  // Reached only by a value outside the listed states, so the event log still gets a printable
  // word.
  return "UNKNOWN";
}

// Depth first, testing the object itself before its children: with duplicate names the first in
// child order wins. Null comes back for a null start or when nothing matches.
GameObject* Player::SearchHierarchyForBone(GameObject* current, std::string_view name) {
  if (!current) return nullptr;
  if (current->name() == name) return current;
  for (GameObject* child : current->children()) {
    if (GameObject* found = SearchHierarchyForBone(child, name)) return found;
  }
  return nullptr;
}

void Player::awake() {
  coreGame = scene().findObjectOfType<CoreGame>();
  Ball = scene().findObjectOfType<pa::Ball>();
  animation_ = getComponent<Animation>();
  if (animation_) animation_->stop();
  temporallyUnselectable = false;
  smoke = gameObject().getComponentInChildren<ParticleSystem>();
  if (smoke) smoke->stop();
  if (auto* capsule = getComponent<CapsuleCollider>()) originalCapsuleHeight = capsule->height();
  // These names must match the ones start() gives to addEvent, since the clips call back by
  // string.
  registerReceiver("_eventPass", [this] { _eventPass(); });
  registerReceiver("_eventShoot", [this] { _eventShoot(); });
  registerReceiver("_eventTackle", [this] { _eventTackle(); });
  // The state the player begins in counts as already reported, so only later changes are logged.
  reportedState_ = state;
}

void Player::start() {
  // The figure's ground shadow stays: the renderer draws it for every figure. What goes dark
  // until used are the side's turbo effects.
  for (GameObject* fx : {turbo1, turbo2, mgla1, mgla2}) {
    if (fx) fx->setActive(false);
  }
  if (GameObject* keeper = scene().findWithTag("GoalKeeper_Opponent"))
    goalKeeperOponent = keeper->getComponent<GoalKeeper>();
  if (coreGame) {
    // The match's difficulty replaces these three values; without a CoreGame they keep what they
    // had.
    const DifficultyTuning& level = coreGame->tuning();
    speedOfOponentAttack = level.attackSpeed;
    speedOfOponent = level.chaseSpeed;
    periodTimeToWaitStole = level.goForBallAfter;
  }
  // Drawn once per player here, so team-mates differ in how near they come before shooting.
  randomDistanceToShoot = random().range(7.0f, 10.0f);
  altura = transform().position().y;
  hand_bone = SearchHierarchyForBone(&gameObject(), "Bip001 R Hand");
  headTransform = SearchHierarchyForBone(&gameObject(), "Bip001 Head");
  // The head's turn toward the ball is only ever seen: with no picture drawn it waits.
  headSeen_ = engine().picturesDrawn();
  capsuleCollider = getComponent<CapsuleCollider>();
  if (capsuleCollider) radiusCapsule = capsuleCollider->radius();
  players = scene().findGameObjectsWithTag("PlayerTeam1");
  oponents = scene().findGameObjectsWithTag("OponentTeam");
  resetPosition = transform().position();
  // Only the two teams' tags take their starting spot as their home position; for other objects
  // just resetPosition is set.
  if (gameObject().compareTag("PlayerTeam1") || gameObject().compareTag("OponentTeam")) {
    initialPosition = originalPosition = resetPosition;
  }
  if (Animation* a = anim()) {
    // The pace given to "running" lasts only until the first update, which sets it from the
    // acceleration every frame.
    const std::pair<const char*, float> speeds[] = {
        {"retroceder_bucle", 1.5f}, {"start-run", 1.0f}, {"arranque_balon", 1.0f}, {"running", 1.2f}, {"rest", 1.0f},
        {"change-direction", 1.3f}, {"tackle", 2.0f},    {"shoot", 1.5f},          {"shoot2", 3.0f},  {"pass", 2.0f},
    };
    for (const auto& [clip, speed] : speeds) a->setSpeed(clip, speed);
    a->addEvent("tackle", 0.5f, "_eventTackle");
    a->addEvent("shoot", 0.4f, "_eventShoot");
    a->addEvent("shoot2", 1.3f, "_eventShoot");
    a->addEvent("pass", 0.5f, "_eventPass");
    a->play("rest");
  }
  // The head's rest turn relative to the body: head tracking puts it back on top of the look.
  const quat head = headTransform ? headTransform->transform().rotation() : transform().rotation();
  // Taking the body's rotation out leaves an offset that holds whichever way the player faces.
  // Without a head bone it comes out as no turn at all.
  initialRotation = glm::inverse(transform().rotation()) * head;
}

bool Player::twoPlayers() const {
  return zmieniacztrybuny && zmieniacztrybuny->activeSelf();
}

bool Player::ownsBall() const {
  return Ball && Ball->owner == &gameObject();
}

bool Player::helped() const {
  return coreGame && coreGame->help;
}

// Compares against the last reported state, so a state set and replaced between two calls is never
// logged. The new state is remembered even while the log is inactive, so switching the log on
// later does not bring up an old change.
void Player::noteState() {
  if (state == reportedState_) return;
  reportedState_ = state;
  EventLog& events = engine().events();
  if (events.active()) events.emit("player_state", {{"player", gameObject().name()}, {"state", stateName(state)}});
}

void Player::update() {
  noteState();  // what the ball, the controller or a contact set since the last frame
  // Stamped on each frame of ownership, so after the ball is lost it still tells when the player
  // last had it.
  if (ownsBall()) heldBallAt_ = time().time();
  const float dt = time().deltaTime();
  // 1-2. The side's possession counts, the turbo they charge and the bars that show them.
  countPossession();
  if (ProgressBarBehaviour) ProgressBarBehaviour->procenty = posiadanieplayer;
  if (ProgressBarBehaviour1) ProgressBarBehaviour1->procenty1 = posiadanieoponent;
  // 3-6. Timers, the run dying out, the running clip's pace and stamina.
  timeToChangeOwnerAgain -= dt;
  // Falls by 1 per second, so a full run dies out within a second unless it is raised again.
  currentAcceleration = std::clamp(currentAcceleration - dt, 0.0f, 1.0f);
  // Gives a pace from 0.7 at a standstill to 1.7 at full acceleration; 0.5 gives 1.2.
  if (Animation* a = anim()) a->setSpeed("running", currentAcceleration + 0.7f);
  // Recovery is much faster than tiring: from the floor of 0.3 to full takes about 3.3 seconds
  // (0.7 / 0.21), while running at acceleration 1 costs only 0.02 per second.
  if (currentAcceleration < 0.1f) {
    stamina += 0.21f * dt;
  } else {
    stamina -= currentAcceleration / 50.0f * dt;
  }
  stamina = std::clamp(stamina, 0.3f, 1.0f);
  // 7. The state's behaviour.
  dispatch();
  // 8. Selectability after a pass or shot.
  timeToBeSelectable -= dt;
  // Recomputed every frame from the timer, so to keep a player unselectable set
  // timeToBeSelectable; a value written to the flag itself is lost here.
  temporallyUnselectable = timeToBeSelectable >= 0.0f;
  noteState();
}

void Player::dispatch() {
  switch (state) {
    case State::PREPARE_TO_KICK_OFF:
      if (Ball) {
        const vec3 pos = transform().position();
        const vec3 b = Ball->transform().position();
        // The ball's position at the player's own height, so the figure turns without tilting. The
        // length test below skips a ball right above or below, which gives no direction to look
        // in.
        const vec3 flat{b.x, pos.y, b.z};
        if (glm::length(flat - pos) > 1e-4f) transform().lookAt(flat);
      }
      break;
    case State::CONTROLLING:
      // The home side always takes the first person's controls; anyone else is steered by the
      // second person, and only while two play.
      if (gameObject().compareTag("PlayerTeam1")) {
        Case_Controlling();
      } else if (twoPlayers()) {
        controlStep(2);
      }
      break;
    case State::PASSING:
      stepPassing();
      break;
    case State::SHOOTING:
      stepShooting();
      break;
    case State::MOVE_AUTOMATIC:
      stepMoveAutomatic();
      break;
    case State::STOLE_BALL:
      stepStoleBall();
      break;
    case State::OPONENT_ATTACK:
      Case_Oponent_Attack();
      break;
    case State::TACKLE:
      stepTackle();
      break;
    case State::WAITING_FOR_PASS:
      stepWaitingForPass();
      break;
    case State::CELEBRATION:
      if (smoke) smoke->stop();
      if (Animation* a = anim()) a->play("win");
      break;
    case State::SAD:
      if (smoke) smoke->stop();
      if (Animation* a = anim()) a->play("lose");
      break;
    // These states have no work per frame here; whatever set them must also move the player on.
    case State::KICK_OFFER:
    case State::RESTING:
    case State::GO_ORIGIN:
    case State::ONE_STEP_BACK:
    case State::PICK_BALL:
    case State::CHANGE_DIRECTION:
    case State::SAQUE_BANDA:
    case State::SAQUE_CORNER:
      break;
  }
}

void Player::turnYaw(float degrees) {
  transform().rotate({0.0f, degrees, 0.0f}, Space::World);
}

// Steps along the current facing, so turn first. A non-null slot also receives the step as a
// world-space vector.
void Player::moveForward(float distance, vec3* slot) {
  const vec3 step = transform().forward() * distance;
  if (slot) *slot = step;
  transform().setPosition(transform().position() + step);
}

// Turns by a share of the remaining angle, so the turn slows as the target comes into line. At 90
// degrees off, q is 22.5: acceleration is multiplied by 0.875, and with quickness 1 a 0.02 s frame
// turns 6.75 degrees. The target's local x picks the side, positive being right.
void Player::TurnControlPlayer(const vec3& target, float quickness) {
  const vec3 to = target - transform().position();
  const float q = angle(to, transform().forward()) * 0.25f;
  currentAcceleration *= 1.0f - std::clamp(q / 180.0f, 0.0f, 0.5f);
  const float turn = q * time().deltaTime() * 15.0f * quickness;
  turnYaw(transform().inverseTransformPoint(target).x > 0.0f ? turn : -turn);
}

void Player::SelectWalkOrPlay(float result) {
  Animation* a = anim();
  if (!a) return;
  if (result > 0.5f) {
    // Tired running starts below 0.5 stamina but tired resting already below 0.6, so at 0.55 a
    // player runs normally and rests tired.
    a->crossFade(stamina < 0.5f ? "runtired" : "running");
  } else {
    a->crossFade("walk");
  }
}

void Player::Reposo() {
  if (Animation* a = anim()) a->crossFade(stamina < 0.6f ? "tired" : "rest");
}

void Player::restoreCapsule() {
  // Goes back to the height awake() read, so that must be taken before anything alters the
  // capsule.
  if (capsuleCollider) capsuleCollider->setHeight(originalCapsuleHeight);
}

}  // namespace pa
