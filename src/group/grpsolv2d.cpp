// grpsolv2d.cpp - GRPSOLV2D, the cap solver of the plane analysis: load
// steps with step halving, Newton iterations on the three cap
// displacements with a central-difference tangent of the group force
// vector, then the end pass (grpend2d.hpp).
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/matvec.hpp"
#include "core/sp.hpp"
#include "core/vecnorm.hpp"
#include "group/capterm2d.hpp"
#include "group/fvec.hpp"
#include "group/grpend2d.hpp"
#include "group/grpsolv.hpp"
#include "group/profstep.hpp"
#include "group/redfac.hpp"
#include "group/solvlines.hpp"
#include "group/solvpass.hpp"
#include "group/capbalance.hpp"
#include "group/stallaccept.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/piletol.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Central-difference steps of the tangent: a translation step of 1e-5 inch
// (its metre value in SI) and a rotation step of 1e-8 radian, the
// single-precision values widened.
constexpr double kStepLen = sp(1.0e-5f);       // 9.9999997473787516e-06
constexpr double kStepLenSI = sp(2.54e-7f);    // 2.5399999051378116e-07
constexpr double kStepRot = sp(1.0e-8f);       // 1.0000000222353253e-08
// A tangent whose determinant is at most this in magnitude is singular.
constexpr double kDetMin = sp(1.0e-14f);       // 9.9999998245167004e-15
// An increment or a step total this small has converged whatever its ratio.
constexpr double kTiny = sp(1.0e-10f);         // 1.000000013351432e-10
// TCUR after the stepping gave up: above 1.0, so no step follows.
constexpr double kGaveUp = sp(1.1f);

// The working values of one solve, shared by the steps and iterations.
struct Work {
  SOLVE2D_t S;      // what the end pass receives
  double tcur = 0.0, dtcur = 0.0;
  int smflag = 0;   // 1: some pile has a non-zero soil-movement profile
  int step = 0, iter = 0;
  double h = kStepLen;
  Vec3 U;           // cap displacement of the current iteration
  Vec3 ustart;      // U at step start: the last converged displacement
  Vec3 stepsum;     // sum of the increments of the current step
  Vec3 solvesum;    // sum of all increments of the solve (point-of-definition trace)
  Vec3 duprev;      // the increment of the iteration before (stalled-step acceptance)
  double rsense = 1.0;      // KREDFAC 1: the sense of movement of the step's reduction factors
  double rsenseconv = 1.0;  // KREDFAC 1: that of the last converged step, for the end pass
  double lever = 0.0;  // the largest distance of a pile head from the origin (stall_lever)
  double tolconv = 0.0;  // TOLLLP of the last converged step (the case's unless a noise stall tightened it)
  PileTolStop tolstop;  // what the solve's retries with tighter piles tried and met, and what its
                        // last failed attempt measured: the lines of a stop after retries
  // Values of the last iteration run, handed to the end pass when its step
  // converges: the tangent as traced, the point-of-definition companion fk
  // and the passive-resistance report values of the base state.
  Mat3 K;
  Vec6 fk;
  double hload = 0.0, hpos = 0.0;
};

// The three components of a plane vector, for the routines shared with the
// space solver.
std::span<const double> span3(const Vec3& v) {
  return {v.data(), 3};
}

// Kinv := the inverse of K by cofactors of the first row; false (Kinv not
// set) when |det| <= kDetMin: a singular tangent.
bool invert3(const Mat3& K, Mat3& Kinv) {
  const double c11 = K(2, 2) * K(3, 3) - K(2, 3) * K(3, 2);
  const double c12 = -(K(2, 1) * K(3, 3) - K(2, 3) * K(3, 1));
  const double c13 = K(2, 1) * K(3, 2) - K(2, 2) * K(3, 1);
  const double det = K(1, 1) * c11 + K(1, 2) * c12 + K(1, 3) * c13;
  if (!(std::fabs(det) > kDetMin)) return false;  // a NaN determinant is no tangent either
  const double c21 = -(K(1, 2) * K(3, 3) - K(1, 3) * K(3, 2));
  const double c22 = K(1, 1) * K(3, 3) - K(1, 3) * K(3, 1);
  const double c23 = -(K(1, 1) * K(3, 2) - K(1, 2) * K(3, 1));
  const double c31 = K(1, 2) * K(2, 3) - K(1, 3) * K(2, 2);
  const double c32 = -(K(1, 1) * K(2, 3) - K(1, 3) * K(2, 1));
  const double c33 = K(1, 1) * K(2, 2) - K(1, 2) * K(2, 1);
  // Inverse = adjugate / det: element (i, j) is cofactor (j, i) / det.
  Kinv(1, 1) = c11 / det;
  Kinv(1, 2) = c21 / det;
  Kinv(1, 3) = c31 / det;
  Kinv(2, 1) = c12 / det;
  Kinv(2, 2) = c22 / det;
  Kinv(2, 3) = c32 / det;
  Kinv(3, 1) = c13 / det;
  Kinv(3, 2) = c23 / det;
  Kinv(3, 3) = c33 / det;
  return true;
}

