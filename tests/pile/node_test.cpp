// node_test.cpp - the pile node set-up: node coordinates, the node ranges of
// the soil layers (above the head, at layer boundaries, below the tip), the
// tip check with its codes and message, user p-y piles, batter, and the
// preparation of its constants with the refusal of piles it cannot walk.
#include "pile/node.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/labels.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/layerboundary.hpp"

namespace klova {
namespace {

std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

struct Range {
  int first;
  int last;
  bool operator==(const Range&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Range& r) {
  return os << "(" << r.first << ", " << r.last << ")";
}

// One pile (pile 1, property 1) in a profile of layers given by their tops
// and bottoms (soft clay; the codes do not matter here). Results report and
// runtime log go to temporary files.
class NodeSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    renew_block(PILESECT);
    renew_block(SOILLAYR);
    renew_block(ANLFLAGS);
    renew_block(GRPSCAL);
    renew_block(PROPIN);
    renew_block(RUNSTATE);
    UNITLAB(1, 0);
    const std::string stem = ::testing::TempDir() + "klova_node_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    res_path_ = stem + "_res.txt";
    log_path_ = stem + "_log.txt";
    seqio::open(RESFILE, res_path_);
    seqio::open(RUNLOG, log_path_);
  }
  void TearDown() override {
    seqio::close(RESFILE);
    seqio::close(RUNLOG);
    std::remove(res_path_.c_str());
    std::remove(log_path_.c_str());
    int code = 0;
    FREEWRK(code);
  }

  static void layers(const std::vector<double>& tops, const std::vector<double>& bottoms) {
    for (std::size_t L = 1; L <= tops.size(); ++L) {
      SOILLAYR.XT(L) = tops[L - 1];
      SOILLAYR.XB(L) = bottoms[L - 1];
      SOILLAYR.KSOIL(L) = 1;
    }
    SOILLAYR.NLAYER = static_cast<int>(tops.size());
  }
  // Pile 1 of property 1: n increments over length plen, head at depth d0
  // (both head words, as the arrangement step leaves them).
  static void pile(int n, double plen, double d0) {
    PROPIN.NPROPIN = 1;
    PILESECT.NINC(1) = n;
    PILESECT.PLEN(1) = plen;
    PILEARR.IPILEPROP(1) = 1;
    PILEARR.XHEADP(1) = d0;
    PILEARR.XHEAD(1) = d0;
    GRPSCAL.NGROUP = 1;
  }
  static std::vector<Range> ranges() {
    std::vector<Range> r;
    for (int L = 1; L <= SOILLAYR.NLAYER; ++L) r.push_back({CURVARR.LAYFLAG1(1, L), CURVARR.LAYFLAG2(1, L)});
    return r;
  }
  std::vector<std::string> res_lines() {
    seqio::close(RESFILE);
    return file_lines(res_path_);
  }
  std::vector<std::string> log_lines() {
    seqio::close(RUNLOG);
    return file_lines(log_path_);
  }

