// Tests of LSCURVGEN: generated load-settlement curves by the load-transfer
// march at nine assumed tip movements, with their listings.
#include "loadtransfer/lscurvgen.hpp"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "loadtransfer/gen_fixture.hpp"

namespace klova::test {
namespace {

std::string b(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

class LsGen : public GenModel {
 protected:
  // A driven pile 240 in long in 20 increments, D = 10 in, perimeter 31.4
  // in, tip area 78.5 in^2 and E A = 78.5e15 lb (rigid), head at the soil
  // surface; an elastic-subgrade layer (the residual-softening driven curve,
  // t = tmax at z = 0.01 D = 0.1 in, the sixth tip movement) with the input
  // side friction 5 psi and tip resistance 100 psi.
  void model(double emod = 1.0e15, double diam = 10.0) {
    layer(1, 0.0, 600.0, {12, 0.04, 0.0, 0.0, 0.0, 5.0, 100.0});
    property(1, 1, 240.0, 20, {{240.0, diam, 78.5, emod, 31.4}});
    pile(1, 1, 0.0);
  }

  struct Res {
    int code = 0;
    int n = 0;
    GenBranch load, move;
  };
  static Res run(int branch, int curve = 1, int pile = 1) {
    Res r;
    LSCURVGEN(PILEARR.IPILEPROP(pile), branch, curve, pile, r.code, r.n, r.load, r.move);
    return r;
  }
};

// A rigid pile moves as one body: every node moves by the tip movement, so
// at w = 0.1 in (t = tmax on the whole shaft, no fixed value at the head
// nodes on this path) the head load is the tip load plus f P L.
TEST_F(LsGen, RigidPileCarriesTipLoadPlusFullSideFriction) {
  model();
  const Res r = run(2);
  ASSERT_EQ(r.code, 0);
  ASSERT_EQ(r.n, 9);
  const double tip = AXGENCURV.AXGENWK4(1, 16);
  EXPECT_GT(tip, 0.0);
  // The peak of the curve lies at 0.01f x D, 4e-9 in short of 0.1f: t is
  // below tmax by 1e-8 of it.
  EXPECT_NEAR(r.load(6), tip + 5.0 * 31.4 * 240.0, 1e-7 * r.load(6));
  EXPECT_NEAR(r.move(6), static_cast<double>(0.1f), 1e-9);  // the head moves with the tip
}

// The ninth tip movement is the larger of 2 in (0.0508 m) and 0.05 D.
TEST_F(LsGen, NinthTipMovement) {
  const struct {
    int iunsys;
    double diam, w9;
  } cases[] = {{1, 48.0, sp(0.05f) * 48.0}, {1, 24.0, 2.0}, {2, 1.2, sp(0.05f) * 1.2}, {2, 0.6, sp(0.0508f)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diam);
    reset_blocks();
    set_units(c.iunsys);
    model(1.0e15, c.diam);
    ASSERT_EQ(run(2).code, 0);
    EXPECT_EQ(AXGENCURV.AXGENWK3(1, 19), c.w9);
  }
  EXPECT_NEAR(sp(0.05f) * 48.0, 2.4, 1e-6);
}

// The start tables of the curve: rows 1..9 the pull-out branch negated (row
// 1 the largest), row 10 zero, rows 11..19 the compression branch; head and
// tip movements ascend, and the returned points are the table's rows.
// The pull-out tip has the area 1e-4: its tip loads are those of the
// compression tip scaled by 1e-4 / 78.5 (the same curve shape).
TEST_F(LsGen, StartTablesAndPullOutTip) {
  model(2.9e7);
  AXGENCURV.AXGENWK2(1, 10) = 99.0;  // a stale value the generation must clear
  const Res r1 = run(1);
  const Res r2 = run(2);
  ASSERT_EQ(r1.code, 0);
  ASSERT_EQ(r2.code, 0);
  const auto& G = AXGENCURV;
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(G.AXGENWK1(1, 10 + j), r2.load(j));
    EXPECT_EQ(G.AXGENWK2(1, 10 + j), r2.move(j));
    EXPECT_EQ(G.AXGENWK1(1, 10 - j), -r1.load(j));
    EXPECT_EQ(G.AXGENWK2(1, 10 - j), -r1.move(j));
    EXPECT_NEAR(G.AXGENWK4(1, 10 - j), -G.AXGENWK4(1, 10 + j) * 1.0e-4 / 78.5, 1e-12 * G.AXGENWK4(1, 10 + j));
  }
  EXPECT_EQ(G.AXGENWK1(1, 10), 0.0);
  EXPECT_EQ(G.AXGENWK2(1, 10), 0.0);
  EXPECT_EQ(G.AXGENWK3(1, 10), 0.0);
  EXPECT_EQ(G.AXGENWK4(1, 10), 0.0);
  for (int row = 2; row <= 19; ++row) {
    EXPECT_GT(G.AXGENWK2(1, row), G.AXGENWK2(1, row - 1)) << row;
    EXPECT_GT(G.AXGENWK3(1, row), G.AXGENWK3(1, row - 1)) << row;
  }
  // An elastic pile shortens: the head moves more than the tip.
  EXPECT_GT(r2.move(9), G.AXGENWK3(1, 19));
}

// Two piles of one property in different soil positions get their own
// start tables (the tables belong to the curve).
TEST_F(LsGen, EachCurveKeepsItsOwnTables) {
  model(2.9e7);
  pile(2, 1, 120.0);  // the same property, its head 10 ft deeper
  layer(1, 0.0, 900.0, {12, 0.04, 0.0, 0.0, 0.0, 5.0, 100.0});
  SOILLAYR.FSIDEPRF(2) = 15.0;  // side friction growing with depth
  ASSERT_EQ(run(2, 1, 1).code, 0);
  ASSERT_EQ(run(2, 2, 2).code, 0);
  EXPECT_NE(AXGENCURV.AXGENWK1(2, 19), AXGENCURV.AXGENWK1(1, 19));
  EXPECT_GT(AXGENCURV.AXGENWK1(2, 19), AXGENCURV.AXGENWK1(1, 19));
}

// A driven pile with a cohesive tip stops with 32 (e50 zero) or 33 (no
// capacity), with the warning on the results report and the runtime log.
TEST_F(LsGen, CohesiveTipCodes) {
  const struct {
    Soil soil;
    int code;
    const char* text;
  } cases[] = {
      {{6, 0.04, 10.0, 0.0, 0.0, 5.0, 0.0},
       32,
       "     THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
      {{1, 0.04, 0.0, 0.0, 0.01, 5.0, 0.0},
       33,
       "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    reset_blocks();
    set_units(1);
    model();
    layer(1, 0.0, 600.0, c.soil);
    const Res r = run(2);
    EXPECT_EQ(r.code, c.code);
    const std::vector<std::string> want = {"", b(29) + "**** WARNING ****", c.text};
    EXPECT_EQ(lines(RESFILE), want);
    EXPECT_EQ(lines(RUNLOG), want);
    EXPECT_TRUE(lines(AXLIST).empty());  // no march was run
  }
}

// The listings of one curve over its two branches (layouts written by
// hand): block A (8 layer nodes for 2 layers) and B and D once, C once, E
// nine times per branch, F once per branch.
TEST_F(LsGen, ListingsOfOneCurve) {
  model(2.9e7);
  layer(1, 0.0, 120.0, {12, 0.04, 0.0, 0.0, 0.0, 5.0, 100.0});
  layer(2, 120.0, 600.0, {12, 0.04, 0.0, 0.0, 0.0, 5.0, 100.0});
  ASSERT_EQ(run(1).code, 0);
  ASSERT_EQ(run(2).code, 0);
  const auto diag = lines(AXDIAG);
  const auto list = lines(AXLIST);
  const auto out = lines(AXCURVOUT);

  const std::string tz = b(5) + "T-Z CURVES, PILE PROPERTY:  1";
  const std::string colhead =
      b(10) + "CURVE" + b(3) + "N. POINTS" + b(5) + "DEPTH" + b(11) + "T Value" + b(9) + "Z Value";
  const std::string units = b(32) + "( FT)" + b(11) + "( PSI )" + b(10) + "( IN)";
  // Block A: the layer nodes, 3 x 2 + 2.
  EXPECT_EQ(count(diag, tz), 1);
  const int a = find(diag, tz);
  ASSERT_GE(a, 2);
  EXPECT_EQ(diag[static_cast<size_t>(a + 2)], colhead);
  EXPECT_EQ(diag[static_cast<size_t>(a + 3)], units);
  int nodes = 0;
  for (int i = 1; i <= 9; ++i) {
    std::ostringstream want;
    want << b(8) << std::string(4, ' ') << i << b(9) << "10";
    for (const auto& l : diag)
      if (l.rfind(want.str(), 0) == 0) ++nodes;
  }
  EXPECT_EQ(nodes, 8);
  // Nodes 1 and 2 at the ground line (the head, 0 ft).
  EXPECT_EQ(diag[static_cast<size_t>(a + 4)], b(8) + "    1" + "         10" + "      0.0000E+00");
  // Block C: the q-w curve, once.
  const int c = find(diag, b(5) + "Q-W CURVE, PILE PROPERTY:  1");
  ASSERT_GE(c, 1);
  EXPECT_EQ(diag[static_cast<size_t>(c - 1)], "");
  EXPECT_EQ(diag[static_cast<size_t>(c + 2)], b(9) + "Q Value" + b(12) + "W Value");
  EXPECT_EQ(diag[static_cast<size_t>(c + 3)], b(10) + "(LBS)" + b(14) + "( IN)");
  EXPECT_EQ(diag[static_cast<size_t>(c + 4)], "        0.0000E+00         0.0000E+00");
  // Block F: once per branch.
  const std::string f = b(8) + "TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT" + b(5) + "TIP  LOAD";
  EXPECT_EQ(count(diag, f), 2);
  const int f1 = find(diag, f);
  EXPECT_EQ(diag[static_cast<size_t>(f1 + 1)], b(11) + "LBS" + b(13) + " IN" + b(14) + " IN" + b(12) + "LBS");
  EXPECT_EQ(diag[static_cast<size_t>(f1 + 2)].substr(35, 15), " -0.1000000E-03");  // tip movement 1, negated
  // Block B on AXCURVOUT: the pile's length, head and ground line (ft).
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out[2], tz);
  std::istringstream nums(out[4]);
  double plen = 0, head = -1, ground = -1;
  nums >> plen >> head >> ground;
  EXPECT_DOUBLE_EQ(plen, 20.0);
  EXPECT_EQ(head, 0.0);
  EXPECT_EQ(ground, 0.0);
  EXPECT_EQ(count(out, colhead), 1);
  // Block D once, block E nine times per branch, 21 node lines each.
  EXPECT_EQ(count(list, b(5) + "T-Z CURVES, PILE PROPERTY:    1"), 1);
  std::istringstream d(list[3]);
  int i9 = 0, i1 = 0, j9 = 0, n = 0;
  double h = 0;
  d >> i9 >> i1 >> j9 >> n >> h;
  EXPECT_EQ(i9, 9);
  EXPECT_EQ(i1, 1);
  EXPECT_EQ(j9, 9);
  EXPECT_EQ(n, 20);
  EXPECT_DOUBLE_EQ(h, 12.0);
  const std::string e = b(5) + "  N  " + "  DEPTH " + b(5) + "AXIAL LOAD" + b(11) + "MOVEMENT";
  EXPECT_EQ(count(list, e), 18);
  EXPECT_EQ(count(list, b(13) + " IN" + b(12) + "LBS" + b(16) + " IN"), 18);
  const int e1 = find(list, e);
  EXPECT_EQ(list[static_cast<size_t>(e1 + 2)].substr(0, 18), b(3) + "    1" + "   240.000");
  EXPECT_EQ(list[static_cast<size_t>(e1 + 22)].substr(0, 18), b(3) + "   21" + "     0.000");
  EXPECT_EQ(list[static_cast<size_t>(e1 + 2)][21], '-');  // branch 1 negated
}

// A segment of the march that never settles (a soil of negative cohesion
// pushes the movement estimate back and forth across zero) stops at the
// bound with its last pass; the echo and the runtime log say so, and the
// curve stays finite.
TEST_F(LsGen, UnsettledSegmentsStopAtTheBoundWithAWarning) {
  model(1.0e3);
  layer(1, 0.0, 600.0, {1, 0.04, -1.0, 0.0, 0.01, 0.0, 100.0});
  const Res r = run(2);
  EXPECT_EQ(r.code, 0);
  for (int j = 1; j <= 9; ++j) {
    EXPECT_TRUE(std::isfinite(r.load(j)));
    EXPECT_TRUE(std::isfinite(r.move(j)));
  }
  for (int u : {ECHOFILE, RUNLOG}) {
    const auto v = lines(u);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1], b(29) + "**** WARNING ****");
    EXPECT_EQ(v[2].substr(0, 40), "     LOAD-SETTLEMENT CURVE    1, BRANCH ");
    EXPECT_NE(v[2].find(" SEGMENT(S) OF THE MARCH NOT CONVERGED IN  1000 REPETITIONS;"), std::string::npos);
    EXPECT_EQ(v[3], "     THE LAST ITERATE IS USED");
  }
}

}  // namespace
}  // namespace klova::test
