// plenchk.hpp - node layout and depth check of the embedded-cap element.
#pragma once

namespace klova {

// PLENCHK(code) (space) and PLENCHK2D(code) (plane), identical: lay out the
// N + 1 nodes of the cap element c = NGROUP + 1 (N = CAPOPTS.CAPNINC) along
// the cap thickness and find its node range in every soil layer; called at
// the start of every cap-spring evaluation.
//   XNODE(c, k) = XNODE2(c, k) = XHEAD(c) + (k-1) h, k = 1..N+1,
//     h = CAPTHKCP / N; CAPTOPX := XHEAD(c); XT(NLAYER+1) := XB(NLAYER).
//   LAYFIRST(j), LAYLAST(j) (SOILLAYR work entries, j = 1..NLAYER; LAYFIRST
//     also has the sentinel NLAYER+1): first and last node of the element in
//     layer j, 0 = none. Walking down, each node enters at most one layer, a
//     node exactly at a layer top belongs to it, and a tip exactly on a
//     layer boundary belongs to the upper layer. Nodes above the soil
//     surface belong to no layer. Copied into the element's rows
//     LAYFLAG1(c, j), LAYFLAG2(c, j), which PYNODE reads.
// The ranges are built with and without user p-y curves (the cap takes its
// springs from the soil criteria in both modes).
// code (in/out): a non-zero code on entry is kept. A node below XB(NLAYER)
// (the head is not tested; with no layer every node below it) writes
//   "     **** FATAL ERROR ****" / "     THE PILE LENGTH, " CAPTHKCP (E10.2)
//   "(" length label ")" ", EXTENDS BELOW THE" / "     BOTTOM OF THE DEEPEST LAYER."
// after three empty lines to the results report and then to the runtime
// log, sets code 3 (unless it was non-zero) and returns, leaving the layer
// tables as far as the walk had come and the element's rows unchanged.
// Runs on the solver's thread, never during a parallel pile loop (the
// LAYFIRST, LAYLAST and XT tables are shared with the node set-up).
void PLENCHK(int& code);
void PLENCHK2D(int& code);

}  // namespace klova
