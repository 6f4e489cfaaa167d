/*
 * A looping routine keeps requesting the object's own delayed destruction, beginning one frame
 * after awake.
 */
#include "presentation/Slizg.h"

#include "platform/core/Scene.h"

namespace pa {

void Slizg::awake() { startRoutine("persist", persist()); }

Routine Slizg::persist() {
  co_await nextFrame();
  for (;;) {
    scene().destroy(gameObject(), m_PersistTime);
    co_await nextFrame();
  }
}

}  // namespace pa
