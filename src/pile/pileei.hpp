// pileei.hpp - nonlinear flexural rigidity of a pile and its plastic hinges.
//
// With nonlinear flexural rigidity on (KEIOPT > 0) the lateral analyses call
// PILEEI with the deflections of their last solution: it turns them into a
// curvature at every node and gives the node the secant rigidity M / phi of
// its cross section's moment-curvature relation, marking the nodes whose
// curvature has passed the capacity curvature (plastic hinges).
//
// Arrays by working point: the lateral analyses number their points
// 1..N+7 with node j at point j + 3 (head at 4, tip at N + 4), N = NINC of
// the pile's property (at most 200).
//
// Everything here runs inside the parallel pile loops: it reads the shared
// tables (MCTABLES, PILESECT, the node coordinates) and writes only the
// caller's arrays.
#pragma once

#include <optional>
#include <string>

#include "core/farray.hpp"

namespace klova {

inline constexpr int MAXWPT = 207;           // working points of the lateral analyses
using WPtReal = FArray<double, E1<MAXWPT>>;  // one real per working point
using WPtInt = FArray<int, E1<MAXWPT>>;      // one integer per working point

// PILEEI(pile, dir, axload, ei, y, hinge): rigidity and hinge marks of the
// nodes of one pile for one bending direction.
//   pile    pile number, 1..NGROUP+1 (its property IPILEPROP gives N, h).
//   dir     0 bending about z (the plane deflection, the y deflection in
//           space), 1 about y.
//   axload  axial force of the pile (force): chooses and interpolates the
//           curves of a moment-curvature set.
//   ei      in: the elastic EI by working point; out: points 4..N+4 hold the
//           rigidity below, the others are not touched (force x length^2).
//   y       deflections of the last solution by working point (length).
//   hinge   out, points 4..N+4: 1 the node has passed its capacity curvature,
//           0 not; left as given at nodes evaluated from table curves.
// At point i the curvature is phi = (y(i+1) - 2 y(i) + y(i-1)) / h^2, taken
// as |phi| unless KNONSYM = 1 and as 0 below 1.0E-15. The node's section
// (coordinate XNODE2 of node i - 3) then gives:
//   no set, specified capacity (moment-capacity flag above 0) mcap with
//   capacity curvature phicap:
//     EI = mcap / phicap while phicap > |phi|, else mcap / |phi| and a hinge;
//   a set evaluated from capacity values (MCCAPSET = 1): MCURVEI;
//   a set of table curves: the secant EI of the curve for the axial force,
//     interpolated linearly in the force between two curves.
void PILEEI(const int& pile, const int& dir, const double& axload, WPtReal& ei, const WPtReal& y,
            WPtInt& hinge);

// MCURVEI(pile, set, axload, curv, ei, flag): rigidity of a set with
// MCCAPSET = 1 at curvature curv (1/length), from its capacity values
// interpolated to zero axial load (pile and axload are not used).
//   KNONSYM not 1: ei = cm / cv while cv > curv, else cm / curv and flag 1.
//   KNONSYM = 1: curv < 0 uses the first capacity pair (elastic while
//   curv > cv), curv >= 0 the second (elastic while cv > curv).
// ei (out, force x length^2) and flag (out, 1 past the capacity curvature).
// A set without curves leaves ei as given, flag 0 (the echo refuses such a
// set when the run uses it).
void MCURVEI(const int& pile, const int& set, const double& axload, const double& curv, double& ei,
             int& flag);

// Secant EI of curve c of set s (MCNPTS(s, c) >= 1) at curvature phi:
//   phi <= K(1): M(2)/K(2) when K(1) = 0, M(1)/K(1) when K(1) > 0,
//                M(1)/phi when K(1) < 0;
//   else the first k >= 2 with phi <= K(k): at phi = 0, M(k)/K(k) (M(k-1)/K(k-1)
//                when K(k) = 0); otherwise the moment interpolated linearly
//                between points k-1 and k, over phi;
//   phi > K(n): M(n)/phi.
double mc_curve_ei(int s, int c, double phi);

// Capacity curvature cv and moment cm of set s at zero axial load, side 1
// (MCCAPCV1, MCCAPM1) or 2 (MCCAPCV2, MCCAPM2): the first curve when the
// set's loads start at or above 0, the last when they end at or below 0,
// else linear between the two curves whose loads bracket 0. False (cv, cm
// untouched) when the set has no curves.
bool mc_capacity(int s, int side, double& cv, double& cm);

// A moment-curvature set that would make PILEEI divide by zero or read a
// curve the set does not have, with the curve concerned (0: the set as a
// whole) and what was expected and found, for the echo's refusal.
struct McSetFault {
  int curve = 0;
  std::string expected;
  std::string found;
};

// The first fault of set s (1..150) under the run's KNONSYM, or nothing:
//   - no curves;
//   - a bilinear set whose capacity curvature at zero axial load on the side
//     that zero curvature uses is not positive (side 2 with KNONSYM = 1,
//     side 1 otherwise): an unbent node would divide by zero;
//   - a table curve starting at curvature 0 with no second point or a second
//     point at curvature 0 (the slope at zero curvature is M(2)/K(2));
//   - a table curve whose curvatures are all negative (zero curvature lies
//     past its last point: M(n)/0).
// Repeated curvatures elsewhere are legal: the rule never divides by them.
std::optional<McSetFault> mc_set_fault(int s);

}  // namespace klova
