#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

namespace zorpi {

// The app's random numbers: one generator, seeded once (from the clock at
// start, or by a test), shared by everything that draws. Tests can queue
// forced draws: each `uniform` takes the next queued value first, and `range`
// maps it onto its span, so a test can steer one decision without knowing how
// many draws came before.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // Uniform in [0, 1).
  double uniform() {
    if (!forced_.empty()) {
      double v = forced_.front();
      forced_.pop_front();
      return v;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen_);
  }
  // Uniform whole number in [lo, hi].
  int range(int lo, int hi) {
    if (!forced_.empty()) {
      if (hi < lo) return lo;
      double v = uniform();
      int span = hi - lo + 1;
      int k = static_cast<int>(v * span);
      return lo + (k < 0 ? 0 : (k >= span ? span - 1 : k));
    }
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
  }

  // Queues values (each in [0, 1)) that the next draws return, in order.
  void force(std::initializer_list<double> values) { forced_.insert(forced_.end(), values); }
  void force(double value) { forced_.push_back(value); }
  size_t forcedLeft() const { return forced_.size(); }
  void clearForced() { forced_.clear(); }

 private:
  std::mt19937_64 gen_;
  std::deque<double> forced_;
};

}  // namespace zorpi
