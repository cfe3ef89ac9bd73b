// solvlines.hpp - the lines and records that the cap solvers write outside
// their result tables: the progress message and stop check, the status
// lines, the iteration log and warnings of the runtime log, the copies of
// the per-pile warning records, the iteration trace, the estimation records
// and the equivalent stiffness matrix; and the opening of the per-pile
// warning and result scratch files around a force evaluation.
//
// Every routine runs on the solver's (calling) thread, never inside a
// parallel region. Line layouts are written in the edit-descriptor notation
// of the file layer; a field too narrow for its value shows asterisks.
// Nothing here keeps state between calls.
#pragma once

#include <span>
#include <string_view>

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// ---------------------------------------------------------------- progress and stop

// Messages of write_solve_progress.
inline constexpr int PROG_ITER = 0;     // counter line ends " ITERATION:" iter I5
inline constexpr int PROG_STEPEND = 1;  // after a step attempt: tcur is TPREV, ends " COMPLETED"
inline constexpr int PROG_FINAL = 2;    // after the stepping: no " TCUR:" part, ends " COMPLETED"

// write_solve_progress(kind, step, tcur, iter, msg, space): rewrites the progress file
// (PROGFILE, opened anew, so it holds only this message) with the solver's
// three-line message: heading, counter line, empty line.
//   kind  0 load case ("- ANALYSIS FOR LOAD CASE "), 1 load combination
//         ("- ANALYSIS FOR LOAD COMB "); the index is ILCASE, the count
//         NLCASE or NLCOMB, then the team sizes NTHRUSED(1)/NTHRMAX.
//   step, iter  load step and iteration numbers (1-based); tcur the load
//         fraction of the step.
// The counter line takes the plain form when ESTCOUNT is 1 or ESTDOF equals
// ESTCOUNT, else the point form when TGTMODE is 1 or PUSHOVER is 1, else the
// DOF form. tcur is F10.4 in the plain form, F9.3 in the point form and
// in the DOF form of the space solver (space 1; F10.4 in the plane). msg:
// PROG_ITER (the iteration form), PROG_STEPEND or PROG_FINAL (the space
// solver's step-end and final messages; iter is not read). A progress file
// that cannot be opened skips the message; a failed write skips the rest of
// it. Never fails the solve.
void write_solve_progress(const int& kind, const int& step, const double& tcur, const int& iter,
                          const int& msg = PROG_ITER, const int& space = 0);

// check_stop_flag(code): the stop check. Reads the stop-flag file (STOPFILE); when
// its first integer is 1, code := 4 and the result is true. Any other value,
// an empty or unreadable file, or one that cannot be opened is no stop
// (false, code unchanged).
bool check_stop_flag(int& code);

// ---------------------------------------------------------------- status lines

// Status numbers of write_status_line.
inline constexpr int STAT_COMPLETED = 1;     // "    1 ANALYSIS COMPLETED"
inline constexpr int STAT_PARTIAL = 2;       // "    2 SOLUTION AT ", percent F8.2, " % OF THE TOTAL LOAD"
inline constexpr int STAT_NOCONVCAP = 3;     // "    3 NO CONVERGENCE ON PILE CAP"
inline constexpr int STAT_NOCONVPILE = 6;    // "    6 NO CONVERGENCE ON PILES   "
inline constexpr int STAT_SINGULAR = 7;      // "    7 SINGULAR STIFFNESS MATRIX "
inline constexpr int STAT_TGTOUTSIDE = 10;   // "    10 ANALYSIS COMPLETED"
inline constexpr int STAT_TGTMISSED = 11;    // "   11 STIFFNESS ESTIMATION,  MAX. ITER. REACHED, ..."

// write_status_line(status, percent, reached, target): writes the status line
// `status` (1, 2, 3, 6, 7, 10 or 11) to STATFILE, after the lines already
// there. percent is read only for status 2, the solved part of the load
// times 100 (0..100), and for status 11, the error of the deflection
// reached against the target in percent. reached and target are read only
// for status 11, the last solve a target-deflection level allows that ended
// outside its tolerance (a solve that stopped short of its target):
//   "   11 STIFFNESS ESTIMATION, ", " MAX. ITER. REACHED, ",
//   " COMPUTED DEF.: " reached F11.4, " TARGET DEF.: " target F11.4,
//   " ERROR(%): " percent F11.4
// Any other status number writes nothing (an assertion in the debug build).
void write_status_line(const int& status, const double& percent = 0.0, const double& reached = 0.0,
                       const double& target = 0.0);

// ---------------------------------------------------------------- runtime log

// log_iteration_heading(): the heading of the iteration log ("/     GLOBAL ITERATIONS")
// to RUNLOG, flushed. Once per solve, at entry.
void log_iteration_heading();

