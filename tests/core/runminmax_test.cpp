// runminmax_test.cpp - the running minimum and maximum of stored results.
#include "core/runminmax.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace klova {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(RunMinMax, StrictComparisons) {
  struct Case {
    double a, b, min, max;
  };
  const Case cases[] = {
      {3.0, 2.0, 2.0, 3.0},
      {2.0, 3.0, 2.0, 3.0},
      {2.0, 2.0, 2.0, 2.0},
      {-1.0, -4.5, -4.5, -1.0},
      {0.0, -1e-300, -1e-300, 0.0},
  };
  for (const Case& c : cases) {
    double lo = c.a, hi = c.a;
    RUNMIN(lo, c.b);
    RUNMAX(hi, c.b);
    EXPECT_EQ(lo, c.min) << "a " << c.a << " b " << c.b;
    EXPECT_EQ(hi, c.max) << "a " << c.a << " b " << c.b;
  }
}

TEST(RunMinMax, TieKeepsTheFirstValue) {
  // +0 and -0 compare equal: the value stored first stays, sign and all.
  double lo = 0.0, hi = 0.0;
  RUNMIN(lo, -0.0);
  RUNMAX(hi, -0.0);
  EXPECT_FALSE(std::signbit(lo));
  EXPECT_FALSE(std::signbit(hi));
  lo = -0.0, hi = -0.0;
  RUNMIN(lo, 0.0);
  RUNMAX(hi, 0.0);
  EXPECT_TRUE(std::signbit(lo));
  EXPECT_TRUE(std::signbit(hi));
}

TEST(RunMinMax, NotANumberChangesNothing) {
  double lo = 1.5, hi = 1.5;
  RUNMIN(lo, NaN);
  RUNMAX(hi, NaN);
  EXPECT_EQ(lo, 1.5);
  EXPECT_EQ(hi, 1.5);
  // An envelope that holds a NaN keeps it: no comparison replaces it.
  lo = NaN, hi = NaN;
  RUNMIN(lo, -3.0);
  RUNMAX(hi, 3.0);
  EXPECT_TRUE(std::isnan(lo));
  EXPECT_TRUE(std::isnan(hi));
}

TEST(RunMinMax, EnvelopeOfASequence) {
  const double seq[] = {0.5, -2.0, 7.25, 7.25, -2.0, 3.0, -0.75};
  double lo = seq[0], hi = seq[0];
  for (double v : seq) {
    RUNMIN(lo, v);
    RUNMAX(hi, v);
  }
  EXPECT_EQ(lo, -2.0);
  EXPECT_EQ(hi, 7.25);
}

}  // namespace
}  // namespace klova
