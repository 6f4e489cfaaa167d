/*
 * Copies the mode and the credits from GlobalControl, applies the mode to the marker and writes
 * the credits back in every update. Coins are counted on the local licznik, with blokadarzutnika
 * as the lock between two of them.
 */
#include "match/globalnyzmieniacz.h"

#include "match/GlobalControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace pa {

void globalnyzmieniacz::awake() {
  if (GlobalControl* g = GlobalControl::Instance(engine())) zmieniacztrybu = g->zmieniacztrybu;
  applyMode();
}

void globalnyzmieniacz::start() {
  audio = getComponent<AudioSource>();
  // The credits have to be read before the first update, whose SavePlayer would otherwise
  // overwrite the stored count with 0.
  if (GlobalControl* g = GlobalControl::Instance(engine())) {
    licznik = g->licznik;
    zmieniacztrybu = g->zmieniacztrybu;
  }
}

void globalnyzmieniacz::update() {
  // The lock is released by wrzutnik after kCoinDeadTime, so a signal held longer than that counts
  // as another coin.
  if (input().getAxisRaw("Horizontal") > kCoinSignal && blokadarzutnika < 1.0f) {
    blokadarzutnika = 1.0f;
    licznik += 1.0f;
    startRoutine("wrzutnik", wrzutnik());
  }
  applyMode();
  SavePlayer();
}

void globalnyzmieniacz::applyMode() {
  if (!zmieniaczyk) return;
  bool show = false;
  if (zmieniacztrybu == 1.0f) {
    show = false;
  } else if (zmieniacztrybu == -1.0f) {
    show = true;
  } else {
    return;  // not chosen: the marker stays as the scene has it
  }
  // applyMode runs in every update; stopping here when nothing changes keeps the "mode" event to
  // real switches.
  if (zmieniaczyk->activeSelf() == show) return;
  zmieniaczyk->setActive(show);
  if (engine().events().active()) engine().events().emit("mode", {{"players", show ? 2 : 1}});
}

Steps globalnyzmieniacz::wrzutnik() {
  return Steps()
      .then([this] {
        if (audio && monety) audio->playOneShot(monety, kCoinVolume);
      })
      .wait(kCoinDeadTime)
      .then([this] { blokadarzutnika = 0.0f; });
}

void globalnyzmieniacz::SavePlayer() {
  if (GlobalControl* g = GlobalControl::Instance(engine())) g->licznik = licznik;
}

}  // namespace pa
