#pragma once
#include <cstdint>
#include <random>

namespace zorpi {

// The app's random numbers: one generator, seeded once (from the clock at
// start, or by a test), shared by everything that draws.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // Uniform in [0, 1).
  double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
  // Uniform whole number in [lo, hi].
  int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace zorpi