// log_step(step, tcur, dtcur, space): the step line to RUNLOG, flushed:
// 5X, "STEP " step I5, ", TCUR " tcur F10.4, ", DTCUR " dtcur F10.4.
// At the start of every step, also a retried one. space 1 (the space
// solver): an empty free-format line before it.
void log_step(const int& step, const double& tcur, const double& dtcur, const int& space = 0);

// log_iteration(iter, errdsp, incdsp, totdsp, errrot, incrot, totrot, maxdsp,
// maxrot, space): the iteration lines to RUNLOG, flushed once after the
// last: the iteration number, the displacement measures, the rotation
// measures (each E13.5), and, only when ICONVALT is 1, the maximum line.
// space 1 (the space solver): flushed once right after the iteration
// number instead; the measures reach the file with the next flush.
void log_iteration(const int& iter, const double& errdsp, const double& incdsp, const double& totdsp,
                   const double& errrot, const double& incrot, const double& totrot, const double& maxdsp,
                   const double& maxrot, const int& space = 0);

// warn_singular_tangent(): the zero-determinant warning of a singular tangent: to RESFILE
// (5X, "** WARNING **  ", "DETERMINANT OF STIFFNESS MATRIX IS ZERO", /),
// then to RUNLOG with two empty lines before it, flushed.
void warn_singular_tangent();

// warn_no_convergence(ierr, maxit): the warning of a solver that gives up (step
// increment below DLFMIN), chosen by the warning word ierr: 1 no closure of
// a lateral pile analysis, 5 p-y curves shorter than the pile, 2 nothing at
// all (the zero-determinant warning was written), any other value the cap
// non-convergence message with maxit (MAXITCAP) as the iteration count.
// Written to RESFILE first when KFSTIFF <= 0 and PUSHOVER <= 0, then to
// RUNLOG, flushed.
void warn_no_convergence(const int& ierr, const int& maxit);

// write_axial_warnings(code): after the stepping, the axial warnings and the copies of
// the per-pile warning records. With b = NWARNBRG and p = NWARNPUL:
// nothing when neither is positive (result false). Otherwise the long
// bearing warning to RESFILE and its short form to RUNLOG when b > 0, then
// the same for pull-out when p > 0; IERRCODE := 3; then WARNSCR is opened
// for reading and 3b, then 3p lines of 256 characters are copied, each to
// RESFILE and then to RUNLOG; WARNSCR is closed. Result true.
//   code  in/out run code. A WARNSCR that cannot be opened, or that ends
//         before the counted lines were read (records were lost), ends the
//         run on the refused-run path with CODE_RUN_FILE_ERROR (91) and the
//         file's name; the warnings already written stay.
bool write_axial_warnings(int& code);

// write_pile_warnings(code): the space twin of write_axial_warnings, after the stepping of the
// space solver. For each of NWARNBRG, NWARNPUL, NWARNTOR (in this order)
// that is positive: the long warning to RESFILE (only when KFSTIFF <= 0
// and PUSHOVER <= 0; /,5X,"** WARNING **  ",text 1,/,5X,15X,text 2,/,5X,
// 15X,text 3,text 4), then the short one to RUNLOG (/,5X,"** WARNING **  ",
// text 1; with KEXTCURV 1 "SOME PILES REACHED MAXIMUM",text 5); IERRCODE :=
// 3. Then, when NWARNTOR > 0 or IERRCODE is 3, copy_warning_records of 3 (b + p + t)
// lines, to RESFILE under the same condition. Result true when any line
// was written. code as write_axial_warnings.
bool write_pile_warnings(int& code);

// copy_warning_records(lines, tores, code): copies `lines` lines (256 characters)
// of the per-pile warning records from WARNSCR, each to RESFILE (when
// tores) and then to RUNLOG; WARNSCR is opened for reading and closed.
// An unreadable or short file ends the run as write_axial_warnings says.
void copy_warning_records(const long& lines, const bool& tores, int& code);

// ---------------------------------------------------------------- scratch files

// open_scratch(unit, code): opens the scratch file `unit` (WARNSCR before a base
// evaluation, RESSCR before a result or equivalent-stiffness evaluation)
// under its name from "Names.dat", starting it empty for writing. Result
// true when it is open. When it cannot be opened (blank name, directory
// missing, no permission) the run ends on the refused-run path: code :=
// CODE_RUN_FILE_ERROR (91) with a message naming the file and its role;
// result false, and the caller returns at once. The caller closes the unit
// with seqio::close after the evaluation.
bool open_scratch(const int& unit, int& code);

// ---------------------------------------------------------------- iteration trace

// trace_iteration(iter): an empty line, then the iteration number, both
// free-format, to ITERTRACE.
void trace_iteration(const int& iter);

