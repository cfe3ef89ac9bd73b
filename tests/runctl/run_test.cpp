// run_test.cpp - one run through the library entry, in a temporary model
// directory: stop requests, the refused-run path, allocation failure and the
// fresh state of every call.
#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/setthrds.hpp"
#include "model/allochook.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "runctl/resetblocks.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova::test {
namespace {

using Lines = std::vector<std::string>;

// "(A24,I3,A1,I2)" with the run's threads used (1: no parallel region ran)
// and the threads the process may use.
std::string processors_line(int used) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "     Number Processors :%3d/%2d", used, thread_ceiling());
  return buf;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

using RunTest = RunDir;

// A stop request written before the call: the run reads no input, runs no
// analysis, and its runtime log holds the stop notice and the timing only.
// The clock reads 100 at the start and 100.25 at the end: 250 ms.
TEST_F(RunTest, StopFlagOneBeforeTheCallStopsWithNoticeAndTiming) {
  write_names();
  write_file("stop.flag", "1\n");
  script_clock({100.0, 100.0, 100.25});

  EXPECT_EQ(IKLOVA(-7, 123456), 0);  // the arguments are not used
  EXPECT_EQ(RUNSTATE.ICOMPL, 4);
  EXPECT_TRUE(RUNSTATE.ERRMSG.blank());

  EXPECT_EQ(read_lines("runtime.log"), (Lines{"     ",  // the record "    "
                                              "      *** ANALYSIS STOPPED BY USER ***",
                                              "     Execution Time    :  250 ms", processors_line(1)}));
  const Lines notice{"      ", "      *** ANALYSIS STOPPED BY USER ***"};
  EXPECT_EQ(read_lines("results.out"), notice);
  // The summary report: the notice before the summary heading; the summary
  // scratch is empty.
  EXPECT_EQ(read_lines("summary.out"),
            (Lines{notice[0], notice[1], "", "", "", "",
                   "                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****"}));
  EXPECT_EQ(read_lines("progress.txt").at(0), " - ANALYSIS STARTED");
  // Nothing was read or echoed; the engine never writes into the stop flag.
  EXPECT_EQ(read_file("echo.out"), "");
  EXPECT_EQ(read_file("stop.flag"), "1\n");
  EXPECT_EQ(RUNOPTS.IAXTRANS, 1);
}

// Only 1 stops. Every other content of the stop-flag file, and a missing one
// (created empty), lets the run go on past the file-opening step.
TEST_F(RunTest, StopFlagOtherThanOneGoesOn) {
  write_names();
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
  };
  const Case cases[] = {{"two", "2\n"},          {"zero", "0\n"},          {"empty file", ""},
                        {"blank line", "   \n"}, {"text", "STOP\n"},       {"real", "1.0\n"},
                        {"negative", "-1\n"},    {"missing file", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("stop.flag");
    if (c.content) write_file("stop.flag", c.content);

    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_NE(RUNSTATE.ICOMPL, 4);
    EXPECT_FALSE(contains(read_file("runtime.log"), "STOPPED")) << read_file("runtime.log");
    EXPECT_FALSE(contains(read_file("results.out"), "STOPPED"));
    ASSERT_TRUE(exists("stop.flag"));
    EXPECT_EQ(read_file("stop.flag"), c.content ? c.content : "");
  }
}

// A report left by an earlier run is rewritten from its start: none of its
// old lines survive past the new end.
TEST_F(RunTest, ExistingReportsAreOverwrittenFromTheirStart) {
  write_names();
  write_file("stop.flag", "1");
  std::string old;
  for (int i = 0; i < 200; ++i)
    old += "OLD RESULTS LINE " + std::to_string(i) + " .........................\n";
  write_file("results.out", old);
  write_file("runtime.log", old);

  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(read_lines("results.out"), (Lines{"      ", "      *** ANALYSIS STOPPED BY USER ***"}));
  EXPECT_FALSE(contains(read_file("runtime.log"), "OLD"));
  EXPECT_EQ(read_lines("runtime.log").size(), 4u);
}

