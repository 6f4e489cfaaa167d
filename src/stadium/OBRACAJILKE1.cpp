/*
 * Scales each turn by frame time: 0.02 s gives 1 degree.
 */
#include "stadium/OBRACAJILKE1.h"

#include "platform/core/Engine.h"

namespace pa {

void OBRACAJILKE1::update() {
  transform().rotate({kDegreesPerSecond * time().deltaTime(), 0.0f, 0.0f}, Space::World);
}

}  // namespace pa
