// TABLE K of the input echo: the reduction factors of closely-spaced piles.
// Expected lines are written by hand from the formats and the row pieces (a
// factor in (0.1, 1] prints as F12.4; every built row ends in a blank); the
// values are the worked pairs: 3 diameters side by side 0.9298, in line
// 0.9314 leading and 0.7287 trailing, a plane row of three spaced 3
// diameters 0.9081. Also: the space combination of the two directions, the
// options that only print, and the models the estimate refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "echo/echotables.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

using Lines = std::vector<std::string>;

std::string b(int n) {
  return std::string(n, ' ');
}

// A right-aligned text in w columns.
std::string right(const std::string& s, int w) {
  return b(w - static_cast<int>(s.size())) + s;
}

// One table row: 12X, I5, 5X, two F12.4 fields with 1X between, the closing blank.
std::string row(int i, const std::string& p, const std::string& y) {
  return b(12) + right(std::to_string(i), 5) + b(5) + right(p, 12) + " " + right(y, 12) + " ";
}

const std::string kTitle = "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS";

Lines heading() {
  return {"", "", "", "     * TABLE K *   REDUCTION FACTORS        "};
}

// The column lines that close every table heading, then the blank line.
Lines columns() {
  return {b(40), "            GROUP NO     P-FACTOR     Y-FACTOR        ", ""};
}

