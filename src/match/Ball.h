#pragma once
// The match ball and the hub of a match: who has it (`owner`), both sides' input block, the
// choice of the player each person steers, the dribble glue, the pass pull and its effects.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class CoreGame;
class VariableJoystick;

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
  VariableJoystick* variableJoystick1 = nullptr;
  VariableJoystick* variableJoystick2 = nullptr;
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

 private:
  GameObject* playerPressing_ = nullptr;
  GameObject* playerPressing1_ = nullptr;
};

}  // namespace pa
