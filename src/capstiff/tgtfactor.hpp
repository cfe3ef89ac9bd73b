// tgtfactor.hpp - load factor of the next solve of a target-deflection
// level, from the pairs (displacement reached, factor used) of the solves
// made so far.
#pragma once

namespace klova {

// TGTFACTOR(): no arguments; works on TGTHIST (names of the run-control
// block; the estimation routines call the same words NTGT = TGTCOUNT, the
// pair arrays TGTDISP/TGTFAC = TGTDH/TGTFH, the target TGTVAL = TGTDISP and
// the result TGTLF = TGTFAC).
//   TGTCOUNT 0: TGTFAC := 0.0 (the first solve of a level maps the origin).
//   TGTCOUNT 1: TGTFAC := 1.0 when |TGTDH(1)| <= 1.0E-4 (single precision),
//     else the secant factor TGTDISP x TGTFH(1) / TGTDH(1).
//   TGTCOUNT n >= 2: the newest pair n is moved before the first earlier pair
//     whose factor is larger (pairs 1..n-1 are in ascending order of factor
//     on entry, all n on return); then, with the displacements d and the
//     target t read in the sense s in which the displacement grows with the
//     factor (s = +1 when TGTDH(n) > TGTDH(1), -1 when TGTDH(n) < TGTDH(1),
//     else the sign of TGTDISP, +1 for 0; d(i) = s x TGTDH(i), t = s x
//     TGTDISP), the pairs (a, b) bracketing t (the first two when t <= d(1),
//     the last two when t >= d(n), else the first b >= 2 with t <= d(b))
//     give TGTFAC by linear interpolation or extrapolation:
//     f(a) + (t - d(a)) x ((f(b) - f(a)) / (d(b) - d(a))).
//     A model and its mirror (every displacement and the target negated)
//     get the same factor, to the last bit. Equal displacements in a and b
//     (no slope) give f(b), so no division by zero reaches a solve.
// TGTCOUNT must lie in 0..20 (the main loop refuses iteration limits beyond
// the history's room when the model is prepared).
void TGTFACTOR();

}  // namespace klova
