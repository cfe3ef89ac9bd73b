// grpend.cpp - finish_solve, the end passes of the space cap solver, with the cap
// tables of the result pass (reduction factors, table L, passive
// resistance, table M heading) and CAPENV, the cap envelopes.
#include "group/grpend.hpp"

#include <cmath>
#include <span>

#include "core/runminmax.hpp"
#include "group/cappasv.hpp"
#include "group/capterm2d.hpp"
#include "group/captabl.hpp"
#include "group/solvlines.hpp"
#include "group/solvpass.hpp"
#include "group/writercalls.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// The cap component of the target degree of freedom, 0 when it names none
// of the six (reading beyond u would report garbage as the deflection).
int target_component() {
  const int t = TGTHIST.TGTDOF;
  return t >= 1 && t <= 6 ? t : 0;
}

// A partial solve reports the converged fraction: the loads along the piles
// and, with estimated reduction factors, the factors go back to that state
// before anything is evaluated or printed there.
void back_to_converged(const SOLVE_t& S) {
  if (!partial(S.tprev)) return;
  set_fraction(S.tprev);
  const int n = GRPSCAL.NGROUP;
  if (static_cast<int>(S.pmult.size()) == n && n > 0) {
    for (int i = 1; i <= n; ++i) {
      PILEARR.PMULT(i) = S.pmult[static_cast<std::size_t>(i - 1)];
      PILEARR.YMULT(i) = S.ymult[static_cast<std::size_t>(i - 1)];
    }
  }
}

// The origin tables of the summary scratch file: the six loads, converted,
// and the six displacements, each 15.5 behind 7 blanks.
void origin_tables_sumscr(const Vec6& load, const Vec6& U) {
  const auto& L = ULABELS;
  const auto f3 = L.ULFOROUT3.view();
  const auto dash = L.ULDASH.view();
  const auto l2 = L.ULLEN2.view();
  const auto rad = L.ULRAD.view();
  write(SUMSCR, "(/5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  write(SUMSCR,
        "(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,3X,'LOAD Z,',A3,2X,1X,' MOM X,',A3,A1,A2,1X,1X,' MOM "
        "Y,',A3,A1,"
        "A2,1X,1X,' MOM Z,',A3,A1,A2)",
        {f3, f3, f3, f3, dash, l2, f3, dash, l2, f3, dash, l2});
  WRBLANKS(SUMSCR, 7);
  for (int k = 1; k <= 6; ++k) WRREALG(SUMSCR, 15, 5, CVOFORCE(load(k)));
  WREOL(SUMSCR);
  write(SUMSCR, "(/5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  write(
      SUMSCR,
      "(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,4X,'DISP Z,',A2,2X,3X,' ROT X,',A3,2X,3X,' ROT Y,',A3,2X,3X,"
      "' ROT Z,',A3)",
      {l2, l2, l2, rad, rad, rad});
  WRBLANKS(SUMSCR, 7);
  for (int k = 1; k <= 6; ++k) WRREALG(SUMSCR, 15, 5, U(k));
  WREOL(SUMSCR);
}

// The passive resistance of the cap: the two horizontal loads and the
// position of the resultant. full: the tables of the results and summary
// reports too.
void passive_tables(const SOLVE_t& S, const bool full) {
  const auto& L = ULABELS;
  if (full) {
    const std::string diam = std::string(" ") + std::string(L.ULDEPTH2.view());  // right-aligned in 3
    for (const int unit : {RESFILE, SUMFILE}) write(unit, "(//5X,'* PASSIVE RESISTANCE IN PILE CAP *')");
    for (const int unit : {RESFILE, SUMFILE})
      write(unit, "(/5X,8X,'HOR. LOAD Y,',A3,4X,'HOR. LOAD Z,',A3,6X,'POSITION,',A3,6X,'EQ. DIAM,',A3)",
            {L.ULFOROUT3.view(), L.ULFOROUT3.view(), L.ULDEPTH3.view(), std::string_view(diam)});
    for (const int unit : {RESFILE, SUMFILE}) {
      WRBLANKS(unit, 5);
      WRREALG(unit, 19, 5, CVOFORCE(S.fpy));
      WRREALG(unit, 19, 5, CVOFORCE(S.fpz));
      WRREALG(unit, 19, 5, CVODEPTH(S.fppos));
      WRREALG(unit, 19, 5, CVODEPTH(GRPDATA.CAPEQDIAM));
      WREOL(unit);
    }
  }
  write(SHORTRES, "('* PASSIVE RESISTANCE IN PILE CAP *')");
  WRREALG(SHORTRES, 18, 8, S.fpy);
  WRBLANKS(SHORTRES, 5);
  WRREALG(SHORTRES, 18, 8, S.fpz);
  WRBLANKS(SHORTRES, 5);
  WRREALG(SHORTRES, 18, 8, S.fppos);
  WREOL(SHORTRES);
}

