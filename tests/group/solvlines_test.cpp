// solvlines_test.cpp - the solver's lines outside the result tables: the
// progress message in its three forms, the stop check, the status lines, the
// iteration log and warnings, the copies of the per-pile warning records,
// the iteration trace, the estimation records and the equivalent stiffness
// matrix; and the scratch files whose opening fails the run with code 91.
// Every expected line is written out from the line layouts.
#include "group/solvlines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "pile/axhead.hpp"
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {
namespace {

using Lines = std::vector<std::string>;

class SolvLines : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    renew_block(FILENAMES);
    renew_block(LCASETAB);
    renew_block(COMBTAB);
    renew_block(RUNOPTS);
    renew_block(GRPDATA);
    renew_block(ANLFLAGS);
    renew_block(ESTCTRL);
    renew_block(TGTHIST);
    renew_block(RUNSTATE);
    const auto names = standard_names();
    for (int k = 5; k <= NAMESLINES; ++k) name_line(k, names.at(k));
    FILENAMES.NAMESDAT.assign("Names.dat");
    for (int unit : {RESFILE, SUMFILE, RUNLOG, STATFILE, ITERTRACE, CAPPTSCR, PUSHSCR, EQSTFFILE})
      open_run_file(unit);
    (void)seqio::take_write_error();
  }
  void TearDown() override {
    EXPECT_FALSE(seqio::take_write_error().has_value()) << "every write found its file";
    RunDir::TearDown();
  }

  // Sets line k (5..28) of the file-name list.
  static void name_line(int k, const std::string& name) {
    FStr<256>* slots[] = {&FILENAMES.INPFILE,  &FILENAMES.ECHOFILE, &FILENAMES.RESFILE,   &FILENAMES.SUMFILE,
                          &FILENAMES.PLOTFILE, &FILENAMES.RUNLOG,   &FILENAMES.STATFILE,  &FILENAMES.SHORTRES,
                          &FILENAMES.PROGFILE, &FILENAMES.AXDIAG,   &FILENAMES.CAPPTSCR,  &FILENAMES.PUSHSCR,
                          &FILENAMES.RESSCR,   &FILENAMES.STOPFILE, &FILENAMES.EQSTFFILE, &FILENAMES.EQSTFLOG,
                          &FILENAMES.WARNSCR,  &FILENAMES.ITERTRACE, &FILENAMES.AXLIST,   &FILENAMES.CURVDATA,
                          &FILENAMES.PTSFILE,  &FILENAMES.SUMSCR,   &FILENAMES.MCURVLST,  &FILENAMES.AXCURVOUT};
    slots[k - 5]->assign(name);
  }

  // The lines of a run file so far (the unit is flushed first).
  static Lines lines_of(int unit) {
    seqio::flush(unit);
    return read_lines(run_file_name(unit));
  }
  static std::string pad256(const std::string& s) { return s + std::string(256 - s.size(), ' '); }
};

// ---------------------------------------------------------------- progress message

struct ProgressCase {
  const char* why;
  int kind;
  int estcount, estdof, estpt, tgtmode, pushover;
  int step;
  double tcur;
  int iter;
  const char* heading;
  const char* counter;
};

