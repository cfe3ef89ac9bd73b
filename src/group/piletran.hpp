// piletran.hpp - the transfer matrices of one space pile: forces and
// displacements between the pile head and the cap origin, and between the
// pile's own axes and the global axes.
#pragma once

#include "core/matvec.hpp"

namespace klova {

// PILETRAN(pile, A, B, C, D): the four 6x6 matrices (column order) of space
// pile `pile` (1..NGROUP+1), from its head position (x, y, z) = (XHEAD,
// YHEAD, ZHEAD) and its angles a = ALPHA (direction of the batter about X),
// b = BETA (inclination of the axis from the horizontal Y-Z plane, pi/2 for
// a vertical pile), t = THETA (rotation of the section about its axis), all
// in radians. Vectors list three translations (forces), then three
// rotations (moments); X is vertical, Y and Z horizontal.
//   A  out: head forces -> forces at the cap origin, [[I, 0], [S, I]],
//      S = [[0, -z, y], [z, 0, -x], [-y, x, 0]]: the moments gain the
//      moment of the head forces about the origin.
//   B  out: A', cap displacements -> head displacements: the translations
//      gain the cap rotation times the head position.
//   C  out: [[R, 0], [0, R]], pile axes -> global axes; column 1 of R is
//      the pile axis, R = I for a vertical pile with a = t = 0:
//        row 1: sin b,        -cos b cos t,                     cos b sin t
//        row 2: cos a cos b,  -sin a sin t + cos a sin b cos t,  -sin a cos t - cos a sin b sin t
//        row 3: sin a cos b,   cos a sin t + sin a sin b cos t,   cos a cos t - sin a sin b sin t
//   D  out: [[R', 0], [0, R']], global axes -> pile axes (C' = C^-1).
// Every entry of the four matrices is written. Reads only the pile's
// arrangement entries; safe to call from the parallel pile loops.
void PILETRAN(const int& pile, Mat6& A, Mat6& B, Mat6& C, Mat6& D);

// PILETRAN2D(pile, T, R, TT, RT): the 3x3 transfer matrices of plane pile
// row `pile`, for the cap components DISP X (vertical), DISP Y, ROT Z, from
// the head's vertical coordinate X = XHEADP, its horizontal coordinate
// Y = YHEADP and its batter angle t = BATANG (radians).
//   T   out: head forces -> cap origin, rows (1, 0, 0), (0, 1, 0),
//       (-Y, X, 1): the moment gains X FY - Y FX.
//   R   out: pile axes -> cap axes, rows (cos t, -sin t, 0),
//       (sin t, cos t, 0), (0, 0, 1).
//   TT, RT  out: the transposes.
// T R is the transfer of the plane head response (PILEHEAD2D). Reads only the
// row's arrangement entries; safe in the parallel pile loops.
void PILETRAN2D(const int& pile, Mat3& T, Mat3& R, Mat3& TT, Mat3& RT);

}  // namespace klova
