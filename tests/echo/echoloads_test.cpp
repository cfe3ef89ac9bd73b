// echo_loads: TABLE C, load and control parameters. The defaults it stores in
// the case data, the stiffness layout chosen as the analysis chooses it, the
// point data, rows along the piles, pushover lines, combinations, sets and
// the current-case words it leaves. Expected lines are written by hand from
// the line formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "echo/echo_fixture.hpp"
#include "echo/inpecho.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

std::string sp_(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// A load case with plain settings: static, 1 cycle, 100 iterations,
// tolerances 1e-5, load steps 1.0 to 0.01, scale 1, results at the cap.
void plain_case(int i, const char* name = "A CASE") {
  auto& T = LCASETAB;
  auto& D = LCASEDBL;
  T.NLCASE = std::max(T.NLCASE, i);
  T.LCNAME(i).assign(name);
  T.LCLOADTYP(i) = 1;
  T.LCNCYC(i) = 1;
  T.LCMAXITC(i) = 100;
  T.LCMAXITP(i) = 100;
  D.LCTOLCAP(i) = 1.0e-5;
  D.LCTOLLLP(i) = 1.0e-5;
  D.LCDLFAC(i) = 1.0;
  D.LCDLFMIN(i) = 0.01;
  D.LCSCALE(i) = 1.0;
}

// "NL  value" rows of a level or factor list, as "(5X,I4,4X,\)" and
// WRREALG(13,5) write them.
std::string row(int k, const std::string& f13) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d", k);
  return sp_(5) + buf + sp_(4) + f13 + " ";
}

class EchoLoads : public test::EchoUnit {};

// A stiffness estimation without levels gets ten levels, 0.1 (single
// precision) and log10 k for k = 2..10, stored in the case for the main loop.
TEST_F(EchoLoads, StiffnessWithoutLevelsGetsTenDefaultLevels) {
  plain_case(1);
  LCASETAB.LCKFSTIFF(1) = 1;
  echo_loads();
  const auto& T = LCASETAB;
  ASSERT_EQ(T.LCNLEV(1), 10);
  EXPECT_EQ(ESTCTRL.ESTNLEV, 10);
  EXPECT_EQ(GRPDATA.KFSTIFF, 1);
  EXPECT_EQ(T.LCLEV(1, 1), sp(0.1f));
  for (int k = 2; k <= 10; ++k) EXPECT_EQ(T.LCLEV(1, k), std::log10(static_cast<double>(k))) << k;
  EXPECT_EQ(T.LCLEV(1, 10), 1.0);

  const std::vector<std::string> want = {"",
                                         "",
                                         "     * FOUNDATION STIFFNESS LOAD LEVELS *",
                                         "",
                                         "       NL       LOAD LEVEL",
                                         row(1, "      0.10000"),
                                         row(2, "      0.30103"),
                                         row(3, "      0.47712"),
                                         row(4, "      0.60206"),
                                         row(5, "      0.69897"),
                                         row(6, "      0.77815"),
                                         row(7, "      0.84510"),
                                         row(8, "      0.90309"),
                                         row(9, "      0.95424"),
                                         row(10, "      1.00000")};
  const std::vector<std::string> v = lines();
  EXPECT_EQ(after(v, "     COMPUTED FOR EQUIVALENT      CONCENTRATED LOAD AT ORIGIN",
                  static_cast<int>(want.size())),
            want);
  EXPECT_TRUE(has(v, "     * DATA FOR FOUNDATION STIFFNESS *"));
}