// ILCASE 3 of 12 cases (or 7 combinations), 4 of 8 threads used.
// clang-format off
const ProgressCase kProgress[] = {
    {"ordinary case: plain form", 0, 1, 1, 1, 0, 0, 2, 0.5, 7,
     "- ANALYSIS FOR LOAD CASE   3/ 12 ( 4/ 8 proc.)",
     " STEP:    2 TCUR:    0.5000 ITERATION:    7"},
    {"combination heading, TCUR 1.0 as 1.0000 in 10 columns", 1, 1, 1, 1, 0, 0, 4, 1.0, 12,
     "- ANALYSIS FOR LOAD COMB   3/  7 ( 4/ 8 proc.)",
     " STEP:    4 TCUR:    1.0000 ITERATION:   12"},
    {"last pass of an estimation case (ESTDOF = ESTCOUNT): plain even in target mode", 0, 4, 4, 2, 1, 0, 1, 0.25, 3,
     "- ANALYSIS FOR LOAD CASE   3/ 12 ( 4/ 8 proc.)",
     " STEP:    1 TCUR:    0.2500 ITERATION:    3"},
    {"target pass: point form, n = ESTPT, TCUR 1.0 as 1.000 in 9 columns", 0, 4, 2, 3, 1, 0, 5, 1.0, 11,
     "- ANALYSIS FOR LOAD CASE   3/ 12 ( 4/ 8 proc.)",
     " POINT:  2/  3 STEP:    5 TCUR:    1.000 ITERATION:   11"},
    {"pushover point: n = ESTCOUNT - 1", 0, 6, 2, 1, 0, 1, 1, 0.3, 2,
     "- ANALYSIS FOR LOAD CASE   3/ 12 ( 4/ 8 proc.)",
     " POINT:  2/  5 STEP:    1 TCUR:    0.300 ITERATION:    2"},
    {"target and pushover together: n = ESTCOUNT - 1", 0, 6, 2, 3, 1, 1, 1, 0.3, 2,
     "- ANALYSIS FOR LOAD CASE   3/ 12 ( 4/ 8 proc.)",
     " POINT:  2/  5 STEP:    1 TCUR:    0.300 ITERATION:    2"},
    {"estimation pass: DOF form with the level", 0, 4, 1, 3, 0, 0, 3, 0.75, 9,
     "- ANALYSIS FOR LOAD CASE   3/ 12 ( 4/ 8 proc.)",
     " DOF:  1/  3 STEP:    3 TCUR:    0.7500 ITERATION:    9"},
};
// clang-format on

TEST_F(SolvLines, ProgressMessageFormsAndOnlyTheNewest) {
  LCASETAB.ILCASE = 3;
  LCASETAB.NLCASE = 12;
  COMBTAB.NLCOMB = 7;
  RUNOPTS.NTHRUSED(1) = 4;
  RUNOPTS.NTHRUSED(2) = 6;  // the run's maximum is not the one shown
  RUNOPTS.NTHRMAX = 8;
  for (const ProgressCase& c : kProgress) {
    SCOPED_TRACE(c.why);
    ESTCTRL.ESTCOUNT = c.estcount;
    ESTCTRL.ESTDOF = c.estdof;
    ESTCTRL.ESTPT = c.estpt;
    TGTHIST.TGTMODE = c.tgtmode;
    ESTCTRL.PUSHOVER = c.pushover;
    write_solve_progress(c.kind, c.step, c.tcur, c.iter);
    EXPECT_EQ(read_lines("progress.txt"), (Lines{c.heading, c.counter, ""}));
    EXPECT_FALSE(seqio::is_open(PROGFILE));
  }
}

TEST_F(SolvLines, ProgressFileThatCannotBeOpenedIsSkipped) {
  FILENAMES.PROGFILE.assign("no-such-dir/progress.txt");
  ESTCTRL.ESTCOUNT = 1;
  write_solve_progress(0, 1, 0.5, 1);
  EXPECT_FALSE(exists("no-such-dir"));
}

// Only the value 1 stops the solve, with code 4; a file that cannot be
// opened is no stop.
TEST_F(SolvLines, StopCheck) {
  struct Case {
    const char* content;
    bool stop;
  };
  for (const Case& c : {Case{"1\n", true}, Case{"2\n", false}, Case{"0\n", false}, Case{"", false},
                        Case{"STOP\n", false}}) {
    SCOPED_TRACE(c.content);
    write_file("stop.flag", c.content);
    int code = 0;
    EXPECT_EQ(check_stop_flag(code), c.stop);
    EXPECT_EQ(code, c.stop ? 4 : 0);
  }
  FILENAMES.STOPFILE.assign("no-such-dir/stop.flag");
  int code = 0;
  EXPECT_FALSE(check_stop_flag(code));
  EXPECT_EQ(code, 0);
}

// ---------------------------------------------------------------- status lines

