// stiffclay_test.cpp - the stiff clay without free water criteria (soil
// codes 3 and 10): pu reached exactly at 16 y50 under static loading, at
// 35.2 y50 with N = 100 cycles, N = 1 giving the static curve, the initial
// line of PYSTCLAYK, the small-deflection rule of PYSTCLAY, the integral
// whatever the loading, CYCLES left to the case, the print-mode header and
// the common properties over random profiles with pu = min(wedge, flow).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "curve_props.hpp"
#include "soil/lookups.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using test::CurveModel;

double f32(float f) { return static_cast<double>(f); }

class StiffClayTest : public CurveModel {
 protected:
  void SetUp() override {
    CurveModel::SetUp();
    GRPSCAL.PIVAL = std::numbers::pi;
    GRPDATA.ILOADTYP = 1;
    GRPDATA.CYCLES = 1.0;
  }
  // US: c = 10 psi (class 2: e50 default 0.007, k default 500 static and
  // 200 cyclic), 0.06 lb/in^3, from 0 to 1200 in; a 24 in pile with nodes
  // every 24 in from the ground surface.
  void us_model(int ksoil, double e50 = 0.0, double k = 0.0) {
    units(1);
    layer(1, 0.0, 1200.0, ksoil);
    both(SOILLAYR.UNITWT, 1, 0.06);
    both(SOILLAYR.COHPRF, 1, 10.0);
    both(SOILLAYR.E50PRF, 1, e50);
    both(SOILLAYR.KPYPRF, 1, k);
    pile(20, 24.0, 24.0);
    nodes_in(1, 1, 21);
  }
  // pu of node k (x = 24 (k - 1)) in this layer: min((g b + 0.5 c) z + 3 b c, 9 c b).
  static double pu_of(int k) {
    const double z = 24.0 * (k - 1);
    return std::min((0.06 * 24.0 + 5.0) * z + 3.0 * 24.0 * 10.0, 9.0 * 10.0 * 24.0);
  }
  NodeVec react(PyCriterion crit, double yv) {
    deflect(yv);
    run(crit, 1);
    EXPECT_EQ(code, 0);
    NodeVec r;
    for (int k = 1; k <= 21; ++k) r(k) = -p(k);
    return r;
  }
};

const double kY50 = 2.5 * f32(0.007f) * 24.0;  // with the default e50 of 10 psi

// Static: p = 0.5 pu (y/y50)^(1/4) with the default e50, half of pu at y50,
// exactly pu at 16 y50 and beyond; pu is the wedge value near the surface
// and 9 c b from node 11 (x = 240 in) down.
TEST_F(StiffClayTest, StaticCurveReachesPuAtSixteenY50) {
  us_model(3);
  const NodeVec half = react(PYSTCLAY, kY50);
  const NodeVec full = react(PYSTCLAY, 16.0 * kY50);
  const NodeVec beyond = react(PYSTCLAY, 40.0 * kY50);
  for (int k = 2; k <= 21; ++k) {
    EXPECT_NEAR(half(k), 0.5 * pu_of(k), 1e-12 * pu_of(k)) << k;
    EXPECT_EQ(full(k), pu_of(k)) << k;
    EXPECT_EQ(beyond(k), pu_of(k)) << k;
  }
  EXPECT_LT(pu_of(10), 9.0 * 10.0 * 24.0);
  EXPECT_EQ(pu_of(11), 9.0 * 10.0 * 24.0);
}

// Cyclic: N = 1 gives the static curve; N = 100 stretches it to reach pu at
// 16 (1 + 0.6 x 2) y50 = 35.2 y50, where the printed list ends its yu.
TEST_F(StiffClayTest, CyclesStretchTheCurve) {
  us_model(3);
  GRPDATA.ILOADTYP = 0;
  GRPDATA.CYCLES = 1.0;
  for (double r : {0.5, 1.0, 7.0, 16.0, 30.0}) {
    const NodeVec cyc = react(PYSTCLAY, r * kY50);
    GRPDATA.ILOADTYP = 1;
    const NodeVec sta = react(PYSTCLAY, r * kY50);
    GRPDATA.ILOADTYP = 0;
    for (int k = 2; k <= 21; ++k) EXPECT_NEAR(cyc(k), sta(k), 1e-12 * pu_of(k)) << "y/y50 " << r;
  }
  GRPDATA.CYCLES = 100.0;
  const NodeVec before = react(PYSTCLAY, 35.0 * kY50);
  const NodeVec at = react(PYSTCLAY, 35.2 * kY50);
  const NodeVec after = react(PYSTCLAY, 35.21 * kY50);
  for (int k = 2; k <= 21; ++k) {
    EXPECT_LT(before(k), pu_of(k) * (1 - 1e-4)) << k;
    EXPECT_NEAR(at(k), pu_of(k), 1e-7 * pu_of(k)) << k;
    EXPECT_EQ(after(k), pu_of(k)) << k;
  }
  // The printed list's point 16 is yu = (9.6 log10 N + 16) y50 = 35.2 y50.
  nodes_in(1, 2, 2);
  print_mode();
  deflect(0.0);
  run(PYSTCLAY, 1);
  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  EXPECT_NEAR(std::stod(plot[16].substr(0, 16)), 35.2 * kY50, 1e-6 * 35.2 * kY50);  // 8 digits printed
}