// Levels given, or no estimation: nothing is replaced.
TEST_F(EchoLoads, GivenLevelsAndNoEstimationKeepTheList) {
  plain_case(1);
  plain_case(2);
  auto& T = LCASETAB;
  T.LCKFSTIFF(1) = 3;
  T.LCNLEV(1) = 2;
  T.LCLEV(1, 1) = 0.5;
  T.LCLEV(1, 2) = 1.0;
  T.LCKFSTIFF(2) = 0;  // no estimation: no default, nothing written
  echo_loads();
  EXPECT_EQ(T.LCNLEV(1), 2);
  EXPECT_EQ(T.LCLEV(1, 3), 0.0);
  EXPECT_EQ(T.LCNLEV(2), 0);
  EXPECT_EQ(T.LCLEV(2, 1), 0.0);
  EXPECT_EQ(ESTCTRL.ESTNLEV, 0);  // the last case's
  const std::vector<std::string> v = lines();
  EXPECT_EQ(after(v, "       NL       LOAD LEVEL", 3),
            (std::vector<std::string>{row(1, "      0.50000"), row(2, "      1.00000"), ""}));
  EXPECT_EQ(std::count(v.begin(), v.end(), "     * DATA FOR FOUNDATION STIFFNESS *"), 1);
}

// A negative count gives no entries, like 0: such a case gets the defaults.
TEST_F(EchoLoads, NegativeCountsAreNoEntriesAndGetTheDefaults) {
  plain_case(1);
  auto& T = LCASETAB;
  T.LCKFSTIFF(1) = 2;
  T.LCNLEV(1) = -3;
  T.LCPUSH(1) = 1;
  T.LCNPUSH(1) = -1;
  echo_loads();
  EXPECT_EQ(T.LCNLEV(1), 10);
  EXPECT_EQ(ESTCTRL.ESTNLEV, 10);
  EXPECT_EQ(T.LCNPUSH(1), 10);
  EXPECT_EQ(ESTCTRL.PUSHNUM, 10);
  const std::vector<std::string> v = lines();
  EXPECT_TRUE(has(v, row(10, "      1.00000")));
}

// The layout follows the stiffness option, as the analysis does: options 1
// to 10 use every entry of the list as a load level, options 11 and above
// take m = n - 12 levels and twelve parameters. The entries beyond the list
// are never read.
TEST_F(EchoLoads, StiffnessLayoutFollowsTheOptionNotTheCount) {
  for (int kf : {1, 11}) {
    SCOPED_TRACE(kf);
    fresh(1, 3);
    plain_case(1);
    auto& T = LCASETAB;
    T.LCKFSTIFF(1) = kf;
    T.LCNLEV(1) = 15;
    const double L[16] = {0, 0.5, 1.0, 2.0, 1, 2, 0.1, 0.25, 0.3, 0.01, 0.02, 0.03, 5.0, 8, 2.0, 0};
    for (int k = 1; k <= 15; ++k) T.LCLEV(1, k) = L[k];
    T.LCLEV(1, 16) = 99.0;  // beyond the list
    echo_loads();
    EXPECT_EQ(ESTCTRL.ESTNLEV, 15);
    const std::vector<std::string> v = lines();
    if (kf == 1) {
      EXPECT_TRUE(has(v, "     COMPUTED FOR EQUIVALENT      CONCENTRATED LOAD AT ORIGIN"));
      EXPECT_TRUE(has(v, row(15, "      0.00000")));
      EXPECT_FALSE(has(v, row(16, "      99.0000")));
      EXPECT_FALSE(has(v, "     - BASED ON TARGET DEFLECTION   "));
    } else {
      const std::vector<std::string> want = {"",
                                             "     - CONSIDER AXIAL LOADS IN PILES",  // entry m+11 = 2 > 0
                                             "",
                                             "     - BASED ON TARGET DEFLECTION   ",
                                             "",
                                             "       DISPLACEMENT Y =       0.25000 IN ",
                                             "       TOLERANCE (%)  =       5.0000 ",
                                             "       ITERATIONS     =     8 ",
                                             "",
                                             "     * FOUNDATION STIFFNESS DISPLACEMENT LEVELS *",
                                             "",
                                             "       NL       DISP. LEVEL",
                                             row(1, "      0.50000"),
                                             row(2, "      1.00000"),
                                             row(3, "      2.00000")};
      EXPECT_EQ(after(v, "     * DATA FOR FOUNDATION STIFFNESS *", static_cast<int>(want.size())), want);
      EXPECT_FALSE(has(v, row(4, "      1.00000")));
    }
  }
}

