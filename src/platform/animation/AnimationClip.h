#pragma once
// Keyframed bone motion as data: a clip has a length, a wrap mode, one track per bone and
// events at clip times. Key values are offsets from the bone's rest pose, so one clip fits
// every figure built from the same rig. Clips are shared read-only between figures.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace pa {

enum class WrapMode : std::int32_t {
  Once,   // stops at its end
  Loop,   // starts again from the beginning
  Clamp,  // holds the last pose and keeps playing until replaced
};

struct AnimationEvent {
  float time = 0.0f;  // clip seconds
  std::string receiver;
};

struct BoneKey {
  float time = 0.0f;
  quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // applied after the rest rotation
  vec3 position{0.0f};                    // added to the rest position
};

struct BoneTrack {
  std::string bone;
  bool hasPosition = false;
  std::vector<BoneKey> keys;  // sorted by time, at least one
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;
  WrapMode wrap = WrapMode::Once;
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  const BoneTrack* track(std::string_view bone) const;
  // The offset of one track at clip time t (already wrapped into [0, length]; anything outside,
  // not-a-number included, is clamped), eased between keys so that motion slows into every key,
  // as a swinging limb does.
  BoneKey sample(const BoneTrack& track, float t) const;
};

using ClipLibrary = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

// Reads every <clip> of an XML clip file (format in docs/animation.md). Returns false with
// `error` set when the file cannot be read or a clip is malformed; clips read before the fault
// are kept.
bool loadClipLibrary(const std::string& path, ClipLibrary& out, std::string& error);
bool parseClipLibrary(std::string_view xml, ClipLibrary& out, std::string& error);

}  // namespace pa
