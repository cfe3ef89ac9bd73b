// liqsand_test.cpp - the liquefied sand criterion: the power law with its
// caps at 150 mm, half the diameter and 15 kN/m, the diameter factor and its
// threshold, the effective depth below the first layer, the same curve in US
// units, the deflection with and without soil movement, the trapezoid
// resistance integral, the cap pass and the printed curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "criterion_fixture.hpp"
#include "curve_props.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using test::CriterionModel;

// SI. Pile of 10 increments of 1 m, diameter 1 m, head and ground at 0. One
// liquefied sand layer 0..20 m of unit weight 18. Node 3 lies at xg = 2 m:
// zeff = 2, zz = 3, so C = 2.85 x 3^-0.41 = 1.81646, B = 2.8 x 3^0.11 =
// 3.15967, A = 3e-7 x 3^6.05 = 2.31049e-4 (constants single precision);
// Pd = 3.81 ln 1 + 5.6 = 5.6; p150 = 16.7517 > 15, so pu = 5.6 x 15 = 84.
class LiquefiedSand : public CriterionModel {
 protected:
  void SetUp() override {
    CriterionModel::SetUp();
    pile(10, 1.0, 1.0);
    layer(1, 0.0, 20.0, 11);
    both(SOILLAYR.UNITWT, 1, 18.0);
    nodes_in(1, 1, 11);
  }
  void at(int k, double y0, double& r, double& e) {
    deflect(y0);
    run(PYLIQSAND, 1);
    ASSERT_EQ(code, 0);
    r = p(k);
    e = E(k);
  }
};

const double kPu = static_cast<double>(5.6f) * 15.0;

// Worked values of the power law at node 3, from the formulas with the
// single-precision constants.
TEST_F(LiquefiedSand, PowerLawWithItsCaps) {
  struct Case {
    double y0, p;
    const char* why;
  };
  const Case cases[] = {
      {0.001, 0.010458515494584184, "1 mm: Pd A (B 1)^C"},
      {0.01, 0.6853731572150624, "10 mm"},
      {0.05, 12.75193473241151, "50 mm"},
      {0.15, kPu, "150 mm: the cap of 15 kN/m x Pd"},
      {0.6, kPu, "beyond half the diameter the resistance stays"},
  };
  for (const Case& c : cases) {
    double r = 0.0, e = 0.0;
    at(3, c.y0, r, e);
    EXPECT_NEAR(-r, c.p, 1.0e-12 * c.p) << c.why;
    EXPECT_NEAR(e, c.p / c.y0, 1.0e-12 * c.p / c.y0) << c.why;
  }
}

// Near the surface (zz about 1, C about 2.85) the curve starts flat: the
// secant modulus grows with the deflection instead of starting elastic.
TEST_F(LiquefiedSand, StartsWithZeroSlopeNearTheSurface) {
  pile(10, 0.001, 1.0);  // node 2 at xg = 1 mm
  double r = 0.0, e_small = 0.0, e_large = 0.0;
  at(2, 1.0e-4, r, e_small);
  at(2, 1.0e-2, r, e_large);
  EXPECT_NEAR(e_small, 4.4990150688947267e-4, 1.0e-12);
  EXPECT_NEAR(e_large, 2.2427553606867483, 1.0e-9);
  at(2, 0.0, r, e_small);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(e_small, 0.0) << "y = 0: zero modulus";
}

// The threshold is the single-precision 0.3 (0.30000001): a diameter of
// 0.3 m takes bm / 0.3 (Pd = 1), one just above it 3.81 ln(bm) + 5.6
// (Pd = 1.01286). With zeff = 2 the cap 15 binds in both.
TEST_F(LiquefiedSand, DiameterFactorThreshold) {
  struct Case {
    double b, pu;
  };
  const Case cases[] = {{0.3, 14.999999403953575}, {0.3000001, 15.192972885635964}};
  for (const Case& c : cases) {
    pile(10, 1.0, c.b);
    double r = 0.0, e = 0.0;
    at(3, 1.0, r, e);
    EXPECT_NEAR(-r, c.pu, 1.0e-12 * c.pu) << c.b;
  }
}

// Below the first layer zeff = g xg / 10: a node 5 m deep in layer 2 under
// a uniform unit weight of 4 has zeff = 2, the curve of a first-layer node
// 2 m deep.
TEST_F(LiquefiedSand, EffectiveDepthFollowsTheOverburdenBelowTheFirstLayer) {
  double r1 = 0.0, e = 0.0;
  at(3, 0.01, r1, e);
  layer(1, 0.0, 3.0, 11);
  layer(2, 3.0, 20.0, 11);
  for (int L = 1; L <= 2; ++L) both(SOILLAYR.UNITWT, L, 4.0);
  nodes_in(1, 1, 3);
  nodes_in(2, 4, 11);
  deflect(0.01);
  run(PYLIQSAND, 2);
  ASSERT_EQ(code, 0);
  EXPECT_NEAR(p(6), r1, 1.0e-12 * std::fabs(r1));
}