// "Names.dat" read as the file layer reads text: CR LF line ends are line
// ends; a name that fills its 256 characters exactly is used whole, and so is
// one followed by blanks beyond the field.
TEST_F(RunTest, NamesDatWindowsLineEndsAndFullNames) {
  std::filesystem::create_directory("sub");
  const std::string full = "sub/" + std::string(252, 'r');  // 256 characters
  const std::string other = "sub/" + std::string(252, 's');
  write_names({{7, full}, {8, other + "      "}}, 28, "\r\n");
  write_file("stop.flag", "1");

  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, 4) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_EQ(run_file_name(RESFILE), full);
  EXPECT_EQ(run_file_name(SUMFILE), other);
  EXPECT_TRUE(exists(full));
  EXPECT_TRUE(exists(other));
  EXPECT_TRUE(exists("runtime.log"));  // not "runtime.log\r"
  EXPECT_EQ(FILENAMES.HEADTXT1.trimmed(), "klova");
}

// A name that does not fit its field, or that a NUL byte would end early,
// would name another file than the user's: refused with 91 and the line of
// "Names.dat", before any file is opened or written.
TEST_F(RunTest, NamesThatDoNotFitTheirFieldAreRefused) {
  struct Case {
    const char* why;
    int line;
    std::string name;
    std::string piece;  // of the message
  };
  const Case cases[] = {
      {"input, 268 characters", 5, std::string(260, 'i') + "/run.inp", "a name of 268 characters"},
      {"results, 300 characters", 7, std::string(300, 'r'), "a name of 300 characters"},
      {"257 characters", 28, std::string(257, 'x'), "expected a name of at most 256 characters"},
      {"NUL inside", 6, std::string("echo\0.out", 9), "col 5: input echo report: expected a file name without NUL"},
      {"NUL after the name", 12, std::string("short.out\0", 10), "col 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write_names({{c.line, c.name}});
    write_file("model.inp", "kept\n");
    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_TRUE(contains(msg, "Names.dat, line " + std::to_string(c.line))) << msg;
    EXPECT_TRUE(contains(msg, c.piece)) << msg;
    EXPECT_EQ(entries(), (Lines{"Names.dat", "model.inp"}));
    EXPECT_EQ(read_file("model.inp"), "kept\n");
  }
}

// A missing "Names.dat": no file can be named, so nothing is written at all
// (no empty list is left behind); the run ends with 91 and says why.
TEST_F(RunTest, MissingNamesDatEndsWith91AndWritesNothing) {
  EXPECT_EQ(IKLOVA(0, 0), 0);  // allocation and release succeeded
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  EXPECT_TRUE(contains(std::string(RUNSTATE.ERRMSG.trimmed()), "Names.dat")) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_TRUE(entries().empty());
}

// A short list: the message names the first missing line and the file it
// should name; no run file is opened.
TEST_F(RunTest, ShortNamesDatEndsWith91NamingTheMissingLine) {
  write_names({}, 20);
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  const std::string msg(RUNSTATE.ERRMSG.trimmed());
  EXPECT_TRUE(contains(msg, "Names.dat")) << msg;
  EXPECT_TRUE(contains(msg, "line 21")) << msg;
  EXPECT_TRUE(contains(msg, "per-pile warning scratch")) << msg;
  EXPECT_EQ(entries(), (Lines{"Names.dat"}));
}

// A run file that cannot be created (its directory does not exist) is found
// before any output is opened: the run ends with 91, the message names the
// file, its role and line and the system's reason, and no report is written
// (there is no log to take the refusal: the caller has it).
TEST_F(RunTest, RunFileThatCannotBeCreatedIsRefusedBeforeAnyOutputIsOpened) {
  write_names({{14, "no-such-dir/axdiag.out"}});
  write_file("model.inp", "kept\n");
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  const std::string msg(RUNSTATE.ERRMSG.trimmed());
  EXPECT_EQ(
      msg,
      "no-such-dir/axdiag.out: curve-generation tables, line 14 of Names.dat: No such file or directory: "
      "expected a file the run can create");
  EXPECT_EQ(entries(), (Lines{"Names.dat", "Names.dat.lock", "model.inp"}));
}

// A misspelled input data file: the run ends with 91, the message names the
// file for the caller, no file of that name is created and no report is
// written (the refused run leaves the folder as it was). With a stop request
// nothing would be read: the stop wins, and the log gets the stop notice.
TEST_F(RunTest, MissingInputDataFileEndsWith91AndIsNotCreated) {
  write_names({{5, "modle.inp"}});
  script_clock({100.0, 100.0, 100.25});
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  EXPECT_EQ(std::string(RUNSTATE.ERRMSG.trimmed()), "input data file 'modle.inp' does not exist");
  EXPECT_FALSE(exists("modle.inp"));
  EXPECT_EQ(entries(), (Lines{"Names.dat", "Names.dat.lock", "stop.flag"}));
  EXPECT_FALSE(exists("mcurve.lst"));  // the listing is an input too: never created

  write_file("stop.flag", "1\n");
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, 4);
  EXPECT_FALSE(exists("modle.inp"));
  const Lines log = read_lines("runtime.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "      *** ANALYSIS STOPPED BY USER ***"), log.end());
}

// A blank line where a file name belongs: refused with the line and the role.
TEST_F(RunTest, BlankFileNameIsRefusedWithItsLine) {
  write_names({{7, "   "}});
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  const std::string msg(RUNSTATE.ERRMSG.trimmed());
  EXPECT_TRUE(contains(msg, "line 7")) << msg;
  EXPECT_TRUE(contains(msg, "results report")) << msg;
}

// A runtime log that cannot be written (the device is full): the failed
// writes are noticed after the step that made them and end the run with 91,
// never as completed. The model is a valid one, so only the log fails.
TEST_F(RunTest, RuntimeLogThatCannotBeWrittenEndsWith91) {
  if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  copy_example("plane-soft-clay", ".");
  auto names = read_lines("Names.dat");
  names.at(9) = "/dev/full";
  std::string text;
  for (const auto& l : names) text += l + "\n";
  write_file("Names.dat", text);

  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  EXPECT_TRUE(contains(std::string(RUNSTATE.ERRMSG.trimmed()), "/dev/full")) << RUNSTATE.ERRMSG.trimmed();
}

// A failed allocation returns its status at once, opens and writes nothing,
// and leaves nothing allocated: the next call runs. Arrays 1 (the first),
// 60 and 115 (the last) of the allocation order.
TEST_F(RunTest, FailedAllocationReturns41WritesNothingAndTheNextCallRuns) {
  write_names();
  write_file("stop.flag", "1");
  for (int k : {1, 60, 115}) {
    SCOPED_TRACE(k);
    testhooks::fail_alloc_at(k);
    EXPECT_EQ(IKLOVA(0, 0), 41);
    EXPECT_EQ(RUNSTATE.ICOMPL, 41);
    EXPECT_EQ(entries(), (Lines{"Names.dat", "stop.flag"}));

    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, 4);
    EXPECT_TRUE(exists("runtime.log"));
    for (const auto& e : entries())
      if (e != "Names.dat" && e != "stop.flag") std::filesystem::remove(e);
  }
}

