#pragma once
// A slide tackle's skid mark on the grass: the mark removes itself `m_PersistTime` seconds
// after its first frame.
#include "platform/core/Component.h"

namespace pa {

class Slizg : public Component {
 public:
  float m_PersistTime = 0.0f;  // seconds

  void awake() override;

 private:
  // Asks for the removal every frame; the earliest request holds.
  Steps persist();
};

}  // namespace pa
