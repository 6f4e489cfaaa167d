// The clip reader on any text, then sampling every track it accepted at a few times: keys are
// sorted and every pose sampled is finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/animation/AnimationClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pa::ClipLibrary clips;
  std::string error;
  if (!pa::parseClipLibrary(std::string_view(reinterpret_cast<const char*>(data), size), clips, error)) return 0;
  for (const auto& [name, clip] : clips) {
    if (!(clip->length > 0.0f) || !std::isfinite(clip->length)) std::abort();
    for (const auto& track : clip->tracks) {
      for (std::size_t i = 1; i < track.keys.size(); ++i) {
        if (track.keys[i].time < track.keys[i - 1].time) std::abort();
      }
      for (float u : {0.0f, 0.37f, 1.0f, 2.5f}) {
        const pa::BoneKey k = clip->sample(track, u * clip->length);
        for (int c = 0; c < 4; ++c) {
          if (!std::isfinite(k.rotation[c])) std::abort();
        }
      }
    }
  }
  return 0;
}
