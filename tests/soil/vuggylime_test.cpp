// vuggylime_test.cpp - the vuggy limestone criterion: the three segments
// with p1 = 0.8 b c at y1 = 0.0004 b and the strength b c at y2 = 0.0024 b,
// the brittle drop to 3.38 g b, the small-deflection modulus, multipliers,
// the single pass and the printed curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "criterion_fixture.hpp"
#include "curve_props.hpp"
#include "soil/lookups.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using test::CriterionModel;

const double kY1 = static_cast<double>(0.0004f);  // 0.0004 b with b = 1
const double kRes = static_cast<double>(3.38f) * 20.0;  // 3.38 g b

// SI. Pile of 10 increments of 1 m, diameter 1 m. One limestone layer 0..20 m
// with qu = 2000 kPa (c = 1000) and g = 20 kN/m3: b c = 1000 kN/m,
// p1 = 800 kN/m at y1 = 0.0004 m, y2 = 0.0024 m, residual 67.6 kN/m.
class VuggyLimestone : public CriterionModel {
 protected:
  void SetUp() override {
    CriterionModel::SetUp();
    pile(10, 1.0, 1.0);
    layer(1, 0.0, 20.0, 6);
    both(SOILLAYR.COHPRF, 1, 2000.0);
    both(SOILLAYR.UNITWT, 1, 20.0);
    nodes_in(1, 1, 11);
  }
  // Curve resistance (reaction with its sign turned) and modulus of node 6.
  void at(double y0, double& r, double& e) {
    deflect(y0);
    run(PYVUGLIME, 1);
    ASSERT_EQ(code, 0);
    r = p(6);
    e = E(6);
  }
};

TEST_F(VuggyLimestone, ThreeSegmentsAndTheBrittleDrop) {
  struct Case {
    double y0, p;
    const char* why;
  };
  const double y2 = kY1 + (1000.0 - 2.0e6 * kY1) / 1.0e5;
  const Case cases[] = {
      {0.0002, 400.0, "steep line 2000 c y"},
      {kY1, 800.0, "y1: p1 = 0.8 b c, the two lines meet"},
      {0.001, 860.0, "flatter line p1 + 100 c (y - y1)"},
      {y2 * (1.0 - 1.0e-12), 1000.0, "just below y2: the strength b c"},
      {y2, kRes, "y2: the residual 3.38 g b"},
      {0.01, kRes, "beyond y2 the residual stays"},
  };
  EXPECT_NEAR(y2, 0.0024, 1.0e-9) << "y2 = 0.0024 b";
  for (const Case& c : cases) {
    double r = 0.0, e = 0.0;
    at(c.y0, r, e);
    EXPECT_NEAR(-r, c.p, 1.0e-4 * c.p) << c.why;
    EXPECT_NEAR(e, c.p / c.y0, 1.0e-4 * c.p / c.y0) << c.why;
  }
}

TEST_F(VuggyLimestone, MultipliersAndTheSmallDeflectionModulus) {
  struct Case {
    double pmul, ymul, y0, r, e;
    const char* why;
  };
  const Case cases[] = {
      {0.5, 1.0, 0.0002, -200.0, 1.0e6, "pmul 0.5 once on reaction and modulus"},
      {1.0, 2.0, 0.0002, -400.0, 1.0e6, "ymul divides the modulus only"},
      {1.0, 1.0, 0.0, 0.0, 2.0e6, "y = 0: modulus 2000 c"},
      {0.5, 2.0, 1.0e-15, -0.5 * 2.0e6 * 1.0e-15, 1.0e6, "below 1e-14: 2000 c / ymul, no pmul"},
  };
  for (const Case& c : cases) {
    PILEARR.PMULT(1) = c.pmul;
    PILEARR.YMULT(1) = c.ymul;
    double r = 0.0, e = 0.0;
    at(c.y0, r, e);
    EXPECT_DOUBLE_EQ(r, c.r) << c.why;
    EXPECT_DOUBLE_EQ(e, c.e) << c.why;
  }
}

