// stallaccept.hpp - the acceptance of a load step that stalls at the
// iteration limit of a cap solver, and its warning line.
//
// A step whose unknowns have settled, but whose convergence measures cannot
// pass, ends in a cycle of the size of the difference step: on a soil curve
// with no initial straight line (the resistance grows like a fractional
// power of the deflection, infinitely steep at zero) the central-difference
// tangent underrates the local stiffness, a round-off seed of a lateral
// displacement, or a lateral load far below the group's capacity, grows into
// a two-point cycle about the solution, and its ratio to the step sum stays
// near 2 whatever the step size. The rule accepts that cycle and nothing
// else: the last increment must undo the one before it, and no pile head may
// move by more than the difference step in it. A step that is still
// correcting, however little work its increment does against the residual
// (near the group's capacity the displacements, and any work measured
// against them, are large), is not in that cycle and fails as before.
// Either end of the cycle may leave an imbalance many times a small load
// (the steep curve over the difference step), so the state accepted is the
// one near the cycle where the cap is in equilibrium (refine_stalled_cycle);
// a cycle without one fails.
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

// STALLACCEPT(n, du, dup, h, hr, lever): whether a step that would fail at
// the iteration limit has settled into the cycle of the difference step and
// is accepted as converged. With m(v) the movement of a vector (its
// translations as they are, its rotations times lever):
//   - every translation of du is at most h in size, and every rotation at
//     most the larger of h / lever (lever > 0) and hr: no pile head moves by
//     more than about the difference step;
//   - |m(du) + m(dup)| <= |m(du)| / 2 (Euclidean norms; with lever 0 the
//     rotations count as they are): the last increment undoes the one
//     before, a two-point cycle. A step that keeps moving one way fails it.
// A non-finite component never accepts.
//   n      component count: 3 (plane: translations 1, 2, rotation 3) or 6
//          (space: translations 1..3, rotations 4..6); at most the size of
//          both spans.
//   du     the last increment; dup the increment of the iteration before.
//   h      the solver's translation difference step (> 0), hr its rotation
//          difference step (>= 0).
//   lever  stall_lever() (>= 0).
bool STALLACCEPT(const int& n, std::span<const double> du, std::span<const double> dup, const double& h,
                 const double& hr, const double& lever);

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

// refine_stalled_cycle(n, base, sa, du, resid, ftol, mtol, h, hr, lever,
// t): a state near the cycle base + sa ... base + sa + du in which the cap
// is in equilibrium: the Euclidean norm of the residual's force components
// at most ftol and of its moment components at most mtol. Both ends are
// evaluated; without a sign change of r . du between them the result is
// NoBracket. Otherwise the bracket is halved until the trial is within the
// tolerances, |r . du| is at most ftol |forces of du| + mtol |rotations of
// du|, or the midpoint's displacements equal an end's (round-off); from the
// last trial (or, at round-off, the end with the smaller residual, its
// moments divided by lever when lever > 0) at most 20 Newton iterations
// follow, each with a central-difference tangent of steps h / 1024 and
// hr / 1024 and its step halved (at most 30 times) until the residual
// falls. t := the step sum of the first state within the tolerances; none
// found: NotBalanced.
//   n      3 (plane: forces 1, 2, moment 3) or 6 (space: forces 1..3,
//          moments 4..6); at most the size of every span.
//   base   the displacements at step start; sa the step sum at the first
//          end; du the last increment (the second end is sa + du).
//   ftol, mtol  >= 0 (cap_force_tolerances).
//   h, hr  the solver's translation and rotation difference steps (> 0).
//   t      out: the step sum of the refined state.
CycleRefine refine_stalled_cycle(const int n, std::span<const double> base, std::span<const double> sa,
                                 std::span<const double> du, const CapResidual& resid, const double ftol,
                                 const double mtol, const double h, const double hr, const double lever,
                                 std::span<double> t);

// cap_force_tolerances(n, load, tolcap, lever, ftol, mtol): the force
// tolerance of a refined cycle: tolcap times the size of the load of the
// step's fraction: ftol = tolcap |forces of load|, mtol = tolcap (|moments
// of load| + lever |forces of load|) (Euclidean norms; the forces' moment
// about the origin is at most their size times the lever). n as above.
void cap_force_tolerances(const int n, std::span<const double> load, const double tolcap, const double lever,
                          double& ftol, double& mtol);

// STALLWARN(step, tcur): the warning of an accepted stalled step, one line
// after an empty one:
//   /5X, "** WARNING **  ", "LOAD STEP" step I5, ", TCUR" tcur F10.4,
//   ": ACCEPTED AT THE ITERATION LIMIT, LATERAL DISPLACEMENTS RESOLVED
//   ONLY TO ABOUT THE DIFFERENCE STEP"
// to RESFILE when KFSTIFF <= 0 and PUSHOVER <= 0 (an ordinary solve, as for
// the other warnings of the stepping), then to RUNLOG, flushed.
void STALLWARN(const int& step, const double& tcur);

}  // namespace klova
