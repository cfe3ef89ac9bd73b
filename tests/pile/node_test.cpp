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

// NODEPREP writes the constant slots once: HINC of every property and the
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
  NODEPREP(code);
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
    NODEPREP(code);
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

}  // namespace
}  // namespace klova
