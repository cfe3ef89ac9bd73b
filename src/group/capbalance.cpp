// capbalance.cpp - the balance of a cap state at acceptance (contracts in
// capbalance.hpp).
#include "group/capbalance.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "core/matinv.hpp"
#include "core/matvec.hpp"
#include "group/piletran.hpp"
#include "model/blocks.hpp"
#include "model/workarrays.hpp"
#include "pile/alongload.hpp"

namespace klova {

double moment_length(const int n, std::span<const double> K, const double lever) {
  const auto N = static_cast<std::size_t>(n);
  assert((n == 3 || n == 6) && N * N <= K.size());
  // The softest stiffness of each kind: one over the largest compliance of
  // its components. A tangent that cannot be inverted, or a compliance
  // that is 0 or not finite, gives no length.
  double C[36] = {};
  std::copy_n(K.begin(), N * N, C);
  int ising = 0;
  MATINV(std::span<double>(C, 36), n, n, ising);
  const std::size_t nf = n == 3 ? 2 : 3;
  double ct = 0.0, cr = 0.0;
  bool usable = ising == 0;
  for (std::size_t k = 0; k < N && usable; ++k) {
    const double c = std::fabs(C[k * N + k]);
    usable = std::isfinite(c) && c > 0.0;
    double& most = k < nf ? ct : cr;
    most = std::max(most, c);
  }
  const double kt = usable ? 1.0 / ct : 0.0, kr = usable ? 1.0 / cr : 0.0;
  return kt > 0.0 && kr > 0.0 ? std::max(lever, std::sqrt(kr / kt)) : lever;
}

namespace {

// v (n components at the origin) with its moments taken about the point c
// instead: M(c) = M - c x F.
void about_point(const int n, double* v, const double (&c)[3]) {
  if (n == 3) {
    v[2] -= c[0] * v[1] - c[1] * v[0];
  } else {
    v[3] -= c[1] * v[2] - c[2] * v[1];
    v[4] -= c[2] * v[0] - c[0] * v[2];
    v[5] -= c[0] * v[1] - c[1] * v[0];
  }
}

// Euclidean norms of the force and moment parts of an n-component vector.
void part_norms(const int n, const double* v, double& f, double& m) {
  const int nf = n == 3 ? 2 : 3;
  f = 0.0;
  m = 0.0;
  for (int k = 0; k < n; ++k) (k < nf ? f : m) += v[k] * v[k];
  f = std::sqrt(f);
  m = std::sqrt(m);
}

// What the loads along plane pile row i put in each component (X, Y, Z
// about c), added to s; and their size, the force and the moment about c,
// added to fsum and msum. The row's lateral axis is (-sin b, cos b) in
// (X, Y), its axis (cos b, sin b), b its batter; a load W at distance t
// down the axis turns about c with the arm a0 + t, a0 = (x - cx) cos b +
// (y - cy) sin b.
void along_plane(const int i, const double (&c)[3], double* s, double& fsum, double& msum) {
  const AlongLoad& w = along_load(i, 1);
  const double n = PILEARR.NPILEROW(i), b = PILEARR.BATANG(i);
  const double cb = std::cos(b), sb = std::sin(b);
  const double a0 = (PILEARR.XHEADP(i) - c[0]) * cb + (PILEARR.YHEADP(i) - c[1]) * sb;
  const double moment = n * (std::fabs(a0) * w.force + w.moment);
  s[0] += n * std::fabs(sb) * w.force;
  s[1] += n * std::fabs(cb) * w.force;
  s[2] += moment;
  fsum += n * w.force;
  msum += moment;
}

// The same for space pile i: its lateral axes e (columns 2 and 3 of the
// rotation of PILETRAN) and its axis a (column 1); a load W at distance t
// down the axis from the head h turns about c with (h - c + t a) x e.
void along_space(const int i, const double (&c)[3], double* s, double& fsum, double& msum) {
  Mat6 A, B, C, D;
  PILETRAN(i, A, B, C, D);
  const double h[3] = {PILEARR.XHEAD(i) - c[0], PILEARR.YHEAD(i) - c[1], PILEARR.ZHEAD(i) - c[2]};
  const double a[3] = {C(1, 1), C(2, 1), C(3, 1)};
  const double n = PILEARR.NPILEROW(i);
  const auto cross = [](const double (&u)[3], const double (&v)[3], double (&x)[3]) {
    x[0] = u[1] * v[2] - u[2] * v[1];
    x[1] = u[2] * v[0] - u[0] * v[2];
    x[2] = u[0] * v[1] - u[1] * v[0];
  };
  const double hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  for (int dir = 1; dir <= 2; ++dir) {
    const AlongLoad& w = along_load(i, dir);
    const double e[3] = {C(1, dir + 1), C(2, dir + 1), C(3, dir + 1)};
    double he[3], ae[3];
    cross(h, e, he);
    cross(a, e, ae);
    for (int k = 0; k < 3; ++k) {
      s[k] += n * std::fabs(e[k]) * w.force;
      s[3 + k] += n * (std::fabs(he[k]) * w.force + std::fabs(ae[k]) * w.moment);
    }
    fsum += n * w.force;
    msum += n * (hl * w.force + w.moment);
  }
}

}  // namespace

BalanceScales balance_scales(const int n, std::span<const double> load, std::span<const double> K,
                             const double lever, const BalancePoint& point) {
  const auto N = static_cast<std::size_t>(n);
  assert((n == 3 || n == 6) && N <= load.size() && N * N <= K.size());
  const int nf = n == 3 ? 2 : 3;
  double c[3] = {};
  if (!point.xyz.empty())
    for (std::size_t k = 0; k < (n == 3 ? 2u : 3u); ++k) c[k] = point.xyz[k];
  const double cl = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);

