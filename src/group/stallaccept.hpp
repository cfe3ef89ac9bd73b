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
// near 2 whatever the step size. The displacements of such a step are known
// to about the difference step, however large the residual that the steep
// curve gives over that distance. The rule accepts that cycle and nothing
// else: the last increment must undo the one before it, and no pile head may
// move by more than the difference step in it. A step that is still
// correcting, however little work its increment does against the residual
// (near the group's capacity the displacements, and any work measured
// against them, are large), is not in that cycle and fails as before.
//
// The plane solver passes its 3 cap components (two translations, then the
// rotation), the space solver its 6 (three translations, three rotations).
// All routines run on the solver's (calling) thread.
#pragma once

#include <span>

namespace klova {

// STALLLEVER(): the lever of the cap rotations, the largest distance of a
// pile head (XHEAD, YHEAD, ZHEAD of piles 1..NGROUP) from the cap origin, in
// the solver's length unit: a rotation r moves no head by more than r times
// it. 0 when every head is at the origin (or there are no piles).
double STALLLEVER();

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
//   lever  STALLLEVER() (>= 0).
bool STALLACCEPT(const int& n, std::span<const double> du, std::span<const double> dup, const double& h,
                 const double& hr, const double& lever);

// STALLWARN(step, tcur): the warning of an accepted stalled step, one line
// after an empty one:
//   /5X, "** WARNING **  ", "LOAD STEP" step I5, ", TCUR" tcur F10.4,
//   ": ACCEPTED AT THE ITERATION LIMIT, LATERAL DISPLACEMENTS RESOLVED
//   ONLY TO ABOUT THE DIFFERENCE STEP"
// to RESFILE when KFSTIFF <= 0 and PUSHOVER <= 0 (an ordinary solve, as for
// the other warnings of the stepping), then to RUNLOG, flushed.
void STALLWARN(const int& step, const double& tcur);

}  // namespace klova
