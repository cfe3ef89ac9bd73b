#include "capstiff/tgtfactor.hpp"

#include <cassert>
#include <cmath>

#include "core/sp.hpp"
#include "model/estctrl.hpp"

namespace klova {

namespace {

// +1 when the displacement grows with the factor, -1 when it falls: the
// sign of d_last - d_first, the displacements of the smallest and the
// largest factor tried; with no change between them, the sign of the
// target (+1 for a target of 0).
double displacement_sense(const double d_first, const double d_last, const double target) {
  if (d_last > d_first) return 1.0;
  if (d_last < d_first) return -1.0;
  return target < 0.0 ? -1.0 : 1.0;
}

}  // namespace

void TGTFACTOR() {
  auto& T = TGTHIST;
  const int n = T.TGTCOUNT;
  assert(n >= 0 && n <= 20);
  if (n <= 0) {
    T.TGTFAC = 0.0;
    return;
  }
  if (n == 1) {
    // One pair: the secant through the origin, or 1.0 when the pair moved
    // the cap too little to give a slope.
    const double d1 = T.TGTDH(1);
    T.TGTFAC = std::fabs(d1) <= sp(1.0e-4f) ? 1.0 : T.TGTDISP * T.TGTFH(1) / d1;
    return;
  }

  // Place the newest pair behind every pair of a factor not above its own.
  const double dn = T.TGTDH(n);
  const double fn = T.TGTFH(n);
  int k = 1;
  while (k < n && !(T.TGTFH(k) > fn)) ++k;
  for (int j = n; j > k; --j) {
    T.TGTDH(j) = T.TGTDH(j - 1);
    T.TGTFH(j) = T.TGTFH(j - 1);
  }
  T.TGTDH(k) = dn;
  T.TGTFH(k) = fn;

  // The pairs are read in the sense in which the displacement grows with
  // the factor, so a target toward -Y brackets as its mirror toward +Y does
  // (the negated values give the mirror's factor to the last bit).
  const double s = displacement_sense(T.TGTDH(1), T.TGTDH(n), T.TGTDISP);
  auto d = [&](int i) { return s * T.TGTDH(i); };

  // The two pairs that bracket the target by displacement.
  const double t = s * T.TGTDISP;
  int b = 2;
  if (d(1) >= t) {
    b = 2;
  } else if (t >= d(n)) {
    b = n;
  } else {
    b = 2;
    while (b < n && d(b) < t) ++b;
  }
  const int a = b - 1;
  const double dd = d(b) - d(a);
  if (dd == 0.0) {
    T.TGTFAC = T.TGTFH(b);
    return;
  }
  const double slope = (T.TGTFH(b) - T.TGTFH(a)) / dd;
  T.TGTFAC = T.TGTFH(a) + (t - d(a)) * slope;
}

}  // namespace klova
