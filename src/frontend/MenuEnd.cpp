/*
 * Counts coins while a single routine waits to leave the scene. The credits come from
 * GlobalControl in start and go back to it every frame, so a coin added here is kept for the next
 * screen.
 */
#include "frontend/MenuEnd.h"

#include "frontend/Credits.h"
#include "match/GlobalControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace pa {

void MenuEnd::awake() {
  registerReceiver("MainMenu", [this] { MainMenu(); });
  registerReceiver("SavePlayer", [this] { SavePlayer(); });
}

void MenuEnd::start() {
  wykonalo = 0.0f;
  licznik = GlobalControl::Instance(engine())->licznik;
  audio = getComponent<AudioSource>();
}

void MenuEnd::update() {
  if (input().getKeyDown("f")) {
    if (audio && monety) audio->playOneShot(monety, kMenuSoundVolume);
    licznik += 1.0f;
  }
  if (wykonalo < 1.0f) {
    startRoutine("przejdzend", przejdzend());
    // Not reset after this, so the wait starts once and coins do not prolong it.
    wykonalo = 2.0f;
  }
  SavePlayer();
}

void MenuEnd::MainMenu() {
  engine().scenes().loadScene("MenuStart");
}

void MenuEnd::SavePlayer() {
  saveCredits(engine(), licznik);
}

Routine MenuEnd::przejdzend() {
  co_await wait(kReturnTime);
  engine().scenes().loadScene(0);
}

}  // namespace pa
