// runfilechk_test.cpp - run files that cannot be trusted: two lines of
// "Names.dat" naming one file, run files that are not regular files, lines
// without an end, and writes that fail after the analysis.
#include "runctl/runfilechk.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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
      {"stop flag /dev/zero", 18, "/dev/zero", CODE_INPUT_REFUSED, "model.inp"},
      {"stop flag a named pipe", 18, "pipe", CODE_INPUT_REFUSED, "model.inp"},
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
    EXPECT_TRUE(contains(read_file("runtime.log"), "     INPUT DATA REFUSED"));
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
