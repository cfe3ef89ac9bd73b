// grpsolv.cpp - GRPSOLV, the cap solver of the space analysis: load steps
// with step halving, Newton iterations on the six cap displacements with
// the pile-group tangent (and the passive and reduction-factor terms), the
// 12 x 12 augmented system of a point of definition, then the end pass
// (grpend.hpp).
#include "group/grpsolv.hpp"

#include <cmath>
#include <span>
#include <vector>

#include "core/matinv.hpp"
#include "core/matvec.hpp"
#include "core/sp.hpp"
#include "core/vecnorm.hpp"
#include "group/cappasv.hpp"
#include "group/capspring.hpp"
#include "group/fvec.hpp"
#include "group/grpend.hpp"
#include "group/headjac.hpp"
#include "group/numstiff.hpp"
#include "group/profstep.hpp"
#include "group/ptdef.hpp"
#include "group/redfac.hpp"
#include "group/solvlines.hpp"
#include "group/solvpass.hpp"
#include "group/spacecalls.hpp"
#include "group/capbalance.hpp"
#include "group/stallaccept.hpp"
#include "group/stiff.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/piletol.hpp"
#include "model/estctrl.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

SpaceSolverCalls& space_calls() {
  static SpaceSolverCalls calls{&STIFF, &NUMSTIFF, &CAPPASV, &NUMSTIFFP, &CAPSPRING, &HEADJAC, nullptr};
  return calls;
}

