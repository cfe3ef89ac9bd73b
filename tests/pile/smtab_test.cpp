// smtab_test.cpp - the soil-movement table of the current solve: the kept
// profile times the load case's scale factor, or as kept in the combination
// phase; always from the kept profile, so repeated solves never compound.
#include "pile/smtab.hpp"

#include <gtest/gtest.h>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

class SmtabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    auto& S = SOILMOVE;
    S.NMOVE = 3;
    // Kept profile in slots 1..3; slot 4 is beyond the profile.
    const double y[4] = {1.0, -2.0, 0.5, 9.0}, z[4] = {0.25, 4.0, -8.0, 9.0};
    for (int k = 1; k <= 4; ++k) {
      S.SMVYKEEP(k) = y[k - 1];
      S.SMVZKEEP(k) = z[k - 1];
      S.SMVYCASE(k) = -1.0;  // stale values of an earlier solve
      S.SMVZCASE(k) = -1.0;
    }
    LCASEDBL.LCSCALE(2) = 0.5;
    LCASEDBL.LCSCALE(3) = -3.0;
  }
  static void expect_table(double f) {
    const auto& S = SOILMOVE;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(S.SMVYCASE(k), S.SMVYKEEP(k) * f) << "point " << k;
      EXPECT_EQ(S.SMVZCASE(k), S.SMVZKEEP(k) * f) << "point " << k;
    }
    EXPECT_EQ(S.SMVYCASE(4), -1.0) << "slots beyond NMOVE are not touched";
    EXPECT_EQ(S.SMVZCASE(4), -1.0);
  }
};

TEST_F(SmtabTest, LoadCaseScalesTheKeptProfileByItsFactor) {
  int icase = 2;
  SMTABSCALE(icase);
  expect_table(0.5);
  icase = 3;
  SMTABSCALE(icase);
  expect_table(-3.0);
}

TEST_F(SmtabTest, RepeatedSolvesOfOneCaseDoNotCompound) {
  int icase = 2;
  SMTABSCALE(icase);
  SMTABSCALE(icase);
  SMTABSCALE(icase);
  expect_table(0.5);
}

TEST_F(SmtabTest, CombinationPhaseUsesTheProfileAsKept) {
  int icase = 2;
  SMTABSCALE(icase);
  icase = 0;
  SMTABSCALE(icase);
  expect_table(1.0);
  EXPECT_EQ(icase, 0) << "the case number word is only read";
}

TEST_F(SmtabTest, NothingWithoutAProfile) {
  for (int nmove : {0, -1}) {
    SOILMOVE.NMOVE = nmove;
    int icase = 2;
    SMTABSCALE(icase);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(SOILMOVE.SMVYCASE(k), -1.0);
      EXPECT_EQ(SOILMOVE.SMVZCASE(k), -1.0);
    }
  }
}

}  // namespace
}  // namespace klova
