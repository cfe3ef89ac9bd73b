// node.hpp - the pile node set-up: node coordinates along the pile and in
// the depth frame of the soil profile, and the node ranges of each soil
// layer, before every lateral analysis of a pile.
#pragma once

namespace klova {

// Node set-up of pile `pile` (1..NGROUP+1) for the plane analysis, with the
// pile head at depth XHEADP(pile). For the N increments of length
// h = PLEN / NINC of the pile's property it writes, for nodes j = 1..N+1,
//   XNODE2(pile, j) = d0 + (j-1) h     (along the pile axis)
//   XNODE(pile, j)  = d0 + (j-1) dv    (depth), dv = h cos(BATANG) when
//                                      IBATADJ = 1, else h;
// and, for a pile without user p-y curves, LAYFLAG1/LAYFLAG2(pile, L), the
// first and last node in soil layer L: a node on a layer boundary opens the
// lower layer, except the tip, which closes the upper one; layers below the
// tip get 0 and 0; with the head below the soil surface, the points above it
// at the spacing dv are numbered 0, -1, ... and a layer above the head
// begins at its highest such point (numbers kept above -2^30; the points
// are counted, not stepped through, so any depth takes the same time).
// code (in/out): left as it is, except when a node lies more than 1e-8 below
// the deepest layer (or the profile has no layer): the fatal message goes to
// the results report and the runtime log and code becomes 13. The store is
// atomic; the routine writes nothing else shared but the pile's own rows.
void NODE2D(int& pile, int& code);

// The same for the space analysis, with the pile head at depth XHEAD(pile)
// and code 3 on the fatal condition.
void NODE(int& pile, int& code);

// Prepares what the node set-up reads as constants, once, when the model is
// prepared and before any parallel pile loop: HINC(p) = PLEN(p) / NINC(p) for
// every property p = 1..NPROPIN+1 (the cap slot included) and XT(NLAYER+1) =
// XB(NLAYER), the top of the slot below the deepest layer. It refuses a model
// with a pile whose vertical node spacing would not be positive: a batter of
// 90 degrees or more (cos(batter) below 1.0E-6) while depths are adjusted for
// batter (IBATADJ = 1); the node set-up could not walk up from such a pile's
// head. It also refuses a pile 1..NGROUP without user p-y curves whose
// head lies more than 10,000 vertical node spacings below the top of the
// soil profile XT(1): the p-y criteria visit every point above such a head.
// A refusal ends the run on the refused-input path (code 90) with a
// message naming the pile group. code (in/out): the run code.
void prepare_node_constants(int& code);

}  // namespace klova