  std::string res_path_;
  std::string log_path_;
};

// The layer-range examples: the pile's nodes at whole depths, so every
// boundary case is exact.
TEST_F(NodeSetup, LayerRangesOfTheWorkedProfiles) {
  struct Case {
    const char* what;
    std::vector<double> tops, bottoms;
    int n;
    double plen, d0;
    std::vector<Range> expect;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"head at 25 below the surface: layers above the head begin at their highest point above it",
       {0, 10, 20, 30}, {10, 20, 30, 40}, 10, 10.0, 25.0,
       {{-23, -14}, {-13, -4}, {-3, 5}, {6, 11}}},
      {"head at the surface, tip at 15: the two layers below the tip hold nothing",
       {0, 10, 20, 30}, {10, 20, 30, 40}, 15, 15.0, 0.0,
       {{1, 10}, {11, 16}, {0, 0}, {0, 0}}},
      {"layers thinner than the spacing push the next layer's first node one node down",
       {0, 10, 10.2, 10.4, 20}, {10, 10.2, 10.4, 20, 30}, 25, 25.0, 0.0,
       {{1, 10}, {11, 11}, {12, 12}, {13, 20}, {21, 26}}},
      {"tip exactly on a layer boundary stays the last node of the upper layer",
       {0, 10, 20}, {10, 20, 30}, 20, 20.0, 0.0,
       {{1, 10}, {11, 21}, {0, 0}}},
      {"head at the soil surface of a deeper profile: no points above the head",
       {5, 10}, {10, 20}, 10, 10.0, 5.0,
       {{1, 5}, {6, 11}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layers(c.tops, c.bottoms);
    pile(c.n, c.plen, c.d0);
    int p = 1, code = 0;
    NODE2D(p, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ranges(), c.expect);
    for (int j = 1; j <= c.n + 1; ++j) {
      EXPECT_EQ(PILEARR.XNODE(1, j), c.d0 + (j - 1)) << "node " << j;
      EXPECT_EQ(PILEARR.XNODE2(1, j), c.d0 + (j - 1)) << "node " << j;
    }
  }
}

// The points above the head are counted, not stepped through: for spacings
// that are not binary fractions, the first point of each layer is the one a
// point-by-point walk at depths d0 - n dv finds, a point on a layer top
// (within round-off, as snap_to_layer_boundary puts it) included.
TEST_F(NodeSetup, CountedPointsAboveTheHeadMatchAPointByPointWalk) {
  struct Case {
    std::vector<double> tops, bottoms;
    int n;
    double plen, d0;
  };
  // clang-format off
  const Case cases[] = {
      {{0, 10, 20}, {10, 20, 60}, 30, 3.0, 25.0},          // spacing 0.1, tops on points
      {{0, 3.3, 7.7, 9.9}, {3.3, 7.7, 9.9, 50}, 7, 2.1, 12.3},  // spacing 0.3
      {{-4.2, 0.6, 1.2}, {0.6, 1.2, 50}, 50, 30.0, 13.0},   // spacing 0.6, a thin layer
      {{0, 10.2, 10.4, 20}, {10.2, 10.4, 20, 90}, 3, 2.1, 30.7},  // two layer tops in one step
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "head at " << c.d0 << ", spacing " << c.plen / c.n);
    layers(c.tops, c.bottoms);
    pile(c.n, c.plen, c.d0);
    int p = 1, code = 0;
    NODE2D(p, code);
    ASSERT_EQ(code, 0);
    // Reference walk: point n lies at d0 - n dv; a point at or above the top
    // of the current layer moves the walk up a layer and opens nothing.
    const double dv = c.plen / c.n;
    std::vector<int> first(c.tops.size() + 1, 0);
    int k = 1;
    for (std::size_t L = 1; L <= c.tops.size(); ++L)
      if (c.tops[L - 1] < c.d0) k = static_cast<int>(L);
    for (int n = 1; k >= 1 && c.d0 - n * dv >= c.tops[0]; ++n) {
      if (snap_to_layer_boundary(c.d0 - n * dv) > c.tops[k - 1]) {
        first[k] = 1 - n;
      } else {
        --k;
      }
    }
    for (std::size_t L = 1; L <= c.tops.size(); ++L) {
      if (first[L] == 0) continue;  // a layer the walk opened not: the walk down sets it
      EXPECT_EQ(CURVARR.LAYFLAG1(1, static_cast<int>(L)), first[L]) << "layer " << L;
    }
  }
}

// A layer top far above the head (the whole range of doubles) takes no time
// and overflows no count: the first point's number is the exact count while
// it fits, else held at -(2^30 - 1); the layer below keeps its own points.
TEST_F(NodeSetup, LayerTopFarAboveTheHeadIsCountedWithoutOverflow) {
  struct Case {
    double top;
    int expect_first;
  };
  const Case cases[] = {
      {-1.0e6, -1000023},                   // 25 + 1e6 points, the last one on the top
      {-2147483649.0 * 12.0, -1073741823},  // the 32-bit overflow of a point-by-point count
      {-1.0e30, -1073741823},               // beyond every whole step of a double
      {-std::numeric_limits<double>::max(), -1073741823},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "top of layer 1 at " << c.top);
    layers({c.top, 10}, {10, 40});
    pile(10, 10.0, 25.0);
    int p = 1, code = 0;
    NODE(p, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ranges(), (std::vector<Range>{{c.expect_first, -14}, {-13, 11}}));
  }
}

