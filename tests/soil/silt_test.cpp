// silt_test.cpp - the silt criterion (soil code 7): the zero friction angle
// (code 28, at the layer's first node too) and the slope check (code 29),
// silt without cohesion, a node at a working depth of 0, the cohesive
// resistance at the second point of the curve and its cap 9 c b, the
// print-mode header and records, and the common properties over random
// profiles with pu = A min(pst, psd).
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

// A of the sand tables against x/b, flat beyond 5.
double table_a(bool stat, double r) {
  static const float AS[10] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
  static const float AC[10] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
  static const double X[10] = {0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6};
  const float* c = stat ? AS : AC;
  int i = 9;
  for (int k = 1; k < 10; ++k) {
    if (X[k] > r) {
      i = k;
      break;
    }
  }
  return f32(c[i - 1]) + (r - X[i - 1]) * (f32(c[i]) - f32(c[i - 1])) / (X[i] - X[i - 1]);
}

// Frictional resistance min(pst, psd), both with the true depth xg outside.
double frictional(double z, double xg, double b, double g, double phi) {
  const double pi = std::numbers::pi;
  const double K0 = f32(0.4f), a = phi / 2, be = pi / 4 + phi / 2;
  const double Ka = std::pow(std::tan(pi / 4 - phi / 2), 2), tb = std::tan(be);
  const double pst = g * xg *
                     (K0 * z * std::tan(phi) * std::sin(be) / (std::tan(be - phi) * std::cos(a)) +
                      tb * (b + z * tb * std::tan(a)) / std::tan(be - phi) +
                      K0 * z * tb * (std::tan(phi) * std::sin(be) - std::tan(a)) - Ka * b);
  const double psd = b * xg * g * (Ka * (std::pow(tb, 8) - 1) + K0 * std::tan(phi) * std::pow(tb, 4));
  return std::min(pst, psd);
}

class SiltTest : public CurveModel {
 protected:
  void SetUp() override {
    CurveModel::SetUp();
    GRPSCAL.PIVAL = std::numbers::pi;
    GRPDATA.ILOADTYP = 1;
  }
  // US: silt of 30 degrees, 0.06 lb/in^3 and cohesion c from 0 to 1200 in,
  // k as given; a 24 in pile with nodes every 24 in from the ground surface.
  void us_model(double c, double k) {
    units(1);
    layer(1, 0.0, 1200.0, 7);
    both(SOILLAYR.UNITWT, 1, 0.06);
    both(SOILLAYR.PHIPRF, 1, 30.0 * kRad);
    both(SOILLAYR.COHPRF, 1, c);
    both(SOILLAYR.KPYPRF, 1, k);
    pile(20, 24.0, 24.0);
    nodes_in(1, 1, 21);
  }
  // A fresh run: run code 0, the echo and the runtime log rewritten.
  void fresh() {
    code = 0;
    seqio::open(ECHOFILE, echo_path_);
    seqio::open(RUNLOG, log_path_);
  }
};

const std::vector<std::string> kZeroPhi = {
    "",
    "       --------------------WARNING----------------------",
    "       THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT",
    "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.",
};
const std::vector<std::string> kSlope = {
    "",
    "",
    "       WARNING-------The Angle of the slope can not",
    "                     be greater than the internal  ",
    "                     friction angle of the silt.   ",
    "",
};

// A zero friction angle is reported as such (code 28) even at the layer's
// first node, where only the slope check used to catch it (as code 29); a
// practically zero angle (1e-6 rad) fails the slope check, code 29.
TEST_F(SiltTest, ZeroAndVanishingFrictionAngles) {
  struct Case {
    const char* why;
    double phi;
    int first;
    int code;
    const std::vector<std::string>* lines;
  };
  const Case cases[] = {
      {"zero at the layer's first node", 0.0, 1, 28, &kZeroPhi},
      {"zero below the first node", 0.0, 3, 28, &kZeroPhi},
      {"1e-6 rad: 1 - cos^2 below 1e-10", 1e-6, 3, 29, &kSlope},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh();
    us_model(10.0, 100.0);
    both(SOILLAYR.PHIPRF, 1, c.phi);
    nodes_in(1, c.first, 21);
    deflect(0.5);
    run(PYSILT, 1);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(p(c.first), kUntouched) << "the lookups run before the ground-surface test";
    EXPECT_EQ(echo_lines(), *c.lines);
    EXPECT_EQ(log_lines(), *c.lines);
  }
}

