/*
 * Runs a goalkeeper as a state machine: update() makes one step for the current state, and
 * lateUpdate() then corrects the position, clears space around a held ball and reports what
 * changed. A resting keeper comes out when a loose or enemy ball is near, and one sent back walks
 * to its spot and rests again. Both kinds of run share `currentAcceleration`, which update()
 * drains, runStep() feeds and turning cuts. start() must come first, since it takes the height,
 * spot and head rotation that the later steps rely on.
 */
#include "goalkeepers/GoalKeeper.h"

#include <algorithm>

#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/Goal.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "players/Player.h"

namespace pa {

namespace {
// Used twice: start() hangs the landing event on these clips, and diving() looks for them when
// there is no CoreGame to ask.
constexpr const char* kDiveClips[] = {"gk_clear_right_up", "gk_clear_right_down", "gk_clear_left_up",
                                      "gk_clear_left_down"};
// The landing thud of every dive.
constexpr float kHitGroundAt = 0.6f;
// Turning: degrees per second per degree of the quarter angle.
constexpr float kTurnRate = 25.0f;
// The head looks at a point this far above the ball.
constexpr float kHeadAimLift = 1.0f;
// The goal line lies this far in front of the goal volume's face toward the pitch.
constexpr float kGoalLineAhead = 0.2f;
}  // namespace

// The switch has no default, so a compiler can warn about a state added without a name. The last
// return is only for a value outside the enum.
const char* GoalKeeper::stateName(State s) {
  switch (s) {
    case State::RESTING:
      return "RESTING";
    case State::GO_ORIGIN_GOALKEEPER:
      return "GO_ORIGIN_GOALKEEPER";
    case State::STOLE_BALL:
      return "STOLE_BALL";
    case State::GET_BALL:
      return "GET_BALL";
    case State::GET_BALL_DOWN:
      return "GET_BALL_DOWN";
    case State::GET_BALL_UP:
      return "GET_BALL_UP";
    case State::UP_WITH_BALL:
      return "UP_WITH_BALL";
    case State::PASS_HAND:
      return "PASS_HAND";
    case State::SAQUE_PUERTA:
      return "SAQUE_PUERTA";
    case State::JUMP_LEFT:
      return "JUMP_LEFT";
    case State::JUMP_RIGHT:
      return "JUMP_RIGHT";
    case State::JUMP_LEFT_RASO:
      return "JUMP_LEFT_RASO";
    case State::JUMP_RIGHT_RASO:
      return "JUMP_RIGHT_RASO";
  }
  return "UNKNOWN";
}

// Searches depth first, starting with the object itself, and returns the first match in child
// order, or null when there is none.
GameObject* GoalKeeper::SearchHierarchyForBone(GameObject* current, std::string_view name) {
  if (!current) return nullptr;
  if (current->name() == name) return current;
  for (GameObject* child : current->children()) {
    if (GameObject* found = SearchHierarchyForBone(child, name)) return found;
  }
  return nullptr;
}

void GoalKeeper::awake() {
  registerReceiver("_eventHitGround", [this] { _eventHitGround(); });
  smoke = gameObject().getComponentInChildren<ParticleSystem>();
  // Stopped until runStep() starts it with the first run.
  if (smoke) smoke->stop();
}

void GoalKeeper::start() {
  // References set beforehand are kept; only empty ones are looked up in the scene.
  if (!coreGame) coreGame = scene().findObjectOfType<CoreGame>();
  if (!Ball) Ball = scene().findObjectOfType<pa::Ball>();
  // lateUpdate() puts the keeper back to this height every frame.
  altura = transform().position().y;
  hand_bone = SearchHierarchyForBone(&gameObject(), "Bip001 R Hand");
  headTransform = SearchHierarchyForBone(&gameObject(), "Bip001 Head");
  // The head's turn toward the ball is only ever seen: with no picture drawn it waits.
  headSeen_ = engine().picturesDrawn();
  capsuleCollider = getComponent<CapsuleCollider>();
  if (capsuleCollider) radiusCapsule = capsuleCollider->radius();
  initial_Position = transform().position();
  state = State::RESTING;
  // Set along with the state, so that the first report() does not log a change that never
  // happened.
  reportedState_ = state;
  if (Animation* a = anim()) {
    // The ball sits in the hand: it stays posed when no picture is drawn. (A head's pose only
    // feeds the head's own turn toward the ball, which nothing else reads.)
    if (hand_bone) a->keepPosed(*hand_bone);
    a->setSpeed("running", 1.0f);
    for (const char* clip : kDiveClips) {
      a->setSpeed(clip, 1.0f);
      // The event reaches _eventHitGround() through the receiver registered in awake(), so the
      // name must be the same in both places.
      if (a->hasClip(clip)) a->addEvent(clip, kHitGroundAt, "_eventHitGround");
    }
  }
  const quat head = headTransform ? headTransform->transform().rotation() : quat(1, 0, 0, 0);
  initialRotation = transform().rotation() * head;
  headRest_ = glm::inverse(transform().rotation()) * initialRotation;
  // Both lists are taken once. Later clearSpace() has to pass over players that were destroyed or
  // switched off, and players added afterwards are not in them.
  players = scene().findGameObjectsWithTag("PlayerTeam1");
  oponents = scene().findGameObjectsWithTag("OponentTeam");
}

void GoalKeeper::update() {
  const float dt = time().deltaTime();
  // Drains 1 per second while runStep() adds accelerationValue per second, so a run gains speed
  // only by the difference. The clamp comes before the step, so the value may pass 1 slightly
  // until the next frame.
  currentAcceleration = std::clamp(currentAcceleration - dt, 0.0f, 1.0f);
  // Gives a playback speed from 0.7 at a standstill to 1.7 at full run.
  if (Animation* a = anim()) a->setSpeed("running", currentAcceleration + 0.7f);
  switch (state) {
    case State::RESTING:
      stepResting();
      break;
    case State::GO_ORIGIN_GOALKEEPER:
      stepGoOrigin(dt);
      break;
    case State::STOLE_BALL:
      stepStoleBall(dt);
      break;
    case State::GET_BALL:
    case State::GET_BALL_DOWN:
    case State::GET_BALL_UP:
      stepGetBall(state);
      break;
    case State::UP_WITH_BALL:
      stepUpWithBall(dt);
      break;
    case State::PASS_HAND:
      stepPassHand();
      break;
    // update() neither moves the keeper in this state nor leaves it.
    case State::SAQUE_PUERTA:
      break;
    case State::JUMP_LEFT:
    case State::JUMP_RIGHT:
    case State::JUMP_LEFT_RASO:
    case State::JUMP_RIGHT_RASO:
      stepDive(state, dt);
      break;
  }
}

// The order counts: the keeper is first moved out of the net and set upright, then the others are
// pushed away from that final place, and the report comes last so that it sees the state the frame
// ends with.
void GoalKeeper::lateUpdate() {
  if (headTransform && Ball && headSeen_) {
    const vec3 ball = Ball->transform().position();
    // A ball behind the keeper leaves the head to the animation, so it does not twist backwards.
    if (transform().inverseTransformPoint(ball).z > 0.0f) {
      const vec3 aim = ball + vec3(0.0f, kHeadAimLift, 0.0f) - headTransform->transform().position();
      // The right factor applies first: the head's rest rotation, then the turn toward the ball.
      // With no direction to aim in, the head looks the way the body faces.
      headTransform->transform().setRotation(lookRotation(safeNormalize(aim, transform().forward())) * headRest_);
    }
  }
  const bool holds = holdsBall();
  if (holds) stepOutOfNet(time().deltaTime());
  vec3 p = transform().position();
  p.y = altura;
  transform().setPosition(p);
  // Keeps only the turn about the vertical axis, so a lookAt() at something higher or lower cannot
  // leave the keeper leaning.
  transform().setEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
  if (throwClearFor_ > 0.0f && Ball) {
    // Until the thrown ball is out of the circle, or somebody has it, or time is up.
    throwClearFor_ -= time().deltaTime();
    const vec3 off = Ball->transform().position() - transform().position();
    const bool out = glm::length(vec2(off.x, off.z)) >= kClearSpace;
    const bool taken = Ball->owner && Ball->owner != &gameObject();
    // A ball back in this keeper's hands also ends the countdown; `holds` alone then keeps the
    // space clear.
    if (out || taken || holds) throwClearFor_ = 0.0f;
  }
  // While the ball is held everyone is kept away; after the throw only the other side is, so team
  // mates may come near again.
  if (holds || throwClearFor_ > 0.0f) clearSpace(holds);
  report();
}

// Slides a keeper holding the ball forward along the goal's axis until it stands kOutOfNet in
// front of the line. With a box centred at 0 and 2 deep, the face is at 1, the line at 1.2 and the
// wanted depth 1.2 + kOutOfNet. Without a goal or its box nothing moves.
void GoalKeeper::stepOutOfNet(float dt) {
  const auto* box = goal ? goal->getComponent<BoxCollider>() : nullptr;
  if (!box) return;
  const Transform& g = goal->transform();
  // The goal's forward axis points out of the net toward the pitch; its front face lies a
  // little behind the line.
  const float front = box->center().z + box->size().z * 0.5f;
  const float z = g.inverseTransformPoint(transform().position()).z;
  const float wanted = front + kGoalLineAhead + kOutOfNet;
  if (z >= wanted) return;
  // The smaller of the two avoids both a jump in one frame and a step past the wanted depth.
  const float step = std::min(wanted - z, kReturnSpeed * dt);
  transform().setPosition(transform().position() + g.forward() * step);
}

// Sets each player inside the circle straight onto its edge, in the direction they already stand
// in. Heights are left out of the distance and kept as they are.
void GoalKeeper::clearSpace(bool teamMatesToo) {
  const vec3 me = transform().position();
  const bool home = gameObject().compareTag("GoalKeeper");
  for (const std::vector<GameObject*>* side : {&players, &oponents}) {
    // `players` are the home keeper's own side and `oponents` the visiting keeper's, so which list
    // is skipped depends on the keeper's tag.
    if (!teamMatesToo && side == (home ? &players : &oponents)) continue;
    for (GameObject* o : *side) {
      if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
      Transform& t = o->transform();
      const vec3 at = t.position();
      const vec3 away{at.x - me.x, 0.0f, at.z - me.z};
      if (glm::length(away) >= kClearSpace) continue;
      // A player exactly on the keeper's spot has no direction to be pushed in and goes out along
      // the keeper's forward axis.
      const vec3 out = safeNormalize(away, transform().forward()) * kClearSpace;
      t.setPosition({me.x + out.x, at.y, me.z + out.z});
    }
  }
}

// Compares once a frame, so a state entered and left within the same frame is not logged.
void GoalKeeper::report() {
  EventLog& log = engine().events();
  if (state != reportedState_) {
    reportedState_ = state;
    log.emit("keeper_state", {{"keeper", gameObject().name()}, {"state", stateName(state)}});
  }
  // A catch is told once the frame keeps it: the call back to goal can undo it at once.
  const bool holding = state == State::GET_BALL || state == State::GET_BALL_DOWN || state == State::GET_BALL_UP ||
                       state == State::UP_WITH_BALL || state == State::PASS_HAND;
  if (pendingBand_ && holding) {
    log.emit("catch", {{"keeper", gameObject().name()}, {"band", pendingBand_}});
    if (pendingSave_) log.emit("save", {{"keeper", gameObject().name()}, {"side", side()}, {"how", "catch"}});
  }
  // Cleared whether it was told or not, so a catch undone in this frame cannot turn up in a later
  // one.
  pendingBand_ = nullptr;
  pendingSave_ = false;
}

// ---- guard, walk back, come out ----

void GoalKeeper::stepResting() {
  if (smoke) smoke->stop();
  uprightCapsule();
  if (!playing("gk_guard_rest")) play("gk_guard_rest");
  if (!Ball) return;
  const vec3 ball = Ball->transform().position();
  const vec3 me = transform().position();
  // The target takes the keeper's own height, so the keeper turns without tilting toward a high or
  // low ball.
  transform().lookAt({ball.x, me.y, ball.z});
  // This distance includes height, so a ball high overhead may still count as too far to come out
  // for.
  if (glm::length(ball - me) >= kComeOutDistance) return;
  GameObject* owner = Ball->owner;
  const bool attacker = owner && ((owner->compareTag("OponentTeam") && gameObject().compareTag("GoalKeeper")) ||
                                  (owner->compareTag("PlayerTeam1") && gameObject().compareTag("GoalKeeper_Opponent")));
  // A loose ball brings the keeper out as an attacker's does; one owned by a team mate does not.
  if (attacker || !owner) {
    play("rest");
    state = State::STOLE_BALL;
  }
}

// Walks the keeper back to its starting spot, first giving up a ball it owns, and rests once it is
// near enough.
void GoalKeeper::stepGoOrigin(float dt) {
  if (Ball) {
    // A ball held by the other keeper stays in its hands; any other ball is let go, and a
    // keeper sent back with the ball in its hands (mid-throw) no longer owns it.
    GameObject* owner = Ball->owner;
    const bool otherKeeperHolds = owner && owner != &gameObject() && owner->getComponent<GoalKeeper>();
    // Ending the kinematic state gives the ball back to the physics, which could not move it while
    // it was held.
    if (Rigidbody* body = ballBody(); body && !otherKeeperHolds) body->setKinematic(false);
    if (ownsBall()) Ball->owner = nullptr;
  }
  if (capsuleCollider) capsuleCollider->setCenter({0.0f, kUprightCentreY, 0.0f});
  SelectWalkOrPlay(currentAcceleration);
  // Measured before this frame's move, so an arrival is noticed one frame later.
  const vec3 toSpot = transform().inverseTransformPoint(initial_Position);
  // A dive still playing keeps its direction; turning starts once it is over.
  if (!diving()) TurnControlPlayer(initial_Position);
  // The move follows the keeper's facing and not the line to the spot, so it is the turning that
  // brings the keeper there.
  transform().setPosition(transform().position() + transform().forward() * (kReturnSpeed * dt * currentAcceleration));
  runStep(dt);
  if (glm::length(toSpot) < kBackAtSpot) state = State::RESTING;
}

// Without a CoreGame the factor is 0: the keeper turns and plays its running clips but gains no
// ground.
float GoalKeeper::advanceFactor() const {
  if (!coreGame) return 0.0f;
  const DifficultyTuning& level = coreGame->tuning();
  return playsForComputer() ? level.computerKeeperAdvance : level.personKeeperAdvance;
}

// The home keeper never counts as the computer's. The visiting one does unless two people play,
// and also when there is no CoreGame.
bool GoalKeeper::playsForComputer() const {
  return gameObject().compareTag("GoalKeeper_Opponent") && !(coreGame && coreGame->twoPeople());
}

void GoalKeeper::stepStoleBall(float dt) {
  if (capsuleCollider) capsuleCollider->setCenter({0.0f, kUprightCentreY, 0.0f});
  SelectWalkOrPlay(currentAcceleration);
  if (!Ball) return;
  vec3 target = Ball->transform().position();
  if (GameObject* owner = Ball->owner) {
    // Cut off a running dribbler; a keeper holding the ball does not run.
    const Player* carrier = owner->getComponent<Player>();
    // Aims ahead of the ball by the carrier's own acceleration: at 0.8 the target lies 0.8 units
    // further along the way the carrier faces. An owner that is not a Player adds nothing.
    target += owner->transform().forward() * (carrier ? carrier->currentAcceleration : 0.0f);
  }
  TurnControlPlayer(target);
  transform().setPosition(transform().position() +
                          transform().forward() * (advanceFactor() * dt * currentAcceleration));
  runStep(dt);
}

void GoalKeeper::runStep(float dt) {
  if (smoke && !smoke->isPlaying()) smoke->play();
  // Added after the caller has moved the keeper, so the gain counts from the next frame.
  currentAcceleration += accelerationValue * dt;
}

// Turns toward the target, faster the further off it is, and slows the run for it. At 90 degrees
// off, h is 22.5: the acceleration falls to 87.5 percent in that call and the keeper turns at
// 562.5 degrees per second.
void GoalKeeper::TurnControlPlayer(const vec3& target) {
  const float a = angle(target - transform().position(), transform().forward());
  const float h = a / 4.0f;
  currentAcceleration *= 1.0f - std::clamp(h / 180.0f, 0.0f, 0.5f);
  // A target straight behind has x = 0 and counts as the negative side, so the keeper still turns
  // and does not get stuck facing away.
  const float side = transform().inverseTransformPoint(target).x > 0.0f ? 1.0f : -1.0f;
  transform().rotate({0.0f, side * h * time().deltaTime() * kTurnRate, 0.0f}, Space::Self);
}

void GoalKeeper::SelectWalkOrPlay(float result) {
  play(result > 0.5f ? "running" : "walk");
}

// ---- shared helpers ----

bool GoalKeeper::diving() const {
  // With a CoreGame its answer stands alone; the clips are looked at only without one.
  if (coreGame) return coreGame->CheckIfGKisFlying(this);
  const Animation* a = anim();
  return a && std::any_of(std::begin(kDiveClips), std::end(kDiveClips), [a](const char* c) { return a->isPlaying(c); });
}

const char* GoalKeeper::side() const {
  return gameObject().compareTag("GoalKeeper") ? "home" : "visiting";
}

Animation* GoalKeeper::anim() const {
  return getComponent<Animation>();
}

Rigidbody* GoalKeeper::ballBody() const {
  return Ball ? Ball->getComponent<Rigidbody>() : nullptr;
}

bool GoalKeeper::ownsBall() const {
  return Ball && Ball->owner == &gameObject();
}

// Owning the ball is not enough: the state must also be one with the ball in the hands. This
// decides whether lateUpdate() moves the keeper out of the net and pushes team mates away too.
bool GoalKeeper::holdsBall() const {
  if (!ownsBall()) return false;
  switch (state) {
    case State::GET_BALL:
    case State::GET_BALL_DOWN:
    case State::GET_BALL_UP:
    case State::UP_WITH_BALL:
      return true;
    case State::PASS_HAND: {
      const Rigidbody* body = ballBody();
      return body && body->isKinematic();  // let go once the throw has left the hand
    }
    case State::JUMP_LEFT:
    case State::JUMP_RIGHT:
    case State::JUMP_LEFT_RASO:
    case State::JUMP_RIGHT_RASO:
      // In a dive the ball counts as held only while this flag is set.
      return despeje;
    default:
      return false;
  }
}

void GoalKeeper::play(std::string_view clip) {
  if (Animation* a = anim()) a->play(clip);
}

bool GoalKeeper::playing(std::string_view clip) const {
  const Animation* a = anim();
  return a && a->isPlaying(clip);
}

void GoalKeeper::holdBallAtHand(float offset) {
  if (!Ball) return;
  // Brings the bones up to date before the hand is read, or the ball would be placed at an older
  // pose.
  if (Animation* a = anim()) a->pose();
  // Without a hand bone the ball sits at chest height.
  const vec3 hand =
      hand_bone ? hand_bone->transform().position() : transform().position() + vec3(0.0f, kChestHeight, 0.0f);
  Ball->transform().setPosition(hand + transform().forward() * offset);
  if (hand_bone) Ball->transform().setRotation(hand_bone->transform().rotation());
  // A ball in the hands keeps no speed of its own for the throw to inherit.
  if (Rigidbody* body = ballBody()) body->setVelocity(vec3(0.0f));
}

void GoalKeeper::ballAtHand() {
  holdBallAtHand(0.0f);
}

void GoalKeeper::faceCentre() {
  if (centro_campo) transform().lookAt(centro_campo->transform().position());
}

// stepResting() calls this every frame, so whatever shape another state left the capsule in is put
// right.
void GoalKeeper::uprightCapsule() {
  if (!capsuleCollider) return;
  capsuleCollider->setDirection(1);
  capsuleCollider->setCenter({0.0f, kUprightCentreY, 0.0f});
}

void GoalKeeper::_eventHitGround() {
  if (auto* audio = getComponent<AudioSource>()) {
    // Set on each landing, so the same source may play other sounds in between.
    audio->clip = hitGround;
    audio->play();
  }
}

}  // namespace pa