Lines operator+(Lines a, const Lines& more) {
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

class TableK : public test::EchoUnit {
 protected:
  // Property p with head diameter d (internal units).
  static void prop(int p, double d) {
    PILESECT.NSECT(p) = 1;
    PILESECT.DIAMTOP(p, 1) = d;
  }
  static void grow(int g, int p, double piles) {
    GRPSCAL.NGROUP = std::max(GRPSCAL.NGROUP, g);
    PILEARR.IPILEPROP(g) = p;
    PILEARR.NPILEROW(g) = piles;
  }
  // Plane row g at y: m piles spaced s.
  static void row2(int g, double y, double m, double s, int p = 1) {
    grow(g, p, m);
    PILEARR.YHEAD(g) = y;
    PILEARR.SPACING(g) = s;
  }
  static void pile3(int g, double y, double z, int p = 1) {
    grow(g, p, 1.0);
    PILEARR.YHEAD(g) = y;
    PILEARR.ZHEAD(g) = z;
  }
  // Load case 1: one concentrated load at the origin (Fx, Fy, Mz, Fz, My, Mx
  // in the stored order), scale factor 1.
  static void case1(double fy, double fz, double mz = 0.0, double my = 0.0) {
    LCASETAB.NLCASE = 1;
    LCASETAB.LCNLOAD(1) = 1;
    LCASEDBL.LCSCALE(1) = 1.0;
    LOADTAB.LCLOAD(1, 1, 2) = fy;
    LOADTAB.LCLOAD(1, 1, 3) = mz;
    LOADTAB.LCLOAD(1, 1, 4) = fz;
    LOADTAB.LCLOAD(1, 1, 5) = my;
  }
  Lines run() {
    int code = 0;
    echo_reduction_factors(code);
    EXPECT_EQ(code, 0);
    return lines();
  }
  // The plane model of the worked values (US, diameter 24 in): rows 1 and 2
  // one pile each, 3 diameters apart in line along Y; row 3 three piles
  // spaced 3 diameters, far from both.
  static void plane_model() {
    prop(1, 24.0);
    row2(1, 0.0, 1.0, 0.0);
    row2(2, 72.0, 1.0, 0.0);
    row2(3, 2400.0, 3.0, 72.0);
  }
  // The space model (SI, diameter 1 m): piles 1 and 2 3 m apart along Y.
  static void space_model() {
    prop(1, 1.0);
    pile3(1, 0.0, 0.0);
    pile3(2, 3.0, 0.0);
  }
};

// Option 0: the heading and the note when every row's multipliers are 1;
// entered multipliers that reduce act, and the table says so and lists them
// (in space those along Y, which act in every direction). Nothing is
// computed.
TEST_F(TableK, NoneEstimatedListsTheEnteredMultipliers) {
  const Lines none = heading() + Lines{"", kTitle, "       ARE NOT CONSIDERED        ", ""};
  const std::string applies = "       ARE NOT ESTIMATED: THE ENTERED MULTIPLIERS APPLY";
  // The model of `ndim` with every row's multipliers 1, as the input
  // reader leaves them before the arrangement sets them.
  const auto model = [&](int ndim) {
    fresh(ndim == 2 ? 1 : 2, ndim);
    if (ndim == 2)
      plane_model();
    else
      space_model();
    for (int g = 1; g <= GRPSCAL.NGROUP; ++g) PILEARR.PMULT(g) = PILEARR.YMULT(g) = 1.0;
  };
  for (int ndim : {2, 3}) {
    SCOPED_TRACE(ndim);
    model(ndim);
    EXPECT_EQ(run(), none);
    model(ndim);
    PILEARR.PMULT(1) = 0.5;
    PILEARR.YMULT(2) = 2.0;
    PILEARR.PMULTZ(1) = 0.25;  // not used with 0
    Lines want = heading() + Lines{"", kTitle, applies};
    if (ndim == 3) want.push_back("       (THOSE ALONG Y, IN EVERY DIRECTION OF MOVEMENT)");
    want = want + columns() + Lines{row(1, "0.5000", "1.0000"), row(2, "1.0000", "2.0000")};
    if (ndim == 2) want.push_back(row(3, "1.0000", "1.0000"));
    EXPECT_EQ(run(), want);
    EXPECT_EQ(PILEARR.PMULT(1), 0.5);
  }
}

// Plane, option 1: estimated for the sense of case 1's Y force. Toward -Y
// row 1 (the smaller Y) leads; with the diameter line in inches.
TEST_F(TableK, PlaneEstimatedFromCaseOne) {
  plane_model();
  GRPSCAL.KREDFAC = 1;
  case1(-1000.0, 0.0);
  const Lines want = heading() + Lines{"", "       PILE DIAMETER =     24.000  IN", "", kTitle} + columns() +
                     Lines{row(1, "0.9314", "1.0000"), row(2, "0.7287", "1.0000"), row(3, "0.9081", "1.0000")};
  EXPECT_EQ(run(), want);
}

// Plane, option 1 without load cases or with a case defined at a point:
// the sense is +; averaged diameters: no diameter line.
TEST_F(TableK, PlanePlusSenseAndAveragedDiameters) {
  const Lines rows = Lines{row(1, "0.7287", "1.0000"), row(2, "0.9314", "1.0000"), row(3, "0.9081", "1.0000")};
  plane_model();
  GRPSCAL.KREDFAC = 1;
  EXPECT_EQ(run(), (heading() + Lines{"", "       PILE DIAMETER =     24.000  IN", "", kTitle} + columns() + rows));

  fresh(1, 2);
  plane_model();
  GRPSCAL.KREDFAC = 1;
  case1(-1000.0, 0.0);
  LCASEAUX.LCPTFLAG(1) = 1;  // loaded at a point: LOADVEC gives zero
  PYMODTAB.IAVGDIAM = 1;
  EXPECT_EQ(run(), (heading() + Lines{"", kTitle} + columns() + rows));
}

// Plane, option 3: the sense of DEFMOVY; no diameter line in the plane.
TEST_F(TableK, PlaneDefinedMovement) {
  plane_model();
  GRPSCAL.KREDFAC = 3;
  GRPSCAL.DEFMOVY = -0.5;
  case1(1000.0, 0.0);  // not used by option 3
  const Lines want = heading() + Lines{"", kTitle} + columns() +
                     Lines{row(1, "0.9314", "1.0000"), row(2, "0.7287", "1.0000"), row(3, "0.9081", "1.0000")};
  EXPECT_EQ(run(), want);
}

// Plane, options 2 and 4: the arrangement's factors as given, nothing
// estimated or checked (row 1's head diameter of 0 is never divided by).
TEST_F(TableK, PlaneUserFactors) {
  for (int k : {2, 4}) {
    fresh(1, 2);
    prop(1, 0.0);
    row2(1, 0.0, 1.0, 0.0);
    row2(2, 0.0, 1.0, 0.0);
    PILEARR.PMULT(1) = 0.75;
    PILEARR.YMULT(1) = 0.5;
    PILEARR.PMULT(2) = 1.0;
    PILEARR.YMULT(2) = 12.5;
    GRPSCAL.KREDFAC = k;
    const Lines want = heading() + Lines{"", kTitle} + columns() +
                       Lines{row(1, "0.7500", "0.5000"), row(2, "1.0000", "12.500")};
    EXPECT_EQ(run(), want) << "KREDFAC " << k;
  }
}

// Space, option 1: both direction tables with the sense marks of case 1's
// Y and Z forces and the diameter in millimetres; then the applied factors
// combine them with the weights of the two forces, the Y factors kept in
// PMULTIN, YMULTIN.
TEST_F(TableK, SpaceEstimatedFromCaseOne) {
  fresh(2, 3);
  space_model();
  GRPSCAL.KREDFAC = 1;
  case1(50.0, -20.0);
  const Lines want =
      heading() + Lines{"", "       PILE DIAMETER =   1000.000  MM"} +
      Lines{"", kTitle + " ALONG Y-DIRECTION", "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Y-FORCE (+)"} +
      columns() + Lines{row(1, "0.7287", "1.0000"), row(2, "0.9314", "1.0000")} +
      Lines{"", kTitle + " ALONG Z-DIRECTION", "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Z-FORCE (-)"} +
      columns() + Lines{row(1, "0.9298", "1.0000"), row(2, "0.9298", "1.0000")};
  EXPECT_EQ(run(), want);

  const double cy = 50.0 / std::sqrt(2900.0), cz = 20.0 / std::sqrt(2900.0);
  const auto& A = PILEARR;
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(A.PMULT(i), std::hypot(A.PMULTIN(i) * cy, A.PMULTZ(i) * cz), 1e-15) << i;
    EXPECT_NEAR(A.YMULT(i), 1.0, 1e-15) << i;
    EXPECT_EQ(A.YMULTIN(i), 1.0);
    EXPECT_NEAR(A.PMULTZ(i), 0.9298, 5e-5);
  }
  EXPECT_NEAR(A.PMULTIN(1), 0.7287, 5e-5);
  EXPECT_NEAR(A.PMULTIN(2), 0.9314, 5e-5);
}