// Silt without cohesion is a real soil: pc = 0, the curve is finite and
// reaches A ps; with cohesion, the curve passes through pm = 1.5 ps + pc at
// ym = b/60, pc = min(3 + g z/c + 0.5 z/b, 9) c b (capped at node 21, x =
// 480: 3 + 2.88 + 10 > 9).
TEST_F(SiltTest, CohesiveResistanceAtTheSecondPoint) {
  for (double c : {0.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "c = " << c);
    us_model(c, 2000.0);
    for (double yv : {24.0 / 60.0, 48.0}) {
      deflect(yv);
      run(PYSILT, 1);
      ASSERT_EQ(code, 0);
      for (int k = 2; k <= 21; ++k) {
        const double x = 24.0 * (k - 1);
        const double ps = frictional(x, x, 24.0, 0.06, 30.0 * kRad);
        const double pc = c > 0 ? std::min(3.0 + 0.06 * x / c + 0.5 * x / 24.0, 9.0) * c * 24.0 : 0.0;
        const double kpy = 2000.0 * x;
        const double want = yv < 1.0 ? std::min(1.5 * ps + pc, kpy * yv) : table_a(true, x / 24.0) * ps;
        ASSERT_TRUE(std::isfinite(p(k)));
        EXPECT_NEAR(-p(k), want, 1e-9 * want) << "node " << k << ", y " << yv;
        if (k == 21 && c > 0) {
          EXPECT_EQ(pc, 9.0 * c * 24.0);
        }
      }
    }
  }
}

// A lower silt layer without resistance above it has an equivalent top
// depth of 0: its first node, at the layer top, has z = 0 and no initial
// line. It gets a defined curve: no resistance, and in print mode the
// deflections 0 .. 1.2 yu, rising.
TEST_F(SiltTest, NodeAtAWorkingDepthOfZero) {
  us_model(0.0, 100.0);
  SOILLAYR.XB(1) = 96.0;
  SOILLAYR.XSTRGTH(2) = 96.0;
  SOILLAYR.XUNITWT(2) = 96.0;
  layer(2, 96.0, 1200.0, 7);
  both(SOILLAYR.UNITWT, 2, 0.06);
  both(SOILLAYR.PHIPRF, 2, 30.0 * kRad);
  both(SOILLAYR.KPYPRF, 2, 100.0);
  ANLFLAGS.KEQDEPTH = 1;
  nodes_in(2, 5, 21);  // node 5 at x = 96, the layer top; layer 1 not treated: nothing above
  deflect(0.5);
  run(PYSILT, 2);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(CURVARR.EQTOPLAY(1, 2), 0.0);
  EXPECT_EQ(p(5), 0.0);
  EXPECT_EQ(E(5), 0.0);
  EXPECT_LT(p(6), 0.0);
  nodes_in(2, 5, 5);
  print_mode();
  deflect(0.0);
  run(PYSILT, 2);
  ASSERT_EQ(code, 0);
  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  double prev = -1.0;
  for (int i = 1; i <= 17; ++i) {
    const double yv = std::stod(plot[i].substr(0, 17));
    const double pv = std::stod(plot[i].substr(17));
    EXPECT_GT(yv, prev) << "point " << i;
    EXPECT_EQ(pv, 0.0) << "point " << i;
    prev = yv;
  }
  EXPECT_NEAR(prev, f32(1.2f) * 3.0 * 24.0 / 80.0, 1e-6);
}