TEST_F(SolvLines, StatusLinesFollowEachOther) {
  write_status_line(STAT_COMPLETED);
  write_status_line(STAT_PARTIAL, 100.0 * 0.625);  // a solve that reached 62.5 % of the load
  write_status_line(STAT_PARTIAL, 0.0);            // no step run at all (DLFAC above 1.0)
  write_status_line(STAT_NOCONVCAP);
  write_status_line(STAT_NOCONVPILE);
  write_status_line(STAT_SINGULAR);
  write_status_line(STAT_TGTOUTSIDE);
  EXPECT_EQ(lines_of(STATFILE), (Lines{"    1 ANALYSIS COMPLETED",
                                       "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD",
                                       "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD",
                                       "    3 NO CONVERGENCE ON PILE CAP",
                                       "    6 NO CONVERGENCE ON PILES   ",
                                       "    7 SINGULAR STIFFNESS MATRIX ",
                                       "    10 ANALYSIS COMPLETED"}));
}

// ---------------------------------------------------------------- runtime log

TEST_F(SolvLines, IterationLogWithAndWithoutTheMaximumLine) {
  log_iteration_heading();
  log_step(3, 0.75, 0.25);
  RUNOPTS.ICONVALT = 0;
  log_iteration(12, 1.5e-3, 0.0, -3.5, 5.0e-2, 1.0, 1.25e-1, 9.9e-3, 5.0e3);
  RUNOPTS.ICONVALT = 1;
  log_iteration(13, 0.0, 1.0e4, 2.5, -1.0, 5.0, 1.25e1, 9.9e-3, 5.0e3);
  EXPECT_EQ(lines_of(RUNLOG),
            (Lines{"", "     GLOBAL ITERATIONS", "     STEP     3, TCUR     0.7500, DTCUR     0.2500",
                   "     ITERATION   12",
                   "                   - ErrDsp   0.15000E-02, IncDsp   0.00000E+00, TotDsp  -0.35000E+01",
                   "                   - ErrRot   0.50000E-01, IncRot   0.10000E+01, TotRot   0.12500E+00",
                   "     ITERATION   13",
                   "                   - ErrDsp   0.00000E+00, IncDsp   0.10000E+05, TotDsp   0.25000E+01",
                   "                   - ErrRot  -0.10000E+01, IncRot   0.50000E+01, TotRot   0.12500E+02",
                   "                   - MaxDsp   0.99000E-02, MaxRot   0.50000E+04"}));
}

TEST_F(SolvLines, ZeroDeterminantWarning) {
  warn_singular_tangent();
  const std::string w = "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO";
  EXPECT_EQ(lines_of(RESFILE), (Lines{w, ""}));
  EXPECT_EQ(lines_of(RUNLOG), (Lines{"", "", w, ""}));
}

// The warning of a solver that gives up, by the warning word; the results
// report gets it only outside estimation and pushover solves.
TEST_F(SolvLines, GivingUpWarningByWarningWord) {
  struct Case {
    int ierr;
    int kfstiff, pushover;
    const char* text;  // nullptr: no warning
    bool resfile;
  };
  const char* cap = "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,   25  ITERATIONS";
  const Case cases[] = {
      {1, 0, 0, "     ** WARNING **  NO CLOSURE ON LATERAL PILE ANALYSIS    ", true},
      {5, 0, 0, "     ** WARNING **  P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)", true},
      {0, 0, 0, cap, true},
      {3, -1, 0, cap, true},
      {4, 1, 0, cap, false},
      {0, 0, 1, cap, false},
      {2, 0, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "IERRCODE " << c.ierr << " KFSTIFF " << c.kfstiff << " PUSHOVER "
                                      << c.pushover);
    for (const char* f : {"results.out", "runtime.log"}) write_file(f, "");
    open_run_file(RESFILE);
    open_run_file(RUNLOG);
    GRPDATA.KFSTIFF = c.kfstiff;
    ESTCTRL.PUSHOVER = c.pushover;
    warn_no_convergence(c.ierr, 25);
    const Lines w = c.text ? Lines{"", "", c.text, ""} : Lines{};
    EXPECT_EQ(lines_of(RUNLOG), w);
    EXPECT_EQ(lines_of(RESFILE), c.resfile ? w : Lines{});
  }
}

// ---------------------------------------------------------------- warning copies

