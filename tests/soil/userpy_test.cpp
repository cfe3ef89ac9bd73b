// userpy_test.cpp - the springs of user-defined p-y curves: PYUSERPILE for a
// pile with its own curve set and PYUSERNODE for a layer of soil code 5.
// Interpolation between points and between curves against values worked
// out by hand, multipliers and modification factors, soil movement, the cap
// pass, curves that end above the pile tip (warning 5, no resistance below),
// the two routines against each other, identical results on 1 and 8
// threads, and the points kept between the analyses of one solve.
#include "soil/userpy.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/blocks_reset.hpp"
#include "py_fixture.hpp"
#include "soil/pycache.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using pytest::PyModel;
using pytest::Soil;

constexpr double kMark = -999.0;  // a value no routine writes: untouched entries show
const std::string kShort = "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP =     1";

// Node arrays of one call. For PYUSERPILE y and E are indexed by working
// point (node k at k + 3), the others by node.
struct Arrays {
  NodeVec y, E, sy, sz, Es, p;
  void mark() {
    E.fill(kMark);
    Es.fill(kMark);
    p.fill(kMark);
  }
};

class UserPy : public PyModel {
 protected:
  void SetUp() override {
    PyModel::SetUp();
    renew_block(PYCURVIN);
    renew_block(USERPYC);
    ANLFLAGS.KUSERPY = 1;
  }

  // Curve c of set s at depth d with its points (y, p).
  static void curve(int s, int c, double d, std::initializer_list<std::pair<double, double>> pts) {
    auto& U = USERPYC;
    PYCURVIN.NPYSETS = std::max(PYCURVIN.NPYSETS, s);
    U.PYUNCURV(s) = std::max(U.PYUNCURV(s), c);
    U.PYUDEPTH(s, c) = d;
    int k = 0;
    for (const auto& [y, p] : pts) {
      ++k;
      U.PYUY(s, c, k) = y;
      U.PYUP(s, c, k) = p;
    }
    U.PYUNPTS(s, c) = k;
  }

  // Set 1 (inch, pound). Curve 2 starts away from the origin, so small
  // deflections extend its first segment; curve 3 is the stiffest.
  static void set_a(bool deep = true) {
    curve(1, 1, 0.0, {{0.0, 0.0}, {1.0, 100.0}, {2.0, 150.0}});
    curve(1, 2, 60.0, {{0.5, 200.0}, {1.5, 400.0}});
    if (deep) curve(1, 3, 120.0, {{0.0, 0.0}, {0.5, 500.0}, {2.0, 1000.0}});
  }

  // Pile i of property 1: N increments over plen (HINC = plen / N, as the
  // model preparation stores it), head at depth `head`, ground surface at
  // the head, user curve set `set`.
  static void user_pile(int i, int N, double plen, double head, int set) {
    property(1, N, plen, 12.0);
    PILESECT.HINC(1) = plen / N;
    pile(i, 1, head, 0.0);
    PILEARR.IPYSET(i) = set;
  }

  // PYUSERPILE of pile i with the deflection of node k in a.y(k + 3).
  static void run_pile(int i, Arrays& a) {
    int pile = i;
    PYUSERPILE(pile, a.y, a.E, a.sy, a.sz, a.Es, a.p);
  }

  // One code-5 layer from 0 to 400 (or two, split at `split`), pile 1 set
  // up by the node set-up with set -1: the soil-criterion path.
  void code5_pile(double head = 0.0, double split = 0.0) {
    if (split > 0.0) {
      layer(1, 0.0, split, 5, Soil{}, Soil{});
      layer(2, split, 400.0, 5, Soil{}, Soil{});
    } else {
      layer(1, 0.0, 400.0, 5, Soil{}, Soil{});
    }
    property(1, 10, 120.0, 12.0);
    pile(1, 1, head, -head);  // the ground surface at depth 0
    PILEARR.IPYSET(1) = -1;
    set_up_nodes(1);
  }

