// captstf.hpp - equivalent stiffness matrix of the pile group at the cap
// origin, at the end of a target-deflection level.
#pragma once

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// CAPTSTF(s, q, j, f, L, D, S): the group's equivalent stiffness matrix at
// the cap origin (3 x 3 plane, 6 x 6 space), the sum over the piles, in pile
// order, of each pile's beam-column head stiffness (PNODEWR2D, PILEKFEM)
// moved to the origin: plane NPILEROW T (R K R') T' with PILETRAN2D, space
// T R K R' T' with PILETRAN. Each pile's matrix is kept in its slot of
// PILEKORIG = PILEARR.ORIGSTIFF. Written with the level's heading, loads and
// displacements to EQSTFLOG, RESFILE, SUMFILE and SHORTRES, and the piles'
// node data (after "NPILES=") to PTSFILE, in pile order.
//   s  axial-force switch of the pile models (1 = axial-force terms on)
//   q  position of the case's target entry in the level list ESTLEV
//   j  the target point (level) number
//   f  the level's load factor
//   L  cap load at the origin of the level's last solve (n values, read)
//   D  cap displacement at the origin of that solve (n values, read)
//   S  out: the group matrix in its leading n x n block (rows and columns
//      beyond n untouched); zero when a pile's model failed, in which case
//      the warning "NO EQUIVALENT STIFFNESS MATRIX AT POINT" names the
//      lowest-numbered failed pile, no matrix is written, and SHORTRES gets
//      the failed-level line; the run goes on.
// The pile loop is parallel with a static schedule and sets no thread
// count; S, the reports and the points file do not depend on the team size.
void CAPTSTF(int& s, int& q, int& j, double& f, Vec6& L, Vec6& D, Mat6& S);

// ORIGINWR(q, ndim, j, f, reached, target, lev, L, D): the point's heading
// lines (SUMFILE, SHORTRES), its target lines (TARGETWR on RESFILE and
// SUMFILE) and the load and displacement vectors at the origin (SHORTRES
// internal, RESFILE and SUMFILE with forces through CVOFORCE).
void ORIGINWR(const int& q, const int& ndim, const int& j, const double& f, const double& reached,
              const double& target, const FArray<double, E1<25>>& lev, const Vec6& L, const Vec6& D);

// TARGETWR(unit, q, ndim, j, reached, target, lev): one line naming the
// controlled degree of freedom lev(q + 2) with its target and the reached
// deflection (internal units); nothing when lev(q + 1), the target set for
// the case, is 0. Entries beyond the list count as 0.
void TARGETWR(const int& unit, const int& q, const int& ndim, const int& j, const double& reached,
              const double& target, const FArray<double, E1<25>>& lev);

}  // namespace klova
