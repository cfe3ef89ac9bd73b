// curvprt.hpp - the axial and torque curve records of one pile in the curve
// data file (CURVDATA), written at the end of the run.
//
// Each writer divides the pile into CURVNDIV equal segments of length h =
// PLEN/CURVNDIV (along the pile, no batter adjustment) and writes a block:
//   head (pile, N = CURVNDIV + 1, kind 2 axial or 3 torque), "(3I10)";
//   for each point j = 1..N at depth zp = XHEADP + (j - 1) h:
//     (j, zp) "(I10,F10.4)"; (g, 19 or 0) "(2I10)", g = 1 when the middle
//     of segment j, zm = XHEADP + (j - 1/2) h, lies at least 1.0E-6 below
//     the ground line; with g = 1, 19 records (m, X, Y) "(I10,2(1X,D15.8))":
//     m = 1..9 the pulling branch -X(11 - m), -Y(11 - m), m = 10..19 the
//     points 1..10 of the curve.
// A point's curve is the sum of the half-segment curves on its two sides
// (see curvprt.cpp); the axial tip point adds the tip q-w curve, read on its
// last segment extended beyond its last movement, to its pushing branch.
// Unformatted (CURVUNF not 0): the same items as records of 12, 12, 8 and
// 20 bytes.
//
// A block is whole or left out: a soil lookup that fails, or the missing e50
// or cohesion of an axial tip, leaves no record of that block; the failure is
// reported (its own warning and a "CURVE DATA FILE" warning on the results
// report and the runtime log) and its code stored in `code`. A code set
// before the call does not affect the block. Neither writer changes PIVAL.
#pragma once

namespace klova {

// t-z and q-w curve records of pile `pile` (1..NGROUP). code (in/out): the
// lookup code (22..27), or 32 / 33 after the warning "THE VALUE OF E50 AT
// TIP OF PILE IS EQUAL TO ZERO, LS CURVE" (COHESION for 33); returns
// normally in every case.
void LSCURVPRT(int& pile, int& code);
// Torque-rotation curve records of pile `pile` (space only): rotation z/r
// and torque, r half the diameter at the segment middle; the tip point has
// the last segment's curve only and the tip is not checked. code (in/out):
// the code of a failed lookup; returns normally.
void TRCURVPRT(int& pile, int& code);

}  // namespace klova