TEST_F(VuggyLimestone, SmallDeflectionModulusCarriesTheModificationFactors) {
  PYMODTAB.PYMODFLAG = 1;
  PILEARR.IRFLSET(1) = 1;
  PYMODTAB.PYMNPTS(1) = 2;
  PYMODTAB.PYMDEPTH(1, 2) = 20.0;
  for (int k = 1; k <= 2; ++k) {
    PYMODTAB.PYMPFAC(1, k) = 0.5;
    PYMODTAB.PYMYFAC(1, k) = 4.0;
  }
  double r = 0.0, e = 0.0;
  at(0.0, r, e);
  EXPECT_DOUBLE_EQ(e, 2.0e6 * 0.5 / 4.0);
  at(0.0002, r, e);
  EXPECT_DOUBLE_EQ(r, -200.0);
  EXPECT_DOUBLE_EQ(e, 2.0e6 * 0.5 / 4.0);
}

TEST_F(VuggyLimestone, ZeroAtZeroOddAndContinuousAtY1) {
  double r = 1.0, e = 0.0;
  at(0.0, r, e);
  EXPECT_EQ(r, 0.0);
  for (double y0 : {1.0e-6, 0.0003, 0.002, 0.05}) {
    double rp = 0.0, rn = 0.0, ep = 0.0, en = 0.0;
    at(y0, rp, ep);
    at(-y0, rn, en);
    EXPECT_EQ(rp, -rn) << y0;
    EXPECT_EQ(ep, en) << y0;
  }
  double below = 0.0, above = 0.0;
  at(kY1 * (1.0 - 1.0e-12), below, e);
  at(kY1, above, e);
  EXPECT_NEAR(below, above, 1.0e-6);
}

TEST_F(VuggyLimestone, OnePassNoResistanceIntegralNoCapValue) {
  pile(10, 1.0, 1.0, 1.0, 0.0);
  GRPDATA.KPASSIVE = 1;
  GRPDATA.CAPWIDTH = 3.0;
  CURVARR.PUSUMLAY(1, 1) = 7.0;
  CURVARR.CAPPUPILE(1) = -5.0;
  deflect(0.0002);
  run(PYVUGLIME, 1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(CURVARR.PUSUMLAY(1, 1), 0.0);
  EXPECT_EQ(CURVARR.CAPPUPILE(1), -5.0);
  EXPECT_DOUBLE_EQ(p(1), -400.0) << "node 1 with the section diameter";
}

// The unit-weight profile ends at 6 m: AVGUNITWT fails at node 8, code 22.
TEST_F(VuggyLimestone, RangeFailureStopsAtTheNode) {
  SOILLAYR.XUNITWT(2) = 6.0;
  deflect(0.0002);
  run(PYVUGLIME, 1);
  EXPECT_EQ(code, 22);
  EXPECT_DOUBLE_EQ(p(7), -400.0);
  EXPECT_EQ(p(8), kUntouched);
}

// Print mode: 17 own points (i - 1) y2 / 15; the 16th is y2 (the residual),
// the 17th beyond it. Node 3 only (xg = 2 m).
TEST_F(VuggyLimestone, PrintedCurve) {
  nodes_in(1, 3, 3);
  print_mode();
  deflect(0.0);
  run(PYVUGLIME, 1);
  ASSERT_EQ(code, 0);
  const auto b = [](int n) { return std::string(n, ' '); };
  const auto row = [](const std::string& yv, const std::string& pv) {
    return ended(std::string(21, ' ') + rjust(yv, 20) + rjust(pv, 20));
  };
  const auto lines = echo_lines();
  ASSERT_EQ(lines.size(), 6u + 17u);
  const std::vector<std::string> head = {
      "",
      b(10) + "DEPTH BELOW GS" + b(5) + "DIAM" + b(8) + "C",
      b(16) + " M" + b(12) + "MM" + b(5) + " KN/ M**2",
      b(10) + "      2.00" + b(5) + "  1000.000" + "   0.1E+04",
      b(38) + "Y" + b(19) + "P",
      b(38) + " M" + b(15) + " KN/ M",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), head);
  EXPECT_EQ(lines[6], row("0.00000", "0.00000"));
  EXPECT_EQ(lines[7], row("1.60000E-04", "320.000"));
  EXPECT_EQ(lines[21], row("2.40000E-03", "67.6000"));  // y2: the residual 67.6
  EXPECT_EQ(lines[22], row("2.56000E-03", "67.6000"));

  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  EXPECT_EQ(std::stod(plot[0]), 2.0);
  // y1 is the single-precision 0.0004 (0.00039999999), so y2 / 15 is
  // 1.6000001280E-04 and p = 2000 c y = 320.0000256 in the eighth digit.
  EXPECT_EQ(plot[2], " " + std::string(" 1.60000013E-04") + "  " + "  320.00003    ");
}

