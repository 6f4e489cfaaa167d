#pragma once
// Seeded random numbers. One generator per engine so a run with a fixed seed repeats exactly.
#include <cstdint>

namespace pa {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  // Uniform float in [a, b], both ends included.
  float range(float a, float b);
  // Uniform int in [a, b), upper bound excluded; returns a when b <= a.
  int range(int a, int b);
  // Uniform float in [0, 1].
  float value();

 private:
  std::uint64_t next();
  std::uint64_t s_[4]{};
};

}  // namespace pa