// Stale ranges of an earlier call (another node layout of the same pile) do
// not survive: every layer is rebuilt.
TEST_F(NodeSetup, EveryCallRebuildsThePileRanges) {
  layers({0, 10, 20, 30}, {10, 20, 30, 40});
  pile(30, 30.0, 0.0);
  int p = 1, code = 0;
  NODE2D(p, code);
  ASSERT_EQ(ranges(), (std::vector<Range>{{1, 10}, {11, 20}, {21, 31}, {0, 0}}));
  pile(15, 15.0, 0.0);
  NODE2D(p, code);
  EXPECT_EQ(ranges(), (std::vector<Range>{{1, 10}, {11, 16}, {0, 0}, {0, 0}}));
}

// The tip may lie up to the single-precision 1.0E-8 below the deepest
// bottom; beyond it the plane set-up stops with 13 and the space set-up
// with 3, after the fatal message on the results report and the log.
TEST_F(NodeSetup, TipBelowTheDeepestLayerIsFatal) {
  struct Case {
    double below;  // tip below the deepest bottom
    bool space;
    int expect;
  };
  const Case cases[] = {
      {0.0, false, 0}, {5.0e-9, false, 0}, {5.0e-9, true, 0}, {2.0e-8, false, 13}, {2.0e-8, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tip " << c.below << " below, space " << c.space);
    layers({0, 10}, {10, 40});
    pile(4, 40.0 + c.below, 0.0);
    int p = 1, code = 0;
    c.space ? NODE(p, code) : NODE2D(p, code);
    EXPECT_EQ(code, c.expect);
  }
  const std::vector<std::string> msg = {"",
                                        "",
                                        "",
                                        "     **** FATAL ERROR ****",
                                        "     THE PILE LENGTH,   0.40E+02( IN), EXTENDS BELOW THE",
                                        "     BOTTOM OF THE DEEPEST LAYER."};
  std::vector<std::string> twice = msg;
  twice.insert(twice.end(), msg.begin(), msg.end());
  EXPECT_EQ(res_lines(), twice);
  EXPECT_EQ(log_lines(), twice);
}

// A pile whose head itself lies below the profile fails at its first node;
// so does any pile when there is no soil layer at all.
TEST_F(NodeSetup, HeadBelowTheProfileOrNoProfileIsFatal) {
  layers({0}, {10});
  pile(2, 2.0, 11.0);
  int p = 1, code = 0;
  NODE2D(p, code);
  EXPECT_EQ(code, 13);
  SOILLAYR.NLAYER = 0;
  pile(2, 2.0, 0.0);
  code = 0;
  NODE(p, code);
  EXPECT_EQ(code, 3);
}

// Only the fatal condition stores a code: a code the set-up receives stays.
TEST_F(NodeSetup, CodeOnEntryIsLeftAsItIs) {
  layers({0}, {40});
  pile(4, 20.0, 0.0);
  int p = 1, code = 77;
  NODE2D(p, code);
  EXPECT_EQ(code, 77);
  EXPECT_EQ(PILEARR.XNODE(1, 5), 20.0);
}

// A pile with a user p-y set gets its coordinates only: no layer ranges, no
// check against the deepest layer.
TEST_F(NodeSetup, UserCurvePileGetsCoordinatesOnly) {
  layers({0, 10}, {10, 20});
  pile(4, 100.0, 5.0);
  ANLFLAGS.KUSERPY = 1;
  PILEARR.IPYSET(1) = 2;
  CURVARR.LAYFLAG1(1, 1) = 9;  // left by an earlier layout
  CURVARR.LAYFLAG2(1, 2) = 9;
  int p = 1, code = 0;
  NODE2D(p, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ranges(), (std::vector<Range>{{0, 0}, {0, 0}}));
  EXPECT_EQ(PILEARR.XNODE(1, 5), 105.0);
  EXPECT_EQ(PILEARR.XNODE2(1, 5), 105.0);
  EXPECT_TRUE(res_lines().empty());
}

// With IBATADJ = 1 the depth grows by h cos(batter) and the axis by h; the
// tip check looks at the depth, so a battered pile longer than the profile
// passes when its vertical projection fits.
TEST_F(NodeSetup, BatterAdjustsTheDepthsOnly) {
  const double batter = 0.3;
  layers({0}, {10});
  pile(5, 10.4, 0.0);  // 10.4 cos 0.3 = 9.94 fits, 10.4 does not
  PILEARR.BATANG(1) = batter;
  ANLFLAGS.IBATADJ = 1;
  int p = 1, code = 0;
  NODE2D(p, code);
  EXPECT_EQ(code, 0);
  const double h = 10.4 / 5;
  for (int j = 2; j <= 6; ++j) {
    EXPECT_DOUBLE_EQ(PILEARR.XNODE(1, j) - PILEARR.XNODE(1, j - 1), h * std::cos(batter));
    EXPECT_DOUBLE_EQ(PILEARR.XNODE2(1, j) - PILEARR.XNODE2(1, j - 1), h);
  }
  ANLFLAGS.IBATADJ = 0;  // any value but 1 keeps the full length vertical
  NODE2D(p, code);
  EXPECT_EQ(code, 13);
}

// The plane set-up starts at XHEADP, the space set-up at XHEAD.
TEST_F(NodeSetup, PlaneAndSpaceTakeTheirOwnHeadDepth) {
  layers({0}, {100});
  pile(2, 10.0, 0.0);
  PILEARR.XHEADP(1) = 3.0;
  PILEARR.XHEAD(1) = 7.0;
  int p = 1, code = 0;
  NODE2D(p, code);
  EXPECT_EQ(PILEARR.XNODE(1, 3), 13.0);
  NODE(p, code);
  EXPECT_EQ(PILEARR.XNODE(1, 3), 17.0);
}

// The cap entry (pile NGROUP+1 = 2501 at most) has node rows of its own.
TEST_F(NodeSetup, CapEntryOfAFullArrangementHasItsNodeRow) {
  layers({0}, {100});
  pile(2, 10.0, 0.0);
  PILEARR.IPILEPROP(2501) = 1;
  PILEARR.XHEADP(2501) = 6.0;
  int p = 2501, code = 0;
  NODE2D(p, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(PILEARR.XNODE(2501, 3), 16.0);
  EXPECT_EQ(CURVARR.LAYFLAG1(2501, 1), 0);  // the point above the head, at depth 1, opens layer 1
  EXPECT_EQ(CURVARR.LAYFLAG2(2501, 1), 3);
}

// Even without the model preparation's refusal the set-up returns when the
// vertical spacing is not positive (a pile turned upward).
TEST_F(NodeSetup, SetUpEndsWithoutAPositiveSpacing) {
  layers({0}, {100});
  pile(4, 8.0, 50.0);
  ANLFLAGS.IBATADJ = 1;
  PILEARR.BATANG(1) = std::numbers::pi;
  int p = 1, code = 0;
  NODE2D(p, code);
  EXPECT_EQ(PILEARR.XNODE(1, 5), 42.0);
}

// prepare_node_constants writes the constant slots once: HINC of every property and the
// cap slot, and the top of the slot below the deepest layer.
TEST_F(NodeSetup, PreparationWritesTheConstantSlots) {
  layers({0, 10}, {10, 35});
  PROPIN.NPROPIN = 2;
  PILESECT.NINC(1) = 4;
  PILESECT.PLEN(1) = 10.0;
  PILESECT.NINC(2) = 3;
  PILESECT.PLEN(2) = 9.0;
  PILESECT.NINC(3) = 2;  // cap slot: CAPNINC increments over CAPTHICK
  PILESECT.PLEN(3) = 1.5;
  int code = 0;
  prepare_node_constants(code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(PILESECT.HINC(1), 2.5);
  EXPECT_EQ(PILESECT.HINC(2), 3.0);
  EXPECT_EQ(PILESECT.HINC(3), 0.75);
  EXPECT_EQ(SOILLAYR.XT(3), 35.0);
}

// A batter of 90 degrees or more with depths adjusted for batter is refused
// on the refused-input path, naming the pile group; without the adjustment,
// or below 90 degrees, the model passes.
TEST_F(NodeSetup, PreparationRefusesBatterOfNinetyDegreesOrMore) {
  struct Case {
    double degrees;
    int ibatadj;
    int expect;
  };
  const Case cases[] = {{89.0, 1, 0},   {-89.0, 1, 0}, {90.0, 1, 90}, {-90.0, 1, 90},
                        {120.0, 1, 90}, {90.0, 0, 0},  {180.0, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees, IBATADJ " << c.ibatadj);
    renew_block(RUNSTATE);
    layers({0}, {100});
    pile(4, 8.0, 0.0);
    GRPSCAL.NGROUP = 3;
    for (int i = 1; i <= 3; ++i) PILEARR.BATANG(i) = 0.0;
    PILEARR.BATANG(3) = c.degrees * std::numbers::pi / 180.0;
    ANLFLAGS.IBATADJ = c.ibatadj;
    int code = 0;
    prepare_node_constants(code);
    EXPECT_EQ(code, c.expect);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    if (c.expect != 0) {
      EXPECT_NE(msg.find("pile group 3"), std::string::npos) << msg;
      EXPECT_NE(msg.find("expected a batter below 90 degrees"), std::string::npos) << msg;
    } else {
      EXPECT_EQ(msg, "");
    }
  }
}

// A head more than 10,000 vertical node spacings below the top of the soil
// profile is refused, naming the pile group and the depth in spacings; at
// 10,000 it passes, and so does a pile with user p-y curves, whose set-up
// walks no layer, and the cap entry, which numbers no point above its top.
TEST_F(NodeSetup, PreparationRefusesAHeadTooFarBelowTheProfileTop) {
  struct Case {
    const char* what;
    int pile;      // 1: the pile group, 2: the cap entry
    double below;  // head below the top of layer 1, in spacings
    bool space;
    bool userpy;
    int expect;
    const char* names;
  };
  const Case cases[] = {
      {"at the limit", 1, 10000.0, false, false, 0, ""},
      {"one spacing deeper", 1, 10001.0, false, false, 90,
       "section 7 (arrangement of pile groups), pile group 1: head 10001 node spacings below"},
      {"space head far down", 1, 1.0e30, true, false, 90, "pile group 1: head 1e+30 node spacings below"},
      {"user p-y curves walk no layer", 1, 1.0e30, false, true, 0, ""},
      {"the cap entry has a set-up of its own", 2, 1.0e30, false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew_block(RUNSTATE);
    layers({-50.0, 0.0}, {0.0, 100.0});
    pile(4, 2.0, 0.0);  // spacing 0.5
    PILEARR.IPILEPROP(2) = 1;
    PILEARR.XHEADP(2) = PILEARR.XHEAD(2) = -50.0;
    PILEARR.IPYSET(1) = c.userpy ? 1 : 0;
    ANLFLAGS.KUSERPY = c.userpy ? 1 : 0;
    ANLFLAGS.NDIM = c.space ? 3 : 2;
    const double head = -50.0 + 0.5 * c.below;
    (c.space ? PILEARR.XHEAD(c.pile) : PILEARR.XHEADP(c.pile)) = head;
    int code = 0;
    prepare_node_constants(code);
    EXPECT_EQ(code, c.expect);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    if (c.expect != 0) {
      EXPECT_NE(msg.find(c.names), std::string::npos) << msg;
      EXPECT_NE(
          msg.find("(section 10): expected at most 10000, the p-y curves visit every point above the head"),
          std::string::npos)
          << msg;
    } else {
      EXPECT_EQ(msg, "");
    }
  }
}

}  // namespace
}  // namespace klova
