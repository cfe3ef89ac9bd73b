// lscurvgen.hpp - LSCURVGEN: one branch of an axial load-settlement curve of
// a pile head, generated from the soil profile while the input echo
// prepares the model.
#pragma once

#include "core/farray.hpp"

namespace klova {

// Points of one generated branch (9 used; room for 10).
using GenBranch = FArray<double, E1<10>>;

// LSCURVGEN(property, branch, curve, pile, run code, n, loads, movements):
// for nine assumed tip movements w = 0.0001, 0.001, 0.005, 0.01, 0.05, 0.1,
// 0.5, 1, and max(2, 0.05 D) inch (SI: x 0.0254 m, the ninth max(0.0508 m,
// 0.05 D); the open system the inch values; D the top diameter of the first
// section), the load-transfer march (march_load_transfer) from the tip load Q(w) up the
// pile gives one point: the head load and the head movement.
//   The t-z curves are those of the pile's nodes (build_tz_node: input side
//   friction or its estimate, no fixed value at the head nodes); the tip
//   curve that of QWBUILD with the tip area 1.0E-4 in^2 (in SI in m^2) for branch 1 (pull-out:
//   side friction alone) and the last section's bottom area for branch 2,
//   the bearing-capacity default only for sand, silt and API sand tips (a
//   silt tip adds 9 c A to it), an elastic-subgrade tip keeping qmax A.
//   property (in): IPILEPROP(pile). branch (in): 1 pull-out, 2 compression.
//   curve (in): entry k of the generation list; its rows of the start
//     tables of the load-transfer solution are filled: AXGENWK1 head load,
//     AXGENWK2 head movement, AXGENWK3 tip movement, AXGENWK4 tip load;
//     branch 2 rows 11..19 (tip movements 1..9), branch 1 rows 9 down to 1
//     negated (row 1 the largest pull-out), row 10 zero.
//   pile (in): the pile (arrangement row) whose position defines the curve.
//   code (in/out): a failing soil lookup stores its code (22..27); a driven
//     pile's cohesive tip gets 32 (e50 zero) or 33 (capacity zero) with its
//     warning on RESFILE and RUNLOG; the call then returns with the
//     outputs as far as they were filled.
//   n (out): 9. loads, movements (out): points 1..9, positive, in the order
//     of the tip movements.
// Listings (branch 1 the layer nodes on AXDIAG, the pile nodes on AXCURVOUT
// and the head of AXLIST; branch 2 the q-w curve on AXDIAG; both a table
// per tip movement on AXLIST and the summary on AXDIAG). A segment of the
// march that does not settle within AXMAXREP repetitions keeps its last
// pass, and a warning goes to the echo and the runtime log.
// Calling thread only (input preparation); the model check check_axial_model must
// have passed for the pile.
void LSCURVGEN(const int& property, const int& branch, const int& curve, const int& pile, int& code, int& n,
               GenBranch& loads, GenBranch& movements);

}  // namespace klova