// Space, option 1: the weights of the combination. A Y force alone gives the
// Y factors, a Z force alone the Z factors; no lateral force: the moments
// about Z and Y; none of these: equal weights.
TEST_F(TableK, SpaceCombinationWeights) {
  struct Case {
    const char* why;
    double fy, fz, mz, my;
    double cy, cz;
  };
  const double h = 1.0 / std::sqrt(2.0);
  const Case cases[] = {
      {"Y force only", -8.0, 0.0, 3.0, 3.0, 1.0, 0.0},
      {"Z force only", 0.0, 8.0, 3.0, 0.0, 0.0, 1.0},
      {"moment about Z only", 0.0, 0.0, 3.0, 0.0, 1.0, 0.0},
      {"moments about Z and Y 3:4", 0.0, 0.0, -3.0, 4.0, 0.6, 0.8},
      {"nothing lateral", 0.0, 0.0, 0.0, 0.0, h, h},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh(2, 3);
    space_model();
    GRPSCAL.KREDFAC = 1;
    case1(c.fy, c.fz, c.mz, c.my);
    (void)run();
    for (int i = 1; i <= 2; ++i)
      EXPECT_NEAR(PILEARR.PMULT(i), std::hypot(PILEARR.PMULTIN(i) * c.cy, PILEARR.PMULTZ(i) * c.cz), 1e-15);
  }
}

// Space, option 1, the diameter wording: the average line for IAVGDIAM 1;
// any other value measures every pair in pile 1's head diameter and so
// prints that diameter.
TEST_F(TableK, SpaceDiameterWording) {
  struct Case {
    int iavg;
    std::string line;
  };
  const Case cases[] = {{1, "       AVERAGE DIAMETER IS USED TO GET RATIO S/B"},
                        {0, "       PILE DIAMETER =   1000.000  MM"},
                        {2, "       PILE DIAMETER =   1000.000  MM"}};
  for (const Case& c : cases) {
    fresh(2, 3);
    space_model();
    GRPSCAL.KREDFAC = 1;
    PYMODTAB.IAVGDIAM = c.iavg;
    const Lines got = run();
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[4], "") << "IAVGDIAM " << c.iavg;
    EXPECT_EQ(got[5], c.line) << "IAVGDIAM " << c.iavg;
  }
}

