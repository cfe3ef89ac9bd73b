// stiffclayw_test.cpp - the stiff clay with free water criterion (soil code
// 2): the static curve's joints at Ay, 6 Ay (near-continuous, 2.2e-4 pc) and
// 18 Ay, the cyclic curve's peak and its value of about 0.936 Ac pc at
// 0.6 yp, the default e50 and k, the average cohesion of a deeper layer in
// the analysis and in print mode, the resistance integral by the loading,
// the print-mode header and the common properties over random profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "curve_props.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using test::CurveModel;

double f32(float f) { return static_cast<double>(f); }

// As and Ac against x/b = 0, 1, 2, ...
double as_at(double r) {
  static const float T[6] = {0.223f, 0.46f, 0.55f, 0.59f, 0.60f, 0.60f};
  const int i = std::min(static_cast<int>(r), 4);
  return f32(T[i]) + (r - i) * (f32(T[i + 1]) - f32(T[i]));
}
double ac_at(double r) {
  static const float T[4] = {0.20f, 0.29f, 0.30f, 0.30f};
  const int i = std::min(static_cast<int>(r), 2);
  return f32(T[i]) + (r - i) * (f32(T[i + 1]) - f32(T[i]));
}

class StiffClayWaterTest : public CurveModel {
 protected:
  void SetUp() override {
    CurveModel::SetUp();
    GRPSCAL.PIVAL = std::numbers::pi;
    GRPDATA.ILOADTYP = 1;
  }
  // US: stiff clay of c = 10 psi (class 2), 0.06 lb/in^3, e50 and k as
  // given, from 0 to 1200 in; a 24 in pile with nodes every 24 in from the
  // ground surface.
  void us_model(double e50, double k) {
    units(1);
    layer(1, 0.0, 1200.0, 2);
    both(SOILLAYR.UNITWT, 1, 0.06);
    both(SOILLAYR.COHPRF, 1, 10.0);
    both(SOILLAYR.E50PRF, 1, e50);
    both(SOILLAYR.KPYPRF, 1, k);
    pile(20, 24.0, 24.0);
    nodes_in(1, 1, 21);
  }
  // The reaction of node k at deflection y.
  double p_at(int k, double yv) {
    deflect(yv);
    run(PYSTCLAYW, 1);
    EXPECT_EQ(code, 0);
    return -p(k);
  }
};

// Node 2 (x = 24 in, x/b = 1: As = 0.46, Ac = 0.29), c = ca = 10 psi:
// pc = min((2 ca + g z) b + 2.83 ca z, 11 c b) = min(1193.76, 2640); e50
// entered as 0 is 0.007 (class 2), y50 = 0.168 in; k large enough not to cap.
TEST_F(StiffClayWaterTest, StaticCurveJoints) {
  us_model(0.0, 1.0e9);
  const double pc = (2 * 10.0 + 0.06 * 24.0) * 24.0 + f32(2.83f) * 10.0 * 24.0;
  const double y50 = f32(0.007f) * 24.0, As = f32(0.46f), Ay = As * y50;
  const double e = 1e-9;
  // At Ay both first pieces give 0.5 pc sqrt(As).
  EXPECT_NEAR(p_at(2, Ay), 0.5 * pc * std::sqrt(As), 1e-12 * pc);
  EXPECT_NEAR(p_at(2, Ay * (1 + e)), 0.5 * pc * std::sqrt(As), 1e-7 * pc);
  // At 6 Ay the falling line starts from 0.5 pc sqrt(6 As) - 0.411 pc, which
  // the power piece falls short of by about 2.2e-4 pc.
  const double left = p_at(2, 6 * Ay), right = p_at(2, 6 * Ay * (1 + e));
  EXPECT_NEAR(left, 0.5 * pc * std::sqrt(6 * As) - f32(0.055f) * pc * std::pow(5.0, 1.25), 1e-9 * pc);
  EXPECT_NEAR(right, 0.5 * pc * std::sqrt(6 * As) - f32(0.411f) * pc, 1e-7 * pc);
  EXPECT_NEAR(right - left, 2.2e-4 * pc, 0.05e-4 * pc);
  // At 18 Ay it reaches the residual value and stays there.
  const double residual = 0.5 * pc * std::sqrt(6 * As) - f32(0.411f) * pc - 0.75 * As * pc;
  EXPECT_NEAR(p_at(2, 18 * Ay), residual, 1e-9 * pc);
  EXPECT_NEAR(p_at(2, 18 * Ay * (1 + e)), residual, 1e-9 * pc);
  EXPECT_EQ(p_at(2, 100 * Ay), p_at(2, 30 * Ay));
}

