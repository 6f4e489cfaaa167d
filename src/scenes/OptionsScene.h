#pragma once
#include "platform/core/Scene.h"

namespace pa {

class OptionsMenu;

// The OPTIONS screen, reached from the title.
void buildOptionsScene(Scene& scene);
// The OPTIONS panel under `canvas`: the whole screen's content; over a match (`overlay`) it
// starts hidden and Back hides it again.
OptionsMenu& buildOptionsPanel(Scene& scene, GameObject& canvas, bool overlay);

}  // namespace pa
