// stallaccept.hpp - the acceptance of a load step that stalls at the
// iteration limit of a cap solver, and its warning line.
//
// A step whose unknowns have settled, but whose convergence measures cannot
// pass, ends in a two-point cycle: on a soil curve with no initial straight
// line (the resistance grows like a fractional power of the deflection,
// infinitely steep at zero) the central-difference tangent underrates the
// local stiffness, and a round-off seed of a lateral displacement, or a
// lateral load far below the group's capacity, grows into a cycle about the
// solution whose ratio to the step sum stays near 2 whatever the step size;
// and a residual that is noisy at the level of the piles' own deflection
// tolerance makes Newton's increments bounce about the root. The rule
// accepts such a cycle when, and only when, a state of equilibrium is found
// near it: the last increment must undo the one before it (a step that is
// still correcting, however little its increment does against the
// residual, fails as before), and the state accepted is the one near the
// cycle where the cap is in equilibrium (refine_stalled_cycle), evaluated
// once more and accepted only when that evaluation balances the load
// within cap_force_tolerances. A cycle without such a state fails.
//
// The plane solver passes its 3 cap components (two translations, then the
// rotation), the space solver its 6 (three translations, three rotations).
// All routines run on the solver's (calling) thread.
#pragma once

#include <functional>
#include <span>

