// tqhead.hpp - the torsional head response of one pile in the space
// analysis (PILETORS).
//
// Called from the parallel pile loops of the space group solution. Shared
// words it touches: the counter NWARNTOR (ANLFLAGS, atomic increments) and
// the per-pile warnings scratch file WARNSCR (one write per record).
#pragma once

#include "core/vec.hpp"

namespace klova {

// PILETORS: torsional moment `torque` at the head of pile `pile` for its
// twist t = hdisp(4) (rotation about the pile axis, radians; the other five
// head displacements are not read), from its torque-rotation curve c =
// ITRUSER(pile): user working table c of TQTABLES (c > 0) or generated curve
// -c of TQGENCURV (c < 0), points R(p), T(p), p = 1..np ascending in R.
//   Within the curve: linear between the two points around t (a zero twist
//   is looked up like any other value).
//   Beyond either end: KEXTCURV = 1 holds that end's torque, else 0; with
//   KWARNREC = 1 a WARNREC record (t, end rotation, torque) with the text
//   "MAXIMUM MOMENT REACHED IN TORSION " (held) or "APPARENT FAILURE IN
//   TORSION     " (zero), and NWARNTOR + 1.
// A pile without a curve (c = 0) or with a curve of fewer than two points
// gives 0 and no record (the model check refuses such a model before the
// analysis).
void PILETORS(const int& pile, double& torque, const Vec6& hdisp);

}  // namespace klova
