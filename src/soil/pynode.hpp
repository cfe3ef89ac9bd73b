// pynode.hpp - the lateral soil springs of one pile: PYNODE and the table of
// soil criteria it dispatches to.
//
// PYNODE runs inside the per-pile parallel loops (single-pile analyses,
// pile-head stiffness evaluations) and, in print mode, once at the end of
// the run (printed p-y curves, curve data file).
#pragma once

#include "core/farray.hpp"
#include "model/workarrays.hpp"

namespace klova {

// One value per pile node, index = node number 1 (pile head) .. N+1 (tip);
// nodes above the head (0 and below) have no slot.
using NodeVec = FArray<double, E1<wrkext::NODES>>;

// The criterion signature: (pile property, layer, run code, pile, multiplier
// pile, deflection, modulus, movement Y, movement Z, modulus x movement,
// reaction, deflection along z). A criterion treats the nodes of pile `pile`
// in layer `layer` (LAYFLAG1..LAYFLAG2) and writes their entries of the
// output arrays. z: PYNODE's own (nullptr in a plane model).
using PyCriterion = void (*)(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E,
                             NodeVec& sy, NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z);

// The criterion of soil code ksoil (1..14; any other code is soft clay).
PyCriterion criterion_for_soil(int ksoil);

// The criterion's line under "P-Y CURVE COMPUTED USING " of the printed
// curves: "SOFT CLAY CRITERIA" ... ; empty for code 5 (user curves, printed
// with its own two-piece line) and for a code outside 1..14.
const char* criterion_caption(int ksoil);

// Lateral springs of every node of pile `pile` (property `iprop`) that lies
// in the soil, from the criterion of each node's soil layer:
//   E(k)   secant modulus p/y of node k (force / length^2); 0 for nodes above
//          the ground surface;
//   p(k)   soil reaction (force / length), opposed to the deflection of
//          node k relative to the soil movement (reldefl.hpp): in a plane
//          model the reaction along y, in space the reaction along the
//          relative deflection (negative: it opposes it);
//   Es(k)  E(k) x the soil movement: sY(k) in a plane model, the movement's
//          size in space (written only while analysing with soil movement);
// y, sy, sz: the deflection along y and the soil movements along Y and Z of
// each node (length). z: in a space model the deflection along z of each
// node, the springs following the pile's deflection relative to the soil,
// (y - sY, z - sZ), and its size; nullptr in a plane model, whose springs
// follow y - sY. mpile: the pile whose PMULT, YMULT and IRFLSET apply in a
// print run (PRNTPY not 0); while analysing the pile itself is used.
// code (in/out): the run code; a lookup or criterion that fails stores its
// code (22..30) atomically; then the criteria of the remaining layers still
// run and PYNODE returns without zeroing the nodes above ground.
// Writes GLDEPTH(pile): on a successful return the ground depth relative to
// node 1, GROUNDREL + XHEADP - XNODE(pile, 1).
void PYNODE(int& iprop, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy, NodeVec& sz,
            NodeVec& Es, NodeVec& p, const NodeVec* z = nullptr);

}  // namespace klova
