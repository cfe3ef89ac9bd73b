// The input reader, sections 1 to 10 and the steps around them: what each
// group stores, the order and presence of the sections, the file list and
// run heading, and the refusal of bad files (message with file, line,
// section, group, item).
//
// Each test runs in its own directory with the run's report units open on
// temporary files and the input written by the test, and calls READINP
// directly.
#include "input/readinp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/clock.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "runctl/rundir_fixture.hpp"
#include "runctl/steps.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

DateTime fixed_date() {
  return DateTime{2026, 3, 5, 14, 7, 9};
}

// A line of a model file with the section it belongs to (0: the titles).
struct Line {
  int section;
  std::string text;
};

std::string join(const std::vector<Line>& lines, std::size_t n = std::string::npos) {
  std::string s;
  for (std::size_t k = 0; k < lines.size() && k < n; ++k) s += lines[k].text + "\n";
  return s;
}

// The smallest model: a plane analysis with every optional switch off, no
// load case, no pile, no cross section: two titles and sections 1 to 10, 13
// and 17.
const std::vector<Line> kMinimal = {
    {0, "MINIMAL MODEL"},
    {0, "no piles"},
    {1, "CONTROL LINE"},
    {1, "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
    {2, "PILE CAP"},
    {2, "0 0 0 0 0 0"},
    {3, "LOAD CASES"},
    {3, "0 0 0 0 0"},
    {4, "LOAD COMBINATIONS"},
    {4, "0 0 0 0 0"},
    {5, "DISTRIBUTED LOAD SETS"},
    {5, "0"},
    {6, "SOIL MOVEMENT SETS"},
    {6, "0"},
    {7, "ARRANGEMENT"},
    {7, "0"},
    {8, "PILE PROPERTIES"},
    {8, "0"},
    {9, "CROSS SECTIONS"},
    {9, "0"},
    {10, "SOIL LAYERS"},
    {10, "0"},
    {13, "AXIAL CURVE LIST"},
    {13, "0"},
    {17, "MOMENT-CURVATURE SETS"},
    {17, "0"},
};

// A plane model in which every group of sections 1 to 10 is present: the
// pile cap with its discarded lists, a load case with loads, rows, levels, a
// point of definition, pushover factors and soil movements, a combination,
// one set of each kind, two arrangement rows, a property of two sections, a
// tapered elastic and a nonlinear cross section, two soil layers.
const std::vector<Line> kFull = {
    {0, "FULL MODEL TITLE 1"},
    {0, "second title"},
    {1, "CONTROL LINE"},
    {1, "1 2 3 1 0 0 0 3 1 0 1 0 7 0 1 1 0 1 1 1 0 0 0 0"},
    {1, "0.5 0.25"},
    {2, "PILE CAP"},
    {2, "10 12 3 0 99 1"},
    {2, "2"},
    {2, "3"},
    {2, "1.5"},
    {2, "2.5"},
    {2, "3.5"},
    {2, "0"},
    {2, "1 0 5 100 200 0.5"},
    {2, "1.0 2.0 4 6 3e6 0.2"},
    {3, "LOAD CASES"},
    {3, "1 1 2 3 0"},
    {3, "1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1"},
    {3, "0 0 4 1 10 100 50"},
    {3, "0.01 0.001 0.5 0.05"},
    {3, "Case one, with commas / slashes"},
    {3, "2 3 1 0 0 0 1 1"},
    {3, "2 5 1.5 1 0.1 0.01 1 0 1 1 4"},
    {3, "0"},
    {3, "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0"},
    {3, "2"},
    {3, "-100 50 10 0 0 0 1 2 0"},
    {3, "-200 0 0 0 0 0 3 4 0"},
    {3, "1"},
    {3, "1 1 1 2 1 1 2.0 0 0.0"},
    {3, "2"},
    {3, "0.5"},
    {3, "1.0"},
    {3, "1 1 1 0 0 0"},
    {3, "0.01 500 0.001 0 0 0"},
    {3, "1 2 3 4 5 6"},
    {3, "5 6 7"},
    {3, "2"},
    {3, "0.25"},
    {3, "0.75"},
    {3, "1 0 1 0 1 0 1 0"},
    {3, "1"},
    {3, "1 0 1 1 0 1 1.5 0 0"},
    {4, "LOAD COMBINATIONS"},
    {4, "1 0 0 0 0"},
    {4, "0 0 2 1 5 200 60"},
    {4, "0.02 0.002 0.25 0.025"},
    {4, "Combination A, \"quoted\" / slash"},
    {4, "0.9 0.75 5"},
    {4, "1 2 1 0.05 0.005 1 0 1"},
    {4, "0"},
    {4, "0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 1"},
    {4, "1"},
    {4, "1 1.25"},
    {5, "DISTRIBUTED LOAD SETS"},
    {5, "1"},
    {5, "2"},
    {5, "0 10"},
    {5, "20 5.5"},
    {6, "SOIL MOVEMENT SETS"},
    {6, "1"},
    {6, "1"},
    {6, "0 0.1"},
    {7, "ARRANGEMENT"},
    {7, "2"},
    {7, "2 3 1 0 0 0 1"},
    {7, "1e5 3.0 0.8 1.0 1.0"},
    {7, "0 -4 10 0"},
    {7, "1 1 1 0 0 0 1"},
    {7, "0 3.0 0.8 1.0 1.0"},
    {7, "0 4 -10 0"},
    {8, "PILE PROPERTIES"},
    {8, "1"},
    {8, "1 2"},
    {8, "100 60 1"},
    {8, "0 30 1"},
    {8, "30 60 2"},
    {9, "CROSS SECTIONS"},
    {9, "2"},
    {9, "0 0 1 0"},
    {9, "'PIPE 24 x 0.5'"},
    {9, "24 23 0 0 0 0 0 0"},
    {9, "11.5e6 36.9 2549 2549 0 5098 1e7 5e5 29e6 0 75.4 1 1e7 5e5 1"},
    {9, "20 19 0 0 0 0 0 0"},
    {9, "11.5e6 30 2000 2000 0 4000 8e6 4e5 29e6 0 62.8 8e6 4e5"},
    {9, "12 0 0 0.5 1 0"},
    {9, "HP14X73"},
    {9, "0 0 0 1"},
    {9, "CONCRETE 24"},
    {9, "24 452 16286 16286 32572 2e7 1e5 4e6 75.4 2e7 1e5"},
    {9, "2 0 0 24 0 0 0 0 0 0 0"},
    {9, "0 4000 0 0 29e6 60000 0 0 0 0"},
    {9, "NONE"},
    {9, "0 0 0 0 2 0.79 1.0 3 29e6 60000 1"},
    {9, "0 0 0 10 2 2 0.2 0.5 6 60000"},
    {9, "1 0.79 5 0 1.0"},
    {9, "2 0.79 -5 0 1.0"},
    {9, "0 0 0 0 1 0.6 0.5 3 270000 20000"},
    {9, "1 0.6 0 5 0.5"},
    {9, "2 0 0 0.0 0.0"},
    {9, "1.0"},
    {9, "2.0"},
    {9, "0 0 0 0 1 0 0 1 0 0.01 0.1 0 1.5 0.2 28e6 0"},
    {10, "SOIL LAYERS"},
    {10, "2"},
    {10, "1 1"},
    {10, "0 20"},
    {10, "2 9"},
    {10, "60 500 0 0 0 0.02 0.5 0 0"},
    {10, "62 600 0 0 0 0.01 0.5 0 0"},
    {10, "2 1"},
    {10, "20 80"},
    {10, "1 -1"},
    {10, ""},
    {13, "AXIAL CURVE LIST"},
    {13, "1"},
    {13, "1"},
    {17, "MOMENT-CURVATURE SETS"},
    {17, "0"},
    {18, "NONLINEAR CURVES"},
    {18, "0"},
    {19, "BILINEAR CURVES"},
    {19, "0"},
};

// `text` with the first `old` that follows the first `anchor` replaced by `repl`.
std::string edit(const std::string& text, const std::string& anchor, const std::string& old,
                 const std::string& repl) {
  std::string s = text;
  const std::size_t a = s.find(anchor);
  EXPECT_NE(a, std::string::npos) << anchor;
  const std::size_t p = a == std::string::npos ? a : s.find(old, a + anchor.size());
  EXPECT_NE(p, std::string::npos) << old;
  if (a == std::string::npos || p == std::string::npos) return s;
  return s.replace(p, old.size(), repl);
}

struct EditCase;

class ReadInp : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    reset_blocks();
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    set_calendar(fixed_date);
  }
  void TearDown() override {
    int code = 0;
    FREEWRK(code);
    set_calendar(nullptr);
    RunDir::TearDown();
  }

  // The names of the standard list, and the run's report units open on them.
  void open_units() {
    const auto names = test::standard_names();
    auto& F = FILENAMES;
    F.INPFILE.assign(names.at(5));
    F.ECHOFILE.assign(names.at(6));
    F.RESFILE.assign(names.at(7));
    F.SUMFILE.assign(names.at(8));
    F.PLOTFILE.assign(names.at(9));
    F.RUNLOG.assign(names.at(10));
    F.SHORTRES.assign(names.at(12));
    F.CURVDATA.assign(names.at(24));
    for (const int unit : {INPFILE, ECHOFILE, RESFILE, SUMFILE, RUNLOG, SHORTRES}) open_run_file(unit);
  }

  // Writes `text` as the input data file and reads it; returns the code.
  int run(const std::string& text) {
    write_file("model.inp", text);
    reset_blocks();
    open_units();
    int code = -1;
    READINP(code);
    for (const int unit : {ECHOFILE, RESFILE, SUMFILE, RUNLOG, SHORTRES}) seqio::flush(unit);
    return code;
  }

  // The message of the IoError that reading `text` gives ("" when none).
  std::string refusal(const std::string& text) {
    try {
      run(text);
    } catch (const seqio::IoError& e) {
      seqio::close_all();
      return e.what();
    }
    seqio::close_all();
    return "";
  }

  // Reads each edit of `base` (see EditCase) and checks what it gives.
  void expect_edits(const std::string& base, const std::vector<EditCase>& cases);

  // The lines of the runtime log that begin "     READING ".
  std::vector<std::string> reading_lines() {
    std::vector<std::string> v;
    for (const std::string& l : read_lines("runtime.log"))
      if (l.rfind("     READING ", 0) == 0) v.push_back(l);
    return v;
  }
};

std::string pad80(const std::string& s) {
  return s + std::string(80 - s.size(), ' ');
}

// ---------------------------------------------------------------- layout

// The smallest model is two titles and exactly sections 1 to 10, 13 and 17:
// the log shows each header in order, the reader stops after section 17
// (a line after it is never read), and the reader's constants are set.
TEST_F(ReadInp, MinimalModelHasTwelveSections) {
  const std::string text = join(kMinimal) + "THIS LINE IS NOT READ\n";
  ASSERT_EQ(run(text), 0);

  std::vector<std::string> expected = {"     READING * TITLE AND VERSION"};
  for (const Line& l : kMinimal)
    if (l.section > 0 && l.text.find_first_of("0123456789") == std::string::npos)
      expected.push_back("     READING " + pad80(l.text));
  EXPECT_EQ(expected.size(), 13u);
  EXPECT_EQ(reading_lines(), expected);
  EXPECT_EQ(seqio::current_line(INPFILE), static_cast<long>(kMinimal.size()) + 1);

  EXPECT_EQ(TITLES.TITLE1.trimmed(), "MINIMAL MODEL");
  EXPECT_EQ(TITLES.TITLE2.trimmed(), "no piles");
  EXPECT_EQ(TITLES.ENDMARK.view(), "END ");
  EXPECT_EQ(GRPSCAL.PIVAL, sp(3.14159f));
  EXPECT_NE(GRPSCAL.PIVAL, 3.14159);  // the single-precision value, widened
  EXPECT_EQ(GRPSCAL.EPS5, 1.0e-5);
  EXPECT_EQ(GRPSCAL.EPS6, 1.0e-6);
  EXPECT_EQ(GRPSCAL.EPS14, 1.0e-14);
  EXPECT_EQ(GRPDATA.KFSTIFF, 1);
  EXPECT_EQ(CURVOPTS.CURVREC, 19);
  EXPECT_EQ(SOILMOVE.NMOVE, 0);
  EXPECT_EQ(CAPOPTS.STIFFPATH, 0);
  EXPECT_EQ(CAPOPTS.CAPNINC, 2);
  EXPECT_EQ(GRPSCAL.DEFMOVY, 1.0);
  EXPECT_EQ(GRPSCAL.DEFMOVZ, 1.0);
  for (const int g : {1, 1250, 2501}) {
    EXPECT_EQ(PILEARR.PMULT(g), 1.0);
    EXPECT_EQ(PILEARR.YMULT(g), 1.0);
    EXPECT_EQ(PILEARR.PMULTZ(g), 1.0);
    EXPECT_EQ(PILEARR.YMULTZ(g), 1.0);
    EXPECT_EQ(PILEARR.PMULTIN(g), 1.0);
    EXPECT_EQ(PILEARR.YMULTIN(g), 1.0);
  }
}