const char* const kBearingLong[] = {"", "     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!",
                                    "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
                                    "                    MAXIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE"};
const char* const kPullLong[] = {"", "     ** WARNING **  SOME PILES, MAY FAIL IN PULL OUT!",
                                 "                    AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
                                 "                    MINIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE"};

TEST_F(SolvLines, NoAxialWarningsWriteNothing) {
  int code = 0;
  ANLFLAGS.IERRCODE = 1;
  EXPECT_FALSE(write_axial_warnings(code));
  EXPECT_EQ(ANLFLAGS.IERRCODE, 1);
  EXPECT_TRUE(lines_of(RESFILE).empty());
  EXPECT_TRUE(lines_of(RUNLOG).empty());
}

// One bearing record and no pull-out record: the warnings, then exactly the
// three lines of the record, each padded to 256 characters, in both files.
// The records are written by the pile routine itself, as in a base
// evaluation.
TEST_F(SolvLines, OneBearingRecordCopiesThreeLines) {
  int code = 0;
  ASSERT_TRUE(open_scratch(WARNSCR, code));
  WARNREC("PILE MAY FAIL IN BEARING", 7, 1.25, 1.0, 3.0e5, false, ANLFLAGS.NWARNBRG);
  seqio::close(WARNSCR);
  const Lines record = read_lines("warn.scr");
  ASSERT_EQ(record.size(), 3u);
  ASSERT_EQ(ANLFLAGS.NWARNBRG, 1);

  EXPECT_TRUE(write_axial_warnings(code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 3);
  Lines res(std::begin(kBearingLong), std::end(kBearingLong));
  Lines log{"", "     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!"};
  for (const std::string& l : record) {
    res.push_back(pad256(l));
    log.push_back(pad256(l));
  }
  EXPECT_EQ(lines_of(RESFILE), res);
  EXPECT_EQ(lines_of(RUNLOG), log);
  EXPECT_FALSE(seqio::is_open(WARNSCR));
}

// Both kinds: bearing warnings before pull-out, each long form in the
// results report before its short form in the log; then 3b + 3p lines in
// file order, whichever kind wrote them.
TEST_F(SolvLines, BearingAndPullOutRecordsInFileOrder) {
  int code = 0;
  ASSERT_TRUE(open_scratch(WARNSCR, code));
  WARNREC("PILE MAY FAIL IN PULL OUT", 2, -1.5, -1.0, -2.0e5, false, ANLFLAGS.NWARNPUL);
  WARNREC("PILE MAY FAIL IN BEARING", 3, 1.5, 1.0, 2.0e5, false, ANLFLAGS.NWARNBRG);
  WARNREC("PILE MAY FAIL IN PULL OUT", 4, -1.5, -1.0, -2.0e5, false, ANLFLAGS.NWARNPUL);
  seqio::close(WARNSCR);
  const Lines records = read_lines("warn.scr");
  ASSERT_EQ(records.size(), 9u);

  EXPECT_TRUE(write_axial_warnings(code));
  EXPECT_EQ(code, 0);
  Lines res(std::begin(kBearingLong), std::end(kBearingLong));
  res.insert(res.end(), std::begin(kPullLong), std::end(kPullLong));
  Lines log{"", "     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!", "",
            "     ** WARNING **  SOME PILES, MAY FAIL IN PULL OUT!"};
  for (const std::string& l : records) {
    res.push_back(pad256(l));
    log.push_back(pad256(l));
  }
  EXPECT_EQ(lines_of(RESFILE), res);
  EXPECT_EQ(lines_of(RUNLOG), log);
}

// Counts that promise more records than the scratch file holds mean lost
// records: the run ends as a run-file error instead of a silently short
// copy. So does a warning file that cannot be opened.
TEST_F(SolvLines, LostOrUnreadableWarningRecordsFailTheRun) {
  write_file("warn.scr", "\n     ** WARNING **  ONE RECORD\n     ONLY\n");
  ANLFLAGS.NWARNBRG = 2;
  int code = 0;
  EXPECT_TRUE(write_axial_warnings(code));
  EXPECT_EQ(code, CODE_RUN_FILE_ERROR);
  EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("warn.scr"), std::string_view::npos) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_EQ(lines_of(RESFILE).size(), 4u + 3u) << "the warning and the three lines that were there";

  renew_block(RUNSTATE);
  FILENAMES.WARNSCR.assign("no-such-dir/warn.scr");
  code = 0;
  EXPECT_TRUE(write_axial_warnings(code));
  EXPECT_EQ(code, CODE_RUN_FILE_ERROR);
  EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("no-such-dir/warn.scr"), std::string_view::npos);
}

