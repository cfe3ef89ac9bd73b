// trcurvgen.hpp - TRCURVGEN: one branch of a torque-rotation curve of a pile
// head, generated from the soil profile by a torsional load-transfer
// analysis (space analysis, piles without a user torque curve).
#pragma once

#include "core/farray.hpp"

namespace klova {

// Points of one generated branch (9 used; room for 10).
using GenBranch = FArray<double, E1<10>>;

// Repetitions of one element's rotation estimate before the generation gives
// up on it and keeps the last iterate (with a warning in the echo and the
// runtime log). Converging elements need a handful.
inline constexpr int TRMAXREP = 10000;

// TRCURVGEN(p, branch, k, i, runcode, n, torque, rotation): the torque at the
// head of pile i (property p = IPILEPROP(i)) for nine assumed tip rotations
// u / r, u = 0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1, 2 inch (x 0.0254
// in SI), r the head radius. Along the shaft the unit side friction follows
// the t-z curve of the nearest generation nodes at the movement r x rotation;
// the shaft twists with the GJ of its sections; the tip carries no torque.
// Each element, from the tip up, solves for its mid-length rotation:
//   dT = t P r dzL, T_up = T_low + dT,
//   theta_up = theta_low + (T_low + dT/2) dzL / GJ,
//   theta_mid = theta_low + (T_low + (T_low + T_up)/2) 0.25 dzL / GJ,
// repeated until theta_mid moves by at most 1e-4.
//   branch (in): 1 or 2; both compute the same nine points; branch 1 also
//     lists the t-z curves of the layer nodes on AXDIAG; both list the points.
//   k (in): number of the curve in the generation list (listing heading).
//   runcode (in/out): a failing soil lookup stores its code (22..27); a
//     driven pile in cohesive soil or rock at the tip gets 34 (e50 zero) or
//     35 (tip capacity zero) with its warning on RESFILE and RUNLOG; then the
//     routine returns with n and the points not set.
//   n (out): 9. torque, rotation (out): points 1..9, positive, in increasing
//     order of tip rotation (force x length, radians).
// Throws ModelRefused when the head radius is not positive or the shaft's
// torsional rigidity at an element is 1e-6 or less (the analysis would
// divide by it).
void TRCURVGEN(const int& p, const int& branch, const int& k, const int& i, int& runcode, int& n,
               GenBranch& torque, GenBranch& rotation);

}  // namespace klova
