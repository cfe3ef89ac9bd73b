// vecnorm_test.cpp - the convergence measures of the cap solvers: the
// translation part and the rotation part of a cap vector.
#include "core/vecnorm.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace klova {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

Vec3 v3(double a, double b, double c) {
  Vec3 v;
  v(1) = a, v(2) = b, v(3) = c;
  return v;
}

Vec6 v6(double a, double b, double c, double d, double e, double f) {
  Vec6 v;
  v(1) = a, v(2) = b, v(3) = c, v(4) = d, v(5) = e, v(6) = f;
  return v;
}

TEST(Vecnorm, PlaneMeasuresHandChecked) {
  struct Case {
    Vec3 v;
    double norm_t, norm_r, max_t, max_r;
  };
  const Case cases[] = {
      // The 3-4-5 triangle; the rotation's sign does not count.
      {v3(3, 4, -2), 5, 2, 4, 2},
      {v3(-4, 3, 2), 5, 2, 4, 2},
      {v3(0, 0, 0), 0, 0, 0, 0},
      // The translation part ignores the rotation and the other way round.
      {v3(0, 0, 1e-3), 0, 1e-3, 0, 1e-3},
      {v3(-6, 8, 0), 10, 0, 8, 0},
  };
  for (const Case& c : cases) {
    double t = -1, r = -1;
    VNORM3(c.v, t, r);
    EXPECT_EQ(t, c.norm_t);
    EXPECT_EQ(r, c.norm_r);
    VMAXN3(c.v, t, r);
    EXPECT_EQ(t, c.max_t);
    EXPECT_EQ(r, c.max_r);
  }
}

TEST(Vecnorm, SpaceMaximaHandChecked) {
  struct Case {
    Vec6 v;
    double t, r;
  };
  const Case cases[] = {
      {v6(1, -3, 2, 0.5, -0.1, 0.2), 3, 0.5},
      {v6(-7, 0, 0, 0, 0, -0.25), 7, 0.25},
      {v6(0, 0, 0, 0, 0, 0), 0, 0},
      {v6(1, 1, 1, 2, 2, 2), 1, 2},  // the largest of equal magnitudes
  };
  for (const Case& c : cases) {
    double t = -1, r = -1;
    VMAX6(c.v, t, r);
    EXPECT_EQ(t, c.t);
    EXPECT_EQ(r, c.r);
  }
}

TEST(Vecnorm, NotANumberIsNeverHiddenByALargerComponent) {
  // A plain running maximum would keep 5 here and let a broken increment
  // pass the convergence test.
  for (int pos = 1; pos <= 3; ++pos) {
    Vec6 v = v6(1, 5, 2, 0.5, 3, 0.1);
    v(pos) = NaN;
    double t = 0, r = 0;
    VMAX6(v, t, r);
    EXPECT_TRUE(std::isnan(t)) << "translation component " << pos;
    EXPECT_EQ(r, 3.0) << "the rotation part is unaffected";
    v = v6(1, 5, 2, 0.5, 3, 0.1);
    v(pos + 3) = NaN;
    VMAX6(v, t, r);
    EXPECT_EQ(t, 5.0);
    EXPECT_TRUE(std::isnan(r)) << "rotation component " << pos + 3;
  }
  double t = 0, r = 0;
  VMAXN3(v3(NaN, 5, 1), t, r);
  EXPECT_TRUE(std::isnan(t));
  VMAXN3(v3(5, NaN, 1), t, r);
  EXPECT_TRUE(std::isnan(t));
  VNORM3(v3(5, NaN, 1), t, r);
  EXPECT_TRUE(std::isnan(t));
}

}  // namespace
}  // namespace klova