// Header lines may hold any text, blank lines included: each is shown after
// "     READING " as 80 characters.
TEST_F(ReadInp, HeaderLinesAreAnyText) {
  std::string text = join(kMinimal);
  text = edit(text, "no piles\n", "CONTROL LINE", "");
  text = edit(text, "0 0 0 0 0 0 0\n", "PILE CAP", "  cap, with 'quotes' / and slashes");
  ASSERT_EQ(run(text), 0);
  const std::vector<std::string> r = reading_lines();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[1], "     READING " + std::string(80, ' '));
  EXPECT_EQ(r[2], "     READING " + pad80("  cap, with 'quotes' / and slashes"));
}

// The file list at the head of the results report, the short results and
// the echo report, and the run heading in all five files, written by hand
// from the formats.
TEST_F(ReadInp, FileListAndRunHeading) {
  ASSERT_EQ(run(join(kMinimal)), 0);
  const std::string dir = fs::current_path().string() + "/";
  const std::string rule = "     " + std::string(73, '-');
  const std::vector<std::string> heading = {rule, "                          Time and Date of Analysis", rule,
                                            "", "               Date:  March 05, 2026     Time:  14:07:09"};
  auto list_of = [&](const std::string& what) {
    std::vector<std::string> v = {"",
                                  "     KLOVA  -  ANALYSIS OF PILE GROUPS",
                                  "     " + what,
                                  "",
                                  "     Path to file locations      : " + dir,
                                  "     Name of input data file     : model.inp",
                                  "     Name of output echo file    : echo.out",
                                  "     Name of output results file : results.out",
                                  "     Name of output summary file : summary.out",
                                  "     Name of plot output file    : plot.out",
                                  "     Name of runtime file        : runtime.log",
                                  "",
                                  ""};
    v.insert(v.end(), heading.begin(), heading.end());
    return v;
  };
  auto head = [](const std::vector<std::string>& lines, std::size_t n) {
    return std::vector<std::string>(lines.begin(),
                                    lines.begin() + static_cast<long>(std::min(n, lines.size())));
  };
  const std::vector<std::string> res = list_of("RESULTS REPORT");
  EXPECT_EQ(head(read_lines("results.out"), res.size()), res);
  const std::vector<std::string> echo = list_of("INPUT ECHO REPORT");
  EXPECT_EQ(head(read_lines("echo.out"), echo.size()), echo);
  std::vector<std::string> shortres = list_of("SHORT RESULTS");
  shortres.push_back("");  // the short results get one more empty line
  const std::vector<std::string> short_lines = read_lines("short.out");
  EXPECT_EQ(head(short_lines, shortres.size()), shortres);
  EXPECT_EQ(short_lines.size(), shortres.size());

  // The summary report and the runtime log: their heading, then the run heading.
  for (const auto& [file, what] : {std::pair<std::string, std::string>{"summary.out", "SUMMARY REPORT"},
                                   {"runtime.log", "RUNTIME LOG"}}) {
    std::vector<std::string> v = {"", "     KLOVA  -  ANALYSIS OF PILE GROUPS", "     " + what, ""};
    v.insert(v.end(), heading.begin(), heading.end());
    EXPECT_EQ(head(read_lines(file), v.size()), v) << file;
  }
  // Then the log shows the first title as "(/12X,20A4//)".
  const std::vector<std::string> log = read_lines("runtime.log");
  const std::vector<std::string> title = {"", std::string(12, ' ') + pad80("MINIMAL MODEL"), "", "",
                                          "     READING * TITLE AND VERSION"};
  ASSERT_GE(log.size(), 9u + title.size());
  EXPECT_EQ(std::vector<std::string>(log.begin() + 9, log.begin() + 9 + static_cast<long>(title.size())),
            title);
}

// An input that fails still has the run heading in all five files.
TEST_F(ReadInp, RunHeadingPrecedesTheInput) {
  EXPECT_NE(refusal(""), "");
  for (const char* file : {"runtime.log", "short.out", "results.out", "summary.out", "echo.out"}) {
    const std::string s = read_file(file);
    EXPECT_NE(s.find("Time and Date of Analysis"), std::string::npos) << file;
    EXPECT_NE(s.find("Date:  March 05, 2026     Time:  14:07:09"), std::string::npos) << file;
  }
}

// Drive, directory (ending with "/"), name and extension of a full path.
TEST(ReadInpPath, SplitsTheFullPath) {
  PathParts p = split_path("/data/models/pile group.v2.inp");
  EXPECT_EQ(p.drive, "");
  EXPECT_EQ(p.dir, "/data/models/");
  EXPECT_EQ(p.name, "pile group.v2");
  EXPECT_EQ(p.ext, ".inp");
  p = split_path("model");
  EXPECT_EQ(p.dir, fs::current_path().string() + "/");
  EXPECT_EQ(p.name, "model");
  EXPECT_EQ(p.ext, "");
  p = split_path("sub/../m.dat");
  EXPECT_EQ(p.dir, fs::current_path().string() + "/");
  EXPECT_EQ(p.name + p.ext, "m.dat");
}

// ---------------------------------------------------------------- section 1

// The control line spread over three lines reads as one group; a 25th value
// on its last line is skipped, and the next line is the next header.
TEST_F(ReadInp, ControlLineOverSeveralLines) {
  const std::string text =
      edit(join(kMinimal), "CONTROL LINE\n", "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
           "3 2 1 0 0 0 0 2\n1 1 1 0 5 1 1 1\n1 1 1 1 0 0 0 1 99");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(GRPSCAL.IUNSYS, 3);
  EXPECT_EQ(ANLFLAGS.NDIM, 2);
  EXPECT_EQ(GRPDATA.KPASSIVE, 1);
  EXPECT_EQ(GRPDATA.IPLATE, 0);
  EXPECT_EQ(ANLFLAGS.KUSERPY, 0);
  EXPECT_EQ(RUNOPTS.KUSERAX, 0);
  EXPECT_EQ(ANLFLAGS.KUSERTQ, 0);
  EXPECT_EQ(GRPSCAL.KREDFAC, 2);
  EXPECT_EQ(GRPDATA.KEIOPT, 1);
  EXPECT_EQ(GRPDATA.KNONSYM, 1);
  EXPECT_EQ(GRPDATA.KAXFACT, 1);
  EXPECT_EQ(RUNOPTS.PRNTPY, 0);
  EXPECT_EQ(PYMODTAB.IAVGDIAM, 1);
  EXPECT_EQ(ANLFLAGS.IBATADJ, 1);
  EXPECT_EQ(ANLFLAGS.KEQDEPTH, 1);
  EXPECT_EQ(ANLFLAGS.KEQDSAME, 1);
  EXPECT_EQ(ANLFLAGS.KCURVNOTE, 1);
  EXPECT_EQ(ANLFLAGS.KEXTCURV, 1);
  EXPECT_EQ(ANLFLAGS.IFORCEK, 1);
  EXPECT_EQ(PYMODTAB.PYMODFLAG, 0);
  EXPECT_EQ(SOILMOVE.KMOVE, 0);
  EXPECT_EQ(CURVOPTS.CURVFILE, 0);
  EXPECT_EQ(CURVOPTS.CURVUNF, 1);
  // KREDFAC 2 reads no movements: both stay 1.0.
  EXPECT_EQ(GRPSCAL.DEFMOVY, 1.0);
  EXPECT_EQ(GRPSCAL.DEFMOVZ, 1.0);
}

