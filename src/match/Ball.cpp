#include "match/Ball.h"

#include <cmath>
#include <vector>

#include "goalkeepers/GoalKeeper.h"
#include "match/CoreGame.h"
#include "match/RotateSelector.h"
#include "platform/ads/AdsService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EventLog.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/OnScreenJoystick.h"
#include "players/Player.h"

namespace pa {

namespace {
constexpr float kReselectSeconds = 0.5f;
constexpr float kFireSpeed = 17.6f;
constexpr float kMarkerLift = 0.1f;
// With help on the ring moves for a better placed team-mate only when that one is this much
// nearer the ball (units) and at most this share of the steered player's distance: a person
// who runs after the ball keeps the player under the ring.
constexpr float kRingMargin = 8.0f;
constexpr float kRingShare = 0.5f;
// ...and no sooner than this after the last move, so two players level with the ball never
// swap the ring back and forth.
constexpr float kRingHold = 5.0f;

float flatDistance(const GameObject& a, const vec3& b) {
  const vec3 d = a.transform().position() - b;
  return std::sqrt(d.x * d.x + d.z * d.z);
}

bool shown(const GameObject* o) {
  return o && o->activeSelf();
}
void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}
Player* playerOf(GameObject* o) {
  return o ? o->getComponent<Player>() : nullptr;
}

// The side an owner or a steered player plays for; nullptr for an object of neither side.
const char* sideOf(const GameObject& o) {
  if (o.compareTag("PlayerTeam1") || o.compareTag("GoalKeeper")) return "home";
  if (o.compareTag("OponentTeam") || o.compareTag("GoalKeeper_Opponent")) return "visiting";
  return nullptr;
}

// Calls the balls of a scene after each physics step, once that step's contacts and triggers
// have been told: the changes they made to possession are seen before the next step runs.
class BallWatch : public SceneSystem {
 public:
  explicit BallWatch(Scene& /*scene*/) {}
  void fixedStep(float /*dt*/) override {
    for (Ball* b : balls) b->reportChanges();
  }
  std::vector<Ball*> balls;
};

// States the selection must not take a steered player out of.
bool busy(Player::State s) {
  using S = Player::State;
  return s == S::PASSING || s == S::SHOOTING || s == S::PICK_BALL || s == S::CHANGE_DIRECTION || s == S::TACKLE ||
         s == S::WAITING_FOR_PASS;
}
}  // namespace

void Ball::awake() {
  // The watch must step after the physics world, so the world is made first.
  scene().system<PhysicsWorld>();
  scene().system<BallWatch>().balls.push_back(this);
  coreGame = scene().findObjectOfType<CoreGame>();
  for (std::size_t i = 0; i < pad_.size(); ++i) pad_[i] = input().key("joystick button " + std::to_string(i));
  isPassing = false;
  shadowBall = scene().findWithTag("ShadowBall");
  registerReceiver("Kickp1", [this] { Kickp1(); });
  registerReceiver("Kickp1Up", [this] { Kickp1Up(); });
  registerReceiver("Passp1", [this] { Passp1(); });
  registerReceiver("Kickp2", [this] { Kickp2(); });
  registerReceiver("Kickp2Up", [this] { Kickp2Up(); });
  registerReceiver("Passp2", [this] { Passp2(); });
  registerReceiver("MainMenu", [this] { MainMenu(); });
}

void Ball::start() {
  InitializeSdk();
  SetDelegates();
  owner = nullptr;
  bShootButton = false;
  bShootButton1 = false;
  show(shadowBall, false);
  blobPlayerSelected = scene().findWithTag("PlayerSelected");
  if (shown(zmieniacztrybu)) blobPlayerSelected2 = scene().findWithTag("PlayerSelected2");
  for (GameObject* fx : {ogien, blysk, blysk2, implozja, implozja2, dzwiekimplozji}) show(fx, false);
}

void Ball::InitializeSdk() {
  adsService(engine()).initialize();
}

void Ball::SetDelegates() {
  // The service outlives the match scene: its handlers hold the engine's log, not the ball.
  AdsService& ads = adsService(engine());
  Log* log = &engine().log();
  ads.onInterstitialEvent = [log](const std::string& what) { log->debug("Interstitial: " + what); };
  ads.onRewardedEvent = [log](const std::string& what) { log->debug("Rewarded: " + what); };
}

void Ball::ShowDefaultAd() {
  showInterstitialIfLoaded(engine());
}

void Ball::MainMenu() {
  ShowDefaultAd();
  // Leaving a paused match must not leave the title frozen.
  engine().time().setTimeScale(1.0f);
  engine().scenes().loadScene("MenuStart");
}

