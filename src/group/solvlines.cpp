// solvlines.cpp - the solver's lines and records outside the result tables
// (contracts in solvlines.hpp).
#include "group/solvlines.hpp"

#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/progress.hpp"
#include "model/reportline.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// The three forms of the progress counter line.
constexpr std::string_view kPlainCounter = "' STEP:',I5,' TCUR:',F10.4,' ITERATION:',I5/)";
constexpr std::string_view kPointCounter = "' POINT:',I3,'/',I3,' STEP:',I5,' TCUR:',F9.3,' ITERATION:',I5/)";
constexpr std::string_view kDofCounter = "' DOF:',I3,'/',I3,' STEP:',I5,' TCUR:',F10.4,' ITERATION:',I5/)";

// The heading line of the progress message, up to the counter line.
constexpr std::string_view kCaseHeading = "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)'/";
constexpr std::string_view kCombHeading = "('- ANALYSIS FOR LOAD COMB ',I3,'/',I3,' (',I2,'/',I2,' proc.)'/";

// The warning lead of the runtime log and the results report.
#define KLOVA_WARN "5X,'** WARNING **  ',"

// Reads one warning line of the scratch file; false at its end.
bool read_warning_line(std::string& line) {
  try {
    line = seqio::read_text(WARNSCR, 256);
    return true;
  } catch (const seqio::IoError&) {
    return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- progress and stop

void SOLVPROG(const int& kind, const int& step, const double& tcur, const int& iter) {
  const auto& E = ESTCTRL;
  const int index = LCASETAB.ILCASE;
  const int count = kind == 0 ? LCASETAB.NLCASE : COMBTAB.NLCOMB;
  const int used = RUNOPTS.NTHRUSED(1);
  const int tmax = RUNOPTS.NTHRMAX;
  const std::string heading(kind == 0 ? kCaseHeading : kCombHeading);

  // The plain form for an ordinary solve and for the last pass of an
  // estimation case (the solve under the total load).
  if (E.ESTCOUNT == 1 || E.ESTDOF == E.ESTCOUNT) {
    progress_message(heading + std::string(kPlainCounter), {index, count, used, tmax, step, tcur, iter});
    return;
  }
  // Target-deflection and pushover points: n is the number of pushover
  // points, else the current target iteration.
  if (TGTHIST.TGTMODE == 1 || E.PUSHOVER == 1) {
    const int n = E.PUSHOVER == 1 ? E.ESTCOUNT - 1 : E.ESTPT;
    progress_message(heading + std::string(kPointCounter),
                     {index, count, used, tmax, E.ESTDOF, n, step, tcur, iter});
    return;
  }
  progress_message(heading + std::string(kDofCounter), {index, count, used, tmax, E.ESTDOF, E.ESTPT, step, tcur, iter});
}

bool SOLVSTOP(int& code) {
  if (!stop_requested()) return false;
  code = 4;
  return true;
}

// ---------------------------------------------------------------- status lines

void SOLVSTAT(const int& status, const double& percent) {
  switch (status) {
    case STAT_COMPLETED:
      write(STATFILE, "('    1 ANALYSIS COMPLETED')");
      break;
    case STAT_PARTIAL:
      write(STATFILE, "('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')", {percent});
      break;
    case STAT_NOCONVCAP:
      write(STATFILE, "('    3 NO CONVERGENCE ON PILE CAP')");
      break;
    case STAT_NOCONVPILE:
      write(STATFILE, "('    6 NO CONVERGENCE ON PILES   ')");
      break;
    case STAT_SINGULAR:
      write(STATFILE, "('    7 SINGULAR STIFFNESS MATRIX ')");
      break;
    case STAT_TGTOUTSIDE:
      write(STATFILE, "('    10 ANALYSIS COMPLETED')");
      break;
    default:
      assert(false && "SOLVSTAT: no such status line");
      break;
  }
}

// ---------------------------------------------------------------- runtime log

void ITLOGHEAD() {
  write(RUNLOG, "(/'     GLOBAL ITERATIONS')");
  seqio::flush(RUNLOG);
}

void ITLOGSTEP(const int& step, const double& tcur, const double& dtcur) {
  write(RUNLOG, "(5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)", {step, tcur, dtcur});
  seqio::flush(RUNLOG);
}

void ITLOGITER(const int& iter, const double& errdsp, const double& incdsp, const double& totdsp,
               const double& errrot, const double& incrot, const double& totrot, const double& maxdsp,
               const double& maxrot) {
  write(RUNLOG, "(5X,'ITERATION ',I4)", {iter});
  write(RUNLOG, "(5X,10X,4X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)", {errdsp, incdsp, totdsp});
  write(RUNLOG, "(5X,10X,4X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)", {errrot, incrot, totrot});
  if (RUNOPTS.ICONVALT == 1) write(RUNLOG, "(5X,10X,4X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)", {maxdsp, maxrot});
  seqio::flush(RUNLOG);
}

void SINGWARN() {
  write(RESFILE, "(" KLOVA_WARN "'DETERMINANT OF STIFFNESS MATRIX IS ZERO'/)");
  write(RUNLOG, "(//" KLOVA_WARN "'DETERMINANT OF STIFFNESS MATRIX IS ZERO'/)");
  seqio::flush(RUNLOG);
}

void NOCONVWARN(const int& ierr, const int& maxit) {
  // A singular tangent has had its own warning.
  if (ierr == 2) return;
  std::string fmt;
  if (ierr == 1)
    fmt = "(//" KLOVA_WARN "'NO CLOSURE ON LATERAL PILE ANALYSIS    '/)";
  else if (ierr == 5)
    fmt = "(//" KLOVA_WARN "'P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)'/)";
  else
    fmt = "(//" KLOVA_WARN "'PILE CAP DISPL DOES NOT CONVERGE AFTER,',I5,2X,'ITERATIONS'/)";
  const bool cap = ierr != 1 && ierr != 5;
  // The results report gets it only for an ordinary solve (no estimation,
  // no pushover).
  if (GRPDATA.KFSTIFF <= 0 && ESTCTRL.PUSHOVER <= 0) {
    if (cap)
      write(RESFILE, fmt, {maxit});
    else
      write(RESFILE, fmt);
  }
  if (cap)
    write(RUNLOG, fmt, {maxit});
  else
    write(RUNLOG, fmt);
  seqio::flush(RUNLOG);
}

bool AXWARNCOPY(int& code) {
  const int b = ANLFLAGS.NWARNBRG;
  const int p = ANLFLAGS.NWARNPUL;
  if (b <= 0 && p <= 0) return false;

  if (b > 0) {
    write(RESFILE,
          "(/" KLOVA_WARN "'SOME PILES, MAY FAIL IN BEARING!'/5X,15X,'AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN'"
          "/5X,15X,'MAXIMUM DISPLACEMENT DEFINED',' IN LOAD-SETTLEMENT CURVE')");
    write(RUNLOG, "(/" KLOVA_WARN "'SOME PILES, MAY FAIL IN BEARING!')");
    ANLFLAGS.IERRCODE = 3;
  }
  if (p > 0) {
    write(RESFILE,
          "(/" KLOVA_WARN "'SOME PILES, MAY FAIL IN PULL OUT!'/5X,15X,'AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN'"
          "/5X,15X,'MINIMUM DISPLACEMENT DEFINED',' IN LOAD-SETTLEMENT CURVE')");
    write(RUNLOG, "(/" KLOVA_WARN "'SOME PILES, MAY FAIL IN PULL OUT!')");
    ANLFLAGS.IERRCODE = 3;
  }

  // The records of the last base evaluation, three lines each, in file
  // order: bearing and pull-out records are interleaved by thread timing, so
  // only their total matters.
  try {
    open_run_file(WARNSCR);
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("cannot read the per-pile warnings: ") + e.what());
    seqio::flush(RUNLOG);
    return true;
  }
  const long lines = 3L * (b > 0 ? b : 0) + 3L * (p > 0 ? p : 0);
  std::string line;
  for (long k = 1; k <= lines; ++k) {
    if (!read_warning_line(line)) {
      // The counts say more records were written than the file holds: the
      // scratch file lost records, which a report must not hide.
      refuse_run(code, CODE_RUN_FILE_ERROR,
                 run_file_name(WARNSCR) + ": per-pile warning scratch: expected " + std::to_string(lines) +
                     " lines of warning records, found " + std::to_string(k - 1));
      break;
    }
    write(RESFILE, "(A256)", {line});
    write(RUNLOG, "(A256)", {line});
  }
  seqio::close(WARNSCR);
  seqio::flush(RUNLOG);
  return true;
}

// ---------------------------------------------------------------- scratch files

bool SCROPEN(const int& unit, int& code) {
  try {
    open_run_file(unit);
    return true;
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("cannot open a scratch file: ") + e.what());
    return false;
  }
}

