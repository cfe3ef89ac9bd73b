// weakrock_test.cpp - the weak rock criterion: ultimate resistance and
// initial modulus in the two depth ranges (continuous at xr = 3 b), the RQD
// reduction, the line meeting the quarter-power branch at yA and pu from
// 16 yrm on, the modulus rule, the layer's resistance integral (each
// interval once), the zero-strength stop with code 21, the printed curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "criterion_fixture.hpp"
#include "curve_props.hpp"
#include "soil/lookups.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using test::CriterionModel;

double sp(float v) { return static_cast<double>(v); }

// SI. Pile of 10 increments of 1 m, diameter 1 m, head and ground at 0. One
// weak rock layer 0..20 m: qu = 10000 kPa, Er = 1e6 kPa, krm = 0.0005,
// RQD 0 (alpha = 1), g = 20 kN/m3. With a uniform strength the average qa
// is qu at every node (layer 1 takes the average cohesion from the top).
class WeakRock : public CriterionModel {
 protected:
  void SetUp() override {
    CriterionModel::SetUp();
    pile(10, 1.0, 1.0);
    layer(1, 0.0, 20.0, 9);
    both(SOILLAYR.COHPRF, 1, 10000.0);
    both(SOILLAYR.ERPRF, 1, 1.0e6);
    both(SOILLAYR.E50PRF, 1, 0.0005);
    both(SOILLAYR.JRQDPRF, 1, 0.0);
    both(SOILLAYR.UNITWT, 1, 20.0);
    nodes_in(1, 1, 11);
  }
  // Reaction and modulus of node k at deflection y0.
  void at(int k, double y0, double& r, double& e) {
    deflect(y0);
    run(PYWROCK, 1);
    ASSERT_EQ(code, 0);
    r = p(k);
    e = E(k);
  }
  // Ultimate resistance (the reaction far out) and Kir (the modulus on the
  // initial line, which carries no multiplier) of node k.
  void pu_kir(int k, double& pu, double& kir) {
    double e = 0.0;
    at(k, 1.0, pu, e);
    pu = -pu;
    double r = 0.0;
    at(k, 1.0e-12, r, kir);
  }
};

// Deep node (node 6, xr = 5 > 3 b): pu = 5.2 alpha qa b, Kir = 500 Er.
// Shallow node (node 2, xr = 1): pu = alpha qa (b + 1.4 xr) = 2.4 qa,
// Kir = (100 + 400 xr / (3 b)) Er.
TEST_F(WeakRock, UltimateResistanceAndInitialModulus) {
  struct Case {
    int node;
    double rqd, pu, kir;
    const char* why;
  };
  const double q = 10000.0;
  const Case cases[] = {
      {6, 0.0, 5.2 * q, 500.0e6, "deep, RQD 0: alpha = 1"},
      {6, 100.0, 5.2 * q / 3.0, 500.0e6, "deep, RQD 100: alpha = 1/3"},
      {2, 0.0, 2.4 * q, (100.0 + 400.0 / 3.0) * 1.0e6, "shallow, xr = 1"},
      {2, 50.0, 2.4 * q * (2.0 / 3.0), (100.0 + 400.0 / 3.0) * 1.0e6, "shallow, RQD 50"},
  };
  for (const Case& c : cases) {
    both(SOILLAYR.JRQDPRF, 1, c.rqd);
    double pu = 0.0, kir = 0.0;
    pu_kir(c.node, pu, kir);
    EXPECT_NEAR(pu, c.pu, 1.0e-6 * c.pu) << c.why;
    EXPECT_NEAR(kir, c.kir, 1.0e-6 * c.kir) << c.why;
  }
}

// Node 6 at x = 5: a layer top just below 2 puts xr just above 3 b, one
// just above 2 puts it just below. Both branches give 5.2 alpha qa b and
// 500 Er there.
TEST_F(WeakRock, ContinuousAtXrOfThreeDiameters) {
  double pu_lo = 0.0, kir_lo = 0.0, pu_hi = 0.0, kir_hi = 0.0;
  nodes_in(1, 4, 11);
  layer(1, 2.0 + 2.0e-8, 20.0, 9);  // xr = 3 - 1e-8: the shallow branch
  pu_kir(6, pu_lo, kir_lo);
  layer(1, 2.0 - 2.0e-8, 20.0, 9);  // xr = 3 + 3e-8: the deep branch
  pu_kir(6, pu_hi, kir_hi);
  EXPECT_NEAR(pu_lo, 52000.0, 0.01);
  EXPECT_NEAR(pu_hi, 52000.0, 0.01);
  EXPECT_NEAR(kir_lo, 500.0e6, 10.0);
  EXPECT_NEAR(kir_hi, 500.0e6, 10.0);
}