// Target layout details: the basis of the total applied load, and the plane
// target of the rotation about Z (DOF 6, taken as DOF 3, entry m+5).
TEST_F(EchoLoads, TargetLinesOfThePlaneRotationAndTheTotalLoadBasis) {
  plain_case(1);
  plain_case(2);
  auto& T = LCASETAB;
  // Case 1: m = 1, basis 1, DOF 6; targets X, Y, rotation 0.5, 0, 0.02, then
  // entries the plane does not use (0.04 at m+8).
  const double a[14] = {0, 1.0, 1, 6, 0.5, 0, 0.02, 0, 0, 0.04, 3.0, 4, 1.0, 0};
  T.LCKFSTIFF(1) = 12;
  T.LCNLEV(1) = 13;
  for (int k = 1; k <= 13; ++k) T.LCLEV(1, k) = a[k];
  // Case 2: m = 2, basis 0, axial entry 0.
  const double b[15] = {0, 0.5, 1.0, 0, 1, 0.1, 0, 0, 0, 0, 0, 1.0, 1, 0, 0};
  T.LCKFSTIFF(2) = 11;
  T.LCNLEV(2) = 14;
  for (int k = 1; k <= 14; ++k) T.LCLEV(2, k) = b[k];
  echo_loads();
  const std::vector<std::string> v = lines();
  EXPECT_EQ(
      after(v, "     - BASED ON TARGET DEFLECTION   ", 4),
      (std::vector<std::string>{"", "       ROTATION Z     =     0.0200000 ",
                                "       TOLERANCE (%)  =       3.0000 ", "       ITERATIONS     =     4 "}));
  // The first case's axial entry is 1.0, the second's 0.
  EXPECT_EQ(std::count(v.begin(), v.end(), "     - CONSIDER AXIAL LOADS IN PILES"), 1);
  EXPECT_EQ(after(v, "     - BASED ON TOTAL APPLIED LOAD  ", 6),
            (std::vector<std::string>{"", "     * FOUNDATION STIFFNESS LOAD LEVELS *", "",
                                      "       NL       LOAD LEVEL", row(1, "      0.50000"),
                                      row(2, "      1.00000")}));
}

// Entries read as integers (basis, degree of freedom, iteration limit) may
// hold any real: an out-of-range one names no degree of freedom and prints
// as a full field of asterisks.
TEST_F(EchoLoads, HugeIntegerEntriesOfATargetListAreHandled) {
  plain_case(1);
  auto& T = LCASETAB;
  T.LCKFSTIFF(1) = 11;
  T.LCNLEV(1) = 13;
  const double a[14] = {0, 1.0, 1.0e30, 1.0e30, 0, 0, 0, 0, 0, 0, 2.0, 1.0e12, 0, 0};
  for (int k = 1; k <= 13; ++k) T.LCLEV(1, k) = a[k];
  echo_loads();
  EXPECT_EQ(after(lines(), "     - BASED ON TARGET DEFLECTION   ", 4),
            (std::vector<std::string>{" ", "       TOLERANCE (%)  =       2.0000 ",
                                      "       ITERATIONS     = ***** ", ""}));
}