// The same pile and deflection in US units (inches, pounds): the criterion
// converts to metres and back, so p in lb/in is 5.7143 times p in kN/m.
TEST_F(LiquefiedSand, SameCurveInUsUnits) {
  double r_si = 0.0, e = 0.0;
  at(3, 0.02, r_si, e);
  units(1);
  const double in = 1.0 / static_cast<double>(0.0254f);  // inches per metre, as the criterion converts
  pile(10, in, in);
  layer(1, 0.0, 20.0 * in, 11);
  double r_us = 0.0;
  at(3, 0.02 * in, r_us, e);
  EXPECT_NEAR(r_us / r_si, static_cast<double>(5.7143f), 1.0e-6);
}

TEST_F(LiquefiedSand, DeflectionWithAndWithoutSoilMovement) {
  double r_ref = 0.0, e_ref = 0.0;
  at(3, 0.01, r_ref, e_ref);
  // Without movement the deflection is divided by ymul: 0.02 with ymul 2 is
  // the curve at 0.01, and the modulus is divided once more.
  PILEARR.YMULT(1) = 2.0;
  double r = 0.0, e = 0.0;
  at(3, 0.02, r, e);
  EXPECT_DOUBLE_EQ(r, r_ref);
  EXPECT_DOUBLE_EQ(e, e_ref / 2.0);
  // With movement the deflection is |y0 - ym|, not divided: 0.016 - 0.006.
  SOILMOVE.NMOVE = 2;
  for (int k = 1; k <= 11; ++k) sy(k) = 0.006;
  at(3, 0.016, r, e);
  EXPECT_DOUBLE_EQ(r, r_ref);
  EXPECT_DOUBLE_EQ(e, e_ref / 2.0);
  EXPECT_DOUBLE_EQ(Es(3), e * 0.006);
}

TEST_F(LiquefiedSand, ZeroAtZeroAndOddWithoutSoilMovement) {
  for (double y0 : {1.0e-6, 0.003, 0.08, 1.0}) {
    double rp = 0.0, rn = 0.0, ep = 0.0, en = 0.0;
    at(3, y0, rp, ep);
    at(3, -y0, rn, en);
    EXPECT_EQ(rp, -rn) << y0;
    EXPECT_EQ(ep, en) << y0;
  }
  double r = 1.0, e = 1.0;
  at(3, 0.0, r, e);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(e, 0.0);
}

// The integral is the trapezoid rule over the node depths plus pu times the
// piece below the last node: checked against the nodes' own pu (the
// reaction at a large deflection). Layer 2..7.5 holds nodes 3..8.
TEST_F(LiquefiedSand, ResistanceIntegralIsTheTrapezoidRule) {
  layer(1, 0.0, 2.0, 11);
  layer(2, 2.0, 7.5, 11);
  layer(3, 7.5, 20.0, 11);
  for (int L = 1; L <= 3; ++L) both(SOILLAYR.UNITWT, L, 18.0);
  nodes_in(2, 3, 8);
  deflect(5.0);
  run(PYLIQSAND, 2);
  ASSERT_EQ(code, 0);
  double want = 0.0;
  for (int k = 4; k <= 8; ++k) want += 1.0 * (-p(k - 1) - p(k)) / 2.0;
  want += -p(8) * (7.5 - 7.0);
  EXPECT_NEAR(CURVARR.PUSUMLAY(1, 2), want, 1.0e-12 * want);
  EXPECT_GT(want, 0.0);
}

// Embedded cap, head 1 m below the ground. While analysing, the layer pass
// overwrites what the cap pass left at node 1, and CAPPUPILE is not
// written. In print mode the cap pass prints node 1 (inside the cap) with
// the cap width and the layer pass skips it.
TEST_F(LiquefiedSand, CapPassThenLayerPass) {
  pile(10, 1.0, 1.0, 1.0, 0.0);
  nodes_in(1, 1, 3);
  double r0 = 0.0, e0 = 0.0;
  at(1, 0.05, r0, e0);
  const double pus0 = CURVARR.PUSUMLAY(1, 1);
  GRPDATA.KPASSIVE = 1;
  GRPDATA.CAPWIDTH = 0.1;
  GRPDATA.CAPTHICK = 1.0;
  CURVARR.CAPPUPILE(1) = -5.0;
  double r = 0.0, e = 0.0;
  at(1, 0.05, r, e);
  EXPECT_EQ(r, r0);
  EXPECT_EQ(e, e0);
  EXPECT_EQ(CURVARR.PUSUMLAY(1, 1), pus0);
  EXPECT_EQ(CURVARR.CAPPUPILE(1), -5.0);

  print_mode();
  deflect(0.0);
  run(PYLIQSAND, 1);
  ASSERT_EQ(code, 0);
  std::vector<std::string> diam;
  for (const std::string& l : echo_lines())
    if (l.find("Diameter") != std::string::npos) diam.push_back(l.substr(l.size() - 15));
  const std::vector<std::string> want = {"     100.000 MM", "    1000.000 MM", "    1000.000 MM"};
  EXPECT_EQ(diam, want) << "node 1 in the cap pass with the cap width, nodes 2 and 3 in the layer pass";
}