// ---------------------------------------------------------------- scratch files

// A scratch file opens from its start (what a former use left is cut at
// the first write); one that cannot be opened ends the run with code 91
// and its name, and an earlier refusal of the run stands.
TEST_F(SolvLines, ScratchFileOpening) {
  write_file("res.scr", "old line 1\nold line 2\nold line 3\n");
  int code = 0;
  ASSERT_TRUE(open_scratch(RESSCR, code));
  seqio::write(RESSCR, "('new')");
  seqio::close(RESSCR);
  EXPECT_EQ(read_file("res.scr"), "new\n");
  EXPECT_EQ(code, 0);

  for (int unit : {RESSCR, WARNSCR}) {
    SCOPED_TRACE(unit);
    renew_block(RUNSTATE);
    FILENAMES.RESSCR.assign("no-such-dir/res.scr");
    FILENAMES.WARNSCR.assign("");  // a blank line of the list names no file
    code = 0;
    EXPECT_FALSE(open_scratch(unit, code));
    EXPECT_EQ(code, CODE_RUN_FILE_ERROR);
    EXPECT_FALSE(RUNSTATE.ERRMSG.blank());
    EXPECT_FALSE(seqio::is_open(unit));
  }
  EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("per-pile warning scratch"), std::string_view::npos);

  code = CODE_INPUT_REFUSED;
  EXPECT_FALSE(open_scratch(RESSCR, code));
  EXPECT_EQ(code, CODE_INPUT_REFUSED);
}

// ---------------------------------------------------------------- iteration trace

TEST_F(SolvLines, IterationTraceOfAPlainIteration) {
  // K(i, j) distinct and not symmetric: a row must be written as a row.
  Mat3 K;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) K(i, j) = 10.0 * i + j;
  K(2, 3) = -2.5;
  Vec3 du, r, s, u, load, f;
  du(1) = 1.0, du(2) = -1.0, du(3) = 0.0;
  r(1) = 5.0, r(2) = 50.0, r(3) = 5000.0;
  s(1) = 0.5, s(2) = 0.125, s(3) = 2.5;
  u(1) = 12.5, u(2) = -123.456, u(3) = 1.0e4;
  load(1) = -3.5, load(2) = 0.0, load(3) = 1.0;
  f(1) = 0.05, f(2) = 0.005, f(3) = 0.0099;
  trace_iteration(4);
  trace_tangent_3(K);
  trace_vectors_2d(du, r, s, u, load, f);
  const Lines t = lines_of(ITERTRACE);
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[0].find_first_not_of(' '), std::string::npos) << "an empty free-format line";
  EXPECT_EQ(t[1].substr(t[1].find_first_not_of(' ')), "4");
  EXPECT_EQ(t[2], "SS  1  0.1100000000E+02  0.1200000000E+02  0.1300000000E+02");
  EXPECT_EQ(t[3], "SS  2  0.2100000000E+02  0.2200000000E+02 -0.2500000000E+01");
  EXPECT_EQ(t[4], "SS  3  0.3100000000E+02  0.3200000000E+02  0.3300000000E+02");
  EXPECT_EQ(t[5], "DDV    0.1000000000E+01 -0.1000000000E+01  0.0000000000E+00");
  EXPECT_EQ(t[6], "DFV    0.5000000000E+01  0.5000000000E+02  0.5000000000E+04");
  EXPECT_EQ(t[7], "UDV    0.5000000000E+00  0.1250000000E+00  0.2500000000E+01");
  EXPECT_EQ(t[8], "DV     0.1250000000E+02 -0.1234560000E+03  0.1000000000E+05");
  EXPECT_EQ(t[9], "FV    -0.3500000000E+01  0.0000000000E+00  0.1000000000E+01");
  EXPECT_EQ(t[10], "RV     0.5000000000E-01  0.5000000000E-02  0.9900000000E-02");
}

