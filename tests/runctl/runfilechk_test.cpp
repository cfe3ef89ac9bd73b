// runfilechk_test.cpp - run files that cannot be trusted: two lines of
// "Names.dat" naming one file, run files that are not regular files, lines
// without an end, and writes that fail after the analysis.
#include "runctl/runfilechk.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova::test {
namespace {

using Lines = std::vector<std::string>;
using RunFiles = RunDir;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// An input data file that the reader refuses at once: a run that gets as far
// as reading it ends with 90, so a 91 comes from the run files.
const std::string kInput = "KEEP THIS MODEL\nsecond title\nnot a section\n";

// An output named as an input, or two lines naming one file: refused with 91
// naming both lines before any file is opened, so nothing is written and the
// input stays as it was.
TEST_F(RunFiles, ClashingNamesAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* why;
    std::map<int, std::string> names;
    std::string piece;  // of the message
  };
  const Case cases[] = {
      {"echo over the input",
       {{6, "model.inp"}},
       "input echo report (line 6, 'model.inp') names the same file as input data file (line 5, "
       "'model.inp')"},
      {"results through ./", {{7, "./model.inp"}}, "line 7"},
      {"summary through ..", {{8, "sub/../model.inp"}}, "line 8"},
      {"progress file through a symbolic link", {{13, "link.inp"}}, "progress file (line 13, 'link.inp')"},
      {"trace through a hard link", {{22, "hard.inp"}}, "line 22"},
      {"listing over the moment-curvature listing",
       {{28, "mcurve.lst"}},
       "generated axial-curve listing (line 28, 'mcurve.lst') names the same file as moment-curvature "
       "listing "
       "(line 27"},
      {"two outputs",
       {{12, "same.out"}, {25, "same.out"}},
       "cap stiffness points file (line 25, 'same.out') names the same file as short-results file (line 12"},
      {"the stop-flag file is an output", {{18, "runtime.log"}}, "line 18"},
      {"an output over the list", {{11, "Names.dat"}}, "names the list itself"},
  };
  std::filesystem::create_directory("sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write_file("model.inp", kInput);
    write_file("mcurve.lst", "M-C\n");
    std::filesystem::remove("link.inp");
    std::filesystem::remove("hard.inp");
    std::filesystem::create_symlink("model.inp", "link.inp");
    std::filesystem::create_hard_link("model.inp", "hard.inp");
    write_names(c.names);
    const auto before = snapshot(".");

    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_TRUE(contains(msg, c.piece)) << msg;
    EXPECT_TRUE(contains(msg, "Names.dat, line ")) << msg;
    EXPECT_EQ(snapshot("."), before) << "a file was written";
    EXPECT_FALSE(exists("runtime.log"));
  }
}

// The reports of an earlier run, one text per file the run writes.
std::map<std::string, std::string> earlier_reports() {
  std::map<std::string, std::string> m;
  for (const auto& [k, name] : standard_names())
    if (k >= 6 && k != 18 && k != 27) m[name] = "earlier run, line " + std::to_string(k) + "\n";
  return m;
}

// Every file of the folder but the lock file, which a run leaves behind.
std::map<std::string, std::string> without_lock(std::map<std::string, std::string> m) {
  m.erase("Names.dat.lock");
  return m;
}

