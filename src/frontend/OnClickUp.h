#pragma once
// The arrow buttons of a team chooser: a press of the up arrow picks the next team, of the
// down arrow the previous one. Their buttons bind to "OnClick".
#include "platform/core/Component.h"

namespace pa {

class SelectTeamManager;

class OnClickUp : public Component {
 public:
  SelectTeamManager* selectTeamManager = nullptr;
  void awake() override;
  void OnClick();
};

class OnClickDown : public Component {
 public:
  SelectTeamManager* selectTeamManager = nullptr;
  void awake() override;
  void OnClick();
};

}  // namespace pa