  // PYNODE of pile 1 with node deflections a.y(k).
  static int run_node(Arrays& a) {
    int code = 0;
    int prop = 1;
    int pile = 1;
    PYNODE(prop, code, pile, pile, a.y, a.E, a.sy, a.sz, a.Es, a.p);
    return code;
  }

  // The warning lines of unit u (the report lines that are not blank).
  std::vector<std::string> warnings(int u) {
    std::vector<std::string> out;
    for (const std::string& l : lines_of(u))
      if (!l.empty()) out.push_back(l);
    return out;
  }
};

// ------------------------------------------------------------ interpolation

// One pile through set A, each node at a deflection chosen for one rule.
// Expected values by hand:
//   node 1 (x 0, y 1): curve 1 p = 100 (a point), curve 2 p = 200 + 0.5 x 200
//     = 300; E = 300 - (300 - 100) x 60/60 = 100 (curve 1's, at its depth);
//     the reaction is the deeper curve's: -300.
//   node 4 (x 36, y -1): E = 300 - 200 x 24/60 = 220; y < 0 gives +300.
//   node 6 (x 60 = curve 2's depth, y 0.25): curve 2 alone, below its first
//     point: p = 200 - 0.25 x 200 = 150, E = 600, reaction -150.
//   node 9 (x 96, y 3): beyond both curves' last points: p = 400 and 1000,
//     E = 1000/3 - (600/3) x 24/60 = 760/3 (falling as 1/y), reaction -1000.
//   node 11 (x 120 = curve 3's depth, y 0): raised to 1e-14, the first
//     segment's slope: E = 500/0.5 = 1000, reaction +1e-11.
TEST_F(UserPy, PileInterpolatesBetweenPointsAndCurves) {
  set_a();
  user_pile(1, 10, 120.0, 0.0, 1);
  Arrays a;
  a.mark();
  a.y.fill(0.7);
  const struct {
    int node;
    double y, E, p;
  } cases[] = {
      {1, 1.0, 100.0, -300.0}, {4, -1.0, 220.0, 300.0},           {6, 0.25, 600.0, -150.0},
      {9, 3.0, 760.0 / 3.0, -1000.0}, {11, 0.0, 1000.0, 1.0e-11},
  };
  for (const auto& c : cases) a.y(c.node + 3) = c.y;
  run_pile(1, a);
  for (const auto& c : cases) {
    SCOPED_TRACE("node " + std::to_string(c.node));
    EXPECT_NEAR(a.E(c.node + 3), c.E, 1e-9 * std::fabs(c.E));
    EXPECT_NEAR(a.p(c.node), c.p, 1e-9 * std::fabs(c.p));
  }
  EXPECT_EQ(a.Es(1), kMark) << "no soil movement: modulus x movement is not written";
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
  EXPECT_EQ(CURVARR.GLDEPTH(1), 0.0);
  EXPECT_TRUE(warnings(RUNLOG).empty());
}

