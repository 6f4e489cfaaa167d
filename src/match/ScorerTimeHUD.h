#pragma once
// The match clock: runs only in open play, shows minutes and seconds on its own text widget
// and gives the controller the minute of the final whistle.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace pa {

class CoreGame;

class ScorerTimeHUD : public Component {
 public:
  float timeMatch = 0.0f;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
  CoreGame* coreGame = nullptr;
  std::int32_t timeMatchOptions = 5;

  void start() override;
  void fixedUpdate() override;

 private:
  std::int32_t reportedMinute_ = 0;
  std::int32_t shownSeconds_ = -1;  // whole displayed seconds in shown_
  std::string shown_;
};

}  // namespace pa
