// smove_test.cpp - the soil-movement profiles along the piles: axis code 1
// for pile axes and any other for global axes (the reverse of the
// distributed-load rows), the resolution of global movements with the part
// along the pile axis dropped, the case and combination factors, the
// clearing and scaling.
#include "group/smove.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "group/dload.hpp"
#include "group/prof_fixture.hpp"

namespace klova {
namespace {

using proftest::kDeg;
using proftest::kInc;
using proftest::kPiles;
using proftest::kStale;

class SmoveTest : public proftest::ProfModel {
 protected:
  void SetUp() override {
    ProfModel::SetUp();
    // Movement set 1: 0.5 at the head falling to 0 at the tip: 0.5, 0.375,
    // 0.25, 0.125, 0 at the points (exact in binary).
    sm_set(1, {{0.0, 0.5}, {8.0, 0.0}});
    // A distributed-load set of the same number that must not be read.
    dl_set(1, {{0.0, 99.0}, {8.0, 99.0}});
  }
  static double m1(int k) { return 0.5 - 0.125 * (k - 1); }
  static void run_case(int c) { SMOVECASE(c); }
  static void expect_pile_nine_untouched() {
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      ASSERT_EQ(PILEARR.SMOVEY(kPiles + 1, k), kStale) << k;
      ASSERT_EQ(PILEARR.SMOVEZ(kPiles + 1, k), kStale) << k;
    }
    EXPECT_EQ(PILEARR.NSMPTS(kPiles + 1), -1);
  }
};

TEST_F(SmoveTest, AxisOneIsPileAxesOtherCodesGlobal) {
  space_pile(1, 30.0, 60.0, 10.0);
  sm_row(1, {1, 1, 0, 0, 1, 1.0, 1, -2.0});
  run_case(1);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_EQ(PILEARR.SMOVEY(1, k), m1(k));
    EXPECT_EQ(PILEARR.SMOVEZ(1, k), -2.0 * m1(k));
  }
  // The same row with code 0 is a global movement, resolved.
  LCASETAB.SMROW(1, 1, 2) = 0;
  run_case(1);
  const double A = 30.0 * kDeg, B = 60.0 * kDeg;
  for (int k = 1; k <= kInc + 1; ++k) {
    const double my = m1(k), mz = -2.0 * my;
    const double axial = my * std::cos(B) * std::cos(A) + mz * std::cos(B) * std::sin(A);
    const double y = PILEARR.SMOVEY(1, k), z = PILEARR.SMOVEZ(1, k);
    // What is left is the movement less its part along the pile axis.
    EXPECT_NEAR(y * y + z * z, my * my + mz * mz - axial * axial, 1e-14) << "point " << k;
  }
  EXPECT_NE(PILEARR.SMOVEY(1, 1), 0.5);
}

TEST_F(SmoveTest, SpaceGlobalMovementOnAVerticalPile) {
  space_pile(1, 0.0, 90.0, 0.0);
  space_pile(2, 0.0, 90.0, 90.0);
  space_pile(3, 0.0, 90.0, 0.0);
  sm_row(1, {0, 1, 2, 1, 1, 1.0, 0, 0.0});  // m along global Y
  sm_row(1, {0, 3, 0, 0, 0, 0.0, 1, 1.0});  // m along global Z
  run_case(1);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_EQ(PILEARR.SMOVEY(1, k), m1(k));
    EXPECT_EQ(PILEARR.SMOVEZ(1, k), 0.0);
    EXPECT_NEAR(PILEARR.SMOVEY(2, k), 0.0, 1e-16);
    EXPECT_EQ(PILEARR.SMOVEZ(2, k), -m1(k));
    EXPECT_EQ(PILEARR.SMOVEY(3, k), 0.0);
    EXPECT_EQ(PILEARR.SMOVEZ(3, k), m1(k));
  }
}

TEST_F(SmoveTest, PlaneGlobalMovementLosesItsAxialPart) {
  ANLFLAGS.NDIM = 2;
  plane_pile(1, 25.0);
  plane_pile(2, 25.0);
  plane_pile(3, 0.0);
  sm_row(1, {0, 1, 0, 0, 1, 1.0, 1, 1.0});  // global; SET_Z is not read in the plane
  sm_row(1, {1, 2, 0, 0, 1, 1.0, 1, 1.0});  // pile axes
  sm_row(1, {0, 3, 0, 0, 1, 1.0, 0, 0.0});  // global on a vertical pile
  run_case(1);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_NEAR(PILEARR.SMOVEY(1, k), m1(k) * std::cos(25.0 * kDeg), 1e-15);
    EXPECT_EQ(PILEARR.SMOVEY(2, k), m1(k));
    EXPECT_EQ(PILEARR.SMOVEY(3, k), m1(k));
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(PILEARR.SMOVEZ(p, k), 0.0);
  }
  // No head load and no flag: the distributed-load state is untouched.
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(PILEARR.AXHEADLD(p), 0.0);
    EXPECT_EQ(PILEARR.NDLPTS(p), 0);
    EXPECT_EQ(PILEARR.DLOADY(p, 1), 0.0);
  }
  EXPECT_EQ(SOILMOVE.IDLAXIAL, 0);
}

