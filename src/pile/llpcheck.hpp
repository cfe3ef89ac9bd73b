// llpcheck.hpp - the model check of the lateral pile analyses, made once
// when the model is prepared, so that nothing inside the parallel pile loops
// divides by zero on input that looks legal.
#pragma once

namespace klova {

// check_lateral_model: refuses the model (throws ModelRefused naming the input file,
// the pile group, its property and the value at fault) when, for a pile
// group 1..NGROUP and a bending direction the analysis uses (about z always;
// about y in space, NDIM = 3), at the node coordinates the node set-up will
// give the pile (head at XHEADP in the plane, XHEAD in space, steps of
// PLEN / NINC along the axis):
//   - the flexural rigidity at the tip (SECEIZ, SECEIY) is not greater than
//     0: the free-tip condition divides by it;
//   - the head connection is an elastic restraint (code other than 1 and 2)
//     and 2 EI + h x spring (SPRINGZ, SPRINGY) is 0 or not finite, EI the
//     rigidity at the head: the head condition divides by it;
//   - the cross-section area (SECAREA) at a node is not greater than 0, or
//     at a node of an elastic section (SECNONLIN = 0) the second moment of
//     area (SECIZ, SECIY) is not: the combined stress divides by them.
// A rigidity that the nonlinear flexural rigidity replaces (KEIOPT not 0 and
// a moment-curvature set for that direction at the node) is not judged here;
// the analysis reports a pile without a solution as not closed. Checked only
// when a load case or a load combination is to be analysed. Call it on the
// calling thread after the arrangement table (per-pile arrays) and the pile
// sections (PILESECT) are prepared.
void check_lateral_model();

}  // namespace klova