void Ball::Kickp1() {
  bShootButton = true;
}
void Ball::Kickp1Up() {
  pressiPhoneShootButtonEnded = true;
  bShootButton = false;
}
void Ball::Passp1() {
  bPassButton = true;
  passPressed1_ = true;
}
void Ball::Kickp2() {
  bShootButton1 = true;
}
void Ball::Kickp2Up() {
  pressiPhoneShootButtonEnded1 = true;
  bShootButton1 = false;
}
void Ball::Passp2() {
  bPassButton1 = true;
  passPressed2_ = true;
}

void Ball::readInput() {
  const Input& in = input();
  const float dt = time().deltaTime();
  // 1-3. Directions: the later button of an axis wins; a shown on-screen stick replaces them.
  fVertical = in.getKey(pad_[6]) ? -1.0f : 0.0f;
  if (in.getKey(pad_[5])) fVertical = 1.0f;
  fHorizontal = in.getKey(pad_[3]) ? 1.0f : 0.0f;
  if (in.getKey(pad_[4])) fHorizontal = -1.0f;
  if (shown(joystick1) && variableJoystick1) {
    fVertical = variableJoystick1->vertical();
    fHorizontal = variableJoystick1->horizontal();
  }
  fVertical1 = in.getKey(pad_[0]) ? -1.0f : 0.0f;
  if (in.getKey(pad_[7])) fVertical1 = 1.0f;
  fHorizontal1 = in.getKey(pad_[1]) ? 1.0f : 0.0f;
  if (in.getKey(pad_[2])) fHorizontal1 = -1.0f;
  if (shown(joystick2) && variableJoystick2) {
    fVertical1 = variableJoystick2->vertical();
    fHorizontal1 = variableJoystick2->horizontal();
  }
  // 4-5. Buttons; a shown on-screen shoot button takes over that side's gamepad shoot.
  // An on-screen pass press arrives before this read; it counts as held for this one frame so
  // the steered player, which reads after the ball, still sees it.
  bPassButton = in.getKey(pad_[11]) || passPressed1_;
  if (!shown(kick1)) bShootButton = in.getKey(pad_[10]);
  bPassButton1 = in.getKey(pad_[9]) || passPressed2_;
  passPressed1_ = false;
  passPressed2_ = false;
  if (!shown(kick2)) bShootButton1 = in.getKey(pad_[8]);
  // 6. Release latches, only for the holder who charged the shot. With nobody holding the ball
  // there is no such holder; latching then would fire the next shot on its press.
  if (!shown(kick1) && in.getKeyUp(pad_[10]) && owner && playerPressing_ == owner) pressiPhoneShootButtonEnded = true;
  if (!shown(kick2) && in.getKeyUp(pad_[8]) && owner && playerPressing1_ == owner) pressiPhoneShootButtonEnded1 = true;
  // 7. Hold times. A new charge drops a release latched before it (side 2's starts set), so
  // the shot always waits for the release of the charge it measures.
  if (bShootButton && !shootWasHeld1_) pressiPhoneShootButtonEnded = false;
  if (bShootButton1 && !shootWasHeld2_) pressiPhoneShootButtonEnded1 = false;
  shootWasHeld1_ = bShootButton;
  shootWasHeld2_ = bShootButton1;
  if (bShootButton) {
    if (owner) playerPressing_ = owner;
    timeShootButtonPressed += dt;
  } else {
    timeShootButtonPressed = 0.0f;
  }
  if (bShootButton1) {
    if (owner) playerPressing1_ = owner;
    timeShootButtonPressed1 += dt;
  } else {
    timeShootButtonPressed1 = 0.0f;
  }
}

void Ball::update() {
  readInput();
  if (!coreGame) return;
  if (coreGame->state == CoreGame::InGameState::TRAINING) {
    if (!coreGame->players.empty()) {
      inputPlayer = coreGame->players.front();
      if (blobPlayerSelected) {
        blobPlayerSelected->transform().setPosition(inputPlayer->transform().position() + vec3(0, kMarkerLift, 0));
      }
    }
    if (shown(zmieniacztrybu) && !coreGame->oponents.empty()) {
      inputPlayer2 = coreGame->oponents.front();
      if (blobPlayerSelected2) {
        blobPlayerSelected2->transform().setPosition(inputPlayer2->transform().position() + vec3(0, kMarkerLift, 0));
      }
    }
  }
  if (coreGame->state == CoreGame::InGameState::PLAYING) {
    selectSide(coreGame->players, "PlayerTeam1", inputPlayer, lastInputPlayer, lastCandidatePlayer, blobPlayerSelected,
               false);
    if (shown(zmieniacztrybu)) {
      selectSide(coreGame->oponents, "OponentTeam", inputPlayer2, lastInputPlayer2, lastCandidatePlayer2,
                 blobPlayerSelected2, true);
    } else if (!owner || owner->compareTag("PlayerTeam1")) {
      selectChaser();
    }
  }
}

