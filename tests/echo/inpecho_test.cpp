// INPECHO: the echo of the example models against golden files written by
// hand from the line formats (heading and TABLES B to E), the heading and
// option lines, and the frame's order and end marker.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "model/blocks.hpp"
#include "model/runstate.hpp"
#include "model/workarrays.hpp"
#include "runctl/rundir_fixture.hpp"
#include "runctl/rundrv.hpp"
#include "runctl/steps.hpp"

namespace klova {
namespace {

std::vector<std::string> golden(const std::string& name) {
  std::ifstream in(std::string(KLOVA_TESTDATA) + "/echo/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::string> v;
  std::string line;
  while (std::getline(in, line)) v.push_back(line);
  return v;
}

// ------------------------------------------------------------ example models

class EchoExample : public test::RunDir {
 protected:
  // Runs the example in its own directory and compares its echo, from the
  // first line the echo step writes, with the golden lines.
  void check(const std::string& name) {
    copy_example(name, name);
    std::filesystem::current_path(name);
    int code = 0;
    RUNDRV(code);
    ASSERT_NE(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED) << RUNSTATE.ERRMSG.trimmed();
    const std::vector<std::string> echo = read_lines(name + ".echo");
    const std::vector<std::string> want = golden(name + ".golden");
    ASSERT_GT(want.size(), 7u);
    // The golden starts with the six blank lines before the heading line.
    auto at = std::find(echo.begin(), echo.end(), want[6]);
    ASSERT_NE(at, echo.end()) << "no heading line in the echo";
    ASSERT_GE(at - echo.begin(), 6);
    const std::size_t first = static_cast<std::size_t>(at - echo.begin()) - 6;
    ASSERT_GE(echo.size(), first + want.size()) << "the echo ends early";
    for (std::size_t k = 0; k < want.size(); ++k)
      ASSERT_EQ(echo[first + k], want[k]) << name << ": golden line " << k + 1;
    std::filesystem::current_path("..");
  }
};

TEST_F(EchoExample, PlaneSoftClayMatchesTheGolden) {
  check("plane-soft-clay");
  // The derived model data of the same run (the work arrays are released
  // at its end): three piles, the cap top 3 ft above the heads (internal
  // inches), the plane cap width as entered.
  EXPECT_EQ(GRPSCAL.NGROUP, 3);
  EXPECT_EQ(CAPOPTS.CAPTOPX, -36.0);
  EXPECT_EQ(GRPDATA.CAPWIDTH, 120.0);
  EXPECT_EQ(GRPSCAL.PIVAL, std::numbers::pi);
}

TEST_F(EchoExample, SpaceBatterSiMatchesTheGolden) {
  check("space-batter-si");
  // Space: the cap width the p-y criteria use is the diagonal of the 4 m by
  // 4 m cap; the batter angles are held in radians.
  EXPECT_EQ(GRPSCAL.NGROUP, 5);
  EXPECT_DOUBLE_EQ(GRPDATA.CAPWIDTH, std::sqrt(32.0));
  EXPECT_EQ(CAPOPTS.CAPTOPX, -1.2);
  EXPECT_EQ(CAPOPTS.CAPTHKCP, 1.2);
}

// ------------------------------------------------------------ heading and frame

class EchoFrame : public test::EchoUnit {
 protected:
  // Runs INPECHO on the model set so far (no case, pile, property or layer
  // unless the test adds them) and returns the echo.
  std::vector<std::string> run() {
    TITLES.TITLE1.assign("A MODEL TITLE");
    TITLES.TITLE2.assign("THE SECOND TITLE IS NOT ECHOED");
    int code = 0;
    INPECHO(code);
    EXPECT_EQ(code, 0);
    return lines();
  }
};

TEST_F(EchoFrame, HeadingThenUnitsLineThenTableCWhenNoCapTable) {
  TITLES.ENDMARK.assign("XXXX");
  const std::vector<std::string> v = run();
  const std::vector<std::string> want = {
      "", "", "", "", "", "", "                *****     INPUT INFORMATION     *****", "", "",
      "     A MODEL TITLE                                                                   ", "",
      "     ANALYSIS TYPE = 2D ANALYSIS", "", "     UNITS SYSTEM  = ENGL",
      // KPASSIVE 0 and no cap dimensions: no TABLE B.
      "", "", "", "     * TABLE C *  LOAD AND CONTROL PARAMETERS", "", "", "",
      "     * TABLE D *   ARRANGEMENT OF PILE GROUPS"};
  ASSERT_GE(v.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + static_cast<long>(want.size())), want);
  EXPECT_EQ(TITLES.ENDMARK.view(), "END ");
  EXPECT_FALSE(has(v, "     THE SECOND TITLE IS NOT ECHOED"));
}

// The unit-system text of every IUNSYS: a value outside 1..3 is run as the
// open system and echoed as such.
TEST_F(EchoFrame, UnitsLineNamesTheSystemTheRunUses) {
  struct Case {
    int iunsys;
    const char* text;
  };
  for (const Case& c : {Case{1, "ENGL"}, Case{2, "METR"}, Case{3, "OPEN"}, Case{0, "OPEN"}, Case{7, "OPEN"},
                        Case{-2, "OPEN"}}) {
    SCOPED_TRACE(c.iunsys);
    fresh(c.iunsys, 2);
    EXPECT_TRUE(has(run(), std::string("     UNITS SYSTEM  = ") + c.text));
  }
}

// Option lines between the analysis type and the units line.
TEST_F(EchoFrame, OptionLinesFollowTheirSwitches) {
  struct Case {
    int ibatadj, kcurvnote, kextcurv, knonsym, ndim;
    std::vector<std::string> between;  // lines after the analysis type, before the units line
  };
  const std::string batter = "     ADJUST DEPTH FOR BATTER PILES";
  const std::string gen = "     GENERATE LOAD-DISP (AND T-R) CURVES BASED ON SOIL PROFILE";
  const std::string ext = "     EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES";
  const std::string nonsym = "     CONSIDER NON SYMMETRIC SECTIONS FOR NONLINEAR EI";
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 2, {""}},
      {1, 0, 0, 0, 3, {"", batter, ""}},
      // Item 18 writes both curve lines; item 19 writes nothing.
      {0, 1, 0, 0, 2, {"", gen, "", ext, ""}},
      {0, 0, 1, 0, 2, {""}},
      {0, 0, 0, 1, 2, {"", nonsym, ""}},
      {1, 1, 1, 1, 3, {"", batter, "", gen, "", ext, "", nonsym, ""}},
      {2, 2, 0, 2, 2, {""}},  // only the value 1 turns a line on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ibatadj << c.kcurvnote << c.kextcurv << c.knonsym);
    fresh(1, c.ndim);
    ANLFLAGS.IBATADJ = c.ibatadj;
    ANLFLAGS.KCURVNOTE = c.kcurvnote;
    ANLFLAGS.KEXTCURV = c.kextcurv;
    GRPDATA.KNONSYM = c.knonsym;
    const std::vector<std::string> v = run();
    std::vector<std::string> want = c.between;
    want.push_back("     UNITS SYSTEM  = ENGL");
    EXPECT_EQ(after(v, "     ANALYSIS TYPE = " + std::to_string(c.ndim) + "D ANALYSIS",
                    static_cast<int>(want.size())),
              want);
  }
}

}  // namespace
}  // namespace klova