// Node 6: pu = 10.4 x 5000 = 52000, Kir = 5e8, yrm = 0.0005.
TEST_F(WeakRock, LineMeetsTheQuarterPowerBranchWhichReachesPuAt16Yrm) {
  const double pu = sp(10.4f) * 5000.0;
  const double kir = 5.0e8;
  const double yrm = 0.0005;
  const double yA = std::pow(pu / (2.0 * std::pow(yrm, 0.25) * kir), 4.0 / 3.0);
  double r = 0.0, e = 0.0;
  at(6, yA * (1.0 - 1.0e-9), r, e);
  const double below = -r;
  EXPECT_EQ(e, kir) << "below yA the modulus is Kir itself";
  at(6, yA, r, e);
  EXPECT_NEAR(-r, below, 1.0e-6 * below) << "continuous at yA";
  EXPECT_NEAR(-r, kir * yA, 1.0e-6 * below);
  EXPECT_DOUBLE_EQ(e, -r / yA) << "from yA on the secant";
  at(6, 16.0 * yrm, r, e);
  EXPECT_NEAR(-r, pu, 1.0e-9 * pu) << "pu at 16 yrm";
  at(6, 4.0 * yrm, r, e);
  EXPECT_NEAR(-r, pu / 2.0 * std::sqrt(2.0), 1.0e-9 * pu) << "(pu/2)(y/yrm)^(1/4)";
  at(6, 100.0 * yrm, r, e);
  EXPECT_DOUBLE_EQ(-r, pu) << "and stays there";
}

TEST_F(WeakRock, MultipliersActOnlyOnTheBranch) {
  PILEARR.PMULT(1) = 0.5;
  PILEARR.YMULT(1) = 2.0;
  const double pu = sp(10.4f) * 5000.0;
  double r = 0.0, e = 0.0;
  at(6, 1.0e-6, r, e);  // on the line
  EXPECT_DOUBLE_EQ(e, 5.0e8) << "Kir with no multiplier";
  EXPECT_DOUBLE_EQ(r, -0.5 * 5.0e8 * 1.0e-6) << "the reaction carries pmul";
  at(6, 0.01, r, e);  // beyond 16 yrm
  EXPECT_DOUBLE_EQ(r, -0.5 * pu);
  EXPECT_DOUBLE_EQ(e, pu * 0.5 / 0.01 / 2.0);
}

TEST_F(WeakRock, ZeroAtZeroAndOddInTheDeflection) {
  double r = 1.0, e = 0.0;
  at(6, 0.0, r, e);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(e, 5.0e8);
  for (double y0 : {1.0e-6, 2.0e-5, 0.003, 0.5}) {
    double rp = 0.0, rn = 0.0, ep = 0.0, en = 0.0;
    at(6, y0, rp, ep);
    at(6, -y0, rn, en);
    EXPECT_EQ(rp, -rn) << y0;
    EXPECT_EQ(ep, en) << y0;
  }
}