// K := the tangent at w.U: central differences of FVEC2D (steps w.h and
// kStepRot), less Dm, the derivative of the cap term. One unknown is moved
// at a time and put back by the same step before the next one moves, in
// the order U1 - h, U2 - h, U3 - d, U1 + h, U2 + h, U3 + d. A code set by
// an evaluation is left in code (the caller ends the solve).
void difference_tangent(Work& w, const Mat3& Dm, Mat3& K, int& code) {
  const double h = w.h, d = kStepRot;
  Vec3 Fa, Fb, Fc, Fd, Fe, Ff;
  Vec3& U = w.U;
  U(1) -= h;
  FVEC2D(Fa, U, code);
  U(1) += h;
  U(2) -= h;
  FVEC2D(Fb, U, code);
  U(2) += h;
  U(3) -= d;
  FVEC2D(Fc, U, code);
  U(3) += d;
  U(1) += h;
  FVEC2D(Fd, U, code);
  U(1) -= h;
  U(2) += h;
  FVEC2D(Fe, U, code);
  U(2) -= h;
  U(3) += d;
  FVEC2D(Ff, U, code);
  U(3) -= d;
  for (int i = 1; i <= 3; ++i) {
    K(i, 1) = 0.5 * (Fd(i) - Fa(i)) / h - Dm(i, 1);
    K(i, 2) = 0.5 * (Fe(i) - Fb(i)) / h - Dm(i, 2);
    K(i, 3) = 0.5 * (Ff(i) - Fc(i)) / d - Dm(i, 3);
  }
}

// KREDFAC 1: the reduction factors of every row for the sense s of the
// cap's lateral movement (REDFACY), kept in w.rsense; every evaluation of
// the step, its difference tangents too, applies them. Other options keep
// what the echo left: 3 the estimate for the defined movement, 0, 2 and 4
// the entered factors.
void step_factors(Work& w, double s) {
  if (GRPSCAL.KREDFAC != 1) return;
  w.rsense = s;
  REDFACY(s);
}

// A load this part of the solve's largest load component (its moment over
// the piles' lever) is round-off: it gives the factors no sense.
constexpr double kLoadResolution = 1.0e-12;

// KREDFAC 1: the sense of the cap's lateral movement at the displacement u:
// that of DISP Y when it is above what the solve resolves of it (the piles'
// deflection tolerance TOLLLP, and the cap tolerance TOLCAP of the size of
// the cap's movement, its rotation carried over the lever), else, when
// `load` is set, that of the solve's lateral load above round-off, else the
// sense in force (w.rsense). A model and its mirror so take mirrored senses:
// a movement of round-off (a symmetric group under a vertical load) keeps
// the sense it had.
double movement_sense(const Work& w, const Vec3& u, bool load) {
  const auto& G = GRPDATA;
  const Vec3& P = w.S.load;
  const double size = std::fabs(u(1)) + std::fabs(u(2)) + std::fabs(u(3)) * w.lever;
  const double ures = std::max(G.TOLLLP, G.TOLCAP * size);
  const double pmax = std::max({std::fabs(P(1)), std::fabs(P(2)), w.lever > 0.0 ? std::fabs(P(3)) / w.lever : 0.0});
  const double pres = load ? kLoadResolution * pmax : HUGE_VAL;
  return plane_movement_sense(u(2), ures, P(2), pres, w.rsense);
}