namespace {

// An increment or a step total this small has converged whatever its ratio;
// after 40 iterations the looser bound applies (single-precision constants
// widened).
constexpr double kTiny = sp(1.0e-12f);  // 9.999999960041972e-13
constexpr double kLoose = sp(1.0e-8f);  // 9.99999993922529e-09
// TCUR after the stepping gave up: above 1.0, so no step follows.
constexpr double kGaveUp = sp(1.1f);  // 1.100000023841858

// The working values of one solve, shared by the steps and iterations.
struct Work {
  SOLVE_t S;  // what the end pass receives
  double tcur = 0.0, dtcur = 0.0;
  int step = 0, iter = 0;
  int torsonly = 0;    // 1: the only cap load is the moment about X
  int smflag = 0;      // 1: some pile has a non-zero soil-movement profile
  int laststat = 0;    // status of the last step: 1 converged, -1 failed, 0 none made
  Vec6 u;              // cap displacements of the current iteration
  Vec6 U0;             // u at step start: the last converged displacements
  Vec6 ssum;           // sum of the increments of the current step
  Vec6 du;             // the last increment (it chooses the difference steps)
  double lever = 0.0;  // the largest distance of a pile head from the origin (stall_lever)
  double tolconv = 0.0;  // TOLLLP of the last converged step (the case's unless a noise stall tightened it)
  PileTolStop tolstop;  // what the solve's retries with tighter piles tried and met, and what its
                        // last failed attempt measured: the lines of a stop after retries
  Vec12 psum;          // point of definition: step sum (1..6) and newest reactions (7..12)
  Vec12 ptot, ptot0;   // point of definition: the total, and its value at step start
  // Values of the last iteration run, handed to the end pass when its step
  // converges.
  Mat6 Ks;
  Vec6 F;
  double fpy = 0.0, fpz = 0.0, fppos = 0.0;
};

// The iteration trace of a state without a point of definition: the
// increment, the residual, the step sum, the displacements, the cap load
// and the group force.
void trace_state(const Vec6& du, const Vec6& r, const Vec6& ssum, const Vec6& u, const Vec6& P, const Vec6& F) {
  trace_vector("DDV  ", du, 13, 5);
  trace_vector("DFV  ", r, 13, 5);
  trace_vector("UDV  ", ssum, 13, 5);
  trace_vector("DV   ", u, 13, 5);
  trace_vector("FV   ", P, 13, 5);
  trace_vector("RV   ", F, 13, 5);
}

// The X at which the horizontal passive force (Fy, Fz) = (Fp(2), Fp(3))
// acts, from its moments about the origin Mz = Fp(6) = x Fy and
// My = Fp(5) = -x Fz. With both components non-zero the X is the one whose
// moments come closest to those given,
//   x = (Mz Fy - My Fz) / (Fy^2 + Fz^2),
// so the component that carries the force sets it and one at round-off
// level (a push along Z leaves some 1E-14 on Y) weighs nothing: a model
// turned about X or mirrored prints the same depth. With one component
// exactly 0 the formula reduces to the other's quotient, taken as it is;
// with no force, the head X of the last pile row.
double passive_position(const Vec6& Fp) {
  const double fy = Fp(2), fz = Fp(3);
  if (fz == 0.0 && fy != 0.0) return Fp(6) / fy;
  if (fy == 0.0 && fz != 0.0) return -(Fp(5) / fz);
  if (fy == 0.0 && fz == 0.0) return GRPSCAL.NGROUP >= 1 ? PILEARR.XHEAD(GRPSCAL.NGROUP) : 0.0;
  return (Fp(6) * fy - Fp(5) * fz) / (fy * fy + fz * fz);  // x = (Mz Fy - My Fz) / (Fy^2 + Fz^2)
}

// The passive force Fp of the embedded cap added to the group force F, and
// the report values of it (its components across and its position) kept in w.
void add_passive(Work& w, const Vec6& Fp, Vec6& F) {
  w.fppos = passive_position(Fp);
  w.fpy = std::fabs(Fp(2));
  w.fpz = std::fabs(Fp(3));
  for (int i = 1; i <= 6; ++i) F(i) += Fp(i);
}

// The out-of-balance r = -(P + F(u)) at the cap displacements u, evaluated
// as the base state of iteration w.iter is: the reduction factors for u's
// direction, the group force, the passive force of the embedded cap (its
// report values and F kept in w). False when a run code is set or a pile
// fails.
bool out_of_balance(Work& w, const Vec6& P, const Vec6& u, Vec6& r, int& code) {
  const auto& calls = space_calls();
  if (GRPSCAL.KREDFAC > 0) GFACTYZ(u, P, w.iter, w.torsonly);
  Vec6 F;
  FVEC(F, u, code);
  if (code != 0 || pile_failure()) return false;
  if (GRPDATA.KPASSIVE > 0 && (CAPOPTS.STIFFPATH == 0 || CAPOPTS.STIFFPATH == 1)) {
    Vec6 Fp;
    if (CAPOPTS.STIFFPATH == 0)
      calls.CAPPASV(Fp, u, code);
    else
      calls.CAPSPRING(Fp, u, code);
    if (code != 0) return false;
    add_passive(w, Fp, F);
  }
  CAPOPTS.PYEVALFLG = 0;
  if (pile_failure()) return false;
  for (int i = 1; i <= 6; ++i) r(i) = -(P(i) + F(i));
  w.F = F;
  return true;
}

// The tangent of iteration k at w.u and the passive term of the embedded
// cap: K (out) the tangent as assembled, F (in/out) the group force vector
// to which the passive force is added. The pile stiffness counts once: from
// the eleventh iteration with reduction factors in use the derivative of
// the force vector with the factors (NUMSTIFF) takes the place of the
// pile-head tangent, since it already holds the piles' own stiffness.
void tangent(Work& w, const Vec6& P, const int fixed, Mat6& K, Vec6& F, int& code) {
  const auto& calls = space_calls();
  const int k = w.iter;
  const bool numeric =
      GRPSCAL.KREDFAC > 0 && k > 10 && (k <= 20 || w.torsonly != 1) && calls.NUMSTIFF != nullptr;
  K.fill(0.0);
  if (!numeric) calls.STIFF(K, w.u, w.du, k, fixed, code);

  Mat6 Kp;
  Kp.fill(0.0);
  bool passive = false;
  if (GRPDATA.KPASSIVE > 0) {
    Vec6 Fp;
    if (CAPOPTS.STIFFPATH == 0) {
      calls.CAPPASV(Fp, w.u, code);
      calls.NUMSTIFFP(Kp, w.u, w.du, k, fixed, code);
      passive = true;
    } else if (CAPOPTS.STIFFPATH == 1) {
      calls.CAPSPRING(Fp, w.u, code);
      Vec6 uc = w.u;  // HEADJAC perturbs and restores its argument
      calls.HEADJAC(Kp, uc, w.du, k, fixed, code);
      passive = true;
    }
    if (passive) add_passive(w, Fp, F);
  }
  if (numeric) calls.NUMSTIFF(K, w.u, w.du, P, k, fixed, w.torsonly, code);
  if (passive)
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) K(i, j) += Kp(i, j);
}