// Layers 0..2 (nodes 1..4), weak rock 2..7.25 (nodes 5..15 at 0.5 m spacing)
// and 7.25..12. Diameter 0.1 m: below its first node every node of the rock
// is deeper than 3 b, so pu is the same P = 5.2 qa b at nodes 6..15. The
// integral adds pu h for each of the 10 intervals and the piece 7.25 - 7.0
// below the last node once: 5.25 P, the resistance over the rock from its
// first node down (each interval counted twice would give 10.5 P).
TEST_F(WeakRock, ResistanceIntegralAddsEachIntervalOnce) {
  pile(20, 0.5, 0.1);
  layer(1, 0.0, 2.0, 12);
  layer(2, 2.0, 7.25, 9);
  layer(3, 7.25, 12.0, 12);
  for (int L = 1; L <= 3; ++L) {
    both(SOILLAYR.COHPRF, L, 10000.0);
    both(SOILLAYR.ERPRF, L, 1.0e6);
    both(SOILLAYR.E50PRF, L, 0.0005);
    both(SOILLAYR.UNITWT, L, 20.0);
  }
  nodes_in(2, 5, 15);
  CURVARR.PUSUMLAY(1, 2) = 99.0;
  deflect(0.001);
  run(PYWROCK, 2);
  ASSERT_EQ(code, 0);
  const double P = sp(10.4f) * 5000.0 * 0.1;
  EXPECT_NEAR(CURVARR.PUSUMLAY(1, 2), 5.25 * P, 1.0e-9 * P);
}

// Strength 0: the layer's first node (node 2, the first below the ground)
// passes, the next one stops the run with 21 and the warning on the echo
// report and the runtime log. The first node has pu = 0, so yA = 0: at
// y = 0 it still gets the finite modulus Kir.
TEST_F(WeakRock, ZeroStrengthBelowTheFirstNodeStopsTheRun) {
  both(SOILLAYR.COHPRF, 1, 0.0);
  nodes_in(1, 2, 11);
  deflect(0.0);
  run(PYWROCK, 1);
  EXPECT_EQ(code, 21);
  EXPECT_EQ(p(2), 0.0);
  EXPECT_TRUE(std::isfinite(E(2)));
  EXPECT_NEAR(E(2), (100.0 + 400.0 / 3.0) * 1.0e6, 10.0);  // xr = 1 + 1e-8
  EXPECT_EQ(p(3), kUntouched);
  EXPECT_EQ(E(11), kUntouched);
  const std::string b7(7, ' ');
  const std::vector<std::string> warn = {
      "",
      b7 + "--------------------WARNING----------------------",
      b7 + "THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK ",
      b7 + "ACCORDING TO THE INPUT DATA.",
      b7 + "PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.",
  };
  EXPECT_EQ(echo_lines(), warn);
  EXPECT_EQ(log_lines(), warn);
}

// Through the soil-code table, with the ground 0.5 m below the head: PYNODE
// reaches the criterion for code 9 and zeroes node 1 above the ground; after
// the criterion's code 21 it returns without that step.
TEST_F(WeakRock, ReachedThroughPynodeWhichStopsOnItsCode) {
  pile(10, 1.0, 1.0, 0.0, 0.5);
  int iprop = 1, pile = 1, mpile = 1;
  deflect(0.001);
  PYNODE(iprop, code, pile, mpile, y, E, sy, sz, Es, p);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(E(1), 0.0);
  EXPECT_EQ(CURVARR.GLDEPTH(1), 0.5);
  const double r6 = p(6);
  deflect(0.001);
  run(PYWROCK, 1);
  EXPECT_EQ(p(6), r6);

  both(SOILLAYR.COHPRF, 1, 0.0);
  deflect(0.001);
  PYNODE(iprop, code, pile, mpile, y, E, sy, sz, Es, p);
  EXPECT_EQ(code, 21);
  EXPECT_EQ(E(1), kUntouched);
}

TEST_F(WeakRock, OnePassWithTheSectionDiameterAndNoCapValue) {
  pile(10, 1.0, 1.0, 1.0, 0.0);
  GRPDATA.KPASSIVE = 1;
  GRPDATA.CAPWIDTH = 3.0;
  CURVARR.CAPPUPILE(1) = -5.0;
  double r = 0.0, e = 0.0;
  at(1, 1.0, r, e);  // node 1 at x = 1: xr = 1, pu = 2.4 qa with b = 1
  EXPECT_NEAR(-r, 24000.0, 1.0e-3);
  EXPECT_EQ(CURVARR.CAPPUPILE(1), -5.0);
}