// A pushover case without factors gets 0.1 (single precision), 0.2, ...,
// 1.0, stored in the case; the keep-constant lines name each degree of
// freedom with the flag of its entry in the load vector.
TEST_F(EchoLoads, PushoverWithoutFactorsGetsTenDefaultFactors) {
  plain_case(1);
  auto& T = LCASETAB;
  T.LCPUSH(1) = 1;
  T.LCKEEP(1, 2) = 1;  // Y kept
  T.LCKEEP(1, 3) = 1;  // plane: the rotation about Z
  T.LCKEEP(1, 8) = 1;  // soil movement
  echo_loads();
  ASSERT_EQ(T.LCNPUSH(1), 10);
  EXPECT_EQ(ESTCTRL.PUSHNUM, 10);
  EXPECT_EQ(ESTCTRL.PUSHSW, 1);
  EXPECT_EQ(T.LCPUSHF(1, 1), sp(0.1f));
  for (int k = 2; k <= 10; ++k) EXPECT_DOUBLE_EQ(T.LCPUSHF(1, k), k / 10.0) << k;
  const std::vector<std::string> want = {"",
                                         "  -  UX, FX    WILL CHANGE FOR THE ANALYSIS",
                                         "  -  UY, FY    WILL BE KEPT CONSTANT FOR THE ANALYSIS",
                                         "  -  RZ, MZ    WILL BE KEPT CONSTANT FOR THE ANALYSIS",
                                         "  -  D. LOAD   WILL CHANGE FOR THE ANALYSIS",
                                         "  -  SOIL MOVE WILL BE KEPT CONSTANT FOR THE ANALYSIS",
                                         "",
                                         "     * INCREMENTAL/PUSHOVER LOAD FACTORS *",
                                         "",
                                         "       NL       LOAD FACTOR",
                                         row(1, "      0.10000"),
                                         row(2, "      0.20000"),
                                         row(3, "      0.30000"),
                                         row(4, "      0.40000"),
                                         row(5, "      0.50000"),
                                         row(6, "      0.60000"),
                                         row(7, "      0.70000"),
                                         row(8, "      0.80000"),
                                         row(9, "      0.90000"),
                                         row(10, "      1.00000")};
  EXPECT_EQ(after(lines(), "     * DATA FOR INCREMENTAL/PUSHOVER ANALYSIS *", static_cast<int>(want.size())),
            want);
}

TEST_F(EchoLoads, SpaceKeepConstantLinesReadTheFlagOfTheirDegreeOfFreedom) {
  fresh(1, 3);
  plain_case(1);
  auto& T = LCASETAB;
  T.LCPUSH(1) = 2;
  T.LCNPUSH(1) = 1;
  T.LCPUSHF(1, 1) = 0.5;
  T.LCKEEP(1, 3) = 1;  // Z
  T.LCKEEP(1, 4) = 1;  // about X
  T.LCKEEP(1, 7) = 1;  // distributed loads
  echo_loads();
  EXPECT_EQ(T.LCNPUSH(1), 1);  // given factors stay
  const std::vector<std::string> want = {"",
                                         "  -  UX, FX    WILL CHANGE FOR THE ANALYSIS",
                                         "  -  UY, FY    WILL CHANGE FOR THE ANALYSIS",
                                         "  -  RZ, MZ    WILL CHANGE FOR THE ANALYSIS",
                                         "  -  UZ, FZ    WILL BE KEPT CONSTANT FOR THE ANALYSIS",
                                         "  -  RY, MY    WILL CHANGE FOR THE ANALYSIS",
                                         "  -  RX, MX    WILL BE KEPT CONSTANT FOR THE ANALYSIS",
                                         "  -  D. LOAD   WILL BE KEPT CONSTANT FOR THE ANALYSIS",
                                         "  -  SOIL MOVE WILL CHANGE FOR THE ANALYSIS"};
  const std::vector<std::string> v = lines();
  EXPECT_EQ(after(v, "     * DATA FOR INCREMENTAL/PUSHOVER ANALYSIS *", static_cast<int>(want.size())), want);
  EXPECT_TRUE(has(v, row(1, "      0.50000")));
}