// A point-of-definition iteration: the sums carry the cap increments, then
// this iteration's multipliers; FFUV is the right-hand side plus fk.
TEST_F(SolvLines, IterationTraceOfAPointOfDefinitionIteration) {
  Mat6 M;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) M(i, j) = i == j ? 1.0 : 0.0;
  M(4, 3) = -2.5;  // below the diagonal: row 4
  Vec6 w, rhs, fk;
  Vec3 step, solve;
  for (int i = 1; i <= 6; ++i) {
    w(i) = 0.5 * i;
    rhs(i) = 10.0 * i;
    fk(i) = -1.0 * i;
  }
  step(1) = 5.0, step(2) = 50.0, step(3) = 0.125;
  solve(1) = 1.0, solve(2) = 2.5, solve(3) = -3.5;
  trace_augmented_6(M);
  trace_point_vectors_2d(w, rhs, step, solve, fk);
  const Lines t = lines_of(ITERTRACE);
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[0],
            "SE  1  0.1000000000E+01  0.0000000000E+00  0.0000000000E+00  0.0000000000E+00  0.0000000000E+00  "
            "0.0000000000E+00");
  EXPECT_EQ(t[3],
            "SE  4  0.0000000000E+00  0.0000000000E+00 -0.2500000000E+01  0.1000000000E+01  0.0000000000E+00  "
            "0.0000000000E+00");
  EXPECT_EQ(t[6],
            "DDUV   0.5000000000E+00  0.1000000000E+01  0.1500000000E+01  0.2000000000E+01  0.2500000000E+01  "
            "0.3000000000E+01");
  EXPECT_EQ(t[7],
            "DFUV   0.1000000000E+02  0.2000000000E+02  0.3000000000E+02  0.4000000000E+02  0.5000000000E+02  "
            "0.6000000000E+02");
  EXPECT_EQ(t[8],
            "UDUV   0.5000000000E+01  0.5000000000E+02  0.1250000000E+00  0.2000000000E+01  0.2500000000E+01  "
            "0.3000000000E+01");
  EXPECT_EQ(t[9],
            "DUV    0.1000000000E+01  0.2500000000E+01 -0.3500000000E+01  0.2000000000E+01  0.2500000000E+01  "
            "0.3000000000E+01");
  EXPECT_EQ(t[10],
            "FFUV   0.9000000000E+01  0.1800000000E+02  0.2700000000E+02  0.3600000000E+02  0.4500000000E+02  "
            "0.5400000000E+02");
  EXPECT_EQ(t[11],
            "RUV   -0.1000000000E+01 -0.2000000000E+01 -0.3000000000E+01 -0.4000000000E+01 -0.5000000000E+01 "
            "-0.6000000000E+01");
}

// ---------------------------------------------------------------- estimation records

// Text s right-justified in w columns.
std::string rj(const std::string& s, std::size_t w) {
  return std::string(w - s.size(), ' ') + s;
}
// A G18.8 field with scale factor 1: fixed point in 14 columns and 4
// blanks, or the exponent form (one digit before the point) in 18.
std::string gfix(const std::string& s) {
  return rj(s, 14) + "    ";
}
std::string gexp(const std::string& s) {
  return rj(s, 18);
}
// Record layout: 5X, index I5, 2X, then each field followed by 3X; the 3X
// after the last field adds nothing at the end of the record.
std::string record(int index, const std::vector<std::string>& fields) {
  std::string r = "     " + rj(std::to_string(index), 5) + "  ";
  for (std::size_t k = 0; k < fields.size(); ++k) r += (k ? "   " : "") + fields[k];
  return r;
}