// Print mode, node 2 (x = 24 in, c = 10 psi): pc = (3 + 0.144 + 0.5) x 240 =
// 874.56 and ps = pst = 158.23 lb/in by hand, A = 2.11, B = 1.54; the plot
// records "(1P,2(2X,G15.8))".
TEST_F(SiltTest, PrintedCurveOfANode) {
  us_model(10.0, 100.0);
  nodes_in(1, 2, 2);
  print_mode();
  deflect(0.0);
  run(PYSILT, 1);
  ASSERT_EQ(code, 0);
  const std::vector<std::string> want = {
      "",
      "",
      "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     Puc       Puf",
      "       FT        IN            LBS/FT**3                      LBS/IN    LBS/IN",
      "      2.00     24.00      30.0 0.104E+03      2.11      1.54 0.875E+03 0.158E+03",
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
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(plot[i].size(), 34u) << plot[i];
}

// Random two-layer silt profiles (with or without cohesion, given or default
// k, static or cyclic): no reaction at no deflection, odd, continuous, capped
// by k z y, and the curve at 3b is min(A min(pst, psd), k z 3b).
TEST_F(SiltTest, PropertiesOverRandomLayers) {
  test::Dice dice;
  for (int trial = 0; trial < 10; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    CURVARR.EQTOPLAY(1, 2) = 0.0;
    const int iu = dice.integer(1, 2);
    units(iu);
    GRPDATA.ILOADTYP = dice.integer(0, 1);
    ANLFLAGS.KEQDEPTH = 1;
    const double b = iu == 1 ? dice.uniform(12.0, 72.0) : dice.uniform(0.3, 1.8);
    const double gmin = iu == 1 ? 0.035 : 6.0, gmax = iu == 1 ? 0.07 : 11.0;
    const double cmax = iu == 1 ? 30.0 : 200.0;
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    const double x1 = (dice.integer(3, 8) + 0.5) * h;
    layer(1, 0.0, x1, 7);
    layer(2, x1, (N + 2) * h, 7);
    for (int L : {1, 2}) {
      SOILLAYR.UNITWT(2 * L - 1) = dice.uniform(gmin, gmax);
      SOILLAYR.UNITWT(2 * L) = dice.uniform(gmin, gmax);
      SOILLAYR.PHIPRF(2 * L - 1) = dice.uniform(20.0, 40.0) * kRad;
      SOILLAYR.PHIPRF(2 * L) = dice.uniform(20.0, 40.0) * kRad;
      const double c = dice.integer(0, 2) == 0 ? 0.0 : dice.uniform(0.0, cmax);
      both(SOILLAYR.COHPRF, L, c);
      // Soft initial lines too (k down to 0.1 lb/in^3), so that all three
      // curve types occur.
      const double k = dice.integer(0, 2) == 0 ? 0.0 : std::exp(dice.uniform(std::log(0.1), std::log(2500.0))) *
                                                            (iu == 1 ? 1.0 : 271.447);
      both(SOILLAYR.KPYPRF, L, k);
    }
    pile(N, h, b);
    const int last1 = static_cast<int>(x1 / h) + 1;
    nodes_in(1, 1, last1);
    nodes_in(2, last1 + 1, N + 1);
    deflect(0.1 * b);
    run(PYSILT, 1);
    run(PYSILT, 2);
    ASSERT_EQ(code, 0);
    const double eqtop = CURVARR.EQTOPLAY(1, 2);
    for (int L : {1, 2}) {
      const int first = L == 1 ? 2 : last1 + 1, last = L == 1 ? last1 : N + 1;
      common_properties(PYSILT, L, first, last, std::vector<double>(last - first + 1, b), true);
      deflect(3.0 * b);
      run(PYSILT, L);
      for (int k = first; k <= last; ++k) {
        const double x = (k - 1) * h;
        const double z = L == 1 ? x : x - x1 + eqtop;
        int lc = 0;
        const double g = AVGUNITWT(x, lc), c = SOILCOH(x, lc), phi = SOILPHI(x, lc);
        double kk = SOILK(x);
        if (kk <= 0.0) KDEFSOIL(g, c, phi, kk, iu, GRPDATA.ILOADTYP);
        const double pu = table_a(GRPDATA.ILOADTYP == 1, z / b) * frictional(z, x, b, g, phi);
        EXPECT_NEAR(-p(k), std::min(pu, kk * z * 3.0 * b), 1e-9 * pu) << "layer " << L << " node " << k;
      }
      // Every piece is capped by the initial line.
      for (double f : {1e-4, 1e-3, 0.003, 0.01, 0.03}) {
        deflect(f * b);
        run(PYSILT, L);
        for (int k = first; k <= last; ++k) {
          const double x = (k - 1) * h;
          const double z = L == 1 ? x : x - x1 + eqtop;
          int lc = 0;
          double kk = SOILK(x);
          if (kk <= 0.0) KDEFSOIL(AVGUNITWT(x, lc), SOILCOH(x, lc), SOILPHI(x, lc), kk, iu, GRPDATA.ILOADTYP);
          EXPECT_LE(-p(k), kk * z * f * b * (1 + 1e-12)) << "layer " << L << " node " << k << " y " << f;
        }
      }
    }
  }
}

}  // namespace
}  // namespace klova