namespace klova {

// stall_lever(): the lever of the cap rotations, the largest distance of a
// pile head (XHEAD, YHEAD, ZHEAD of piles 1..NGROUP) from the cap origin, in
// the solver's length unit: a rotation r moves no head by more than r times
// it. 0 when every head is at the origin (or there are no piles).
double stall_lever();

// settled_in_two_point_cycle(n, du, dup, lever): whether a step that would fail at the
// iteration limit has settled into a two-point cycle, so that the state of
// equilibrium near the cycle is worth looking for: with m(v) the movement
// of a vector (its translations as they are, its rotations times lever),
// |m(du) + m(dup)| <= |m(du)| / 2 (Euclidean norms; with lever 0 the
// rotations count as they are): the last increment undoes the one before.
// A step that keeps moving one way fails it; so does one whose last
// increment is zero. The size of the cycle is not bounded: whether the
// state found near it is accepted is for its balance to say. A non-finite
// component never accepts.
//   n      component count: 3 (plane: translations 1, 2, rotation 3) or 6
//          (space: translations 1..3, rotations 4..6); at most the size of
//          both spans.
//   du     the last increment; dup the increment of the iteration before.
//   lever  stall_lever() (>= 0).
bool settled_in_two_point_cycle(const int& n, std::span<const double> du, std::span<const double> dup,
                                const double& lever);

// The cycle's two ends are one iterate apart, and on a curve infinitely
// steep at zero deflection the residual at either end can be many times a
// small load. The ends bracket the solution along the segment between them
// (the residual's component along it, r . du, changes sign): bisection
// there settles the cycle's own direction; Newton iterations with a
// tangent of much smaller difference steps then settle what the coupling
// of the sway and the rotation leaves. The trial states are formed as the
// solver forms its converged state, base + step sum, so the state accepted
// is the state evaluated.
enum class CycleRefine {
  Refined,      // t holds the step sum of a state within the tolerances
  NoBracket,    // r . du has the same sign at both ends: t not set
  NotBalanced,  // no state within the tolerances was found: t not set
  Stopped,      // an evaluation was refused (a run code or a pile failure): t not set
};

// The residual of the cap at the trial displacements u (n components): r :=
// the load of the step's fraction less the forces the piles and the cap
// term carry, evaluated exactly as an iteration of the solver does. False
// when the evaluation cannot be used (a run code set, a pile failure).
using CapResidual = std::function<bool(std::span<const double> u, std::span<double> r)>;

// The balance a state accepted at the iteration limit must meet, in
// Euclidean norms of the residual's force part and moment part: what the
// refinement aims at (ftol, mtol) and what it accepts when the piles'
// forces are too noisy to reach that (fmax, mmax, never below the aim).
struct CapTolerances {
  double ftol = 0.0, mtol = 0.0;  // the aim: the step's own relative tolerance
  double fmax = 0.0, mmax = 0.0;  // the bound: the aim, or the noise floor when that is larger
};

// refine_stalled_cycle(n, base, sa, du, resid, tol, h, hr, lever, t): a
// state near the cycle base + sa ... base + sa + du in which the cap is in
// equilibrium: the Euclidean norm of the residual's force components at
// most tol.ftol and of its moment components at most tol.mtol. Both ends
// are evaluated; without a sign change of r . du between them the result
// is NoBracket. Otherwise, unless the end with the smaller residual (its
// moments divided by lever when lever > 0) is within the tolerances, the
// bracket is halved until the trial is within the tolerances, |r . du| is
// at most ftol |forces of du| + mtol |rotations of du|, or the midpoint's
// displacements equal an end's (round-off); from the last trial evaluated
// (the end with the smaller residual when no midpoint was) at most 20
// Newton iterations follow, each with a central-difference tangent of
// steps h / 1024 and hr / 1024 and its step halved (at most 30 times)
// until the residual falls; a tangent that cannot be inverted, or a step
// that cannot lower the residual, ends them. t := the step sum of the
// first state within tol.ftol and tol.mtol; without one, that of the state
// with the smallest residual of all evaluated (ends, midpoints and Newton
// states), when it is within tol.fmax and tol.mmax; otherwise NotBalanced.
//   n      3 (plane: forces 1, 2, moment 3) or 6 (space: forces 1..3,
//          moments 4..6); at most the size of every span.
//   base   the displacements at step start; sa the step sum at the first
//          end; du the last increment (the second end is sa + du).
//   tol    the tolerances (cap_force_tolerances), each >= 0.
//   h, hr  the solver's translation and rotation difference steps (> 0).
//   t      out: the step sum of the refined state.
CycleRefine refine_stalled_cycle(const int n, std::span<const double> base, std::span<const double> sa,
                                 std::span<const double> du, const CapResidual& resid,
                                 const CapTolerances& tol, const double h, const double hr,
                                 const double lever, std::span<double> t);

// cap_force_tolerances(n, dload, K, tolcap, tollp, npile, lever): the
// balance a state accepted at the iteration limit must meet:
//   ftol = tolcap |forces of dload|
//   mtol = tolcap (|moments of dload| + L |forces of dload|)
//   fmax = max(ftol, kt d),  mmax = max(mtol, L kt d)
// with d = tollp sqrt(npile), kt and kr the softest translation and
// rotation stiffnesses of K (one over the largest magnitude of the
// diagonal of K's inverse among the translations, likewise the rotations;
// both 0 when K cannot be inverted or such an entry is 0 or not finite),
// and L = max(lever, sqrt(kr / kt)) (lever alone when kt or kr is 0).
// The aim asks what the step's own convergence test asks: that test passes
// a last increment of up to tolcap of the step's motion, which corrects an
// imbalance of up to about tolcap of the load that motion carries, the
// load the step adds (dload), not the whole load; the moment part adds
// what forces of that size do over the lever, so that it is not 0 while
// the piles carry a force, even for a single pile at the origin (lever 0:
// then the length at which the cap's rotation and translation stiffnesses
// balance). The floor is the noise of the forces themselves: the piles'
// deflections are converged only to tollp, so the cap's translations carry
// that much noise per pile row (d, as the plate cap's convergence test
// allows), which the softest stiffness turns into force, and over the
// lever into moment.
//   n       3 or 6, as above.
//   dload   the load the step adds: (TCUR - TPREV) times the total load.
//   K       the step's last tangent, n x n in column order (n * n entries).
//   tolcap  TOLCAP; tollp TOLLLP (>= 0); npile the pile rows (NGROUP).
//   lever   stall_lever().
CapTolerances cap_force_tolerances(const int n, std::span<const double> dload, std::span<const double> K,
                                   const double tolcap, const double tollp, const int npile,
                                   const double lever);

// What a cap solver hands to accept_stalled_step about its stalled step.
struct StalledStep {
  int n = 0;                      // 3 (plane) or 6 (space) components
  std::span<const double> base;   // the displacements at step start
  std::span<const double> sa;     // the step sum before the last increment
  std::span<const double> du;     // the last increment
  std::span<const double> dup;    // the increment of the iteration before
  std::span<const double> dload;  // the load the step adds ((TCUR - TPREV) x load)
  std::span<const double> K;      // the last tangent, n x n in column order
  double h = 0.0, hr = 0.0;       // the solver's translation and rotation difference steps
  double lever = 0.0;             // stall_lever()
};

// The outcome of accept_stalled_step.
enum class StallEnd {
  Accepted,  // t holds the step sum of a balanced state, evaluated last
  Refused,   // no two-point cycle, or no balanced state near it: the step fails
  Stopped,   // an evaluation was refused (a run code or a pile failure)
};

// The work a solver does at the state it is about to accept (the tangent
// the end pass reports), given its displacements u; false when an
// evaluation was refused.
using StateWork = std::function<bool(std::span<const double> u)>;

// accept_stalled_step(s, resid, at_state, t): the one acceptance of a step
// stalled at the iteration limit, for both cap solvers. Refused unless
// settled_in_two_point_cycle finds the two-point cycle; then the state of equilibrium
// near it (refine_stalled_cycle, with cap_force_tolerances from
// GRPDATA.TOLCAP, GRPDATA.TOLLLP and GRPSCAL.NGROUP); at that state
// at_state runs, and then the residual is evaluated once more, last, so
// that whatever the evaluation leaves (the piles' state, reduction factors
// and report values of the cap term) is the accepted state's own; the step
// is accepted only when that residual is within fmax and mmax. On
// acceptance the warning line follows (warn_stalled_step(step, tcur)).
//   s       the stalled step (spans of s.n entries at least).
//   resid   the residual at given displacements (CapResidual).
//   t       out (s.n entries): the step sum of the accepted state.
//   step, tcur  the load step and fraction, for the warning.
StallEnd accept_stalled_step(const StalledStep& s, const CapResidual& resid, const StateWork& at_state,
                             std::span<double> t, const int step, const double tcur);

// warn_stalled_step(step, tcur): the warning of an accepted stalled step, one line
// after an empty one:
//   /5X, "** WARNING **  ", "LOAD STEP" step I5, ", TCUR" tcur F10.4,
//   ": ACCEPTED AT THE ITERATION LIMIT, LATERAL DISPLACEMENTS RESOLVED
//   ONLY TO ABOUT THE DIFFERENCE STEP"
// to RESFILE when KFSTIFF <= 0 and PUSHOVER <= 0 (an ordinary solve, as for
// the other warnings of the stepping), then to RUNLOG, flushed.
void warn_stalled_step(const int& step, const double& tcur);

}  // namespace klova