std::span<const double> six(const Vec6& v) {
  return std::span<const double>(v.data(), 6);
}

// ---------------------------------------------------------------- passes

// The records of a flexibility-estimation solve and its status. P, the
// driven component of the load, is that of the converged state reported.
void estimation_pass(const SOLVE_t& S) {
  write_estimation_records(1, six(S.loadc), six(S.P0), six(S.U));
  // A solve short of its level says how far it got; its records are those
  // of the load actually carried.
  write_fraction_status(S.tprev);
}

// One pushover point: the cap state handed back, the pile results stored,
// the point's report.
void pushover_pass(const SOLVE_t& S, int& code, Vec6& R4, Vec6& R5) {
  Vec6 load = S.loadc;
  if (S.pod) VNEG6(S.Fc, load);  // the load the piles carry, reactions at the point included
  R4 = load;
  R5 = S.U;
  back_to_converged(S);
  if (pass_evaluation(1, S.U, code)) {
    // A point short of its load says how far it got; its values are those
    // of the load actually carried.
    write_fraction_status(S.tprev);
    ++CAPENVS.NENVSOLV;
    auto& E = ESTCTRL;
    const int ndim = ANLFLAGS.NDIM;
    writers().PUSHWR(ndim, E.ESTDOF, push_factor(E.ESTDOF), R4, R5);
    // The passive force of the cap carries its share of the point's load,
    // as in the solve under the total load.
    if (passive_resistance_applied()) passive_tables(S, GRPDATA.IPRINT >= 0);
    writers().ENVEWRP();
  }
  ANLFLAGS.IRESPASS = 0;
}

// A target-deflection solve: the deflection reached against the target,
// then, unless another trial follows, the equivalent stiffness pass.
void target_pass(const SOLVE_t& S, int& code, Vec6& R4, Vec6& R5) {
  R4 = S.loadc;
  R5 = S.U;

  // The error relative to the target; against a target of 0 the absolute
  // deflection is the error (a relative one would divide by zero).
  const int tdof = target_component();
  const double reached = tdof > 0 ? S.U(tdof) : 0.0;
  if (!check_target_deflection(reached)) return;

  // The equivalent stiffness at the origin (the tangent as assembled, with
  // its passive and reduction-factor terms), then the piles' equivalent
  // stiffnesses from an evaluation that stores them.
  write_stiffness_matrix(S.Kc);
  back_to_converged(S);
  if (!pass_evaluation(2, S.U, code)) {
    ANLFLAGS.IRESPASS = 0;
    return;
  }
  auto& E = CAPENVS;
  E.IPRTCUR = GRPDATA.IPRINT;
  E.NPRSTCUR = GRPDATA.NPRSTEP;
  writers().EQSTFWR();
  ANLFLAGS.IRESPASS = 0;
  write_target_pass_status(S.tprev);
}

