/*
 * Requests the kWidth by kHeight mode, full screen, once in awake().
 */
#include "frontend/MenustartScreenSize.h"

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace pa {

void Menustart::awake() {
  Screen::of(engine()).setResolution(kWidth, kHeight, true);
}

}  // namespace pa
