// samplers_test.cpp - the node samplers of the load profiles (distance along
// the pile from the head) and of the soil-movement table (depth, ground
// surface, MOVFAC): exact profile depths, interpolation between points,
// steps, beyond the profile, one-point profiles; and ZERONODES.
#include "soil/samplers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

constexpr double kMarker = -999.0;

// Pile 1 of property 1 with 10 increments of 1: the head at depth 10, so
// node k lies at XNODE2 = 10 + (k - 1), distance d = k - 1 along the pile.
class Samplers : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    PILEARR.IPILEPROP(1) = 1;
    PILESECT.NINC(1) = 10;
    PILEARR.XHEADP(1) = 10.0;
    for (int k = 1; k <= 11; ++k) {
      PILEARR.XNODE2(1, k) = 10.0 + (k - 1);
      PILEARR.XNODE(1, k) = 10.0 + (k - 1);
    }
    for (int k = 1; k <= wrkext::NODES; ++k) out(k) = kMarker;
  }
  void TearDown() override {
    int code = 0;
    FREEWRK(code);
  }
  NodeVec out;
};

// One load-profile sampler with the arrays it reads.
struct Sampler {
  const char* name;
  void (*routine)(int&, int&, NodeVec&);
  WrkArr<double, 2>* depth;
  WrkArr<double, 2>* value;
  WrkArr<int, 1>* count;
};

Sampler samplers[] = {
    {"DLOADNODY", DLOADNODY, &PILEARR.DLDEPTH, &PILEARR.DLOADY, &PILEARR.NDLPTS},
    {"DLOADNODZ", DLOADNODZ, &PILEARR.DLDEPTH, &PILEARR.DLOADZ, &PILEARR.NDLPTS},
    {"SMOVENODY", SMOVENODY, &PILEARR.SMDEPTH, &PILEARR.SMOVEY, &PILEARR.NSMPTS},
    {"SMOVENODZ", SMOVENODZ, &PILEARR.SMDEPTH, &PILEARR.SMOVEZ, &PILEARR.NSMPTS},
};

// Profile at distances 2, 4, 4, 8 with values 10, 30, -10, 30: rises to 30
// at 4, steps down to -10 there, rises to 30 at 8.
TEST_F(Samplers, ProfileAtTheNodes) {
  const double d[] = {2.0, 4.0, 4.0, 8.0};
  const double v[] = {10.0, 30.0, -10.0, 30.0};
  // Node k at distance k - 1.
  const double want[12] = {0.0,
                           0.0,    // d = 0: above the profile
                           0.0,    // d = 1
                           10.0,   // d = 2: the first point exactly
                           20.0,   // d = 3: halfway up
                           30.0,   // d = 4: the step's first point (the search stops there)
                           0.0,    // d = 5: a quarter of the way from -10 to 30
                           10.0,   // d = 6
                           20.0,   // d = 7
                           30.0,   // d = 8: the last point exactly
                           0.0,    // d = 9: beyond the profile, not its end value
                           0.0};   // d = 10
  for (const Sampler& s : samplers) {
    for (int i = 1; i <= 4; ++i) {
      (*s.depth)(1, i) = d[i - 1];
      (*s.value)(1, i) = v[i - 1];
    }
    (*s.count)(1) = 4;
    (*s.depth)(1, 5) = 1.0;  // a stale point beyond the count is never read
    int idum = 0, pile = 1;
    s.routine(idum, pile, out);
    for (int k = 1; k <= 11; ++k) EXPECT_DOUBLE_EQ(out(k), want[k]) << s.name << " node " << k;
    EXPECT_EQ(out(12), kMarker) << s.name << ": only the N+1 nodes are written";
  }
}

// Two points closer than 1e-5 form a step: a node between them takes their
// mean; so does a node at a step at the profile's first depth.
TEST_F(Samplers, StepsTakeTheMean) {
  struct Case {
    double d[3], v[3];
    int node;
    double want;
    const char* why;
  };
  const Case cases[] = {
      {{0.0, 3.0 - 4.0e-6, 3.0 + 4.0e-6}, {0.0, 10.0, 20.0}, 4, 15.0, "node 4 (d = 3) inside a 8e-6 step"},
      {{2.0, 2.0, 6.0}, {10.0, 20.0, 60.0}, 3, 15.0, "node 3 (d = 2) at a step at the first depth"},
      {{2.0, 2.0, 6.0}, {10.0, 20.0, 60.0}, 4, 30.0, "node 4 (d = 3): linear after the step"},
  };
  for (const Case& c : cases) {
    for (int i = 1; i <= 3; ++i) {
      PILEARR.SMDEPTH(1, i) = c.d[i - 1];
      PILEARR.SMOVEY(1, i) = c.v[i - 1];
    }
    PILEARR.NSMPTS(1) = 3;
    int idum = 0, pile = 1;
    SMOVENODY(idum, pile, out);
    EXPECT_DOUBLE_EQ(out(c.node), c.want) << c.why;
  }
}

