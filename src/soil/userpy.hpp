// userpy.hpp - the lateral springs of a pile from the user p-y curves of its
// curve set (IPYSET), for the single-pile analyses. The criterion of soil
// code 5, PYUSERNODE, which interpolates the same curves for one layer, is
// declared with the other criteria in pycriteria.hpp.
#pragma once

#include "soil/pynode.hpp"

namespace klova {

// PYUSERPILE(pile, y, E, sy, sz, Es, p, z): the p-y response of every node of
// pile `pile` from the user p-y curves of its set |IPYSET(pile)|, read from
// USERPYC: at each node the two curves that bracket its depth, the modulus
// interpolated linearly in depth between theirs.
//   y   in: deflection (along y) by working point (node j at j + 3), length.
//   z   in: in a space model the deflection along z by working point; the
//       curves are read at the size of the deflection relative to the soil,
//       (y - sY, z - sZ) (reldefl.hpp). nullptr in a plane model: y - sY.
//   E   out: secant modulus by working point (node j at j + 3), force / length^2.
//   sy, sz  in: soil movement along y and z by node 1..N+1, length.
//   Es, p   out: modulus x movement and soil reaction by node 1..N+1 (as
//           PYNODE's).
// With KPASSIVE = 1 the cap's passive resistance is evaluated first at 0.99
// XHEADP with the cap displacement CAPOPTS.CAPDISPL (relative to the soil
// at the cap face where the soil moves), into CAPPUPILE(pile).
// The pile's own PMULT and YMULT apply, and the p-y modification factors of
// its set at each node's X coordinate (head X plus the distance below the
// head). A pile deeper than the last curve of its set: a warning on the
// results report and the runtime log, IERRCODE := 5 (atomic store), and the
// nodes the curves do not reach get no lateral resistance (E = 0, p = 0, Es = 0); no completion code. Runs inside the
// parallel pile loops and writes only the pile's own rows.
void PYUSERPILE(int& pile, NodeVec& y, NodeVec& E, NodeVec& sy, NodeVec& sz, NodeVec& Es, NodeVec& p,
                const NodeVec* z = nullptr);

}  // namespace klova