// Multipliers and modification factors: E = p PMULT / (y YMULT) fp / fy,
// reaction p PMULT fp. PYUSERPILE takes the factors at the depth (the X
// coordinate), as every other pile does, not at the distance below the
// pile head: with the head at 24 the node 60 below it (depth 84) gets fp =
// 0.58, fy = 0.65 from the set's line 1 -> (0.4, 0.5) over 0..120, not the
// 0.7, 0.75 of 60; the head (depth 24) gets 0.88, 0.9, not 1 and 1.
TEST_F(UserPy, PileMultipliersAndFactorsAtTheDepth) {
  set_a();
  curve(1, 4, 400.0, {{0.0, 0.0}, {1.0, 2000.0}});
  user_pile(1, 10, 120.0, 24.0, 1);
  Arrays base;
  base.y.fill(0.8);
  run_pile(1, base);

  PILEARR.PMULT(1) = 0.5;
  PILEARR.YMULT(1) = 2.0;
  Arrays mult = base;
  run_pile(1, mult);
  for (int k = 1; k <= 11; ++k) {
    EXPECT_DOUBLE_EQ(mult.E(k + 3), base.E(k + 3) * 0.25) << "node " << k;
    EXPECT_DOUBLE_EQ(mult.p(k), base.p(k) * 0.5) << "node " << k;
  }

  PILEARR.PMULT(1) = 1.0;
  PILEARR.YMULT(1) = 1.0;
  PYMODTAB.PYMODFLAG = 1;
  PYMODTAB.NPYMOD = 1;
  PYMODTAB.PYMNPTS(1) = 2;
  PYMODTAB.PYMDEPTH(1, 1) = 0.0;
  PYMODTAB.PYMPFAC(1, 1) = 1.0;
  PYMODTAB.PYMYFAC(1, 1) = 1.0;
  PYMODTAB.PYMDEPTH(1, 2) = 120.0;
  PYMODTAB.PYMPFAC(1, 2) = 0.4;
  PYMODTAB.PYMYFAC(1, 2) = 0.5;
  PILEARR.IRFLSET(1) = 1;
  Arrays fac = base;
  run_pile(1, fac);
  EXPECT_NEAR(fac.E(9), base.E(9) * 0.58 / 0.65, 1e-12 * base.E(9));  // node 6, x = 84
  EXPECT_NEAR(fac.p(6), base.p(6) * 0.58, 1e-12 * std::fabs(base.p(6)));
  EXPECT_NEAR(fac.E(4), base.E(4) * 0.88 / 0.9, 1e-12 * base.E(4));  // node 1, x = 24
}

// Soil movement: the curves are read at the size of the deflection
// relative to the soil, and the reaction opposes it. Node 6 at curve 2's
// depth. In a plane call y0 - sY (a movement along Z is not read): sY 0.5,
// y0 = 1.5 -> y = 1.0, p = 300, E = 300, Es = E sY = 150, reaction -300;
// y0 = 0.2 -> y = 0.3, p = 160, reaction +160; the mirror gives -160. In a
// space call (y0 - sY, z0 - sZ) with (sY, sZ) = (0.3, 0.4), Es = E x 0.5
// (the movement's size) and the reaction along the relative deflection,
// negative: (1.1, -0.2) -> (0.8, -0.6), y = 1.0, across the movement (its
// two sizes differ by 0.62); (0.12, 0.16) -> (-0.18, -0.24), y = 0.3.
TEST_F(UserPy, PileDeflectionRelativeToTheSoil) {
  set_a();
  user_pile(1, 10, 120.0, 0.0, 1);
  PILEARR.NSMPTS(1) = 2;
  struct Case {
    bool space;
    double y0, z0, sy, sz;  // deflection of node 6 and the movement of every node
    double E, Es, r;
  };
  const Case cases[] = {
      {false, 1.5, 0.0, 0.5, 0.4, 300.0, 150.0, -300.0},
      {false, 0.2, 0.0, 0.5, 0.4, 160.0 / 0.3, 80.0 / 0.3, 160.0},
      {false, -0.2, 0.0, -0.5, 0.4, 160.0 / 0.3, -80.0 / 0.3, -160.0},
      {true, 1.1, -0.2, 0.3, 0.4, 300.0, 150.0, -300.0},
      {true, 0.12, 0.16, 0.3, 0.4, 160.0 / 0.3, 80.0 / 0.3, -160.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.space ? "space" : "plane") << " y0 " << c.y0 << " z0 " << c.z0);
    Arrays a;
    a.mark();
    a.y.fill(1.0);
    a.sy.fill(c.sy);
    a.sz.fill(c.sz);
    a.y(9) = c.y0;
    NodeVec z{};
    z(9) = c.z0;
    int pile = 1;
    PYUSERPILE(pile, a.y, a.E, a.sy, a.sz, a.Es, a.p, c.space ? &z : nullptr);
    EXPECT_NEAR(a.E(9), c.E, 1e-12 * c.E);
    EXPECT_NEAR(a.Es(6), c.Es, 1e-12 * std::fabs(c.Es));
    EXPECT_NEAR(a.p(6), c.r, 1e-12 * std::fabs(c.r));
  }
}

