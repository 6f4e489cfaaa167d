#pragma once
// Idle loops of the figures that decorate the menus. Animacjamenu: "restjarron" 3 s,
// "shoot2" 3 s, "restjarron" 3 s, a still 2 s (11 s a cycle). Animacjamenu1: "restcrossarms"
// 3 s, a still 3 s (6 s a cycle).
#include "platform/core/Component.h"

namespace pa {

class Animation;

class Animacjamenu : public Component {
 public:
  Animation* anim1 = nullptr;
  float wykonalo = 0.0f;
  void start() override;
  void update() override;

 private:
  Routine cycle();
};

class Animacjamenu1 : public Component {
 public:
  Animation* anim1 = nullptr;
  float wykonalo = 0.0f;
  void start() override;
  void update() override;

 private:
  Routine cycle();
};

}  // namespace pa