GameObject* Ball::nearest(const std::vector<GameObject*>& team, float startDistance, bool skipBusyChasers) {
  GameObject* best = nullptr;
  float bestDistance = startDistance;
  for (GameObject* o : team) {
    Player* p = playerOf(o);
    if (!p || p->temporallyUnselectable) continue;
    if (skipBusyChasers) {
      if (p->state == Player::State::TACKLE || p->state == Player::State::WAITING_FOR_PASS) continue;
      p->SetState(Player::State::MOVE_AUTOMATIC);
    }
    // Measured in the ball's own frame; only strictly nearer replaces, so ties go to the first.
    const float d = glm::length(transform().inverseTransformPoint(o->transform().position()));
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  return best;
}

void Ball::selectSide(const std::vector<GameObject*>& team, const char* tag, GameObject*& steered,
                      GameObject*& lastSteered, GameObject*& lastCandidate, GameObject* marker, bool secondSide) {
  if (coreGame && coreGame->help) {
    selectHelped(team, tag, steered, lastSteered, lastCandidate, marker, secondSide);
    return;
  }
  lastSteered = steered;
  GameObject* candidate = nearest(team, 1000000.0f, false);
  // One timer serves both sides, so with two people it grows twice per frame and runs out
  // about every 0.25 s. The sides take those turns in alternation: each person's selection
  // then changes about every 0.5 s, as it does for a lone person.
  timeToSelectAgain += time().deltaTime();
  const bool myTurn = !shown(zmieniacztrybu) || side2ReselectsNext_ == secondSide;
  if (timeToSelectAgain > kReselectSeconds && myTurn) {
    steered = candidate;
    timeToSelectAgain = 0.0f;
    if (shown(zmieniacztrybu)) side2ReselectsNext_ = !secondSide;
  } else {
    candidate = lastCandidate;
  }
  lastCandidate = candidate;
  placeRing(steered, candidate, tag, marker, secondSide);
}

void Ball::placeRing(GameObject* steered, GameObject* shownOn, const char* tag, GameObject* marker, bool secondSide) {
  if (!steered || !shownOn || !steered->compareTag(tag)) return;
  if (marker) {
    marker->transform().setPosition(shownOn->transform().position() + vec3(0, kMarkerLift, 0));
    if (secondSide) {
      if (auto* sel = marker->getComponent<RotateSelector1>()) sel->player1 = playerOf(steered);
    } else if (auto* sel = marker->getComponent<RotateSelector>()) {
      sel->player = playerOf(steered);
    }
  }
  Player* p = playerOf(steered);
  if (p && !busy(p->state)) p->SetState(Player::State::CONTROLLING);
}

void Ball::selectHelped(const std::vector<GameObject*>& team, const char* tag, GameObject*& steered,
                        GameObject*& lastSteered, GameObject*& lastCandidate, GameObject* marker, bool secondSide) {
  lastSteered = steered;
  const int side = secondSide ? 1 : 0;
  const float dt = time().deltaTime();
  ringAge_[side] += dt;
  ringLook_[side] += dt;
  GameObject* next = steered;
  const Player* current = steered && steered->compareTag(tag) ? playerOf(steered) : nullptr;
  if (owner && owner->compareTag(tag)) {
    // A team-mate has the ball (a pass arrived, a tackle won it): the ring goes with it.
    next = owner;
  } else if (!current) {
    next = nearest(team, 1000000.0f, false);
  } else if (ringLook_[side] > kReselectSeconds) {
    ringLook_[side] = 0.0f;
    GameObject* candidate = nearest(team, 1000000.0f, false);
    if (candidate && candidate != steered) {
      const vec3 at = transform().position();
      const float mine = flatDistance(*steered, at);
      const float theirs = flatDistance(*candidate, at);
      // Also one that has just shot keeps the ring: the person runs after the shot with it.
      if (ringAge_[side] >= kRingHold && mine - theirs > kRingMargin && theirs < mine * kRingShare) next = candidate;
    }
  }
  if (next && next != steered) {
    steered = next;
    ringAge_[side] = 0.0f;
  }
  lastCandidate = steered;
  placeRing(steered, steered, tag, marker, secondSide);
}

void Ball::selectChaser() {
  if (GameObject* chaser = nearest(coreGame->oponents, 100000.0f, true)) {
    playerOf(chaser)->SetState(Player::State::STOLE_BALL);
  }
}

void Ball::onDestroy() {
  if (auto* watch = scene().findSystem<BallWatch>()) std::erase(watch->balls, this);
}

void Ball::reportChanges() {
  EventLog& events = engine().events();
  if (owner != reportedOwner_) {
    reportedOwner_ = owner;
    if (events.active()) {
      const char* side = owner ? sideOf(*owner) : nullptr;
      if (!owner) {
        events.emit("possession", {{"player", nullptr}});
      } else if (side) {
        events.emit("possession", {{"player", owner->name()}, {"side", side}});
      } else {
        events.emit("possession", {{"player", owner->name()}});
      }
    }
  }
  GameObject* const steered[2] = {inputPlayer, inputPlayer2};
  for (int i = 0; i < 2; ++i) {
    if (steered[i] == reportedSteered_[i]) continue;
    reportedSteered_[i] = steered[i];
    if (!events.active()) continue;
    const char* side = i == 0 ? "home" : "visiting";
    if (steered[i]) {
      events.emit("select", {{"side", side}, {"player", steered[i]->name()}});
    } else {
      events.emit("select", {{"side", side}, {"player", nullptr}});
    }
  }
}

void Ball::lateUpdate() {
  reportChanges();
  if (!shadowBall) return;
  const vec3 p = transform().position();
  shadowBall->transform().setPosition({p.x, 0.1f, p.z});
  shadowBall->transform().setRotation(quat(1, 0, 0, 0));
}

void Ball::fixedUpdate() {
  const float dt = time().deltaTime();
  show(ogien, dispSpeed > kFireSpeed);
  Player* carrier = owner && !owner->getComponent<GoalKeeper>() ? owner->getComponent<Player>() : nullptr;
  auto* body = getComponent<Rigidbody>();

  // Dribble: the ball rolls just in front of the carrier's feet.
  if (carrier && carrier->state != Player::State::TACKLE) {
    if (carrier->currentAcceleration > 0.1f) {
      transform().rotate(owner->transform().right() * carrier->currentAcceleration * 20.0f, Space::World);
    } else if (body) {
      body->setAngularVelocity(vec3(0.0f));
    }
    const vec3 target = owner->transform().position() + owner->transform().forward() * 0.8f;
    const vec3 pos = transform().position();
    transform().setPosition(pos + 0.2f * (target - pos));
    if (auto* capsule = owner->getComponent<CapsuleCollider>())
      capsule->setHeight(carrier->originalCapsuleHeight * 0.5f);
  }

  if (carrier) {
    using S = Player::State;
    const bool releasing = carrier->state == S::PASSING || carrier->state == S::SHOOTING;
    show(blysk, owner->compareTag("PlayerTeam1") && !releasing);
    show(blysk2, owner->compareTag("OponentTeam") && !releasing);

    // Implosion: once when the home side first has the ball, then at each change of side. Each
    // side's burst shows for its first 2 s with the ball (set once a step, not shown and then
    // hidden again).
    if (owner->compareTag("OponentTeam")) {
      show(implozja, czekaczblysku + dt <= 2.0f);
      if (czekaczrutyny > 1.0f) {
        czekaczrutyny = 0.0f;
        startRoutine("implosion", implosion());
      }
      czekaczblysku += dt;
    } else {
      show(implozja, false);
      czekaczblysku = 0.0f;
    }
    if (owner->compareTag("PlayerTeam1")) {
      show(implozja2, czekaczblysku2 + dt <= 2.0f);
      if (czekaczrutyny < 1.0f) {
        czekaczrutyny = 2.0f;
        startRoutine("implosion", implosion());
      }
      czekaczblysku2 += dt;
    } else {
      show(implozja2, false);
      czekaczblysku2 = 0.0f;
    }
  }

  if (isPassing && passingDest && body) {
    body->addForce((passingDest->transform().position() - transform().position()) * 2.5f, ForceMode::Force);
  }
  const vec3 pos = transform().position();
  dispSpeed = dt > 0.0f ? glm::length(pos - lastPosition) / dt : 0.0f;
  lastPosition = pos;
}

Steps Ball::implosion() {
  return Steps().then([this] { show(dzwiekimplozji, true); }).wait(2.0f).then([this] { show(dzwiekimplozji, false); });
}

void Ball::onCollisionEnter(const Collision& c) {
  if (c.gameObject && c.gameObject->compareTag("Scenary") && owner && !c.contacts.empty()) {
    // A carried ball is pushed back out of walls and boards.
    const auto* sphere = getComponent<SphereCollider>();
    const float radius = sphere ? sphere->radius() : 0.0f;
    transform().setPosition(transform().position() + c.contacts.front().normal * (1.5f * radius));
  }
  if (c.relativeSpeed > 1.0f) {
    if (auto* audio = getComponent<AudioSource>()) {
      audio->setVolume(c.relativeSpeed / 30.0f);
      audio->play();
    }
  }
}

}  // namespace pa
