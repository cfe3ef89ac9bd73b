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
// and the piles' forces, converged only to their deflection tolerance,
// jump by about their stiffness times it between neighbouring cap states,
// so that Newton's increments bounce across the jump. The rule accepts
// such a cycle when, and only when, a state of equilibrium is found near
// it: the last increment must undo the one before it (a step that is
// still correcting, however little its increment does against the
// residual, fails), and the state accepted is the one near the cycle where
// the cap is in equilibrium (refine_stalled_cycle), evaluated once more and
// accepted only when that evaluation balances the load within the aim of
// the step's own convergence test (cap_force_tolerances), never below
// what the arithmetic resolves (arithmetic_floor). No allowance for the
// piles' noise widens that aim. A cycle without such a state fails; a
// cycle within a few pile tolerances (a noise stall) is retried with the
// piles converged tighter (retry_with_tighter_piles, through solve_step)
// before the step is halved.
//
// The plane solver passes its 3 cap components (two translations, then the
// rotation), the space solver its 6 (three translations, three rotations).
// All routines run on the solver's (calling) thread.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "group/capbalance.hpp"
#include "group/piletolstop.hpp"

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
// Euclidean norms of the residual's force part and moment part.
struct CapTolerances {
  double ftol = 0.0, mtol = 0.0;  // the aim: the step's own relative tolerance
};

// The aim at the state evaluated last: called right after each evaluation
// of the residual, so that an aim that depends on the forces the piles
// carry (a step without a cap load) is that state's own.
using CapAim = std::function<CapTolerances()>;

// refine_stalled_cycle(n, base, sa, du, resid, aim, h, hr, lever, t): a
// state near the cycle base + sa ... base + sa + du in which the cap is in
// equilibrium: the Euclidean norm of the residual's force components at
// most ftol and of its moment components at most mtol, the aim of that
// state (aim(), called after the state's evaluation). Both ends
// are evaluated; without a sign change of r . du between them the result
// is NoBracket. Otherwise, unless the end with the smaller residual (its
// moments divided by lever when lever > 0) is within its aim, the
// bracket is halved until the trial is within its aim, |r . du| is
// at most ftol |forces of du| + mtol |rotations of du| (the trial's aim), or the midpoint's
// displacements equal an end's (round-off); from the last trial evaluated
// (the end with the smaller residual when no midpoint was) at most 20
// Newton iterations follow, each with a central-difference tangent of
// steps h / 1024 and hr / 1024 and its step halved (at most 30 times)
// until the residual falls; a tangent that cannot be inverted, or a step
// that cannot lower the residual, ends them. t := the step sum of the
// first state within its aim; without one, NotBalanced.
// Unless Stopped, rleast (when given, n entries) := the residual of the
// state with the smallest residual of all evaluated (ends, midpoints and
// Newton states; the state returned when Refined), and aimleast (when
// given) := that state's aim.
//   n      3 (plane: forces 1, 2, moment 3) or 6 (space: forces 1..3,
//          moments 4..6); at most the size of every span.
//   base   the displacements at step start; sa the step sum at the first
//          end; du the last increment (the second end is sa + du).
//   aim    the aim at the state evaluated last (each part >= 0).
//   h, hr  the solver's translation and rotation difference steps (> 0).
//   t      out: the step sum of the refined state.
//   rleast out (optional): the least residual found, as above.
CycleRefine refine_stalled_cycle(const int n, std::span<const double> base, std::span<const double> sa,
                                 std::span<const double> du, const CapResidual& resid, const CapAim& aim,
                                 const double h, const double hr, const double lever, std::span<double> t,
                                 std::span<double> rleast = {}, CapTolerances* aimleast = nullptr);

// The same with an aim that is the same at every state.
CycleRefine refine_stalled_cycle(const int n, std::span<const double> base, std::span<const double> sa,
                                 std::span<const double> du, const CapResidual& resid,
                                 const CapTolerances& tol, const double h, const double hr,
                                 const double lever, std::span<double> t, std::span<double> rleast = {});

