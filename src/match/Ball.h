#pragma once
// The match ball and the hub of a match: who has it (`owner`), both sides' input block, the
// choice of the player each person steers, the dribble glue, the pass pull and its effects.
#include <cstdint>
#include <string>
#include <vector>

#include <array>

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"

namespace pa {

class CoreGame;
class OnScreenJoystick;

class Ball : public Component {
 public:
  GameObject* owner = nullptr;
  GameObject* blysk = nullptr;
  GameObject* dzwiekimplozji = nullptr;
  GameObject* implozja = nullptr;
  GameObject* implozja2 = nullptr;
  GameObject* blysk2 = nullptr;
  GameObject* ogien = nullptr;
  GameObject* inputPlayer = nullptr;
  GameObject* inputPlayer2 = nullptr;
  GameObject* lastInputPlayer = nullptr;
  GameObject* lastInputPlayer2 = nullptr;
  GameObject* shadowBall = nullptr;
  GameObject* blobPlayerSelected = nullptr;
  GameObject* blobPlayerSelected2 = nullptr;
  float timeToSelectAgain = 0.0f;
  GameObject* lastCandidatePlayer = nullptr;
  GameObject* lastCandidatePlayer2 = nullptr;
  float fHorizontal = 0.0f;
  float fVertical = 0.0f;
  float fHorizontal1 = 0.0f;
  float fVertical1 = 0.0f;
  bool bPassButton = false;
  bool bShootButton = false;
  bool bPassButton1 = false;
  bool bShootButton1 = false;
  bool pressiPhoneShootButton = false;
  bool pressiPhonePassButton = false;
  bool pressiPhoneShootButtonEnded = false;
  bool pressiPhoneShootButtonEnded1 = true;
  CoreGame* coreGame = nullptr;
  float timeShootButtonPressed = 0.0f;
  float timeShootButtonPressed1 = 0.0f;
  bool isPassing = false;
  GameObject* passingDest = nullptr;
  vec3 lastPosition{0.0f};
  float dispSpeed = 0.0f;
  GameObject* zmieniacztrybu = nullptr;
  float czekaczblysku = 0.0f;
  float czekaczblysku2 = 0.0f;
  float czekaczrutyny = 0.0f;
  OnScreenJoystick* variableJoystick1 = nullptr;
  OnScreenJoystick* variableJoystick2 = nullptr;
  GameObject* joystick1 = nullptr;
  GameObject* joystick2 = nullptr;
  GameObject* kick1 = nullptr;
  GameObject* kick2 = nullptr;

  GameObject* playerPressing() const { return playerPressing_; }
  void setPlayerPressing(GameObject* p) { playerPressing_ = p; }
  GameObject* playerPressing1() const { return playerPressing1_; }
  void setPlayerPressing1(GameObject* p) { playerPressing1_ = p; }

  // Called once per second by the controller in online matches; nothing to do offline.
  void SetTime() {}

  // Bound to the on-screen buttons' press and release.
  void Kickp1();
  void Kickp1Up();
  void Passp1();
  void Kickp2();
  void Kickp2Up();
  void Passp2();
  // A menu button of the match screen: an interstitial, then the title.
  void MainMenu();
  void ShowDefaultAd();
  void InitializeSdk();
  void SetDelegates();

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;
  void onDestroy() override;

  // Reports changes of `owner`, `inputPlayer` and `inputPlayer2` since the last look as
  // `possession` and `select` events. The ball looks after each physics step's contacts and
  // after the frame's updates; whoever made the change, one change gives one event.
  void reportChanges();

 private:
  void readInput();
  GameObject* nearest(const std::vector<GameObject*>& team, float startDistance, bool chaserSearch);
  void selectSide(const std::vector<GameObject*>& team, const char* tag, GameObject*& steered, GameObject*& lastSteered,
                  GameObject*& lastCandidate, GameObject* marker, bool secondSide);
  // The newcomer's help: the ring stays with one player until a team-mate takes the ball or
  // another is clearly nearer to it.
  void selectHelped(const std::vector<GameObject*>& team, const char* tag, GameObject*& steered,
                    GameObject*& lastSteered, GameObject*& lastCandidate, GameObject* marker, bool secondSide);
  void placeRing(GameObject* steered, GameObject* shownOn, const char* tag, GameObject* marker, bool secondSide);
  void selectChaser();
  Steps implosion();

  // "joystick button 0" .. "joystick button 11", looked up once on waking.
  std::array<Input::Key, 12> pad_{};
  bool shootWasHeld1_ = false;
  bool shootWasHeld2_ = false;
  bool passPressed1_ = false;
  bool passPressed2_ = false;
  // With two people the shared timer runs out every quarter second; the sides take turns.
  bool side2ReselectsNext_ = false;
  // Seconds each person's ring has stayed on its player (help on only).
  float ringAge_[2] = {0.0f, 0.0f};
  float ringLook_[2] = {0.0f, 0.0f};
  GameObject* reportedOwner_ = nullptr;
  GameObject* reportedSteered_[2] = {nullptr, nullptr};
  GameObject* playerPressing_ = nullptr;
  GameObject* playerPressing1_ = nullptr;
};

}  // namespace pa
