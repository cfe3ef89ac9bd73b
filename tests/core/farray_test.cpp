// Index arithmetic of the bounded arrays and the blank-padded texts.
#include "core/farray.hpp"
#include "core/fstr.hpp"
#include "core/sp.hpp"

#include <gtest/gtest.h>

namespace klova {
namespace {

TEST(FArray, ColumnOrderWithLowerBounds) {
  // Node arrays run from -2 (points above the head) upward; the first index
  // varies fastest, so (i, j) and (i+1, j) are neighbours.
  FArray<double, Ext<-2, 4>, E1<3>> a;
  EXPECT_EQ(a.size(), 21u);
  a(-2, 1) = 1.0;
  a(4, 3) = 2.0;
  EXPECT_EQ(a.data()[0], 1.0);
  EXPECT_EQ(a.data()[20], 2.0);
  EXPECT_EQ(&a(-1, 1) - &a(-2, 1), 1);
  EXPECT_EQ(&a(-2, 2) - &a(-2, 1), 7);
  EXPECT_EQ(a.lbound(1), -2);
  EXPECT_EQ(a.ubound(2), 3);
}

TEST(FArray, StartsZeroed) {
  static FArray<int, E1<5>, E1<5>> a;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(a(i, j), 0);
}

TEST(WArray, PileOutermostKeepsEachPileContiguous) {
  std::vector<double> store(4 * 10);
  WArray<double, 2, Order::FirstSlow> x(store.data(), {Dim{1, 4}, Dim{1, 10}});
  x(2, 1) = 7.0;
  x(2, 10) = 8.0;
  EXPECT_EQ(&x(2, 10) - &x(2, 1), 9);
  EXPECT_EQ(&x(3, 1) - &x(2, 1), 10);
  EXPECT_EQ(store[10], 7.0);
  EXPECT_EQ(x.size(), 40u);
}

#ifdef KLOVA_BOUNDS_CHECK
TEST(FArrayDeathTest, IndexOutsideBoundsAborts) {
  FArray<double, E1<3>> a;
  EXPECT_DEATH(a(4) = 1.0, "index 4 of dimension 1 outside 1..3");
  EXPECT_DEATH(a(0) = 1.0, "outside 1..3");
}
#endif

TEST(FStr, PadsAndCutsLikeATextAssignment) {
  FStr<3> a = "KIPS";
  EXPECT_EQ(a.view(), "KIP");
  FStr<5> b = "IN";
  EXPECT_EQ(b.view(), "IN   ");
  EXPECT_EQ(b.trimmed(), "IN");
  FStr<4> c;
  EXPECT_TRUE(c.blank());
  EXPECT_TRUE(b == std::string_view("IN"));
}

TEST(SinglePrecision, ConstantsWidenFromFloat) {
  EXPECT_EQ(sp(1.2f), 1.2000000476837158203125);
  EXPECT_NE(sp(1.2f), 1.2);
  EXPECT_EQ(sp_pow10(4), 10000.0);
  EXPECT_EQ(sp_pow10(-3), static_cast<double>(1.0f / 1000.0f));
  EXPECT_EQ(sp_pow10(0), 1.0);
}

}  // namespace
}  // namespace klova