// Every call starts from the state of a fresh process: values left in the
// storage blocks by the caller or an earlier run do not reach the next run,
// and a refused run's message does not outlive it.
TEST_F(RunTest, EveryCallStartsFromAFreshState) {
  GRPSCAL.IUNSYS = 7;
  RUNOPTS.PRNTPY = 1;
  FILENAMES.RESFILE.assign("stale.out");
  SOILMOVE.NMOVE = 9;

  EXPECT_EQ(IKLOVA(0, 0), 0);  // no Names.dat: ends in the file-opening step
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  EXPECT_EQ(GRPSCAL.IUNSYS, 0);
  EXPECT_EQ(RUNOPTS.PRNTPY, 0);
  EXPECT_TRUE(FILENAMES.RESFILE.blank());
  EXPECT_EQ(SOILMOVE.NMOVE, 0);

  // The same stop run twice, with a refused run between: identical logs.
  write_names();
  write_file("stop.flag", "1");
  script_clock({5.0, 5.0, 5.5});
  EXPECT_EQ(IKLOVA(0, 0), 0);
  const std::string first = read_file("runtime.log");
  std::filesystem::rename("Names.dat", "Names.keep");
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  std::filesystem::rename("Names.keep", "Names.dat");
  script_clock({5.0, 5.0, 5.5});
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, 4);
  EXPECT_TRUE(RUNSTATE.ERRMSG.blank());
  EXPECT_EQ(read_file("runtime.log"), first);
}

