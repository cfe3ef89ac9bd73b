// finreport_test.cpp - the completion report: messages of every code, the
// timing lines, the stop notice and the summary copy. The run's files are
// opened by hand in a temporary directory; golden lines follow the formats
// (a free-format record starts with one blank; its integer takes 12 columns).
#include "runctl/finreport.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <thread>
#include <vector>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/rangefault.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {
namespace {

using Lines = std::vector<std::string>;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const std::string SUMMARY_HEADING =
    "                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****";

class FinreportTest : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    FILENAMES = FILENAMES_t{};
    auto& F = FILENAMES;
    F.RESFILE.assign("results.out");
    F.SUMFILE.assign("summary.out");
    F.RUNLOG.assign("runtime.log");
    F.STATFILE.assign("status.out");
    F.ITERTRACE.assign("trace.out");
    F.SUMSCR.assign("summary.scr");
    RUNSTATE = RUNSTATE_t{};
    clear_fault_records();  // an earlier run of this process may have left a record
    for (int unit : {RESFILE, SUMFILE, RUNLOG, SUMSCR}) open_run_file(unit);
    RUNOPTS.TRUN = 0.25;
    RUNOPTS.NTHRUSED(2) = 3;
    RUNOPTS.NTHRMAX = 8;
  }
};

// The lines of each code between the leading "     " record and the timing.
TEST_F(FinreportTest, CompletionMessageOfEveryCode) {
  const std::string E = "     * ERROR IN ANALYSIS *";
  const std::string BEYOND = "     CURRENT DEPTH IS BEYOND THE EXTENT";
  struct Case {
    int code;
    Lines lines;
  };
  const std::vector<Case> cases{
      {0, {"     ANALYSIS COMPLETED"}},
      {4, {"      *** ANALYSIS STOPPED BY USER ***"}},
      {2, {E, "     2, UNKNOWN CODE"}},
      {3, {E, "     PILE LENGTH EXTENDS BELOW THE BOTTOM", "     OF THE DEEPEST LAYER, NODE"}},
      {12, {E, "     12, UNKNOWN CODE"}},
      {13, {E, "     PILE LENGTH EXTENDS BELOW THE BOTTOM", "     OF THE DEEPEST LAYER, NODE2D"}},
      {21, {E, "     WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"}},
      {22, {E, BEYOND, "     OF INPUT CURVE FOR UNIT WEIGHT"}},
      {23, {E, BEYOND, "     OF INPUT CURVE FOR COHESION"}},
      {24, {E, BEYOND, "     OF INPUT CURVE FOR FRICTION ANGLE"}},
      {25, {E, BEYOND, "     OF INPUT CURVE FOR SIDE FRICTION"}},
      {26, {E, BEYOND, "     OF INPUT CURVE FOR SIDE RESISTANCE"}},
      {27, {E, BEYOND, "     OF INPUT CURVE FOR FRICTION ANGLE"}},
      {28, {E, "     SILT, THE FRICTION ANGLE IS ZERO"}},
      {29, {E, "     SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
      {30, {E, "     SAND, THE FRICTION ANGLE IS ZERO"}},
      {32, {E, "      LS CURVE, E50 VALUE IS ZERO"}},
      {33, {E, "       LS CURVE, COHESION VALUE IS ZERO"}},
      {34, {E, "      TORQUE CURVE, E50 VALUE IS ZERO"}},
      {35, {E, "      TORQUE CURVE, COHESION VALUE IS ZERO"}},
      // Codes without a message: "    ", the code in 12 columns, ", UNKNOWN CODE".
      {99, {E, "               99, UNKNOWN CODE"}},
      {31, {E, "               31, UNKNOWN CODE"}},
      {1, {E, "                1, UNKNOWN CODE"}},
      {-5, {E, "               -5, UNKNOWN CODE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    for (int unit : {RESFILE, SUMFILE, RUNLOG, SUMSCR}) {
      std::filesystem::remove(run_file_name(unit));
      open_run_file(unit);
    }
    int code = c.code;
    FINREPORT(code);
    EXPECT_EQ(code, c.code);
    Lines want{"     "};
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    want.push_back("     Execution Time    :  250 ms");
    want.push_back("     Number Processors :  3/ 8");
    EXPECT_EQ(read_lines("runtime.log"), want);
    // Only a stop puts its notice into the results report.
    EXPECT_EQ(read_file("results.out").empty(), c.code != 4);
  }
}

// A soil lookup beyond its input curve: the message names the pile group
// and the depths recorded (in feet for a US model, internal inches), on the
// log after the table's lines and for the caller; of several piles the
// lowest group, whatever thread noted it. Without a record the caller still
// gets the table's text.
TEST_F(FinreportTest, LookupBeyondItsCurveNamesThePileGroupAndDepths) {
  GRPSCAL.IUNSYS = 1;
  ULABELS.ULDEPTH2.assign("FT");
  std::thread([] {
    note_range_fault(600.0, 360.0);
    keep_range_note(5);
  }).join();
  note_range_fault(384.0, 360.0);
  keep_range_note(2);
  std::thread([] {
    note_range_fault(480.0, 360.0);
    keep_range_note(3);
  }).join();
  int code = 25;
  FINREPORT(code);
  EXPECT_EQ(code, 25);
  const std::string where = "PILE GROUP 2 AT DEPTH 32.000 FT, THE INPUT CURVE ENDS AT DEPTH 30.000 FT";
  EXPECT_EQ(read_lines("runtime.log"),
            (Lines{"     ", "     * ERROR IN ANALYSIS *", "     CURRENT DEPTH IS BEYOND THE EXTENT",
                   "     OF INPUT CURVE FOR SIDE FRICTION", "     " + where, "     Execution Time    :  250 ms",
                   "     Number Processors :  3/ 8"}));
  EXPECT_EQ(RUNSTATE.ERRMSG.trimmed(), "CURRENT DEPTH IS BEYOND THE EXTENT OF INPUT CURVE FOR SIDE FRICTION: " + where);

  clear_fault_records();
  RUNSTATE = RUNSTATE_t{};
  for (int unit : {RESFILE, SUMFILE, RUNLOG, SUMSCR}) open_run_file(unit);
  code = 22;
  FINREPORT(code);
  EXPECT_EQ(RUNSTATE.ERRMSG.trimmed(), "CURRENT DEPTH IS BEYOND THE EXTENT OF INPUT CURVE FOR UNIT WEIGHT");
}

// The refused-run path: after the error line, what was refused, then the
// message itself (file, line, column, what was expected).
TEST_F(FinreportTest, RefusedRunWritesKindAndMessage) {
  const std::string msg = "model.inp, line 57, col 12: section 7: expected an integer, found '2.5'";
  for (int code : {CODE_INPUT_REFUSED, CODE_RUN_FILE_ERROR}) {
    SCOPED_TRACE(code);
    for (int unit : {RESFILE, SUMFILE, RUNLOG, SUMSCR}) open_run_file(unit);
    RUNSTATE = RUNSTATE_t{};
    int c = 0;
    refuse_run(c, code, msg);
    EXPECT_EQ(c, code);
    FINREPORT(c);
    EXPECT_EQ(read_lines("runtime.log"),
              (Lines{"     ", "     * ERROR IN ANALYSIS *",
                     code == CODE_INPUT_REFUSED ? "     INPUT DATA REFUSED" : "     RUN FILE ERROR",
                     "     " + msg, "     Execution Time    :  250 ms", "     Number Processors :  3/ 8"}));
  }
  // A second refusal in the same run keeps the first one's code and message.
  int c = 0;
  RUNSTATE = RUNSTATE_t{};
  refuse_run(c, CODE_INPUT_REFUSED, "first");
  refuse_run(c, CODE_RUN_FILE_ERROR, "second");
  EXPECT_EQ(c, CODE_INPUT_REFUSED);
  EXPECT_EQ(RUNSTATE.ERRMSG.trimmed(), "first");
}

// The four forms of the execution time, by the size of T.
TEST_F(FinreportTest, ExecutionTimeForms) {
  struct Case {
    double t;
    const char* line;
  };
  const Case cases[] = {
      {0.0, "     Execution Time    :    0 ms"},
      {0.25, "     Execution Time    :  250 ms"},
      {1.0, "     Execution Time    :    1 sec    0 ms"},
      {12.5, "     Execution Time    :   12 sec  500 ms"},
      {60.0, "     Execution Time    :    1 min    0 sec    0 ms"},
      {75.5, "     Execution Time    :    1 min   15 sec  500 ms"},
      {3599.5, "     Execution Time    :   59 min   59 sec  500 ms"},
      {3600.0, "     Execution Time    :       1 hr    0 min    0 sec    0 ms"},
      {3725.0, "     Execution Time    :       1 hr    2 min    5 sec    0 ms"},
      {90061.25, "     Execution Time    :      25 hr    1 min    1 sec  250 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    open_run_file(RUNLOG);
    RUNOPTS.TRUN = c.t;
    EXECTIME();
    seqio::close(RUNLOG);
    EXPECT_EQ(read_lines("runtime.log"), (Lines{c.line, "     Number Processors :  3/ 8"}));
  }
}

// The time of one case: its own thread count and the three shares.
TEST_F(FinreportTest, CaseTimingWithShares) {
  auto& R = RUNOPTS;
  R.TCASE = 2.5;
  R.TPARSOLV = 1.25;
  R.TPARREP = 0.5;
  R.NTHRUSED(1) = 2;
  R.NTHRMAX = 4;
  EXECTIMEP(0);
  seqio::close(RUNLOG);
  EXPECT_DOUBLE_EQ(R.TSERIAL, 0.75);
  EXPECT_EQ(read_lines("runtime.log"),
            (Lines{"     Execution Time    :    2 sec  500 ms", "     Number Processors :  2/ 4",
                   "     Serial processing :     0.750 sec", "     Paral. processing :     1.250 sec",
                   "     Print. processing :     0.500 sec"}));
}

// The summary scratch is copied whole line by line: trailing blanks dropped,
// a blank or empty line kept as one blank, each line ended by the blank of the
// line end. The widest summary table row (10 + 12 x 29 = 358 characters)
// arrives whole.
TEST_F(FinreportTest, SummaryCopyKeepsWholeLines) {
  std::string wide = "  CASE   1";
  for (int k = 1; k <= 29; ++k) {
    char col[16];
    std::snprintf(col, sizeof col, "%12d", k * 1000);
    wide += col;
  }
  ASSERT_EQ(wide.size(), 358u);
  for (const std::string& line :
       {wide, std::string("  ROW 1     "), std::string(""), std::string(30, ' '), std::string("LAST")})
    seqio::write(SUMSCR, "(A)", {std::string_view(line)});

  int code = 0;
  FINREPORT(code);
  EXPECT_EQ(read_lines("summary.out"),
            (Lines{"", "", "", "", SUMMARY_HEADING, wide + " ", "  ROW 1 ", "  ", "  ", "LAST "}));
  EXPECT_EQ(read_file("results.out"), "");
}

// An empty summary scratch leaves the summary report ending with the heading;
// after a stop the notice stands before it.
TEST_F(FinreportTest, EmptySummaryScratchAndStopNotice) {
  int code = 4;
  FINREPORT(code);
  const Lines notice{"      ", "      *** ANALYSIS STOPPED BY USER ***"};
  EXPECT_EQ(read_lines("summary.out"), (Lines{notice[0], notice[1], "", "", "", "", SUMMARY_HEADING}));
  EXPECT_EQ(read_lines("results.out"), notice);
}

// The completion report closes the run's files (their lines are on disk).
TEST_F(FinreportTest, ClosesTheRunFiles) {
  open_run_file(STATFILE);
  open_run_file(ITERTRACE);
  int code = 0;
  FINREPORT(code);
  for (int unit : {RESFILE, SUMFILE, RUNLOG, SUMSCR, STATFILE, ITERTRACE})
    EXPECT_FALSE(seqio::is_open(unit)) << unit;
}

// Writes that fail after the analysis (the results report is written in bulk
// at the end, here beyond the file-size limit): the completion message is the
// run-file error with the file and the reason, never "ANALYSIS COMPLETED",
// and the code is 91.
TEST_F(FinreportTest, FailedWriteMakesTheCompletionReportARunFileError) {
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct sigaction ign {
  }, prev{};
  ign.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ign, &prev), 0);

  open_run_file(RESFILE, seqio::Form::Formatted, true);
  const std::string row(99, 'r');
  for (int k = 0; k < 100; ++k) seqio::write(RESFILE, "(A)", {std::string_view(row)});  // 10,000 bytes, held
  struct rlimit low = old;
  low.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
  RUNSTATE = RUNSTATE_t{};
  int code = 0;
  FINREPORT(code);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &prev, nullptr);

  EXPECT_EQ(code, CODE_RUN_FILE_ERROR);
  const std::string msg(RUNSTATE.ERRMSG.trimmed());
  EXPECT_TRUE(contains(msg, "cannot write: results.out: the file cannot be written (File too large)")) << msg;
  const Lines log = read_lines("runtime.log");
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], "     * ERROR IN ANALYSIS *");
  EXPECT_EQ(log[2], "     RUN FILE ERROR");
  EXPECT_EQ(log[3], "     " + msg);
  EXPECT_FALSE(contains(read_file("runtime.log"), "ANALYSIS COMPLETED"));

  // A run that had already failed keeps its own code and message.
  for (int unit : {SUMFILE, RUNLOG, SUMSCR}) open_run_file(unit);
  open_run_file(RESFILE, seqio::Form::Formatted, true);
  for (int k = 0; k < 100; ++k) seqio::write(RESFILE, "(A)", {std::string_view(row)});
  ASSERT_EQ(::sigaction(SIGXFSZ, &ign, &prev), 0);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
  RUNSTATE = RUNSTATE_t{};
  code = 23;
  FINREPORT(code);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &prev, nullptr);
  EXPECT_EQ(code, 23);
  EXPECT_TRUE(contains(read_file("runtime.log"), "     OF INPUT CURVE FOR COHESION"));
}