// The result pass of an ordinary solve. Result true when it ran to its end.
bool result_pass(const SOLVE_t& S, int& code, Vec6& A, Vec6& B, Vec3& C, IVec6& D) {
  auto& G = GRPDATA;
  const double t = S.tprev;
  const bool part = partial(t);

  // Reduction factors, of the converged state.
  back_to_converged(S);
  if (GRPSCAL.KREDFAC > 0) write_reduction_factors(3);

  // The load of the reported fraction; at a point of definition the point
  // loads and prescribed displacements of that fraction too.
  Vec6 load;
  for (int k = 1; k <= 6; ++k) load(k) = t * S.P0(k);
  Vec6 ptloads;
  if (S.pod) {
    for (int k = 1; k <= 6; ++k) {
      ptloads(k) = A(k) * t;
      B(k) = S.PD0(k) * t;
    }
  }

  // Table L, with the point of definition: there the load at the origin is
  // the group force that the piles carried, reactions included.
  write(SUMSCR, "(/5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  write(RESFILE, "(///5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  if (S.pod) {
    const Vec6 applied = load;
    VNEG6(S.Fc, load);
    Vec6 dispP, loadP;
    int ptflag = 0;
    PTTRANS(S.U, load, C, dispP, loadP, ptloads, D, ptflag);
    if (ptflag == 1) given_forces_applied(load, applied, D, 3);
    Marks6 lmarks, dmarks;
    DOFFLAGS(D, lmarks, dmarks);
    if (ptflag == 1) write_point_tables(C, dispP, loadP, lmarks, dmarks);
  }
  write_cap_origin_blocks(RESFILE, CAPTABL_SOLVE, load, S.U);
  write(RESFILE, "(//10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)", {S.iters});
  write(RUNLOG, "(/10X,'NUMBER OF GLOBAL ITERATIONS = ',I4/)", {S.iters});
  seqio::flush(RUNLOG);
  origin_tables_sumscr(load, S.U);
  const int tdof = target_component();
  if (tdof > 0) TGTHIST.TGTREACH = S.U(tdof);
  write(SUMFILE, "(///5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  write_cap_origin_blocks(SUMFILE, CAPTABL_SOLVE, load, S.U);
  write(SHORTRES, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  write_cap_origin_blocks(SHORTRES, CAPTABL_SHORT, load, S.U);
  CAPENV(load, S.U);

  // A part of the load only: say so (the loads along the piles are already
  // back at the reported fraction).
  if (part) {
    warn_partial_load(t);
  }

  // The passive resistance of the cap and the heading of table M. Options
  // that apply none print no table of zeros that would claim one.
  ANLFLAGS.IRESPASS = 1;
  if (passive_resistance_applied()) passive_tables(S, G.IPRINT >= 0);
  if (G.IPRINT > 0) {
    for (const int unit : {RESFILE, SUMFILE})
      write(unit, "(///5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    write(SUMSCR, "(/5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
  }

  // The result evaluation: the per-pile routines store their results. Only
  // once it succeeded does the status line report a solution.
  if (!pass_evaluation(1, S.U, code)) return false;
  write_fraction_status(t);

  // The per-pile result tables of the solve.
  auto& E = CAPENVS;
  E.IPRTCUR = G.IPRINT;
  E.NPRSTCUR = G.NPRSTEP;
  int kind = 0, env = 0;
  writers().ENVEWR(kind, env);
  if (ESTCTRL.ESTKIND == 0) E.KSTORE = E.KSTORE + 1;
  ++E.NENVSOLV;
  return true;
}

}  // namespace

void CAPENV(const Vec6& load, const Vec6& disp) {
  update_cap_envelopes(std::span<const double>(load.data(), 6), std::span<const double>(disp.data(), 6));
}

bool finish_solve(SOLVE_t& S, int& code, Vec6& R4, Vec6& R5, Vec6& A, Vec6& B, Vec3& C, IVec6& D) {
  auto& E = ESTCTRL;
  auto& T = TGTHIST;
  auto& AF = ANLFLAGS;
  const double eps = GRPSCAL.EPS14;

  // The pile warnings of the last base evaluation and their records.
  if (write_pile_warnings(code) && T.TGTMODE == 1) T.TGTSTATE = -1;
  if (code != 0) return false;

  const bool none = S.outcome == STEPPING_FAILURE && S.nconv == 0;

  // A negative fraction only comes from a negative first step, which the
  // solver refuses; kept for what such a solve would report.
  if ((AF.IERRCODE == 1 || AF.IERRCODE == 2) && S.tprev < -eps) {
    if (none && E.ESTKIND == 2) write_estimation_records(0, six(S.loadc), six(S.P0), six(S.U));
    write_status_line(AF.IERRCODE == 1 ? STAT_NOCONVPILE : STAT_SINGULAR);
    if (T.TGTMODE == 1) T.TGTSTATE = -1;
    return false;
  }

  // No step converged: no result at all.
  if (none) {
    if (E.ESTKIND == 2) write_estimation_records(0, six(S.loadc), six(S.P0), six(S.U));
    report_no_solution();
    return false;
  }

  // One pass, after a full or a partial solution alike.
  if (E.ESTKIND == 2) {
    estimation_pass(S);
  } else if (E.PUSHOVER > 0) {
    pushover_pass(S, code, R4, R5);
  } else if (T.TGTMODE == 1 && T.TGTSTATE > 0) {
    target_pass(S, code, R4, R5);
  } else {
    return result_pass(S, code, A, B, C, D);
  }
  return false;
}

}  // namespace klova