// Two models analysed one after the other in one process give the same
// reports as each analysed first: nothing of one run reaches the next. The
// clock and the calendar are fixed so that the reports can be compared whole.
class TwoModelsTest : public RunDir,
                      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

DateTime fixed_date() {
  return DateTime{2026, 3, 5, 14, 7, 9};
}

TEST_P(TwoModelsTest, SecondModelDoesNotChangeTheFirstModelsReports) {
  const auto [first, second] = GetParam();
  copy_example(first, "one");
  copy_example(second, "two");
  set_calendar(fixed_date);
  script_clock({100.0});
  auto run_in = [&](const char* dir) {
    std::filesystem::current_path(dir_ / dir);
    EXPECT_EQ(IKLOVA(0, 0), 0);
    std::filesystem::current_path(dir_);
    return snapshot(dir);
  };
  const auto before = run_in("one");
  run_in("two");
  const auto after = run_in("one");
  set_calendar(nullptr);
  ASSERT_EQ(before.size(), after.size());
  for (const auto& [name, text] : before) EXPECT_EQ(after.at(name), text) << name;
}

INSTANTIATE_TEST_SUITE_P(Examples, TwoModelsTest,
                         ::testing::Values(std::pair{"plane-soft-clay", "space-batter-si"},
                                           std::pair{"space-batter-si", "all-options"},
                                           std::pair{"all-options", "plane-soft-clay"}));

// A full disk while a scratch file that the run reads back is written (the
// result scratch of the report writers, the estimation and pushover
// scratch files): the run ends with 91 naming the failed write with its
// reason, not an early end of the file met when the scratch is read back,
// and the status file ends with the code.
TEST_F(RunTest, FullDiskAtAScratchFileIsReportedAsTheFailedWrite) {
  struct Case {
    const char* example;
    const char* scratch;
  };
  const Case cases[] = {{"space-batter-si", "results.scr"},
                        {"plane-estimation", "results.scr"},
                        {"plane-estimation", "pushsteps.scr"},
                        {"plane-estimation", "cappts.scr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + ", " + c.scratch);
    std::filesystem::remove_all("m");
    copy_example(c.example, "m");
    std::filesystem::current_path("m");
    seqio::testhooks::fail_writes_to(c.scratch);
    EXPECT_EQ(IKLOVA(0, 0), 0);
    seqio::testhooks::fail_writes_to("");
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR) << msg;
    EXPECT_TRUE(
        contains(msg, std::string(c.scratch) + ": the file cannot be written (No space left on device)"))
        << msg;
    EXPECT_FALSE(contains(msg, "end of the file")) << msg;
    const Lines stat = read_lines(std::string(c.example) + ".stat");
    ASSERT_FALSE(stat.empty());
    EXPECT_EQ(stat.back(), "RUN ENDED WITH CODE    91: ERROR IN ANALYSIS");
    std::filesystem::current_path("..");
  }
}

