// echo_arrangement: TABLE D, the per-pile arrays, the cap entry and the angles in
// radians. Expected lines are written by hand from the line formats.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "echo/echoprep.hpp"
#include "echo/inpecho.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

constexpr double PI = std::numbers::pi;

class EchoArrang : public test::EchoUnit {};

// A plane row as read and converted (lengths in internal inches).
struct PlaneRow {
  int conn, npile, prop, pyset, lsuser, rflset, lsgen;
  double spring, spacing_ft, pmult, ymult, axfact, x_ft, y_ft, alpha_deg, ground_ft;
};
void plane_rows(const std::vector<PlaneRow>& rows) {
  auto& A = PILEARR;
  GRPSCAL.NROWS2D = static_cast<int>(rows.size());
  int r = 0;
  for (const PlaneRow& w : rows) {
    ++r;
    const int iv[8] = {0, w.conn, w.npile, w.prop, w.pyset, w.lsuser, w.rflset, w.lsgen};
    for (int k = 1; k <= 7; ++k) A.GRPIN2I(r, k) = iv[k];
    const double rv[10] = {0,        w.spring,    w.spacing_ft * 12, w.pmult,     w.ymult,
                           w.axfact, w.x_ft * 12, w.y_ft * 12,       w.alpha_deg, w.ground_ft * 12};
    for (int k = 1; k <= 9; ++k) A.GRPIN2R(r, k) = rv[k];
  }
}

TEST_F(EchoArrang, PlaneRowsFillThePerPileArraysAndTheSlopeIsTheTangent) {
  GRPDATA.KAXFACT = 1;
  GRPDATA.CAPTHICK = 36.0;
  PILEARR.PMULTIN(1) = 0.25;
  plane_rows({{3, 2, 1, 3, 4, 5, 6, 1.0e6, 3.0, 0.8, 0.9, 0.75, 0.0, -4.5, 45.0, 2.0},
              {1, 1, 2, 0, 0, 0, 6, 0.0, 0.0, 1.0, 1.0, 1.0, -2.0, 0.0, 0.0, 0.0}});
  echo_arrangement();
  const auto& A = PILEARR;
  ASSERT_EQ(GRPSCAL.NGROUP, 2);
  EXPECT_EQ(A.ICONNZ(1), 3);
  EXPECT_EQ(A.NPILEROW(1), 2.0);
  EXPECT_EQ(A.IPILEPROP(2), 2);
  EXPECT_EQ(A.IPYSET(1), 3);
  EXPECT_EQ(A.ILSUSER(1), 4);
  EXPECT_EQ(A.IRFLSET(1), 5);
  EXPECT_EQ(A.ILSGEN(1), 6);
  EXPECT_EQ(A.SPRINGZ(1), 1.0e6);
  EXPECT_EQ(A.SPACING(1), 36.0);
  EXPECT_EQ(A.PMULT(1), 0.8);
  EXPECT_EQ(A.YMULT(1), 0.9);
  EXPECT_EQ(A.PMULTIN(1), 0.25);  // only the space table sets the entered copies
  EXPECT_EQ(A.AXLFACT(1), 0.75);
  EXPECT_EQ(A.XHEADP(2), -24.0);
  EXPECT_EQ(A.YHEADP(1), -54.0);
  EXPECT_EQ(A.GROUNDREL(1), 24.0);
  // Angles in radians with the full pi.
  EXPECT_DOUBLE_EQ(A.ALPHA(1), PI / 4.0);
  EXPECT_EQ(A.BATANG(1), A.ALPHA(1));
  EXPECT_EQ(A.BATANG(2), 0.0);
  EXPECT_EQ(GRPSCAL.PIVAL, PI);
  // The cap entry: 3 ft above the highest head (X = -2 ft).
  EXPECT_EQ(A.XHEAD(3), -60.0);
  EXPECT_EQ(A.XHEADP(3), -60.0);
  EXPECT_EQ(A.NPILEROW(3), 1.0);
  EXPECT_EQ(CAPOPTS.CAPTOPX, -60.0);
  EXPECT_EQ(CAPOPTS.CAPTHKCP, 36.0);

  const std::vector<std::string> want = {
      "", "", "", "     * TABLE D *   ARRANGEMENT OF PILE GROUPS", "",
      "       GROUP   CONNECT   NO OF PILE   PILE PROP    P-Y CURVE    L-S CURVE    R-F-L SET   FACT. AXIAL "
      "LOAD",
      // A user load-settlement curve prints with "U", else the generated one with "G".
      "         1       RES         2            1           3           4 U           5          0.7500",
      "         2       PIN         1            2           0           6 G           0          1.0000", "",
      "       GROUP     VERT,FT       HOR,FT    SLOPE,IN/IN   GROUND,FT  SPRING,LBS-IN  SPACING,FT",
      "         1         0.00000     -4.50000      1.00000      2.00000  1.00000E+06      3.00000 ",
      "         2        -2.00000      0.00000      0.00000      0.00000      0.00000      0.00000 "};
  EXPECT_EQ(lines(), want);
}

