// elasticsub_test.cpp - the elastic subgrade criterion: the elastic-perfectly
// plastic spring k b y cut at ST b, its modulus at zero deflection, the
// multipliers and modification factors, soil movement, the single pass with
// the section diameter, the run code of a failing lookup, and the printed
// curve with its own deflections.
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

// SI. Pile of 10 increments of 1 m, diameter 0.5 m, head and ground at 0.
// One elastic subgrade layer 0..20 m with ST = 100 kPa and k = 20000 kN/m3:
// pk = k b = 10000 kN/m2, pu = ST b = 50 kN/m, yu = ST / k = 0.005 m.
// Node 1 lies on the ground surface (no spring); nodes 2..11 are treated.
class ElasticSubgrade : public CriterionModel {
 protected:
  void SetUp() override {
    CriterionModel::SetUp();
    pile(10, 1.0, 0.5);
    layer(1, 0.0, 20.0, 12);
    both(SOILLAYR.COHPRF, 1, 100.0);
    both(SOILLAYR.KPYPRF, 1, 20000.0);
    both(SOILLAYR.UNITWT, 1, 18.0);
    nodes_in(1, 1, 11);
  }
  // Reaction and modulus of node 6 (x = 5 m) at deflection y0.
  void at(double y0, double& r, double& e) {
    deflect(y0);
    run(PYELASUB, 1);
    ASSERT_EQ(code, 0);
    r = p(6);
    e = E(6);
  }
};

