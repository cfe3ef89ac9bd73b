// stallaccept.hpp - the acceptance of a load step that stalls at the
// iteration limit of a cap solver, and its warning line.
//
// A step whose unknowns have settled, but whose convergence measures cannot
// pass, ends in a cycle of the size of the difference step: on a soil curve
// with no initial straight line (the resistance grows like a fractional
// power of the deflection, infinitely steep at zero) the central-difference
// tangent underrates the local stiffness, a round-off seed of a lateral
// displacement grows into a two-point cycle about zero, and its ratio to
// the step sum stays near 2 whatever the step size. The work of the last
// increment against its residual tells such a step from one that is still
// far from equilibrium: it has fallen by the tolerance's factor from a
// reference work. The reference is the larger of the work of the step's
// first iteration and the work of the solve's whole load P0 at the current
// displacements scaled to it, |U . P0| / TCUR (the displacements grow about
// in proportion to the load fraction). The first alone shrinks with the
// square of the load step, and the work of the load applied so far with
// the square of the fraction, while the round-off cycle keeps its size: on
// either, small steps or an early stall would reject what a large step
// accepts.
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

// STALLREF(n, u, p0, tcur, work1): the reference work of the acceptance
// rule: max(work1, STEPWORK(n, u, p0) / tcur), NaN when either is not
// finite.
//   n       component count (3 plane, 6 space), as for STEPWORK.
//   u       the cap displacements of the last iteration (after its
//           increment); p0 the solve's whole load at the origin (the load
//           of fraction 1).
//   tcur    the step's load fraction (> 0).
//   work1   STEPWORK of the first iteration of the step (>= 0).
double STALLREF(const int& n, std::span<const double> u, std::span<const double> p0, const double& tcur,
                const double& work1);

// STALLACCEPT(n, du, r, ref, tolcap): whether a step that would fail at
// the iteration limit is accepted as converged: true when the work of its
// last increment, STEPWORK(n, du, r), is at most tolcap times ref, the
// reference work (STALLREF). A step with a non-finite work or reference, or
// a last work above the bound, is not accepted (false): it fails as before.
//   n       component count (3 plane, 6 space), as for STEPWORK.
//   du, r   the last iteration's increment and residual.
//   ref     the reference work (>= 0).
//   tolcap  the case's cap tolerance TOLCAP (> 0).
bool STALLACCEPT(const int& n, std::span<const double> du, std::span<const double> r, const double& ref,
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
