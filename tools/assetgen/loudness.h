// The loudness measure the mix is set by, shared by the generator and the content test.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace assetgen {

// Short-term loudness: the RMS of the loudest 400 ms window (100 ms hops), or of the whole
// sound when it is shorter. Peaks and long silences of one-shots do not skew it.
inline float shortTermLoudness(const float* x, size_t n, int rate) {
  size_t win = size_t(rate) * 2 / 5, hop = size_t(rate) / 10;
  if (n == 0) return 0.f;
  if (n <= win) {
    double s = 0;
    for (size_t i = 0; i < n; ++i) s += double(x[i]) * x[i];
    return float(std::sqrt(s / n));
  }
  double best = 0;
  for (size_t at = 0; at + win <= n; at += hop) {
    double s = 0;
    for (size_t i = at; i < at + win; ++i) s += double(x[i]) * x[i];
    best = std::max(best, s / win);
  }
  return float(std::sqrt(best));
}

}  // namespace assetgen