// Print mode at node 3: 17 own points f_i ymax with ymax = 0.141151 m, where
// the power law reaches 15 kN/m. Rows: 27 blanks, y (14, 5), p (20, 5).
TEST_F(LiquefiedSand, PrintedCurve) {
  nodes_in(1, 3, 3);
  print_mode();
  deflect(0.0);
  run(PYLIQSAND, 1);
  ASSERT_EQ(code, 0);
  const auto b = [](int n) { return std::string(n, ' '); };
  const auto row = [](const std::string& yv, const std::string& pv) {
    return ended(std::string(27, ' ') + rjust(yv, 14) + rjust(pv, 20));
  };
  const auto lines = echo_lines();
  ASSERT_EQ(lines.size(), 7u + 17u);
  const std::vector<std::string> head = {
      "",
      b(9) + "Depth below ground surface       = " + "       2.000" + " " + " M",
      b(9) + "Diameter                         = " + "    1000.000" + " " + "MM",
      b(9) + "Gamma Avg                        = " + "    18.00000" + " " + " KN/ M**3",
      b(9) + "Pu                               = " + "      84.000" + " " + " KN/ M",
      b(26) + "         y, " + " M" + "            p, " + " KN/ M",
      b(30) + "------------       -------------",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
  EXPECT_EQ(lines[7], row("1.41151E-05", "4.55461E-06"));
  EXPECT_EQ(lines[8], row("2.82302E-03", "0.0688927"));  // -2 < log10 p <= -1: fixed, 7 decimals
  EXPECT_EQ(lines[16], row("0.0564604", "15.9015"));
  EXPECT_EQ(lines[22], row("0.14115", "84.0000"));
  EXPECT_EQ(lines[23], row("0.15527", "84.0000"));

  const auto plot = plot_lines();
  ASSERT_EQ(plot.size(), 18u);
  EXPECT_EQ(std::stod(plot[0]), 2.0);
  EXPECT_EQ(plot[16], b(7) + "      0.14115112    " + "       83.999999    ");
}

TEST_F(LiquefiedSand, CurveFilePhase) {
  nodes_in(1, 3, 3);
  print_mode();
  CURVOPTS.CURVPHASE = 1;
  PILEARR.YMULT(1) = 2.0;
  deflect(0.0);
  run(PYLIQSAND, 1);
  EXPECT_EQ(CURVOPTS.PYGENFLG, 11);
  EXPECT_NEAR(PYPRINT.PYY1(16), 2.0 * 0.14115111768786368, 1.0e-12);
  EXPECT_NEAR(PYPRINT.PYP1(16), kPu, 1.0e-9);
}

// Random two-layer profiles in both unit systems: no reaction at no
// deflection, odd, continuous up to and through the caps.
class LiquefiedSandProps : public test::CurveModel {};

TEST_F(LiquefiedSandProps, PropertiesOverRandomLayers) {
  test::Dice dice;
  for (int trial = 0; trial < 8; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const int iu = dice.integer(1, 2);
    units(iu);
    const double b = iu == 1 ? dice.uniform(8.0, 72.0) : dice.uniform(0.2, 1.8);
    const int N = 16;
    const double h = b * dice.uniform(0.5, 1.5);
    const double x1 = (dice.integer(3, 8) + 0.5) * h;
    layer(1, 0.0, x1, 11);
    layer(2, x1, (N + 2) * h, 11);
    for (int pt = 1; pt <= 4; ++pt) SOILLAYR.UNITWT(pt) = iu == 1 ? dice.uniform(0.02, 0.04) : dice.uniform(5.0, 11.0);
    pile(N, h, b);
    const int last1 = static_cast<int>(x1 / h) + 1;
    nodes_in(1, 2, last1);
    nodes_in(2, last1 + 1, N + 1);
    const double y150 = iu == 1 ? 0.15 / 0.0254 : 0.15;
    for (int L : {1, 2}) {
      const int first = L == 1 ? 2 : last1 + 1, last = L == 1 ? last1 : N + 1;
      common_properties(PYLIQSAND, L, first, last, std::vector<double>(last - first + 1, y150), true);
    }
  }
}

}  // namespace
}  // namespace klova
