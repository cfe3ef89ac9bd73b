// plenchk_test.cpp - the node layout of the embedded-cap element: node
// depths, the node range of every soil layer (the layer tables and the cap's
// own rows, which the p-y evaluation reads), the depth check with its fatal
// message, the completion code an earlier evaluation left, and the ranges
// under user p-y curves.
#include "group/plenchk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "group/cap_fixture.hpp"

namespace klova {
namespace {

using captest::CapModel;

struct Layer {
  double xt, xb;
};

// Expected range of one layer: first and last node, 0 0 = none.
using Range = std::pair<int, int>;

class CapNodes : public CapModel {
 protected:
  static void layers(const std::vector<Layer>& ls) {
    const pytest::Soil s{0.04, 10.0, 0.01, 0.5, 0.0};
    for (size_t L = 1; L <= ls.size(); ++L) layer(static_cast<int>(L), ls[L - 1].xt, ls[L - 1].xb, 1, s, s);
  }
  // The cap's ranges, checked in the layer tables and in the cap's rows.
  static void expect_ranges(const std::vector<Range>& want, const char* why) {
    const int c = cap_index();
    for (size_t L = 1; L <= want.size(); ++L) {
      const int j = static_cast<int>(L);
      EXPECT_EQ(SOILLAYR.LAYFIRST(j), want[L - 1].first) << why << ", layer " << j;
      EXPECT_EQ(SOILLAYR.LAYLAST(j), want[L - 1].second) << why << ", layer " << j;
      EXPECT_EQ(CURVARR.LAYFLAG1(c, j), want[L - 1].first) << why << ", cap row, layer " << j;
      EXPECT_EQ(CURVARR.LAYFLAG2(c, j), want[L - 1].second) << why << ", cap row, layer " << j;
    }
  }
};

// Node depths: the head at the cap top, then steps of thickness / N; the
// cap top is recorded and the slot below the deepest layer gets its top.
TEST_F(CapNodes, LaysTheNodesDownFromTheCapTop) {
  layers({{0.0, 100.0}, {100.0, 200.0}});
  cap(10.0, 36.0, 4, 60.0);
  CAPOPTS.CAPTOPX = -999.0;
  int code = 0;
  PLENCHK(code);
  EXPECT_EQ(code, 0);
  const int c = cap_index();
  for (int k = 1; k <= 5; ++k) {
    EXPECT_DOUBLE_EQ(PILEARR.XNODE(c, k), 10.0 + 9.0 * (k - 1)) << "node " << k;
    EXPECT_DOUBLE_EQ(PILEARR.XNODE2(c, k), 10.0 + 9.0 * (k - 1)) << "node " << k;
  }
  EXPECT_EQ(CAPOPTS.CAPTOPX, 10.0);
  EXPECT_EQ(SOILLAYR.XT(3), 200.0);
  expect_ranges({{1, 5}, {0, 0}}, "cap within layer 1");
}

// The layer ranges of the walk, one layout per row: which node opens each
// layer, where each closes, and the boundary cases of the walk.
TEST_F(CapNodes, FindsTheNodeRangeOfEveryLayer) {
  struct Case {
    const char* why;
    std::vector<Layer> ls;
    double top, thick;
    int n;
    std::vector<Range> want;
  };
  const Case cases[] = {
      {"cap within layer 1", {{0, 100}, {100, 200}}, 10, 36, 4, {{1, 5}, {0, 0}}},
      // Nodes -9, 0, 9, 18, 27: the node on the surface is the layer's first.
      {"cap top above the soil surface", {{0, 100}}, -9, 36, 4, {{2, 5}}},
      // Nodes 4, 8, 12, 16: layer 2 opens at node 3.
      {"cap crossing a boundary", {{0, 10}, {10, 30}}, 4, 12, 3, {{1, 2}, {3, 4}}},
      // Nodes 2, 6, 10: a tip on the boundary belongs to the upper layer.
      {"tip on a layer boundary", {{0, 10}, {10, 20}}, 2, 8, 2, {{1, 3}, {0, 0}}},
      // Nodes 4, 6, 8 with layer tops 5 and 5.5 between nodes 1 and 2:
      // one layer is entered per node, so the second one opens a node later.
      {"two layer tops between two nodes", {{0, 5}, {5, 5.5}, {5.5, 20}}, 4, 4, 2, {{1, 1}, {2, 2}, {3, 3}}},
      // Nodes 12, 15, 18 in layer 2 of three: the head opens layer 1 only.
      {"cap in the middle layer", {{0, 10}, {10, 20}, {20, 30}}, 12, 6, 2, {{1, 1}, {2, 3}, {0, 0}}},
      // Nodes -20, -10, 0 above or at the surface.
      {"cap ending at the soil surface", {{0, 50}}, -20, 20, 2, {{3, 3}}},
      // Nodes -30, -20: no node in the soil; the tip is numbered into
      // layer 1 and gets no spring there (above the ground line).
      {"cap above the soil surface", {{0, 50}}, -30, 10, 1, {{2, 2}}},
      // Nodes 10, 46 of one increment: the bottom exactly at the deepest
      // bottom passes.
      {"tip exactly at the deepest bottom", {{0, 46}}, 10, 36, 1, {{1, 2}}},
  };
  for (const Case& t : cases) {
    renew_block(SOILLAYR);
    layers(t.ls);
    cap(t.top, t.thick, t.n, 60.0);
    int code = 0;
    PLENCHK2D(code);
    EXPECT_EQ(code, 0) << t.why;
    expect_ranges(t.want, t.why);
  }
}

// A node below the deepest layer: code 3, the fatal message on the results
// report and then the runtime log, the cap's rows left as they were.
TEST_F(CapNodes, RefusesACapReachingBelowTheDeepestLayer) {
  layers({{0.0, 20.0}});
  cap(10.0, 36.0, 4, 60.0);  // nodes 10, 19, 28: node 3 is below 20
  const int c = cap_index();
  CURVARR.LAYFLAG1(c, 1) = 77;
  CURVARR.LAYFLAG2(c, 1) = 78;
  int code = 0;
  PLENCHK(code);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(CURVARR.LAYFLAG1(c, 1), 77);
  EXPECT_EQ(CURVARR.LAYFLAG2(c, 1), 78);
  const std::vector<std::string> want = {
      "",
      "",
      "",
      "     **** FATAL ERROR ****",
      "     THE PILE LENGTH,   0.36E+02( IN), EXTENDS BELOW THE",
      "     BOTTOM OF THE DEEPEST LAYER.",
  };
  EXPECT_EQ(lines_of(RESFILE), want);
  EXPECT_EQ(lines_of(RUNLOG), want);
}

// The head is not tested: a cap starting below the profile fails at node 2
// and in the plane analysis with the same code 3; a profile without layers
// fails alike.
TEST_F(CapNodes, FailsAtTheSecondNodeWithCodeThree) {
  layers({{0.0, 20.0}});
  cap(25.0, 6.0, 1, 60.0);
  int code = 0;
  PLENCHK2D(code);
  EXPECT_EQ(code, 3);
  EXPECT_DOUBLE_EQ(PILEARR.XNODE(cap_index(), 2), 31.0);

  renew_block(SOILLAYR);
  cap(0.0, 6.0, 1, 60.0);
  code = 0;
  PLENCHK(code);
  EXPECT_EQ(code, 3);
}

// A code set before the call (by the perturbed force evaluation ahead of it,
// say) survives, whether the check passes or fails.
TEST_F(CapNodes, KeepsACodeSetBeforeTheCall) {
  layers({{0.0, 20.0}});
  struct Case {
    double top;
    int entry, want;
    const char* why;
  };
  const Case cases[] = {
      {2.0, 0, 0, "passing check, no code"},
      {2.0, 13, 13, "passing check keeps 13"},
      {10.0, 13, 13, "failing check keeps 13"},
      {10.0, 0, 3, "failing check sets 3"},
  };
  for (const Case& t : cases) {
    cap(t.top, 12.0, 2, 60.0);
    int code = t.entry;
    PLENCHK(code);
    EXPECT_EQ(code, t.want) << t.why;
  }
}

// With user p-y curves in force the cap has no curve set of its own and
// takes the soil criteria of its layers: the same ranges and the same depth
// check as without.
TEST_F(CapNodes, BuildsTheRangesUnderUserCurvesToo) {
  layers({{0.0, 10.0}, {10.0, 30.0}});
  cap(4.0, 12.0, 3, 60.0);
  ANLFLAGS.KUSERPY = 1;
  int code = 0;
  PLENCHK(code);
  EXPECT_EQ(code, 0);
  expect_ranges({{1, 2}, {3, 4}}, "user curves");

  cap(20.0, 12.0, 3, 60.0);  // reaches 32, below 30
  PLENCHK2D(code);
  EXPECT_EQ(code, 3);
}

}  // namespace
}  // namespace klova
