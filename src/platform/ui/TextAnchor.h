#pragma once
// Alignment of text inside its rectangle, shared by canvas texts and GUI labels.
#include <cstdint>

namespace pa {

enum class TextAnchor : std::int32_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0 left / top, 0.5 centre, 1 right / bottom.
inline float horizontalFraction(TextAnchor a) {
  return static_cast<float>(static_cast<std::int32_t>(a) % 3) * 0.5f;
}
inline float verticalFraction(TextAnchor a) {
  return static_cast<float>(static_cast<std::int32_t>(a) / 3) * 0.5f;
}

}  // namespace pa
