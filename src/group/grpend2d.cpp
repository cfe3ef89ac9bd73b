// grpend2d.cpp - finish_solve_2d, the end passes of the plane cap solver, with the
// cap tables of the result pass (table L, reduction factors, passive
// resistance) and CAPSTORE2D, the cap envelopes.
#include "group/grpend2d.hpp"

#include <cmath>
#include <span>

#include "core/runminmax.hpp"
#include "core/sp.hpp"
#include "group/cappasv.hpp"
#include "group/capterm2d.hpp"
#include "group/fvec.hpp"
#include "group/profstep.hpp"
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
// of the three plane unknowns (the main loop has already turned 6 into 3).
int target_component() {
  const int t = TGTHIST.TGTDOF;
  return t >= 1 && t <= 3 ? t : 0;
}

// ---------------------------------------------------------------- table L

// The origin tables of the results report and the summary report.
void origin_tables_report(const int unit, const Vec3& load, const Vec3& U) {
  const auto& L = ULABELS;
  write(unit,
        "(//5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *'/13X,'VERT. LOAD,',A4,4X,'HORI. LOAD,',A4,4X,"
        "'MOMENT,',A3,A1,A2)",
        {L.ULFOROUT4.view(), L.ULFOROUT4.view(), L.ULFOROUT3.view(), L.ULDASH.view(), L.ULLEN2.view()});
  WRBLANKS(unit, 10);
  for (int k = 1; k <= 3; ++k) WRREALG(unit, 18, 5, CVOFORCE(load(k)));
  WREOL(unit);
  write(unit,
        "(//5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *'/16X,'VERTICAL,',A2,6X,'HORIZONTAL,',"
        "A2,5X,'ROTATION,',A3)",
        {L.ULLEN2.view(), L.ULLEN2.view(), L.ULRAD.view()});
  WRBLANKS(unit, 10);
  for (int k = 1; k <= 3; ++k) WRREALG(unit, 18, 5, U(k));
  WREOL(unit);
}

// The origin tables of the summary scratch file.
void origin_tables_sumscr(const Vec3& load, const Vec3& U) {
  const auto& L = ULABELS;
  write(SUMSCR, "(/5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  write(SUMSCR, "(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,1X,' MOM Z,',A3,A1,A2)",
        {L.ULFOROUT3.view(), L.ULFOROUT3.view(), L.ULFOROUT3.view(), L.ULDASH.view(), L.ULLEN2.view()});
  WRBLANKS(SUMSCR, 7);
  for (int k = 1; k <= 3; ++k) WRREALG(SUMSCR, 15, 5, CVOFORCE(load(k)));
  WREOL(SUMSCR);
  write(SUMSCR, "(/5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  write(SUMSCR, "(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,3X,' ROT Z,',A3)",
        {L.ULLEN2.view(), L.ULLEN2.view(), L.ULRAD.view()});
  WRBLANKS(SUMSCR, 7);
  for (int k = 1; k <= 3; ++k) WRREALG(SUMSCR, 15, 5, U(k));
  WREOL(SUMSCR);
}

// The origin tables of the short results, in internal units.
void origin_tables_short(const Vec3& load, const Vec3& U) {
  write(SHORTRES, "('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  for (int k = 1; k <= 3; ++k) {
    WRREALG(SHORTRES, 18, 8, load(k));
    WRBLANKS(SHORTRES, 5);
  }
  WREOL(SHORTRES);
  write(SHORTRES, "('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  for (int k = 1; k <= 3; ++k) {
    WRREALG(SHORTRES, 18, 8, U(k));
    WRBLANKS(SHORTRES, 5);
  }
  WREOL(SHORTRES);
}