// ---------------------------------------------------------------- iteration trace

void TRACEITER(const int& iter) {
  seqio::write_list(ITERTRACE, {});
  seqio::write_list(ITERTRACE, {iter});
}

void TRACEK3(const Mat3& K) {
  for (int i = 1; i <= 3; ++i) write(ITERTRACE, "('SS  ',I1,3E18.10)", {i, K(i, 1), K(i, 2), K(i, 3)});
}

void TRACEM6(const Mat6& M) {
  for (int i = 1; i <= 6; ++i)
    write(ITERTRACE, "('SE  ',I1,6E18.10)", {i, M(i, 1), M(i, 2), M(i, 3), M(i, 4), M(i, 5), M(i, 6)});
}

void TRACEVEC(std::string_view label, std::span<const double> v) {
  std::vector<seqio::Item> items;
  items.reserve(v.size() + 1);
  items.emplace_back(label);
  for (const double x : v) items.emplace_back(x);
  write(ITERTRACE, "(A5," + std::to_string(v.size()) + "E18.10)", items);
}

void TRACEVECS2D(const Vec3& du, const Vec3& r, const Vec3& stepsum, const Vec3& u, const Vec3& load,
                 const Vec3& f) {
  TRACEVEC("DDV  ", du);
  TRACEVEC("DFV  ", r);
  TRACEVEC("UDV  ", stepsum);
  TRACEVEC("DV   ", u);
  TRACEVEC("FV   ", load);
  TRACEVEC("RV   ", f);
}