// Points above the depth origin (x < 0) get modulus 0 and nothing else.
TEST_F(UserPy, PilePointsAboveTheOriginHaveNoSpring) {
  set_a();
  user_pile(1, 10, 120.0, -24.0, 1);
  Arrays a;
  a.mark();
  a.y.fill(1.0);
  run_pile(1, a);
  for (int k : {1, 2}) {
    EXPECT_EQ(a.E(k + 3), 0.0) << "node " << k;
    EXPECT_EQ(a.p(k), kMark) << "node " << k;
  }
  EXPECT_DOUBLE_EQ(a.E(6), 100.0);  // node 3 at depth 0: curve 1's p(1) / 1
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
}

// The cap pass (KPASSIVE = 1) evaluates the curves at 0.99 XHEADP with the
// cap displacement and keeps p, interpolated in depth, in CAPPUPILE; the
// pile's own springs are those of the pass without the cap. Head at 24,
// CAPDISPL -0.5 (its size counts): x = 0.99 x 24, p = 200 - 150 (60 - x)/60.
TEST_F(UserPy, PileCapPassStoresThePassiveReaction) {
  set_a();
  curve(1, 4, 400.0, {{0.0, 0.0}, {1.0, 2000.0}});
  user_pile(1, 10, 120.0, 24.0, 1);
  Arrays plain;
  plain.y.fill(0.9);
  run_pile(1, plain);

  GRPDATA.KPASSIVE = 1;
  CAPOPTS.CAPDISPL = -0.5;
  Arrays cap = plain;
  run_pile(1, cap);
  const double x = static_cast<double>(0.99f) * 24.0;
  EXPECT_DOUBLE_EQ(CURVARR.CAPPUPILE(1), 200.0 - 150.0 * (60.0 - x) / 60.0);
  EXPECT_EQ(std::memcmp(&cap, &plain, sizeof(Arrays)), 0);

  // A cap displacement of 0 is raised to 1e-14 like any deflection, not
  // divided by: curve 1 gives 1e-12, curve 2 its first segment extended,
  // 200 + (1e-14 - 0.5) x 200.
  CAPOPTS.CAPDISPL = 0.0;
  run_pile(1, cap);
  const double p1 = 1.0e-12;
  const double p2 = 200.0 + (1.0e-14 - 0.5) * 200.0;
  EXPECT_NEAR(CURVARR.CAPPUPILE(1), p2 - (p2 - p1) * (60.0 - x) / 60.0, 1e-9);
}

// -------------------------------------------------- curves above the tip

// Curves down to 60 on a pile to 120: nodes 1..6 get their springs, nodes
// 7..11 none (E = 0, p = 0, Es = 0, whatever the arrays held), warning 5 on
// the results report and the runtime log.
TEST_F(UserPy, PileBelowTheDeepestCurveHasNoResistance) {
  set_a(false);
  user_pile(1, 10, 120.0, 0.0, 1);
  Arrays a;
  a.mark();
  a.y.fill(1.0);
  run_pile(1, a);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 5);
  for (int k = 1; k <= 6; ++k) EXPECT_GT(a.E(k + 3), 0.0) << "node " << k;
  for (int k = 7; k <= 11; ++k) {
    EXPECT_EQ(a.E(k + 3), 0.0) << "node " << k;
    EXPECT_EQ(a.p(k), 0.0) << "node " << k;
    EXPECT_EQ(a.Es(k), 0.0) << "node " << k;
  }
  EXPECT_EQ(lines_of(RESFILE), (std::vector<std::string>{"", "", kShort}));
  EXPECT_EQ(lines_of(RUNLOG), (std::vector<std::string>{"", "", kShort}));
}

