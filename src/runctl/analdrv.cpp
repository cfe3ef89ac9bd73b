// analdrv.cpp - ANALDRV, the main analysis loop: the load cases, then the
// load combinations, then the end-of-run printing of curves.
//
// Each case or combination: progress message and stop check, headings,
// current-case words, load vector and load profiles, its solves through the
// group solver, finished message, timing and a second stop check. A stop
// request ends the loop with code 4; a non-zero code from a solve ends it at
// once with that code (no finished message, no envelopes, no end-of-run
// steps). Calls into the rooms below go through analdrv_calls.
#include "runctl/analdrv.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "group/loadvec.hpp"
#include "model/blocks.hpp"
#include "model/casewords.hpp"
#include "model/clock.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/loadtypnam.hpp"
#include "model/progress.hpp"
#include "model/rangefault.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "capplate/capplate.hpp"
#include "echo/inpecho.hpp"
#include "reports/envhead.hpp"
#include "reports/groupwriters.hpp"
#include "runctl/envrst.hpp"
#include "runctl/finreport.hpp"
#include "runctl/steps.hpp"
#include "seqio/seqio.hpp"
#include "soil/pycache.hpp"
#include "soil/pycycles.hpp"

namespace klova {

namespace {

// "2/3 (factor 1.1)": a point of a pushover or target series as its status
// heading gives it, the factor as printed there (five decimals) without its
// trailing zeros.
std::string point_of(int point, int points, double factor) {
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.5f", factor);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%d/%d (factor %g)", point, points, std::atof(printed));
  return buf;
}

using seqio::write;

enum class Phase { Cases, Combinations };

// The loop's own values (locals of one ANALDRV call).
struct Loop {
  explicit Loop(int& c) : code(c) {}
  int& code;
  bool plane = true;   // NDIM = 2
  int NDOF = 3;        // 3 plane, 6 space
  int icase = 0;       // case number word: the load case, 0 in the combination phase
  bool ptdef = false;  // the current load case has point-of-definition data
  Vec6 F;              // load vector handed to the solver
  Vec6 F0;             // base vector of the current pass (plane: entry 3 holds the moment)
  Vec6 A, B, Bsave;    // point of definition: loads, prescribed displacements, saved copy of B
  Vec3 C;              // point coordinates
  IVec6 D;             // load-or-displacement flags
  Vec6 R4, R5;         // cap loads and displacements of the last solution
  int iprflag = 0;     // print-flag word handed to every solve
  int stepscr = 0;     // 1 while PUSHSCR is open (estimation passes)
};

// F0 := F; in the plane the solver reads the moment about Z as entry 3.
void set_base(const Loop& L, Vec6& F0, const Vec6& F) {
  F0 = F;
  if (L.plane) F0(3) = F0(6);
}

// The first title line as 20 pieces of 4 characters, for "(20A4)".
std::vector<seqio::Item> title_items() {
  std::vector<seqio::Item> items;
  const std::string_view t = TITLES.TITLE1.view();
  for (std::size_t k = 0; k < 80; k += 4) items.emplace_back(t.substr(k, 4));
  return items;
}

void close_pushscr(Loop& L) {
  if (L.stepscr == 1) {
    seqio::close(PUSHSCR);
    L.stepscr = 0;
  }
}

// Opens `unit` under its name and starts the file empty: the scratch files
// of the estimation begin afresh for each case (CAPPTSCR) or series
// (PUSHSCR), so a reader never meets an earlier case's records.
void open_afresh(int unit) {
  open_run_file(unit);
  seqio::write_raw(unit, "");  // the first write cuts the file at its start
}

// A level-list entry truncated toward zero, as the passes read codes and
// counts from it (the model checks keep these entries in range).
// A value beyond the integers is taken as 0 (such entries are refused
// where they are used as codes).
int truncated(double v) {
  return std::fabs(v) < 2.0e9 ? static_cast<int>(v) : 0;
}

// Stop check of the stop-flag protocol; on a stop request sets code 4 and
// closes what the phase holds open. Returns true when the loop must end.
bool stop_check(Loop& L, Phase phase) {
  if (!stop_requested()) return false;
  L.code = 4;
  if (phase == Phase::Cases) seqio::close(EQSTFLOG);
  close_pushscr(L);
  return true;
}

// Starts the team count of a case or combination afresh, so that its timing
// lines give the team of its own solves, not the largest of the run so far.
void start_case_team() {
  RUNOPTS.NTHRUSED(1) = 1;
}

// Time of the finished case or combination: TCASE since the last mark, the
// case timing lines, a new mark, and the parallel shares cleared.
void case_timing() {
  auto& R = RUNOPTS;
  const double now = wall_seconds() - R.TRUN;  // TRUN holds the run's start clock
  R.TCASE = now - R.TMARK;
  EXECTIMEP(0);
  R.TMARK = now;
  R.TPARSOLV = 0.0;
  R.TSERIAL = 0.0;
  R.TPARREP = 0.0;
}

// The solve step shared by every pass and the combinations. profile: the
// factor of the model's soil-movement profile in this solve, on top of the
// case's own scale: 1 for a solve of the case's loads, 0 at an estimation
// level, the point's factor at a pushover point. Returns false
// when the solve left a non-zero code: the loop then ends at once.
bool solve(Loop& L, Phase phase, double profile = 1.0) {
  auto& calls = analdrv_calls;
  const bool cases = phase == Phase::Cases;
  // Each solve of a load case rewrites the equivalent-stiffness file from
  // its start under the case's heading; the result writers add its records.
  if (cases) {
    open_run_file(EQSTFFILE);
    write(EQSTFFILE, "('LOAD CASE : ',I5)", {L.icase});
  }
  L.code = 0;
  // The criteria read the case's cycle count from the pile loops: complete
  // it here, once, on the calling thread.
  complete_cycle_count();
  if (SOILMOVE.NMOVE > 0) {
    calls.SMTABSCALE(L.icase);
    if (profile != 1.0) scale_soil_movement_table(profile);
  }
  int kind = cases ? 0 : 1;
  {
    // Within one solve the piles' node values change with nothing but the
    // deflection: their p-y evaluations may keep them (pycache.hpp).
    const PyCacheScope keep_node_values;
    if (L.plane) {
      calls.GRPSOLV2D(kind, L.iprflag, L.code, L.R4, L.R5, L.F, L.A, L.B, L.C, L.D);
      if (cases) seqio::flush(RUNLOG);
    } else {
      calls.GRPSOLV(kind, L.iprflag, L.code, L.R4, L.R5, L.F, L.A, L.B, L.C, L.D);
    }
  }
  if (cases) seqio::close(EQSTFFILE);
  if (L.code != 0) {
    if (cases) {
      close_pushscr(L);
      seqio::close(EQSTFLOG);
    }
    return false;
  }
  return true;
}

// ------------------------------------------------------------ load cases

// Values of the case's passes fixed at its set-up.
struct CasePasses {
  int m = 0;              // levels of the list (n less the 12 target parameters when n > 12)
  int BASIS = 0;          // target passes: 1 iterate on the target deflection, 0 one solve per level
  int axial = 0;          // consider-axial switch of the equivalent cap stiffness
  bool pair_set = false;  // TGTD0/TGTF0 hold the first pair appended in this case
};

// Counts the passes of load case i: the estimation passes (NDOF of them for
// KFSTIFF 1..10, m target levels for KFSTIFF >= 11), then the pushover
// steps, then the pass under the total load:
//   ESTCOUNT = N0 + P (pushover) or N0,  N0 = NDOF+1 | m+1 | 1.
CasePasses setup_passes(const Loop& L, int i) {
  auto& E = ESTCTRL;
  const auto& T = LCASETAB;
  const int KFSTIFF = GRPDATA.KFSTIFF;
  CasePasses cp;
  // A negative level count means no levels (as every count of 0 or less
  // does); taken as read it would index the level list below its first entry.
  const int n = std::max(T.LCNLEV(i), 0);
  E.ESTNLEV = n;
  cp.m = n > 12 ? n - 12 : n;
  E.PUSHSW = T.LCPUSH(i);
  E.PUSHNUM = T.LCNPUSH(i);
  int N0 = 1;
  if (KFSTIFF >= 1) {
    for (int k = 1; k <= n; ++k) E.ESTLEV(k) = T.LCLEV(i, k);
    N0 = KFSTIFF <= 10 ? L.NDOF + 1 : cp.m + 1;
  }
  if (E.PUSHSW > 0) {
    for (int k = 1; k <= E.PUSHNUM; ++k) E.PUSHFAC(k) = T.LCPUSHF(i, k);
    for (int k = 1; k <= 8; ++k) E.KEEPFLAG(k) = T.LCKEEP(i, k);
    // A negative factor count means no factors (as every count of 0 or less
    // does); counted as read it would remove passes, down to the total-load
    // solve itself, and the case would be reported finished unsolved.
    E.ESTCOUNT = N0 + std::max(E.PUSHNUM, 0);
  } else {
    E.ESTCOUNT = N0;
  }
  return cp;
}

// The rest of the set-up, once the case's loads are assembled: the
// flexibility heading and point scratch of a load-level estimation, the
// basis of the target passes and the points heading of a target estimation.
void setup_after_assembly(int i, CasePasses& cp) {
  const auto& E = ESTCTRL;
  const int KFSTIFF = GRPDATA.KFSTIFF;
  if (KFSTIFF >= 1 && KFSTIFF <= 10 && E.ESTCOUNT > 1) {
    for (int u : {RESFILE, SUMFILE}) write(u, "(//5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
    for (int u : {SHORTRES, RUNLOG}) write(u, "(5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
    seqio::flush(RUNLOG);
    open_afresh(CAPPTSCR);
  }
  cp.BASIS = truncated(E.ESTLEV(cp.m + 1));
  if (KFSTIFF >= 11) {
    cp.axial = E.ESTLEV(cp.m + 11) > 0.0 ? 1 : 0;
    write(PTSFILE, "(5X,'LOAD CASE=',I5,5X,'NPOINTS=',I5)", {i, E.ESTCOUNT - 1});
  } else {
    cp.axial = 0;
  }
}

// Keeps the prescribed displacements of a point-of-definition case for the
// passes; in the plane the rotation and its flag move to entry 3, as in F0.
// The solver's vector becomes the saved one, so every pass, the estimation
// and target levels included, prescribes the same values in plane and space.
void save_point_data(Loop& L) {
  if (!L.ptdef) return;
  L.Bsave = L.B;
  if (L.plane) {
    L.Bsave(3) = L.B(6);
    L.D(3) = L.D(6);
  }
  L.B = L.Bsave;
}

// Assembles load case `L.icase`'s loads for a pass: load vector (or point of
// definition), distributed loads with their axial resultant, soil
// movements, then the pass's base vector and the saved prescribed
// displacements (plane: entry and flag 3 from 6).
void assemble_case(Loop& L) {
  auto& calls = analdrv_calls;
  if (L.icase < 1) return;
  LOADVEC(L.icase, L.F);
  if (L.ptdef) CASEPTDEF(L.icase, L.F, L.A, L.B, L.C, L.D);
  calls.DLOADCASE(L.icase);
  calls.DLOADAXIAL(L.F);
  calls.SMOVECASE(L.icase);
  set_base(L, L.F0, L.F);
  save_point_data(L);
}

// Pass T1, the solve under the case's total load (KFSTIFF <= 10): the loads
// assembled again with the axial resultant of the distributed loads, one
// solve. Returns false when the solve ended the loop.
bool pass_total_load(Loop& L) {
  auto& E = ESTCTRL;
  E.ESTKIND = 0;  // one solve (M = 1)
  assemble_case(L);
  TGTHIST.TGTCOUNT = 0;
  L.F = L.F0;
  if (L.ptdef) L.B = L.Bsave;
  if (E.ESTDOF > 1) {
    // Earlier passes wrote their own tables: mark where the total load starts.
    write(RUNLOG, "(/5X,'ANALYSIS DUE TO TOTAL LOAD')");
    seqio::flush(RUNLOG);
    write(ITERTRACE, "(5X,'ANALYSIS DUE TO TOTAL LOAD')");
    seqio::flush(ITERTRACE);
    for (int u : {RESFILE, SUMFILE}) write(u, "(//5X,'* ANALYSIS DUE TO TOTAL LOAD *'/)");
  }
  write(STATFILE, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
  solve_place_point("");
  return solve(L, Phase::Cases);
}

// Pass E, the estimation of degree of freedom ESTDOF: one solve per level
// with only that component loaded, L(ESTPT) times the case's load in it.
// M: out, the solves of the pass. Returns false when a solve ended the
// loop; `skipped` is set when the degree of freedom carries no load (no
// solve and no pass-end step).
bool pass_pushover(Loop& L, const CasePasses& cp, int& M);
bool pass_estimation(Loop& L, const CasePasses& cp, int& M, bool& skipped) {
  auto& E = ESTCTRL;
  auto& calls = analdrv_calls;
  calls.DLOADZERO();
  calls.SMOVEZERO();
  M = E.ESTNLEV;
  E.ESTKIND = 2;
  int skip = 0;
  calls.CAPSTFDOF(E.ESTDOF, ANLFLAGS.NDIM, M, L.NDOF, L.F0, skip);
  skipped = skip == 1;
  if (skipped) return true;
  open_afresh(PUSHSCR);
  L.stepscr = 1;
  // Pushover steps with an estimation are refused when the model is
  // prepared; the passes say what such a case would run.
  if (E.PUSHSW > 0) return pass_pushover(L, cp, M);
  TGTHIST.TGTCOUNT = 0;
  for (E.ESTPT = 1; E.ESTPT <= M; ++E.ESTPT) {
    for (int d = 1; d <= L.NDOF; ++d) L.F(d) = 0.0;
    L.F(E.ESTDOF) = E.ESTLEV(E.ESTPT) * L.F0(E.ESTDOF);
    write(RUNLOG, "(5X,'DOF : ',I5,' POINT : ',I5)", {E.ESTDOF, E.ESTPT});
    seqio::flush(RUNLOG);
    write(STATFILE, "(6X,'DOF : ',I5,' POINT : ',I5)", {E.ESTDOF, E.ESTPT});
    solve_place_point("estimation component " + std::to_string(E.ESTDOF) + ", level " + std::to_string(E.ESTPT));
    // The level drives the cap alone: no soil-movement profile, as no rows.
    if (!solve(L, Phase::Cases, 0.0)) return false;
  }
  return true;
}

// Pass P, pushover step ESTDOF: the case's loads times the step's factor,
// except the components kept constant. M: out, 1.
bool pass_pushover(Loop& L, const CasePasses&, int& M) {
  auto& E = ESTCTRL;
  auto& calls = analdrv_calls;
  E.PUSHOVER = 1;
  if (E.ESTDOF == 1) calls.PUSHHEAD();
  M = 1;
  E.ESTKIND = 0;
  assemble_case(L);
  TGTHIST.TGTCOUNT = 0;
  L.F = L.F0;
  if (L.ptdef) L.B = L.Bsave;
  double pf = E.ESTDOF >= 1 && E.ESTDOF <= 25 ? E.PUSHFAC(E.ESTDOF) : 0.0;
  for (int d = 1; d <= L.NDOF; ++d) {
    if (E.KEEPFLAG(d) != 0) continue;
    L.F(d) = L.F(d) * pf;
    if (L.ptdef) L.B(d) = L.B(d) * pf;
  }
  if (E.KEEPFLAG(7) == 0) calls.DLOADSCALE(pf);
  if (E.KEEPFLAG(8) == 0) calls.SMOVESCALE(pf);
  write(RUNLOG, "(/5X,'INCREMENTAL/PUSHOVER ANALYSIS, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)",
        {E.ESTDOF, E.ESTCOUNT - 1, pf});
  seqio::flush(RUNLOG);
  write(STATFILE, "(6X,'INCREMENTAL/PUSHOVER ANALYSIS, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)",
        {E.ESTDOF, E.ESTCOUNT - 1, pf});
  solve_place_point("pushover point " + point_of(E.ESTDOF, E.ESTCOUNT - 1, pf));
  // The profile follows the point's factor with the soil-movement rows.
  return solve(L, Phase::Cases, E.KEEPFLAG(8) == 0 ? pf : 1.0);
}

// Pass T2, the total-load solve of a target estimation (the loads were
// assembled for the pass; they are assembled once more). M: out, 1.
bool pass_target_total(Loop& L, int& M) {
  auto& E = ESTCTRL;
  TGTHIST.TGTMODE = 0;
  M = 1;
  E.ESTKIND = 0;
  assemble_case(L);
  write(RUNLOG, "(/5X,'ANALYSIS DUE TO TOTAL LOAD')");
  seqio::flush(RUNLOG);
  write(STATFILE, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
  solve_place_point("");
  for (int u : {RESFILE, SUMFILE}) write(u, "(//5X,'* ANALYSIS DUE TO TOTAL LOAD *'/)");
  L.F = L.F0;
  return solve(L, Phase::Cases);
}

// Pass TG, target level ESTDOF: with basis 1 the load factor is iterated
// until the solver finds the target deflection met (at most L(m+10)
// solves); with basis 0 one solve at the level's factor. M: out, the
// solves allowed.
bool pass_target(Loop& L, CasePasses& cp, int& M) {
  auto& E = ESTCTRL;
  auto& T = TGTHIST;
  auto& calls = analdrv_calls;
  const int m = cp.m;
  auto Lv = [&](int k) { return E.ESTLEV(k); };

  // 1.-2. Heading at the first level; the iteration limit and tolerance.
  M = 1;
  if (E.ESTDOF == 1) {
    T.TGTMODE = 0;
    T.TGTD0 = 0.0;  // no pair of this case yet
    T.TGTF0 = 0.0;
    calls.CAPSTFHEAD(cp.BASIS, ANLFLAGS.NDIM);
  }
  T.TGTMODE = 1;
  if (cp.BASIS == 1) {
    M = truncated(Lv(m + 10));
    T.TGTTOL = Lv(m + 9);
  } else {
    T.TGTTOL = 1.0;
  }

  // 3. The history: a later level starts from the first pair of this
  // case's first level. A case that never appended it starts afresh when it
  // iterates (the pair of an earlier case says nothing about this one).
  if (E.ESTDOF > 1 && (cp.pair_set || cp.BASIS != 1)) {
    T.TGTDH(1) = T.TGTD0;
    T.TGTFH(1) = T.TGTF0;
    T.TGTCOUNT = 1;
  } else {
    T.TGTCOUNT = 0;
  }

  // 4.-5. Target degree of freedom (the plane's rotation about Z is its
  // third unknown), the level and its target displacement. A target degree
  // of freedom outside 1..6 has no displacement in the list: none is set.
  T.TGTDOF = truncated(Lv(m + 2));
  if (L.plane && T.TGTDOF == 6) T.TGTDOF = 3;
  T.TGTONE = cp.BASIS != 0 ? truncated(Lv(m + 12)) : 0;
  const double level = Lv(E.ESTDOF);
  T.TGTFAC = level;
  T.TGTDISP = T.TGTDOF >= 1 && T.TGTDOF <= 6 ? Lv(m + 2 + T.TGTDOF) * level : 0.0;

  // 6. The level's loads: the whole vector, or the target component only.
  const bool one_dof = T.TGTONE != 0 && T.TGTDOF >= 1 && T.TGTDOF <= L.NDOF;
  if (T.TGTONE == 0) {
    for (int d = 1; d <= L.NDOF; ++d) L.F0(d) = L.F0(d) * level;
  } else if (one_dof) {
    L.F0(T.TGTDOF) = L.F0(T.TGTDOF) * level;
  }

  // 7. Level headings.
  write(RUNLOG, "(/5X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)",
        {E.ESTDOF, E.ESTCOUNT - 1, level});
  seqio::flush(RUNLOG);
  write(STATFILE, "(6X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)",
        {E.ESTDOF, E.ESTCOUNT - 1, level});
  solve_place_point("estimation point " + point_of(E.ESTDOF, E.ESTCOUNT - 1, level));
  write(RESFILE, "(/4X,'   N:',I5,'  FACTOR :',F10.4)", {E.ESTDOF, level});

  // 8. The iteration.
  for (E.ESTPT = 1; E.ESTPT <= M; ++E.ESTPT) {
    L.F = L.F0;
    if (cp.BASIS == 1) {
      T.TGTFAC = 1.0;
      if (T.TGTCOUNT != 1) {
        calls.TGTFACTOR();
        T.TGTONE = truncated(Lv(m + 12));
        if (T.TGTONE == 0) {
          for (int d = 1; d <= L.NDOF; ++d) L.F(d) = L.F0(d) * T.TGTFAC;
        } else if (one_dof) {
          L.F(T.TGTDOF) = L.F0(T.TGTDOF) * T.TGTFAC;
        }
      }
      write(RUNLOG, "(/5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)", {T.TGTCOUNT, T.TGTFAC});
      write(RUNLOG, "(/5X,'LOAD : ',6E13.5)", {L.F(1), L.F(2), L.F(3), L.F(4), L.F(5), L.F(6)});
      seqio::flush(RUNLOG);
      write(ITERTRACE, "(5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)",
            {T.TGTCOUNT, T.TGTFAC});
      seqio::flush(ITERTRACE);
    }
    write(STATFILE, "(6X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)", {T.TGTCOUNT, T.TGTFAC});
    if (M > 1)
      T.TGTSTATE = E.ESTPT < M ? 2 : 1;
    else
      T.TGTSTATE = cp.BASIS == 0 ? 3 : 0;
    if (!solve(L, Phase::Cases)) return false;
    if (T.TGTSTATE <= 0) break;
    if (T.TGTCOUNT == 0) {
      T.TGTD0 = T.TGTREACH;
      T.TGTF0 = T.TGTFAC;
      cp.pair_set = true;
    }
    T.TGTCOUNT = T.TGTCOUNT + 1;
    T.TGTDH(T.TGTCOUNT) = T.TGTREACH;
    T.TGTFH(T.TGTCOUNT) = T.TGTFAC;
  }
  return true;
}

// The steps after the solves of a pass of M solves: the estimation
// summary, the equivalent stiffness at the end of a target level, the
// point record of a pushover step.
void after_pass(Loop& L, CasePasses& cp, int M) {
  auto& E = ESTCTRL;
  auto& T = TGTHIST;
  auto& calls = analdrv_calls;
  calls.FLEXSUM(E.ESTKIND, E.ESTDOF, M, ANLFLAGS.NDIM, L.NDOF, L.stepscr);
  if (GRPDATA.KFSTIFF >= 11 && T.TGTMODE == 1) {
    double level = E.ESTLEV(E.ESTDOF);
    if (T.TGTSTATE < 0) {
      write(SHORTRES, "(4X,'   -1','   N:',I5,'  FACTOR :',F10.4)", {E.ESTDOF, level});
    } else {
      open_run_file(EQSTFFILE);
      calls.EQSTFRD();
      seqio::close(EQSTFFILE);
      write(PTSFILE, "(5X,'POINT=',I5)", {E.ESTDOF});
      Mat6 S;
      calls.CAPTSTF(cp.axial, cp.m, E.ESTDOF, level, L.R4, L.R5, S);
    }
  }
  if (E.PUSHOVER > 0) write(PTSFILE, "(5X,'POINT=',I5)", {E.ESTDOF});
}

// The passes of load case i, in the order of the count fixed at set-up.
bool run_case_passes(Loop& L, CasePasses& cp) {
  auto& E = ESTCTRL;
  auto& calls = analdrv_calls;
  const int KFSTIFF = GRPDATA.KFSTIFF;
  for (E.ESTDOF = 1; E.ESTDOF <= E.ESTCOUNT; ++E.ESTDOF) {
    int M = 1;
    bool skipped = false;
    bool ok = true;
    if (KFSTIFF >= 11) {
      // Target branch: target passes TG, then the total-load pass T2.
      E.ESTKIND = 0;
      assemble_case(L);
      ok = E.ESTDOF == E.ESTCOUNT ? pass_target_total(L, M) : pass_target(L, cp, M);
    } else {
      // The estimated stiffness, before the total load of an estimation.
      if (KFSTIFF >= 1 && E.ESTCOUNT > 1 && E.ESTDOF == E.ESTCOUNT)
        calls.CAPSTFOUT(E.ESTOUT1, E.ESTOUT2, E.ESTNLEV, L.NDOF, 6, E.ESTLEV);
      E.PUSHOVER = 0;
      if (E.ESTDOF == E.ESTCOUNT) {
        ok = pass_total_load(L);
      } else {
        E.ESTKIND = 0;
        ok = KFSTIFF >= 1 ? pass_estimation(L, cp, M, skipped) : pass_pushover(L, cp, M);
      }
    }
    if (!ok) return false;
    if (!skipped) after_pass(L, cp, M);
  }
  return true;
}

// The minimum and maximum envelopes of a series (kind 1 load cases, 2
// combinations). A series in which no solve produced results (every solve
// failed, or the plate modes analysed the cap) has nothing to envelope: its
// envelopes say why instead of printing tables of zeros.
void write_envelopes(Loop& L, int kind) {
  auto& calls = analdrv_calls;
  for (int env : {1, 2}) {
    if (CAPENVS.NENVSOLV == 0)
      write_envelope_not_calculated(kind, env);
    else if (L.plane)
      calls.ENVEWR2D(kind, env);
    else
      calls.ENVEWR(kind, env);
  }
}

bool run_load_cases(Loop& L) {
  auto& T = LCASETAB;
  auto& R = RUNOPTS;
  const int NLCASE = T.NLCASE;
  CAPENVS.NENVSOLV = 0;  // the envelopes of this series count only its own solves
  for (int i = 1; i <= NLCASE; ++i) {
    T.ILCASE = i;
    progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED'//)", {i, NLCASE});
    if (stop_check(L, Phase::Cases)) return false;

    L.icase = i;
    R.IRESCASE = 0;
    GRPDATA.KFSTIFF = 0;
    ESTCTRL.ESTOUT1 = 0;
    ESTCTRL.ESTOUT2 = 0;

    if (i == 1) {
      write(SUMSCR, "(//17X,'*****',5X,'LOAD CASES RESULTS ',5X,'*****')");
      for (int u : {RESFILE, SUMFILE}) write(u, "(////17X,'*****',5X,'LOAD CASES RESULTS ',5X,'*****')");
      for (int u : {SHORTRES, STATFILE}) write(u, "('LOAD CASES RESULTS ')");
      CAPENVS.KSTORE = 1;
      if (L.plane)
        ENVRST2D();
      else
        ENVRST();
    }

    FStr<32> tname;
    LOADTYPNAM(T.LCTYPE(i), tname);
    const std::string_view name = T.LCNAME(i).view();
    for (int u : {RESFILE, SUMFILE}) {
      write(u, "(///5X,'LOAD CASE : ',I5/5X,'CASE NAME : ',A80)", {i, name});
      write(u, "(5X,'LOAD TYPE : ',A32)", {tname.view()});
    }
    write(RUNLOG, "(///5X,'LOAD CASE : ',I5/5X,'CASE NAME : ',A80)", {i, name});
    seqio::flush(RUNLOG);
    for (int u : {SHORTRES, STATFILE}) write(u, "('LOAD CASE : ',I5)", {i});
    solve_place_series(false, i);

    if (T.LCSKIP(i) == 1) {
      for (int u : {RESFILE, SUMFILE, RUNLOG}) write(u, "(5X,'NOTE: LOAD CASE WILL NOT BE ANALYZED')");
      write(STATFILE, "('       ANALYSIS TO NOT RUN   ')");
      write(STATFILE, "('     9 ANALYSIS NOT PERFORMED')");
      continue;  // no finished message, no timing, no second stop check
    }

    write(SUMSCR, "(/5X,'LOAD CASE : ',I5)", {i});
    write(ITERTRACE, "('LOAD CASE : ',I5)", {i});

    copy_case_settings(i);
    start_case_team();
    CasePasses cp = setup_passes(L, i);

    // The case's loads. A stiffness estimation drives the cap alone: no
    // loads along the piles.
    L.ptdef = LCASEAUX.LCPTFLAG(i) == 1;
    LOADVEC(i, L.F);
    if (L.ptdef) CASEPTDEF(i, L.F, L.A, L.B, L.C, L.D);
    if (GRPDATA.KFSTIFF > 0) {
      analdrv_calls.DLOADZERO();
      analdrv_calls.SMOVEZERO();
    } else {
      analdrv_calls.DLOADCASE(L.icase);
      analdrv_calls.SMOVECASE(L.icase);
    }
    set_base(L, L.F0, L.F);
    save_point_data(L);
    setup_after_assembly(i, cp);

    if (!run_case_passes(L, cp)) return false;

    progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED'//)", {i, NLCASE});
    write(RUNLOG, "('     ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED'/)", {i, NLCASE});
    seqio::flush(RUNLOG);
    case_timing();
    if (stop_check(L, Phase::Cases)) return false;
  }

  seqio::close(EQSTFLOG);
  if (CAPENVS.NENVCASE >= 1) write_envelopes(L, 1);
  return true;
}

// ------------------------------------------------------------ combinations

bool run_combinations(Loop& L) {
  auto& C = COMBTAB;
  auto& R = RUNOPTS;
  auto& E = ESTCTRL;
  auto& calls = analdrv_calls;
  const int NLCOMB = C.NLCOMB;
  CAPENVS.NENVSOLV = 0;  // the envelopes of this series count only its own solves
  for (int m = 1; m <= NLCOMB; ++m) {
    LCASETAB.ILCASE = m;
    progress_message("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' STARTED'//)", {m, NLCOMB});
    if (stop_check(L, Phase::Combinations)) return false;

    L.icase = 0;
    R.IRESCASE = m;
    GRPDATA.KFSTIFF = 0;
    E.ESTOUT1 = 0;
    E.ESTOUT2 = 0;

    if (m == 1) {
      write(SUMSCR, "(//17X,'*****',5X,'LOAD COMBINATIONS RESULTS ',5X,'*****')");
      for (int u : {RESFILE, SUMFILE})
        write(u, "(////17X,'*****',5X,'LOAD COMBINATIONS RESULTS ',5X,'*****')");
      for (int u : {SHORTRES, STATFILE}) write(u, "('LOAD COMBINATIONS RESULTS ')");
      CAPENVS.KSTORE = 1;
      if (L.plane)
        ENVRST2D();
      else
        ENVRST();
    }

    const std::string_view name = C.CBNAME(m).view();
    for (int u : {RESFILE, SUMFILE, RUNLOG})
      write(u, "(///5X,'LOAD COMB. : ',I5/5X,'COMB. NAME : ',A80)", {m, name});
    seqio::flush(RUNLOG);
    for (int u : {SHORTRES, STATFILE}) write(u, "('LOAD COMB. : ',I5)", {m});
    solve_place_series(true, m);

    if (C.CBSKIP(m) == 1) {
      for (int u : {RESFILE, SUMFILE, RUNLOG}) write(u, "(5X,'NOTE: LOAD COMB WILL NOT BE ANALYZED')");
      write(STATFILE, "('       ANALYSIS TO NOT RUN   ')");
      write(STATFILE, "('     9 ANALYSIS NOT PERFORMED')");
      continue;
    }

    write(SUMSCR, "(/5X,'LOAD COMB : ',I5)", {m});
    copy_comb_settings(m);
    start_case_team();

    int& icomb = R.IRESCASE;
    COMBVEC(icomb, L.F);
    calls.DLOADCOMB(icomb);
    calls.SMOVECOMB(icomb);
    set_base(L, L.F0, L.F);

    // Its one pass, under the total load: the loads are assembled again,
    // now with the axial resultant of the distributed loads.
    E.ESTDOF = 1;
    E.ESTKIND = 0;
    COMBVEC(icomb, L.F);
    calls.DLOADCOMB(icomb);
    calls.DLOADAXIAL(L.F);
    calls.SMOVECOMB(icomb);
    set_base(L, L.F0, L.F);
    E.ESTPT = 1;
    L.F = L.F0;
    write(STATFILE, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
    solve_place_point("");
    if (!solve(L, Phase::Combinations)) return false;

    progress_message("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED'//)", {m, NLCOMB});
    write(RUNLOG, "('     ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED'/)", {m, NLCOMB});
    seqio::flush(RUNLOG);
    case_timing();
    if (stop_check(L, Phase::Combinations)) return false;
  }

  if (CAPENVS.NENVCOMB >= 1) write_envelopes(L, 2);
  return true;
}

// ------------------------------------------------------------ end of run

// A soil lookup of pile group k's curve records that left its input curve:
// the completion message names the pile (a lookup of an earlier pile keeps
// its lower group).
void keep_range_of_pile(int k, int code) {
  if (is_range_code(code)) keep_range_note(k);
}

// Printed p-y curves and the curve data file. The codes the routines set
// here are not tested: they reach the completion report.
void end_of_run(Loop& L, int prntpy) {
  auto& R = RUNOPTS;
  auto& K = CURVOPTS;
  auto& calls = analdrv_calls;
  R.PRNTPY = prntpy;
  if (R.PRNTPY != 0) {
    K.CURVPHASE = 0;
    write(ECHOFILE, "(/////5X,'* TABLE N *   PRINTED P-Y CURVES')");
    calls.PRTPYCURV(L.code);
  }
  if (K.CURVFILE == 1) {
    const int NGROUP = GRPSCAL.NGROUP;
    const int NDIM = ANLFLAGS.NDIM;
    const int IUNSYS = GRPSCAL.IUNSYS;
    if (K.CURVUNF == 0) {
      write(CURVDATA, "(3I10)", {NGROUP, NDIM, IUNSYS});
    } else {
      seqio::RecordBuilder rec;
      rec.i32(NGROUP).i32(NDIM).i32(IUNSYS);
      seqio::write_record(CURVDATA, rec.bytes());
    }
    K.CURVPHASE = 1;
    if (NGROUP >= 1) {
      R.PRNTPY = 1;
      for (int k = 1; k <= NGROUP; ++k) {
        calls.PLTPILEPROF(k, L.code);
        calls.PLTPYSOIL(k, L.code);
        keep_range_of_pile(k, L.code);
        calls.LSCURVPRT(k, L.code);
        keep_range_of_pile(k, L.code);
        if (NDIM == 3) calls.TRCURVPRT(k, L.code);
        keep_range_of_pile(k, L.code);
      }
    }
  }
  if (R.PRNTPY == 1) R.PRNTPY = 0;
  ANLFLAGS.IRESPASS = 0;
}

}  // namespace

// ANALDRV(prntpy, code): prntpy, the input value of PRNTPY, which the run
// driver set to 0 for the analysis; code: 0 on entry; out 0 after every case
// and combination, 4 after a stop request, or the code of the solve that
// failed (then nothing after that solve runs). Codes of the end-of-run
// curve routines are left in code for the completion report.
void ANALDRV(int prntpy, int& code) {
  Loop L(code);
  L.plane = ANLFLAGS.NDIM == 2;
  L.NDOF = L.plane ? 3 : 6;
  install_group_writers();  // the solvers write their results through the reports room
  install_plate_calls();    // and hand a plate cap's solves to the plate model

  // Start.
  write(RUNLOG, "(///5X,'COMPUTATION IS PROCEEDING......')");
  write_plate_cap_lines(RUNLOG);  // the cap of a plate run, as the echo says
  const std::vector<seqio::Item> title = title_items();
  for (int u : {RESFILE, SUMFILE}) {
    write(u, "(////17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****'/)");
    write(u, "(//5X,20A4)", title);
  }
  write(SHORTRES, "('** COMPUTATION RESULTS **')");
  write(SHORTRES, "(20A4)", title);
  write(STATFILE, "('COMPUTATION RESULTS')");
  write(STATFILE, "(20A4)", title);
  CAPENVS.KSTORE = 0;
  open_run_file(EQSTFLOG);  // open for the whole load-case phase

  if (!run_load_cases(L)) return;
  if (!run_combinations(L)) return;
  end_of_run(L, prntpy);
}

}  // namespace klova
