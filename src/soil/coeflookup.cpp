// coeflookup.cpp - coefficients read against r = (depth - GLDEPTH) / b, the
// depth below the ground line over the pile diameter (or over a divisor the
// caller passes, the cap width in the cap pass).
//
// All tables are piecewise linear in r; the end segments extrapolate, so a
// table that should stay constant beyond its last abscissa repeats its last
// value there (the sand tables do; As is flat beyond 4, Ac beyond 2).
#include "soil/coeflookup.hpp"

#include "core/sp.hpp"
#include "model/workarrays.hpp"
#include "soil/lookups.hpp"

namespace klova {

namespace {

// As and Ac of stiff clay with free water against r = 0, 1, 2, ... (exact).
const double STCLAYAS[6] = {sp(0.223f), sp(0.46f), sp(0.55f), sp(0.59f), sp(0.60f), sp(0.60f)};
const double STCLAYAC[4] = {sp(0.20f), sp(0.29f), sp(0.30f), sp(0.30f)};

// r for pile `pile` at a depth coordinate, over the divisor d.
double depth_ratio(const int& pile, const double& depth, const double d) {
  return (depth - CURVARR.GLDEPTH(pile)) / d;
}

// Linear reading of a 10-point table at r: i = the first of 2..10 whose
// abscissa exceeds r (10 when none); between points i-1 and i.
double read_xb(const XBTAB10& C, const XBTAB10& X, const double r) {
  int i = 10;
  for (int k = 2; k <= 10; ++k) {
    if (X(k) > r) {
      i = k;
      break;
    }
  }
  return C(i - 1) + (r - X(i - 1)) * (C(i) - C(i - 1)) / (X(i) - X(i - 1));
}

// The same on a table of np points at the abscissae 0, 1, ..., np-1 (0-based
// storage: point j at r = j).
double read_unit_steps(const double* C, const int np, const double r) {
  int i = np;  // 1-based index of the upper point
  for (int k = 2; k <= np; ++k) {
    if (static_cast<double>(k - 1) > r) {
      i = k;
      break;
    }
  }
  const double x0 = static_cast<double>(i - 2);        // abscissa of point i-1
  return C[i - 2] + (r - x0) * (C[i - 1] - C[i - 2]);  // abscissae one apart
}

}  // namespace

// Coefficient of the table `coef` against the abscissa table `xb` (both ten
// points, x/b ascending) at r = (depth - GLDEPTH(pile)) / SECDIAM(pile,
// iprop, depth). Linear between the bracketing points, extrapolating with
// the end segments.
double XBCOEF(const int& pile, const int& iprop, const double& depth, const XBTAB10& coef,
              const XBTAB10& xb) {
  const double d = SECDIAM(pile, iprop, depth);
  return read_xb(coef, xb, depth_ratio(pile, depth, d));
}

// XBCOEF with r = (depth - GLDEPTH(pile)) / divisor; iprop is not used.
double XBCOEFB(const int& pile, const int& /*iprop*/, const double& depth, const double& divisor,
               const XBTAB10& coef, const XBTAB10& xb) {
  return read_xb(coef, xb, depth_ratio(pile, depth, divisor));
}

// As of stiff clay with free water at r = (depth - GLDEPTH) / diameter:
// 0.223, 0.46, 0.55, 0.59, 0.60, 0.60 at r = 0..5.
double ASCOEF(const int& pile, const int& iprop, const double& depth) {
  const double d = SECDIAM(pile, iprop, depth);
  return read_unit_steps(STCLAYAS, 6, depth_ratio(pile, depth, d));
}

// Ac of stiff clay with free water: 0.20, 0.29, 0.30, 0.30 at r = 0..3.
double ACCOEF(const int& pile, const int& iprop, const double& depth) {
  const double d = SECDIAM(pile, iprop, depth);
  return read_unit_steps(STCLAYAC, 4, depth_ratio(pile, depth, d));
}

// ASCOEF with the divisor in place of the diameter; iprop is not used.
double ASCOEFB(const int& pile, const int& /*iprop*/, const double& depth, const double& divisor) {
  return read_unit_steps(STCLAYAS, 6, depth_ratio(pile, depth, divisor));
}

// ACCOEF with the divisor in place of the diameter; iprop is not used.
double ACCOEFB(const int& pile, const int& /*iprop*/, const double& depth, const double& divisor) {
  return read_unit_steps(STCLAYAC, 4, depth_ratio(pile, depth, divisor));
}

}  // namespace klova