// Each degree of freedom of the point data prints the input pair of that
// degree of freedom (input order X, Y, about Z, Z, about Y, about X), as the
// solver receives it, unscaled.
TEST_F(EchoLoads, PointDataLinesCarryTheirOwnDegreeOfFreedom) {
  fresh(1, 3);
  plain_case(1);
  auto& X = LCASEAUX;
  LCASEDBL.LCSCALE(1) = 2.0;  // not applied to the printed values
  X.LCPTFLAG(1) = 1;
  const int kind[7] = {0, 0, 1, 0, 1, 0, 1};
  const double disp[7] = {0, 0.25, 9, 0.5, 9, 0.75, 9};
  const double load[7] = {0, 9, 2000, 9, 3000, 9, 6000};
  for (int k = 1; k <= 6; ++k) {
    X.PTKIND(1, k) = kind[k];
    X.PTDISP(1, k) = disp[k];
    X.PTLOAD(1, k) = load[k];
  }
  for (int c = 1; c <= 3; ++c) X.PTCOORD(1, c) = 12.0 * c;  // 1, 2, 3 ft
  echo_loads();
  const std::vector<std::string> want = {"",
                                         "     - DOF 1 ,      VERT. DISP, IN                0.25000 ",
                                         "     - DOF 2 ,      HOR.LOAD Y,LBS                2000.00 ",
                                         "     - DOF 3 ,      HOR.LOAD Z,LBS                3000.00 ",
                                         "     - DOF 4 ,        MOMENT X,LBS-IN             6000.00 ",
                                         "     - DOF 5 ,      ROTATION Y,RAD                0.75000 ",
                                         "     - DOF 6 ,      ROTATION Z,RAD                0.50000 ",
                                         "     - LOCATION       COORD. X, FT                1.00000 ",
                                         "     - LOCATION       COORD. Y, FT                2.00000 ",
                                         "     - LOCATION       COORD. Z, FT                3.00000 "};
  EXPECT_EQ(after(lines(), "     * SPECIFIED DISPLACEMENTS/LOADS *", static_cast<int>(want.size())), want);
}

TEST_F(EchoLoads, PlanePointRotationIsThePairOfTheRotationAboutZ) {
  plain_case(1);
  auto& X = LCASEAUX;
  X.LCPTFLAG(1) = 1;
  X.PTKIND(1, 1) = 1;
  X.PTLOAD(1, 1) = 5000.0;
  X.PTDISP(1, 2) = 0.25;
  X.PTDISP(1, 3) = 0.5;
  X.PTDISP(1, 6) = 0.75;  // the rotation about X: not part of the plane
  echo_loads();
  const std::vector<std::string> want = {"",
                                         "     - DOF 1 ,      VERT. LOAD,LBS                5000.00 ",
                                         "     - DOF 2 ,      HOR. DISP., IN                0.25000 ",
                                         "     - DOF 3 ,       ROTATION, RAD                0.50000 ",
                                         "     - LOCATION       COORD. X, FT                0.00000 ",
                                         "     - LOCATION       COORD. Y, FT                0.00000 ",
                                         ""};
  EXPECT_EQ(after(lines(), "     * SPECIFIED DISPLACEMENTS/LOADS *", static_cast<int>(want.size())), want);
}

// The soil-movement rows code the axis the other way round from the
// distributed-load rows: kind 1 is the pile's own axes, 0 the global axes.
TEST_F(EchoLoads, SoilMovementAxisTextFollowsItsOwnCoding) {
  const struct {
    int kind;
    const char* text;
  } cases[] = {{0, "GLOBAL"}, {1, "LOCAL "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    fresh(1, 3);
    plain_case(1);
    auto& T = LCASETAB;
    const int r[7] = {0, 9, c.kind, 1, 3, 1, 1};
    for (int k = 1; k <= 6; ++k) T.SMROW(1, 1, k) = r[k];
    T.LCNSM(1) = 1;
    T.SMFACY(1, 1) = 1.0;
    echo_loads();
    const std::vector<std::string> v = lines();
    const std::vector<std::string> got = after(v, "     * SOIL MOVEMENT *", 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].substr(0, 18), std::string("        1   ") + c.text);
  }
}

