#pragma once
// The one seedable random generator of the game.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
  void seed(uint64_t s) { gen_.seed(s); }
  // Whole number in [lo, hi]; lo when hi < lo.
  int64_t range(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int64_t>(lo, hi)(gen_);
  }
  // Whole number in [1, n].
  int64_t upTo(int64_t n) { return range(1, n); }
  // Real in [0, 1).
  double real() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

private:
  std::mt19937_64 gen_{1};
};

}  // namespace eng
