// smtabpile_test.cpp - the soil-movement table resolved into one pile's
// axes: depths copied, plane batter, space angles (a vertical pile keeps the
// global movements, the part along a battered pile's axis is dropped, THETA
// turns the section axes), rows beyond the table untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "pile/smtab.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStale = -7.0;

// Three table points; pile 2's rows hold a stale value beforehand.
class SmtabPile : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    auto& S = SOILMOVE;
    S.NMOVE = 3;
    const double d[] = {1.0, 4.0, 9.0}, y[] = {0.02, -0.01, 0.0}, z[] = {0.03, 0.05, -0.04};
    for (int i = 1; i <= 3; ++i) {
      S.SMVDEPTH(i) = d[i - 1];
      S.SMVY(i) = y[i - 1];
      S.SMVZ(i) = z[i - 1];
    }
    for (int i = 1; i <= wrkext::SMTAB_POINTS; ++i) {
      WRKARR.SMTABDEP(2, i) = kStale;
      WRKARR.SMTABY(2, i) = kStale;
      WRKARR.SMTABZ(2, i) = kStale;
    }
  }
  void TearDown() override {
    int code = 0;
    FREEWRK(code);
  }
  static void expect_rest_untouched() {
    for (int i = 4; i <= wrkext::SMTAB_POINTS; ++i) {
      EXPECT_EQ(WRKARR.SMTABDEP(2, i), kStale) << i;
      EXPECT_EQ(WRKARR.SMTABY(2, i), kStale) << i;
      EXPECT_EQ(WRKARR.SMTABZ(2, i), kStale) << i;
    }
  }
  int pile = 2;
};

TEST_F(SmtabPile, PlaneBatterTakesTheLateralShare) {
  ANLFLAGS.NDIM = 2;
  for (double batter : {0.0, kPi / 6.0, -kPi / 4.0}) {
    PILEARR.BATANG(2) = batter;
    SMTABPILE(pile);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(WRKARR.SMTABDEP(2, i), SOILMOVE.SMVDEPTH(i));
      EXPECT_NEAR(WRKARR.SMTABY(2, i), SOILMOVE.SMVY(i) * std::cos(batter), 1.0e-16) << batter;
      EXPECT_EQ(WRKARR.SMTABZ(2, i), 0.0) << "no Z movement in the plane";
    }
    expect_rest_untouched();
  }
  PILEARR.BATANG(2) = 0.0;
  SMTABPILE(pile);
  EXPECT_EQ(WRKARR.SMTABY(2, 1), 0.02) << "a vertical pile takes the movement unchanged";
}

TEST_F(SmtabPile, SpaceVerticalPileKeepsTheGlobalMovements) {
  ANLFLAGS.NDIM = 3;
  PILEARR.ALPHA(2) = 0.0;
  PILEARR.BETA(2) = kPi / 2.0;
  PILEARR.THETA(2) = 0.0;
  SMTABPILE(pile);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(WRKARR.SMTABDEP(2, i), SOILMOVE.SMVDEPTH(i));
    EXPECT_EQ(WRKARR.SMTABY(2, i), SOILMOVE.SMVY(i));
    EXPECT_EQ(WRKARR.SMTABZ(2, i), SOILMOVE.SMVZ(i));
  }
  expect_rest_untouched();
  // THETA = 90 degrees turns the section axes: local y is global Z, local z
  // is minus global Y.
  PILEARR.THETA(2) = kPi / 2.0;
  SMTABPILE(pile);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(WRKARR.SMTABY(2, i), SOILMOVE.SMVZ(i), 1.0e-17);
    EXPECT_NEAR(WRKARR.SMTABZ(2, i), -SOILMOVE.SMVY(i), 1.0e-17);
  }
}

// For any angles the local pair is the movement less its part along the
// pile axis (sin B, cos B cos A, cos B sin A): its length squared is
// |m|^2 - (m . axis)^2, whatever THETA is.
TEST_F(SmtabPile, SpaceDropsThePartAlongTheAxis) {
  ANLFLAGS.NDIM = 3;
  struct Angles {
    double a, b, t;
  };
  const Angles cases[] = {{0.3, 1.2, 0.0}, {-1.0, 0.7, 0.4}, {2.5, 1.5, -2.0}, {0.0, 0.0, 0.0}};
  for (const Angles& c : cases) {
    PILEARR.ALPHA(2) = c.a;
    PILEARR.BETA(2) = c.b;
    PILEARR.THETA(2) = c.t;
    SMTABPILE(pile);
    for (int i = 1; i <= 3; ++i) {
      const double y = SOILMOVE.SMVY(i), z = SOILMOVE.SMVZ(i);
      const double along = std::cos(c.b) * (std::cos(c.a) * y + std::sin(c.a) * z);
      const double ly = WRKARR.SMTABY(2, i), lz = WRKARR.SMTABZ(2, i);
      EXPECT_NEAR(ly * ly + lz * lz, y * y + z * z - along * along, 1.0e-15) << c.a << " " << c.b;
    }
  }
}

TEST_F(SmtabPile, NothingWithoutATable) {
  SOILMOVE.NMOVE = 0;
  ANLFLAGS.NDIM = 2;
  SMTABPILE(pile);
  EXPECT_EQ(WRKARR.SMTABDEP(2, 1), kStale);
  EXPECT_EQ(WRKARR.SMTABY(2, 1), kStale);
}

}  // namespace
}  // namespace klova
