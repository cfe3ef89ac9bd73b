// cappasv.hpp - the passive resistance of an embedded pile cap in the space
// analysis: the soil in front of the cap face resists the cap's lateral
// displacement with a pressure sized from the ultimate lateral resistance
// that the p-y criteria record at the head of every pile row. Also which
// options of an embedded cap apply any passive resistance (both analyses).
#pragma once

#include "core/vec.hpp"

namespace klova {

// passive_resistance_applied(): true when the solution applies a passive
// resistance of the embedded cap that can differ from zero: KPASSIVE 1 with
// STIFFPATH 0 (the equivalent lateral load, whose pressure only KPASSIVE 1
// forms) or KPASSIVE above 0 with STIFFPATH 1 (the equivalent lateral
// springs). False for KPASSIVE 0 or below, for KPASSIVE 2 or more with
// STIFFPATH 0 (the load term runs but is zero), for any other STIFFPATH
// (no term at all) and for a space model whose cap is a plate (IPLATE above
// 0: the plate model, which every space solve then runs, has no such term),
// whatever KPASSIVE and STIFFPATH say. The echo, the reader's warning and
// the passive-resistance tables of the results follow it, so that no report
// claims a resistance the solution does not apply.
bool passive_resistance_applied();

// CAPPASV(F, u, code): passive force vector F (out, 6: forces along X, Y, Z,
// moments about X, Y, Z at the cap origin, as applied to the cap, the sign
// of FVEC) for the cap displacements u (in, 6; length, radians).
//   1. The cap's lateral displacement relative to the soil at its face,
//      dy = u(2) - sY, dz = u(3) - sZ ((sY, sZ) of cap_face_movement,
//      capmove.hpp; 0 without soil movement); CAPDISPL (the cap
//      displacement the user p-y cap pass reads) := sqrt(dy^2 + dz^2),
//      before the pile analyses run, so that the evaluation sees its own
//      cap displacement.
//   2. FVEC(W, u, code), W not used: every pile analysis records its ground
//      line GLDEPTH and, with KPASSIVE 1, its ultimate resistance CAPPUPILE.
//   3. passive_means_2d: the means Gbar, Pbar over the pile rows (0 with none),
//      stored in CAPPASS.AVGGLDEPTH and SOILLAYR.AVGPASSPU.
//   4. R and M of the trapezoidal pressure (passive_resultant,
//      capterm2d.hpp) with z = XHEAD(NGROUP): 0 unless KPASSIVE is 1 and
//      Gbar < -1e-6.
//   5. F = 0; when CAPDISPL > 1e-14: r = |dy| / (|dy| + |dz|),
//      sy = -1 for dy >= 0 else +1, sz likewise for dz (where the soil
//      moves past the cap, F pushes it along the movement);
//      F(2) = sy R r, F(3) = sz R (1 - r), F(5) = sz M (1 - r),
//      F(6) = -sy M r.
//   code  in/out run code, handed to FVEC; F is formed whatever its value.
// Runs on the calling thread, never inside a parallel region.
void CAPPASV(Vec6& F, const Vec6& u, int& code);

}  // namespace klova
