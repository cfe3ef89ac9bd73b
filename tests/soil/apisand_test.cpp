// apisand_test.cpp - the API sand criterion (soil code 8): the loading
// factor A from 3 at the ground surface to 0.9 at z = 2.625 b, the initial
// slope k z, pu the smaller of the wedge and flow values, the zero friction
// angle (code 30, the layer's first node exempt), the print-mode header and
// records, and the common properties over random profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "curve_props.hpp"
#include "soil/lookups.hpp"
#include "soil/pycriteria.hpp"
#include "soil/soildefaults.hpp"

namespace klova {
namespace {

using test::CurveModel;

constexpr double kRad = std::numbers::pi / 180.0;
double f32(float f) { return static_cast<double>(f); }

// Wedge and flow resistance at true depth xg and working depth z.
struct Pu {
  double pus, pud;
};
Pu resistances(double z, double xg, double b, double g, double phi) {
  const double pi = std::numbers::pi;
  const double K0 = 0.4, a = phi / 2, be = pi / 4 + phi / 2;
  const double Ka = std::pow(std::tan(pi / 4 - phi / 2), 2), tb = std::tan(be), ta = std::tan(a);
  const double C1 = tb * (ta * tb * tb + K0 * (std::sin(be) * (1 + 1 / std::cos(a)) * std::tan(phi) - ta));
  const double C2 = tb * tb - Ka;
  const double C3 = K0 * std::tan(phi) * std::pow(tb, 4) + std::pow(tb, 6) - Ka;
  return {g * xg * (C1 * z + C2 * b), C3 * b * g * xg};
}

class ApiSandTest : public CurveModel {
 protected:
  void SetUp() override {
    CurveModel::SetUp();
    GRPSCAL.PIVAL = std::numbers::pi;
    GRPDATA.ILOADTYP = 1;
  }
  // US: dry API sand of 30 degrees (0.06 lb/in^3) from 0 to 1200 in, k as
  // given (0: the default 47.694 lb/in^3); a pile of diameter 24 in with
  // nodes every h from the ground surface at its head.
  void us_model(double k, int N = 40, double h = 3.0) {
    units(1);
    layer(1, 0.0, 1200.0, 8);
    both(SOILLAYR.UNITWT, 1, 0.06);
    both(SOILLAYR.PHIPRF, 1, 30.0 * kRad);
    both(SOILLAYR.KPYPRF, 1, k);
    pile(N, h, 24.0);
    nodes_in(1, 1, N + 1);
  }
};

// Nodes every b/8: A = p(static)/p(cyclic) x 0.9 at a deflection where tanh
// is 1 follows max(0.9, 3 - 0.8 z/b) and reaches 0.9 at node 22 (z = 2.625 b);
// cyclic loading keeps 0.9 at every depth.
TEST_F(ApiSandTest, LoadingFactorFallsFromThreeToPointNine) {
  us_model(100.0);
  const double ybig = 1000.0 * 24.0;
  deflect(ybig);
  run(PYAPISAND, 1);
  ASSERT_EQ(code, 0);
  const NodeVec stat = p;
  GRPDATA.ILOADTYP = 0;
  deflect(ybig);
  run(PYAPISAND, 1);
  ASSERT_EQ(code, 0);
  for (int k = 2; k <= 41; ++k) {
    const double zb = (k - 1) / 8.0;
    const double A = stat(k) / p(k) * f32(0.9f);  // p(static)/p(cyclic) x 0.9
    EXPECT_NEAR(A, std::max(f32(0.9f), 3.0 - f32(0.8f) * zb), 1e-12) << "z/b " << zb;
    if (k >= 22) {
      EXPECT_NEAR(A, f32(0.9f), 1e-12) << "z/b " << zb;
    }
  }
  EXPECT_NEAR(stat(2) / p(2) * f32(0.9f), 2.9, 1e-7) << "z = b/8 below the surface: 3 - 0.1";
}

// The initial slope is k z: the default k (47.694 lb/in^3 at 30 degrees,
// dry) below 1e-14 and, within 1e-9, at a deflection 1e-9 of yref.
TEST_F(ApiSandTest, InitialSlopeIsKz) {
  us_model(0.0, 20, 24.0);
  deflect(1e-15);
  run(PYAPISAND, 1);
  ASSERT_EQ(code, 0);
  for (int k = 2; k <= 21; ++k) EXPECT_NEAR(E(k), 47.694 * 24.0 * (k - 1), 1e-4 * 24.0 * (k - 1)) << k;
  const NodeVec E0 = E;
  deflect(1e-9);
  run(PYAPISAND, 1);
  for (int k = 2; k <= 21; ++k) EXPECT_NEAR(E(k), E0(k), 1e-6 * E0(k)) << k;
}

// In the first layer pu = min(pus, pud) exactly: the cyclic curve (A = 0.9)
// at a deflection where tanh is 1 is 0.9 pu; the pile reaches below the
// depth zt where the flow value takes over.
TEST_F(ApiSandTest, UltimateIsTheSmallerOfWedgeAndFlow) {
  us_model(100.0, 20, 24.0);
  GRPDATA.ILOADTYP = 0;
  deflect(1000.0 * 24.0);
  run(PYAPISAND, 1);
  ASSERT_EQ(code, 0);
  bool wedge = false, flow = false;
  for (int k = 2; k <= 21; ++k) {
    const double x = 24.0 * (k - 1);
    const Pu r = resistances(x, x, 24.0, 0.06, 30.0 * kRad);
    EXPECT_NEAR(-p(k), f32(0.9f) * std::min(r.pus, r.pud), 1e-9 * r.pud) << k;
    (r.pus < r.pud ? wedge : flow) = true;
  }
  EXPECT_TRUE(wedge && flow);
}

// A second layer of API sand with a zero friction angle from x = 100: its
// first node (x = 120) passes with no resistance; the next one stops the
// run with code 30 and the warning on the runtime log and the echo.
TEST_F(ApiSandTest, ZeroFrictionAngleStopsBelowTheLayersFirstNode) {
  us_model(100.0, 20, 24.0);
  SOILLAYR.XB(1) = 100.0;
  SOILLAYR.XSTRGTH(2) = 100.0;
  SOILLAYR.XUNITWT(2) = 100.0;
  layer(2, 100.0, 1200.0, 8);
  both(SOILLAYR.UNITWT, 2, 0.06);
  both(SOILLAYR.PHIPRF, 2, 0.0);
  both(SOILLAYR.KPYPRF, 2, 100.0);
  nodes_in(1, 1, 5);
  nodes_in(2, 6, 21);
  deflect(0.5);
  run(PYAPISAND, 1);
  run(PYAPISAND, 2);
  EXPECT_EQ(code, 30);
  EXPECT_EQ(p(6), 0.0) << "the first node of the layer has no resistance but passes";
  EXPECT_EQ(p(7), kUntouched);
  const std::vector<std::string> warn = {
      "",
      "       --------------------WARNING----------------------",
      "       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT",
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.",
  };
  EXPECT_EQ(echo_lines(), warn);
  EXPECT_EQ(log_lines(), warn);
}

// Print mode, node 9 (x = 24 in, k = 100): pus = 158.23 and pud = 993.43
// lb/in by hand, A = 3 - 0.8 = 2.2, B printed as 0; the plot records are
// "(1P,2(2X,G15.8))", two blanks before each value.
TEST_F(ApiSandTest, PrintedCurveOfANode) {
  us_model(100.0);
  nodes_in(1, 9, 9);
  print_mode();
  deflect(0.0);
  run(PYAPISAND, 1);
  ASSERT_EQ(code, 0);
  const std::vector<std::string> want = {
      "",
      "",
      "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     PCT       PCD",
      "       FT        IN            LBS/FT**3",
      "      2.00     24.00      30.0 0.104E+03      2.20      0.00 0.158E+03 0.993E+03",
      "             EQ. DEPTH =    2.00 FT",
      "",
      "                                     Y                   P",
      "                                     IN                LBS/IN",
  };
  const auto echo = echo_lines();
  ASSERT_EQ(echo.size(), want.size() + 17);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(echo[i], want[i]) << "line " << i;
  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(plot[i].size(), 34u) << "2X,G15.8 twice: " << plot[i];
}

// Random two-layer API sand profiles: no reaction at no deflection, odd,
// continuous, the initial slope k z, and the curve tends to A pu.
TEST_F(ApiSandTest, PropertiesOverRandomLayers) {
  test::Dice dice;
  for (int trial = 0; trial < 8; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    CURVARR.EQTOPLAY(1, 2) = 0.0;
    const int iu = dice.integer(1, 2);
    units(iu);
    GRPDATA.ILOADTYP = dice.integer(0, 1);
    ANLFLAGS.KEQDEPTH = 1;
    const double b = iu == 1 ? dice.uniform(12.0, 72.0) : dice.uniform(0.3, 1.8);
    const double gmin = iu == 1 ? 0.035 : 6.0, gmax = iu == 1 ? 0.07 : 11.0;
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    const double x1 = (dice.integer(3, 8) + 0.5) * h;
    layer(1, 0.0, x1, 8);
    layer(2, x1, (N + 2) * h, 8);
    for (int L : {1, 2}) {
      SOILLAYR.UNITWT(2 * L - 1) = dice.uniform(gmin, gmax);
      SOILLAYR.UNITWT(2 * L) = dice.uniform(gmin, gmax);
      SOILLAYR.PHIPRF(2 * L - 1) = dice.uniform(25.0, 42.0) * kRad;
      SOILLAYR.PHIPRF(2 * L) = dice.uniform(25.0, 42.0) * kRad;
      const double k = dice.integer(0, 1) == 0 ? 0.0 : (iu == 1 ? dice.uniform(20, 250) : dice.uniform(5e3, 7e4));
      both(SOILLAYR.KPYPRF, L, k);
    }
    pile(N, h, b);
    const int last1 = static_cast<int>(x1 / h) + 1;
    nodes_in(1, 1, last1);
    nodes_in(2, last1 + 1, N + 1);
    deflect(0.1 * b);
    run(PYAPISAND, 1);
    run(PYAPISAND, 2);
    ASSERT_EQ(code, 0);
    const double eqtop = CURVARR.EQTOPLAY(1, 2);
    for (int L : {1, 2}) {
      const int first = L == 1 ? 2 : last1 + 1, last = L == 1 ? last1 : N + 1;
      common_properties(PYAPISAND, L, first, last, std::vector<double>(last - first + 1, 0.02 * b), true);
      for (double yv : {1e-15, 1000.0 * b}) {
        deflect(yv);
        run(PYAPISAND, L);
        for (int k = first; k <= last; ++k) {
          const double x = (k - 1) * h;
          const double z = L == 1 ? x : x - x1 + eqtop;
          int lc = 0;
          const double g = AVGUNITWT(x, lc), phi = SOILPHI(x, lc);
          double kk = SOILK(x);
          if (kk <= 0.0) APIKPHI(phi, g, kk, iu);
          if (yv < 1.0) {
            EXPECT_NEAR(E(k), kk * z, 1e-12 * kk * z) << "layer " << L << " node " << k;
            continue;
          }
          const Pu r = resistances(z, x, b, g, phi);
          const double A = GRPDATA.ILOADTYP == 1 ? std::max(f32(0.9f), 3.0 - f32(0.8f) * z / b) : f32(0.9f);
          if (L == 1) {
            EXPECT_NEAR(-p(k), A * std::min(r.pus, r.pud), 1e-9 * r.pud) << "node " << k;
          } else {
            EXPECT_GE(-p(k), A * std::min(r.pus, r.pud) * (1 - 1e-12)) << "node " << k;
            EXPECT_LE(-p(k), A * std::max(r.pus, r.pud) * (1 + 1e-12)) << "node " << k;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace klova
