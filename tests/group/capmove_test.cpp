// capmove_test.cpp - the soil movement an embedded cap's face meets: the
// mean over the pile rows of the movement at their heads, turned back from
// each pile's axes into the global horizontal movement (a battered or
// turned pile gives back the table's own movement), a pile's own profile in
// place of the table, nothing above the ground, and exactly 0 without soil
// movement.
#include "group/capmove.hpp"

#include <gtest/gtest.h>

#include <numbers>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

constexpr double kPi = std::numbers::pi;

// Three pile rows of property 1 (4 increments of 2 ft), their heads at X = 0
// and their ground 3 ft above the heads; the table moves the soil by
// (0.3, -0.2) at X = -3 and (0, 0) at X = 15, so (0.25, -1/6) at the heads.
class CapFaceMovement : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    GRPSCAL.NGROUP = 3;
    PILESECT.NINC(1) = 4;
    for (int p = 1; p <= 3; ++p) {
      PILEARR.IPILEPROP(p) = 1;
      PILEARR.XHEADP(p) = 0.0;
      PILEARR.GROUNDREL(p) = -3.0;
      PILEARR.ALPHA(p) = 0.0;
      PILEARR.BETA(p) = kPi / 2.0;
      PILEARR.THETA(p) = 0.0;
      for (int k = 1; k <= 5; ++k) {
        PILEARR.XNODE(p, k) = 2.0 * (k - 1);
        PILEARR.XNODE2(p, k) = 2.0 * (k - 1);
      }
    }
    auto& S = SOILMOVE;
    S.NMOVE = 2;
    S.MOVFAC = 1.0;
    S.SMVDEPTH(1) = -3.0;
    S.SMVDEPTH(2) = 15.0;
    S.SMVY(1) = 0.3;
    S.SMVZ(1) = -0.2;
  }
  void TearDown() override {
    int code = 0;
    FREEWRK(code);
  }
  static constexpr double kY = 0.25;         // table movement at the heads along Y
  static constexpr double kZ = -0.2 / 1.2;   // along Z
};

// Whatever a pile's batter or angles, the face meets the table's movement:
// the piles take its part normal to their axes, the face the horizontal
// movement that part belongs to.
TEST_F(CapFaceMovement, BatteredAndTurnedPilesGiveBackTheTableMovement) {
  struct Row {
    const char* what;
    int ndim;
    double a[3][3];  // per pile: BATANG (plane) or ALPHA, BETA, THETA (space)
  };
  const Row rows[] = {
      {"plane, vertical", 2, {{0.0}, {0.0}, {0.0}}},
      {"plane, battered both ways", 2, {{0.0}, {kPi / 6.0}, {-kPi / 4.0}}},
      {"space, vertical", 3, {{0.0, kPi / 2.0, 0.0}, {0.0, kPi / 2.0, 0.0}, {0.0, kPi / 2.0, 0.0}}},
      {"space, battered and turned", 3, {{0.3, 1.2, 0.0}, {-1.0, 0.7, 0.4}, {2.5, 1.5, -2.0}}},
  };
  for (const Row& r : rows) {
    ANLFLAGS.NDIM = r.ndim;
    for (int p = 1; p <= 3; ++p) {
      if (r.ndim == 2) {
        PILEARR.BATANG(p) = r.a[p - 1][0];
      } else {
        PILEARR.ALPHA(p) = r.a[p - 1][0];
        PILEARR.BETA(p) = r.a[p - 1][1];
        PILEARR.THETA(p) = r.a[p - 1][2];
      }
    }
    double sy = 0.0, sz = 0.0;
    cap_face_movement(sy, sz);
    EXPECT_NEAR(sy, kY, 1.0e-14) << r.what;
    EXPECT_NEAR(sz, r.ndim == 2 ? 0.0 : kZ, 1.0e-14) << r.what;
  }
}

// The mean over the rows: a row with its own profile of the load takes it
// in place of the table, a row whose ground lies below its head meets none.
TEST_F(CapFaceMovement, MeanOverTheRowsWithOwnProfilesAndHeadsAboveTheGround) {
  ANLFLAGS.NDIM = 3;
  // Row 2: its own profile, (-0.6, 0.9) at the head falling to 0 at 8 ft.
  PILEARR.NSMPTS(2) = 2;
  PILEARR.SMDEPTH(2, 1) = 0.0;
  PILEARR.SMDEPTH(2, 2) = 8.0;
  PILEARR.SMOVEY(2, 1) = -0.6;
  PILEARR.SMOVEZ(2, 1) = 0.9;
  // Row 3: ground 1 ft below its head.
  PILEARR.GROUNDREL(3) = 1.0;
  double sy = 0.0, sz = 0.0;
  cap_face_movement(sy, sz);
  EXPECT_NEAR(sy, (kY - 0.6 + 0.0) / 3.0, 1.0e-15);
  EXPECT_NEAR(sz, (kZ + 0.9 + 0.0) / 3.0, 1.0e-15);

  // The profiles alone, without a table.
  SOILMOVE.NMOVE = 0;
  cap_face_movement(sy, sz);
  EXPECT_NEAR(sy, -0.6 / 3.0, 1.0e-15);
  EXPECT_NEAR(sz, 0.9 / 3.0, 1.0e-15);
}

// MOVFAC scales the table as the pile analyses take it (a load step).
TEST_F(CapFaceMovement, TableScaledByTheLoadStep) {
  ANLFLAGS.NDIM = 2;
  SOILMOVE.MOVFAC = 0.5;
  double sy = 0.0, sz = 0.0;
  cap_face_movement(sy, sz);
  EXPECT_NEAR(sy, 0.5 * kY, 1.0e-15);
  EXPECT_EQ(sz, 0.0);
}

// Without soil movement, or with no rows, the face meets exactly none.
TEST_F(CapFaceMovement, ExactlyZeroWithoutMovement) {
  for (const int ndim : {2, 3}) {
    ANLFLAGS.NDIM = ndim;
    SOILMOVE.NMOVE = 0;
    double sy = 1.0, sz = 1.0;
    cap_face_movement(sy, sz);
    EXPECT_EQ(sy, 0.0);
    EXPECT_EQ(sz, 0.0);
    SOILMOVE.NMOVE = 2;
    GRPSCAL.NGROUP = 0;
    sy = sz = 1.0;
    cap_face_movement(sy, sz);
    EXPECT_EQ(sy, 0.0);
    EXPECT_EQ(sz, 0.0);
    GRPSCAL.NGROUP = 3;
  }
}

}  // namespace
}  // namespace klova
