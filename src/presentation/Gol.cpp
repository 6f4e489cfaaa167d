#include "presentation/Gol.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace pa {

namespace {
constexpr float kCallVolume = 0.7f;
constexpr float kBannerSeconds = 3.0f;
}  // namespace

void Gol::start() {
  audioSource = getComponent<AudioSource>();
}

void Gol::update() {
  if (!gol || !gol->activeSelf()) return;
  // Three independent tests: the second routine moves `act` on at once, so the third test
  // also holds in the frame the second call starts.
  if (act < 1.0f) startRoutine("gol", callFirst());
  if (act == 1.0f) startRoutine("gol", callSecond());
  if (act > 2.0f) startRoutine("gol", callThird());
}

void Gol::call(const std::shared_ptr<AudioClip>& clip) {
  if (wstrzymacz1 >= 1.0f) return;
  if (audioSource && clip) audioSource->playOneShot(clip, kCallVolume);
  wstrzymacz1 = 1.0f;
}

void Gol::takeDown() {
  wstrzymacz1 = 0.0f;
  if (gol) gol->setActive(false);
}

Steps Gol::callFirst() {
  return Steps().then([this] { call(gol1); }).wait(kBannerSeconds).then([this] {
    takeDown();
    act = 1.0f;
  });
}

Steps Gol::callSecond() {
  return Steps()
      .then([this] {
        call(gol2);
        act = 3.0f;
      })
      .wait(kBannerSeconds)
      .then([this] { takeDown(); });
}

Steps Gol::callThird() {
  return Steps().then([this] { call(gol3); }).wait(kBannerSeconds).then([this] {
    takeDown();
    act = 0.0f;
  });
}

}  // namespace pa