// A pile whose set cannot be interpolated (none, or user curves off) has no
// curve at any depth: no resistance anywhere and warning 5, never a read
// outside the tables.
TEST_F(UserPy, PileWithoutUsableSetHasNoResistance) {
  set_a();
  for (const auto& [kuserpy, set] : {std::pair{1, 2}, std::pair{0, 1}, std::pair{1, 0}}) {
    SCOPED_TRACE("KUSERPY " + std::to_string(kuserpy) + ", set " + std::to_string(set));
    ANLFLAGS.KUSERPY = kuserpy;
    ANLFLAGS.IERRCODE = 0;
    user_pile(1, 10, 120.0, 0.0, set);
    Arrays a;
    a.mark();
    a.y.fill(1.0);
    run_pile(1, a);
    EXPECT_EQ(ANLFLAGS.IERRCODE, 5);
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(a.E(k + 3), 0.0) << "node " << k;
  }
}

// -------------------------------------------------------------- soil code 5

// The criterion of soil code 5 on a pile set up for the soil criteria (set
// -1) gives the springs of PYUSERPILE for the same pile: the two routines
// index their arrays differently and must agree node by node.
TEST_F(UserPy, NodeCriterionMatchesThePileRoutine) {
  set_a();
  code5_pile();
  Arrays byNode;
  for (int k = 1; k <= 11; ++k) byNode.y(k) = 0.1 * k - 0.45;
  ASSERT_EQ(run_node(byNode), 0);

  Arrays byPoint;
  for (int k = 1; k <= 11; ++k) byPoint.y(k + 3) = byNode.y(k);
  run_pile(1, byPoint);
  for (int k = 1; k <= 11; ++k) {
    EXPECT_EQ(byNode.E(k), byPoint.E(k + 3)) << "node " << k;
    EXPECT_EQ(byNode.p(k), byPoint.p(k)) << "node " << k;
  }
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
}

// The resistance integral of a layer: the curves' last reactions (150, 400,
// 1000 at 0, 60, 120) interpolated in depth at each node, times HINC = 12,
// from the layer's first node. One layer: (150 + 200 + 250 + 300 + 350 +
// 400 + 520 + 640 + 760 + 880 + 1000) x 12 = 5450 x 12; split at 60: nodes
// 1..5 give 1250 x 12, nodes 6..11 4200 x 12.
TEST_F(UserPy, NodeCriterionResistanceIntegral) {
  set_a();
  code5_pile();
  Arrays a;
  a.y.fill(0.5);
  ASSERT_EQ(run_node(a), 0);
  EXPECT_DOUBLE_EQ(CURVARR.PUSUMLAY(1, 1), 5450.0 * 12.0);

  code5_pile(0.0, 60.0);
  ASSERT_EQ(run_node(a), 0);
  EXPECT_DOUBLE_EQ(CURVARR.PUSUMLAY(1, 1), 1250.0 * 12.0);
  EXPECT_DOUBLE_EQ(CURVARR.PUSUMLAY(1, 2), 4200.0 * 12.0);
}

// The cap pass of soil code 5 takes the deflection of the pile head (node 1
// of the node arrays): y(1) = 0.5 gives p = 50 at the head, curve 1's depth;
// the fourth node's 2.0 would give 150. The head lies at 24 below the
// ground's top, so the cap pass also walks the two points above the head,
// which add to the integral only.
TEST_F(UserPy, NodeCapPassReadsTheHeadDeflection) {
  set_a();
  curve(1, 4, 400.0, {{0.0, 0.0}, {1.0, 2000.0}});
  code5_pile(24.0);
  ASSERT_LT(CURVARR.LAYFLAG1(1, 1), 1) << "the layer reaches above the head";
  GRPDATA.KPASSIVE = 1;
  Arrays a;
  a.y.fill(2.0);
  a.y(1) = 0.5;
  ASSERT_EQ(run_node(a), 0);
  const double x = static_cast<double>(0.99f) * 24.0;
  // Curve 1 p(0.5) = 50, curve 2 p(0.5) = 200, interpolated at x.
  EXPECT_DOUBLE_EQ(CURVARR.CAPPUPILE(1), 200.0 - 150.0 * (60.0 - x) / 60.0);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
}