TEST_F(EchoArrang, SpaceRowsPrintDegreesAndKeepRadians) {
  fresh(1, 3);
  GRPDATA.CAPTHICK = 12.0;
  auto& A = PILEARR;
  GRPSCAL.NROWS3D = 2;
  const int iv[2][11] = {{0, 1, 3, 2, 0, 0, 7, 1, 8, 3, 4}, {0, 2, 2, 1, 0, 5, 0, 0, 0, 0, 6}};
  const double rv[2][15] = {
      {0, 500.0, 2500.0, 0.7, 0.8, 0.6, 0.5, 1.1, -24.0, 18.0, 0.0, 30.0, 75.0, 10.0, 12.0},
      {0, 0, 0, 1, 1, 1, 1, 1, 0.0, 0.0, 0.0, 0.0, 90.0, 0.0, 0.0}};
  for (int r = 1; r <= 2; ++r) {
    for (int k = 1; k <= 10; ++k) A.GRPIN3I(r, k) = iv[r - 1][k];
    for (int k = 1; k <= 14; ++k) A.GRPIN3R(r, k) = rv[r - 1][k];
  }
  echo_arrangement();
  ASSERT_EQ(GRPSCAL.NGROUP, 2);
  EXPECT_EQ(A.ICONNY(1), 3);
  EXPECT_EQ(A.NPILEROW(1), 1.0);
  EXPECT_EQ(A.ITRUSER(1), 7);
  EXPECT_EQ(A.IRFLSET(1), 1);
  EXPECT_EQ(A.IGRPCOL8(1), 8);
  EXPECT_EQ(A.ILSGEN(1), 3);
  EXPECT_EQ(A.ITRGEN(1), 4);
  EXPECT_EQ(A.SPRINGY(1), 2500.0);
  EXPECT_EQ(A.PMULTIN(1), 0.7);
  EXPECT_EQ(A.YMULTIN(1), 0.8);
  EXPECT_EQ(A.PMULTZ(1), 0.6);
  EXPECT_EQ(A.YMULTZ(1), 0.5);
  EXPECT_EQ(A.AXLFACT(1), 1.1);
  EXPECT_EQ(A.XHEADP(1), -24.0);
  EXPECT_EQ(A.ZHEAD(1), 0.0);
  EXPECT_DOUBLE_EQ(A.ALPHA(1), PI / 6.0);
  EXPECT_DOUBLE_EQ(A.BETA(1), 75.0 * PI / 180.0);
  EXPECT_DOUBLE_EQ(A.THETA(1), 10.0 * PI / 180.0);
  EXPECT_DOUBLE_EQ(A.BATANG(1), PI / 12.0);  // 15 degrees from the vertical
  EXPECT_EQ(A.BATANG(2), 0.0);               // BETA 90: a vertical pile
  EXPECT_EQ(GRPSCAL.PIVAL, PI);
  // The cap entry, already in radians: a vertical element at the cap top.
  EXPECT_EQ(A.XHEAD(3), -36.0);
  EXPECT_EQ(A.BETA(3), PI / 2.0);
  EXPECT_EQ(A.ALPHA(3), 0.0);
  EXPECT_EQ(A.THETA(3), 0.0);
  EXPECT_EQ(A.ZHEAD(3), 0.0);

  const std::vector<std::string> want = {
      "",
      "",
      "",
      "     * TABLE D *   ARRANGEMENT OF PILE GROUPS",
      "",
      "     GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP  P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ",
      "       1       PIN        RES         2          0          3 G        7 U        1",
      "       2       FIX        FIX         1          0          5 U        6 G        0",
      "",
      "     GROUP   CorX,FT    CorY,FT    CorZ,FT  ALPHA,DEG   BETA,DEG  THETA,DEG  GROUND,FT SPz,LBS-IN "
      "SPy,LBS-IN",
      "       1      -2.000      1.500      0.000      30.00      75.00      10.00      1.000      500.0  "
      "2.500E+03 ",
      "       2       0.000      0.000      0.000      0.000      90.00      0.000      0.000      0.000     "
      " 0.000 "};
  EXPECT_EQ(lines(), want);
}