// Rows along the piles; the note on global loading only when a row is
// global and the case applies the axial part at the pile head.
TEST_F(EchoLoads, DistributedLoadAndSoilMovementRows) {
  for (int dlaxhead : {0, 1}) {
    SCOPED_TRACE(dlaxhead);
    fresh(1, 3);
    plain_case(1);
    auto& T = LCASETAB;
    LCASEAUX.DLAXHEAD(1) = dlaxhead;
    T.LCNDL(1) = 2;
    const int r1[7] = {0, 9, 1, 1, 4, 1, 2};
    const int r2[7] = {0, 9, 2, 2, 2, 1, 1};
    for (int k = 1; k <= 6; ++k) {
      T.DLROW(1, 1, k) = r1[k];
      T.DLROW(1, 2, k) = r2[k];
      T.SMROW(1, 1, k) = r2[k];
    }
    T.DLFACY(1, 1) = 1.5;
    T.DLSETZ(1, 1) = 3;
    T.DLFACZ(1, 1) = -0.5;
    T.DLFACY(1, 2) = 1.0;
    T.LCNSM(1) = 1;
    T.SMFACY(1, 1) = 2.0;
    echo_loads();
    const std::string header =
        "       NL    AXIS    INI_PILE  END_PILE  INC_PILE    SET_Y    FACTOR_Y     SET_Z    FACTOR_Z";
    const std::string local2 =
        "        2   LOCAL        2         2         1               1        1.0000       0        0.0000 ";
    std::vector<std::string> want = {
        "", header,
        "        1   GLOBAL       1         4         1               2        1.5000       3       -0.5000 ",
        local2};
    const std::string note =
        "     NOTE: FOR GLOBAL LOADING, AXIAL COMPONENT IS CONSIDERED AS CONCENTRATED LOAD AT PILE HEAD";
    if (dlaxhead == 1) {
      want.push_back("");
      want.push_back(note);
    }
    const std::vector<std::string> v = lines();
    EXPECT_EQ(after(v, "     * DISTRIBUTED LOADS *", static_cast<int>(want.size())), want);
    EXPECT_EQ(has(v, note), dlaxhead == 1);
    EXPECT_EQ(after(v, "     * SOIL MOVEMENT *", 3),
              (std::vector<std::string>{"", header,
                                        "        1   LOCAL        2         2         1               1      "
                                        "  2.0000       0        0.0000 "}));
  }
}

// The control block of a case with the alternative tolerances, cyclic
// loading and every option line; a case marked not to be analysed is
// echoed whole after its note.
TEST_F(EchoLoads, ControlBlockOfASkippedCyclicCaseWithEveryOption) {
  plain_case(1, "SKIPPED");
  auto& T = LCASETAB;
  T.LCSKIP(1) = 1;
  T.LCLOADTYP(1) = 0;
  T.LCNCYC(1) = 20;
  T.LCICONV(1) = 1;
  LCASEDBL.LCTOLDEF(1) = 0.01;
  LCASEDBL.LCTOLROT(1) = 0.001;
  T.LCIAXVAR(1) = 1;
  T.LCIEIPREV(1) = 1;
  T.LCIPRINT(1) = 0;
  echo_loads();
  const std::string eq = sp_(4) + " = ";
  const std::vector<std::string> want = {
      "     SCALE FACTOR :       1.0000 ",
      "     NOTE: LOAD CASE WILL NOT BE ANALYZED",
      "",
      "",
      "     * THE LOADING IS CYCLIC *",
      "",
      "     NO. OF CYCLES =       20.",
      "",
      "",
      "     * CONTROL PARAMETERS *",
      "         TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   " + eq + " 1.00000E-05",
      "         ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION" + eq + " 1.00000E-02 IN",
      "         ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION  " + eq + " 1.00000E-03",
      "         TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  " + eq + " 1.00000E-05 IN",
      "         MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =      100",
      "         MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =      100",
      "         FACTOR TO APPLY THE LOAD IN INCREMENTS" + sp_(14) + " =   1.0000    ",
      "         MINIMUM FACTOR FOR LOAD INCREMENTS    " + sp_(14) + " =  1.00000E-02",
      "         INCLUDE VARIATION OF AXIAL LOAD AT PILES",
      "         * NOT FOR USER DEFINED LOAD SETTL. CURVE",
      "         USE EI FROM PREVIOUS ITERATION          ",
      "         PRINT RESULTS ONLY AT PILE CAP"};
  const std::vector<std::string> v = lines();
  EXPECT_EQ(after(v, "     LOAD TYPE    : Dead, DL                        ", static_cast<int>(want.size())),
            want);
  EXPECT_EQ(v.back(), want.back());
}