// Print mode at node 3 (x = 2, xr = 2) with b = 0.5 (deep: pu = 26000):
// Kir = 5e8, yrm = 0.00025, yA = 1.2227e-5. Rows "(21X,2E20.3)".
TEST_F(WeakRock, PrintedCurve) {
  pile(10, 1.0, 0.5);
  nodes_in(1, 3, 3);
  print_mode();
  deflect(0.0);
  run(PYWROCK, 1);
  ASSERT_EQ(code, 0);
  const auto b = [](int n) { return std::string(n, ' '); };
  const auto row = [&](const std::string& yv, const std::string& pv) {
    return b(21) + rjust(yv, 20) + rjust(pv, 20);
  };
  const auto lines = echo_lines();
  ASSERT_EQ(lines.size(), 7u + 17u);
  const std::vector<std::string> head = {
      "",
      "",
      b(14) + "DEPTH" + b(5) + "DIAM" + b(7) + "C" + b(8) + " PU " + b(3) + "GAMMA AVG" + b(6) + "KRM",
      b(16) + " M" + b(7) + "MM" + b(4) + " KN/ M**2" + " " + " KN/ M**3" + " " + " KN/ M**3",
      b(10) + "      2.00" + "   500.000" + "  0.50E+04" + "  0.26E+05" + "  0.20E+02" + "   0.500E-03",
      b(37) + "Y" + b(19) + "P",
      b(37) + " M" + b(16) + " KN/ M",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
  EXPECT_EQ(lines[7], row("0.122E-04", "0.611E+04"));   // yA on the line
  EXPECT_EQ(lines[8], row("0.521E-04", "0.878E+04"));   // yA + 0.01 (16 yrm - yA)
  EXPECT_EQ(lines[22], row("0.400E-02", "0.260E+05"));  // 16 yrm: pu
  EXPECT_EQ(lines[23], row("0.500E-02", "0.260E+05"));  // 20 yrm

  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  EXPECT_EQ(std::stod(plot[0]), 2.0);
  EXPECT_EQ(plot[16], "  " + std::string(" 4.00000000E-03") + "  " + "  25999.999    ");
}

TEST_F(WeakRock, CurveFilePhase) {
  nodes_in(1, 3, 3);
  print_mode();
  CURVOPTS.CURVPHASE = 1;
  deflect(0.0);
  run(PYWROCK, 1);
  EXPECT_EQ(CURVOPTS.PYGENFLG, 9);
  EXPECT_DOUBLE_EQ(PYPRINT.PYY1(17), 20.0 * 0.0005);
  EXPECT_TRUE(echo_lines().empty());
}

// Random two-layer rock profiles in both unit systems, the boundary between
// nodes: no reaction at no deflection, odd, continuous through yA and 16 yrm.
class WeakRockProps : public test::CurveModel {};

TEST_F(WeakRockProps, PropertiesOverRandomLayers) {
  test::Dice dice;
  for (int trial = 0; trial < 8; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const int iu = dice.integer(1, 2);
    units(iu);
    const double b = iu == 1 ? dice.uniform(12.0, 72.0) : dice.uniform(0.3, 1.8);
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    const double x1 = (dice.integer(3, 8) + 0.5) * h;
    layer(1, 0.0, x1, 9);
    layer(2, x1, (N + 2) * h, 9);
    for (int pt = 1; pt <= 4; ++pt) {
      SOILLAYR.COHPRF(pt) = iu == 1 ? dice.uniform(100.0, 1000.0) : dice.uniform(700.0, 7000.0);
      SOILLAYR.ERPRF(pt) = iu == 1 ? dice.uniform(1.0e4, 1.0e5) : dice.uniform(7.0e4, 7.0e5);
      SOILLAYR.E50PRF(pt) = dice.uniform(5.0e-5, 5.0e-4);
      SOILLAYR.JRQDPRF(pt) = dice.uniform(0.0, 100.0);
      SOILLAYR.UNITWT(pt) = iu == 1 ? 0.08 : 22.0;
    }
    pile(N, h, b);
    const int last1 = static_cast<int>(x1 / h) + 1;
    nodes_in(1, 2, last1);
    nodes_in(2, last1 + 1, N + 1);
    for (int L : {1, 2}) {
      const int first = L == 1 ? 2 : last1 + 1, last = L == 1 ? last1 : N + 1;
      std::vector<double> scale;
      for (int k = first; k <= last; ++k) scale.push_back(16.0 * SOILE50((k - 1) * h) * b);
      common_properties(PYWROCK, L, first, last, scale, true);
    }
  }
}

}  // namespace
}  // namespace klova
