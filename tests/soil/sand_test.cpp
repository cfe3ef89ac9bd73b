// sand_test.cpp - the sand criterion (soil code 4): the initial slope k z
// with the default modulus, the ultimate resistance A times the smaller of
// the wedge and flow values (the flow value at the true depth), the point
// (ym, pm) with B by the loading, the tables by the loading, a range
// failure, the print-mode header and records, and the common properties over
// random two-layer profiles.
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

// A and B of the sand criterion against x/b, read linearly, flat beyond 5.
double table(const float* c, double r) {
  static const double X[10] = {0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6};
  int i = 9;
  for (int k = 1; k < 10; ++k) {
    if (X[k] > r) {
      i = k;
      break;
    }
  }
  return f32(c[i - 1]) + (r - X[i - 1]) * (f32(c[i]) - f32(c[i - 1])) / (X[i] - X[i - 1]);
}
const float kAS[10] = {2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f};
const float kAC[10] = {0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f};
const float kBS[10] = {2.14f, 1.83f, 1.54f, 1.27f, 1.05f, 0.86f, 0.71f, 0.53f, 0.50f, 0.50f};
const float kBC[10] = {0.53f, 0.72f, 0.83f, 0.86f, 0.82f, 0.77f, 0.70f, 0.55f, 0.55f, 0.55f};

// Wedge resistance at working depth z and flow resistance at true depth xg.
struct Ps {
  double pst, psd;
};
Ps resistances(double z, double xg, double b, double g, double phi) {
  const double pi = std::numbers::pi;
  const double K0 = f32(0.4f), a = phi / 2, be = pi / 4 + phi / 2;
  const double Ka = std::pow(std::tan(pi / 4 - phi / 2), 2), tb = std::tan(be);
  const double wedge = K0 * z * std::tan(phi) * std::sin(be) / (std::tan(be - phi) * std::cos(a)) +
                       tb / std::tan(be - phi) * (b + z * tb * std::tan(a)) +
                       K0 * z * tb * (std::tan(phi) * std::sin(be) - std::tan(a)) - Ka * b;
  const double flow = Ka * (std::pow(tb, 8) - 1) + K0 * std::tan(phi) * std::pow(tb, 4);
  return {g * z * wedge, flow * b * g * xg};
}

class SandTest : public CurveModel {
 protected:
  void SetUp() override {
    CurveModel::SetUp();
    GRPSCAL.PIVAL = std::numbers::pi;
    GRPDATA.ILOADTYP = 1;
  }
  // US: dry sand (0.06 lb/in^3 = 103.68 pcf) of 30 degrees from 0 to 1200
  // in, k as given (0: the default 47.694 lb/in^3); a 24 in pile with nodes
  // every 24 in from the ground surface at its head.
  void us_model(double k) {
    units(1);
    layer(1, 0.0, 1200.0, 4);
    both(SOILLAYR.UNITWT, 1, 0.06);
    both(SOILLAYR.PHIPRF, 1, 30.0 * kRad);
    both(SOILLAYR.KPYPRF, 1, k);
    pile(20, 24.0, 24.0);
    nodes_in(1, 1, 21);
  }
};

// k entered as 0 takes 47.694 lb/in^3 (30 degrees, dry): below 1e-14 the
// modulus is k z, and at a small deflection the curve is still k z y.
TEST_F(SandTest, InitialSlopeIsKzWithTheDefaultModulus) {
  us_model(0.0);
  for (double y0 : {1e-15, 1e-5}) {
    deflect(y0);
    run(PYSAND, 1);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(E(1), kUntouched) << "node 1 lies at the ground surface: no spring";
    for (int k = 2; k <= 21; ++k) {
      const double xg = 24.0 * (k - 1);
      EXPECT_NEAR(E(k), 47.694 * xg, 1e-4 * xg) << "node " << k << ", y " << y0;
      EXPECT_NEAR(-p(k), E(k) * y0, 1e-12 * E(k) * y0) << "node " << k << ", y " << y0;
    }
  }
}

// Beyond yu = 3b/80 the curve is pu = A min(pst, psd), unless k z y is
// smaller; A by the static table, or by the cyclic one for any loading value
// but 1. Node 8 lies at x/b = 7, beyond the tables: A = 0.88 both ways.
TEST_F(SandTest, UltimateIsAOfTheSmallerResistance) {
  us_model(100.0);
  const double yl = 48.0;  // 2b
  for (int lt : {1, 0, 2}) {
    GRPDATA.ILOADTYP = lt;
    deflect(yl);
    run(PYSAND, 1);
    ASSERT_EQ(code, 0);
    bool wedge = false, flow = false;
    for (int k = 2; k <= 21; ++k) {
      const double xg = 24.0 * (k - 1);
      const Ps ps = resistances(xg, xg, 24.0, 0.06, 30.0 * kRad);
      const double A = table(lt == 1 ? kAS : kAC, xg / 24.0);
      const double pu = A * std::min(ps.pst, ps.psd);
      EXPECT_NEAR(-p(k), std::min(pu, 100.0 * xg * yl), 1e-9 * pu) << "loading " << lt << ", node " << k;
      (ps.pst < ps.psd ? wedge : flow) = true;
      if (k == 8) {
        EXPECT_NEAR(A, 0.88, 1e-7);
      }
    }
    EXPECT_TRUE(wedge && flow) << "the pile reaches below the depth where the flow value governs";
  }
}