void TRACEPOD2D(const Vec6& w, const Vec6& rhs, const Vec3& stepsum, const Vec3& solvesum, const Vec6& fk) {
  // The sums carry the cap increments; the multipliers are this iteration's.
  Vec6 step, solve, c;
  for (int i = 1; i <= 3; ++i) {
    step(i) = stepsum(i);
    solve(i) = solvesum(i);
  }
  for (int i = 4; i <= 6; ++i) step(i) = solve(i) = w(i);
  for (int i = 1; i <= 6; ++i) c(i) = rhs(i) + fk(i);
  TRACEVEC("DDUV ", w);
  TRACEVEC("DFUV ", rhs);
  TRACEVEC("UDUV ", step);
  TRACEVEC("DUV  ", solve);
  TRACEVEC("FFUV ", c);
  TRACEVEC("RUV  ", fk);
}

// ---------------------------------------------------------------- estimation records

void CAPVECREC(const int& unit, const int& index, std::span<const double> v) {
  assert(!v.empty() && v.size() <= 7);
  std::string fmt = "(5X,I5,2X,1P";
  std::vector<seqio::Item> items;
  items.emplace_back(index);
  for (const double x : v) {
    fmt += ",G18.8,3X";
    items.emplace_back(x);
  }
  fmt += ")";
  write(unit, fmt, items);
}

void ESTREC2D(const int& converged, const Vec3& load, const Vec3& loadvec, const Vec3& u) {
  const int dof = ESTCTRL.ESTDOF;
  const int level = ESTCTRL.ESTPT;
  const bool known = dof >= 1 && dof <= 3;  // the plane estimation drives DOF 1..3
  if (converged != 1) {
    const double none[] = {0.0, 0.0, 0.0, 0.0};
    CAPVECREC(PUSHSCR, -level, none);
    CAPVECREC(PUSHSCR, -level, std::span<const double>(none, 3));
    double e[] = {0.0, 0.0, 0.0};
    if (known) e[dof - 1] = 1.0;
    CAPVECREC(CAPPTSCR, level, e);
    return;
  }
  const double P = known ? load(dof) : 0.0;
  const double first[] = {P, u(1), u(2), u(3)};
  CAPVECREC(PUSHSCR, level, first);
  // Flexibility: displacement per unit load. A zero driven load (or a zero
  // load reached, as after no step at all) keeps the displacements.
  const bool zero = !known || std::fabs(loadvec(dof)) < sp(1.0e-14f) || P == 0.0;
  const double flex[] = {zero ? u(1) : u(1) / P, zero ? u(2) : u(2) / P, zero ? u(3) : u(3) / P};
  CAPVECREC(PUSHSCR, level, flex);
  CAPVECREC(CAPPTSCR, level, flex);
}

void EQSTFMAT2D(const Mat3& K) {
  write(EQSTFFILE, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
  for (int i = 1; i <= 3; ++i) {
    WRBLANKS(EQSTFFILE, 5);
    for (int j = 1; j <= 3; ++j) WRREALG(EQSTFFILE, 19, 5, K(i, j));
    WREOL(EQSTFFILE);
  }
}

#undef KLOVA_WARN

}  // namespace klova