// Cyclic: yp = 4.1 Ac y50; the peak Ac pc at 0.45 yp; at 0.6 yp the first
// piece gives (1 - (1/3)^2.5) Ac pc = 0.93585 Ac pc and the falling line
// starts at 0.936 Ac pc; beyond 1.8 yp 0.936 Ac pc - 0.102 x 4.1 Ac pc.
TEST_F(StiffClayWaterTest, CyclicCurvePeakAndFall) {
  us_model(0.0, 1.0e9);
  GRPDATA.ILOADTYP = 0;
  const double pc = (2 * 10.0 + 0.06 * 24.0) * 24.0 + f32(2.83f) * 10.0 * 24.0;
  const double y50 = f32(0.007f) * 24.0, Ac = ac_at(1.0), yp = f32(4.1f) * Ac * y50;
  EXPECT_NEAR(p_at(2, f32(0.45f) * yp), Ac * pc, 1e-12 * pc);
  const double at06 = p_at(2, f32(0.6f) * yp);
  EXPECT_NEAR(at06 / (Ac * pc), 1.0 - std::pow(1.0 / 3.0, 2.5), 1e-7);
  EXPECT_NEAR(at06 / (Ac * pc), 0.936, 2e-4);
  EXPECT_NEAR(p_at(2, f32(0.6f) * yp * (1 + 1e-9)), f32(0.936f) * Ac * pc, 1e-7 * pc);
  const double tail = f32(0.936f) * Ac * pc - f32(0.102f) * pc * yp / y50;
  EXPECT_NEAR(p_at(2, f32(1.8f) * yp), tail, 1e-8 * pc);  // 0.085 x 1.2 and 0.102 as single precision
  EXPECT_NEAR(p_at(2, 10 * yp), tail, 1e-9 * pc);
  EXPECT_NEAR(tail / (Ac * pc), f32(0.936f) - f32(0.102f) * f32(4.1f), 1e-9);
}

// k entered as 0 gives 500 (static) or 200 (cyclic) lb/in^3 for c = 10 psi:
// the modulus below 1e-14 is k z.
TEST_F(StiffClayWaterTest, DefaultModulusByLoading) {
  us_model(0.0, 0.0);
  for (int lt : {1, 0}) {
    GRPDATA.ILOADTYP = lt;
    deflect(1e-15);
    run(PYSTCLAYW, 1);
    ASSERT_EQ(code, 0);
    for (int k = 2; k <= 21; ++k) EXPECT_EQ(E(k), (lt == 1 ? 500.0 : 200.0) * 24.0 * (k - 1)) << k;
  }
}

// The integral of the layer: positive under static and cyclic loading, 0 for
// another loading value.
TEST_F(StiffClayWaterTest, ResistanceIntegralByLoading) {
  us_model(0.0, 0.0);
  for (int lt : {1, 0, 2}) {
    GRPDATA.ILOADTYP = lt;
    deflect(1.0);
    run(PYSTCLAYW, 1);
    ASSERT_EQ(code, 0);
    if (lt == 2) {
      EXPECT_EQ(CURVARR.PUSUMLAY(1, 1), 0.0);
    } else {
      EXPECT_GT(CURVARR.PUSUMLAY(1, 1), 0.0) << "loading " << lt;
    }
  }
}

// A lower layer from x = 100 whose cohesion grows from 10 to 54 psi at x =
// 1200 (0.04 psi per inch); its first node lies at x = 120. During the
// analysis ca is the running trapezoid average from the first node,
// (c(120) + c(x))/2 for a straight profile; in print mode (a requested
// deflection Ay) the mean of the cohesion at the layer top and at the node,
// (c(100) + c(x))/2. ca follows from pc = p(Ay) / (0.5 sqrt(As)) = pct =
// (2 ca + g z) b + 2.83 ca z: a pile of 480 in keeps the wedge value below
// 11 c b. The true depth serves as working depth (no equivalent depth).
TEST_F(StiffClayWaterTest, AverageCohesionOfALowerLayer) {
  const double b = 480.0;
  us_model(0.01, 1.0e9);
  pile(20, 24.0, b);
  SOILLAYR.XB(1) = 100.0;
  SOILLAYR.XSTRGTH(2) = 100.0;
  SOILLAYR.XUNITWT(2) = 100.0;
  layer(2, 100.0, 1200.0, 2);
  both(SOILLAYR.UNITWT, 2, 0.06);
  SOILLAYR.COHPRF(3) = 10.0;
  SOILLAYR.COHPRF(4) = 54.0;
  both(SOILLAYR.E50PRF, 2, 0.01);
  both(SOILLAYR.KPYPRF, 2, 1.0e9);
  nodes_in(1, 1, 5);
  nodes_in(2, 6, 21);
  auto c_at = [](double x) { return 10.0 + 0.04 * (x - 100.0); };
  for (bool print : {false, true}) {
    SCOPED_TRACE(print ? "print mode" : "analysis");
    for (int k = 7; k <= 21; k += 7) {
      const double x = 24.0 * (k - 1);
      const double As = as_at(x / b), Ay = As * 0.01 * b;
      RUNOPTS.IPYPRINT = print ? 1 : 0;
      PYREQUEST.NPYPTS = 1;
      PYREQUEST.PYRQCUR = 1;
      PYREQUEST.PYRQY(1, 1) = Ay;
      deflect(Ay);
      run(PYSTCLAYW, 2);
      ASSERT_EQ(code, 0);
      const double pc = -p(k) / (0.5 * std::sqrt(As));
      const double ca = (pc / b - 0.06 * x) / (2.0 + f32(2.83f) * x / b);
      const double want = print ? (c_at(100.0) + c_at(x)) / 2.0 : (c_at(120.0) + c_at(x)) / 2.0;
      EXPECT_NEAR(ca, want, 1e-9 * want) << "node " << k;
      EXPECT_LT(pc, 11.0 * c_at(x) * b) << "the wedge value governs";
    }
  }
  RUNOPTS.IPYPRINT = 0;
}