// trace_tangent_3(K): the three rows of the plane tangent to ITERTRACE: for i = 1..3
// "SS  ", i I1, then K(i,1), K(i,2), K(i,3) each E18.10.
void trace_tangent_3(const Mat3& K);

// trace_augmented_6(M): the six rows of the augmented matrix of a point-of-definition
// case, before its inversion: "SE  ", i I1, then the six values E18.10.
void trace_augmented_6(const Mat6& M);

// trace_vector(label, v, w, d): one vector line of the trace: the label as
// given (5 characters: "DDV  ", "DFV  ", "UDV  ", "DV   ", "FV   ",
// "RV   ", or the point-of-definition labels "DDUV ", "DFUV ", "UDUV ",
// "DUV  ", "FFUV ", "RUV  "), then each value Ew.d: E18.10 in the plane,
// E13.5 in space (three, six or twelve values).
void trace_vector(std::string_view label, std::span<const double> v, const int& w = 18, const int& d = 10);
inline void trace_vector(std::string_view label, const Vec3& v) {
  trace_vector(label, std::span<const double>(v.data(), 3));
}
inline void trace_vector(std::string_view label, const Vec6& v, const int& w = 18, const int& d = 10) {
  trace_vector(label, std::span<const double>(v.data(), 6), w, d);
}

// trace_vectors_2d(du, r, stepsum, u, load, f): the six vector lines of a plain
// iteration, in order "DDV  " increment, "DFV  " residual, "UDV  " step sum,
// "DV   " cap displacement, "FV   " current load, "RV   " resisting force.
void trace_vectors_2d(const Vec3& du, const Vec3& r, const Vec3& stepsum, const Vec3& u, const Vec3& load,
                      const Vec3& f);

// trace_point_vectors_2d(w, rhs, stepsum, solvesum, fk): the six vector lines of a
// point-of-definition iteration: "DDUV " w, "DFUV " rhs, "UDUV " the step
// sum of w(1..3) then w(4..6), "DUV  " the solve sum of w(1..3) then
// w(4..6), "FFUV " rhs + fk, "RUV  " fk. stepsum and solvesum are the
// sums of the cap increments (3 values each).
void trace_point_vectors_2d(const Vec6& w, const Vec6& rhs, const Vec3& stepsum, const Vec3& solvesum,
                            const Vec6& fk);

// ---------------------------------------------------------------- estimation records

// CAPVECREC(unit, index, v): one estimation record to `unit` (CAPPTSCR or
// PUSHSCR): 5X, index I5, 2X, then scale 1 and each value G18.8 followed by
// 3X (one to seven values).
void CAPVECREC(const int& unit, const int& index, std::span<const double> v);

// write_estimation_records_2d(converged, load, loadvec, u): the records of a plane estimation
// solve (ESTKIND 2) for the driven degree of freedom ESTDOF (1..3) and the
// level ESTPT (the current level of the estimation pass), to PUSHSCR (two
// records) and CAPPTSCR (one):
//   converged 1: P := load(ESTDOF) (the current load of the last
//     iteration); (ESTPT, P, U1, U2, U3), then (ESTPT, U1/P, U2/P,
//     U3/P) to PUSHSCR and the flexibility record to CAPPTSCR; when
//     |loadvec(ESTDOF)| < 1e-14 (single precision) the displacements stand
//     in place of the quotients;
//   converged 0 (no step converged): (-ESTPT, 0, 0, 0, 0), then
//     (-ESTPT, 0, 0, 0) to PUSHSCR and (ESTPT, unit vector of ESTDOF)
//     to CAPPTSCR.
void write_estimation_records_2d(const int& converged, const Vec3& load, const Vec3& loadvec, const Vec3& u);

// write_estimation_records(converged, load, loadvec, u): the same records for n = 3 (plane)
// or 6 (space) cap components, the size of the three spans; the space
// solver drives ESTDOF 1..6.
void write_estimation_records(const int& converged, std::span<const double> load,
                              std::span<const double> loadvec, std::span<const double> u);

// write_stiffness_matrix_2d(K): the equivalent stiffness matrix at the origin to EQSTFFILE:
// 5X, "* EQV. STIFFNESS MATRIX AT ORIGIN *", then for each row i 5 blanks
// and K(i,1..3) by WRREALG (19 columns, 5 significant digits), line end.
void write_stiffness_matrix_2d(const Mat3& K);

// write_stiffness_matrix(K, n): the same for an n x n matrix in column order (n 3 or 6):
// n rows of 5 blanks and n values.
void write_stiffness_matrix(std::span<const double> K, const int& n);
inline void write_stiffness_matrix(const Mat6& K) {
  write_stiffness_matrix(std::span<const double>(K.data(), K.size()), 6);
}

}  // namespace klova