// A file the run writes that cannot be written is refused with 91, naming
// it, before any output is opened: every report of the earlier run stays as
// it was (a run used to rewrite the echo, log, summary and short results
// before it met a read-only results report). Files the run only reads (the
// stop-flag file) or may go without (the progress file) refuse nothing.
TEST_F(RunFiles, OutputsThatCannotBeWrittenAreRefusedBeforeAnyReportChanges) {
  struct Case {
    const char* why;
    int line;
    std::string name;
    bool read_only;  // made read-only (not a refusal for a superuser)
    int code;
    std::string piece;  // of the message
  };
  const Case cases[] = {
      {"results report read-only", 7, "results.out", true, CODE_RUN_FILE_ERROR,
       "results.out: results report, line 7 of Names.dat: Permission denied: expected a file the run can "
       "open for writing"},
      {"results report in a missing folder", 7, "gone/results.out", false, CODE_RUN_FILE_ERROR,
       "gone/results.out: results report, line 7 of Names.dat: No such file or directory: expected a file "
       "the run can create"},
      {"results report a directory", 7, "sub", false, CODE_RUN_FILE_ERROR,
       "sub: results report, line 7 of Names.dat is a directory"},
      // Opened only when the analysis writes its result tables.
      {"result scratch in a missing folder", 17, "gone/res.scr", false, CODE_RUN_FILE_ERROR,
       "result scratch, line 17 of Names.dat: No such file or directory"},
      {"last line: axial-curve listing read-only", 28, "axcurves.out", true, CODE_RUN_FILE_ERROR,
       "generated axial-curve listing, line 28"},
      {"stop-flag file in a missing folder", 18, "gone/stop.flag", false, CODE_INPUT_REFUSED, "model.inp"},
      {"progress file in a missing folder", 13, "gone/progress.txt", false, CODE_INPUT_REFUSED, "model.inp"},
  };
  std::filesystem::create_directory("sub");
  const bool superuser = ::geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.read_only && superuser) continue;  // permissions do not bind a superuser
    for (const auto& [name, text] : earlier_reports()) {
      ::chmod(name.c_str(), 0644);
      write_file(name, text);
    }
    write_file("model.inp", kInput);
    write_names({{c.line, c.name}});
    if (c.read_only) {
      ASSERT_EQ(::chmod(c.name.c_str(), 0444), 0);
    }
    const auto before = without_lock(snapshot("."));

    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, c.code);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_TRUE(contains(msg, c.piece)) << msg;
    if (c.code == CODE_RUN_FILE_ERROR) {
      EXPECT_TRUE(without_lock(snapshot(".")) == before) << "a report changed";
    }
    EXPECT_FALSE(exists("gone"));
    ::chmod(c.name.c_str(), 0644);
  }
}

// A missing file the run writes is created only by the run itself: the
// check before the run creates nothing it does not remove again.
TEST_F(RunFiles, CheckingTheOutputsLeavesNoFileBehind) {
  write_file("model.inp", kInput);
  write_names();
  EXPECT_EQ(IKLOVA(0, 0), 0);
  ASSERT_EQ(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED) << RUNSTATE.ERRMSG.trimmed();
  // The reader refused the input: the files the analysis opens were never
  // opened, so the check must not have left them.
  for (const char* name :
       {"res.scr", "cappts.scr", "push.scr", "eqstf.out", "eqstf.log", "warn.scr", "curves.dat"})
    EXPECT_FALSE(exists(name)) << name;
  // Nor does a refused input create the reports that were opened.
  EXPECT_FALSE(exists("runtime.log"));
  EXPECT_FALSE(exists("echo.out"));
}

// Another run going on in the folder (its lock held through another open
// of the lock file) ends this one at once with 91 naming the folder: not a
// file of the folder changes. Once the other run lets go, a run goes ahead.
TEST_F(RunFiles, RunInAFolderThatAnotherRunHoldsIsRefused) {
  for (const auto& [name, text] : earlier_reports()) write_file(name, text);
  write_file("model.inp", kInput);
  write_names();
  const int other = ::open("Names.dat.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const auto before = snapshot(".");

  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  EXPECT_EQ(
      std::string(RUNSTATE.ERRMSG.trimmed()),
      std::filesystem::current_path().string() +
          ": another run holds this folder (its lock file Names.dat.lock): expected one run at a time in "
          "a folder");
  EXPECT_TRUE(snapshot(".") == before) << "a file changed";

  ::close(other);
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED) << RUNSTATE.ERRMSG.trimmed();
  // The run gave the lock back when it ended.
  const int again = ::open("Names.dat.lock", O_RDWR | O_CLOEXEC);
  ASSERT_GE(again, 0);
  EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0);
  ::close(again);
}

