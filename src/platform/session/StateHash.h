#pragma once
// A 64-bit hash of a game's state (FNV-1a over the values' bit patterns, in the order they are
// added): two runs hash alike only when every value is bit for bit the same.
#include <bit>
#include <cstdint>
#include <string_view>

#include "platform/math/Math.h"

namespace pa {

class StateHash {
 public:
  void add(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void add(std::int32_t v) { add(static_cast<std::uint32_t>(v)); }
  void add(float v) { add(std::bit_cast<std::uint32_t>(v)); }
  void add(const vec3& v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  void add(std::string_view s) {
    for (char c : s) byte(static_cast<std::uint8_t>(c));
    byte(0);
  }
  std::uint64_t value() const { return h_; }

 private:
  void byte(std::uint8_t b) {
    h_ ^= b;
    h_ *= 0x100000001b3ull;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace pa
