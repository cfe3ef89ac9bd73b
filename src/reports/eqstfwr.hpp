// eqstfwr.hpp - the pile groups of the equivalent-stiffness file.
//
// EQSTFFILE (unit 23) is written in this order: the load-case line (the main
// loop), the heading and rows of the equivalent cap stiffness matrix (the
// solvers), then one group per pile (here); the stiffness read-back counts
// its lines from the start of the file. Values are internal units, never
// converted.
//
// Names: PTOPEQST and NODEEQST hold what the writers call EQSTFTOP and
// EQSTFNODE; PILESECT.NINC and HINC are NINCPROP and HINCPROP.
#pragma once

namespace klova {

// EQSTFWR2D(): for each pile 1..NGROUP (n increments of its property), n + 6
// lines:
//   "* PILE GROUP *" and the pile number in columns 15-20;
//   "       * PILE TOP EQUIVALENT STIFFNESSES";
//   PTOPEQST 1 (axial force) and 2 (axial secant stiffness), 17 columns each;
//   "       * EQUIVALENT STIFFNESSES ALONG PILE";
//   6 blanks and h (PTOPEQST 3) in columns 7-22;
//   per node slot 4..n+4, head first: 6 blanks, the depth (NODEEQST 1) in
//   columns 7-22 and the lateral stiffness per length (NODEEQST 2) in 23-39.
// Values with 8 significant digits; every line of values ends with one
// blank. Called by GRPSOLV2D after the equivalent-stiffness pass; unit 23
// must be open.
void EQSTFWR2D();

// EQSTFWR(): the space twin: PTOPEQST 1, 2, 3 (axial force, axial and
// torsional stiffness) on the pile-top line, h from PTOPEQST 4, and per node
// the two lateral stiffnesses (NODEEQST 2 in columns 23-39, 3 in 40-56).
void EQSTFWR();

// write_pile_stiffnesses(ntop, nlat): the pile groups of both writers: ntop pile-top
// values (2 plane, 3 space; h is PTOPEQST entry ntop + 1), nlat lateral
// stiffnesses per node (1 plane, 2 space).
void write_pile_stiffnesses(const int& ntop, const int& nlat);

}  // namespace klova