// The passive resistance of the cap: horizontal load and the position of
// its resultant. full: the tables of the results and summary reports too.
void passive_tables(const SOLVE2D_t& S, const bool full) {
  const auto& L = ULABELS;
  if (full) {
    for (const int unit : {RESFILE, SUMFILE}) {
      write(unit, "(//5X,'* PASSIVE RESISTANCE IN PILE CAP *')");
      write(unit, "(/5X,9X,'HORI. LOAD,',A3,6X,'POSITION,',A3,6X,'EQ. DIAM,',A2)",
            {L.ULFOROUT3.view(), L.ULDEPTH3.view(), L.ULDEPTH2.view()});
      WRBLANKS(unit, 10);
      WRREALG(unit, 18, 5, CVOFORCE(S.hloadc));
      WRREALG(unit, 18, 5, CVODEPTH(S.hposc));
      WRREALG(unit, 18, 5, CVODEPTH(GRPDATA.CAPEQDIAM));
      WREOL(unit);
    }
  }
  write(SHORTRES, "('* PASSIVE RESISTANCE IN PILE CAP *')");
  WRREALG(SHORTRES, 18, 8, S.hloadc);
  WRBLANKS(SHORTRES, 5);
  WRREALG(SHORTRES, 18, 8, S.hposc);
  WREOL(SHORTRES);
}

// ---------------------------------------------------------------- passes

// The records of a flexibility-estimation solve and its status.
void estimation_pass(const SOLVE2D_t& S) {
  // P, the driven component of the load reached, pairs with U: the load of
  // the last converged fraction (zero without any step, when the records
  // keep the displacements instead of dividing by it).
  write_estimation_records_2d(1, S.loadc, S.load, S.U);
  // A solve short of its level says how far it got; its records are those
  // of the load actually carried.
  write_fraction_status(S.tprev);
}

// One pushover point: the cap state handed back, the pile results stored,
// the point's report.
void pushover_pass(const SOLVE2D_t& S, int& code, Vec6& R4, Vec6& R5) {
  Vec3 load = S.loadc;
  if (S.pod) COPY3(S.fkc, load);  // the group force, reactions at the point included
  for (int k = 1; k <= 3; ++k) {
    R4(k) = load(k);
    R5(k) = S.U(k);
  }
  if (partial(S.tprev)) set_fraction(S.tprev);
  const bool ok = pass_evaluation(1, S.U, code);
  if (ok) {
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
    writers().ENVEWR2DP();
  }
  ANLFLAGS.IRESPASS = 0;
}