// Print mode, node 2 (x = 24 in): c = ca = 10 psi = 1440 psf, 103.68 pcf,
// e50 = 0.007 (the default), As = 0.46, Ac = 0.29.
TEST_F(StiffClayWaterTest, PrintedHeader) {
  us_model(0.0, 0.0);
  nodes_in(1, 2, 2);
  print_mode();
  deflect(0.0);
  run(PYSTCLAYW, 1);
  ASSERT_EQ(code, 0);
  const std::vector<std::string> want = {
      "",
      "         DEPTH BELOW GS      DIAM        C         CAVG      GAMMA        E50",
      "               FT             IN     LBS/FT**2  LBS/FT**2  LBS/FT**3",
      "               2.00         24.000   0.14E+04   0.14E+04   0.10E+03  0.7000E-02",
      "         AS = 0.46,    AC = 0.29,    EQ. DEPTH =    2.00 FT",
      "",
      "                                     Y,IN             P,LBS/IN",
  };
  const auto echo = echo_lines();
  ASSERT_EQ(echo.size(), want.size() + 17);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(echo[i], want[i]) << "line " << i;
  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(plot[i].size(), 32u) << plot[i];
}

// Random two-layer profiles (US and SI, default or given e50 and k, static
// or cyclic, the lower layer on its equivalent depth): no reaction at no
// deflection, odd, continuous but for the two near-joints (2.2e-4 pc at
// 6 Ay static, 1.5e-4 Ac pc at 0.6 yp cyclic), capped by k z y.
TEST_F(StiffClayWaterTest, PropertiesOverRandomLayers) {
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
    const double cmin = iu == 1 ? 3.0 : 20.0, cmax = iu == 1 ? 40.0 : 280.0;
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    const double x1 = (dice.integer(3, 8) + 0.5) * h;
    layer(1, 0.0, x1, 2);
    layer(2, x1, (N + 2) * h, 2);
    for (int L : {1, 2}) {
      SOILLAYR.UNITWT(2 * L - 1) = dice.uniform(gmin, gmax);
      SOILLAYR.UNITWT(2 * L) = dice.uniform(gmin, gmax);
      SOILLAYR.COHPRF(2 * L - 1) = dice.uniform(cmin, cmax);
      SOILLAYR.COHPRF(2 * L) = dice.uniform(cmin, cmax);
      both(SOILLAYR.E50PRF, L, dice.integer(0, 1) == 0 ? 0.0 : dice.uniform(0.003, 0.02));
      const double k = dice.integer(0, 1) == 0 ? 0.0 : std::exp(dice.uniform(std::log(20.0), std::log(5000.0))) *
                                                            (iu == 1 ? 1.0 : 271.447);
      both(SOILLAYR.KPYPRF, L, k);
    }
    pile(N, h, b);
    const int last1 = static_cast<int>(x1 / h) + 1;
    nodes_in(1, 1, last1);
    nodes_in(2, last1 + 1, N + 1);
    deflect(0.1 * b);
    run(PYSTCLAYW, 1);
    run(PYSTCLAYW, 2);
    ASSERT_EQ(code, 0);
    for (int L : {1, 2}) {
      const int first = L == 1 ? 2 : last1 + 1, last = L == 1 ? last1 : N + 1;
      common_properties(PYSTCLAYW, L, first, last, std::vector<double>(last - first + 1, b), true, 1e-3);
      deflect(1e-15);
      run(PYSTCLAYW, L);
      const NodeVec E0 = E;
      for (double f : {1e-4, 1e-3, 0.01, 0.1}) {
        deflect(f * b);
        run(PYSTCLAYW, L);
        for (int k = first; k <= last; ++k) EXPECT_LE(-p(k), E0(k) * f * b * (1 + 1e-12)) << k;
      }
    }
  }
}

}  // namespace
}  // namespace klova