// KREDFAC 3 and 4: the line after the control line holds the two movements
// and has no header; the unit conversion leaves them as read.
TEST_F(ReadInp, ReductionFactorMovements) {
  for (const int kredfac : {3, 4}) {
    SCOPED_TRACE(kredfac);
    const std::string text =
        edit(join(kMinimal), "CONTROL LINE\n", "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
             "2 2 0 0 0 0 0 " + std::to_string(kredfac) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0.5 0.25 extra");
    ASSERT_EQ(run(text), 0);
    EXPECT_EQ(GRPSCAL.KREDFAC, kredfac);
    EXPECT_EQ(GRPSCAL.DEFMOVY, 0.5);
    EXPECT_EQ(GRPSCAL.DEFMOVZ, 0.25);
    EXPECT_EQ(reading_lines().size(), 13u);  // the movements line is no header
  }
}

// IUNSYS 5 is kept as read and labels the reports as the open system.
TEST_F(ReadInp, OpenUnitSystem) {
  const std::string text = edit(join(kMinimal), "CONTROL LINE\n", "2 2 0", "5 2 0");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(GRPSCAL.IUNSYS, 5);
  EXPECT_EQ(ULABELS.ULLEN3.view(), "  L");
  EXPECT_EQ(ULABELS.ULDEPTH3.view(), "  L");
}

// The curve data file is created in every run: CURVFILE 0 with CURVUNF 1
// gives an empty file open for unformatted records; CURVUNF 0 a formatted one.
TEST_F(ReadInp, CurveDataFileInEveryRun) {
  ASSERT_FALSE(exists("curves.dat"));
  const std::string text = edit(join(kMinimal), "CONTROL LINE\n", "0 0 0 0 0 0 0 0\n", "0 0 0 0 0 0 0 1\n");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(CURVOPTS.CURVFILE, 0);
  EXPECT_EQ(CURVOPTS.CURVUNF, 1);
  EXPECT_TRUE(seqio::is_open(CURVDATA));
  seqio::close_all();
  ASSERT_TRUE(exists("curves.dat"));
  EXPECT_EQ(fs::file_size("curves.dat"), 0u);
}

// A curve data file that cannot be created ends the run as a run-file error.
TEST_F(ReadInp, CurveDataFileThatCannotBeCreated) {
  write_file("model.inp", join(kMinimal));
  reset_blocks();
  open_units();
  FILENAMES.CURVDATA.assign("no-such-dir/curves.dat");
  int code = 0;
  READINP(code);
  EXPECT_EQ(code, 91);
  EXPECT_NE(std::string(RUNSTATE.ERRMSG.trimmed()).find("no-such-dir/curves.dat"), std::string::npos);
}

// ---------------------------------------------------------------- sections 2 to 10

// Every group of the full model, stored as read (no conversion).
TEST_F(ReadInp, FullModelStoresEveryGroup) {
  ASSERT_EQ(run(join(kFull)), 0);

  // Control line and movements.
  EXPECT_EQ(GRPSCAL.IUNSYS, 1);
  EXPECT_EQ(GRPDATA.KPASSIVE, 3);
  EXPECT_EQ(GRPDATA.IPLATE, 1);
  EXPECT_EQ(GRPSCAL.KREDFAC, 3);
  EXPECT_EQ(GRPSCAL.DEFMOVY, 0.5);
  EXPECT_EQ(GRPSCAL.DEFMOVZ, 0.25);

  // Section 2: the discarded lists reach nothing; groups 2.6 and 2.7.
  const auto& G = GRPDATA;
  EXPECT_EQ(G.CAPLENGTH, 10.0);
  EXPECT_EQ(G.CAPWIDTH, 12.0);
  EXPECT_EQ(G.CAPTHICK, 3.0);
  EXPECT_EQ(G.CAPEQDIAM, 0.0);
  EXPECT_EQ(CAPOPTS.STIFFPATH, 1);
  EXPECT_EQ(CAPOPTS.CAPSOILMOD, 0);
  EXPECT_EQ(CAPOPTS.CAPNINC, 5);
  EXPECT_EQ(CAPOPTS.CAPK50, 100.0);
  EXPECT_EQ(CAPOPTS.CAPFULT, 200.0);
  EXPECT_EQ(CAPOPTS.CAPYMAX, 0.5);
  EXPECT_EQ(G.PLATEY, 1.0);
  EXPECT_EQ(G.PLATEZ, 2.0);
  EXPECT_EQ(G.PLATENY, 4);
  EXPECT_EQ(G.PLATENZ, 6);
  EXPECT_EQ(G.PLATEMAT1, 3e6);
  EXPECT_EQ(G.PLATEMAT2, 0.2);

  // Section 3.
  const auto& T = LCASETAB;
  const auto& D = LCASEDBL;
  const auto& X = LCASEAUX;
  const auto& E = CAPENVS;
  EXPECT_EQ(T.NLCASE, 1);
  EXPECT_EQ(E.NENVCASE, 1);
  EXPECT_EQ(E.ENVPRTC, 2);
  EXPECT_EQ(E.ENVSTEPC, 3);
  EXPECT_EQ(E.ENVCOLC(1), 1);
  EXPECT_EQ(E.ENVCOLC(2), 0);
  EXPECT_EQ(E.ENVCOLC(25), 1);
  EXPECT_EQ(E.ENVCOLC(26), 0);
  EXPECT_EQ(T.LCNTHR(1), 4);
  EXPECT_EQ(T.LCLOADTYP(1), 1);
  EXPECT_EQ(T.LCNCYC(1), 10);
  EXPECT_EQ(T.LCMAXITC(1), 100);
  EXPECT_EQ(T.LCMAXITP(1), 50);
  EXPECT_EQ(D.LCTOLCAP(1), 0.01);
  EXPECT_EQ(D.LCTOLLLP(1), 0.001);
  EXPECT_EQ(D.LCDLFAC(1), 0.5);
  EXPECT_EQ(D.LCDLFMIN(1), 0.05);
  EXPECT_EQ(T.LCNAME(1).view(), pad80("Case one, with commas / slashes"));
  EXPECT_EQ(T.LCTYPE(1), 2);
  EXPECT_EQ(T.LCKFSTIFF(1), 3);
  EXPECT_EQ(T.LCESTOUT1(1), 1);
  EXPECT_EQ(T.LCESTOUT2(1), 0);
  EXPECT_EQ(X.DLAXHEAD(1), 1);
  EXPECT_EQ(X.LCPTFLAG(1), 1);
  EXPECT_EQ(T.LCIPRINT(1), 2);
  EXPECT_EQ(T.LCNPRSTEP(1), 5);
  EXPECT_EQ(D.LCSCALE(1), 1.5);
  EXPECT_EQ(T.LCICONV(1), 1);
  EXPECT_EQ(D.LCTOLDEF(1), 0.1);
  EXPECT_EQ(D.LCTOLROT(1), 0.01);
  EXPECT_EQ(T.LCIAXVAR(1), 1);
  EXPECT_EQ(T.LCSKIP(1), 0);
  EXPECT_EQ(T.LCIEIPREV(1), 1);
  EXPECT_EQ(T.LCPUSH(1), 1);
  EXPECT_EQ(T.LCCOLS(1, 1), 1);
  EXPECT_EQ(T.LCCOLS(1, 24), 1);
  EXPECT_EQ(T.LCCOLS(1, 25), 0);
  EXPECT_EQ(T.LCNLOAD(1), 2);
  const double load1[9] = {-100, 50, 10, 0, 0, 0, 1, 2, 0};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(LOADTAB.LCLOAD(1, 1, k), load1[k - 1]) << k;
  EXPECT_EQ(LOADTAB.LCLOAD(1, 2, 1), -200.0);
  EXPECT_EQ(LOADTAB.LCLOAD(1, 2, 8), 4.0);
  EXPECT_EQ(T.LCNDL(1), 1);
  const int dlrow[6] = {1, 1, 1, 2, 1, 1};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(T.DLROW(1, 1, k), dlrow[k - 1]) << k;
  EXPECT_EQ(T.DLFACY(1, 1), 2.0);
  EXPECT_EQ(T.DLSETZ(1, 1), 0);
  EXPECT_EQ(T.LCNLEV(1), 2);
  EXPECT_EQ(T.LCLEV(1, 1), 0.5);
  EXPECT_EQ(T.LCLEV(1, 2), 1.0);
  const int ptkind[6] = {1, 1, 1, 0, 0, 0};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(X.PTKIND(1, k), ptkind[k - 1]);
    EXPECT_EQ(X.PTLOAD(1, k), static_cast<double>(k));
  }
  EXPECT_EQ(X.PTDISP(1, 2), 500.0);
  EXPECT_EQ(X.PTCOORD(1, 3), 7.0);
  // Group 3.7 announced 4 pushover factors, group 3.17 gives 2: 2 are read.
  EXPECT_EQ(T.LCNPUSH(1), 2);
  EXPECT_EQ(T.LCPUSHF(1, 1), 0.25);
  EXPECT_EQ(T.LCPUSHF(1, 2), 0.75);
  EXPECT_EQ(T.LCPUSHF(1, 3), 0.0);
  EXPECT_EQ(T.LCKEEP(1, 1), 1);
  EXPECT_EQ(T.LCKEEP(1, 8), 0);
  EXPECT_EQ(T.LCNSM(1), 1);
  EXPECT_EQ(T.SMROW(1, 1, 6), 1);
  EXPECT_EQ(T.SMFACY(1, 1), 1.5);

  // Section 4: group 4.6 announced 5 cases, group 4.9 gives 1.
  const auto& B = COMBTAB;
  EXPECT_EQ(B.NLCOMB, 1);
  EXPECT_EQ(E.NENVCOMB, 0);
  EXPECT_EQ(B.CBNTHR(1), 2);
  EXPECT_EQ(B.CBMAXITP(1), 60);
  EXPECT_EQ(B.CBDLFMIN(1), 0.025);
  EXPECT_EQ(B.CBNAME(1).view(), pad80("Combination A, \"quoted\" / slash"));
  EXPECT_EQ(B.CBBENDRF(1), 0.9);
  EXPECT_EQ(B.CBSHEARRF(1), 0.75);
  EXPECT_EQ(B.CBIPRINT(1), 1);
  EXPECT_EQ(B.CBNPRSTEP(1), 2);
  EXPECT_EQ(B.CBICONV(1), 1);
  EXPECT_EQ(B.CBTOLDEF(1), 0.05);
  EXPECT_EQ(B.CBTOLROT(1), 0.005);
  EXPECT_EQ(B.CBIAXVAR(1), 1);
  EXPECT_EQ(B.CBSKIP(1), 0);
  EXPECT_EQ(B.CBIEIPREV(1), 1);
  EXPECT_EQ(B.CBCOLS(1, 1), 0);
  EXPECT_EQ(B.CBCOLS(1, 2), 1);
  EXPECT_EQ(B.CBCOLS(1, 25), 1);
  EXPECT_EQ(B.CBNCASE(1), 1);
  EXPECT_EQ(B.CBCASE(1, 1), 1);
  EXPECT_EQ(B.CBFAC(1, 1), 1.25);

  // Sections 5 and 6.
  EXPECT_EQ(SOILMOVE.NDLSETS, 1);
  EXPECT_EQ(WRKARR.DLSETNPT(1), 2);
  EXPECT_EQ(WRKARR.DLSETS(1, 2, 1), 20.0);
  EXPECT_EQ(WRKARR.DLSETS(1, 2, 2), 5.5);
  EXPECT_EQ(SOILMOVE.NSMSETS, 1);
  EXPECT_EQ(WRKARR.SMSETNPT(1), 1);
  EXPECT_EQ(WRKARR.SMSETS(1, 1, 2), 0.1);

  // Section 7, plane rows: 7 integers, 5 reals, 4 reals.
  const auto& A = PILEARR;
  EXPECT_EQ(GRPSCAL.NROWS2D, 2);
  const int row1i[7] = {2, 3, 1, 0, 0, 0, 1};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(A.GRPIN2I(1, k), row1i[k - 1]) << k;
  const double row1r[9] = {1e5, 3.0, 0.8, 1.0, 1.0, 0, -4, 10, 0};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(A.GRPIN2R(1, k), row1r[k - 1]) << k;
  EXPECT_EQ(A.GRPIN2I(2, 1), 1);
  EXPECT_EQ(A.GRPIN2R(2, 8), -10.0);

  // Section 8.
  const auto& P = PROPIN;
  EXPECT_EQ(P.NPROPIN, 1);
  EXPECT_EQ(P.NSECTIN(1), 2);
  EXPECT_EQ(P.NINCIN(1), 100);
  EXPECT_EQ(P.PLENIN(1), 60.0);
  EXPECT_EQ(P.IPTYPEIN(1), 1);
  EXPECT_EQ(P.XTOPIN(1, 2), 30.0);
  EXPECT_EQ(P.XBOTIN(1, 2), 60.0);
  EXPECT_EQ(P.IXSIN(1, 1), 1);
  EXPECT_EQ(P.IXSIN(1, 2), 2);

  // Section 9: a tapered elastic pipe, then a nonlinear round shaft.
  EXPECT_EQ(P.NCROSS, 2);
  EXPECT_EQ(P.XSSHAPE(1), 1);
  EXPECT_EQ(P.XSNONLIN(1), 0);
  EXPECT_EQ(P.XSNAME(1).trimmed(), "PIPE 24 x 0.5");
  EXPECT_EQ(P.CSTOP(1, 1), 24.0);
  EXPECT_EQ(P.CSTOP(1, 2), 23.0);
  EXPECT_EQ(P.CSTOP(1, 9), 11.5e6);
  EXPECT_EQ(P.CSTOP(1, 14), 5098.0);
  EXPECT_EQ(P.CSTOP(1, 17), 29e6);
  EXPECT_EQ(P.XSPERIM(1, 1), 75.4);
  EXPECT_EQ(P.XSMNFLAG(1), 1);
  EXPECT_EQ(P.XSMNY(1, 1), 1e7);
  EXPECT_EQ(P.XSVNY(1, 1), 5e5);
  EXPECT_EQ(P.XSTAPER(1), 1);
  EXPECT_EQ(P.CSBOT(1, 1), 20.0);
  EXPECT_EQ(P.CSBOT(1, 10), 30.0);
  EXPECT_EQ(P.XSPERIM(1, 2), 62.8);
  EXPECT_EQ(P.XSMNY(1, 2), 8e6);
  EXPECT_EQ(P.XSVNY(1, 2), 4e5);
  EXPECT_EQ(P.XSAISCK(1), 12);
  EXPECT_EQ(P.XSTHICK(1), 0.5);
  EXPECT_EQ(P.XSROUND(1), 1);
  EXPECT_EQ(P.XSSTEELNM(1).trimmed(), "HP14X73");

  EXPECT_EQ(P.XSNONLIN(2), 1);
  EXPECT_EQ(P.XSNAME(2).trimmed(), "CONCRETE");  // unquoted: the first word only
  EXPECT_EQ(P.CSTOP(2, 1), 24.0);
  EXPECT_EQ(P.CSTOP(2, 10), 452.0);
  EXPECT_EQ(P.CSTOP(2, 14), 32572.0);
  EXPECT_EQ(P.CSTOP(2, 17), 4e6);
  EXPECT_EQ(P.CSTOP(2, 9), 0.0);  // not read by a nonlinear section: cleared
  EXPECT_EQ(P.XSVNY(2, 1), 1e5);
  EXPECT_EQ(P.XSNLTYPE(2), 2);
  EXPECT_EQ(P.XSNLDIM(2, 3), 24.0);
  EXPECT_EQ(P.XSNLMAT(2, 2), 4000.0);
  EXPECT_EQ(P.XSNLMAT(2, 6), 60000.0);
  EXPECT_EQ(P.XSSTEELNM(2).trimmed(), "NONE");
  EXPECT_EQ(P.XSNREBAR(2), 2);
  EXPECT_EQ(P.XSRBAREA(2), 0.79);
  EXPECT_EQ(P.XSRBCOVER(2), 3.0);
  EXPECT_EQ(P.XSCONF(2), 1);
  EXPECT_EQ(P.XSNTR(2), 10);
  EXPECT_EQ(P.XSNLEGZ(2), 2);
  EXPECT_EQ(P.XSTRSPAC(2), 6.0);
  EXPECT_EQ(P.XSREBAR(2, 2, 2), -5.0);
  EXPECT_EQ(P.XSREBAR(2, 2, 4), 1.0);
  EXPECT_EQ(P.XSNSTRAND(2), 1);
  EXPECT_EQ(P.XSSTLAY(2), 0);
  EXPECT_EQ(P.XSSTFU(2), 270000.0);
  EXPECT_EQ(P.XSSTRAND(2, 1, 1), 0.6);
  EXPECT_EQ(P.XSMCZ(2), 0);
  EXPECT_EQ(P.XSEQDPRT(2), 1);
  EXPECT_EQ(P.XSHARDEN(2), 1);
  EXPECT_EQ(P.XSESH(2), 0.01);
  EXPECT_EQ(P.XSESU(2), 0.1);
  EXPECT_EQ(P.XSFUFY(2), 1.5);
  EXPECT_EQ(P.XSSTES(2), 28e6);
  EXPECT_EQ(P.XSBILIN(2), 0);
  // Not tapered: the bottom values are the top values.
  EXPECT_EQ(P.CSBOT(2, 10), 452.0);
  EXPECT_EQ(P.XSPERIM(2, 2), 75.4);
  EXPECT_EQ(P.XSMNY(2, 2), 2e7);

  // Section 10: layer 2 has one row of no parameters (an empty line).
  const auto& L = SOILINP;
  EXPECT_EQ(L.NLAYIN, 2);
  EXPECT_EQ(L.KSOILIN(1), 1);
  EXPECT_EQ(L.XBIN(1), 20.0);
  EXPECT_EQ(L.NPROWIN(1), 2);
  EXPECT_EQ(L.NPARIN(1), 9);
  EXPECT_EQ(L.SOILPAR(1, 1, 2), 500.0);
  EXPECT_EQ(L.SOILPAR(1, 2, 1), 62.0);
  EXPECT_EQ(L.SOILPAR(1, 2, 6), 0.01);
  EXPECT_EQ(L.SOILPAR(1, 2, 10), 0.0);
  EXPECT_EQ(L.KSOILIN(2), 1);
  EXPECT_EQ(L.NPROWIN(2), 1);
  EXPECT_EQ(L.NPARIN(2), -1);
  EXPECT_EQ(L.SOILPAR(2, 1, 1), 0.0);
  EXPECT_EQ(L.SOILPAR(2, 2, 1), 0.0);

  // The sections after 10, read by the curve reader, all reached.
  EXPECT_EQ(AXTABLES.NAXGLIST, 1);
  EXPECT_EQ(PILEARR.AXGENLIST(1), 1);
  EXPECT_EQ(reading_lines().back(), "     READING " + pad80("BILINEAR CURVES"));
}

