// sp.hpp - single-precision constants used in double arithmetic.
//
// Several empirical constants and thresholds of the engine are single-precision
// values widened to double (1.2f becomes 1.2000000476837158). Writing them as
// sp(1.2f) shows at each use that the widening is intended.
#pragma once

namespace klova {

constexpr double sp(float f) { return static_cast<double>(f); }

// A single-precision 10 raised to an integer power, widened to double.
inline double sp_pow10(int k) {
  // 10^|k| by repeated single-precision products; a negative power is its
  // single-precision reciprocal, as an integer power of a real is evaluated.
  float r = 1.0f;
  for (int i = 0; i < (k < 0 ? -k : k); ++i) r *= 10.0f;
  return k < 0 ? static_cast<double>(1.0f / r) : static_cast<double>(r);
}

}  // namespace klova