  // The load about the point.
  double lv[6] = {};
  std::copy_n(load.begin(), N, lv);
  about_point(n, lv, c);

  // What the heads carry in each component, and the size of their forces
  // and moments (for the arithmetic floor).
  double heads[6] = {}, hf = 0.0, hm = 0.0;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    double row[6] = {};
    for (int k = 0; k < n; ++k) row[k] = PILEARR.HEADFORCE(i, k + 1, 1);
    about_point(n, row, c);
    for (int k = 0; k < n; ++k) heads[k] += std::fabs(row[k]);
    double f = 0.0, m = 0.0;
    part_norms(n, row, f, m);
    hf += f;
    hm += m;
  }

  // What the loads along the piles put in each component.
  double along[6] = {}, af = 0.0, am = 0.0;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) (n == 3 ? along_plane : along_space)(i, c, along, af, am);

  double lf = 0.0, lm = 0.0;
  part_norms(n, lv, lf, lm);
  constexpr double ulp = kFloorUlps * std::numeric_limits<double>::epsilon();
  const double arith_force = ulp * (lf + hf + af);
  const double arith_moment = ulp * (lm + hm + (lever + cl) * hf + am);

  // The piles' tolerance: what the group's stiffness does over a deflection
  // of TOLLLP (a rotation of TOLLLP over the moment length).
  const double L = moment_length(n, K, lever);
  const double tol = GRPDATA.TOLLLP;
  double piles[6] = {}, most = 0.0;
  for (int k = 0; k < nf; ++k) {
    piles[k] = tol * std::fabs(K[static_cast<std::size_t>(k * n + k)]);
    most = std::max(most, piles[k]);
  }
  for (int k = nf; k < n; ++k)
    piles[k] = (L > 0.0 ? tol * std::fabs(K[static_cast<std::size_t>(k * n + k)]) / L : 0.0) + cl * most;

  BalanceScales s;
  for (int k = 0; k < n; ++k) {
    s.scale[k] = std::max({std::fabs(lv[k]), heads[k], along[k], piles[k]});
    s.floor[k] = k < nf ? arith_force : arith_moment;
  }
  return s;
}

double balance_ratio(const int n, std::span<const double> load, std::span<const double> r,
                     std::span<const double> K, const double lever, const BalancePoint& point) {
  const auto N = static_cast<std::size_t>(n);
  assert((n == 3 || n == 6) && N <= r.size());
  const BalanceScales s = balance_scales(n, load, K, lever, point);
  double rv[6] = {};
  std::copy_n(r.begin(), N, rv);
  if (!point.given.empty()) {
    // At a point of definition the reactions of its prescribed components
    // take what the residual holds there.
    double c[3] = {};
    for (std::size_t k = 0; k < (n == 3 ? 2u : 3u); ++k) c[k] = point.xyz[k];
    about_point(n, rv, c);
    for (std::size_t k = 0; k < N; ++k)
      if (point.given[k] == 0) rv[k] = 0.0;
  }
  double worst = 0.0;
  for (std::size_t k = 0; k < N; ++k) {
    const double x = std::fabs(rv[k]);
    const double scale = std::max(s.scale[k], s.floor[k] / kBalanceBound);
    // Written so that a NaN is the worst.
    const double ratio = !(x > 0.0) ? (x == 0.0 ? 0.0 : std::numeric_limits<double>::infinity())
                                     : (scale > 0.0 ? x / scale : std::numeric_limits<double>::infinity());
    worst = std::max(worst, ratio);
  }
  return worst;
}

}  // namespace klova
