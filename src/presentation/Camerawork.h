#pragma once
// An overhead camera over the ball that swings to a tilted view toward one end of the pitch
// while one of two watched objects is shown. The match shows it as a goal view while a goal
// banner is up.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Ball;
class CoreGame;

class Camerawork : public Component {
 public:
  Camerawork() { markPictureOnly(); }
  static constexpr float kHeight = 18.5f;      // overhead view above the followed object
  static constexpr float kTiltHeight = 8.5f;   // tilted views
  static constexpr float kTiltBack1 = -19.0f;  // z offsets of the two tilted views
  static constexpr float kTiltBack2 = 17.0f;
  static constexpr vec3 kTilt1{52.0f, 360.0f, 90.0f};
  static constexpr vec3 kTilt2{52.0f, -180.0f, -90.0f};

  CoreGame* coreGame = nullptr;
  pa::Ball* Ball = nullptr;
  GameObject* kamera = nullptr;
  GameObject* pilka = nullptr;
  GameObject* golsrodek1 = nullptr;
  GameObject* golsrodek2 = nullptr;
  GameObject* player1win = nullptr;
  GameObject* player2win = nullptr;
  vec3 pozycja{0.0f};
  vec3 pozycow{0.0f};
  vec3 pozycja2{0.0f};
  vec3 starapoz{0.0f};
  float startTime = 0.0f;
  float journeyLength = 0.0f;
  float speed = 5900000256.0f;
  float eul1 = 90.0f;
  float eul2 = 270.0f;
  float eul3 = 0.0f;

  void start() override;
  void lateUpdate() override;
  // The blend from the point above the followed object to the overhead point, 0..1. A zero
  // or vanishing divisor, or a result that is not a number, leaves the blend at 0.
  float blend() const;
};

}  // namespace pa