// Runs the iterations of one load step (or its retry) from w.U = w.ustart;
// rep := the stall of a step that fails at the iteration limit.
StepEnd run_step(Work& w, int& code, Vec6& B, Vec3& C, IVec6& D, StallReport& rep) {
  auto& G = GRPDATA;
  auto& R = RUNOPTS;
  auto& AF = ANLFLAGS;
  SOLVE2D_t& S = w.S;

  w.iter = 0;
  rep = StallReport{};
  for (;;) {
    ++w.iter;
    const int iter = w.iter;
    AF.IERRCODE = 0;
    AF.NWARNBRG = 0;
    AF.NWARNPUL = 0;

    // Progress and stop check.
    write_solve_progress(S.kind, w.step, w.tcur, iter);
    if (check_stop_flag(code)) return StepEnd::Return;

    // Base evaluation, with the per-pile warning records switched on.
    AF.KWARNREC = 1;
    step_pile_profiles(w.tcur, w.S.tprev, w.iter);
    if (!open_scratch(WARNSCR, code)) {
      AF.KWARNREC = 0;
      return StepEnd::Return;
    }
    Vec3 F;
    FVEC2D(F, w.U, code);
    seqio::close(WARNSCR);
    AF.KWARNREC = 0;
    if (code != 0) return StepEnd::Return;
    if (pile_failure()) return StepEnd::Failed;

    // The load of this fraction.
    Vec3 load;
    for (int k = 1; k <= 3; ++k) load(k) = w.tcur * S.load(k);
    if (S.pod)
      for (int k = 1; k <= 3; ++k) B(k) = S.presc0(k) * w.tcur;

    // The cap term: subtracted from F, its derivative from the tangent.
    Mat3 Dm;
    double hload = 0.0, hpos = 0.0;
    embedded_cap_term_2d(F, Dm, hload, hpos, w.U, w.h, kStepRot, code);
    if (code != 0) return StepEnd::Return;

    // Residual.
    Vec3 Rv;
    for (int k = 1; k <= 3; ++k) Rv(k) = load(k) - F(k);
    trace_iteration(iter);

    // Tangent by central differences of the group force vector.
    Vec3& U = w.U;
    Mat3 K;
    difference_tangent(w, Dm, K, code);
    // A completion code from a pile analysis ends the solve at once: the
    // rows that set it are missing from the differences.
    if (code != 0) return StepEnd::Return;
    if (pile_failure()) return StepEnd::Failed;
    trace_tangent_3(K);
    w.K = K;

    // The first iteration of a step starts from a symmetric tangent.
    if (iter == 1) {
      for (int i = 1; i <= 3; ++i)
        for (int j = i + 1; j <= 3; ++j) {
          const double m = 0.5 * (K(i, j) + K(j, i));
          K(i, j) = m;
          K(j, i) = m;
        }
    }

    // Increment: the 3 x 3 system, or at a point of definition the
    // augmented 6 x 6 one.
    Vec3 du;
    Vec6 wv, rhs, fk;
    int ising = 0;
    if (S.pod) {
      const int first = iter == 1 ? 1 : 0;
      point_increment_2d(K, first, Rv, F, B, U, C, D, wv, rhs, fk, ising);
      if (ising == 0)
        for (int k = 1; k <= 3; ++k) du(k) = wv(k);
    } else {
      Mat3 Kinv;
      if (invert3(K, Kinv)) {
        const int one = 1;
        MATVEC3(du, Kinv, Rv, one);
      } else {
        ising = 1;
      }
    }
    if (ising != 0) {
      warn_singular_tangent();
      AF.IERRCODE = 2;
      return StepEnd::Failed;
    }

    // Update and trace.
    const Vec3 sa = w.stepsum;  // the step sum before it: one end of a stalled cycle
    for (int k = 1; k <= 3; ++k) {
      U(k) += du(k);
      w.stepsum(k) += du(k);
      w.solvesum(k) += du(k);
    }
    if (S.pod)
      trace_point_vectors_2d(wv, rhs, w.stepsum, w.solvesum, fk);
    else
      trace_vectors_2d(du, Rv, w.stepsum, U, load, F);

    // Convergence measures: translations and rotation apart.
    double incdsp = 0.0, incrot = 0.0, totdsp = 0.0, totrot = 0.0, maxdsp = 0.0, maxrot = 0.0;
    VNORM3(du, incdsp, incrot);
    VNORM3(w.stepsum, totdsp, totrot);
    VMAXN3(du, maxdsp, maxrot);
    const double errdsp = totdsp == 0.0 ? incdsp : incdsp / totdsp;
    const double errrot = totrot == 0.0 ? incrot : incrot / totrot;
    log_iteration(iter, errdsp, incdsp, totdsp, errrot, incrot, totrot, maxdsp, maxrot);

    w.fk = fk;
    w.hload = hload;
    w.hpos = hpos;

    // Convergence test: never in the first iteration of a step, nor before
    // the twelfth while soil movements are ramped in.
    const Vec3 dup = w.duprev;
    w.duprev = du;
    if (iter == 1 || (w.smflag == 1 && iter <= 11)) continue;

    // The residual at given cap displacements, evaluated as the base state
    // is (its cap term's report values kept in w); rlast and Flast keep the
    // last one.
    Vec3 rlast, Flast;
    const CapResidual resid = [&](std::span<const double> u, std::span<double> r) {
      Vec3 Ut;
      for (int k = 1; k <= 3; ++k) Ut(k) = u[static_cast<std::size_t>(k - 1)];
      FVEC2D(Flast, Ut, code);
      if (code != 0 || pile_failure()) return false;
      Mat3 Dt;
      embedded_cap_term_2d(Flast, Dt, w.hload, w.hpos, Ut, w.h, kStepRot, code);
      if (code != 0) return false;
      for (int k = 1; k <= 3; ++k) {
        rlast(k) = load(k) - Flast(k);
        r[static_cast<std::size_t>(k - 1)] = rlast(k);
      }
      return true;
    };

    const bool alt = R.ICONVALT == 1;
    const bool dspok = errdsp <= G.TOLCAP || incdsp <= kTiny || totdsp <= kTiny || (alt && maxdsp <= R.CAPTOLDEF);
    const bool rotok = errrot <= G.TOLCAP || incrot <= kTiny || totrot <= kTiny || (alt && maxrot <= R.CAPTOLROT);
    if (dspok && rotok) {
      // Small increments do not show the balance: an increment below a
      // limit on its size, or a tangent far stiffer than the piles, leaves
      // a state out of balance. The state is accepted only when, evaluated
      // there, it balances its load; otherwise the iterations go on.
      Vec3 r;
      if (!resid(span3(U), std::span<double>(r.data(), 3))) return code != 0 ? StepEnd::Return : StepEnd::Failed;
      const BalancePoint point = S.pod ? BalancePoint{span3(C), std::span<const int>(D.data(), 3)} : BalancePoint{};
      const double ratio = balance_ratio(3, span3(load), span3(r), std::span<const double>(w.K.data(), 9), w.lever, point);
      if (ratio <= kBalanceBound) return StepEnd::Converged;
    }
    if (iter > G.MAXITCAP) {
      // A step that has settled into a two-point cycle (the measures above
      // cannot pass on it) is accepted at the state near it where the cap
      // is in equilibrium (accept_stalled_step); one that is still
      // correcting is not, and neither is a cycle without a balanced state
      // near it, nor a point-of-definition step (its residual holds the
      // prescribed displacements' reactions).
      if (!S.pod) {
        Vec3 dload, t;
        for (int k = 1; k <= 3; ++k) dload(k) = (w.tcur - S.tprev) * S.load(k);
        // The tangent the end pass reports is the accepted state's own.
        const StateWork at_state = [&](std::span<const double> u) {
          for (int k = 1; k <= 3; ++k) U(k) = u[static_cast<std::size_t>(k - 1)];
          Vec3 Fa;
          Mat3 Da, Ka;
          double hl = 0.0, hp = 0.0;
          embedded_cap_term_2d(Fa, Da, hl, hp, U, w.h, kStepRot, code);
          if (code != 0) return false;
          difference_tangent(w, Da, Ka, code);
          if (code != 0 || pile_failure()) return false;
          w.K = Ka;
          return true;
        };
        const StalledStep st{.n = 3,
                             .base = span3(w.ustart),
                             .sa = span3(sa),
                             .du = span3(du),
                             .dup = span3(dup),
                             .dload = span3(dload),
                             .load = span3(load),
                             .K = std::span<const double>(w.K.data(), 9),
                             .h = w.h,
                             .hr = kStepRot,
                             .lever = w.lever};
        const StallEnd end =
            accept_stalled_step(st, resid, at_state, std::span<double>(t.data(), 3), w.step, w.tcur, rep);
        if (end == StallEnd::Accepted) {
          // The trace ends with the state accepted, its residual and forces
          // those of its last evaluation.
          Vec3 move;
          for (int k = 1; k <= 3; ++k) {
            move(k) = t(k) - w.stepsum(k);
            w.solvesum(k) += move(k);
          }
          w.stepsum = t;
          trace_iteration(iter);
          trace_vectors_2d(move, rlast, w.stepsum, U, load, Flast);
          return StepEnd::Converged;
        }
        if (end == StallEnd::Stopped && code != 0) return StepEnd::Return;
      }
      w.iter = G.MAXITCAP;  // the count the messages give
      return StepEnd::Failed;
    }
  }
}

}  // namespace

