#pragma once
// The buttons of the friendly path: each press stores "Friendly" as the kind of match, waits
// a moment and loads its scene by name, team selection ("SelectTeams", "SelectTeams 1") or a
// friendly match (PlayMatchHUD.h). Their buttons bind to "OnClick".
#include <string>

#include "platform/core/Component.h"

namespace pa {

class FriendlyButton : public Component {
 public:
  // Long enough for the button to be seen pressed before the screen changes.
  static constexpr float kWaitSeconds = 0.1f;

  void awake() override;
  void OnClick();

 protected:
  explicit FriendlyButton(const char* scene) : scene_(scene) {}

 private:
  Routine LoadScene(std::string _name);
  const char* scene_;
};

class FriendlyMatch : public FriendlyButton {
 public:
  FriendlyMatch() : FriendlyButton("SelectTeams") {}
};

class FriendlyMatch1 : public FriendlyButton {
 public:
  FriendlyMatch1() : FriendlyButton("SelectTeams 1") {}
};

}  // namespace pa