TEST_F(Samplers, OnePointProfileActsAtItsOwnDepthOnly) {
  PILEARR.DLDEPTH(1, 1) = 3.0;
  PILEARR.DLOADY(1, 1) = 7.0;
  PILEARR.DLDEPTH(1, 2) = 100.0;  // stale
  PILEARR.DLOADY(1, 2) = 99.0;
  PILEARR.NDLPTS(1) = 1;
  int idum = 0, pile = 1;
  DLOADNODY(idum, pile, out);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(out(k), k == 4 ? 7.0 : 0.0) << k;
}

// ----------------------------------------------------- soil-movement table

// Ground at depth 12 (head 10, GROUNDREL 2): nodes 1 and 2 lie above it.
// Table depths 11, 13, 13, 17 with movements 1, 3, -1, 3; MOVFAC 2.
class TableSamplers : public Samplers {
 protected:
  void SetUp() override {
    Samplers::SetUp();
    PILEARR.GROUNDREL(1) = 2.0;
    SOILMOVE.NMOVE = 4;
    SOILMOVE.MOVFAC = 2.0;
    const double d[] = {11.0, 13.0, 13.0, 17.0};
    const double m[] = {1.0, 3.0, -1.0, 3.0};
    for (int i = 1; i <= 4; ++i) {
      WRKARR.SMTABDEP(1, i) = d[i - 1];
      WRKARR.SMTABY(1, i) = m[i - 1];
      WRKARR.SMTABZ(1, i) = -m[i - 1];
    }
    WRKARR.SMTABDEP(1, 5) = 12.0;  // stale row beyond NMOVE
  }
};

TEST_F(TableSamplers, TableAtTheNodeDepthsTimesMovfac) {
  // Node k at depth 9 + k.
  const double want[12] = {0.0,
                           0.0,   // z = 10: above the ground surface
                           0.0,   // z = 11: above the ground, though the table starts there
                           4.0,   // z = 12: on the ground surface, sampled: 2 x 2
                           6.0,   // z = 13: the step's first point, 3 x 2
                           0.0,   // z = 14: a quarter of the way from -1 to 3, x 2
                           2.0,   // z = 15
                           4.0,   // z = 16
                           6.0,   // z = 17: the last point exactly
                           0.0,   // z = 18: below the table, not its last movement
                           0.0};  // z = 19
  int pile = 1;
  SMTABNODY(pile, out);
  for (int k = 1; k <= 11; ++k) EXPECT_DOUBLE_EQ(out(k), want[k]) << "node " << k;
  EXPECT_EQ(out(12), kMarker);
  SMTABNODZ(pile, out);
  for (int k = 1; k <= 11; ++k) EXPECT_DOUBLE_EQ(out(k), -want[k] + 0.0) << "Z, node " << k;
}

TEST_F(TableSamplers, StepAtTheFirstDepthAndZeroFactor) {
  WRKARR.SMTABDEP(1, 1) = 13.0;  // first two points at 13: a step at the table's top
  int pile = 1;
  SMTABNODY(pile, out);
  EXPECT_DOUBLE_EQ(out(4), (1.0 + 3.0) / 2.0 * 2.0);
  SOILMOVE.MOVFAC = 0.0;
  SMTABNODY(pile, out);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(out(k), 0.0) << k;
}

TEST_F(TableSamplers, OnePointTable) {
  SOILMOVE.NMOVE = 1;
  WRKARR.SMTABDEP(1, 1) = 14.0;
  int pile = 1;
  SMTABNODY(pile, out);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(out(k), k == 5 ? 2.0 : 0.0) << k;
}

TEST_F(Samplers, ZeroNodesClearsTheNodesOfThePile) {
  int pile = 1;
  ZERONODES(pile, out);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(out(k), 0.0) << k;
  EXPECT_EQ(out(12), kMarker);
}

}  // namespace
}  // namespace klova