// A space arrangement table: 10 integers, 7 reals, 7 reals per row; a plane
// file is never read with it.
TEST_F(ReadInp, SpaceArrangementRows) {
  std::string text = edit(join(kMinimal), "CONTROL LINE\n", "2 2 0", "2 3 0");
  text = edit(text, "ARRANGEMENT\n", "0\n",
              "2\n2 3 1 0 0 0 0 5 1 1\n1 2 3 4 5 6 7\n8 9 10 11 12 13 14\n"
              "1 1 1 0 0 0 0 0 0 0\n0 0 1 1 1 1 1\n0 0 0 0 90 0 0\n");
  text = edit(text, "PILE PROPERTIES\n", "0\n", "1\n1 0\n10 20 2\n");
  text = edit(text, "SOIL LAYERS\n", "AXIAL CURVE LIST\n0\n",
              "AXIAL CURVE LIST\n1\n1\nTORQUE CURVE LIST\n1\n1\n");
  ASSERT_EQ(run(text), 0);
  const auto& A = PILEARR;
  EXPECT_EQ(GRPSCAL.NROWS3D, 2);
  EXPECT_EQ(GRPSCAL.NROWS2D, 0);
  const int ints[10] = {2, 3, 1, 0, 0, 0, 0, 5, 1, 1};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(A.GRPIN3I(1, k), ints[k - 1]) << k;
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(A.GRPIN3R(1, k), static_cast<double>(k)) << k;
  EXPECT_EQ(A.GRPIN3R(2, 12), 90.0);
  EXPECT_EQ(PROPIN.NSECTIN(1), 0);  // a property of no sections reads 8.2 and 8.3 only
  EXPECT_EQ(PROPIN.IPTYPEIN(1), 2);
  EXPECT_EQ(TQTABLES.NTQGLIST, 1);
}

// A case with every count 0 and no point of definition takes thirteen
// reads, each on its own line; NLCASE 0 leaves the rest of section 3 out.
TEST_F(ReadInp, EmptyLoadCaseTakesThirteenReads) {
  const std::string text = edit(join(kMinimal), "LOAD CASES\n", "0 0 0 0 0\n",
                                "1 0 0 0 0 junk\n"
                                "0 0 0 1 1 100 100 junk\n"
                                "0.001 0.001 1.0 0.1 junk\n"
                                "NO LOADS\n"
                                "0 0 0 0 0 0 0 0 junk\n"
                                "0 1 1.0 0 0 0 0 0 0 0 0 junk\n"
                                "0 junk\n"
                                "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 junk\n"
                                "0 junk\n0 junk\n0 junk\n"
                                "0 junk\n"
                                "0 0 0 0 0 0 0 0 junk\n"
                                "0 junk\n");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(LCASETAB.NLCASE, 1);
  EXPECT_EQ(LCASETAB.LCNAME(1).trimmed(), "NO LOADS");
  EXPECT_EQ(LCASETAB.LCNLOAD(1), 0);
  EXPECT_EQ(LCASETAB.LCNPUSH(1), 0);
}

// A slash ends a group: the items not reached keep their values (0 in a
// fresh run), and the rest of the line is skipped.
TEST_F(ReadInp, SlashEndsAGroup) {
  std::string text =
      edit(join(kFull), "PILE CAP\n", "10 12 3 0 99 1\n2\n3\n1.5\n2.5\n3.5\n0\n", "10 12 / 7 7\n");
  text = edit(text, "ARRANGEMENT\n", "0 -4 10 0", "0 -4 / 10 0");
  text = edit(text, "SOIL LAYERS\n", "62 600 0 0 0 0.01 0.5 0 0", "62, ,7 /");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(GRPDATA.CAPLENGTH, 10.0);
  EXPECT_EQ(GRPDATA.CAPWIDTH, 12.0);
  EXPECT_EQ(GRPDATA.CAPTHICK, 0.0);
  EXPECT_EQ(PILEARR.GRPIN2R(1, 7), -4.0);
  EXPECT_EQ(PILEARR.GRPIN2R(1, 8), 0.0);
  EXPECT_EQ(SOILINP.SOILPAR(1, 2, 1), 62.0);
  EXPECT_EQ(SOILINP.SOILPAR(1, 2, 2), 0.0);  // null item: unchanged
  EXPECT_EQ(SOILINP.SOILPAR(1, 2, 3), 7.0);
  EXPECT_EQ(SOILINP.SOILPAR(1, 2, 4), 0.0);
}

// KPASSIVE 1 reads neither 2.5 nor 2.6; KPASSIVE 2 reads 2.5 only; IPLATE
// with the plane analysis still reads 2.7.
TEST_F(ReadInp, PileCapGroupsFollowTheSwitches) {
  std::string text = edit(join(kMinimal), "CONTROL LINE\n", "2 2 0 0", "2 2 1 0");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(CAPOPTS.STIFFPATH, 0);
  EXPECT_EQ(CAPOPTS.CAPNINC, 2);

  text = edit(join(kMinimal), "CONTROL LINE\n", "2 2 0 0", "2 2 2 2");
  text = edit(text, "PILE CAP\n", "0 0 0 0 0 0\n", "0 0 0 0 0 0\n1 8\n0.5 1.5 3 3 100 0.3\n");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(CAPOPTS.STIFFPATH, 1);
  EXPECT_EQ(CAPOPTS.CAPNINC, 8);
  EXPECT_EQ(GRPDATA.PLATENZ, 3);
  EXPECT_EQ(GRPDATA.PLATEMAT2, 0.3);
}

// ---------------------------------------------------------------- examples

