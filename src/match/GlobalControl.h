#pragma once
// The one object that survives scene loads: the credit count of the cabinet and the chosen
// play mode (1 one player, -1 two players, 0 not chosen), for the run of the application.
#include "platform/core/Component.h"

namespace pa {

class GlobalControl : public Component {
 public:
  float licznik = 0.0f;
  float zmieniacztrybu = 0.0f;
  // Set by the home button: the title keeps the stored credits until someone presses a button
  // or inserts a coin, so going back to the title costs nothing.
  bool creditsHeld = false;
  // A one-player run won a match: the build index of its next stadium, which the mode menu
  // counts in with the instructions as it did the first (0: none).
  int nextInRun = 0;
  // The next match is an online one (both machines play it; it spends and earns nothing).
  bool online = false;
  // The surviving instance. Kept per engine (not a process global) so tests can run several.
  static GlobalControl* Instance(Engine& engine);

  void awake() override;
  void onDestroy() override;
};

}  // namespace pa