// PYSTCLAYK: k z y near the origin (the default k 500 z static) until the
// line meets the parabola, and the modulus k z below 1e-14. PYSTCLAY: no
// line; below 1e-14 the modulus is the static parabola's secant at 1e-14 and
// the reaction stays the curve's own value.
TEST_F(StiffClayTest, InitialLineAndSmallDeflections) {
  us_model(10);
  const NodeVec lin = react(PYSTCLAYK, 1e-6);
  for (int k = 2; k <= 21; ++k) EXPECT_NEAR(lin(k), 500.0 * 24.0 * (k - 1) * 1e-6, 1e-15 * pu_of(k)) << k;
  deflect(1e-15);
  run(PYSTCLAYK, 1);
  for (int k = 2; k <= 21; ++k) EXPECT_EQ(E(k), 500.0 * 24.0 * (k - 1)) << k;
  // Far out the line no longer caps: the curve of code 3.
  const NodeVec k10 = react(PYSTCLAYK, 20.0 * kY50);
  const NodeVec k3 = react(PYSTCLAY, 20.0 * kY50);
  for (int k = 2; k <= 21; ++k) EXPECT_EQ(k10(k), k3(k)) << k;

  us_model(3);
  deflect(1e-15);
  run(PYSTCLAY, 1);
  for (int k = 2; k <= 21; ++k) {
    const double pu = pu_of(k);
    EXPECT_NEAR(E(k), 0.5 * pu / kY50 * std::pow(kY50 / 1e-14, 0.75), 1e-12 * E(k)) << k;
    EXPECT_NEAR(-p(k), 0.5 * pu * std::pow(1e-15 / kY50, 0.25), 1e-12 * pu) << k;
  }
}

// The resistance integral takes t pu whatever the loading value, and the
// criteria leave the case's CYCLES alone (set once before the pile loops).
TEST_F(StiffClayTest, IntegralWhateverTheLoadingAndCyclesUntouched) {
  us_model(3);
  double sum[3] = {0, 0, 0};
  for (int lt : {0, 1, 2}) {
    GRPDATA.ILOADTYP = lt;
    GRPDATA.CYCLES = 0.0;
    deflect(1.0);
    run(PYSTCLAY, 1);
    run(PYSTCLAYK, 1);
    sum[lt] = CURVARR.PUSUMLAY(1, 1);
    EXPECT_EQ(GRPDATA.CYCLES, 0.0) << "loading " << lt;
  }
  EXPECT_GT(sum[1], 0.0);
  EXPECT_EQ(sum[0], sum[1]);
  EXPECT_EQ(sum[2], sum[1]);
}

// Print mode, node 2 (x = 24 in): c = ca = 1440 psf, 103.68 pcf, e50 =
// 0.007 (the default).
TEST_F(StiffClayTest, PrintedHeader) {
  us_model(3);
  nodes_in(1, 2, 2);
  print_mode();
  deflect(0.0);
  run(PYSTCLAY, 1);
  ASSERT_EQ(code, 0);
  const std::vector<std::string> want = {
      "",
      "          DEPTH BELOW GS     DIAM        C       CAVG      GAMMA       E50",
      "                FT            IN     LBS/FT**2 LBS/FT**2 LBS/FT**3",
      "                2.00         24.000  0.14E+04  0.14E+04  0.10E+03  0.7000E-02",
      "             EQ. DEPTH =    2.00 FT",
      "",
      "                                      Y                   P",
      "                                      IN               LBS/IN",
  };
  const auto echo = echo_lines();
  ASSERT_EQ(echo.size(), want.size() + 17);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(echo[i], want[i]) << "line " << i;
}

// Random two-layer profiles of either code (US and SI, default or given e50
// and k, static or cyclic with 1 to 1000 cycles): no reaction at no
// deflection, odd, continuous, and in the first layer the curve far out is
// pu = min((g b + 0.5 ca) z + 3 b ca, 9 c b).
TEST_F(StiffClayTest, PropertiesOverRandomLayers) {
  test::Dice dice;
  for (int trial = 0; trial < 10; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    CURVARR.EQTOPLAY(1, 2) = 0.0;
    const int iu = dice.integer(1, 2);
    units(iu);
    const int ks = dice.integer(0, 1) == 0 ? 3 : 10;
    const PyCriterion crit = ks == 3 ? PYSTCLAY : PYSTCLAYK;
    GRPDATA.ILOADTYP = dice.integer(0, 1);
    GRPDATA.CYCLES = std::floor(std::exp(dice.uniform(0.0, std::log(1000.0))));
    ANLFLAGS.KEQDEPTH = 1;
    const double b = iu == 1 ? dice.uniform(12.0, 72.0) : dice.uniform(0.3, 1.8);
    const double gmin = iu == 1 ? 0.035 : 6.0, gmax = iu == 1 ? 0.07 : 11.0;
    const double cmin = iu == 1 ? 3.0 : 20.0, cmax = iu == 1 ? 40.0 : 280.0;
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    const double x1 = (dice.integer(3, 8) + 0.5) * h;
    layer(1, 0.0, x1, ks);
    layer(2, x1, (N + 2) * h, ks);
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
    run(crit, 1);
    run(crit, 2);
    ASSERT_EQ(code, 0);
    for (int L : {1, 2}) {
      const int first = L == 1 ? 2 : last1 + 1, last = L == 1 ? last1 : N + 1;
      common_properties(crit, L, first, last, std::vector<double>(last - first + 1, b), true);
    }
    deflect(1000.0 * b);
    run(crit, 1);
    for (int k = 2; k <= last1; ++k) {
      const double x = (k - 1) * h;
      int lc = 0;
      const double c = SOILCOH(x, lc), ca = AVGCOH(x, lc), g = AVGUNITWT(x, lc);
      const double pu = std::min((g * b + 0.5 * ca) * x + 3.0 * b * ca, 9.0 * c * b);
      EXPECT_NEAR(-p(k), pu, 1e-12 * pu) << "node " << k;
    }
  }
}

}  // namespace
}  // namespace klova
