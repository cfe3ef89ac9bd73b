// vecnorm.cpp - VNORM3, VNORM6, VMAXN3, VMAX6.
#include "core/vecnorm.hpp"

#include <cmath>
#include <limits>

namespace klova {

namespace {

// The larger of |a| and |b|; not a number when either is. A plain maximum
// would drop a NaN that comes second and let a broken increment pass as
// small.
double absmax(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  const double fa = std::abs(a), fb = std::abs(b);
  return fb > fa ? fb : fa;
}

}  // namespace

void VNORM3(const Vec3& v, double& t, double& r) {
  t = std::sqrt(v(1) * v(1) + v(2) * v(2));
  r = std::sqrt(v(3) * v(3));  // as the rotation's norm, not |v(3)|: equal but for underflow
}

void VNORM6(const Vec6& v, double& t, double& r) {
  t = std::sqrt(v(1) * v(1) + v(2) * v(2) + v(3) * v(3));
  r = std::sqrt(v(4) * v(4) + v(5) * v(5) + v(6) * v(6));
}

void VMAXN3(const Vec3& v, double& t, double& r) {
  t = absmax(v(1), v(2));
  r = std::abs(v(3));
}

void VMAX6(const Vec6& v, double& t, double& r) {
  t = absmax(absmax(v(1), v(2)), v(3));
  r = absmax(absmax(v(4), v(5)), v(6));
}

}  // namespace klova