// GRPSOLV2D: the cap displacements U (DISP X, DISP Y, ROT Z) of one plane
// solve under the load P = F(1..3) (LOAD X, LOAD Y, MOM Z at the origin),
// with the current-case words of GRPDATA and RUNOPTS. The load is applied
// in fractions TCUR = DLFAC, 2 DLFAC, ... cut back to exactly 1.0; each
// step runs Newton iterations  K dU = TCUR P - (G(U) - C(U))  with G the
// group force vector FVEC2D, C the cap term, and K by central differences
// of G (steps h and d) less the derivative of C; a point-of-definition case
// solves the augmented 6 x 6 system instead. An iteration that passes its
// test (TOLCAP, or with ICONVALT 1 the limits CAPTOLDEF and CAPTOLROT) ends
// the step only when the state it reached, evaluated there, balances its
// load within kBalanceBound (balance_ratio); otherwise the iterations go
// on. A step that does not converge
// within MAXITCAP + 1 iterations (the limit is looked at only after a test
// that failed, and the first iteration is never tested) is retried from
// the last converged state with half the increment, half way to its
// fraction; below DLFMIN the solver gives up. A step stalled at the limit
// in a two-point cycle counts as converged, with a warning, at the state
// near the cycle where the cap is in equilibrium (accept_stalled_step: the
// balance of the state as evaluated last, within the aim at that state,
// stall_aim); without one, or at a point of definition, it fails. A step
// that fails in a cycle within a few pile tolerances is first run again
// with the piles converged tighter (solve_step), and the end pass evaluates
// the piles as the reported state's step had them; a solve that gives up
// after such retries in any of its steps says what they tried and met and
// what its last attempt measured (write_pile_tolerance_stop). Then the end pass (finish_solve_2d) reports
// the last converged state. With KREDFAC 1 each step applies the
// reduction factors for the sense of the cap's own lateral movement at its
// start (its displacement, or the solve's lateral load while the cap is at
// rest); a step that carries the cap the other way is solved again from its
// start with the factors of that sense, and the end pass applies those of
// the step it reports. A displacement or load within what the solve
// resolves has no sense: the factors in force stay (movement_sense).
//   iprflag  out: PRNTPY as it stood on entry (PRNTPY is 0 during the solve).
//   code     in/out: 4 after a stop request, the code of a pile evaluation,
//            or 91 (a scratch file that cannot be opened); the solve then
//            ends at once, without status line or end pass. A solve that
//            does not converge is a status line, not a code.
//   R4, R5   out (1..3), pushover and target-deflection solves: the load and
//            the cap displacement of the state reported.
//   A, B, C, D  point of definition: given loads, prescribed displacements
//            (B(1..3) rewritten as their entry values times the fraction),
//            point x and y, per-DOF flags (1 load given, 0 displacement).
// Refuses (ModelRefused) load-step factors that are not positive.
void GRPSOLV2D(int& kind, int& iprflag, int& code, Vec6& R4, Vec6& R5, Vec6& F, Vec6& A, Vec6& B, Vec3& C,
               IVec6& D) {
  auto& G = GRPDATA;
  auto& R = RUNOPTS;
  auto& AF = ANLFLAGS;
  Work w;
  SOLVE2D_t& S = w.S;

  // Entry.
  iprflag = R.PRNTPY;
  R.PRNTPY = 0;
  AF.IRESPASS = 0;
  AF.NWARNBRG = 0;
  AF.NWARNPUL = 0;
  AF.NWARNTOR = 0;
  AF.KWARNREC = 0;
  S.kind = kind;
  S.pod = kind == 0 && LCASETAB.ILCASE >= 1 && LCASETAB.ILCASE <= MAXLCASE &&
          LCASEAUX.LCPTFLAG(LCASETAB.ILCASE) > 0;
  for (int k = 1; k <= 3; ++k) S.load(k) = F(k);
  S.presc0 = B;
  if (!(G.DLFAC > 0.0) || !(G.DLFMIN > 0.0)) refuse_steps(G.DLFAC, G.DLFMIN);
  w.dtcur = G.DLFAC;
  w.tcur = G.DLFAC;
  S.tprev = 0.0;
  log_iteration_heading();
  SOILMOVE.MOVFAC = 1.0;
  DLOADSAVE();
  SMOVESAVE(w.smflag);
  w.lever = stall_lever();
  w.tolconv = G.TOLLLP;
  w.tolstop = start_pile_tolerance_stop(S.kind == 1);
  w.rsense = movement_sense(w, w.ustart, true);
  w.rsenseconv = w.rsense;

  // Load stepping; a first step above the full load runs none.
  if (G.DLFAC > 1.0) {
    S.outcome = STEPPING_NONE;
  } else {
    for (;;) {
      // Start of a step (a retried one keeps its number).
      ++w.step;
      log_step(w.step, w.tcur, w.dtcur);
      w.stepsum.fill(0.0);
      R.IPYPRINT = 0;
      w.h = GRPSCAL.IUNSYS == 2 ? kStepLenSI : kStepLen;
      // The factors for the way the cap moves at the step's start: its
      // lateral displacement, or the solve's lateral load while it is at rest.
      step_factors(w, movement_sense(w, w.ustart, true));

      // The step, run again with the piles converged tighter when it
      // stalls in their noise.
      const StepAttempt attempt = [&](StallReport& r) { return run_step(w, code, B, C, D, r); };
      const auto restart = [&] {
        w.U = w.ustart;
        w.stepsum.fill(0.0);
        R.IPYPRINT = 0;
        log_step(w.step, w.tcur, w.dtcur);
      };
      double tolused = G.TOLLLP;
      StepEnd end = solve_step(attempt, restart, tolused, w.tolstop);
      if (end == StepEnd::Return) return;  // stop request or a completion code
      // A step that carried the cap the other way along Y is solved again
      // from its start with the factors of the sense it moved in; that
      // solution stands, whichever way it goes.
      if (end == StepEnd::Converged && GRPSCAL.KREDFAC == 1) {
        Vec3 uend;
        for (int k = 1; k <= 3; ++k) uend(k) = w.ustart(k) + w.stepsum(k);
        const double moved = movement_sense(w, uend, false);
        if (moved != w.rsense) {
          step_factors(w, moved);
          seqio::write(RUNLOG, "(5X,'THE CAP MOVED TOWARD ',A2,': STEP SOLVED AGAIN WITH ITS REDUCTION FACTORS')",
                       {moved < 0.0 ? "-Y" : "+Y"});
          restart();
          tolused = G.TOLLLP;
          end = solve_step(attempt, restart, tolused, w.tolstop);
          if (end == StepEnd::Return) return;
        }
      }

      if (end == StepEnd::Converged) {
        S.iters = w.iter;  // the count of the state that is reported
        w.tolconv = tolused;
        w.rsenseconv = w.rsense;
        S.tprev = w.tcur;
        for (int k = 1; k <= 3; ++k) w.ustart(k) = w.ustart(k) + w.stepsum(k);
        w.U = w.ustart;
        S.U = w.ustart;
        S.Kc = w.K;
        S.fkc = w.fk;
        S.hloadc = w.hload;
        S.hposc = w.hpos;
        ++S.nconv;
        w.tcur = w.tcur + w.dtcur;
        if (w.tcur <= 1.0) continue;
        if (S.tprev < 1.0 - GRPSCAL.EPS14) {
          // The last step always ends exactly at the full load.
          w.tcur = 1.0;
          continue;
        }
        S.outcome = STEPPING_SUCCESS;
        break;
      }

      // A failed step: halve the increment and retry from the last
      // converged state, half way from its fraction to the failed one, so
      // a step cut back to the full load is neither repeated nor retried
      // below what has already converged.
      w.dtcur = 0.5 * w.dtcur;
      w.U = w.ustart;
      if (w.dtcur >= G.DLFMIN) {
        w.tcur = S.tprev + 0.5 * (w.tcur - S.tprev);
        --w.step;
        continue;
      }
      warn_no_convergence(AF.IERRCODE, G.MAXITCAP);
      if (w.tolstop.tried.size() > 1) write_pile_tolerance_stop(w.tolstop, {RUNLOG});
      w.tcur = kGaveUp;
      S.outcome = STEPPING_FAILURE;
      break;
    }
  }

  // The end pass reports the converged state, its piles converged as that
  // state's step had them and with the reduction factors it was solved with.
  if (code != 0) return;
  if (GRPSCAL.KREDFAC == 1) REDFACY(w.rsenseconv);
  for (int k = 1; k <= 3; ++k) S.loadc(k) = S.tprev * S.load(k);
  const ScopedPileTolerance converged_with(w.tolconv);
  finish_solve_2d(S, code, R4, R5, A, B, C, D);
}

}  // namespace klova
