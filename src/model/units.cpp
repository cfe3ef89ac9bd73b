// units.cpp - unit conversions and the two vector tests (see units.hpp).
#include "model/units.hpp"

#include <cmath>

#include "model/blocks.hpp"

namespace klova {

namespace {

bool is_si() {
  return GRPSCAL.IUNSYS == 2;
}
// IFORCEK counts only while IUNSYS is 1, so a 1 left there under SI or the open system scales
// nothing.
bool in_kips() {
  return GRPSCAL.IUNSYS == 1 && ANLFLAGS.IFORCEK == 1;
}

}  // namespace

double CVOFORCE(const double& v) {
  return in_kips() ? v / 1000.0 : v;
}

double CVIFORCE(const double& v) {
  return in_kips() ? v * 1000.0 : v;
}

double CVODEPTH(const double& v) {
  return is_si() ? v : v / 12.0;
}

// Outside SI, 10 per in^2 becomes 120, then 1440 per ft^2.
double CVOSTRESS(const double& v) {
  if (is_si()) return v;
  double r = v * 12.0;  // per in^2 -> per in.ft
  r = r * 12.0;         // -> per ft^2
  return r;
}

double CVOUNITWT(const double& v) {
  if (is_si()) return v;
  double r = v * 12.0;
  r = r * 12.0;
  r = r * 12.0;
  return r;
}

double CVOSECLEN(const double& v) {
  return is_si() ? v * 1000.0 : v;
}

double CVOSECAREA(const double& v) {
  if (!is_si()) return v;
  double r = v * 1000.0;
  r = r * 1000.0;
  return r;
}

// Four steps of 1000 give 1e12 in all: 0.0005 m^4 prints as 5e8 mm^4.
double CVOSECINER(const double& v) {
  if (!is_si()) return v;
  double r = v * 1000.0;
  r = r * 1000.0;
  r = r * 1000.0;
  r = r * 1000.0;
  return r;
}

double CVIDEPTH(const double& v) {
  return is_si() ? v : v * 12.0;
}

double CVISTRESS(const double& v) {
  if (is_si()) return v;
  double r = v / 12.0;
  r = r / 12.0;
  return r;
}

// Outside SI, 108 per ft^3 goes through 9 and 0.75 to 0.0625 per in^3.
double CVIUNITWT(const double& v) {
  if (is_si()) return v;
  double r = v / 12.0;
  r = r / 12.0;
  r = r / 12.0;
  return r;
}

double CVISECLEN(const double& v) {
  return is_si() ? v / 1000.0 : v;
}

double CVISECAREA(const double& v) {
  if (!is_si()) return v;
  double r = v / 1000.0;
  r = r / 1000.0;
  return r;
}

double CVISECINER(const double& v) {
  if (!is_si()) return v;
  double r = v / 1000.0;
  r = r / 1000.0;
  r = r / 1000.0;
  r = r / 1000.0;
  return r;
}

double VECMAG2(const double& a, const double& b) {
  // Components below 1e-24 are round-off of a zero load: drop them.
  const double a1 = std::fabs(a) < 1e-24 ? 0.0 : a;
  // Each component is tested by itself, and a NaN fails the comparison, so it is kept and reaches
  // the result.
  const double b1 = std::fabs(b) < 1e-24 ? 0.0 : b;
  return std::sqrt(a1 * a1 + b1 * b1);
}

int TORSONLY(const FArray<double, E1<6>>& v) {
  constexpr double tiny = 1e-14;
  // Index 4, the torsion, is left out here. The negated test also rejects a NaN component, which a
  // plain "> tiny" would let pass.
  for (int i : {1, 2, 3, 5, 6})
    if (!(std::fabs(v(i)) <= tiny)) return 0;
  // A torsion of exactly 1e-14, or NaN, gives 0.
  return std::fabs(v(4)) > tiny ? 1 : 0;
}

}  // namespace klova