// Space, option 3: the senses and the weights of DEFMOVY and DEFMOVZ; a
// movement of 0 counts as +. DEFMOVY 0 with DEFMOVZ non-zero: the Z factors.
TEST_F(TableK, SpaceDefinedMovement) {
  fresh(2, 3);
  space_model();
  GRPSCAL.KREDFAC = 3;
  GRPSCAL.DEFMOVY = 0.0;
  GRPSCAL.DEFMOVZ = -2.0;
  case1(-50.0, 20.0);  // not used by option 3
  const Lines want =
      heading() + Lines{"", "       PILE DIAMETER =   1000.000  MM"} +
      Lines{"", kTitle + " ALONG Y-DIRECTION", "       ESTIMATED BASED ON DEFINED MOVEMENT IN THE Y-DIRECTION OF (+)"} +
      columns() + Lines{row(1, "0.7287", "1.0000"), row(2, "0.9314", "1.0000")} +
      Lines{"", kTitle + " ALONG Z-DIRECTION", "       ESTIMATED BASED ON DEFINED MOVEMENT IN THE Z-DIRECTION OF (-)"} +
      columns() + Lines{row(1, "0.9298", "1.0000"), row(2, "0.9298", "1.0000")};
  EXPECT_EQ(run(), want);
  for (int i = 1; i <= 2; ++i) EXPECT_DOUBLE_EQ(PILEARR.PMULT(i), PILEARR.PMULTZ(i)) << i;

  // Both movements 0: + senses, equal weights.
  fresh(2, 3);
  space_model();
  GRPSCAL.KREDFAC = 3;
  GRPSCAL.DEFMOVY = 0.0;
  GRPSCAL.DEFMOVZ = 0.0;
  PYMODTAB.IAVGDIAM = 1;
  const Lines got = run();
  ASSERT_GE(got.size(), 7u);
  EXPECT_EQ(got[5], kTitle + " ALONG Y-DIRECTION");  // no diameter line
  const double h = 1.0 / std::sqrt(2.0);
  for (int i = 1; i <= 2; ++i)
    EXPECT_NEAR(PILEARR.PMULT(i), std::hypot(PILEARR.PMULTIN(i) * h, PILEARR.PMULTZ(i) * h), 1e-15);
}

// Space, options 2 and 4: the user's factors by direction, printed only.
TEST_F(TableK, SpaceUserFactors) {
  for (int k : {2, 4}) {
    fresh(2, 3);
    space_model();
    PILEARR.PMULT(1) = PILEARR.PMULTIN(1) = 0.8;
    PILEARR.YMULT(1) = PILEARR.YMULTIN(1) = 0.9;
    PILEARR.PMULTZ(1) = 0.6;
    PILEARR.YMULTZ(1) = 0.7;
    PILEARR.PMULT(2) = PILEARR.PMULTIN(2) = PILEARR.YMULT(2) = PILEARR.YMULTIN(2) = 1.0;
    PILEARR.PMULTZ(2) = PILEARR.YMULTZ(2) = 1.0;
    GRPSCAL.KREDFAC = k;
    const Lines want = heading() + Lines{"", kTitle + " ALONG Y-DIRECTION"} + columns() +
                       Lines{row(1, "0.8000", "0.9000"), row(2, "1.0000", "1.0000")} +
                       Lines{"", kTitle + " ALONG Z-DIRECTION"} + columns() +
                       Lines{row(1, "0.6000", "0.7000"), row(2, "1.0000", "1.0000")};
    EXPECT_EQ(run(), want) << "KREDFAC " << k;
    EXPECT_EQ(PILEARR.PMULT(1), 0.8);  // no combination here
  }
}

// Space, an option outside 0..4: nothing printed or computed.
TEST_F(TableK, SpaceUnknownOption) {
  fresh(2, 3);
  space_model();
  GRPSCAL.KREDFAC = 5;
  PILEARR.PMULT(1) = 0.5;
  EXPECT_TRUE(run().empty());
  EXPECT_EQ(PILEARR.PMULT(1), 0.5);
}

// The estimating options refuse, before anything is printed, a head
// diameter of 0 and two piles at one position.
TEST_F(TableK, EstimateRefusesTheModelsItCannotTake) {
  struct Case {
    const char* why;
    int ndim, kredfac;
    bool zero_diameter;
  };
  const Case cases[] = {{"plane, option 1, diameter 0", 2, 1, true},
                        {"plane, option 3, diameter 0", 2, 3, true},
                        {"space, option 1, diameter 0", 3, 1, true},
                        {"space, option 3, two piles at one position", 3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh(1, c.ndim);
    FILENAMES.INPFILE.assign("group.inp");
    prop(1, c.zero_diameter ? 0.0 : 24.0);
    if (c.ndim == 2) {
      row2(1, 0.0, 2.0, 72.0);
    } else {
      pile3(1, 0.0, 0.0);
      pile3(2, c.zero_diameter ? 72.0 : 0.0, 0.0);
    }
    GRPSCAL.KREDFAC = c.kredfac;
    int code = 0;
    try {
      echo_reduction_factors(code);
      ADD_FAILURE() << "not refused";
    } catch (const ModelRefused& e) {
      EXPECT_EQ(e.file(), "group.inp");
      EXPECT_NE(e.expected().find(c.zero_diameter ? "head diameter" : "distinct head positions"),
                std::string::npos)
          << e.expected();
    }
    EXPECT_TRUE(lines().empty());
  }
}

}  // namespace
}  // namespace klova