// Runs the iterations of one load step (or its retry) from w.u = w.U0;
// rep := the stall of a step that fails at the iteration limit.
StepEnd run_step(Work& w, int& code, Vec6& P, Vec6& A, Vec6& B, Vec3& C, IVec6& D, StallReport& rep) {
  auto& G = GRPDATA;
  auto& R = RUNOPTS;
  auto& AF = ANLFLAGS;
  SOLVE_t& S = w.S;

  w.iter = 0;
  rep = StallReport{};
  for (;;) {
    ++w.iter;
    const int k = w.iter;
    AF.IERRCODE = 0;
    AF.NWARNBRG = 0;
    AF.NWARNPUL = 0;
    AF.NWARNTOR = 0;

    // Progress and stop check.
    write_solve_progress(S.kind, w.step, w.tcur, k, PROG_ITER, 1);
    if (check_stop_flag(code)) return StepEnd::Return;

    // The reduction factors for the direction of the cap's movement.
    if (GRPSCAL.KREDFAC > 0) GFACTYZ(w.u, P, k, w.torsonly);

    // Base evaluation, with the per-pile warning records switched on.
    AF.KWARNREC = 1;
    step_pile_profiles(w.tcur, w.S.tprev, w.iter);
    if (!open_scratch(WARNSCR, code)) {
      AF.KWARNREC = 0;
      return StepEnd::Return;
    }
    Vec6 F;
    FVEC(F, w.u, code);
    seqio::close(WARNSCR);
    AF.KWARNREC = 0;
    if (code != 0) return StepEnd::Return;
    if (pile_failure()) return StepEnd::Failed;

    // The load of this fraction.
    for (int i = 1; i <= 6; ++i) P(i) = S.P0(i) * w.tcur;
    if (S.pod)
      for (int i = 1; i <= 6; ++i) B(i) = S.PD0(i) * w.tcur;
    (void)A;  // the point loads are already in the cap load at the origin

    // Tangent and passive term. A code set inside it ends the solve at once:
    // the rows that set it are missing from the matrix.
    const int fixed = SOILMOVE.NMOVE > 0 || S.pod ? 1 : 0;
    Mat6 K;
    tangent(w, P, fixed, K, F, code);
    if (code != 0) return StepEnd::Return;

    // Out-of-balance: F holds the forces of the piles on the cap.
    Vec6 Rv;
    for (int i = 1; i <= 6; ++i) Rv(i) = -(P(i) + F(i));
    CAPOPTS.PYEVALFLG = 0;
    if (pile_failure()) return StepEnd::Failed;
    trace_iteration(k);
    const Mat6 Ks = K;

    // The first iteration of a step starts from a symmetric tangent.
    if (k == 1) {
      for (int i = 1; i <= 6; ++i)
        for (int j = i + 1; j <= 6; ++j) {
          const double m = 0.5 * (K(i, j) + K(j, i));
          K(i, j) = m;
          K(j, i) = m;
        }
    }

    // Increment: the 6 x 6 system, or at a point of definition the
    // augmented 12 x 12 one.
    Vec6 du;
    Vec12 du12, rhs, fk;
    int ising = 0;
    if (S.pod) {
      const int first = k == 1 ? 1 : 0;
      point_increment(K, first, Rv, F, B, w.u, C, D, du12, rhs, fk, ising);
      if (ising == 0)
        for (int i = 1; i <= 6; ++i) du(i) = du12(i);
    } else {
      MATINV(K, 6, 6, ising);
      if (ising == 0) MATVEC6(du, K, Rv, 1);
    }
    if (ising != 0) {
      warn_singular_tangent();
      seqio::flush(RUNLOG);
      AF.IERRCODE = 2;
      return StepEnd::Failed;
    }

    // Update and trace.
    const Vec6 sa = w.ssum;  // the step sum before it: one end of a stalled cycle
    for (int i = 1; i <= 6; ++i) {
      w.u(i) += du(i);
      w.ssum(i) += du(i);
    }
    const Vec6 dup = w.du;  // the increment of the iteration before
    w.du = du;
    if (S.pod) {
      for (int i = 1; i <= 6; ++i) {
        w.psum(i) += du12(i);
        w.ptot(i) = w.u(i);
      }
      for (int i = 7; i <= 12; ++i) {
        w.psum(i) = du12(i);
        w.ptot(i) = w.ptot0(i) + du12(i);
      }
      Vec12 c;
      for (int i = 1; i <= 12; ++i) c(i) = -(fk(i) + rhs(i));
      const auto v12 = [](const Vec12& v) { return std::span<const double>(v.data(), 12); };
      trace_vector("DDUV ", v12(du12), 13, 5);
      trace_vector("DFUV ", v12(rhs), 13, 5);
      trace_vector("UDUV ", v12(w.psum), 13, 5);
      trace_vector("DUV  ", v12(w.ptot), 13, 5);
      trace_vector("FFUV ", v12(c), 13, 5);
      trace_vector("RUV  ", v12(fk), 13, 5);
    } else {
      trace_state(du, Rv, w.ssum, w.u, P, F);
    }

    // Convergence measures: translations and rotations apart.
    double incdsp = 0.0, incrot = 0.0, totdsp = 0.0, totrot = 0.0, maxdsp = 0.0, maxrot = 0.0;
    VNORM6(du, incdsp, incrot);
    VNORM6(w.ssum, totdsp, totrot);
    VMAX6(du, maxdsp, maxrot);
    const double errdsp = totdsp == 0.0 ? incdsp : incdsp / totdsp;
    const double errrot = totrot == 0.0 ? incrot : incrot / totrot;
    log_iteration(k, errdsp, incdsp, totdsp, errrot, incrot, totrot, maxdsp, maxrot, 1);

    w.Ks = Ks;
    w.F = F;

    // Convergence test: never in the first iteration of a step, nor before
    // the twelfth while soil movements are ramped in.
    const auto span6 = [](const Vec6& v) { return std::span<const double>(v.data(), 6); };
    if (k == 1 || (w.smflag == 1 && k <= 11)) continue;

    // The residual at given cap displacements, evaluated as the base state
    // is; rlast keeps the last one.
    Vec6 rlast;
    const CapResidual resid = [&](std::span<const double> u, std::span<double> r) {
      Vec6 ut;
      for (int i = 1; i <= 6; ++i) ut(i) = u[static_cast<std::size_t>(i - 1)];
      if (!out_of_balance(w, P, ut, rlast, code)) return false;
      for (int i = 1; i <= 6; ++i) r[static_cast<std::size_t>(i - 1)] = rlast(i);
      return true;
    };

    const bool alt = R.ICONVALT == 1;
    const bool late = k > 40;
    const bool dspok = errdsp <= G.TOLCAP || incdsp <= kTiny || totdsp <= kTiny ||
                       (late && (incdsp <= kLoose || totdsp <= kLoose)) || (alt && maxdsp <= R.CAPTOLDEF);
    const bool rotok = errrot <= G.TOLCAP || incrot <= kTiny || totrot <= kTiny ||
                       (late && (incrot <= kLoose || totrot <= kLoose)) || (alt && maxrot <= R.CAPTOLROT);
    if (dspok && rotok) {
      // Small increments do not show the balance: an increment below a
      // limit on its size, or a tangent far stiffer than the piles, leaves
      // a state out of balance. The state is accepted only when, evaluated
      // there, it balances its load; otherwise the iterations go on.
      Vec6 r;
      if (!resid(span6(w.u), std::span<double>(r.data(), 6))) return code != 0 ? StepEnd::Return : StepEnd::Failed;
      const BalancePoint point =
          S.pod ? BalancePoint{std::span<const double>(C.data(), 3), std::span<const int>(D.data(), 6)} : BalancePoint{};
      const double ratio = balance_ratio(6, span6(P), span6(r), std::span<const double>(Ks.data(), 36), w.lever, point);
      if (ratio <= kBalanceBound) return StepEnd::Converged;
    }
    if (k > G.MAXITCAP) {
      // A step that has settled into a two-point cycle is accepted at the
      // state near it where the cap is in equilibrium (accept_stalled_step);
      // one that is still correcting is not, and neither is a cycle without
      // a balanced state near it, nor a point-of-definition step (its
      // residual holds the prescribed displacements' reactions).
      if (!S.pod) {
        double h = 0.0, hr = 0.0;
        tangent_steps(Vec6{}, k, 1, h, hr);
        Vec6 dload, t;
        for (int i = 1; i <= 6; ++i) dload(i) = (w.tcur - S.tprev) * S.P0(i);
        // The tangent the end pass reports is the accepted state's own.
        const StateWork at_state = [&](std::span<const double> u) {
          for (int i = 1; i <= 6; ++i) w.u(i) = u[static_cast<std::size_t>(i - 1)];
          Mat6 Ka;
          Vec6 Fa;
          tangent(w, P, fixed, Ka, Fa, code);
          if (code != 0 || pile_failure()) return false;
          w.Ks = Ka;
          return true;
        };
        const StalledStep st{.n = 6,
                             .base = span6(w.U0),
                             .sa = span6(sa),
                             .du = span6(du),
                             .dup = span6(dup),
                             .dload = span6(dload),
                             .load = span6(P),
                             .K = std::span<const double>(Ks.data(), 36),
                             .h = h,
                             .hr = hr,
                             .lever = w.lever};
        const StallEnd end =
            accept_stalled_step(st, resid, at_state, std::span<double>(t.data(), 6), w.step, w.tcur, rep);
        if (end == StallEnd::Accepted) {
          // The trace ends with the state accepted, its residual and forces
          // those of its last evaluation.
          Vec6 move;
          for (int i = 1; i <= 6; ++i) move(i) = t(i) - w.ssum(i);
          w.ssum = t;
          trace_iteration(k);
          trace_state(move, rlast, w.ssum, w.u, P, w.F);
          return StepEnd::Converged;
        }
        if (end == StallEnd::Stopped && code != 0) return StepEnd::Return;
      }
      w.iter = G.MAXITCAP;
      return StepEnd::Failed;
    }
  }
}

