// grpend2d.hpp - the end of a plane solve: the one pass that reports the
// outcome of the load stepping of GRPSOLV2D (status line, estimation
// records, pushover point, equivalent stiffness of a target-deflection
// solve, or table L with the result pass that stores the pile results and
// calls the result writers), and the cap-result envelopes.
//
// Everything here runs on the solver's (calling) thread; the force
// evaluations it makes open their own parallel regions.
#pragma once

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// Outcome of the load stepping.
inline constexpr int STEPPING_NONE = 0;     // no step was run (DLFAC above 1.0)
inline constexpr int STEPPING_SUCCESS = 1;  // the full load was reached
inline constexpr int STEPPING_FAILURE = 2;  // a step could not be halved below DLFMIN

// What the stepping of one plane solve hands to its end pass. Every value
// that the pass reports together with the cap displacement belongs to the
// same converged state: the last converged step (or the unloaded cap when
// none converged or none was run).
struct SOLVE2D_t {
  int kind = 0;             // 0 load case, 1 load combination
  int outcome = STEPPING_NONE;
  int nconv = 0;            // load steps that converged
  int iters = 0;            // iterations of the last converged step, 0 when none converged or none was run
  double tprev = 0.0;       // TPREV: the load fraction of the last converged step, 0.0 when none
  bool pod = false;         // a point-of-definition case (PODCASE)
  Vec3 load;                // the total load at the cap origin: LOAD X, LOAD Y, MOM Z
  Vec3 U;                   // cap displacement of the converged state (DISP X, DISP Y, ROT Z)
  Vec3 loadc;               // load of the converged state: tprev x load
  Mat3 Kc;                  // tangent of the last iteration of the converged step (as traced, after the cap term)
  Vec6 fkc;                 // point of definition: fk of that iteration (group force, then prescribed values)
  double hloadc = 0.0;      // passive resistance of that iteration's base state: horizontal load
  double hposc = 0.0;       // and the position of its resultant (internal length)
  Vec6 presc0;              // point of definition: the prescribed displacements as the solve received them
};

// finish_solve_2d(S, code, R4, R5, A, B, C, D): the end pass of a plane solve.
// In order: the axial warnings and the copies of the per-pile warning
// records (a target-deflection solve with warnings fails its level,
// TGTSTATE := -1); when no step converged, status 3 (with the failure
// records of an estimation solve and the failure lines of a pushover point,
// TGTSTATE := -1 in target mode) and nothing else; otherwise exactly one of
// the estimation pass (ESTKIND 2), the pushover pass (PUSHOVER > 0), the
// target-deflection pass (TGTMODE 1, which falls back on the result pass
// when TGTSTATE <= 0) or the result pass. The arguments are those of the
// solver:
//   code    in/out run code; a code set by a pass's force evaluation (or a
//           scratch file that cannot be opened, 91) ends the pass before
//           its status line and its writers.
//   R4, R5  out (entries 1..3), pushover and target-deflection passes: the
//           load at the cap origin and the cap displacement of the state
//           reported.
//   A       point loads (entries 1..3), read.
//   B       prescribed point displacements; the result pass of a
//           point-of-definition case rewrites entries 1..3 as S.presc0
//           times the reported fraction.
//   C       point coordinates x, y (entries 1, 2); D point flags 1..3.
// The status line "1 ANALYSIS COMPLETED" (or "2 SOLUTION AT ...") of a pass
// with a force evaluation is written only after that evaluation succeeded.
void finish_solve_2d(SOLVE2D_t& S, int& code, Vec6& R4, Vec6& R5, Vec6& A, Vec6& B, Vec3& C, IVec6& D);

// CAPSTORE2D(load, U): the cap envelopes of the plane analysis. When
// KSTORE is 1 (first stored solve of a series) ENVMAXLOAD and ENVMINLOAD
// first take load and ENVMAXDISP and ENVMINDISP take U; then each of the
// three components is raised into the maxima and lowered into the minima
// (RUNMAX, RUNMIN).
void CAPSTORE2D(const Vec3& load, const Vec3& U);

}  // namespace klova