// Curves down to 60 on a layer to 400: the nodes below 60 get no
// resistance, warning 5; the run code stays 0.
TEST_F(UserPy, NodeCriterionBelowTheDeepestCurve) {
  set_a(false);
  code5_pile();
  Arrays a;
  a.mark();
  a.y.fill(1.0);
  EXPECT_EQ(run_node(a), 0);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 5);
  for (int k = 1; k <= 6; ++k) EXPECT_GT(a.E(k), 0.0) << "node " << k;
  for (int k = 7; k <= 11; ++k) {
    EXPECT_EQ(a.E(k), 0.0) << "node " << k;
    EXPECT_EQ(a.p(k), 0.0) << "node " << k;
  }
  EXPECT_EQ(warnings(RUNLOG), std::vector<std::string>{kShort});
}

// A print run (printed curves, curve data file) tabulates no user curve:
// the criterion leaves the arrays and the printed curve alone.
TEST_F(UserPy, NodeCriterionPrintsNothing) {
  set_a();
  code5_pile();
  RUNOPTS.IPYPRINT = 1;
  RUNOPTS.PRNTPY = 1;
  CURVOPTS.CURVPHASE = 1;
  PYPRINT.PYY1.fill(kMark);
  Arrays a;
  a.mark();
  ASSERT_EQ(run_node(a), 0);
  EXPECT_EQ(a.E(5), kMark);
  EXPECT_EQ(PYPRINT.PYY1(1), kMark);
  EXPECT_TRUE(lines_of(ECHOFILE).empty());
}

// ------------------------------------------------------------------ threads

// Forty piles of different head depths and lengths through PYUSERPILE and
// the code-5 criterion inside one parallel loop: the results are the same,
// bit for bit, on 1 and on 8 threads; the piles too long for the curves set
// the warning word and write whole warning lines.
TEST_F(UserPy, SameResultsOnOneAndEightThreads) {
  constexpr int kPiles = 40;
  set_a();
  curve(1, 4, 200.0, {{0.0, 0.0}, {1.0, 1500.0}});  // below every tip of property 1
  layer(1, -100.0, 400.0, 5, Soil{}, Soil{});
  property(1, 10, 120.0, 12.0);
  property(2, 20, 300.0, 12.0);  // tips below the deepest curve (120)
  for (int i = 1; i <= kPiles; ++i) {
    pile(i, i % 5 == 0 ? 2 : 1, 1.5 * (i % 4), 0.0);
    PILEARR.IPYSET(i) = i % 2 == 0 ? 1 : -1;  // even piles: own set; odd: soil code 5
    PILEARR.PMULT(i) = 0.5 + 0.01 * i;
  }
  int code = 0;
  prepare_node_constants(code);
  ASSERT_EQ(code, 0);

  auto run = [&](int threads) {
    std::vector<Arrays> r(kPiles + 1);
    ANLFLAGS.IERRCODE = 0;
    int rc = 0;
#pragma omp parallel for schedule(dynamic) num_threads(threads)
    for (int i = 1; i <= kPiles; ++i) {
      int pile = i;
      int prop = PILEARR.IPILEPROP(i);
      Arrays& a = r[i];
      for (int k = 1; k <= 24; ++k) a.y(k) = 0.05 * k + 0.01 * i;
      NODE2D(pile, rc);
      if (PILEARR.IPYSET(i) > 0) {
        PYUSERPILE(pile, a.y, a.E, a.sy, a.sz, a.Es, a.p);
      } else {
        PYNODE(prop, rc, pile, pile, a.y, a.E, a.sy, a.sz, a.Es, a.p);
      }
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ANLFLAGS.IERRCODE, 5);
    for (int i = 1; i <= kPiles; ++i) {
      r[0].y(i) = CURVARR.GLDEPTH(i);
      r[0].E(i) = CURVARR.PUSUMLAY(i, 1);
    }
    return r;
  };
  const std::vector<Arrays> one = run(1);
  const std::vector<Arrays> eight = run(8);
  for (int i = 0; i <= kPiles; ++i) EXPECT_EQ(std::memcmp(&one[i], &eight[i], sizeof(Arrays)), 0) << "pile " << i;

  // Piles 5, 10, ... reach below the curves: each of their calls wrote one
  // whole warning line (two runs).
  const std::size_t n = kShort.size() - 5;  // the text before the pile number
  int count = 0;
  for (const std::string& l : warnings(RUNLOG)) {
    ASSERT_EQ(l.size(), kShort.size()) << l;
    EXPECT_EQ(l.substr(0, n), kShort.substr(0, n)) << l;
    const int pile = std::stoi(l.substr(n));
    EXPECT_EQ(pile % 5, 0) << l;
    ++count;
  }
  EXPECT_EQ(count, 2 * (kPiles / 5));
}

