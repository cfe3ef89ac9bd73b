// grpend.hpp - the end of a space solve: the one pass that reports the
// outcome of the load stepping of GRPSOLV (status line, estimation records,
// pushover point, equivalent stiffness of a target-deflection solve, or
// table L with the result pass that stores the pile results and calls the
// result writers), and CAPENV, the cap-result envelopes.
//
// Everything here runs on the solver's (calling) thread; the force
// evaluations it makes open their own parallel regions.
#pragma once

#include <vector>

#include "core/matvec.hpp"
#include "core/vec.hpp"
#include "group/grpend2d.hpp"
#include "group/ptdef.hpp"

namespace klova {

// What the stepping of one space solve hands to its end pass. Every value
// that the pass reports together with the cap displacement belongs to the
// same converged state: the last iteration of the last converged step (or
// the unloaded cap when none converged or none was run).
struct SOLVE_t {
  int kind = 0;                 // 0 load case, 1 load combination
  int outcome = STEPPING_NONE;  // STEPPING_NONE, _SUCCESS or _FAILURE (grpend2d.hpp)
  int nconv = 0;                // load steps that converged
  int iters = 0;                // iterations of the last converged step, 0 when none converged or none was run
  double tprev = 0.0;           // TPREV: the load fraction of the last converged step, 0.0 when none
  bool pod = false;             // a point-of-definition case (PODCASE)
  Vec6 P0;                      // the total cap load at the origin, as the solve received it
  Vec6 PD0;                     // point of definition: the prescribed displacements as received
  Vec6 U;                       // cap displacements of the converged state
  Vec6 loadc;                   // load of the converged state: tprev x P0
  Mat6 Kc;                      // Ks of that iteration: the tangent as assembled, before symmetry
  Vec6 Fc;                      // F of that iteration: the forces of the piles (and passive term) on the cap
  double fpy = 0.0, fpz = 0.0;  // |Fp(2)|, |Fp(3)| of that iteration (passive resistance)
  double fppos = 0.0;           // and the position of the passive force (internal length)
  // The reduction factors of that iteration (KREDFAC > 0; rows 1..NGROUP):
  // a step given up afterwards leaves the arrays at its failed iterate.
  std::vector<double> pmult, ymult;
};

// finish_solve(S, code, R4, R5, A, B, C, D): the end pass of a space solve. In
// order: the pile warnings of the last base evaluation with the copies of
// their records (write_pile_warnings; a target-deflection solve with copies fails its
// level, TGTSTATE := -1); statuses 6 and 7 (IERRCODE 1 or 2 with a negative
// TPREV); when no step converged, status 3 (with the failure records of an
// estimation solve and the failure lines of a pushover point, TGTSTATE :=
// -1 in target mode) and nothing else; otherwise exactly one of the
// estimation pass (ESTKIND 2), the pushover pass (PUSHOVER > 0), the
// target-deflection pass (TGTMODE 1 with TGTSTATE > 0) or the result pass.
//   code    in/out run code; a code set by a pass's force evaluation (or a
//           scratch file that cannot be opened, 91) ends the pass before
//           its status line and its writers.
//   R4, R5  out, pushover and target-deflection passes: the load at the cap
//           origin and the cap displacements of the state reported.
//   A       point loads, read; B prescribed point displacements, rewritten
//           by the result pass of a point-of-definition case as PD0 x TPREV.
//   C       point coordinates; D point flags.
// Result true when the plain result pass ran (the solver then marks the
// title).
bool finish_solve(SOLVE_t& S, int& code, Vec6& R4, Vec6& R5, Vec6& A, Vec6& B, Vec3& C, IVec6& D);

// CAPENV(load, disp): the cap envelopes of the space analysis. When KSTORE
// is 1 (first stored solve of a series) ENVMAXLOAD and ENVMINLOAD first
// take load, ENVMAXDISP and ENVMINDISP take disp; then each of the six
// components is raised into the maxima and lowered into the minima.
// Components 7 and 8 are not touched.
void CAPENV(const Vec6& load, const Vec6& disp);

}  // namespace klova