// A status file that loses a write (here its last line, beyond the file-size
// limit) is left empty, never with the last lines of a finished run; the
// run becomes a run-file error naming it.
TEST_F(FinreportTest, StatusFileThatCannotBeWrittenWholeIsLeftEmpty) {
  open_run_file(STATFILE);
  const std::string row(99, 's');
  for (int k = 0; k < 30; ++k) seqio::write(STATFILE, "(A)", {std::string_view(row)});  // 3,000 bytes
  RUNSTATE = RUNSTATE_t{};
  int code = 0;
  {
    // Every file limited to 3,020 bytes, a write beyond failing (SIGXFSZ
    // ignored): the status line's last bytes are lost.
    struct rlimit old {}, low{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    low = old;
    low.rlim_cur = 3020;
    struct sigaction ign {
    }, prev{};
    ign.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ign, &prev), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    seqio::write(STATFILE, "(A)", {"    1 ANALYSIS COMPLETED"});
    FINREPORT(code);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &prev, nullptr);
  }

  EXPECT_EQ(code, CODE_RUN_FILE_ERROR);
  EXPECT_TRUE(contains(std::string(RUNSTATE.ERRMSG.trimmed()), "status.out")) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_EQ(read_file("status.out"), "");
  EXPECT_FALSE(contains(read_file("runtime.log"), "ANALYSIS COMPLETED"));
}

}  // namespace
}  // namespace klova::test
