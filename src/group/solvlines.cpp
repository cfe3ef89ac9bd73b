// solvlines.cpp - the solver's lines and records outside the result tables
// (contracts in solvlines.hpp).
#include "group/solvlines.hpp"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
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
constexpr std::string_view kPointLead = "' POINT:',I3,'/',I3,";
constexpr std::string_view kDofLead = "' DOF:',I3,'/',I3,";

// The heading line of the progress message, up to the counter line.
constexpr std::string_view kCaseHeading = "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)'/";
constexpr std::string_view kCombHeading = "('- ANALYSIS FOR LOAD COMB ',I3,'/',I3,' (',I2,'/',I2,' proc.)'/";

// The warning lead of the runtime log and the results report.
#define KLOVA_WARN "5X,'** WARNING **  ',"

// Reads one warning line of the scratch file; false at its end. Any other
// failure (a scratch file whose writing failed) throws the file layer's error.
bool read_warning_line(std::string& line) {
  try {
    line = seqio::read_text(WARNSCR, 256);
    return true;
  } catch (const seqio::IoError& e) {
    if (e.found() != seqio::END_OF_FILE) throw;
    return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- progress and stop

void write_solve_progress(const int& kind, const int& step, const double& tcur, const int& iter,
                          const int& msg, const int& space) {
  const auto& E = ESTCTRL;
  const int index = LCASETAB.ILCASE;
  const int count = kind == 0 ? LCASETAB.NLCASE : COMBTAB.NLCOMB;
  const int used = RUNOPTS.NTHRUSED(1);
  const int tmax = RUNOPTS.NTHRMAX;
  std::string fmt(kind == 0 ? kCaseHeading : kCombHeading);
  std::vector<seqio::Item> items{index, count, used, tmax};

  // The plain form for an ordinary solve and for the last pass of an
  // estimation case (the solve under the total load); the point form for
  // target-deflection and pushover points, n being the number of pushover
  // points, else the current target iteration; else the DOF form.
  const char* tfmt = "' TCUR:',F10.4,";
  if (E.ESTCOUNT == 1 || E.ESTDOF == E.ESTCOUNT) {
  } else if (TGTHIST.TGTMODE == 1 || E.PUSHOVER == 1) {
    fmt += kPointLead;
    items.emplace_back(E.ESTDOF);
    items.emplace_back(E.PUSHOVER == 1 ? E.ESTCOUNT - 1 : E.ESTPT);
    tfmt = "' TCUR:',F9.3,";
  } else {
    fmt += kDofLead;
    items.emplace_back(E.ESTDOF);
    items.emplace_back(E.ESTPT);
    if (space == 1) tfmt = "' TCUR:',F9.3,";
  }
  fmt += "' STEP:',I5,";
  items.emplace_back(step);
  if (msg != PROG_FINAL) {
    fmt += tfmt;
    items.emplace_back(tcur);
  }
  if (msg == PROG_ITER) {
    fmt += "' ITERATION:',I5/)";
    items.emplace_back(iter);
  } else {
    fmt += "' COMPLETED'/)";
  }
  progress_message(fmt, std::span<const seqio::Item>(items.data(), items.size()));
}

bool check_stop_flag(int& code) {
  if (!stop_requested()) return false;
  code = 4;
  return true;
}

// ---------------------------------------------------------------- status lines

namespace {

// What a status line says of a solve that stopped short of its full load, as
// the run's record keeps it; "" for a solve that reached it.
std::string short_outcome(int status, double percent, double reached, double target) {
  char buf[128];
  switch (status) {
    case STAT_COMPLETED:
    case STAT_TGTOUTSIDE:
      return {};
    case STAT_PARTIAL:
      std::snprintf(buf, sizeof buf, "%.2f %% of the total load", percent);
      return buf;
    case STAT_NOCONVCAP:
    case STAT_NOCONVPILE:
      return "no convergence";
    case STAT_SINGULAR:
      return "no convergence (singular stiffness matrix)";
    case STAT_TGTMISSED:
      std::snprintf(buf, sizeof buf, "target deflection not reached, %.4f against %.4f (error %.2f %%)", reached,
                    target, percent);
      return buf;
    default:
      return "stopped short (status " + std::to_string(status) + ")";
  }
}

}  // namespace

void write_status_line(const int& status, const double& percent, const double& reached,
                       const double& target) {
  // Every status line of a solve passes here: the record of short solves is
  // kept beside the status file, whatever becomes of that file.
  if (std::string outcome = short_outcome(status, percent, reached, target); !outcome.empty())
    record_short_solve(std::move(outcome));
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
    case STAT_TGTMISSED:
      write(STATFILE,
            "(I5,' STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',"
            "F11.4,' ERROR(%): ',F11.4)",
            {status, reached, target, percent});
      break;
    default:
      assert(false && "write_status_line: no such status line");
      break;
  }
}

// ---------------------------------------------------------------- runtime log

void log_iteration_heading() {
  write(RUNLOG, "(/'     GLOBAL ITERATIONS')");
  seqio::flush(RUNLOG);
}

void log_step(const int& step, const double& tcur, const double& dtcur, const int& space) {
  if (space == 1) seqio::write_list(RUNLOG, {});
  write(RUNLOG, "(5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)", {step, tcur, dtcur});
  seqio::flush(RUNLOG);
}

void log_iteration(const int& iter, const double& errdsp, const double& incdsp, const double& totdsp,
                   const double& errrot, const double& incrot, const double& totrot, const double& maxdsp,
                   const double& maxrot, const int& space) {
  write(RUNLOG, "(5X,'ITERATION ',I4)", {iter});
  if (space == 1) seqio::flush(RUNLOG);
  write(RUNLOG, "(5X,10X,4X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)",
        {errdsp, incdsp, totdsp});
  write(RUNLOG, "(5X,10X,4X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)",
        {errrot, incrot, totrot});
  if (RUNOPTS.ICONVALT == 1)
    write(RUNLOG, "(5X,10X,4X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)", {maxdsp, maxrot});
  if (space != 1) seqio::flush(RUNLOG);
}

void warn_singular_tangent() {
  write(RESFILE, "(" KLOVA_WARN "'DETERMINANT OF STIFFNESS MATRIX IS ZERO'/)");
  write(RUNLOG, "(//" KLOVA_WARN "'DETERMINANT OF STIFFNESS MATRIX IS ZERO'/)");
  seqio::flush(RUNLOG);
}

void warn_no_convergence(const int& ierr, const int& maxit) {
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

bool write_axial_warnings(int& code) {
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
  const long lines = 3L * (b > 0 ? b : 0) + 3L * (p > 0 ? p : 0);
  copy_warning_records(lines, true, code);
  return true;
}

void copy_warning_records(const long& lines, const bool& tores, int& code) {
  try {
    open_run_file(WARNSCR);
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("cannot read the per-pile warnings: ") + e.what());
    seqio::flush(RUNLOG);
    return;
  }
  std::string line;
  for (long k = 1; k <= lines; ++k) {
    bool read = false;
    try {
      read = read_warning_line(line);
    } catch (const seqio::IoError& e) {
      refuse_run(code, CODE_RUN_FILE_ERROR, e.what());
      break;
    }
    if (!read) {
      // The counts say more records were written than the file holds: the
      // scratch file lost records, which a report must not hide.
      refuse_run(code, CODE_RUN_FILE_ERROR,
                 run_file_name(WARNSCR) + ": per-pile warning scratch: expected " + std::to_string(lines) +
                     " lines of warning records, found " + std::to_string(k - 1));
      break;
    }
    if (tores) write(RESFILE, "(A256)", {line});
    write(RUNLOG, "(A256)", {line});
  }
  seqio::close(WARNSCR);
  seqio::flush(RUNLOG);
}

bool write_pile_warnings(int& code) {
  struct Kind {
    int count;
    const char* t1;
    const char* t2;
    const char* t3;
    const char* t4;
    const char* t5;
  };
  const auto& AF = ANLFLAGS;
  const Kind kinds[] = {
      {AF.NWARNBRG, "SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
       "MAXIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN BEARING!"},
      {AF.NWARNPUL, "SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
       "MINIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE", " IN PULL OUT!"},
      {AF.NWARNTOR, "SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
       "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORQUE-ROTATION CURVE", " IN TORSION!"},
  };
  // The results report of an estimation or pushover solve gets none.
  const bool tores = GRPDATA.KFSTIFF <= 0 && ESTCTRL.PUSHOVER <= 0;
  bool any = false;
  for (const Kind& k : kinds) {
    if (k.count <= 0) continue;
    any = true;
    if (tores)
      write(RESFILE, "(/" KLOVA_WARN "A/5X,15X,A/5X,15X,A,A)",
            {std::string_view(k.t1), std::string_view(k.t2), std::string_view(k.t3), std::string_view(k.t4)});
    if (ANLFLAGS.KEXTCURV == 1)
      write(RUNLOG, "(/" KLOVA_WARN "'SOME PILES REACHED MAXIMUM',A)", {std::string_view(k.t5)});
    else
      write(RUNLOG, "(/" KLOVA_WARN "A)", {std::string_view(k.t1)});
    ANLFLAGS.IERRCODE = 3;
  }
  const int b = AF.NWARNBRG > 0 ? AF.NWARNBRG : 0;
  const int p = AF.NWARNPUL > 0 ? AF.NWARNPUL : 0;
  const int t = AF.NWARNTOR > 0 ? AF.NWARNTOR : 0;
  if (t > 0 || ANLFLAGS.IERRCODE == 3) {
    copy_warning_records(3L * b + 3L * p + 3L * t, tores, code);
    any = true;
  }
  return any;
}

// ---------------------------------------------------------------- scratch files

bool open_scratch(const int& unit, int& code) {
  try {
    open_run_file(unit);
    return true;
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("cannot open a scratch file: ") + e.what());
    return false;
  }
}

