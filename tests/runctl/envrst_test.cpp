// envrst_test.cpp - the envelope reset of the plane and the space analysis,
// and the load-type names.
//
// The envelope arrays are bound to small buffers here (piles 1..3 and the
// cap entry 4), filled with a marker, reset, and scanned entry by entry:
// exactly the entries of the analysis's quantities for piles 1..NGROUP turn
// to zero, at the node rows of each pile's results (4 to 4 + its NINC; all
// rows for a pile without a valid property) and only when a store has
// written the node envelopes since they were last zero. A bounds-checked
// build also stops any write past the piles.
#include "runctl/envrst.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/loadtypnam.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

constexpr double MARK = 7.5;
constexpr int ENTRIES = 4;  // views hold piles 1..3 and the cap entry 4

class EnvrstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    auto& W = WRKARR;
    for (int k = 0; k < 4; ++k) {
      ptop_[k].assign(ENTRIES * 13, MARK);
      ptop_view(k) = WrkArr<double, 2>(ptop_[k].data(), {Dim{1, ENTRIES}, Dim{1, 13}});
    }
    // Pile 1: 5 increments (rows 4-9); pile 2: 200 (rows 4-204); pile 3: no
    // valid property (rows 1-207); the cap entry 4: property 1.
    prop_ = {1, 2, 0, 1};
    pile_prop() = WrkArr<int, 1>(prop_.data(), {Dim{1, ENTRIES}});
    PILESECT.NINC(1) = 5;
    PILESECT.NINC(2) = 200;
    node_envelope_set = true;
    nmax_.assign(ENTRIES * 207 * 29, MARK);
    nmin_.assign(ENTRIES * 207 * 29, MARK);
    W.NODEMAX = WrkArr<double, 3>(nmax_.data(), {Dim{1, ENTRIES}, Dim{1, 207}, Dim{1, 29}});
    W.NODEMIN = WrkArr<double, 3>(nmin_.data(), {Dim{1, ENTRIES}, Dim{1, 207}, Dim{1, 29}});
    auto& E = CAPENVS;
    for (int i = 1; i <= 8; ++i) {
      E.ENVMAXLOAD(i) = MARK;
      E.ENVMAXDISP(i) = MARK;
      E.ENVMINLOAD(i) = MARK;
      E.ENVMINDISP(i) = MARK;
    }
  }
  void TearDown() override {
    for (int k = 0; k < 4; ++k) ptop_view(k).reset();
    WRKARR.NODEMAX.reset();
    WRKARR.NODEMIN.reset();
    pile_prop().reset();
    node_envelope_set = false;
  }
  static WrkArr<int, 1>& pile_prop() { return PILEARR.IPILEPROP; }
  // Node rows a reset clears for pile p.
  static bool cleared_row(int p, int n) {
    switch (p) {
      case 1: return n >= 4 && n <= 9;
      case 2: return n >= 4 && n <= 204;
      default: return true;
    }
  }
  static WrkArr<double, 2>& ptop_view(int k) {
    auto& W = WRKARR;
    WrkArr<double, 2>* v[4] = {&W.PTOPENV1, &W.PTOPENV2, &W.PTOPENV3, &W.PTOPENV4};
    return *v[k];
  }
  // Entries of the first `nptop` (`nnode`) quantities of piles 1..ngroup and
  // the first `ncap` cap entries are 0; every other entry keeps the marker.
  // With nodes false the node envelopes keep the marker throughout.
  void expect_reset(int ngroup, int ncap, int nptop, int nnode, bool nodes = true) {
    const auto& E = CAPENVS;
    for (int i = 1; i <= 8; ++i) {
      const double want = i <= ncap ? 0.0 : MARK;
      EXPECT_EQ(E.ENVMAXLOAD(i), want) << "cap entry " << i;
      EXPECT_EQ(E.ENVMAXDISP(i), want) << "cap entry " << i;
      EXPECT_EQ(E.ENVMINLOAD(i), want) << "cap entry " << i;
      EXPECT_EQ(E.ENVMINDISP(i), want) << "cap entry " << i;
    }
    int wrong = 0;
    for (int p = 1; p <= ENTRIES; ++p) {
      for (int q = 1; q <= 13; ++q) {
        const double want = p <= ngroup && q <= nptop ? 0.0 : MARK;
        for (int k = 0; k < 4; ++k) wrong += ptop_view(k)(p, q) != want;
      }
      for (int n = 1; n <= 207; ++n)
        for (int q = 1; q <= 29; ++q) {
          const double want = nodes && p <= ngroup && q <= nnode && cleared_row(p, n) ? 0.0 : MARK;
          wrong += WRKARR.NODEMAX(p, n, q) != want;
          wrong += WRKARR.NODEMIN(p, n, q) != want;
        }
    }
    EXPECT_EQ(wrong, 0);
  }

  std::vector<double> ptop_[4];
  std::vector<double> nmax_, nmin_;
  std::vector<int> prop_;
};

