#pragma once
// A test bench for the renderer and the UI: lit primitives, a scrolling texture, blended
// objects, a sprite and blob shadows, and a canvas with a text, an image, a button and an
// on-screen stick, plus a label from the GUI pass. Reached by name: --scene Sandbox.
#include "platform/core/Scene.h"

namespace pa {

void buildSandboxScene(Scene& scene);

}  // namespace pa