// ---------------------------------------------------------------- iteration trace

void trace_iteration(const int& iter) {
  seqio::write_list(ITERTRACE, {});
  seqio::write_list(ITERTRACE, {iter});
}

void trace_tangent_3(const Mat3& K) {
  for (int i = 1; i <= 3; ++i) write(ITERTRACE, "('SS  ',I1,3E18.10)", {i, K(i, 1), K(i, 2), K(i, 3)});
}

void trace_augmented_6(const Mat6& M) {
  for (int i = 1; i <= 6; ++i)
    write(ITERTRACE, "('SE  ',I1,6E18.10)", {i, M(i, 1), M(i, 2), M(i, 3), M(i, 4), M(i, 5), M(i, 6)});
}

void trace_vector(std::string_view label, std::span<const double> v, const int& w, const int& d) {
  std::vector<seqio::Item> items;
  items.reserve(v.size() + 1);
  items.emplace_back(label);
  for (const double x : v) items.emplace_back(x);
  write(ITERTRACE,
        "(A5," + std::to_string(v.size()) + "E" + std::to_string(w) + "." + std::to_string(d) + ")", items);
}

void trace_vectors_2d(const Vec3& du, const Vec3& r, const Vec3& stepsum, const Vec3& u, const Vec3& load,
                      const Vec3& f) {
  trace_vector("DDV  ", du);
  trace_vector("DFV  ", r);
  trace_vector("UDV  ", stepsum);
  trace_vector("DV   ", u);
  trace_vector("FV   ", load);
  trace_vector("RV   ", f);
}