TEST_F(EnvrstTest, PlaneClearsItsQuantitiesOfThePilesOnly) {
  GRPSCAL.NGROUP = 3;
  ENVRST2D();
  // Cap entries 1-3, pile-top quantities 1-8, node quantities 1-8; the cap
  // entry 4 of the per-pile tables and quantities 9 and above keep theirs.
  expect_reset(3, 3, 8, 8);
}

TEST_F(EnvrstTest, SpaceClearsAllQuantitiesOfThePilesOnly) {
  GRPSCAL.NGROUP = 3;
  ENVRST();
  expect_reset(3, 6, 13, 29);
}

TEST_F(EnvrstTest, WithoutPilesOnlyTheCapEnvelopesAreCleared) {
  GRPSCAL.NGROUP = 0;
  ENVRST();
  expect_reset(0, 6, 13, 29);
  SetUp();
  GRPSCAL.NGROUP = 0;
  ENVRST2D();
  expect_reset(0, 3, 8, 8);
}

TEST_F(EnvrstTest, FewerPilesThanRowsLeavesTheRestAlone) {
  GRPSCAL.NGROUP = 1;
  ENVRST2D();
  expect_reset(1, 3, 8, 8);
}

// Node envelopes nothing has stored into since they were last zero are left
// alone (their pages stay uncommitted); the reset itself marks them so, and
// a store marks them written again.
TEST_F(EnvrstTest, NodeEnvelopesAreClearedOnlyAfterAStore) {
  GRPSCAL.NGROUP = 3;
  node_envelope_set = false;
  ENVRST();
  expect_reset(3, 6, 13, 29, false);

  SetUp();
  GRPSCAL.NGROUP = 3;
  ENVRST();
  EXPECT_FALSE(node_envelope_set.load());
  auto& NODEMAX = WRKARR.NODEMAX;
  NODEMAX(1, 5, 1) = MARK;  // inside pile 1's rows, yet no store has said so
  ENVRST();
  EXPECT_EQ(NODEMAX(1, 5, 1), MARK);
  node_envelope_set = true;  // as the node-result store sets it
  ENVRST();
  expect_reset(3, 6, 13, 29);
}

// ------------------------------------------------------------ LOADTYPNAM

TEST(LoadTypnam, NameOfEveryCode) {
  struct Case {
    int code;
    const char* name;
  };
  const Case cases[] = {
      {0, "Dead, DL"},      {1, "Live, LL"},     {2, "Seismic, EQ"},  {3, "Impact, IM"},
      {4, "Wind, WN"},      {5, "Water, WT"},    {6, "Ice, IC"},      {7, "Soils, Hsl"},
      {8, "Roof Live, Lr"}, {9, "Rain, Rn"},     {10, "Snow, Sn"},    {11, "Temperature, Tm"},
      {12, "Special, Sp"},  {-1, "Special, Sp"}, {99, "Special, Sp"}, {-2147483647 - 1, "Special, Sp"},
  };
  for (const Case& c : cases) {
    FStr<32> name("stale text from an earlier case..");
    LOADTYPNAM(c.code, name);
    // Blank-filled to 32 characters: nothing of the earlier text remains.
    std::string want(c.name);
    want.resize(32, ' ');
    EXPECT_EQ(std::string(name.view()), want) << "code " << c.code;
  }
}

}  // namespace
}  // namespace klova
