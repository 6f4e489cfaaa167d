#pragma once
// Seeded random numbers. One generator per engine so a run with a fixed seed repeats exactly.
#include <array>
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
  // The generator's whole state: a replay keeps it at a match's load and puts it back, so the
  // match draws the same numbers whatever came before. An all-zero state is no state.
  using State = std::array<std::uint64_t, 4>;
  State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  void setState(const State& s) {
    for (std::size_t i = 0; i < 4; ++i) s_[i] = s[i];
  }

 private:
  std::uint64_t next();
  std::uint64_t s_[4]{};
};

}  // namespace pa