TEST_F(SmoveTest, WalkAndPointsAsTheDistributedLoads) {
  ANLFLAGS.NDIM = 2;
  sm_row(1, {1, 3, 7, 0, 1, 1.0, 0, 0.0});  // step 0: piles 3 and 7 only
  run_case(1);
  for (int p = 1; p <= kPiles; ++p) {
    const bool loaded = p == 3 || p == 7;
    EXPECT_EQ(PILEARR.NSMPTS(p), loaded ? kInc + 1 : 0) << "pile " << p;
    EXPECT_EQ(PILEARR.SMOVEY(p, 2), loaded ? 0.375 : 0.0) << "pile " << p;
  }
  for (int k = 1; k <= kInc + 1; ++k) EXPECT_EQ(PILEARR.SMDEPTH(7, k), 2.0 * (k - 1));
}

TEST_F(SmoveTest, ACaseWithoutRowsLeavesNoProfile) {
  sm_row(1, {1, 1, kPiles, 1, 1, 1.0, 1, 1.0});
  run_case(1);
  ASSERT_EQ(PILEARR.NSMPTS(4), kInc + 1);
  run_case(2);
  for (int p = 1; p <= kPiles; ++p) {
    EXPECT_EQ(PILEARR.NSMPTS(p), 0);
    EXPECT_EQ(PILEARR.SMOVEY(p, 1), 0.0);
    EXPECT_EQ(PILEARR.SMOVEZ(p, 1), 0.0);
    EXPECT_EQ(PILEARR.SMDEPTH(p, 5), 8.0);  // the depths are never cleared
  }
  expect_pile_nine_untouched();
}

TEST_F(SmoveTest, CaseAndCombinationFactors) {
  LCASEDBL.LCSCALE(1) = 2.0;
  LCASEDBL.LCSCALE(2) = 0.5;
  sm_row(1, {1, 1, 0, 0, 1, 1.0, 1, 1.0});
  sm_row(2, {1, 1, 2, 1, 1, 3.0, 0, 0.0});
  sm_row(3, {1, 5, 0, 0, 1, 1.0, 0, 0.0});
  int c = 1;
  SMOVECASE(c);
  for (int k = 1; k <= kInc + 1; ++k) EXPECT_EQ(PILEARR.SMOVEZ(1, k), 2.0 * m1(k)) << "case scale factor";
  c = 3;
  SMOVECASE(c);
  auto& C = COMBTAB;
  C.NLCOMB = 1;
  C.CBNCASE(1) = 2;
  C.CBCASE(1, 1) = 1;
  C.CBFAC(1, 1) = 1.2;
  C.CBCASE(1, 2) = 2;
  C.CBFAC(1, 2) = 0.9;
  int m = 1;
  SMOVECOMB(m);
  // Pile 1: 2.0 x 1.2 x m + 0.5 x 0.9 x 3 m = 3.75 m along y, 2.4 m along z;
  // pile 2: 1.35 m; pile 5 of case 3 cleared.
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_NEAR(PILEARR.SMOVEY(1, k), 3.75 * m1(k), 1e-15);
    EXPECT_NEAR(PILEARR.SMOVEZ(1, k), 2.4 * m1(k), 1e-15);
    EXPECT_NEAR(PILEARR.SMOVEY(2, k), 1.35 * m1(k), 1e-15);
    EXPECT_EQ(PILEARR.SMOVEY(5, k), 0.0);
  }
  EXPECT_EQ(PILEARR.NSMPTS(5), 0);
}

TEST_F(SmoveTest, ScaleAndZero) {
  space_pile(2, 30.0, 60.0, 10.0);
  sm_row(1, {0, 2, 0, 0, 1, 1.0, 1, 1.0});
  run_case(1);
  std::vector<double> y, z;
  for (int k = 1; k <= kInc + 1; ++k) {
    y.push_back(PILEARR.SMOVEY(2, k));
    z.push_back(PILEARR.SMOVEZ(2, k));
  }
  double half = 0.5;
  SMOVESCALE(half);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_EQ(PILEARR.SMOVEY(2, k), 0.5 * y[k - 1]);
    EXPECT_EQ(PILEARR.SMOVEZ(2, k), 0.5 * z[k - 1]);
  }
  EXPECT_EQ(PILEARR.NSMPTS(2), kInc + 1);
  SMOVESCALE(half);
  EXPECT_EQ(PILEARR.SMOVEY(2, 1), 0.25 * y[0]);
  SMOVEZERO();
  EXPECT_EQ(PILEARR.NSMPTS(2), 0);
  for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
    ASSERT_EQ(PILEARR.SMOVEY(2, k), 0.0);
    ASSERT_EQ(PILEARR.SMOVEZ(2, k), 0.0);
  }
  EXPECT_EQ(PILEARR.SMDEPTH(2, 5), 8.0);
  expect_pile_nine_untouched();
}

}  // namespace
}  // namespace klova
