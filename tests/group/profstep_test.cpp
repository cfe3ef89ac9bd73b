// profstep_test.cpp - the distributed-load and soil-movement profiles kept
// at the start of a solve and scaled back from the kept copy at each step.
//
// The profile arrays are bound to small buffers (piles 1..3); a
// bounds-checked build stops any access past them.
#include "group/profstep.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/blocks.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

constexpr int PILES = 3;
constexpr int PTS = 201;

class ProfstepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    GRPSCAL.NGROUP = PILES;
    for (int k = 0; k < 8; ++k) {
      buf_[k].assign(PILES * PTS, 0.0);
      *arr(k) = WrkArr<double, 2>(buf_[k].data(), {Dim{1, PILES}, Dim{1, PTS}});
    }
  }
  void TearDown() override {
    for (int k = 0; k < 8; ++k) arr(k)->reset();
  }
  static WrkArr<double, 2>* arr(int k) {
    auto& P = PILEARR;
    WrkArr<double, 2>* a[8] = {&P.DLOADY, &P.DLOADZ, &P.SMOVEY, &P.SMOVEZ,
                               &P.DLOADY0, &P.DLOADZ0, &P.SMOVEY0, &P.SMOVEZ0};
    return a[k];
  }
  // A profile whose every value is distinct and not a power of two, so a
  // scaled value shows the factor it was formed with.
  static void fill(const WrkArr<double, 2>& a, double base) {
    for (int p = 1; p <= PILES; ++p)
      for (int k = 1; k <= PTS; ++k) a(p, k) = base + 0.3 * p - 0.007 * k;
  }
  std::vector<double> buf_[8];
};

TEST_F(ProfstepTest, FractionsScaleTheKeptCopy) {
  auto& P = PILEARR;
  fill(P.DLOADY, 1.0);
  fill(P.DLOADZ, -2.0);
  fill(P.SMOVEY, 0.5);
  fill(P.SMOVEZ, -0.25);
  DLOADSAVE();
  int flag = -1;
  SMOVESAVE(flag);
  EXPECT_EQ(flag, 1);
  const std::vector<double> kept[4] = {buf_[0], buf_[1], buf_[2], buf_[3]};

  // Distributed loads follow TCUR, soil movements the ramped fraction.
  DLOADFRAC(0.6);
  SMOVEFRAC(0.42);
  for (int k = 0; k < 4; ++k) {
    const double f = k < 2 ? 0.6 : 0.42;
    for (size_t i = 0; i < kept[k].size(); ++i) ASSERT_EQ(buf_[k][i], kept[k][i] * f) << "profile " << k;
    EXPECT_EQ(buf_[k + 4], kept[k]) << "the kept copy " << k << " is only read";
  }
  // 0 clears the profiles; 1 brings them back exactly, never compounding.
  DLOADFRAC(0.0);
  SMOVEFRAC(0.0);
  for (int k = 0; k < 4; ++k)
    for (double v : buf_[k]) ASSERT_EQ(v, 0.0);
  DLOADFRAC(1.0);
  SMOVEFRAC(1.0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(buf_[k], kept[k]) << "profile " << k;
}

TEST_F(ProfstepTest, MovementFlag) {
  struct Case {
    const char* what;
    int array, pile, point;  // the one value set (array 2 SMOVEY, 3 SMOVEZ)
    double value;
    int flag;
  };
  const Case cases[] = {
      {"all zero", 2, 1, 1, 0.0, 0},
      {"last point of the last pile", 2, PILES, PTS, 1e-30, 1},
      {"Z only", 3, 2, 100, -4.0, 1},
      {"NaN does not count", 2, 1, 5, std::numeric_limits<double>::quiet_NaN(), 0},
      {"negative zero does not count", 3, 1, 5, -0.0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    (*arr(c.array))(c.pile, c.point) = c.value;
    int flag = -1;
    SMOVESAVE(flag);
    EXPECT_EQ(flag, c.flag) << c.what;
    TearDown();
  }
}

TEST_F(ProfstepTest, OnlyThePilesOfTheRunAreTouched) {
  auto& P = PILEARR;
  fill(P.DLOADY, 1.0);
  fill(P.SMOVEY, 1.0);
  fill(P.DLOADY0, 9.0);
  fill(P.SMOVEY0, 9.0);
  const std::vector<double> y = buf_[0], y0 = buf_[4], s = buf_[2], s0 = buf_[6];

  // No piles: nothing changes and there is no movement.
  GRPSCAL.NGROUP = 0;
  DLOADSAVE();
  int flag = -1;
  SMOVESAVE(flag);
  EXPECT_EQ(flag, 0);
  DLOADFRAC(0.5);
  SMOVEFRAC(0.5);
  EXPECT_EQ(buf_[0], y);
  EXPECT_EQ(buf_[4], y0);
  EXPECT_EQ(buf_[2], s);
  EXPECT_EQ(buf_[6], s0);

  // Two piles of three: the third keeps its values.
  GRPSCAL.NGROUP = 2;
  DLOADSAVE();
  DLOADFRAC(2.0);
  for (int k = 1; k <= PTS; ++k) {
    EXPECT_EQ(P.DLOADY(2, k), 2.0 * (1.0 + 0.6 - 0.007 * k));
    EXPECT_EQ(P.DLOADY(3, k), 1.0 + 0.9 - 0.007 * k) << "pile 3 is beyond NGROUP";
    EXPECT_EQ(P.DLOADY0(3, k), 9.0 + 0.9 - 0.007 * k);
  }
}

}  // namespace
}  // namespace klova