// A converged step: its state becomes the solve's reported state.
void keep_converged(Work& w) {
  SOLVE_t& S = w.S;
  for (int i = 1; i <= 6; ++i) w.U0(i) += w.ssum(i);
  w.u = w.U0;
  for (int i = 1; i <= 6; ++i) w.ptot0(i) = w.U0(i);
  for (int i = 7; i <= 12; ++i) w.ptot0(i) = w.ptot(i);
  S.tprev = w.tcur;
  S.U = w.U0;
  S.Kc = w.Ks;
  S.Fc = w.F;
  S.fpy = w.fpy;
  S.fpz = w.fpz;
  S.fppos = w.fppos;
  if (GRPSCAL.KREDFAC > 0) {
    const int n = GRPSCAL.NGROUP;
    S.pmult.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    S.ymult.resize(S.pmult.size());
    for (int i = 1; i <= n; ++i) {
      S.pmult[static_cast<std::size_t>(i - 1)] = PILEARR.PMULT(i);
      S.ymult[static_cast<std::size_t>(i - 1)] = PILEARR.YMULT(i);
    }
  }
  ++S.nconv;
}

}  // namespace

// GRPSOLV: the cap displacements u (translations along X, Y, Z, rotations
// about X, Y, Z) of one space solve under the cap load P = F(1..6) at the
// origin, with the current-case words of GRPDATA and RUNOPTS. The load is
// applied in fractions TCUR = DLFAC, 2 DLFAC, ... cut back to exactly 1.0;
// each step runs Newton iterations  K du = -(TCUR P + F(u))  with F the
// group force vector FVEC (the forces of the piles on the cap, plus the
// passive term of an embedded cap) and K its tangent; a point-of-definition
// case solves the augmented 12 x 12 system instead. An iteration that
// passes its test (TOLCAP, or with ICONVALT 1 the limits CAPTOLDEF and
// CAPTOLROT) ends the step only when the state it reached, evaluated
// there, balances its load within kBalanceBound (balance_ratio); otherwise
// the iterations go on. A step that does not
// converge within MAXITCAP + 1 iterations is retried from the last
// converged state with half the increment, half way to its fraction; below
// DLFMIN the solver gives up. A step stalled at the limit in a two-point
// cycle counts as converged, with a warning, at the state near the cycle
// where the cap is in equilibrium (accept_stalled_step: the balance of the
// state as evaluated last, within the aim at that state, stall_aim);
// without one, or at a point of definition, it fails. A step that fails in
// a cycle within a few pile tolerances is first run again with the piles
// converged tighter (solve_step), and the end pass evaluates the piles as
// the reported state's step had them; a solve that gives up after such
// retries in any of its steps says what they tried and met and what its
// last attempt measured (write_pile_tolerance_stop). Then
// the end pass (finish_solve) reports the last converged state, and a
// plain result pass marks the first title word "END ".
//   iprflag  not read.
//   code     in/out: 4 after a stop request, the code of a pile evaluation
//            (also one inside a tangent), or 91 (a scratch file that cannot
//            be opened); the solve then ends at once, without status line
//            or end pass. A solve that does not converge is a status line,
//            not a code.
//   R4, R5   out, pushover and target-deflection solves: the load and the
//            cap displacements of the state reported.
//   F        in: the cap load at the origin; rewritten with the load of the
//            current fraction (and by the end pass).
//   A, B, C, D  point of definition: given loads, prescribed displacements
//            (rewritten as their entry values times the fraction), point x,
//            y, z, per-DOF flags (1 load given, 0 displacement).
// With a plate cap (IPLATE > 0) the solve is handed to the plate model
// (CAPPLATE of the table of calls, with the cap load and the run code) and
// nothing here runs. Refuses (ModelRefused) load-step factors that are not
// positive.
void GRPSOLV(int& kind, int& /*iprflag*/, int& code, Vec6& R4, Vec6& R5, Vec6& F, Vec6& A, Vec6& B, Vec3& C,
             IVec6& D) {
  auto& G = GRPDATA;
  auto& AF = ANLFLAGS;

  // Entry.
  AF.NWARNBRG = 0;
  AF.NWARNPUL = 0;
  AF.NWARNTOR = 0;
  AF.KWARNREC = 0;
  CAPOPTS.PYEVALFLG = 0;
  if (G.IPLATE > 0) {
    if (space_calls().CAPPLATE != nullptr) space_calls().CAPPLATE(F, code);
    AF.IRESPASS = 0;
    return;
  }

  Work w;
  SOLVE_t& S = w.S;
  S.kind = kind;
  S.pod = kind == 0 && LCASETAB.ILCASE >= 1 && LCASETAB.ILCASE <= MAXLCASE &&
          LCASEAUX.LCPTFLAG(LCASETAB.ILCASE) > 0;
  S.P0 = F;
  S.PD0 = B;
  if (!(G.DLFAC > 0.0) || !(G.DLFMIN > 0.0)) refuse_steps(G.DLFAC, G.DLFMIN);
  w.tcur = G.DLFAC;
  w.dtcur = G.DLFAC;
  S.tprev = 0.0;
  AF.IERRCODE = 0;
  RUNOPTS.IPYPRINT = 0;
  log_iteration_heading();
  SOILMOVE.MOVFAC = 1.0;
  w.torsonly = TORSONLY(F);
  DLOADSAVE();
  w.smflag = 0;
  SMOVESAVE(w.smflag);
  w.lever = stall_lever();
  w.tolconv = G.TOLLLP;
  w.tolstop = start_pile_tolerance_stop(S.kind == 1);

  // Load stepping; a first step above the full load runs none.
  if (G.DLFAC > 1.0) {
    S.outcome = STEPPING_NONE;
  } else {
    while (w.tcur <= 1.0) {
      // Start of a step (a retried one keeps its number).
      ++w.step;
      log_step(w.step, w.tcur, w.dtcur, 1);
      w.ssum.fill(0.0);
      for (int i = 1; i <= 6; ++i) w.psum(i) = 0.0;
      for (int i = 7; i <= 12; ++i) w.psum(i) = 0.0;

      // The step, run again with the piles converged tighter when it
      // stalls in their noise.
      const StepAttempt attempt = [&](StallReport& r) { return run_step(w, code, F, A, B, C, D, r); };
      const auto restart = [&] {
        w.u = w.U0;
        w.ptot = w.ptot0;
        w.ssum.fill(0.0);
        for (int i = 1; i <= 12; ++i) w.psum(i) = 0.0;
        log_step(w.step, w.tcur, w.dtcur, 1);
      };
      double tolused = G.TOLLLP;
      const StepEnd end = solve_step(attempt, restart, tolused, w.tolstop);
      if (end == StepEnd::Return) return;  // stop request or a completion code

      if (end == StepEnd::Converged) {
        S.iters = w.iter;  // the count of the state that is reported
        w.laststat = 1;
        w.tolconv = tolused;
        keep_converged(w);
        w.tcur = w.tcur + w.dtcur;
        // The last step always ends exactly at the full load.
        if (w.tcur > 1.0 && S.tprev - 1.0 < -GRPSCAL.EPS14) w.tcur = 1.0;
      } else {
        // A failed step: halve the increment and retry from the last
        // converged state, half way from its fraction to the failed one, so
        // no retry falls below what has already converged.
        w.laststat = -1;
        w.dtcur = 0.5 * w.dtcur;
        w.u = w.U0;
        w.ptot = w.ptot0;
        if (w.dtcur >= G.DLFMIN) {
          w.tcur = S.tprev + 0.5 * (w.tcur - S.tprev);
          --w.step;
        } else {
          warn_no_convergence(AF.IERRCODE, G.MAXITCAP);
          if (w.tolstop.tried.size() > 1) write_pile_tolerance_stop(w.tolstop, {RUNLOG});
          w.tcur = kGaveUp;
        }
      }
      write_solve_progress(S.kind, w.step, S.tprev, 0, PROG_STEPEND, 1);
    }
    S.outcome = w.laststat == 1 ? STEPPING_SUCCESS : STEPPING_FAILURE;
  }
  write_solve_progress(S.kind, w.step, S.tprev, 0, PROG_FINAL, 1);

  // The end pass reports the converged state, its piles converged as that
  // state's step had them.
  for (int i = 1; i <= 6; ++i) S.loadc(i) = S.tprev * S.P0(i);
  bool plain = false;
  {
    const ScopedPileTolerance converged_with(w.tolconv);
    plain = finish_solve(S, code, R4, R5, A, B, C, D);
  }
  if (plain)
    TITLES.TITLE1.assign(std::string(TITLES.ENDMARK.view()) + std::string(TITLES.TITLE1.view().substr(4)));
  AF.IRESPASS = 0;
}

}  // namespace klova