void trace_point_vectors_2d(const Vec6& w, const Vec6& rhs, const Vec3& stepsum, const Vec3& solvesum,
                            const Vec6& fk) {
  // The sums carry the cap increments; the multipliers are this iteration's.
  Vec6 step, solve, c;
  for (int i = 1; i <= 3; ++i) {
    step(i) = stepsum(i);
    solve(i) = solvesum(i);
  }
  for (int i = 4; i <= 6; ++i) step(i) = solve(i) = w(i);
  for (int i = 1; i <= 6; ++i) c(i) = rhs(i) + fk(i);
  trace_vector("DDUV ", w);
  trace_vector("DFUV ", rhs);
  trace_vector("UDUV ", step);
  trace_vector("DUV  ", solve);
  trace_vector("FFUV ", c);
  trace_vector("RUV  ", fk);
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

void write_estimation_records_2d(const int& converged, const Vec3& load, const Vec3& loadvec, const Vec3& u) {
  write_estimation_records(converged, std::span<const double>(load.data(), 3),
                           std::span<const double>(loadvec.data(), 3), std::span<const double>(u.data(), 3));
}

void write_estimation_records(const int& converged, std::span<const double> load,
                              std::span<const double> loadvec, std::span<const double> u) {
  const int n = static_cast<int>(u.size());
  assert(n == 3 || n == 6);
  const int dof = ESTCTRL.ESTDOF;
  const int level = ESTCTRL.ESTPT;
  const bool known = dof >= 1 && dof <= n;
  double rec[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  if (converged != 1) {
    CAPVECREC(PUSHSCR, -level, std::span<const double>(rec, n + 1));
    CAPVECREC(PUSHSCR, -level, std::span<const double>(rec, n));
    if (known) rec[dof - 1] = 1.0;
    CAPVECREC(CAPPTSCR, level, std::span<const double>(rec, n));
    return;
  }
  const double P = known ? load[dof - 1] : 0.0;
  rec[0] = P;
  for (int k = 0; k < n; ++k) rec[k + 1] = u[k];
  CAPVECREC(PUSHSCR, level, std::span<const double>(rec, n + 1));
  // Flexibility: displacement per unit load. A zero driven load (or a zero
  // load reached, as after no step at all) keeps the displacements.
  const bool zero = !known || std::fabs(loadvec[dof - 1]) < sp(1.0e-14f) || P == 0.0;
  for (int k = 0; k < n; ++k) rec[k] = zero ? u[k] : u[k] / P;
  CAPVECREC(PUSHSCR, level, std::span<const double>(rec, n));
  CAPVECREC(CAPPTSCR, level, std::span<const double>(rec, n));
}

void write_stiffness_matrix_2d(const Mat3& K) {
  write_stiffness_matrix(std::span<const double>(K.data(), K.size()), 3);
}

void write_stiffness_matrix(std::span<const double> K, const int& n) {
  write(EQSTFFILE, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
  for (int i = 1; i <= n; ++i) {
    WRBLANKS(EQSTFFILE, 5);
    for (int j = 1; j <= n; ++j)
      WRREALG(EQSTFFILE, 19, 5, K[static_cast<std::size_t>((j - 1) * n + (i - 1))]);
    WREOL(EQSTFFILE);
  }
}

#undef KLOVA_WARN

}  // namespace klova