std::string example(const std::string& name) {
  std::ifstream in(fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / name / (name + ".inp"),
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The plane example in US units: three rows of three piles in two soft clay
// layers, two load cases and a combination.
TEST_F(ReadInp, PlaneSoftClayExample) {
  const std::string text = example("plane-soft-clay");
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(GRPSCAL.IUNSYS, 1);
  EXPECT_EQ(ANLFLAGS.NDIM, 2);
  EXPECT_EQ(ANLFLAGS.IFORCEK, 1);
  EXPECT_EQ(LCASETAB.NLCASE, 2);
  EXPECT_EQ(LCASETAB.LCLOADTYP(2), 0);
  EXPECT_EQ(LCASETAB.LCNCYC(2), 100);
  EXPECT_EQ(LOADTAB.LCLOAD(2, 1, 3), -600000.0);
  EXPECT_EQ(COMBTAB.NLCOMB, 1);
  EXPECT_EQ(COMBTAB.CBNCASE(1), 2);
  EXPECT_EQ(COMBTAB.CBFAC(1, 2), 0.5);
  EXPECT_EQ(GRPSCAL.NROWS2D, 3);
  EXPECT_EQ(PILEARR.GRPIN2I(2, 2), 3);
  EXPECT_EQ(PILEARR.GRPIN2R(3, 7), 4.5);
  EXPECT_EQ(PROPIN.PLENIN(1), 60.0);
  EXPECT_EQ(PROPIN.XSNAME(1).trimmed(), "PIPE 16 X 0.500");
  EXPECT_EQ(SOILINP.NLAYIN, 2);
  EXPECT_EQ(SOILINP.KSOILIN(2), 1);
  EXPECT_EQ(SOILINP.SOILPAR(2, 2, 2), 1200.0);
  EXPECT_EQ(AXTABLES.NAXGLIST, 1);
  EXPECT_EQ(reading_lines().size(), 15u);  // the title, sections 1-10, 13, 17, 18, 19
}

// The space example in SI units: four batter piles and a vertical one in
// three layers, with the torque-curve list of the space analysis.
TEST_F(ReadInp, SpaceBatterSiExample) {
  const std::string text = example("space-batter-si");
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(GRPSCAL.IUNSYS, 2);
  EXPECT_EQ(ANLFLAGS.NDIM, 3);
  EXPECT_EQ(GRPDATA.KAXFACT, 1);
  EXPECT_EQ(CAPENVS.NENVCASE, 1);
  EXPECT_EQ(CAPENVS.ENVCOLC(9), 1);
  EXPECT_EQ(CAPENVS.ENVCOLC(11), 0);
  EXPECT_EQ(LOADTAB.LCLOAD(1, 1, 6), 100.0);
  EXPECT_EQ(LOADTAB.LCLOAD(2, 1, 9), 0.3);
  EXPECT_EQ(GRPSCAL.NROWS3D, 5);
  EXPECT_EQ(PILEARR.GRPIN3R(2, 11), 135.0);
  EXPECT_EQ(PILEARR.GRPIN3R(2, 12), 80.54);
  EXPECT_EQ(PILEARR.GRPIN3R(5, 12), 90.0);
  EXPECT_EQ(PROPIN.CSTOP(1, 1), 610.0);
  EXPECT_EQ(PROPIN.CSBOT(1, 11), 1.0633e9);
  EXPECT_EQ(SOILINP.NLAYIN, 3);
  EXPECT_EQ(SOILINP.KSOILIN(2), 4);
  EXPECT_EQ(SOILINP.SOILPAR(2, 1, 3), 32.0);
  EXPECT_EQ(TQTABLES.NTQGLIST, 1);
  EXPECT_EQ(reading_lines().size(), 16u);  // with section 14
}

// The model with every optional section reads to its end.
TEST_F(ReadInp, AllOptionsExample) {
  const std::string text = example("all-options");
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(reading_lines().size(), 23u);
}

// ---------------------------------------------------------------- bad files

struct BadCase {
  const char* what;
  std::string text;
  std::string message;  // a piece of the expected message
};

// One capacity exceeded by one, one refused code or one bad item per file.
// Every message names the file and the line.
TEST_F(ReadInp, BadFilesAreRefusedWithTheirPlace) {
  const std::string full = join(kFull);
  const std::string minimal = join(kMinimal);
  const std::string plane_ctl = "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const std::vector<BadCase> cases = {
      // Control line.
      {"NDIM 1", edit(minimal, "CONTROL LINE\n", "2 2 0", "2 1 0"),
       "model.inp, line 4: section 1 (control line), item 2 (NDIM): expected 2 (plane analysis) or 3 (space "
       "analysis), found '1'"},
      {"NDIM 4", edit(minimal, "CONTROL LINE\n", "2 2 0", "2 4 0"), "found '4'"},
      {"control item a real", edit(minimal, "CONTROL LINE\n", "2 2 0 0", "2 2 0.5 0"),
       "model.inp, line 4, col 5: section 1 (control line), item 3 (KPASSIVE): expected an integer, found "
       "'0.5'"},
      {"control line short", edit(minimal, "CONTROL LINE\n", plane_ctl, "2 2 0"),
       "section 1 (control line), item 4 (IPLATE): expected an integer, found 'PILE'"},
      // Section 2.
      {"cap increments 0", edit(full, "PILE CAP\n", "1 0 5 100", "1 0 0 100"),
       "section 2 (pile cap), group 2.6 item 3 (CAPNINC): expected an integer in 1..200, found '0'"},
      {"cap increments 201", edit(full, "PILE CAP\n", "1 0 5 100", "1 0 201 100"), "in 1..200, found '201'"},
      // Section 3.
      {"load cases 101", edit(full, "LOAD CASES\n", "1 1 2 3 0", "101 1 2 3 0"),
       "section 3 (load cases), group 3.1 item 1 (NLCASE): expected at most 100 load cases, found '101'"},
      {"DLFAC 0", edit(full, "LOAD CASES\n", "0.01 0.001 0.5 0.05", "0.01 0.001 0 0.05"),
       "section 3 (load cases), load case 1, group 3.4 item 3 (LCDLFAC): expected a value above 0, found "
       "'0'"},
      {"DLFMIN negative", edit(full, "LOAD CASES\n", "0.01 0.001 0.5 0.05", "0.01 0.001 0.5 -0.05"),
       "group 3.4 item 4 (LCDLFMIN): expected a value above 0, found '-0.05'"},
      {"DLFAC below DLFMIN", edit(full, "LOAD CASES\n", "0.01 0.001 0.5 0.05", "0.01 0.001 1e-308 0.05"),
       "model.inp, line 20: section 3 (load cases), load case 1, group 3.4 item 3 (LCDLFAC): expected at "
       "least "
       "LCDLFMIN = 0.05, found '1e-308'"},
      {"DLFAC just below DLFMIN", edit(full, "LOAD CASES\n", "0.01 0.001 0.5 0.05", "0.01 0.001 0.0499 0.05"),
       "group 3.4 item 3 (LCDLFAC): expected at least LCDLFMIN = 0.05, found '0.0499'"},
      {"LCPTFLAG 2", edit(full, "LOAD CASES\n", "2 3 1 0 0 0 1 1", "2 3 1 0 0 0 1 2"),
       "load case 1, group 3.6 item 8 (LCPTFLAG): expected 0 or 1 (load defined at a point), found '2'"},
      {"loads 101", edit(full, "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0\n", "2\n", "101\n"),
       "load case 1, group 3.10 (LCNLOAD): expected at most 100 concentrated loads in a load case, found "
       "'101'"},
      {"distributed-load rows 101", edit(full, "-200 0 0 0 0 0 3 4 0\n", "1\n", "101\n"),
       "group 3.12 (LCNDL): expected at most 100"},
      {"levels 26", edit(full, "1 1 1 2 1 1 2.0 0 0.0\n", "2\n", "26\n"),
       "group 3.14 (LCNLEV): expected at most 25"},
      {"target deflections with 12 levels",
       edit(edit(full, "LOAD CASES\n", "2 3 1 0", "2 11 1 0"), "1 1 1 2 1 1 2.0 0 0.0\n", "2\n0.5\n1.0\n",
            "12\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n"),
       "group 3.14 (LCNLEV): expected at least 13 level entries for the target-deflection option LCKFSTIFF = "
       "11, "
       "found '12'"},
      {"pushover factors 26", edit(full, "5 6 7\n", "2\n", "26\n"),
       "group 3.17 (LCNPUSH): expected at most 25"},
      {"soil-movement rows 101", edit(full, "1 0 1 0 1 0 1 0\n", "1\n", "101\n"),
       "group 3.20 (LCNSM): expected at most 100"},
      {"case item a real", edit(full, "LOAD CASES\n", "0 0 4 1 10 100 50", "0 0 4 1 10.5 100 50"),
       "load case 1, group 3.3 item 5 (LCNCYC): expected an integer, found '10.5'"},
      // Section 4.
      {"combinations 101", edit(full, "LOAD COMBINATIONS\n", "1 0 0 0 0", "101 0 0 0 0"),
       "section 4 (load combinations), group 4.1 item 1 (NLCOMB): expected at most 100 load combinations"},
      {"combination cases 101",
       edit(full, "0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 1\n", "1\n", "101\n"),
       "load combination 1, group 4.9 (CBNCASE): expected at most 100"},
      {"combination DLFAC 0", edit(full, "LOAD COMBINATIONS\n", "0.02 0.002 0.25", "0.02 0.002 0"),
       "load combination 1, group 4.4 item 3 (CBDLFAC): expected a value above 0"},
      {"combination DLFAC below DLFMIN",
       edit(full, "LOAD COMBINATIONS\n", "0.02 0.002 0.25 0.025", "0.02 0.002 0.02 0.025"),
       "load combination 1, group 4.4 item 3 (CBDLFAC): expected at least CBDLFMIN = 0.025, found '0.02'"},
      // Sections 5 and 6.
      {"distributed-load sets 2501", edit(full, "DISTRIBUTED LOAD SETS\n", "1\n", "2501\n"),
       "section 5 (distributed-load sets), group 5.1 (NDLSETS): expected at most 2500"},
      {"distributed-load points 202", edit(full, "DISTRIBUTED LOAD SETS\n1\n", "2\n", "202\n"),
       "set 1, group 5.2 (points): expected at most 201 points in a set, found '202'"},
      {"soil-movement sets 2501", edit(full, "SOIL MOVEMENT SETS\n", "1\n", "2501\n"),
       "section 6 (soil-movement sets), group 6.1 (NSMSETS): expected at most 2500"},
      {"soil-movement points 202", edit(full, "SOIL MOVEMENT SETS\n1\n", "1\n", "202\n"),
       "section 6 (soil-movement sets), set 1, group 6.2 (points): expected at most 201"},
      // Section 7.
      {"plane rows 2501", edit(full, "ARRANGEMENT\n", "2\n", "2501\n"),
       "section 7 (arrangement of pile groups), group 7.1 (NROWS2D): expected at most 2500"},
      {"space rows 2501",
       edit(edit(minimal, "CONTROL LINE\n", "2 2 0", "2 3 0"), "ARRANGEMENT\n", "0\n", "2501\n"),
       "group 7.1 (NROWS3D): expected at most 2500 rows"},
      {"connection 0", edit(full, "ARRANGEMENT\n", "2 3 1 0 0 0 1", "0 3 1 0 0 0 1"),
       "row 1 item 1 (connection): expected 1 (pinned), 2 (fixed) or 3 (rotational spring), found '0'"},
      {"connection 4", edit(full, "ARRANGEMENT\n", "1 1 1 0 0 0 1", "4 1 1 0 0 0 1"),
       "section 7 (arrangement of pile groups), row 2 item 1 (connection): expected 1 (pinned)"},
      {"number of piles a real", edit(full, "ARRANGEMENT\n", "2 3 1 0 0 0 1", "2 2.5 1 0 0 0 1"),
       "section 7 (arrangement of pile groups), row 1 item 2 (number of piles): expected an integer, found "
       "'2.5'"},
      {"a row real a text", edit(full, "ARRANGEMENT\n", "0 3.0 0.8 1.0 1.0", "0 3.0 x 1.0 1.0"),
       "row 2 item 10: expected a real number, found 'x'"},
      // Section 8.
      {"properties 51", edit(full, "PILE PROPERTIES\n", "1\n", "51\n"),
       "section 8 (pile properties), group 8.1 (NPROPIN): expected at most 50 pile properties, found '51'"},
      {"sections 20", edit(full, "PILE PROPERTIES\n", "1 2\n", "1 20\n"),
       "property 1, group 8.2 item 2 (NSECTIN): expected at most 19 sections in a pile property, found '20'"},
      {"increments 0", edit(full, "PILE PROPERTIES\n", "100 60 1", "0 60 1"),
       "property 1, group 8.3 item 1 (NINCIN): expected an integer in 1..200, found '0'"},
      {"increments 201", edit(full, "PILE PROPERTIES\n", "100 60 1", "201 60 1"), "in 1..200, found '201'"},
      {"pile length 0", edit(full, "PILE PROPERTIES\n", "100 60 1", "100 0 1"),
       "property 1, group 8.3 item 2 (PLENIN): expected a value above 0, found '0'"},
      // Section 9.
      {"cross sections 101", edit(full, "CROSS SECTIONS\n", "2\n", "101\n"),
       "section 9 (cross sections), group 9.1 (NCROSS): expected at most 100 cross sections"},
      {"rebars 101", edit(full, "CROSS SECTIONS\n", "0 0 0 0 2 0.79", "0 0 0 0 101 0.79"),
       "cross section 2, group 9.8n item 5 (number of rebars): expected at most 100 rebars"},
      {"strands 101", edit(full, "CROSS SECTIONS\n", "0 0 0 0 1 0.6", "0 0 0 0 101 0.6"),
       "cross section 2, group 9.11n item 5 (number of strands): expected at most 100"},
      {"quoted name not closed", edit(full, "CROSS SECTIONS\n", "'PIPE 24 x 0.5'", "'PIPE 24 x 0.5"),
       "cross section 1, group 9.3 (section name): expected a closing ' on the same line"},
      // Section 10.
      {"layers 21", edit(full, "SOIL LAYERS\n", "2\n", "21\n"),
       "section 10 (soil layers), group 10.1 (NLAYIN): expected at most 20 soil layers"},
      {"soil code 0", edit(full, "SOIL LAYERS\n", "1 1\n", "1 0\n"),
       "layer 1, group 10.2 item 2 (KSOILIN): expected an integer in 1..14, found '0'"},
      {"soil code 15", edit(full, "SOIL LAYERS\n", "2 1\n", "2 15\n"),
       "layer 2, group 10.2 item 2 (KSOILIN): expected an integer in 1..14, found '15'"},
      {"parameter rows 3", edit(full, "SOIL LAYERS\n", "2 9\n", "3 9\n"),
       "layer 1, group 10.4 item 1 (NPROWIN): expected at most 2 parameter rows"},
      {"parameters 11", edit(full, "SOIL LAYERS\n", "2 9\n", "2 11\n"),
       "layer 1, group 10.4 item 2 (NPARIN): expected at most 10 parameters"},
      // Indices checked after the whole file.
      {"property beyond the properties", edit(full, "ARRANGEMENT\n", "1 1 1 0 0 0 1", "1 1 2 0 0 0 1"),
       "model.inp, line 69: section 7 (arrangement of pile groups), row 2 item 3 (pile property): expected a "
       "pile property number (section 8) in 1..1, found '2'"},
      {"cross section beyond the sections", edit(full, "PILE PROPERTIES\n", "30 60 2", "30 60 3"),
       "property 1, section 2, group 8.4 item 3 (IXSIN): expected a cross-section number (section 9) in "
       "1..2, "
       "found '3'"},
      {"combination case beyond the cases", edit(full, "LOAD COMBINATIONS\n", "1 1.25", "2 1.25"),
       "load combination 1, entry 1, group 4.10 item 1 (CBCASE): expected a load case number (section 3) in "
       "1..1, found '2'"},
      {"distributed-load set beyond the sets",
       edit(full, "LOAD CASES\n", "1 1 1 2 1 1 2.0", "1 1 1 2 1 2 2.0"),
       "distributed-load row 1, group 3.13 item 6 (set along Y): expected a distributed-load set (section 5) "
       "in 1..1, found '2'"},
      {"pile range beyond the rows", edit(full, "LOAD CASES\n", "1 1 1 2 1 1 2.0", "1 1 1 3 1 1 2.0"),
       "group 3.13 item 4 (last pile): expected a pile of the arrangement table (section 7) in 1..2, found "
       "'3'"},
      {"soil-movement set beyond the sets", edit(full, "1 0 1 0 1 0 1 0\n1\n", "1.5 0 0", "1.5 2 0"),
       "soil-movement row 1, group 3.21 item 8 (set along Z): expected a soil-movement set (section 6)"},
      {"user axial curve without the section", edit(full, "ARRANGEMENT\n", "2 3 1 0 0 0 1", "2 3 1 0 51 0 1"),
       "row 1 item 5 (user axial curve): expected 0 or a user axial curve number (section 15) in 0..50, "
       "found '51'"},
      {"user axial curve negative", edit(full, "ARRANGEMENT\n", "2 3 1 0 0 0 1", "2 3 1 0 -1 0 1"),
       "row 1 item 5 (user axial curve): expected 0 or a user axial curve number"},
      {"generated axial curve beyond the list", edit(full, "ARRANGEMENT\n", "2 3 1 0 0 0 1", "2 3 1 0 0 0 2"),
       "row 1 item 7 (generated axial curve): expected 0 or an entry of the axial-curve list (section 13) in "
       "0..1, "
       "found '2'"},
      {"p-y set beyond the storage", edit(full, "ARRANGEMENT\n", "2 3 1 0 0 0 1", "2 3 1 51 0 0 1"),
       "row 1 item 4 (p-y curve set): expected a user p-y curve set (section 12) in 1..50 or -50..-1, found '51'"},
      {"negative p-y set beyond the storage, quoted as written",
       edit(full, "ARRANGEMENT\n", "2 3 1 0 0 0 1", "2 3 1 -51 0 0 1"),
       "row 1 item 4 (p-y curve set): expected a user p-y curve set (section 12) in 1..50 or -50..-1, found '-51'"},
      {"modification set beyond the storage", edit(full, "ARRANGEMENT\n", "2 3 1 0 0 0 1", "2 3 1 0 0 101 1"),
       "row 1 item 6 (p-y modification set): expected a p-y modification factor set (section 20) in 1..100"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string msg = refusal(c.text);
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    EXPECT_EQ(msg.rfind("model.inp, line ", 0), 0u) << msg;
  }
}

// 1-based number of the first line of `text`, after the line `anchor`, that
// holds `piece`.
int line_of(const std::string& text, const std::string& anchor, const std::string& piece) {
  const std::size_t a = text.find(anchor);
  const std::size_t p = text.find(piece, a == std::string::npos ? 0 : a + anchor.size());
  if (p == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
}

// Values no part of the model can use: one per file, each refused with its
// line, group and item and what the item may be. The edit replaces `old`
// (first after `anchor`) by `repl`; the message is expected on the line of
// `repl`.
TEST_F(ReadInp, ImpossibleValuesAreRefusedWithTheirPlace) {
  struct Case {
    const char* anchor;
    const char* old;
    const char* repl;
    const char* tail;  // the message after "model.inp, line L: "
  };
  const std::vector<Case> cases = {
      // Section 2: lengths of the cap, the passive-resistance model.
      {"PILE CAP\n", "10 12 3 0 99 1", "-10 12 3 0 99 1",
       "section 2 (pile cap), group 2.1 item 1 (CAPLENGTH): expected a value of 0 or more, found '-10'"},
      {"PILE CAP\n", "10 12 3 0 99 1", "10 12 -0.5 0 99 1",
       "group 2.1 item 3 (CAPTHICK): expected a value of 0"},
      {"PILE CAP\n", "1 0 5 100 200 0.5", "1 0 5 -100 200 0.5",
       "group 2.6 item 4 (CAPK50): expected a value of 0 or more, found '-100'"},
      // Sections 3 and 4: solve controls.
      {"LOAD CASES\n", "0 0 4 1 10 100 50", "0 0 -1 1 10 100 50",
       "load case 1, group 3.3 item 3 (LCNTHR): expected at least 0, found '-1'"},
      {"LOAD CASES\n", "0 0 4 1 10 100 50", "0 0 4 1 -10 100 50",
       "group 3.3 item 5 (LCNCYC): expected at least 0"},
      {"LOAD CASES\n", "0 0 4 1 10 100 50", "0 0 4 1 10 0 50",
       "load case 1, group 3.3 item 6 (LCMAXITC): expected at least 1, found '0'"},
      {"LOAD CASES\n", "0.01 0.001 0.5 0.05", "-0.01 0.001 0.5 0.05",
       "load case 1, group 3.4 item 1 (LCTOLCAP): expected a value of 0 or more, found '-0.01'"},
      {"LOAD CASES\n", "2 5 1.5 1 0.1 0.01", "2 5 1.5 1 -0.1 0.01",
       "load case 1, group 3.7 item 5 (LCTOLDEF): expected a value of 0 or more, found '-0.1'"},
      {"LOAD COMBINATIONS\n", "0 0 2 1 5 200 60", "0 0 2 1 5 200 0",
       "load combination 1, group 4.3 item 7 (CBMAXITP): expected at least 1, found '0'"},
      {"LOAD COMBINATIONS\n", "0.02 0.002 0.25", "0.02 -0.002 0.25", "group 4.4 item 2 (CBTOLLLP)"},
      {"LOAD COMBINATIONS\n", "0.9 0.75 5", "0 0.75 5",
       "load combination 1, group 4.6 item 1 (CBBENDRF): expected a value above 0, found '0'"},
      // Sections 5 and 6: set depths from the top down.
      {"DISTRIBUTED LOAD SETS\n", "20 5.5", "-20 5.5",
       "section 5 (distributed-load sets), set 1, point 2, group 5.3 item 1 (depth): expected a depth at or "
       "below "
       "that of the point before (0), found '-20'"},
      // Section 7: piles, springs, multipliers.
      {"ARRANGEMENT\n", "2 3 1 0 0 0 1", "2 -3 1 0 0 0 1",
       "section 7 (arrangement of pile groups), row 1 item 2 (number of piles): expected at least 0, found "
       "'-3'"},
      {"ARRANGEMENT\n", "1e5 3.0 0.8 1.0 1.0", "-1e5 3.0 0.8 1.0 1.0",
       "row 1 item 8 (rotational spring): expected a value of 0 or more, found '-100000'"},
      {"ARRANGEMENT\n", "0 3.0 0.8 1.0 1.0", "0 3.0 -0.8 1.0 1.0", "row 2 item 10 (p-multiplier)"},
      {"ARRANGEMENT\n", "1e5 3.0 0.8 1.0 1.0", "1e5 3.0 0.8 0 1.0",
       "row 1 item 11 (y-multiplier): expected a value above 0, found '0'"},
      // Section 8: pile type, sections.
      {"PILE PROPERTIES\n", "100 60 1", "100 60 3",
       "property 1, group 8.3 item 3 (IPTYPEIN): expected 1 (driven pile) or 2 (drilled shaft), found '3'"},
      {"PILE PROPERTIES\n", "30 60 2", "30 20 2",
       "property 1, section 2, group 8.4 item 2 (XBOTIN): expected a section bottom at or below its top "
       "(30), "
       "found '20'"},
      {"PILE PROPERTIES\n", "0 30 1", "-5 30 1",
       "section 1, group 8.4 item 1 (XTOPIN): expected a value of 0"},
      // Section 9: dimensions, area, stiffness, modulus.
      {"CROSS SECTIONS\n", "24 23 0 0 0 0 0 0", "0 23 0 0 0 0 0 0",
       "cross section 1, group 9.4 item 1 (diameter): expected a value of at least 9.999999747378752e-06 in (the single-precision 1e-05): below it the p-y "
       "curves and the bending stresses take the top diameter of the pile's last section in its place, found '0'"},
      {"CROSS SECTIONS\n", "24 23 0 0 0 0 0 0", "24 -23 0 0 0 0 0 0",
       "cross section 1, group 9.4 item 2 (internal diameter): expected a value of 0 or more"},
      {"CROSS SECTIONS\n", "11.5e6 36.9 2549", "11.5e6 -36.9 2549",
       "cross section 1, group 9.5 item 2 (area): expected a value above 0, found '-36.9'"},
      {"CROSS SECTIONS\n", "5e5 29e6 0 75.4 1", "5e5 0 0 75.4 1",
       "cross section 1, group 9.5 item 9 (E): expected a value above 0, found '0'"},
      {"CROSS SECTIONS\n", "11.5e6 30 2000 2000", "11.5e6 30 0 2000",
       "cross section 1, group 9.7 item 3 (Iz): expected a value of at least 1.000000013351432e-10 in^4 (the "
       "single-precision 1e-10): below it the model puts a solid bar's 0.0491 D^4 in its place, found '0'"},
      {"CROSS SECTIONS\n", "11.5e6 30 2000 2000", "11.5e6 30 1e-20 2000",
       "cross section 1, group 9.7 item 3 (Iz): expected a value of at least 1.000000013351432e-10 in^4"},
      {"CROSS SECTIONS\n", "12 0 0 0.5 1 0", "12 0 0 -0.5 1 0", "group 9.8 item 4 (XSTHICK)"},
      // Values the model forms from a section: finite, rigidities above 0.
      {"CROSS SECTIONS\n", "24 452 16286", "1e-300 452 16286",
       "cross section 2, group 9.4n item 1 (diameter): expected a value of at least 9.999999747378752e-06 in (the single-precision 1e-05): below it the p-y "
       "curves and the bending stresses take the top diameter of the pile's last section in its place, found '1e-300'"},
      {"CROSS SECTIONS\n", "24 452 16286", "1e80 452 16286",
       "cross section 2, group 9.4n item 1 (diameter): expected a diameter from which finite, non-vanishing "
       "section values follow (the solid section's second moment 0.0491 D^4 in internal units is inf), found "
       "'1e+80'"},
      {"CROSS SECTIONS\n", "11.5e6 30 2000 2000 0 4000 8e6 4e5 29e6",
       "11.5e6 30 2000 2000 0 4000 8e6 4e5 1e306",
       "cross section 1, group 9.7 item 3 (Iz): expected values whose rigidity E Iz is finite and above 0 (E "
       "= "
       "1e+306, E Iz = inf), found '2000'"},
      {"CROSS SECTIONS\n", "11.5e6 36.9 2549 2549 0 5098 1e7 5e5 29e6",
       "11.5e-200 1e-200 2549 2549 0 5098 1e7 5e5 1e-200",
       "cross section 1, group 9.5 item 2 (area): expected values whose rigidity E A is finite and above 0 "
       "(E = "
       "1e-200, E A = 0), found '1e-200'"},
      {"CROSS SECTIONS\n", "11.5e6 36.9 2549 2549 0 5098 1e7 5e5 29e6",
       "11.5e6 36.9 2549 2549 0 5098 1e308 5e5 1e-10",
       "cross section 1, group 9.5 item 7 (Mn): expected values whose curvature at the moment capacity Mn / "
       "(E Iz) "
       "is finite, found '1e+308'"},
      {"CROSS SECTIONS\n", "24 452 16286", "-24 452 16286",
       "cross section 2, group 9.4n item 1 (diameter): expected a value of at least 9.999999747378752e-06 in (the single-precision 1e-05): below it the p-y "
       "curves and the bending stresses take the top diameter of the pile's last section in its place, found '-24'"},
      {"CROSS SECTIONS\n", "0 4000 0 0 29e6", "0 -4000 0 0 29e6",
       "cross section 2, group 9.6n item 2 (material value): expected a value of 0 or more, found '-4000'"},
      {"CROSS SECTIONS\n", "1 0.79 5 0 1.0", "1 0.79 5 0 -1.0",
       "cross section 2, rebar 1, group 9.10n item 5 (diameter): expected a value of 0 or more"},
      // Section 10: the profile and the soil parameters.
      {"SOIL LAYERS\n", "0 20\n", "20 0\n",
       "section 10 (soil layers), layer 1, group 10.3 item 2 (XBIN): expected a layer bottom below its top "
       "(20), "
       "found '0'"},
      {"SOIL LAYERS\n", "0 20\n", "0 0\n",
       "layer 1, group 10.3 item 2 (XBIN): expected a layer bottom below its top"},
      {"SOIL LAYERS\n", "20 80\n", "10 80\n",
       "layer 2, group 10.3 item 1 (XTIN): expected a layer top at or below the bottom of layer 1 (20), "
       "found '10'"},
      {"SOIL LAYERS\n", "60 500 0 0 0 0.02", "-60 500 0 0 0 0.02",
       "layer 1, row 1, group 10.5 item 1 (unit weight): expected a value of 0 or more, found '-60'"},
      {"SOIL LAYERS\n", "62 600 0 0", "62 -600 0 0",
       "layer 1, row 2, group 10.5 item 2 (cohesion): expected a value of 0 or more, found '-600'"},
      {"SOIL LAYERS\n", "60 500 0 0 0 0.02", "60 500 90 0 0 0.02",
       "layer 1, row 1, group 10.5 item 3 (friction angle): expected an angle below 90 degrees, found '90'"},
      {"SOIL LAYERS\n", "60 500 0 0 0 0.02", "60 500 0 -1 0 0.02", "row 1, group 10.5 item 4 (k)"},
      {"SOIL LAYERS\n", "62 600 0 0 0 0.01 0.5 0 0", "62 600 0 0 0 0.01 0.5 0 -1",
       "layer 1, row 2, group 10.5 item 9 (tip resistance): expected a value of 0 or more, found '-1'"},
  };
  const std::string full = join(kFull);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repl);
    const std::string text = edit(full, c.anchor, c.old, c.repl);
    const int line = line_of(text, c.anchor, c.repl);
    const std::string msg = refusal(text);
    EXPECT_EQ(msg.rfind("model.inp, line " + std::to_string(line) + ": ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.tail), std::string::npos) << msg;
  }
}

// Switches and values to which no part of the model gives a meaning, refused
// when the file is read with the line, group and item at fault: the loading
// type (static 1, cyclic 0), a negative estimation option, moment-curvature
// points whose curvature does not increase (section 17 and 18 lists).
TEST_F(ReadInp, ValuesWithoutAMeaningAreRefusedAtReadTime) {
  struct Case {
    const char* anchor;
    const char* old;
    const char* repl;
    const char* at;  // the piece of `repl` on the line the refusal names
    const char* tail;
  };
  const std::string set17 = "1\n1 1\n100\n0 3\n0 0\n500 1e-5\n600 0.5e-5\n";
  const std::string set17eq = "1\n1 1\n100\n0 3\n0 0\n500 1e-5\n600 1e-5\n";
  const std::string item18 = "1\n0 1\n100\n0\n0 2\n0 0\n10 0\n";
  const std::vector<Case> cases = {
      {"LOAD CASES\n", "0 0 4 1 10 100 50", "0 0 4 2 10 100 50", "0 0 4 2 10 100 50",
       "load case 1, group 3.3 item 4 (LCLOADTYP): expected 0 (cyclic loading) or 1 (static loading), found '2'; "
       "lines counted before: NLCASE = 1 at line 17 (load cases)"},
      {"LOAD COMBINATIONS\n", "0 0 2 1 5 200 60", "0 0 2 -1 5 200 60", "0 0 2 -1 5 200 60",
       "load combination 1, group 4.3 item 4 (CBLOADTYP): expected 0 (cyclic loading) or 1 (static loading), "
       "found '-1'"},
      {"LOAD CASES\n", "2 3 1 0 0 0 1 1", "2 -1 1 0 0 0 1 1", "2 -1 1 0 0 0 1 1",
       "load case 1, group 3.6 item 2 (LCKFSTIFF): expected at least 0, found '-1'"},
      {"MOMENT-CURVATURE SETS\n", "0\n", set17.c_str(), "600 0.5e-5",
       "section 17 (user moment-curvature sets), set 1, curve 1, point 3, group 17.5 item 2 (curvature): "
       "expected a curvature greater than that of point 2 (1e-05), found '5e-06'"},
      {"MOMENT-CURVATURE SETS\n", "0\n", set17eq.c_str(), "600 1e-5",
       "point 3, group 17.5 item 2 (curvature): expected a curvature greater than that of point 2 (1e-05), "
       "found '1e-05'"},
      {"NONLINEAR CURVES\n", "0\n", item18.c_str(), "10 0",
       "section 18 (moment-curvature curves of the nonlinear cross sections), item 1 about z, curve 1, point 2, "
       "group h item 2 (curvature): expected a curvature greater than that of point 1 (0), found '0'"},
  };
  const std::string full = join(kFull);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repl);
    const std::string text = edit(full, c.anchor, c.old, c.repl);
    const int line = line_of(text, c.anchor, c.at);
    const std::string msg = refusal(text);
    EXPECT_EQ(msg.rfind("model.inp, line " + std::to_string(line) + ": ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.tail), std::string::npos) << msg;
  }
}

// One edit of a model and what reading it gives: the first `old` after
// `anchor` becomes `repl`; the file is refused with `tail` in the message,
// on the line of `repl` or on `line` when that is given, or read ("" tail).
struct EditCase {
  const char* anchor;
  const char* old;
  const char* repl;
  const char* tail;  // "" accepted
  int line = 0;      // the line refused, when not that of `repl`
};

void ReadInp::expect_edits(const std::string& base, const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.repl);
    const std::string text = edit(base, c.anchor, c.old, c.repl);
    const std::string msg = refusal(text);
    if (*c.tail == '\0') {
      EXPECT_EQ(msg, "");
      continue;
    }
    const int line = c.line != 0 ? c.line : line_of(text, c.anchor, c.repl);
    EXPECT_EQ(msg.rfind("model.inp, line " + std::to_string(line) + ": ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.tail), std::string::npos) << msg;
  }
}

// A space model of two vertical piles under a 4 by 4 cap that is a plate
// (IPLATE 2, plate record on line 7), heads at Y = Z = -1.2 and 1.2.
std::string space_plate_model() {
  std::string text = edit(join(kMinimal), "CONTROL LINE\n", "2 2 0 0", "2 3 0 2");
  text = edit(text, "PILE CAP\n", "0 0 0 0 0 0\n", "4 4 1.2 0 0 0\n0 0 4 4 2.5e7 0.2\n");
  text = edit(text, "ARRANGEMENT\n", "0\n",
              "2\n2 2 1 0 0 0 0 0 0 0\n0 0 1 1 1 1 1\n0 -1.2 -1.2 0 90 0 0.5\n"
              "2 2 1 0 0 0 0 0 0 0\n0 0 1 1 1 1 1\n0 1.2 1.2 0 90 0 0.5\n");
  text = edit(text, "PILE PROPERTIES\n", "0\n", "1\n1 0\n10 20 2\n");
  return edit(text, "SOIL LAYERS\n", "AXIAL CURVE LIST\n0\n", "AXIAL CURVE LIST\n0\nTORQUE CURVE LIST\n0\n");
}

// The plate of a space model: a cap with a plan and a thickness, a Young's
// modulus above 0 and a Poisson's ratio of an isotropic material; and two
// rows that put two piles into one place (a copied line), naming both rows.
// A battered pair sharing a head, Poisson's ratios just inside the range and
// a plane model's plate record with no thickness are accepted.
TEST_F(ReadInp, PlateValuesAndCopiedRowsAreRefusedAtReadTime) {
  using Case = EditCase;
  const std::vector<Case> cases = {
      {"PILE CAP\n", "4 4 1.2 0 0 0", "4 4 0 0 0 0",
       "section 2 (pile cap), group 2.1 item 3 (CAPTHICK): expected a value above 0 for the plate model of the "
       "cap (IPLATE = 2), found '0'"},
      {"PILE CAP\n", "4 4 1.2 0 0 0", "0 4 1.2 0 0 0", "group 2.1 item 1 (CAPLENGTH): expected a value above 0"},
      {"PILE CAP\n", "4 4 2.5e7 0.2", "4 4 -2.5E7 0.2",
       "section 2 (pile cap), group 2.7 item 5 (PLATEMAT1): expected a value above 0, found '-2.5e+07'"},
      {"PILE CAP\n", "4 4 2.5e7 0.2", "4 4 0 0.2", "group 2.7 item 5 (PLATEMAT1): expected a value above 0"},
      {"PILE CAP\n", "4 4 2.5e7 0.2", "4 4 2.5e7 0.6",
       "section 2 (pile cap), group 2.7 item 6 (PLATEMAT2): expected a Poisson's ratio above -1 and below 0.5, "
       "found '0.6'"},
      {"PILE CAP\n", "4 4 2.5e7 0.2", "4 4 2.5e7 0.5", "(PLATEMAT2): expected a Poisson's ratio above -1"},
      {"PILE CAP\n", "4 4 2.5e7 0.2", "4 4 2.5e7 -1", "(PLATEMAT2): expected a Poisson's ratio above -1"},
      {"PILE CAP\n", "4 4 2.5e7 0.2", "4 4 2.5e7 0.49", ""},
      {"PILE CAP\n", "4 4 2.5e7 0.2", "4 4 2.5e7 -0.99", ""},
      {"ARRANGEMENT\n", "0 1.2 1.2 0 90 0 0.5", "0 -1.2 -1.2 0 90 0 0.5",
       "section 7 (arrangement of pile groups), row 2: expected a head (CorX, CorY, CorZ) or angles (ALPHA, "
       "BETA, THETA) other than those of row 1 (line 20): two piles cannot stand in one place, found "
       "'0, -1.2, -1.2, 0, 90, 0'",
       23},
      {"ARRANGEMENT\n", "0 1.2 1.2 0 90 0 0.5", "0 -1.2 -1.2 0 80 0 0.5", ""},
  };
  const std::string base = space_plate_model();
  ASSERT_EQ(line_of(base, "ARRANGEMENT\n", "0 -1.2 -1.2 0 90 0 0.5"), 20);
  expect_edits(base, cases);
  // The plane analysis has no plate: its record is read and not checked.
  std::string plane = edit(base, "CONTROL LINE\n", "2 3 0 2", "2 2 0 2");
  plane = edit(plane, "PILE CAP\n", "4 4 1.2 0 0 0\n0 0 4 4 2.5e7 0.2", "4 4 0 0 0 0\n0 0 0 0 0 0.7");
  plane = edit(plane, "ARRANGEMENT\n", "2\n2 2 1 0 0 0 0 0 0 0\n0 0 1 1 1 1 1\n0 -1.2 -1.2 0 90 0 0.5\n",
               "1\n2 2 1 0 0 0 0\n0 0 1 1 1\n0 0 0 0\n");
  plane = edit(plane, "ARRANGEMENT\n", "2 2 1 0 0 0 0 0 0 0\n0 0 1 1 1 1 1\n0 1.2 1.2 0 90 0 0.5\n", "");
  plane = edit(plane, "AXIAL CURVE LIST\n", "TORQUE CURVE LIST\n0\n", "");
  EXPECT_EQ(refusal(plane), "");
}

// A plate switch in a plane model is read and changes nothing: the run goes
// on, with a warning on the runtime log and in the run's warning list (which
// the command shows on stderr), naming the file and the control line.
TEST_F(ReadInp, PlateSwitchOfAPlaneModelIsWarnedOf) {
  const std::string text = join(kFull);
  ASSERT_EQ(run(text), 0);
  const std::string w =
      "model.inp, line 4: section 1 (control line) item 4: IPLATE = 1 in a plane model (NDIM = 2): the plate "
      "model applies to space models only; the cap is analysed as rigid and no plate file is written";
  const std::vector<std::string> log = read_lines("runtime.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "     ** WARNING ** " + w), log.end());
  ASSERT_FALSE(RUNSTATE.WARNINGS.empty());
  EXPECT_EQ(RUNSTATE.WARNINGS.front(), w);
  // A space model with a plate: no such warning.
  ASSERT_EQ(run(space_plate_model()), 0);
  EXPECT_TRUE(RUNSTATE.WARNINGS.empty());
}

// An embedded cap whose options apply no passive resistance (KPASSIVE 2 or
// more with STIFFPATH 0, whose load term is zero, or a STIFFPATH other than
// 0 and 1, which forms none) is read and run; a warning on the runtime log
// and in the run's warning list names the group's line, the combination
// and what applies the resistance. The options that apply it warn of
// nothing.
TEST_F(ReadInp, EmbeddedCapWithoutPassiveResistanceIsWarnedOf) {
  struct Case {
    const char* kpassive;
    const char* groups;   // groups 2.5 or 2.6 after group 2.1
    const char* warning;  // "" when none
  };
  const std::string tail =
      " applies no passive resistance to the embedded cap: KPASSIVE 1 applies it as an equivalent lateral "
      "load, "
      "STIFFPATH 1 as equivalent lateral springs";
  const std::vector<Case> cases = {
      {"2", "0 2\n", "group 2.5 item 1: STIFFPATH = 0 with KPASSIVE = 2"},
      {"2", "2 2\n", "group 2.5 item 1: STIFFPATH = 2 with KPASSIVE = 2"},
      {"2", "-1 2\n", "group 2.5 item 1: STIFFPATH = -1 with KPASSIVE = 2"},
      {"3", "0 0 2 0 0 0\n", "group 2.6 item 1: STIFFPATH = 0 with KPASSIVE = 3"},
      {"4", "0 1 2 0 0 0\n", "group 2.6 item 1: STIFFPATH = 0 with KPASSIVE = 4"},
      {"2", "1 2\n", ""},
      {"4", "1 0 2 0 0 0\n", ""},
      {"1", "", ""},
      {"0", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("KPASSIVE ") + c.kpassive + ", " + c.groups);
    std::string text =
        edit(join(kMinimal), "CONTROL LINE\n", "2 2 0 0", std::string("2 2 ") + c.kpassive + " 0");
    text = edit(text, "PILE CAP\n", "0 0 0 0 0 0\n", std::string("0 0 0 0 0 0\n") + c.groups);
    ASSERT_EQ(run(text), 0);
    if (*c.warning == '\0') {
      EXPECT_TRUE(RUNSTATE.WARNINGS.empty());
      continue;
    }
    const std::string w = std::string("model.inp, line 7: section 2 (pile cap), ") + c.warning + tail;
    ASSERT_EQ(RUNSTATE.WARNINGS.size(), 1u);
    EXPECT_EQ(RUNSTATE.WARNINGS.front(), w);
    const std::vector<std::string> log = read_lines("runtime.log");
    EXPECT_NE(std::find(log.begin(), log.end(), "     ** WARNING ** " + w), log.end());
  }
}

// A count that does not match the lines after it makes the reader fail
// later, elsewhere: the message names the counts read last, with their
// values and lines, so the user finds the wrong one. One row too few counted
// in section 7 fails in section 8; a level list counted 3 with 2 entries
// fails two groups on; a space model whose torque-curve list (section 14)
// is left out reads the section 17 header and count as that list.
TEST_F(ReadInp, LateFailuresNameTheCountsBeforeThem) {
  struct Case {
    std::string text;
    const char* count;  // "NAME = v" of the count at fault
    const char* at;     // the piece of the text on the count's line (after "anchor")
    const char* anchor;
    const char* things;
  };
  std::string rows = edit(join(kFull), "ARRANGEMENT\n", "2\n", "1\n");
  std::string levels = edit(join(kFull), "LOAD CASES\n", "2\n0.5\n1.0\n", "3\n0.5\n1.0\n");
  std::string torque = edit(space_plate_model(), "AXIAL CURVE LIST\n", "TORQUE CURVE LIST\n0\n", "");
  const std::vector<Case> cases = {
      {rows, "NROWS2D = 1", "1\n", "ARRANGEMENT\n", "rows in the arrangement table"},
      {levels, "LCNLEV = 3", "3\n0.5", "LOAD CASES\n", "entries in a level list"},
      {torque, "NTQGLIST = 0", "0\n", "MOMENT-CURVATURE SETS\n", "entries in a curve-generation list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string msg = refusal(c.text);
    ASSERT_NE(msg, "");
    const std::string named = std::string(c.count) + " at line " + std::to_string(line_of(c.text, c.anchor, c.at)) +
                              " (" + c.things + ")";
    EXPECT_NE(msg.find("; lines counted before: "), std::string::npos) << msg;
    EXPECT_NE(msg.find(named), std::string::npos) << msg << "\n" << named;
  }
}

// What a part of the model gives a meaning is still read: zero springs,
// multipliers and soil parameters (estimates), a gap between two soil layers
// (no soil there), a section of no length, a negative scale factor and
// equivalent cap diameter (not used), the open unit system.
TEST_F(ReadInp, ValuesWithAMeaningAreAccepted) {
  std::string text = join(kFull);
  text = edit(text, "ARRANGEMENT\n", "1e5 3.0 0.8 1.0 1.0", "0 0 0 1.0 -1.0");
  text = edit(text, "SOIL LAYERS\n", "20 80\n", "25 80\n");
  text = edit(text, "SOIL LAYERS\n", "60 500 0 0 0 0.02 0.5 0 0", "0 0 0 0 0 0 0 0 0");
  text = edit(text, "PILE PROPERTIES\n", "30 60 2", "30 30 2");
  text = edit(text, "LOAD CASES\n", "2 5 1.5 1", "2 5 -1.5 1");
  text = edit(text, "PILE CAP\n", "10 12 3 0 99 1", "0 0 0 -1 99 1");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(SOILINP.XTIN(2), 25.0);
  EXPECT_EQ(PILEARR.GRPIN2R(1, 5), -1.0);
  EXPECT_EQ(LCASEDBL.LCSCALE(1), -1.5);
}

// The checks that look at the whole model draw their lines where the
// analysis does. The full model's piles are 60 long with depths adjusted for
// batter (10 degrees): their nodes reach X = 60 cos 10 = 59.088, so a
// profile down to 59.09 holds them and one down to 59.08 does not. Two rows
// at one head are refused only with one batter angle too (a battered pair
// is a model); an internal diameter just below the diameter is a pipe.
TEST_F(ReadInp, WholeModelChecksDrawTheLineWhereTheAnalysisDoes) {
  using Case = EditCase;
  const std::vector<Case> cases = {
      {"SOIL LAYERS\n", "20 80\n", "20 59.09\n", ""},
      {"SOIL LAYERS\n", "20 80\n", "20 59.08\n",
       "section 7 (arrangement of pile groups), row 1 item 13 (X of the pile head): expected a pile that "
       "ends "
       "within the soil profile: the pile of pile property 1 (line 75), 60 long, reaches X = 59.0885",
       68},
      {"ARRANGEMENT\n", "0 4 -10 0", "0 -4 -10 0", ""},
      {"ARRANGEMENT\n", "0 4 -10 0", "0 -4 10 0",
       "row 2: expected a head (X, Y) or batter angle (ALPHA) other than those of row 1 (line 68)", 71},
      {"CROSS SECTIONS\n", "24 23 0", "24 23.999 0", ""},
      {"CROSS SECTIONS\n", "20 19 0", "20 20.5 0",
       "cross section 1, group 9.6 item 2 (internal diameter): expected an internal diameter below the "
       "diameter "
       "(20), or 0 for none, found '20.5'"},
  };
  const std::string full = join(kFull);
  ASSERT_EQ(line_of(full, "PILE PROPERTIES\n", "100 60 1"), 75);
  ASSERT_EQ(line_of(full, "ARRANGEMENT\n", "0 -4 10 0"), 68);
  expect_edits(full, cases);
}

// Items beyond a group on its last line are skipped and reported once per
// line in the runtime log; the run goes on. A decimal comma in a soil
// parameter row of 9 reads "0,02" as two items: the row's items shift and
// the last one falls off the line. A section name with a blank, unquoted,
// loses its second word the same way.
TEST_F(ReadInp, ItemsBeyondAGroupAreReportedOnce) {
  std::string text =
      edit(join(kFull), "SOIL LAYERS\n", "60 500 0 0 0 0.02 0.5 0 0", "60 500 0 0 0 0,02 0.5 0 0");
  text = edit(text, "PILE PROPERTIES\n", "100 60 1", "100 60 1 7 8");
  const int soil_line = line_of(text, "SOIL LAYERS\n", "0,02");
  const int prop_line = line_of(text, "PILE PROPERTIES\n", "100 60 1 7 8");
  // The model's unquoted section name "CONCRETE 24" keeps its first word.
  const int name_line = line_of(text, "CROSS SECTIONS\n", "CONCRETE 24");
  ASSERT_EQ(run(text), 0);
  EXPECT_EQ(SOILINP.SOILPAR(1, 1, 6), 0.0);  // "0" of "0,02"
  EXPECT_EQ(SOILINP.SOILPAR(1, 1, 7), 2.0);  // "02"
  EXPECT_EQ(SOILINP.SOILPAR(1, 1, 9), 0.0);
  std::vector<std::string> warnings;
  for (const std::string& l : read_lines("runtime.log"))
    if (l.find("beyond") != std::string::npos) warnings.push_back(l);
  const std::vector<std::string> expected = {
      "     ** WARNING ** model.inp, line " + std::to_string(prop_line) +
          ": 2 items beyond the 3 expected were ignored",
      "     ** WARNING ** model.inp, line " + std::to_string(name_line) +
          ": 1 item beyond the 1 expected was ignored",
      "     ** WARNING ** model.inp, line " + std::to_string(soil_line) +
          ": 1 item beyond the 9 expected was ignored",
  };
  EXPECT_EQ(warnings, expected);
  // The same warnings are kept for the command to show, without the prefix.
  std::vector<std::string> kept;
  for (const std::string& w : RUNSTATE.WARNINGS)
    if (w.find("beyond") != std::string::npos) kept.push_back("     ** WARNING ** " + w);
  EXPECT_EQ(kept, expected);
}

// A real where row 3 of the arrangement table has an integer, on line 57,
// column 12, deep in a file: the whole message, with the place and the
// counts read before it.
TEST_F(ReadInp, RealInAnArrangementRow) {
  // Rows 1 to 3 follow the count on line 16; a pile cap with one discarded
  // list of 32 values adds 34 lines before them.
  std::string rows = "3\n";
  // (two piles in one place are refused: the rows stand at Y = 1 and 2)
  for (int r = 1; r <= 2; ++r) rows += "1 1 0 0 0 0 0\n0 0 1 1 1\n0 " + std::to_string(r) + " 0 0\n";
  rows += "1" + std::string(10, ' ') + "2.5 0 0 0 0 0\n0 0 1 1 1\n0 0 0 0\n";
  std::string text = edit(join(kMinimal), "ARRANGEMENT\n", "0\n", rows);
  std::string list = "0 0 0 0 0 1\n1\n32\n";
  for (int k = 1; k <= 32; ++k) list += "0.0\n";
  text = edit(text, "PILE CAP\n", "0 0 0 0 0 0\n", list);
  EXPECT_EQ(
      refusal(text),
      "model.inp, line 57, col 12: section 7 (arrangement of pile groups), row 3 item 2 (number of piles): "
      "expected an integer, found '2.5'; lines counted before: NROWS2D = 3 at line 50 (rows in the "
      "arrangement table), NSMSETS = 0 at line 48 (soil-movement sets), NDLSETS = 0 at line 46 "
      "(distributed-load sets)");
}

// An empty file, a binary file and a file of one title: each refused, the
// message printable.
TEST_F(ReadInp, EmptyAndBinaryFiles) {
  // An end of file is reported on the last line the file has.
  EXPECT_EQ(refusal(""), "model.inp: title line 1: expected a line of text, found the end of the file");
  EXPECT_EQ(refusal("ONLY ONE TITLE\n"),
            "model.inp, line 1: title line 2: expected a line of text, found the end of the file");
  EXPECT_EQ(
      refusal("T1\nT2\n"),
      "model.inp, line 2: section 1 (control line), header line: expected a line of text, found the end "
      "of the file");

  std::string binary;
  for (int k = 0; k < 4096; ++k) binary += static_cast<char>((k * 37 + 11) % 256);
  const std::string msg = refusal(binary);
  EXPECT_EQ(msg.rfind("model.inp, line ", 0), 0u) << msg;
  for (const char ch : msg) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << static_cast<int>(ch);
}

// The full model cut after every line: each cut is refused with the place of
// the first missing line (its section, or the title), never a crash.
TEST_F(ReadInp, FileCutAfterEveryLine) {
  for (std::size_t n = 0; n < kFull.size(); ++n) {
    SCOPED_TRACE("lines kept: " + std::to_string(n));
    const std::string msg = refusal(join(kFull, n));
    const int sec = kFull[n].section;
    const std::string where = sec == 0 ? "title line " : "section " + std::to_string(sec) + " (";
    EXPECT_NE(msg.find(where), std::string::npos) << msg;
    EXPECT_NE(msg.find("found the end of the file"), std::string::npos) << msg;
    // The end of the file is reported on its last line.
    if (n > 0) {
      EXPECT_EQ(msg.rfind("model.inp, line " + std::to_string(n) + ":", 0), 0u) << msg;
    }
  }
  EXPECT_EQ(refusal(join(kFull)), "");
}


// A case with estimation or target levels may prescribe a degree of freedom
// at 0 only: its levels scale the cap loads, not the displacement. The full
// model's case 1 (LCKFSTIFF 3) with the plane's pairs 1 and 3 prescribed and
// pair 1 at 0.01 is refused on the line of its displacements; without levels,
// skipped, or with pair 1 a load, it is read.
TEST_F(ReadInp, LevelsHoldAPrescribedDisplacementAtZero) {
  // Case 1 prescribes pairs 1 and 3, so it leaves the combination, which
  // may not name a case with a prescribed displacement.
  std::string held = edit(join(kFull), "LOAD CASES\n", "1 1 1 0 0 0", "0 1 0 1 1 1");
  held = edit(held, "LOAD CASES\n", "0.01 500 0.001 0 0 0", "0.01 500 0 0 0 0");
  held = edit(held, "LOAD COMBINATIONS\n", "\n1\n1 1.25\n", "\n0\n");
  const int line = line_of(held, "LOAD CASES\n", "0.01 500 0 0 0 0");
  ASSERT_GT(line, 0);
  const std::vector<EditCase> cases = {
      {"LOAD CASES\n", "2 3 1 0 0 0 1 1", "2 3 1 0 0 0 1 1",
       "load case 1, group 3.16 (PTDISP) item 1 (PTDISP): expected 0 for a prescribed degree of freedom "
       "(PTKIND 0) of a case with the pile-cap stiffness option LCKFSTIFF = 3: its levels scale the cap loads, "
       "and a prescribed displacement would act in full at every level, found '0.01'",
       line},
      {"LOAD CASES\n", "0.01 500 0 0 0 0", "0 500 -1e-300 0 0 0", "group 3.16 (PTDISP) item 3 (PTDISP): expected 0",
       line},
      {"LOAD CASES\n", "2 3 1 0 0 0 1 1", "2 0 1 0 0 0 1 1", ""},
      {"LOAD CASES\n", "2 5 1.5 1 0.1 0.01 1 0 1 1 4", "2 5 1.5 1 0.1 0.01 1 1 1 1 4", ""},
      {"LOAD CASES\n", "0 1 0 1 1 1\n", "1 1 0 1 1 1\n", ""},
  };
  expect_edits(held, cases);
}

}  // namespace
}  // namespace klova