// ------------------------------------------------------------ kept points

// Inside a solve each pile keeps its points' depths, factors and bracketing
// curves: the later analyses give the springs of a full evaluation to the
// bit (by node and by point, with and without the cap pass), and a changed
// p-multiplier acts at once.
TEST_F(UserPy, KeptPointsGiveTheFullEvaluationToTheBit) {
  const auto same = [](const Arrays& a, const Arrays& b) {
    for (int k = 1; k <= wrkext::NODES; ++k) {
      ASSERT_EQ(std::memcmp(&a.E(k), &b.E(k), sizeof(double)), 0) << "E " << k;
      ASSERT_EQ(std::memcmp(&a.p(k), &b.p(k), sizeof(double)), 0) << "p " << k;
      ASSERT_EQ(std::memcmp(&a.Es(k), &b.Es(k), sizeof(double)), 0) << "Es " << k;
    }
  };
  for (const bool by_node : {false, true}) {
    for (const int kpassive : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (by_node ? "by node" : "by point") << ", KPASSIVE " << kpassive);
      set_a();
      GRPDATA.KPASSIVE = kpassive;
      CAPOPTS.CAPDISPL = 0.3;
      if (by_node) {
        code5_pile(0.0);
      } else {
        layer(1, 0.0, 400.0, 5, Soil{}, Soil{});
        user_pile(1, 10, 120.0, 0.0, 1);
      }
      const auto evaluate = [&](double scale) {
        Arrays a;
        a.mark();
        for (int k = 1; k <= 11; ++k) a.y(by_node ? k : k + 3) = scale * (0.1 * k - 0.45);
        if (by_node) {
          EXPECT_EQ(run_node(a), 0);
        } else {
          run_pile(1, a);
        }
        a.sy(1) = CURVARR.CAPPUPILE(1);  // kept with the arrays for the comparison
        a.sz(1) = CURVARR.PUSUMLAY(1, 1);
        return a;
      };
      const double scales[] = {1.0, 3.0, 0.02};
      Arrays full[3];
      for (int i = 0; i < 3; ++i) full[i] = evaluate(scales[i]);

      const PyCacheStats before = pycache_stats();
      const PyCacheScope scope;
      for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) same(evaluate(scales[i]), full[i]);
      }
      EXPECT_EQ(pycache_stats().fills - before.fills, 1u);
      EXPECT_EQ(pycache_stats().replays - before.replays, 5u);

      PILEARR.PMULT(1) = 0.5;
      const Arrays kept = evaluate(1.0);
      pycache_close();
      same(kept, evaluate(1.0));
      EXPECT_NE(kept.p(3), full[0].p(3));
      PILEARR.PMULT(1) = 1.0;
    }
  }
}

}  // namespace
}  // namespace klova