// The cap top: the smallest head X of the piles less the cap thickness; 0
// stands for the smallest head only when there is no pile. Once the soil
// profile is built, the cap entry's ground distance is XT(1) - Xc.
TEST_F(EchoArrang, CapEntryAtTheTopOfTheCap) {
  struct Case {
    int ndim;
    std::vector<double> x_ft;
    double thick_ft, top_ft;
  };
  const Case cases[] = {
      {2, {0.0, -2.0}, 3.0, -5.0}, {3, {0.0, -2.0}, 3.0, -5.0},
      {2, {5.0, 7.0}, 1.0, 4.0},  // heads below the origin
      {3, {}, 3.0, -3.0},         // no pile: the cap entry is entry 1
      {2, {}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "NDIM " << c.ndim << " piles " << c.x_ft.size() << " top " << c.top_ft);
    fresh(1, c.ndim);
    GRPDATA.CAPTHICK = c.thick_ft * 12.0;
    const int n = static_cast<int>(c.x_ft.size());
    auto& A = PILEARR;
    for (int r = 1; r <= n; ++r) {
      A.GRPIN2R(r, 6) = A.GRPIN3R(r, 8) = c.x_ft[static_cast<std::size_t>(r - 1)] * 12.0;
      A.GRPIN2I(r, 1) = A.GRPIN3I(r, 1) = A.GRPIN3I(r, 2) = 1;
    }
    (c.ndim == 2 ? GRPSCAL.NROWS2D : GRPSCAL.NROWS3D) = n;
    echo_arrangement();
    ASSERT_EQ(GRPSCAL.NGROUP, n);
    EXPECT_EQ(A.XHEAD(n + 1), c.top_ft * 12.0);
    EXPECT_EQ(A.XHEADP(n + 1), c.top_ft * 12.0);
    EXPECT_EQ(A.YHEAD(n + 1), 0.0);
    EXPECT_EQ(A.NPILEROW(n + 1), 1.0);
    EXPECT_EQ(CAPOPTS.CAPTOPX, c.top_ft * 12.0);
    EXPECT_EQ(CAPOPTS.CAPTHKCP, c.thick_ft * 12.0);
    if (c.ndim == 3) {
      EXPECT_EQ(A.BETA(n + 1), PI / 2.0);
    }

    // The soil profile step then measures the cap's ground distance from its top.
    SOILINP.NLAYIN = 1;
    SOILINP.KSOILIN(1) = 1;
    SOILINP.XTIN(1) = 2.0 * 12.0;
    SOILINP.XBIN(1) = 50.0 * 12.0;
    build_soil_profile();
    EXPECT_EQ(A.GROUNDREL(n + 1), (2.0 - c.top_ft) * 12.0);
  }
}

}  // namespace
}  // namespace klova
