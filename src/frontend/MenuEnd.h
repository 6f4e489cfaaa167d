#pragma once
// The end screen at the close of a one-player run: counts coins on the "f" key (no dead
// time) and goes back to the title after 8 s, or at once from its button.
#include <memory>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class AudioSource;

class MenuEnd : public Component {
 public:
  static constexpr float kReturnTime = 8.0f;

  float wykonalo = 0.0f;
  float licznik = 0.0f;
  std::shared_ptr<AudioClip> monety;

  void MainMenu();
  void SavePlayer();

  void awake() override;
  void start() override;
  void update() override;

 private:
  Routine przejdzend();
  AudioSource* audio = nullptr;
};

}  // namespace pa