// The result pass of an ordinary solve (and of a target-deflection solve
// whose level is finished).
void result_pass(const SOLVE2D_t& S, int& code, Vec6& A, Vec6& B, Vec3& C, IVec6& D) {
  auto& G = GRPDATA;

  // 1. Reduction factors.
  if (GRPSCAL.KREDFAC > 0) write_reduction_factors(2);

  // 2. The load of the reported fraction; at a point of definition the
  // point loads and prescribed displacements of that fraction too.
  const double t = S.tprev;
  Vec3 load;
  for (int k = 1; k <= 3; ++k) load(k) = t * S.load(k);
  Vec6 ptloads;
  if (S.pod) {
    for (int k = 1; k <= 3; ++k) {
      ptloads(k) = A(k) * t;
      B(k) = S.presc0(k) * t;
    }
  }

  // 3.-4. Table L, with the point of definition: there the load at the
  // origin is the group force that the piles carried, reactions included.
  write(RESFILE, "(///5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  if (S.pod) {
    const Vec3 applied = load;
    COPY3(S.fkc, load);
    Vec3 dispP, loadP;
    int ptflag = 0;
    PTDEF2D(S.U, load, C, dispP, loadP, ptloads, D, ptflag);
    if (ptflag == 1) given_forces_applied(load, applied, D, 2);
    Marks3 lmarks, dmarks;
    DOFFLAG2D(D, lmarks, dmarks);
    if (ptflag == 1) write_point_tables_2d(C, dispP, loadP, lmarks, dmarks);
  }

  // 5.-10. The origin tables and the iteration counts.
  origin_tables_report(RESFILE, load, S.U);
  write(RESFILE, "(//10X,'NUMBER OF ITERATIONS = ',I3)", {S.iters});
  write(RUNLOG, "(/10X,'NUMBER OF GLOBAL ITERATIONS = ',I4/)", {S.iters});
  seqio::flush(RUNLOG);
  origin_tables_sumscr(load, S.U);
  const int tdof = target_component();
  if (tdof > 0) TGTHIST.TGTREACH = S.U(tdof);
  write(SUMFILE, "(///5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  origin_tables_report(SUMFILE, load, S.U);
  write(SHORTRES, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  origin_tables_short(load, S.U);

  // 11. The cap envelopes.
  CAPSTORE2D(load, S.U);

  // 12. A part of the load only: say so, and bring the loads along the piles
  // back to the reported fraction for the pile results.
  const bool part = partial(S.tprev);
  if (part) {
    warn_partial_load(t);
    set_fraction(t);
  }

  // 13.-14. The passive resistance of the cap and the heading of table M.
  // Options that apply none print no table of zeros that would claim one.
  ANLFLAGS.IRESPASS = 1;
  if (passive_resistance_applied()) passive_tables(S, G.IPRINT >= 0);
  if (G.IPRINT > 0) {
    for (const int unit : {RESFILE, SUMFILE})
      write(unit, "(///5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
  }

  // 15. The result evaluation: the per-pile routines store their results.
  // Only once it succeeded does the status line report a solution.
  if (!pass_evaluation(1, S.U, code)) return;
  write_fraction_status(t);

  // 16.-17. The per-pile result tables of the solve.
  auto& E = CAPENVS;
  E.IPRTCUR = G.IPRINT;
  E.NPRSTCUR = G.NPRSTEP;
  int kind = 0, env = 0;
  writers().ENVEWR2D(kind, env);
  E.KSTORE = E.KSTORE + 1;
  ++E.NENVSOLV;
}

// A target-deflection solve: the deflection reached against the target,
// then, unless another trial follows, the equivalent stiffness pass.
void target_pass(const SOLVE2D_t& S, int& code, Vec6& R4, Vec6& R5, Vec6& A, Vec6& B, Vec3& C, IVec6& D) {
  auto& T = TGTHIST;
  for (int k = 1; k <= 3; ++k) {
    R4(k) = S.loadc(k);
    R5(k) = S.U(k);
  }
  if (T.TGTSTATE <= 0) {
    result_pass(S, code, A, B, C, D);
    return;
  }

  // The error relative to the target; against a target of 0 the absolute
  // deflection is the error (a relative one would divide by zero).
  const int tdof = target_component();
  const double reached = tdof > 0 ? S.U(tdof) : 0.0;
  if (!check_target_deflection(reached)) return;

  // The equivalent stiffness at the origin, then the piles' equivalent
  // stiffnesses from an evaluation that stores them.
  write_stiffness_matrix_2d(S.Kc);
  if (partial(S.tprev)) set_fraction(S.tprev);
  if (!pass_evaluation(2, S.U, code)) {
    ANLFLAGS.IRESPASS = 0;
    return;
  }
  auto& E = CAPENVS;
  E.IPRTCUR = GRPDATA.IPRINT;
  E.NPRSTCUR = GRPDATA.NPRSTEP;
  writers().EQSTFWR2D();
  ANLFLAGS.IRESPASS = 0;
  write_target_pass_status(S.tprev);
}

}  // namespace

void CAPSTORE2D(const Vec3& load, const Vec3& U) {
  update_cap_envelopes(std::span<const double>(load.data(), 3), std::span<const double>(U.data(), 3));
}

void finish_solve_2d(SOLVE2D_t& S, int& code, Vec6& R4, Vec6& R5, Vec6& A, Vec6& B, Vec3& C, IVec6& D) {
  auto& E = ESTCTRL;
  auto& T = TGTHIST;

  // 1. Axial warnings of the last base evaluation and their records.
  if (write_axial_warnings(code) && T.TGTMODE == 1) T.TGTSTATE = -1;
  if (code != 0) return;

  // 2. No step converged: no result at all.
  if (S.outcome == STEPPING_FAILURE && S.nconv == 0) {
    if (E.ESTKIND == 2) write_estimation_records_2d(0, S.loadc, S.load, S.U);
    report_no_solution();
    return;
  }

  // 3. One pass, after a full or a partial solution alike.
  if (E.ESTKIND == 2)
    estimation_pass(S);
  else if (E.PUSHOVER > 0)
    pushover_pass(S, code, R4, R5);
  else if (T.TGTMODE == 1)
    target_pass(S, code, R4, R5, A, B, C, D);
  else
    result_pass(S, code, A, B, C, D);
}

}  // namespace klova
