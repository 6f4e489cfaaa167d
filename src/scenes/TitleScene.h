#pragma once
// The title (build index 0): fame, the credit counter, the start and store buttons, two
// figures on a lit pitch corner, and the attract wallpaper and video.
#include "platform/core/Scene.h"

namespace pa {

// The store page opened from the title unless the settings store holds "StoreURL".
inline constexpr const char* kDefaultStoreAddress = "https://play.google.com/store/apps/developer?id=Pitch+Arcade";

void buildTitleScene(Scene& scene);

}  // namespace pa