// reset_blocks rebuilds the blocks in place: zeros, blanks and the defaults
// of the block structs, also in the large curve blocks.
TEST(ResetBlocks, ClearsEveryListedBlockInPlace) {
  GRPSCAL.IUNSYS = 2;
  ANLFLAGS.IRESPASS = 2;
  RUNOPTS.NTHRUSED(2) = 8;
  RUNOPTS.TRUN = 12.5;
  FILENAMES.SUMSCR.assign("x");
  RUNSTATE.ICOMPL = 22;
  RUNSTATE.ERRMSG.assign("old message");
  SOILMOVE.SMVDEPTH(28) = 3.0;
  CURVOPTS.CURVPHASE = 1;
  const void* where = &RUNOPTS;

  reset_blocks();
  EXPECT_EQ(GRPSCAL.IUNSYS, 0);
  EXPECT_EQ(ANLFLAGS.IRESPASS, 0);
  EXPECT_EQ(RUNOPTS.NTHRUSED(2), 0);
  EXPECT_EQ(RUNOPTS.TRUN, 0.0);
  EXPECT_TRUE(FILENAMES.SUMSCR.blank());
  EXPECT_EQ(RUNSTATE.ICOMPL, 0);
  EXPECT_TRUE(RUNSTATE.ERRMSG.blank());
  EXPECT_EQ(SOILMOVE.SMVDEPTH(28), 0.0);
  EXPECT_EQ(CURVOPTS.CURVPHASE, 0);
  EXPECT_EQ(where, static_cast<const void*>(&RUNOPTS));
}

// The large blocks reset by handing their pages back must be all zero bytes
// when value-initialised, or the reset would not give their fresh state.
TEST(ResetBlocks, ZeroStateBlocksAreAllZeroBytesWhenValueInitialised) {
  auto fresh = std::make_unique<MCURVIN_t>();  // value-initialised, on the heap
  const auto* b = reinterpret_cast<const unsigned char*>(fresh.get());
  EXPECT_TRUE(std::all_of(b, b + sizeof(MCURVIN_t), [](unsigned char c) { return c == 0; }));
}

// Resident memory of the process (kB), from /proc/self/statm.
long resident_kb() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Clearing the 90 MB of moment-curvature input must not commit its pages: a
// small run stays small. Pages a run wrote are given back, and read as zero.
TEST(ResetBlocks, LargeBlockPagesAreGivenBackZeroed) {
  if (!std::filesystem::exists("/proc/self/statm")) GTEST_SKIP() << "no /proc";
  ASSERT_GT(sizeof(MCURVIN), 80u << 20);
  auto* bytes = reinterpret_cast<volatile unsigned char*>(&MCURVIN);
  for (std::size_t i = 0; i < sizeof(MCURVIN); i += 4096) bytes[i] = 1;
  MCURVIN.NMCUSER = 3;
  MCURVIN.MCXCURV(100, 2, 25, 399) = 2.5;  // the last element

  const long before = resident_kb();
  reset_blocks();
  const long after = resident_kb();
  EXPECT_GT(before - after, static_cast<long>(sizeof(MCURVIN) / 1024 / 4))
      << before << " kB before, " << after << " kB after";
  EXPECT_EQ(MCURVIN.NMCUSER, 0);
  EXPECT_EQ(MCURVIN.MCUMOM(1, 1, 1), 0.0);
  EXPECT_EQ(MCURVIN.MCUMOM(75, 13, 200), 0.0);
  EXPECT_EQ(MCURVIN.MCXCURV(100, 2, 25, 399), 0.0);
  EXPECT_LT(resident_kb() - after, 1024L);  // reading zeros commits nothing
}

}  // namespace
}  // namespace klova::test
