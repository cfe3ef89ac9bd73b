// llpiter.hpp - lateral response of one pile on nonlinear p-y springs by
// finite differences: LLPITER2D in the plane, LLPITER in space (two lateral
// directions sharing one set of soil moduli).
//
// Working points: node j of the pile (j = 1 head .. N+1 tip, N = NINC of the
// pile's property, at most 200) is working point m = j + 3; points 1..3 lie
// above the head and N+5..N+7 below the tip (imaginary points of the
// difference scheme). dprof and fprof use the same numbering.
//
// Both routines run inside the parallel pile loops of the group solvers and
// never throw. Shared writes: the pile's own rows of the result and
// equivalent-stiffness arrays (result passes only), its own entry of the
// loads along the piles (store_along_load, on closure), the warning word
// IERRCODE (value 1, atomic store) and whole message lines on the results
// report and runtime log. The head forces are written only when the
// analysis closes; on every other return they keep the caller's values.
#pragma once

#include "core/matvec.hpp"
#include "pile/pileei.hpp"

namespace klova {

// LLPITER2D: lateral head force and head moment of pile `pile` of a plane
// analysis for the imposed head deflection yT (length, pile axes) and head
// rotation thT (radians), under the axial force P (force).
//   Vout, Mout  out: lateral head force (force) and head moment (force x
//               length) in pile axes; written only on closure.
//   code        in/out completion code (the p-y routines may set it).
//   uloc        head displacements in pile axes (axial, lateral, rotation);
//               only uloc(1) is read, in the storing passes.
//   T           pile-head forces (axial, lateral, moment) to structure axes.
//   dprof,fprof axial displacement and force by working point from AXLOAD2D.
// Returns, in order of precedence, with Vout and Mout untouched:
//   - code already non-zero on entry: nothing is analysed;
//   - a p-y routine sets code: at once, nothing written;
//   - no closure within MAXITLLP solves (the first solve is never accepted):
//     the no-closure warning with MAXITLLP and IERRCODE := 1;
//   - no solution (a zero or non-finite pivot or tip determinant, no
//     rigidity at the tip, an elastic head restraint whose denominator
//     2 EI + h SPRINGZ is 0): the same warning with the number of solves
//     made (0 for the restraint) and IERRCODE := 1, rather than a made-up
//     deflection. check_lateral_model refuses the elastic models that would get here.
// Passes (IRESPASS): 1 stores the pile-top rows (PTOPSTORE2D) and the
// along-pile table (PILESTORE2D, PILESTORE); 2 the equivalent-stiffness
// values (PTOPEQST, NODEEQST); 0 stores nothing.
void LLPITER2D(const int& pile, const double& yT, const double& thT, const double& P, double& Vout, double& Mout,
               int& code, const Vec3& uloc, const Mat3& T, const WPtReal& dprof, const WPtReal& fprof);

// LLPITER: the space twin. yT, zT head deflections along the pile's y and z
// axes; thY, thZ the rotation arguments as PILEHEAD passes them (thY minus
// the rotation about the pile's z axis, thZ the rotation about its y axis);
// P axial force; Tq torque (read only in the storing passes).
//   Vy, Vz  out: lateral head forces along y and z (force).
//   Mz, My  out: head moments of the y and z deflections (bending about z
//           and about y). All four written only on closure.
//   code    in/out completion code.
//   uloc    head displacements in pile axes (axial, y, z, twist, rotation
//           about y, rotation about z); read in the storing passes.
//   T       pile axes to structure axes (6 x 6, column order).
//   dprof,fprof axial displacement and force by working point from AXLOAD.
// Both directions share one set of secant moduli, evaluated at the resultant
// deflection sqrt(y^2 + z^2); closure needs both directions settled. Returns
// and passes as LLPITER2D (PTOPSTORE, NODESTORE, PILESTORE in the result
// pass); a direction without a solution leaves the whole pile unsolved.
void LLPITER(const int& pile, const double& yT, const double& thY, const double& zT, const double& thZ,
             const double& P, const double& Tq, double& Vy, double& Vz, double& Mz, double& My, int& code,
             const Vec6& uloc, const Mat6& T, const WPtReal& dprof, const WPtReal& fprof);

}  // namespace klova
