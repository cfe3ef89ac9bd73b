// userpy.hpp - the lateral springs of a pile from the user p-y curves of its
// curve set (IPYSET), for the single-pile analyses.
#pragma once

#include "soil/pynode.hpp"

namespace klova {

// PYUSERPILE(pile, y, E, sy, sz, Es, p): the p-y response of every node of
// pile `pile` from the user p-y curves of its set.
//   y   in: deflection by working point (node j at j + 3), length.
//   E   out: secant modulus by working point (node j at j + 3).
//   sy, sz  in: soil movement along y and z by node 1..N+1.
//   Es, p   out: modulus x movement and soil reaction by node 1..N+1.
// A pile deeper than the last curve of its set: a warning on the results
// report and the runtime log, IERRCODE := 5, the arrays left incomplete; no
// completion code. Runs inside the parallel pile loops.
void PYUSERPILE(int& pile, NodeVec& y, NodeVec& E, NodeVec& sy, NodeVec& sz, NodeVec& Es, NodeVec& p);

}  // namespace klova
