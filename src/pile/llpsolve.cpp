// llpsolve.cpp - the finite-difference beam-column of the lateral analyses
// (contracts in llpsolve.hpp).
#include "pile/llpsolve.hpp"

#include <cmath>

#include "core/atomiccode.hpp"
#include "model/blocks.hpp"
#include "model/estctrl.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova::llp {

namespace {

// A pivot or determinant the elimination can divide by: not 0, not an
// infinity, not NaN. No tolerance: a tiny pivot of a stiff model is legal.
bool usable(double d) {
  return d != 0.0 && std::isfinite(d);
}

}  // namespace

bool head_rows(const int conn, const double S, const double yT, const double thT, const double h, Beam& b) {
  double a3 = 0.0;
  double c3 = 0.0;
  if (conn == 1) {
    a3 = 2.0 * yT;  // y3 = 2 y4 - y5: no curvature at the head
    c3 = -1.0;
  } else if (conn == 2) {
    a3 = -2.0 * h * thT;  // (y5 - y3) / (2h) = thT
    c3 = 1.0;
  } else {
    const double R4 = b.R(4);
    const double den = 2.0 * R4 + h * S;
    if (!usable(den)) return false;
    a3 = (4.0 * yT * R4 - 2.0 * thT * S * h * h) / den;
    c3 = (h * S - 2.0 * R4) / den;
  }
  for (int m = 1; m <= 2; ++m) b.A(m) = b.B(m) = b.C(m) = 0.0;
  b.A(3) = a3;
  b.B(3) = 0.0;
  b.C(3) = c3;
  b.A(4) = yT;  // the head deflection is imposed
  b.B(4) = 0.0;
  b.C(4) = 0.0;
  return true;
}

bool solve(const int N, const double h, const WPtReal& Q, const WPtReal& E, Beam& b) {
  const double h2 = h * h;
  const double h4 = h2 * h2;
  const WPtReal& R = b.R;
  WPtReal& A = b.A;
  WPtReal& B = b.B;
  WPtReal& C = b.C;
  WPtReal& y = b.y;
  const int t = N + 4;

  // 1. Forward elimination over the interior nodes and the tip.
  for (int m = 5; m <= t; ++m) {
    const double qh2 = Q(m) * h2;
    const double a = R(m - 1);
    const double bb = -2.0 * R(m - 1) - 2.0 * R(m) + qh2;
    const double c = R(m - 1) + 4.0 * R(m) + R(m + 1) - 2.0 * qh2 + E(m) * h4;
    const double d = -2.0 * R(m) - 2.0 * R(m + 1) + qh2;
    const double e = R(m + 1);
    const double G = a * B(m - 2) + bb;
    const double D = c + a * C(m - 2) + G * B(m - 1);
    if (!usable(D)) return false;
    A(m) = (b.W(m) * h4 - G * A(m - 1) - a * A(m - 2)) / D;
    B(m) = -(d + G * C(m - 1)) / D;
    C(m) = -e / D;
  }

  // 2. The previous deflections, before they are overwritten.
  for (int m = 4; m <= t; ++m) b.yold(m) = y(m);

  // 3. Tip: the rows t, t-1, t-2 written as linear functions of the two
  // unknowns u = y(t+1), v = y(t+2):  y(k) = k0 + k1 u + k2 v.
  const double t0 = A(t), t1 = B(t), t2 = C(t);
  const double s0 = A(t - 1) + B(t - 1) * t0;  // y(t-1)
  const double s1 = B(t - 1) * t1 + C(t - 1);
  const double s2 = B(t - 1) * t2;
  const double r0 = A(t - 2) + B(t - 2) * s0 + C(t - 2) * t0;  // y(t-2)
  const double r1 = B(t - 2) * s1 + C(t - 2) * t1;
  const double r2 = B(t - 2) * s2 + C(t - 2) * t2;
  // Zero moment: y(t-1) - 2 y(t) + u = 0.
  const double p11 = s1 - 2.0 * t1 + 1.0;
  const double p12 = s2 - 2.0 * t2;
  const double q1 = -(s0 - 2.0 * t0);
  // Zero shear with the axial force: v - y(t-2) + alpha (u - y(t-1)) = 0.
  const double alpha = Q(t) * h2 / R(t) - 2.0;
  if (!std::isfinite(alpha)) return false;  // no rigidity at the tip
  const double p21 = -r1 + alpha * (1.0 - s1);
  const double p22 = 1.0 - r2 - alpha * s2;
  const double q2 = r0 + alpha * s0;
  const double det = p11 * p22 - p12 * p21;
  if (!usable(det)) return false;
  y(t + 1) = (q1 * p22 - p12 * q2) / det;
  y(t + 2) = (p11 * q2 - q1 * p21) / det;
  y(t + 3) = 0.0;

  // 4. Back substitution up to the points above the head.
  // A deflection beyond the range of the numbers is no solution either.
  bool finite = std::isfinite(y(t + 1)) && std::isfinite(y(t + 2));
  for (int m = t; m >= 1; --m) {
    y(m) = A(m) + B(m) * y(m + 1) + C(m) * y(m + 2);
    finite = finite && std::isfinite(y(m));
  }
  return finite;
}

bool closed(const int N, const double tol, const Beam& b) {
  for (int m = 4; m <= N + 4; ++m)
    if (!(std::fabs(b.yold(m) - b.y(m)) < tol)) return false;
  return true;
}

void quantities(const int N, const double h, const Beam& b, const WPtReal& Q, const WPtReal& E, WPtReal& S,
                WPtReal& M, WPtReal& V, WPtReal& PE) {
  const WPtReal& y = b.y;
  const WPtReal& R = b.R;
  const double h2 = h * h;
  for (int m = 4; m <= N + 5; ++m) {
    S(m) = (y(m + 1) - y(m - 1)) / (2.0 * h);
    M(m) = -R(m) * (y(m - 1) - 2.0 * y(m) + y(m + 1)) / h2;
  }
  M(2) = 0.0;
  M(N + 6) = 0.0;
  V(4) = Q(4) * S(4) - (M(5) - M(4)) / h;  // one-sided at the head
  for (int m = 5; m <= N + 4; ++m) V(m) = Q(m) * S(m) - (M(m + 1) - M(m - 1)) / (2.0 * h);
  for (int m = 4; m <= N + 4; ++m) PE(m) = E(m) * y(m);
}

double head_force(const int N, const double h, const WPtReal& PE, const WPtReal& W) {
  const int t = N + 4;
  double sum = 0.5 * (PE(4) - W(4));
  for (int m = 5; m <= N + 3; ++m) sum += PE(m) - W(m);
  sum += 0.5 * (PE(t) - W(t));
  return h * sum;
}

void no_closure(const int count, const int pile) {
  static constexpr const char* kFmt =
      "(//5X,'** WARNING **  ','NO CLOSURE OF A LLP AFTER ',I5,2X,'ITERATIONS',10X,'PILE GROUP',I5)";
  // An estimation or pushover case keeps its warnings out of the results report.
  if (!(GRPDATA.KFSTIFF > 0 || ESTCTRL.PUSHOVER > 0)) seqio::write(RESFILE, kFmt, {count, pile});
  seqio::write(RUNLOG, kFmt, {count, pile});
  set_code_atomic(ANLFLAGS.IERRCODE, 1);
}

}  // namespace klova::llp