TEST_F(VuggyLimestone, CurveFilePhaseStoresThePoints) {
  nodes_in(1, 3, 3);
  print_mode();
  CURVOPTS.CURVPHASE = 1;
  PILEARR.PMULT(1) = 0.5;
  deflect(0.0);
  run(PYVUGLIME, 1);
  EXPECT_EQ(CURVOPTS.PYGENFLG, 6);
  EXPECT_EQ(CURVOPTS.PYBELOWGS, 1);
  EXPECT_DOUBLE_EQ(PYPRINT.PYDEPTHGS, 2.0);
  const double y2 = kY1 + (1000.0 - 2.0e6 * kY1) / 1.0e5;
  EXPECT_DOUBLE_EQ(PYPRINT.PYY1(16), 15.0 * y2 / 15.0);
  EXPECT_DOUBLE_EQ(PYPRINT.PYP1(16), 0.5 * kRes);
  EXPECT_DOUBLE_EQ(PYPRINT.PYP1(2), 0.5 * 2.0e6 * (y2 / 15.0));
}

// Random profiles in both unit systems: no reaction at no deflection, odd;
// p1 = 0.8 b c at y1 and the residual 3.38 g b beyond y2 at every node.
class VuggyLimestoneProps : public test::CurveModel {};

TEST_F(VuggyLimestoneProps, PropertiesOverRandomLayers) {
  test::Dice dice;
  for (int trial = 0; trial < 8; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const int iu = dice.integer(1, 2);
    units(iu);
    const double b = iu == 1 ? dice.uniform(12.0, 72.0) : dice.uniform(0.3, 1.8);
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    layer(1, 0.0, (N + 2) * h, 6);
    for (int pt : {1, 2}) {
      SOILLAYR.COHPRF(pt) = iu == 1 ? dice.uniform(500.0, 5000.0) : dice.uniform(3.0e3, 3.0e4);
      SOILLAYR.UNITWT(pt) = iu == 1 ? dice.uniform(0.07, 0.09) : dice.uniform(19.0, 24.0);
    }
    pile(N, h, b);
    nodes_in(1, 2, N + 1);
    common_properties(PYVUGLIME, 1, 2, N + 1, std::vector<double>(N, 0.0024 * b), false);
    deflect(static_cast<double>(0.0004f) * b);
    run(PYVUGLIME, 1);
    for (int k = 2; k <= N + 1; ++k) {
      int lc = 0;
      const double c = SOILCOH((k - 1) * h, lc) / 2.0;
      EXPECT_NEAR(-p(k), 0.8 * b * c, 1.0e-6 * b * c) << "node " << k << ": p1";
    }
    deflect(0.003 * b);
    run(PYVUGLIME, 1);
    for (int k = 2; k <= N + 1; ++k) {
      int lc = 0;
      const double g = AVGUNITWT((k - 1) * h, lc);
      EXPECT_NEAR(-p(k), 3.38 * g * b, 1.0e-6 * g * b) << "node " << k << ": residual";
    }
  }
}

}  // namespace
}  // namespace klova