// The previous-iteration line of a case and of a combination: only the
// switch 1 (EI updated before each solve) prints it; any other value acts
// as 0.
TEST_F(EchoLoads, PreviousIterationLineOnlyForTheSwitchOne) {
  const std::string line = "         USE EI FROM PREVIOUS ITERATION          ";
  for (const int v : {1, 2, 0, -1}) {
    SCOPED_TRACE(v);
    fresh(1, 3);
    plain_case(1);
    LCASETAB.LCIEIPREV(1) = v;
    auto& C = COMBTAB;
    C.NLCOMB = 1;
    C.CBNAME(1).assign("COMBINED");
    C.CBNCASE(1) = 1;
    C.CBCASE(1, 1) = 1;
    C.CBFAC(1, 1) = 1.0;
    C.CBIEIPREV(1) = v;
    echo_loads();
    const std::vector<std::string> l = lines();
    EXPECT_EQ(std::count(l.begin(), l.end(), line), v == 1 ? 2 : 0);
  }
}

// Combinations: their block, the node-step line without its blank, the
// envelope lines, and the current-case words the step leaves: the last
// combination's (KFSTIFF stays the last case's).
TEST_F(EchoLoads, CombinationsEnvelopesAndTheCurrentCaseWordsLeft) {
  plain_case(1, "FIRST CASE NAME LONGER THAN TWENTY-SIX CHARACTERS");
  plain_case(2, "SECOND");
  auto& T = LCASETAB;
  T.LCKFSTIFF(2) = 2;
  T.LCNLEV(2) = 1;
  T.LCLEV(2, 1) = 1.0;
  T.LCIPRINT(2) = 1;
  auto& C = COMBTAB;
  C.NLCOMB = 1;
  C.CBNAME(1).assign("COMBINED");
  C.CBSKIP(1) = 1;
  C.CBBENDRF(1) = 0.9;
  C.CBSHEARRF(1) = 0.75;
  C.CBNCASE(1) = 2;
  C.CBCASE(1, 1) = 1;
  C.CBFAC(1, 1) = 1.25;
  C.CBCASE(1, 2) = 2;
  C.CBFAC(1, 2) = -1.0;
  C.CBLOADTYP(1) = 0;
  C.CBNCYC(1) = 7;
  C.CBMAXITC(1) = 30;
  C.CBMAXITP(1) = 40;
  C.CBTOLCAP(1) = 2.0e-4;
  C.CBTOLLLP(1) = 3.0e-4;
  C.CBDLFAC(1) = 0.5;
  C.CBDLFMIN(1) = 0.05;
  C.CBIPRINT(1) = 2;
  C.CBNPRSTEP(1) = 3;
  C.CBNTHR(1) = 4;
  auto& V = CAPENVS;
  V.NENVCASE = 1;
  V.ENVPRTC = 2;
  V.ENVSTEPC = 5;
  V.NENVCOMB = 1;
  V.ENVPRTM = 0;
  echo_loads();

  const std::vector<std::string> v = lines();
  const std::vector<std::string> comb = {
      "     COMB. NAME : COMBINED" + sp_(72),
      "     NOTE: LOAD COMB. WILL NOT BE ANALYZED",
      "     BENDING RF :  0.90000    ",
      "     SHEAR RF   :  0.75000    ",
      "",
      "       NL     LOAD NUMBER         LOAD NAME                  LOAD FACTOR",
      "        1         1          FIRST CASE NAME LONGER THA          1.25000 ",
      "        2         2          SECOND                             -1.00000 ",
      "",
      "",
      "     * THE LOADING IS CYCLIC *",
      "",
      "     NO. OF CYCLES =        7."};
  EXPECT_EQ(after(v, "     LOAD COMB. :     1", static_cast<int>(comb.size())), comb);
  EXPECT_TRUE(has(v, "         PRINT RESULTS EVERY     3NODE(S)"));
  EXPECT_EQ(after(v, "     ** LOAD CASES ENVELOPES **", 3),
            (std::vector<std::string>{"", "         PRINT RESULTS AT PILE CAP, PILE HEADS AND ALONG PILES",
                                      "         PRINT RESULTS EVERY     5 NODE(S)"}));
  EXPECT_EQ(after(v, "     ** LOAD COMBINATION ENVELOPES **", 2),
            (std::vector<std::string>{"", "         PRINT RESULTS ONLY AT PILE CAP"}));
  // The combinations follow every case and the case envelopes.
  EXPECT_LT(std::find(v.begin(), v.end(), "     ** LOAD CASES ENVELOPES **"),
            std::find(v.begin(), v.end(), "     ** LOAD COMBINATIONS **"));

  const auto& G = GRPDATA;
  const auto& R = RUNOPTS;
  EXPECT_EQ(G.ILOADTYP, 0);
  EXPECT_EQ(G.CYCLES, 7.0);
  EXPECT_EQ(G.MAXITCAP, 30);
  EXPECT_EQ(G.MAXITLLP, 40);
  EXPECT_EQ(G.TOLCAP, 2.0e-4);
  EXPECT_EQ(G.TOLLLP, 3.0e-4);
  EXPECT_EQ(G.DLFAC, 0.5);
  EXPECT_EQ(G.DLFMIN, 0.05);
  EXPECT_EQ(G.IPRINT, 2);
  EXPECT_EQ(G.NPRSTEP, 3);
  EXPECT_EQ(R.NTHRUSER, 4);
  EXPECT_EQ(G.KFSTIFF, 2);
  EXPECT_EQ(ESTCTRL.ESTNLEV, 1);
}

