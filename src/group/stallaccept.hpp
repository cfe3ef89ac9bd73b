// stallaccept.hpp - the acceptance of a load step that stalls at the
// iteration limit of a cap solver, and its warning line.
//
// A step whose unknowns have settled, but whose convergence measures cannot
// pass, ends in a cycle of the size of the difference step: on a soil curve
// that grows faster than linearly from zero deflection (no initial straight
// line) the central-difference tangent misjudges the local stiffness, a
// round-off seed of a lateral displacement grows into a two-point cycle
// centred on zero, and its ratio to the step sum stays near 2 whatever the
// step size. The work of the last increment against its residual tells
// such a step from one that is still far from equilibrium: it has fallen
// by the tolerance's factor from the first iteration of the step.
//
// The plane solver passes its 3 cap components, the space solver its 6.
// Both routines run on the solver's (calling) thread.
#pragma once

#include <span>

namespace klova {

// STEPWORK(n, du, r): |du(1) r(1) + ... + du(n) r(n)|, the work of an
// increment du against the residual r it was solved from, in the solver's
// internal units (force x length; moments x radians for the rotations).
//   n   component count, 1 <= n <= the size of both spans (3 plane, 6 space).
//   du  the increment of the iteration; r the residual of its base state.
// A non-finite component gives a non-finite result.
double STEPWORK(const int& n, std::span<const double> du, std::span<const double> r);

// STALLACCEPT(n, du, r, work1, tolcap): whether a step that would fail at
// the iteration limit is accepted as converged: true when the work of its
// last increment, STEPWORK(n, du, r), is at most tolcap times work1, the
// work of the step's first iteration. A step with a non-finite work, or a
// last work above the bound, is not accepted (false): it fails as before.
//   n       component count (3 plane, 6 space), as for STEPWORK.
//   du, r   the last iteration's increment and residual.
//   work1   STEPWORK of the first iteration of the step (>= 0).
//   tolcap  the case's cap tolerance TOLCAP (> 0).
bool STALLACCEPT(const int& n, std::span<const double> du, std::span<const double> r, const double& work1,
                 const double& tolcap);

// STALLWARN(step, tcur): the warning of an accepted stalled step, one line
// after an empty one:
//   /5X, "** WARNING **  ", "LOAD STEP" step I5, ", TCUR" tcur F10.4,
//   ": ACCEPTED AT THE ITERATION LIMIT, LATERAL DISPLACEMENTS RESOLVED
//   ONLY TO ABOUT THE DIFFERENCE STEP"
// to RESFILE when KFSTIFF <= 0 and PUSHOVER <= 0 (an ordinary solve, as for
// the other warnings of the stepping), then to RUNLOG, flushed.
void STALLWARN(const int& step, const double& tcur);

}  // namespace klova