// cap_force_tolerances(n, dload, K, tolcap, carried, lever): the balance a
// state accepted at the iteration limit must meet:
//   ftol = tolcap f,  mtol = tolcap (|moments of dload| + L f)
// with f = |forces of dload|, or, when the step adds no cap load at all
// (every component of dload 0: loads along the piles only, distributed
// loads or soil movements), f = carried, the forces the pile heads carry;
// and L = max(lever, sqrt(kr / kt)), kt and kr the softest translation and
// rotation stiffnesses of K (one over the largest magnitude of the
// diagonal of K's inverse among the translations, likewise the rotations),
// or lever alone when K cannot be inverted or such an entry is 0 or not
// finite. The aim asks what the step's own convergence test asks: that
// test passes a last increment of up to tolcap of the step's motion, which
// corrects an imbalance of up to about tolcap of the load that motion
// carries, the load the step adds (dload), not the whole load; the moment
// part adds what forces of that size do over the lever, so that it is not
// 0 while the piles carry a force, even for a single pile at the origin
// (lever 0: then the length at which the cap's rotation and translation
// stiffnesses balance). A step without a cap load still moves the cap
// against the piles' forces: their size stands for the load, so the aim is
// never 0 while any pile carries a force.
//   n        3 or 6, as above.
//   dload    the load the step adds: (TCUR - TPREV) times the total load.
//   K        the step's last tangent, n x n in column order (n * n entries).
//   tolcap   TOLCAP (>= 0).
//   carried  pile_head_force_sum(n) (>= 0).
//   lever    stall_lever().
CapTolerances cap_force_tolerances(const int n, std::span<const double> dload, std::span<const double> K,
                                   const double tolcap, const double carried, const double lever);

// pile_head_force_sum(n): the sum over piles 1..NGROUP of the Euclidean
// norms of the force parts (components 1..2 of a plane row, 1..3 of a
// space row) of PILEARR.HEADFORCE, the forces of the last group force
// evaluation (force unit). 0 without piles.
double pile_head_force_sum(const int n);