TEST_F(SolvLines, EstimationRecordsOfAConvergedSolve) {
  ESTCTRL.ESTDOF = 2;
  ESTCTRL.ESTPT = 3;
  Vec3 load, loadvec, u;
  load(1) = 0.0, load(2) = -2.0, load(3) = 7.0;  // P = -2
  loadvec(1) = 0.0, loadvec(2) = -4.0, loadvec(3) = 14.0;
  u(1) = 0.25, u(2) = -0.1, u(3) = 5.0e-3;
  write_estimation_records_2d(1, load, loadvec, u);
  // U/P = (-0.125, 0.05, -2.5e-3).
  const std::string flex = record(3, {gfix("-0.12500000"), gexp("5.00000000E-02"), gexp("-2.50000000E-03")});
  EXPECT_EQ(lines_of(PUSHSCR),
            (Lines{record(3, {gfix("-2.0000000"), gfix("0.25000000"), gfix("-0.10000000"), gexp("5.00000000E-03")}),
                   flex}));
  EXPECT_EQ(lines_of(CAPPTSCR), (Lines{flex}));
}

// A driven load of zero (below 1e-14) keeps the displacements in place of
// the quotients; so does a zero load reached (no step run), which would
// otherwise divide by zero.
TEST_F(SolvLines, EstimationRecordsWithoutADrivenLoad) {
  ESTCTRL.ESTDOF = 1;
  ESTCTRL.ESTPT = 1;
  Vec3 load, loadvec, u;
  loadvec(1) = 1.0e-15;
  load(1) = 1.0e-15;
  u(1) = 1.0, u(2) = 0.0, u(3) = -3.5;
  write_estimation_records_2d(1, load, loadvec, u);
  loadvec(1) = 100.0;
  load(1) = 0.0;
  write_estimation_records_2d(1, load, loadvec, u);
  const std::string disp = record(1, {gfix("1.0000000"), gfix("0.0000000"), gfix("-3.5000000")});
  EXPECT_EQ(lines_of(PUSHSCR),
            (Lines{record(1, {gexp("1.00000000E-15"), gfix("1.0000000"), gfix("0.0000000"), gfix("-3.5000000")}),
                   disp,
                   record(1, {gfix("0.0000000"), gfix("1.0000000"), gfix("0.0000000"), gfix("-3.5000000")}),
                   disp}));
  EXPECT_EQ(lines_of(CAPPTSCR), (Lines{disp, disp}));
}

// No step converged: negative level and zeros to PUSHSCR, the unit vector of
// the driven DOF to CAPPTSCR.
TEST_F(SolvLines, EstimationRecordsOfAFailedSolve) {
  ESTCTRL.ESTDOF = 3;
  ESTCTRL.ESTPT = 2;
  Vec3 load, loadvec, u;
  loadvec(3) = 5.0;
  write_estimation_records_2d(0, load, loadvec, u);
  const std::string z = gfix("0.0000000");
  EXPECT_EQ(lines_of(PUSHSCR), (Lines{record(-2, {z, z, z, z}), record(-2, {z, z, z})}));
  EXPECT_EQ(lines_of(CAPPTSCR), (Lines{record(2, {z, z, gfix("1.0000000")})}));
}

TEST_F(SolvLines, EquivalentStiffnessMatrix) {
  Mat3 K;
  K(1, 1) = 2.0e5, K(1, 2) = -5.0, K(1, 3) = 0.0;
  K(2, 1) = 1.25, K(2, 2) = 50.0, K(2, 3) = 0.05;
  K(3, 1) = 0.5, K(3, 2) = -3.5, K(3, 3) = 5000.0;
  write_stiffness_matrix_2d(K);
  // WRREALG 19 columns, 5 digits: six significant digits above 1, five
  // decimals in (0.1, 1), seven in (0.01, 0.1], zero as F19.5, 1PE19.5 from
  // 1e5 on; 5 blanks before the row, one blank at its end.
  const auto row = [](const char* a, const char* b, const char* c) {
    return "     " + rj(a, 19) + rj(b, 19) + rj(c, 19) + " ";
  };
  EXPECT_EQ(lines_of(EQSTFFILE), (Lines{"     * EQV. STIFFNESS MATRIX AT ORIGIN *",
                                        row("2.00000E+05", "-5.00000", "0.00000"),
                                        row("1.25000", "50.0000", "0.0500000"),
                                        row("0.50000", "-3.50000", "5000.00")}));
}

}  // namespace
}  // namespace klova::test
