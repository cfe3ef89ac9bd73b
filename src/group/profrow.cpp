// profrow.cpp - the row, point, set and resolution helpers of the
// distributed-load and soil-movement profiles (contracts in profrow.hpp).
#include "group/profrow.hpp"

#include <cmath>

#include "core/sp.hpp"
#include "model/sectsoil.hpp"

namespace klova::profrow {

Row dl_row(int c, int r) {
  const auto& T = LCASETAB;
  return {T.DLROW(c, r, 2), T.DLROW(c, r, 3), T.DLROW(c, r, 4), T.DLROW(c, r, 5),
          T.DLROW(c, r, 6), T.DLFACY(c, r),   T.DLSETZ(c, r),   T.DLFACZ(c, r)};
}

Row sm_row(int c, int r) {
  const auto& T = LCASETAB;
  return {T.SMROW(c, r, 2), T.SMROW(c, r, 3), T.SMROW(c, r, 4), T.SMROW(c, r, 5),
          T.SMROW(c, r, 6), T.SMFACY(c, r),   T.SMSETZ(c, r),   T.SMFACZ(c, r)};
}

int set_points(int p, const WrkArr<double, 2>& depth, const WrkArr<int, 1>& count, double& h) {
  const int prop = PILEARR.IPILEPROP(p);
  const int N = PILESECT.NINC(prop);
  // The reader keeps every property within 1..200 increments, so the N + 1
  // points fit the 201 of a profile.
  assert(N >= 1 && N <= MAXNINC);
  h = PILESECT.PLEN(prop) / N;
  count(p) = N + 1;
  double x = 0.0;
  for (int k = 1; k <= N + 1; ++k) {
    if (k > 1) x += h;
    depth(p, k) = x;
  }
  return N + 1;
}

double set_value(const WrkArr<double, 3>& sets, const WrkArr<int, 1>& npt, int nsets, int s, double x) {
  if (s < 1) return 0.0;
  assert(s <= nsets && "the input reader keeps set numbers within the sets read");
  (void)nsets;
  const int n = npt(s);
  if (n < 2) return 0.0;
  // An end point within the tolerance takes the end value, so a pile whose
  // last node falls a rounding short of or past the set's end is loaded.
  constexpr double e = sp(1.0e-8f);
  const double d1 = sets(s, 1, 1), dn = sets(s, n, 1);
  if (std::abs(x - d1) < e) return sets(s, 1, 2);
  if (std::abs(x - dn) < e) return sets(s, n, 2);
  if (x < d1 || x > dn) return 0.0;
  for (int l = 2; l <= n; ++l) {
    const double dl = sets(s, l, 1);
    if (dl > x) {
      // d(l-1) <= x < d(l): the denominator is positive.
      const double d0 = sets(s, l - 1, 1), q0 = sets(s, l - 1, 2), q1 = sets(s, l, 2);
      return q0 + (q1 - q0) * (x - d0) / (dl - d0);
    }
  }
  return 0.0;  // only a distance that is not a number gets here
}

SpaceAxes space_axes(int p) {
  const double A = PILEARR.ALPHA(p), B = PILEARR.BETA(p), T = PILEARR.THETA(p);
  return {std::cos(A), std::sin(A), std::cos(B), std::sin(B), std::cos(T), std::sin(T)};
}

}  // namespace klova::profrow