TEST_F(EchoLoads, WithoutCombinationsTheLastCaseSettingsStay) {
  plain_case(1);
  plain_case(2);
  LCASETAB.LCMAXITC(2) = 77;
  LCASEDBL.LCTOLCAP(2) = 4.0e-3;
  LCASETAB.LCNTHR(2) = 2;
  echo_loads();
  EXPECT_EQ(GRPDATA.MAXITCAP, 77);
  EXPECT_EQ(GRPDATA.TOLCAP, 4.0e-3);
  EXPECT_EQ(RUNOPTS.NTHRUSER, 2);
}

// Distributed-load sets print loads as forces per length (here in kips),
// soil-movement sets their movements as stored.
TEST_F(EchoLoads, DistributedLoadAndSoilMovementSets) {
  fresh(1, 2, 1);
  auto& W = WRKARR;
  SOILMOVE.NDLSETS = 2;
  W.DLSETNPT(1) = 2;
  W.DLSETS(1, 1, 1) = 0.0;
  W.DLSETS(1, 1, 2) = 250.0;
  W.DLSETS(1, 2, 1) = 120.0;
  W.DLSETS(1, 2, 2) = 500.0;
  W.DLSETNPT(2) = 0;
  SOILMOVE.NSMSETS = 1;
  W.SMSETNPT(1) = 1;
  W.SMSETS(1, 1, 1) = 24.0;
  W.SMSETS(1, 1, 2) = 0.5;
  echo_loads();
  const std::vector<std::string> want = {"",
                                         "",
                                         "",
                                         "     ** SETS OF DISTRIBUTED LOAD **",
                                         "",
                                         "",
                                         "     NUMBER OF SETS :    2",
                                         "",
                                         "     DIST. LOAD SET :     1",
                                         "       NL           DEPTH         LOAD ",
                                         sp_(20) + "(FT)" + sp_(8) + "(KIP/IN)",
                                         "        1          0.0000        0.2500 ",
                                         "        2          10.000        0.5000 ",
                                         "",
                                         "     DIST. LOAD SET :     2",
                                         "",
                                         "",
                                         "",
                                         "     ** SETS OF SOIL MOVEMENT **",
                                         "",
                                         "",
                                         "     NUMBER OF SETS :    1",
                                         "",
                                         "     SOIL MOVE. SET :     1",
                                         "       NL           DEPTH         MOVE ",
                                         sp_(20) + "(FT)" + sp_(10) + "(IN)",
                                         "        1          2.0000        0.5000 "};
  EXPECT_EQ(after(lines(), "     * TABLE C *  LOAD AND CONTROL PARAMETERS", static_cast<int>(want.size())),
            want);
}

}  // namespace
}  // namespace klova