TEST_F(ElasticSubgrade, LineUpToTheLimitThenConstant) {
  struct Case {
    double pmul, ymul, y0;
    double r, e;  // reaction (against the deflection) and modulus
    const char* why;
  };
  const Case cases[] = {
      {1.0, 1.0, 0.002, -20.0, 10000.0, "on the line: pk y, secant = pk"},
      {1.0, 1.0, 0.005, -50.0, 10000.0, "y = yu already gives pu"},
      {1.0, 1.0, 0.01, -50.0, 5000.0, "beyond yu: pu, secant pu / y"},
      {1.0, 1.0, -0.01, 50.0, 5000.0, "negative deflection: the reaction turns"},
      {1.0, 1.0, 0.0, 0.0, 10000.0, "zero deflection: no reaction, initial slope pk"},
      {0.5, 1.0, 0.01, -25.0, 2500.0, "pmul 0.5: E y and the reaction are half of p"},
      {1.0, 2.0, 0.002, -20.0, 5000.0, "ymul scales the modulus, not the deflection"},
      {1.0, 2.0, 0.0, 0.0, 5000.0, "at y = 0 the modulus is pk / ymul"},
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

TEST_F(ElasticSubgrade, WithoutALimitTheLineHoldsAtEveryDeflection) {
  both(SOILLAYR.COHPRF, 1, 0.0);
  for (double y0 : {1.0e-20, 0.004, 0.5, 3.0}) {
    double r = 0.0, e = 0.0;
    at(y0, r, e);
    EXPECT_DOUBLE_EQ(-r / y0, 10000.0) << y0;
    EXPECT_DOUBLE_EQ(e, 10000.0) << y0;
  }
}

// Each node reads ST and k at its own depth: k from 10000 at 0 to 30000 at
// 20 m gives k = 15000 at node 6 (5 m): pk = 7500; ST from 0 to 200 gives
// 50 there, pu = 25, yu = 50 / 15000.
TEST_F(ElasticSubgrade, ValuesAtTheNodeDepth) {
  SOILLAYR.KPYPRF(1) = 10000.0;
  SOILLAYR.KPYPRF(2) = 30000.0;
  SOILLAYR.COHPRF(1) = 0.0;
  SOILLAYR.COHPRF(2) = 200.0;
  double r = 0.0, e = 0.0;
  at(0.001, r, e);
  EXPECT_DOUBLE_EQ(r, -7.5);
  at(1.0, r, e);
  EXPECT_DOUBLE_EQ(r, -25.0);
}

// The properties every criterion shares: zero at zero, odd in the
// deflection without soil movement, and here continuity at yu.
TEST_F(ElasticSubgrade, ZeroAtZeroOddAndContinuousAtTheLimit) {
  double r0 = 1.0, e0 = 0.0;
  at(0.0, r0, e0);
  EXPECT_EQ(r0, 0.0);
  for (double y0 : {1.0e-5, 0.003, 0.005, 0.02}) {
    double rp = 0.0, rn = 0.0, ep = 0.0, en = 0.0;
    at(y0, rp, ep);
    at(-y0, rn, en);
    EXPECT_EQ(rp, -rn) << y0;
    EXPECT_EQ(ep, en) << y0;
  }
  const double yu = 0.005;
  double below = 0.0, above = 0.0, e = 0.0;
  at(yu * (1.0 - 1.0e-12), below, e);
  at(yu, above, e);
  EXPECT_NEAR(below, above, 1.0e-9);
}

// Modification set 1 with fp = 0.5 and fy = 2 over the whole pile.
TEST_F(ElasticSubgrade, ModificationFactors) {
  PYMODTAB.PYMODFLAG = 1;
  PILEARR.IRFLSET(1) = 1;
  PYMODTAB.PYMNPTS(1) = 2;
  PYMODTAB.PYMDEPTH(1, 1) = 0.0;
  PYMODTAB.PYMDEPTH(1, 2) = 20.0;
  for (int k = 1; k <= 2; ++k) {
    PYMODTAB.PYMPFAC(1, k) = 0.5;
    PYMODTAB.PYMYFAC(1, k) = 2.0;
  }
  double r = 0.0, e = 0.0;
  at(0.002, r, e);
  EXPECT_DOUBLE_EQ(r, -10.0);          // p fp
  EXPECT_DOUBLE_EQ(e, 10000.0 * 0.25);  // p / y x fp / fy
  at(0.0, r, e);
  EXPECT_DOUBLE_EQ(e, 2500.0);  // pk / ymul x fp / fy
}

// With soil movement the deflection is measured from the soil: y0 - sY in
// a plane call, whose movement along Z is not read (0.004 here). The
// reaction opposes the relative deflection, whatever the sense of either;
// Es is the modulus times the signed movement. A movement along -Y and its
// deflection mirror the answer.
TEST_F(ElasticSubgrade, DeflectionRelativeToTheSoilMovement) {
  PILEARR.NSMPTS(1) = 2;
  struct Case {
    double sy, y0;  // movement along Y and deflection of every node
    double r, e;    // reaction and modulus of node 6
    const char* why;
  };
  const Case cases[] = {
      {0.003, 0.013, -50.0, 5000.0, "y0 - sY = 0.01: pu"},
      {-0.003, -0.013, 50.0, 5000.0, "the mirror"},
      {0.003, 0.001, 20.0, 10000.0, "y0 - sY = -0.002: the pile lags behind the soil"},
      {-0.003, -0.001, -20.0, 10000.0, "the mirror"},
      {-0.003, 0.001, -40.0, 10000.0, "against the movement: y0 - sY = 0.004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (int k = 1; k <= 11; ++k) {
      sy(k) = c.sy;
      sz(k) = 0.004;
    }
    double r = 0.0, e = 0.0;
    at(c.y0, r, e);
    EXPECT_DOUBLE_EQ(r, c.r);
    EXPECT_DOUBLE_EQ(e, c.e);
    EXPECT_DOUBLE_EQ(Es(6), c.e * c.sy);
  }
}

// The layer adds nothing to the resistance integral; with an embedded cap
// there is still one pass with the section diameter and no cap value.
TEST_F(ElasticSubgrade, OnePassNoResistanceIntegralNoCapValue) {
  pile(10, 1.0, 0.5, 1.0, 0.0);  // head 1 m below the ground: node 1 has a spring
  GRPDATA.KPASSIVE = 1;
  GRPDATA.CAPWIDTH = 4.0;
  CURVARR.PUSUMLAY(1, 1) = 123.0;
  CURVARR.CAPPUPILE(1) = -5.0;
  deflect(0.002);
  run(PYELASUB, 1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(CURVARR.PUSUMLAY(1, 1), 0.0);
  EXPECT_EQ(CURVARR.CAPPUPILE(1), -5.0);
  EXPECT_DOUBLE_EQ(p(1), -20.0) << "node 1 with b = 0.5, not the cap width";
  EXPECT_DOUBLE_EQ(E(1), 10000.0);
}

TEST_F(ElasticSubgrade, NodesOnTheGroundSurfaceAreLeftAlone) {
  deflect(0.002);
  run(PYELASUB, 1);
  EXPECT_EQ(E(1), kUntouched);
  EXPECT_EQ(p(1), kUntouched);
  EXPECT_DOUBLE_EQ(p(2), -20.0);
}

// A layer reaching below the strength profile: the cohesion lookup fails at
// node 8 (x = 7 > 6), code 23; nodes before it are done, later ones untouched.
TEST_F(ElasticSubgrade, RangeFailureStopsAtTheNode) {
  layer(1, 0.0, 6.0, 12);
  deflect(0.002);
  run(PYELASUB, 1);
  EXPECT_EQ(code, 23);
  EXPECT_DOUBLE_EQ(p(7), -20.0);
  EXPECT_EQ(p(8), kUntouched);
  EXPECT_EQ(E(9), kUntouched);
}

// Print mode, own deflections: dy = yu / 10, 17 points; the 11th is yu.
// Node 3 only (xg = 2 m). Rows: 21 blanks, y and p each by WRREALG(20, 5).
TEST_F(ElasticSubgrade, PrintedCurveWithItsOwnDeflections) {
  nodes_in(1, 3, 3);
  print_mode();
  deflect(0.0);
  run(PYELASUB, 1);
  ASSERT_EQ(code, 0);
  const auto row = [](const std::string& yv, const std::string& pv) {
    return ended(std::string(21, ' ') + rjust(yv, 20) + rjust(pv, 20));
  };
  const auto b = [](int n) { return std::string(n, ' '); };
  const std::vector<std::string> want = {
      "",
      b(10) + "DEPTH BELOW GS" + b(5) + "DIAM" + b(8) + "ST" + b(11) + "ES",
      b(16) + " M" + b(12) + "MM" + b(6) + " KN/ M**2" + b(5) + " KN/ M**3",
      b(10) + "      2.00" + b(5) + "   500.000" + "   0.10E+03" + b(3) + "   0.20E+05",
      "",
      b(38) + "Y" + b(19) + "P",
      b(38) + " M" + b(15) + " KN/ M",
      row("0.00000", "0.00000"),
      row("5.00000E-04", "5.00000"),
      row("1.00000E-03", "10.0000"),
      row("1.50000E-03", "15.0000"),
      row("2.00000E-03", "20.0000"),
      row("2.50000E-03", "25.0000"),
      row("3.00000E-03", "30.0000"),
      row("3.50000E-03", "35.0000"),
      row("4.00000E-03", "40.0000"),
      row("4.50000E-03", "45.0000"),
      row("5.00000E-03", "50.0000"),  // yu: the limit
      row("5.50000E-03", "50.0000"),
      row("6.00000E-03", "50.0000"),
      row("6.50000E-03", "50.0000"),
      row("7.00000E-03", "50.0000"),
      row("7.50000E-03", "50.0000"),
      row("8.00000E-03", "50.0000"),
  };
  EXPECT_EQ(echo_lines(), want);

  // Plot file: the node depth, then "(1P,1X,2(G15.8,2X))" per point.
  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  EXPECT_EQ(std::stod(plot[0]), 2.0);
  EXPECT_EQ(plot[1], " " + std::string("  0.0000000    ") + "  " + "  0.0000000    ");
  EXPECT_EQ(plot[2], " " + std::string(" 5.00000000E-04") + "  " + "  5.0000000    ");
  EXPECT_EQ(plot[11], " " + std::string(" 5.00000000E-03") + "  " + "  50.000000    ");
}

// The printed reaction carries the y-multiplier too: ymul = 2, pmul = 0.5
// print (y 2, p 0.5 x 2); without ST the own step is 0.003125 b.
TEST_F(ElasticSubgrade, PrintedPointCarriesTheYMultiplierOnBothValues) {
  both(SOILLAYR.COHPRF, 1, 0.0);
  nodes_in(1, 3, 3);
  PILEARR.PMULT(1) = 0.5;
  PILEARR.YMULT(1) = 2.0;
  print_mode();
  CURVOPTS.CURVPHASE = 1;  // points stored in PYPRINT
  deflect(0.0);
  run(PYELASUB, 1);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(CURVOPTS.PYGENFLG, 6);
  const double dy = static_cast<double>(0.003125f) * 0.5;
  for (int i = 1; i <= 17; ++i) {
    const double yi = (i - 1) * dy;
    EXPECT_DOUBLE_EQ(PYPRINT.PYY1(i), yi * 2.0) << i;
    EXPECT_DOUBLE_EQ(PYPRINT.PYP1(i), 10000.0 * yi * 0.5 * 2.0) << i;
  }
  EXPECT_TRUE(echo_lines().empty()) << "the curve-file phase prints nothing";
}

// Random profiles in both unit systems, with and without a limit: no
// reaction at no deflection, odd, continuous through yu at every node.
class ElasticSubgradeProps : public test::CurveModel {};

TEST_F(ElasticSubgradeProps, PropertiesOverRandomLayers) {
  test::Dice dice;
  for (int trial = 0; trial < 8; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const int iu = dice.integer(1, 2);
    units(iu);
    const double b = iu == 1 ? dice.uniform(12.0, 72.0) : dice.uniform(0.3, 1.8);
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    layer(1, 0.0, (N + 2) * h, 12);
    const bool limited = dice.integer(0, 1) == 1;
    for (int pt : {1, 2}) {
      SOILLAYR.COHPRF(pt) = limited ? (iu == 1 ? dice.uniform(5.0, 50.0) : dice.uniform(30.0, 300.0)) : 0.0;
      SOILLAYR.KPYPRF(pt) = iu == 1 ? dice.uniform(20.0, 500.0) : dice.uniform(5.0e3, 1.0e5);
      SOILLAYR.UNITWT(pt) = iu == 1 ? 0.06 : 18.0;
    }
    pile(N, h, b);
    nodes_in(1, 2, N + 1);
    std::vector<double> scale;
    for (int k = 2; k <= N + 1; ++k) {
      int lc = 0;
      const double x = (k - 1) * h;
      scale.push_back(limited ? SOILCOH(x, lc) / SOILK(x) : 0.01 * b);
    }
    // The corner at yu leaves about 1e-8 of pu in the finest second difference.
    common_properties(PYELASUB, 1, 2, N + 1, scale, true, 1.0e-7);
  }
}

}  // namespace
}  // namespace klova