// What a cap solver hands to accept_stalled_step about its stalled step.
struct StalledStep {
  int n = 0;                      // 3 (plane) or 6 (space) components
  std::span<const double> base;   // the displacements at step start
  std::span<const double> sa;     // the step sum before the last increment
  std::span<const double> du;     // the last increment
  std::span<const double> dup;    // the increment of the iteration before
  std::span<const double> dload;  // the load the step adds ((TCUR - TPREV) x load)
  std::span<const double> load;   // the load of the step's fraction (TCUR x load)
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

// What a refused stall leaves for the retry with tighter pile tolerances.
struct StallReport {
  bool noise = false;     // a two-point cycle whose movement (cycle) is within kNoiseCycle
                          // times GRPDATA.TOLLLP
  double cycle = 0.0;     // the cycle's size: settled_in_two_point_cycle's measure of du (length)
  double excess = 0.0;    // the least residual found over its aim: the larger of
                          // |forces| / ftol and |moments| / mtol (infinite over an aim of 0)
  double residual = 0.0;  // the size of that residual: hypot(|forces|, |moments| / lever)
                          // (the moments as they are with lever 0), whatever the aim
  double motion = 0.0;    // the cap's displacement: the measure of du applied to base + sa + du (length)
};

// A cycle within this many pile tolerances is the piles' noise.
inline constexpr double kNoiseCycle = 10.0;

// arithmetic_floor(n, lever): the smallest balance the residual can be
// judged to, at the forces of the last group force evaluation (PILEARR.HEADFORCE
// of piles 1..NGROUP, n components a row): with Fi and Mi the Euclidean
// norms of pile i's force and moment parts,
//   ftol = kFloorUlps eps sum Fi,  mtol = kFloorUlps eps (sum Mi + lever sum Fi)
// (eps the spacing of doubles at 1). The residual is the load less a sum
// of these forces moved to the origin; its rounding alone is of the order
// of eps times that sum, so an aim below it cannot be told from zero: with
// TOLCAP 0 (or one below what the arithmetic resolves) the stall aim is
// this floor, never 0 while any pile carries a force.
CapTolerances arithmetic_floor(const int n, const double lever);

// stall_aim(s): the aim of a state of the stalled step s, taken right after
// the state's evaluation: cap_force_tolerances(s.n, s.dload, s.K,
// GRPDATA.TOLCAP, pile_head_force_sum(s.n), s.lever), each part raised to
// arithmetic_floor(s.n, s.lever) where that is larger.
CapTolerances stall_aim(const StalledStep& s);

// The work a solver does at the state it is about to accept (the tangent
// the end pass reports), given its displacements u; false when an
// evaluation was refused.
using StateWork = std::function<bool(std::span<const double> u)>;

// accept_stalled_step(s, resid, at_state, t, step, tcur, report): the one
// acceptance of a step stalled at the iteration limit, for both cap
// solvers. Refused unless settled_in_two_point_cycle finds the two-point
// cycle, or the last two increments both lie within kNoiseCycle pile
// tolerances (cap_movement) and turn back (their movements more than a
// right angle apart): a step wandering in the piles' noise, where whether
// they form a cycle is round-off; then the state of equilibrium near it (refine_stalled_cycle, each
// state judged against its own aim, stall_aim(s), taken right after its
// evaluation); at that state at_state runs, and then the residual is
// evaluated once more, last, so that whatever the evaluation leaves (the
// piles' state, reduction factors and report values of the cap term) is
// the accepted state's own; the step is accepted only when that residual
// is within the aim taken after that evaluation (without a cap load, the
// forces the heads carry in the state judged, not in an iterate before
// it) and balances s.load in each component as every state a cap solver
// accepts does (balance_ratio within kBalanceBound, with the tangent s.K).
// On acceptance the warning line follows (warn_stalled_step, with that
// residual and its aim).
//   s       the stalled step (spans of s.n entries at least).
//   resid   the residual at given displacements (CapResidual).
//   t       out (s.n entries): the step sum of the accepted state.
//   step, tcur  the load step and fraction, for the warning.
//   report  out: set when Refused (all fields 0 when there was no cycle).
StallEnd accept_stalled_step(const StalledStep& s, const CapResidual& resid, const StateWork& at_state,
                             std::span<double> t, const int step, const double tcur, StallReport& report);

// The end of a step attempt, as the cap solvers run it.
enum class StepEnd { Converged, Failed, Return };

// A step attempt of a cap solver from its step's start state: the attempt's
// end, and in report the stall that failed it (a default StallReport when
// it failed otherwise).
using StepAttempt = std::function<StepEnd(StallReport& report)>;

// The pile tolerances a noise stall is retried with, as fractions of the
// case's: a hundredth, then a ten-thousandth, the floor.
inline constexpr double kPileTolTighter[] = {1.0e-2, 1.0e-4};

// What the retries of a noise stall measured and tried.
struct NoiseRetry {
  std::vector<double> tried;  // the pile tolerances of the attempts, the case's first (length)
  StallReport last;           // the stall of the last failed attempt (the first stall when no attempt
                              // was made; a default StallReport when it failed otherwise)
  bool unclosed = false;      // a tightened attempt failed because a pile analysis did not close
                              // (IERRCODE 1 after it)
  double persisted = 0.0;     // > 0: the retries failed and the last of them in a two-point cycle
                              // (StallReport::cycle > 0), run with this pile tolerance (length)
};

// retry_with_tighter_piles(attempt, report, tolused, record): a step that failed in
// a noise stall (report.noise) is run again with GRPDATA.TOLLLP each
// fraction of kPileTolTighter of the case's in turn (through one
// ScopedPileTolerance), while each attempt fails in a noise stall whose
// residual (StallReport::residual) is below the one before (it helps,
// whatever the aims). GRPDATA.TOLLLP is the case's again on return, on
// every path. The result: the last attempt's end (Failed when report.noise
// is false: no attempt is made); report := the last failed attempt's stall
// when it was a noise stall or missed its aim (unchanged otherwise);
// tolused := the pile tolerance of the attempt that converged (the case's
// otherwise); record := what was tried and measured (tried holds the
// case's tolerance alone when no attempt was made). An attempt that ends
// in Return ends the retries at once.
StepEnd retry_with_tighter_piles(const StepAttempt& attempt, StallReport& report, double& tolused,
                                 NoiseRetry& record);

// solve_step(attempt, restart, tolused, stop): one load step of a cap
// solver, for both solvers: attempt (the solver's step from its step's
// start state, already set up) runs once; when it fails in a noise stall,
// retry_with_tighter_piles runs it again, each retry first writing the
// retry line (piletolstop.hpp: item stop.item with the tolerance it uses)
// to RUNLOG and then calling restart (which puts the step back to its
// start state and writes its step line again). The result: the step's
// end; tolused := the pile tolerance the step converged with (the case's
// unless a retry converged). stop gathers the solve's stop lines
// (start_pile_tolerance_stop) over its steps: every tolerance a retry
// used joins stop.tried; stop.unclosed is set when a retry's piles did not
// close; stop.persisted := the tolerance of the last retry when the
// retries failed and that retry in a two-point cycle; and when the step
// failed, stop.measured := what its last failed attempt measured (its cap
// displacement and cycle when it failed in a two-point cycle, nothing
// otherwise). Unchanged by a step that returned.
StepEnd solve_step(const StepAttempt& attempt, const std::function<void()>& restart, double& tolused,
                   PileTolStop& stop);

// warn_stalled_step(step, tcur, f, ftol, m, mtol): the warning of an
// accepted stalled step, two lines after an empty one:
//   /5X, "** WARNING **  ", "LOAD STEP" step I5, ", TCUR" tcur F10.4,
//   ": ACCEPTED AT THE ITERATION LIMIT,",
//   /20X, "RESIDUAL FORCE" f E10.3, " WITHIN" ftol E10.3, ", MOMENT" m
//   E10.3, " WITHIN" mtol E10.3
// (f and m the Euclidean norms of the accepted state's residual force and
// moment, ftol and mtol their aims, in the solver's units: lb and lb-in, or
// kN and kN-m) to RESFILE when KFSTIFF <= 0 and PUSHOVER <= 0 (an ordinary
// solve, as for the other warnings of the stepping), then to RUNLOG,
// flushed.
void warn_stalled_step(const int& step, const double& tcur, const double& f, const double& ftol,
                       const double& m, const double& mtol);

}  // namespace klova