// At ym = b/60 the curve passes through pm = B min(pst, psd), unless k z y
// is smaller; B by the static table, or by the cyclic one for any loading
// value but 1. Nodes 2 to 8 span x/b 1 to 7, across the table's rows and
// beyond its end (B = 0.50 static, 0.55 cyclic).
TEST_F(SandTest, CurvePassesThroughPmAtYm) {
  us_model(100.0);
  const double ym = 24.0 / 60.0;
  for (int lt : {1, 0, 2}) {
    GRPDATA.ILOADTYP = lt;
    deflect(ym);
    run(PYSAND, 1);
    ASSERT_EQ(code, 0);
    bool below_cap = false;
    for (int k = 2; k <= 21; ++k) {
      const double xg = 24.0 * (k - 1);
      const Ps ps = resistances(xg, xg, 24.0, 0.06, 30.0 * kRad);
      const double pm = table(lt == 1 ? kBS : kBC, xg / 24.0) * std::min(ps.pst, ps.psd);
      const double kzy = 100.0 * xg * ym;
      EXPECT_NEAR(-p(k), std::min(pm, kzy), 1e-9 * pm) << "loading " << lt << ", node " << k;
      if (pm < kzy) below_cap = true;
    }
    EXPECT_TRUE(below_cap) << "some node's pm lies below k z y";
  }
}

// The unit-weight curve reaches deeper than the strength profile: the
// friction-angle lookup fails below it (code 24) and the criterion ends
// there, the deeper nodes untouched.
TEST_F(SandTest, FrictionAngleBeyondTheProfileStopsTheCriterion) {
  us_model(100.0);
  SOILLAYR.XB(1) = 200.0;
  SOILLAYR.XSTRGTH(2) = 200.0;
  deflect(1.0);
  run(PYSAND, 1);
  EXPECT_EQ(code, 24);
  EXPECT_NE(p(9), kUntouched);   // x = 192
  EXPECT_EQ(p(10), kUntouched);  // x = 216: the lookup failed here
  EXPECT_EQ(E(10), kUntouched);
}

// Print mode, node 2 only (x = 24 in, x/b = 1: A = 2.11, B = 1.54;
// pst = 158.23 and psd = 993.43 lb/in by hand): the header, 17 rows of the
// own deflections and the plot records "(1P,2(1X,G15.8))".
TEST_F(SandTest, PrintedCurveOfANode) {
  us_model(100.0);
  nodes_in(1, 2, 2);
  print_mode();
  deflect(0.0);
  run(PYSAND, 1);
  ASSERT_EQ(code, 0);
  const std::vector<std::string> want = {
      "",
      "           DEPTH BELOW GS      DIAM      PHI     GAMMA          A         B               PCT       PCD",
      "                 FT             IN             LBS/FT**3",
      "                2.00          24.00     30.00  0.10E+03      2.11      1.54            0.16E+03  0.99E+03",
      "             EQ. DEPTH =    2.00 FT",
      "",
      "                                      Y                   P",
      "                                      IN               LBS/IN",
  };
  const auto echo = echo_lines();
  ASSERT_EQ(echo.size(), want.size() + 17);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(echo[i], want[i]) << "line " << i;
  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(plot[i].size(), 32u) << "1X,G15.8 twice: " << plot[i];
}

// Random two-layer sand profiles (US and SI, given or default k, static or
// cyclic, the lower layer on its equivalent depth): no reaction at no
// deflection, odd, continuous, capped by k z y, and pu = A min(pst, psd) with
// the wedge at the working depth and the flow at the true depth.
TEST_F(SandTest, PropertiesOverRandomLayers) {
  test::Dice dice;
  for (int trial = 0; trial < 8; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    CURVARR.EQTOPLAY(1, 2) = 0.0;  // computed once per run: a new profile needs it anew
    const int iu = dice.integer(1, 2);
    units(iu);
    GRPSCAL.PIVAL = std::numbers::pi;
    GRPDATA.ILOADTYP = dice.integer(0, 1);
    ANLFLAGS.KEQDEPTH = 1;
    const double b = iu == 1 ? dice.uniform(12.0, 72.0) : dice.uniform(0.3, 1.8);
    const double gmin = iu == 1 ? 0.035 : 6.0, gmax = iu == 1 ? 0.07 : 11.0;
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    const double x1 = (dice.integer(3, 8) + 0.5) * h;  // layer boundary between nodes
    layer(1, 0.0, x1, 4);
    layer(2, x1, (N + 2) * h, 4);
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
    run(PYSAND, 1);  // layer 1 first: the lower layer's equivalent depth needs its integral
    run(PYSAND, 2);
    ASSERT_EQ(code, 0);
    const double eqtop = CURVARR.EQTOPLAY(1, 2);
    EXPECT_GT(eqtop, 0.0);

    for (int L : {1, 2}) {
      const int first = L == 1 ? 2 : last1 + 1, last = L == 1 ? last1 : N + 1;
      common_properties(PYSAND, L, first, last, std::vector<double>(last - first + 1, b), true);
      // pu, by the formulas; the curve at 3b is min(pu, k z 3b).
      deflect(3.0 * b);
      run(PYSAND, L);
      for (int k = first; k <= last; ++k) {
        const double x = (k - 1) * h;
        const double z = L == 1 ? x : x - x1 + eqtop;
        int lc = 0;
        const double g = AVGUNITWT(x, lc), phi = SOILPHI(x, lc);
        double kk = SOILK(x);
        if (kk <= 0.0) APIKPHI(phi, g, kk, iu);
        const Ps ps = resistances(z, x, b, g, phi);
        const double A = table(GRPDATA.ILOADTYP == 1 ? kAS : kAC, z / b);
        const double pu = A * std::min(ps.pst, ps.psd);
        EXPECT_NEAR(-p(k), std::min(pu, kk * z * 3.0 * b), 1e-9 * pu) << "layer " << L << " node " << k;
      }
    }
  }
}

}  // namespace
}  // namespace klova
