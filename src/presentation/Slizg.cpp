/*
 * Starts a routine on waking that waits a frame, requests delayed destruction and repeats.
 */
#include "presentation/Slizg.h"

#include "platform/core/Scene.h"

namespace pa {

void Slizg::awake() {
  startRoutine("persist", persist());
}

Steps Slizg::persist() {
  return Steps().nextFrame().then([this] { scene().destroy(gameObject(), m_PersistTime); }).again();
}

}  // namespace pa
