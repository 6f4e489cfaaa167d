#pragma once
// The goal call: while the goal banner it watches is shown, the announcer calls the goal once
// and the banner comes down 3 s later. One component alternates its first two calls from one
// goal to the next.
#include <memory>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class AudioSource;

class Gol : public Component {
 public:
  std::shared_ptr<AudioClip> gol1;
  std::shared_ptr<AudioClip> gol2;
  std::shared_ptr<AudioClip> gol3;
  AudioSource* audioSource = nullptr;  // the object's own, taken when the scene begins
  GameObject* gol = nullptr;           // the banner to watch
  float licznikgol = 0.0f;
  float licznikgol2 = 0.0f;
  // 1 from the start of a call until its routine ends 3 s later: one call per goal.
  float wstrzymacz1 = 0.0f;
  // Stage of the alternation: below 1 plays gol1 next, exactly 1 plays gol2, above 2 gol3.
  float act = 0.0f;

  void start() override;
  void update() override;

 private:
  // Every frame the banner shows starts a routine for each stage test that holds; the guard
  // lets only the first of them call.
  Steps callFirst();
  Steps callSecond();
  Steps callThird();
  void call(const std::shared_ptr<AudioClip>& clip);
  void takeDown();
};

}  // namespace pa
