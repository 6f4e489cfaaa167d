#pragma once
// The title screen's controller: shows fame and the credit counter, counts coins, sends a
// credit (or the touch start button) on to the mode menu, prompts for a coin when a button is
// pressed without credit, and runs the attract sequence (wallpaper, then the video, then a
// reload of the title) while nobody plays. Credits kept by the home button wait for a press.
// The prompt shows as text as well as sound.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class AudioSource;
class GameObject;
class Text;

class MenuStart : public Component {
 public:
  // Attract timeline, from the start of the sequence: the wallpaper after 7 s for 8 s, a 9 s
  // gap, the video for 78 s, then the reload.
  static constexpr float kIdleWait = 7.0f;
  static constexpr float kWallpaperTime = 8.0f;
  static constexpr float kGapTime = 9.0f;
  static constexpr float kVideoTime = 78.0f;
  // From a taken credit to the mode menu.
  static constexpr float kCreditToMenu = 1.0f;
  static constexpr float kPromptDeadTime = 1.0f;
  // The prompt's text stays a little longer than its dead time, long enough to read.
  static constexpr float kPromptTextTime = 2.0f;

  float licznik = 0.0f;
  float aktywator = 0.0f;
  GameObject* tapeta = nullptr;
  GameObject* film = nullptr;
  std::shared_ptr<AudioClip> wrzuc;
  std::shared_ptr<AudioClip> monety;
  std::string credits;
  float blokadarzutnika = 0.0f;
  float blokadawrzucmonete = 0.0f;
  Text* creditsText = nullptr;
  int fame = 0;
  Text* FameText = nullptr;
  // "INSERT COIN!" on screen while the prompt plays, for a cabinet without sound.
  GameObject* wrzucText = nullptr;
  // The maker's page in the app store, opened by Morewebside (the scene reads it from the
  // settings store).
  std::string storeAddress;

  void StartGameMobile();
  void Morewebside();
  void SavePlayer();

  void awake() override;
  void start() override;
  void update() override;

 private:
  Routine tapetator();
  Routine przejdz();
  Routine wrzutnik();
  Routine wrzucmonete();
  void phase(const char* name);
  bool creditsHeld() const;
  void releaseCredits();

  AudioSource* audio = nullptr;
  // One credit buys one game: a second credit waits in GlobalControl for the next visit.
  bool leaving = false;
  float promptTextLeft_ = 0.0f;
};

}  // namespace pa
