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
//     on entry, all n on return); then the pairs (a, b) bracketing TGTDISP by
//     displacement (the first two when TGTDISP <= TGTDH(1), the last two
//     when TGTDISP >= TGTDH(n), else the first b >= 2 with TGTDISP <=
//     TGTDH(b)) give TGTFAC by linear interpolation or extrapolation:
//     f(a) + (TGTDISP - d(a)) x ((f(b) - f(a)) / (d(b) - d(a))).
//     Equal displacements in a and b (no slope) give f(b), so no division by
//     zero reaches a solve. Displacements are assumed to grow with the
//     factors; nothing checks it.
// TGTCOUNT must lie in 0..20 (the main loop refuses iteration limits beyond
// the history's room when the model is prepared).
void TGTFACTOR();

}  // namespace klova
