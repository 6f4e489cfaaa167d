/*
 * Scales each turn by frame time: 0.1 s gives -5 degrees.
 */
#include "stadium/OBRACAJILKE.h"

#include "platform/core/Engine.h"

namespace pa {

void OBRACAJILKE::update() {
  transform().rotate({0.0f, -kDegreesPerSecond * time().deltaTime(), 0.0f}, Space::World);
}

}  // namespace pa