// Outputs nobody wants may all go to /dev/null: no clash among them.
TEST_F(RunFiles, SeveralOutputsMayGoToDevNull) {
  if (!exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
  write_file("model.inp", kInput);
  write_names({{9, "/dev/null"}, {14, "/dev/null"}, {22, "/dev/null"}, {23, "/dev/null"}});
  EXPECT_EQ(IKLOVA(0, 0), 0);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_EQ(read_file("model.inp"), kInput);
}

// Run files that are not regular files: a named pipe would block the run
// for ever, a device may never end. Refused with 91 and what the file is;
// outputs may be /dev/null. The stop-flag file cannot fail a run: anything
// unusable there means "go on" (the run then reads its input: 90).
TEST_F(RunFiles, RunFilesThatAreNotRegularFiles) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  struct Case {
    const char* why;
    int line;
    std::string name;
    int code;
    std::string piece;
  };
  const Case cases[] = {
      {"input a named pipe", 5, "pipe", CODE_RUN_FILE_ERROR,
       "pipe: input data file, line 5 of Names.dat is a named pipe: expected a regular file"},
      {"input /dev/zero", 5, "/dev/zero", CODE_RUN_FILE_ERROR,
       "is a character device: expected a regular file"},
      {"input /dev/null", 5, "/dev/null", CODE_RUN_FILE_ERROR, "is the null device"},
      {"listing /dev/zero", 27, "/dev/zero", CODE_RUN_FILE_ERROR, "moment-curvature listing, line 27"},
      {"results a named pipe", 7, "pipe", CODE_RUN_FILE_ERROR,
       "results report, line 7 of Names.dat is a named pipe: expected a regular file or /dev/null"},
      {"results /dev/full", 7, "/dev/full", CODE_RUN_FILE_ERROR, "is a character device"},
      {"runtime log a directory", 10, "sub", CODE_RUN_FILE_ERROR, "is a directory"},
      {"echo /dev/null", 6, "/dev/null", CODE_INPUT_REFUSED, "model.inp"},
      // A scratch file read back would hand back nothing: the summary tables
      // would be lost without a word.
      {"summary scratch /dev/null", 26, "/dev/null", CODE_RUN_FILE_ERROR,
       "summary scratch, line 26 of Names.dat is the null device: expected a regular file"},
      // The stop flag is read at every check: a device or a pipe could never
      // carry a stop request.
      {"stop flag /dev/zero", 18, "/dev/zero", CODE_RUN_FILE_ERROR,
       "stop-flag file, line 18 of Names.dat is a character device: expected a regular file or /dev/null"},
      {"stop flag a named pipe", 18, "pipe", CODE_RUN_FILE_ERROR,
       "pipe: stop-flag file, line 18 of Names.dat is a named pipe: expected a regular file or /dev/null"},
      // The progress file cannot fail a run either: its messages are skipped.
      {"progress file a named pipe", 13, "pipe", CODE_INPUT_REFUSED, "model.inp"},
  };
  std::filesystem::create_directory("sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.name.rfind("/dev/", 0) == 0 && !exists(c.name)) continue;
    write_file("model.inp", kInput);
    write_names({{c.line, c.name}});
    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, c.code);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_TRUE(contains(msg, c.piece)) << msg;
  }
}

// "Names.dat" itself may not be a named pipe or a device.
TEST_F(RunFiles, NamesDatThatIsNotARegularFile) {
  for (const std::string target : {"/dev/zero", "pipe"}) {
    SCOPED_TRACE(target);
    std::filesystem::remove("Names.dat");
    if (target == "pipe") {
      ASSERT_EQ(::mkfifo("Names.dat", 0600), 0);
    } else {
      if (!exists(target)) continue;
      std::filesystem::create_symlink(target, "Names.dat");
    }
    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_TRUE(contains(msg, "Names.dat: the file-name list of the run is a")) << msg;
  }
}

// Lines without an end within 1 MiB: the input data file is refused with 90
// and its line, "Names.dat" with 91 and its line; in the stop-flag file such
// a line means "go on".
TEST_F(RunFiles, LinesWithoutAnEndAreRefusedWithTheirLine) {
  const std::string endless(seqio::MAXLINE + 10, '7');
  struct Case {
    const char* why;
    int code;
    std::string piece;
  };
  {
    SCOPED_TRACE("input data file");
    write_names();
    write_file("model.inp", "TITLE\n" + endless);
    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_TRUE(contains(msg, "model.inp, line 2: ")) << msg;
    EXPECT_TRUE(contains(msg, "expected a line end within 1048576 characters")) << msg;
    EXPECT_FALSE(exists("runtime.log"));  // a refused input writes no report
  }
  {
    SCOPED_TRACE("Names.dat");
    write_file("Names.dat", "klova\n" + endless + "\n");
    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_TRUE(contains(msg, "Names.dat, line 2: line too long")) << msg;
  }
  {
    SCOPED_TRACE("stop-flag file");
    write_names();
    write_file("model.inp", kInput);
    write_file("stop.flag", "1" + endless);
    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED) << "the run went on to its input";
  }
}

}  // namespace
}  // namespace klova::test
