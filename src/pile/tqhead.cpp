// tqhead.cpp - the torsional head response PILETORS.
#include "pile/tqhead.hpp"

#include <algorithm>
#include <string_view>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "pile/axhead.hpp"

namespace klova {

namespace {

constexpr std::string_view kHeld = "MAXIMUM MOMENT REACHED IN TORSION ";
constexpr std::string_view kFailed = "APPARENT FAILURE IN TORSION     ";

// A torque-rotation curve: n points, rotation r(p), torque t(p).
struct Curve {
  int n = 0;
  int c = 0;  // ITRUSER of the pile
  double r(int p) const { return c > 0 ? TQTABLES.TQWROT(c, p) : TQGENCURV.TQGENROT(-c, p); }
  double t(int p) const { return c > 0 ? TQTABLES.TQWTORQ(c, p) : TQGENCURV.TQGENTORQ(-c, p); }
};

Curve pile_curve(const int pile) {
  Curve cv;
  cv.c = PILEARR.ITRUSER(pile);
  if (cv.c > 0 && cv.c <= MAXUCURV) {
    cv.n = std::min(TQTABLES.TQWNPTS(cv.c), MAXUCPTS);
  } else if (cv.c < 0 && -cv.c <= TQGENCURV.TQGENNPT.ubound(1)) {
    cv.n = std::min(TQGENCURV.TQGENNPT(-cv.c), static_cast<int>(TQGENCURV.TQGENROT.ubound(2)));
  }
  return cv;
}

}  // namespace

void PILETORS(const int& pile, double& torque, const Vec6& hdisp) {
  auto& A = ANLFLAGS;
  const double t = hdisp(4);
  torque = 0.0;
  const Curve cv = pile_curve(pile);
  if (cv.n < 2) return;  // no curve to read (refused when the model is prepared)
  const int n = cv.n;
  const bool extend = A.KEXTCURV == 1;
  const bool records = A.KWARNREC == 1;

  // 1. The first point at or beyond the twist.
  int p = 0;
  for (int q = 2; q <= n; ++q) {
    if (cv.r(q) >= t) {
      p = q;
      break;
    }
  }
  // 2. Beyond the positive end.
  if (p == 0) {
    if (!extend) {
      if (records) WARNREC(kFailed, pile, t, cv.r(n), 0.0, true, A.NWARNTOR);
      return;
    }
    torque = cv.t(n);
    if (records) WARNREC(kHeld, pile, t, cv.r(n), torque, true, A.NWARNTOR);
  }
  // 3. Below the negative end.
  if (t < cv.r(1)) {
    torque = 0.0;
    if (!extend) {
      if (records) WARNREC(kFailed, pile, t, cv.r(1), 0.0, true, A.NWARNTOR);
      return;
    }
    torque = cv.t(1);
    if (records) WARNREC(kHeld, pile, t, cv.r(1), torque, true, A.NWARNTOR);
    return;
  }
  // 4. Within the curve.
  if (p > 0) {
    const double r0 = cv.r(p - 1);
    const double t0 = cv.t(p - 1);
    const double width = cv.r(p) - r0;
    torque = width != 0.0 ? t0 + (t - r0) * (cv.t(p) - t0) / width : cv.t(p);
  }
}

}  // namespace klova
