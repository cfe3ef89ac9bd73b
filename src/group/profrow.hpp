// profrow.hpp - what the distributed-load profiles (dload.hpp) and the
// soil-movement profiles (smove.hpp) share: a load-case row, the walk of a
// row over its piles, a pile's profile points, the value of a set at a
// distance along the pile, and the resolution of a lateral value given in
// global axes into the pile's axes.
//
// Everything here runs on the calling thread between the parallel pile
// loops, which read the profiles these helpers fill.
#pragma once

#include <algorithm>
#include <cassert>

#include "model/blocks.hpp"
#include "model/workarrays.hpp"

namespace klova::profrow {

// One distributed-load or soil-movement row of a load case as read.
struct Row {
  int axis;     // axis code (its meaning differs between the two kinds of row)
  int ini;      // INI_PILE: first pile of the range
  int end;      // END_PILE: last pile of the range, 0 = INI_PILE alone
  int inc;      // INC_PILE: pile step, 0 = the two end piles only
  int sety;     // set along the first lateral direction, < 1 none
  double facy;  // its factor
  int setz;     // set along the second lateral direction (space), < 1 none
  double facz;  // its factor
};

// Distributed-load row r (1..LCNDL(c)) of load case c (1..NLCASE).
Row dl_row(int c, int r);
// Soil-movement row r (1..LCNSM(c)) of load case c (1..NLCASE).
Row sm_row(int c, int r);

// The piles of a row, in walk order, each passed to visit(p):
//   b = END_PILE, or INI_PILE when END_PILE is 0; first = min(INI_PILE, b),
//   last = max(INI_PILE, b); step = INC_PILE, or when that is 0 the whole
//   range (last - first; 1 when first = last), so the row then names only
//   its two end piles. Piles first, first + step, ... while at most last; a
//   pile number below 1 ends the walk. The input reader keeps the pile
//   numbers at most NGROUP; the model check (check_profile_rows) refuses a negative
//   step, which would walk below the range.
template <class Visit>
void walk(const Row& row, Visit&& visit) {
  const int b = row.end == 0 ? row.ini : row.end;
  const int first = std::min(row.ini, b);
  const int last = std::max(row.ini, b);
  int step = row.inc;
  if (step == 0) step = first == last ? 1 : last - first;
  for (int p = first; p <= last; p += step) {
    if (p < 1) return;
    assert(p <= GRPSCAL.NGROUP && "the input reader keeps a row's piles within the arrangement table");
    visit(p);
  }
}

// The profile points of pile p (1..NGROUP) are its nodes: with N the
// increment count and L the length of its property, h = L / N and point k
// (1..N+1) at distance (k - 1) h from the head, accumulated point by point.
// Stores count(p) := N + 1 and depth(p, k) for k = 1..N+1; returns N + 1 and
// h in `h`.
int set_points(int p, const WrkArr<double, 2>& depth, const WrkArr<int, 1>& count, double& h);

// The value of set s at distance x along the pile, from the sets table
// sets(s, i, 1) distance, sets(s, i, 2) value, npt(s) points by increasing
// distance, nsets sets read:
//   0 when s < 1 or the set has fewer than 2 points;
//   the end value when x lies within e = 1.0E-8 (single precision) of the
//   first or the last distance; 0 beyond them;
//   otherwise linear between the two points around x.
double set_value(const WrkArr<double, 3>& sets, const WrkArr<int, 1>& npt, int nsets, int s, double x);

// The trigonometric values of a space pile's angles (ALPHA, BETA, THETA of
// pile p, radians), formed once per pile and row.
struct SpaceAxes {
  double ca, sa;  // cos, sin ALPHA
  double cb, sb;  // cos, sin BETA
  double ct, st;  // cos, sin THETA
};
SpaceAxes space_axes(int p);

// A global lateral value (0, gy, gz) in (X, Y, Z) in the pile's axes:
//   W = gy cos A + gz sin A  (horizontal, in the vertical plane of the axis)
//   V = gz cos A - gy sin A  (horizontal, normal to that plane)
//   U = W sin B              (the part of W normal to the pile axis)
//   y = U cos T + V sin T,  z = V cos T - U sin T,  axial = W cos B
// y and z are the local lateral components, axial the one along the pile
// axis (sin B, cos B cos A, cos B sin A); y^2 + z^2 + axial^2 = gy^2 + gz^2.
struct Resolved {
  double y, z, axial;
};
inline Resolved resolve(const SpaceAxes& t, double gy, double gz) {
  const double W = gy * t.ca + gz * t.sa;
  const double V = gz * t.ca - gy * t.sa;
  const double U = W * t.sb;
  return {U * t.ct + V * t.st, V * t.ct - U * t.st, W * t.cb};
}

// pi/2 as the plane resolutions use it: a global value g along Y on a plane
// pile of batter b has the lateral part g sin(pi/2 - b) and the axial part
// g cos(pi/2 - b).
inline constexpr double HALFPI = 1.5707963267948966;

}  // namespace klova::profrow
