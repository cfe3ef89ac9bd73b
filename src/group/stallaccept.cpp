// stallaccept.cpp - acceptance of a step stalled at the iteration limit
// (contracts in stallaccept.hpp).
#include "group/stallaccept.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "core/matinv.hpp"
#include "model/blocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/piletol.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

double stall_lever() {
  const auto& A = PILEARR;
  double lever = 0.0;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    const double x = A.XHEAD(i), y = A.YHEAD(i), z = A.ZHEAD(i);
    lever = std::max(lever, std::sqrt(x * x + y * y + z * z));
  }
  return lever;
}

bool settled_in_two_point_cycle(const int& n, std::span<const double> du, std::span<const double> dup,
                                const double& lever) {
  assert((n == 3 || n == 6) && static_cast<std::size_t>(n) <= du.size() &&
         static_cast<std::size_t>(n) <= dup.size());
  const int ntran = n == 3 ? 2 : 3;
  const double scale = lever > 0.0 ? lever : 1.0;
  double last = 0.0, sum = 0.0;
  for (int k = 0; k < n; ++k) {
    const double a = du[static_cast<std::size_t>(k)], b = dup[static_cast<std::size_t>(k)];
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    const double s = k >= ntran ? scale : 1.0;
    last += (s * a) * (s * a);
    sum += (s * (a + b)) * (s * (a + b));
  }
  return last > 0.0 && std::sqrt(sum) <= 0.5 * std::sqrt(last);
}

namespace {

// Euclidean norms of the force and moment parts of an n-component cap vector.
void force_moment_norms(const int n, std::span<const double> v, double& f, double& m) {
  const int nf = n == 3 ? 2 : 3;
  f = 0.0;
  m = 0.0;
  for (int k = 0; k < n; ++k) {
    const double a = v[static_cast<std::size_t>(k)];
    (k < nf ? f : m) += a * a;
  }
  f = std::sqrt(f);
  m = std::sqrt(m);
}

}  // namespace

CapTolerances cap_force_tolerances(const int n, std::span<const double> dload, std::span<const double> K,
                                   const double tolcap, const double carried, const double lever) {
  assert((n == 3 || n == 6) && static_cast<std::size_t>(n) <= dload.size() &&
         static_cast<std::size_t>(n * n) <= K.size());
  double f = 0.0, m = 0.0;
  force_moment_norms(n, dload, f, m);
  // No cap load: the forces the piles carry stand for it.
  if (f == 0.0 && m == 0.0) f = carried;
  const double L = moment_length(n, K, lever);
  CapTolerances tol;
  tol.ftol = tolcap * f;
  tol.mtol = tolcap * (m + L * f);
  return tol;
}

double pile_head_force_sum(const int n) {
  const int nf = n == 3 ? 2 : 3;
  double sum = 0.0;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    double f = 0.0;
    for (int k = 1; k <= nf; ++k) f += PILEARR.HEADFORCE(i, k, 1) * PILEARR.HEADFORCE(i, k, 1);
    sum += std::sqrt(f);
  }
  return sum;
}

CycleRefine refine_stalled_cycle(const int n, std::span<const double> base, std::span<const double> sa,
                                 std::span<const double> du, const CapResidual& resid,
                                 const CapTolerances& tol, const double h, const double hr,
                                 const double lever, std::span<double> t, std::span<double> rleast) {
  return refine_stalled_cycle(n, base, sa, du, resid, [&] { return tol; }, h, hr, lever, t, rleast);
}

CycleRefine refine_stalled_cycle(const int n, std::span<const double> base, std::span<const double> sa,
                                 std::span<const double> du, const CapResidual& resid, const CapAim& aim,
                                 const double h, const double hr, const double lever, std::span<double> t,
                                 std::span<double> rleast, CapTolerances* aimleast) {
  assert((n == 3 || n == 6) &&
         static_cast<std::size_t>(n) <= std::min({base.size(), sa.size(), du.size(), t.size()}));
  const auto N = static_cast<std::size_t>(n);
  const std::size_t nf = n == 3 ? 2 : 3;
  // One trial state: its step sum, displacements, residual, r . du and
  // the aim at it.
  struct Trial {
    double ts[6] = {}, u[6] = {}, r[6] = {};
    double g = 0.0;
    CapTolerances tol;
  };
  const auto place = [&](Trial& x) {
    for (std::size_t k = 0; k < N; ++k) x.u[k] = base[k] + x.ts[k];
  };
  const auto evaluate = [&](Trial& x) {
    place(x);
    if (!resid(std::span<const double>(x.u, N), std::span<double>(x.r, N))) return false;
    x.tol = aim();
    x.g = 0.0;
    for (std::size_t k = 0; k < N; ++k) x.g += x.r[k] * du[k];
    return true;
  };
  const auto at = [&](const double s, Trial& x) {
    for (std::size_t k = 0; k < N; ++k) x.ts[k] = sa[k] + s * du[k];
    return evaluate(x);
  };
  const auto within = [&](const Trial& x, const double fx, const double mx) {
    double f = 0.0, m = 0.0;
    force_moment_norms(n, std::span<const double>(x.r, N), f, m);
    return f <= fx && m <= mx;
  };
  const auto balanced = [&](const Trial& x) { return within(x, x.tol.ftol, x.tol.mtol); };
  // Written so that a NaN residual is the largest.
  const auto smaller = [&](const Trial& a, const Trial& b) {
    double fa = 0.0, ma = 0.0, fb = 0.0, mb = 0.0;
    force_moment_norms(n, std::span<const double>(a.r, N), fa, ma);
    force_moment_norms(n, std::span<const double>(b.r, N), fb, mb);
    const double L = lever > 0.0 ? lever : 1.0;
    return std::hypot(fa, ma / L) < std::hypot(fb, mb / L) || !std::isfinite(std::hypot(fb, mb / L));
  };
  // The trial with the smallest residual of all evaluated as states.
  Trial least;
  const auto keep_least = [&](const Trial& x) {
    if (smaller(x, least)) least = x;
  };
  const auto end = [&](const CycleRefine e) {
    if (rleast.size() >= N)
      for (std::size_t k = 0; k < N; ++k) rleast[k] = least.r[k];
    if (aimleast != nullptr) *aimleast = least.tol;
    return e;
  };
  const auto take = [&](const Trial& x) {
    for (std::size_t k = 0; k < N; ++k) t[k] = x.ts[k];
    return end(CycleRefine::Refined);
  };

  // The ends, and their bracket of r . du = 0.
  double slo = 0.0, shi = 1.0;
  Trial lo, hi;
  if (!at(slo, lo) || !at(shi, hi)) return CycleRefine::Stopped;
  least = smaller(lo, hi) ? lo : hi;
  if (!((lo.g <= 0.0 && hi.g >= 0.0) || (lo.g >= 0.0 && hi.g <= 0.0))) return end(CycleRefine::NoBracket);

  // Bisection until the residual along the segment does no more work over
  // du than the tolerances allow, the trial is balanced, or the bracket is
  // below round-off.
  double df = 0.0, dm = 0.0;
  force_moment_norms(n, du, df, dm);
  Trial best = least;
  while (!balanced(best)) {
    Trial mid;
    const double s = 0.5 * (slo + shi);
    for (std::size_t k = 0; k < N; ++k) mid.ts[k] = sa[k] + s * du[k];
    place(mid);
    bool atlo = true, athi = true;
    for (std::size_t k = 0; k < N; ++k) {
      atlo = atlo && mid.u[k] == lo.u[k];
      athi = athi && mid.u[k] == hi.u[k];
    }
    if (atlo || athi) break;
    if (!evaluate(mid)) return CycleRefine::Stopped;
    best = mid;
    keep_least(mid);
    if (std::fabs(mid.g) <= mid.tol.ftol * df + mid.tol.mtol * dm) break;
    if ((mid.g <= 0.0) == (lo.g <= 0.0)) {
      slo = s;
      lo = mid;
    } else {
      shi = s;
      hi = mid;
    }
  }

  // The cycle's direction need not hold the whole imbalance (the sway and
  // the rotation are coupled): Newton iterations from there, with a
  // central-difference tangent whose steps are a 1024th of the solver's,
  // small beside the cycle, so that the tangent sees the stiffness the
  // steep curve has at this scale and the iterations do not overshoot into
  // the cycle again. A step that does not lower the residual is halved.
  constexpr int kPolish = 20, kHalvings = 30;
  constexpr double kShrink = 1.0 / 1024;
  for (int it = 0; it < kPolish && !balanced(best); ++it) {
    double J[36] = {};
    for (std::size_t j = 0; j < N; ++j) {
      const double e = (j < nf ? h : hr) * kShrink;
      Trial a = best, b = best;
      a.ts[j] -= e;
      b.ts[j] += e;
      if (!evaluate(a) || !evaluate(b)) return CycleRefine::Stopped;
      for (std::size_t i = 0; i < N; ++i) J[j * N + i] = (b.r[i] - a.r[i]) / (2.0 * e);
    }
    int ising = 0;
    MATINV(std::span<double>(J, 36), n, n, ising);
    if (ising != 0) break;
    double dx[6] = {};
    for (std::size_t i = 0; i < N; ++i)
      for (std::size_t j = 0; j < N; ++j) dx[i] -= J[j * N + i] * best.r[j];
    double lambda = 1.0;
    bool lower = false;
    for (int k = 0; k <= kHalvings && !lower; ++k, lambda *= 0.5) {
      Trial x = best;
      for (std::size_t i = 0; i < N; ++i) x.ts[i] = best.ts[i] + lambda * dx[i];
      if (!evaluate(x)) return CycleRefine::Stopped;
      if (smaller(x, best)) {
        best = x;
        keep_least(x);
        lower = true;
      }
    }
    if (!lower) break;
  }
  return balanced(best) ? take(best) : end(CycleRefine::NotBalanced);
}

namespace {

// The movement of a cap vector: its translations as they are, its
// rotations times the lever (as they are with lever 0), Euclidean norm.
double cap_movement(const int n, std::span<const double> v, const double lever) {
  double f = 0.0, m = 0.0;
  force_moment_norms(n, v, f, m);
  return std::hypot(f, (lever > 0.0 ? lever : 1.0) * m);
}

// Whether the increment du turns back on dup: their movements (the
// rotations carried over the lever, as cap_movement counts them) point
// more than a right angle apart, m(du) . m(dup) < 0.
bool turns_back(const int n, std::span<const double> du, std::span<const double> dup, const double lever) {
  const double arm = lever > 0.0 ? lever : 1.0;
  const int nt = n == 3 ? 2 : 3;  // translations first, then rotations
  double dot = 0.0;
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const double w = k < nt ? 1.0 : arm * arm;
    dot += w * du[i] * dup[i];
  }
  return dot < 0.0;
}

// How far a residual r is from its aim: the larger of its force and moment
// norms over their aims; infinite over an aim of 0 unless that part is 0.
double excess_over(const int n, std::span<const double> r, const CapTolerances& tol) {
  double f = 0.0, m = 0.0;
  force_moment_norms(n, r, f, m);
  const auto over = [](const double x, const double aim) {
    if (!(x > 0.0)) return x == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    return aim > 0.0 ? x / aim : std::numeric_limits<double>::infinity();
  };
  return std::max(over(f, tol.ftol), over(m, tol.mtol));
}

}  // namespace

CapTolerances arithmetic_floor(const int n, const double lever) {
  const int nf = n == 3 ? 2 : 3;
  double fsum = 0.0, msum = 0.0;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    double f = 0.0, m = 0.0;
    for (int k = 1; k <= n; ++k) (k <= nf ? f : m) += PILEARR.HEADFORCE(i, k, 1) * PILEARR.HEADFORCE(i, k, 1);
    fsum += std::sqrt(f);
    msum += std::sqrt(m);
  }
  constexpr double ulp = std::numeric_limits<double>::epsilon();
  CapTolerances floor;
  floor.ftol = kFloorUlps * ulp * fsum;
  floor.mtol = kFloorUlps * ulp * (msum + lever * fsum);
  return floor;
}

CapTolerances stall_aim(const StalledStep& s) {
  CapTolerances aim = cap_force_tolerances(s.n, s.dload, s.K, GRPDATA.TOLCAP, pile_head_force_sum(s.n), s.lever);
  const CapTolerances floor = arithmetic_floor(s.n, s.lever);
  aim.ftol = std::max(aim.ftol, floor.ftol);
  aim.mtol = std::max(aim.mtol, floor.mtol);
  return aim;
}

namespace {

// The size of a residual, for telling whether one state is better balanced
// than another whatever their aims: |forces| and |moments| / lever (the
// moments as they are with lever 0), Euclidean.
double residual_size(const int n, std::span<const double> r, const double lever) {
  double f = 0.0, m = 0.0;
  force_moment_norms(n, r, f, m);
  return std::hypot(f, m / (lever > 0.0 ? lever : 1.0));
}

}  // namespace

StallEnd accept_stalled_step(const StalledStep& s, const CapResidual& resid, const StateWork& at_state,
                             std::span<double> t, const int step, const double tcur, StallReport& report) {
  const int n = s.n;
  const auto N = static_cast<std::size_t>(n);
  assert(N <= s.load.size());
  report = StallReport{};
  // A step whose last two increments both lie within the piles' noise and
  // turn back (the last undoes part of the one before) wanders in that
  // noise whether or not they form a two-point cycle: there, which they
  // form is round-off (a model and its mirror differ), so such a step is
  // judged as a cycle is. One that keeps moving one way is still
  // correcting, however small its increments.
  const double noise = kNoiseCycle * GRPDATA.TOLLLP;
  const double mdu = cap_movement(n, s.du, s.lever), mdup = cap_movement(n, s.dup, s.lever);
  const bool in_noise = mdu > 0.0 && mdu <= noise && mdup > 0.0 && mdup <= noise && turns_back(n, s.du, s.dup, s.lever);
  if (!in_noise && !settled_in_two_point_cycle(n, s.du, s.dup, s.lever)) return StallEnd::Refused;
  // The aim of each state is taken right after its evaluation: without a
  // cap load it follows the forces the heads carry there. Its lengths come
  // from the tangent as it stood at the stall (the work at the accepted
  // state may form the solver's tangent anew).
  double K[36] = {};
  std::copy_n(s.K.begin(), N * N, K);
  StalledStep at_stall = s;
  at_stall.K = std::span<const double>(K, N * N);
  // A state is within its aim only when it also balances its load in each
  // component (balance_ratio): one out of balance in a small component,
  // however small its residual against the whole load, has an aim of 0,
  // so the search goes on past it.
  double ratio = 0.0;
  const CapResidual judged = [&](std::span<const double> u, std::span<double> r) {
    if (!resid(u, r)) return false;
    ratio = balance_ratio(n, s.load, r, at_stall.K, s.lever);
    return true;
  };
  const CapAim aim = [&] { return ratio <= kBalanceBound ? stall_aim(at_stall) : CapTolerances{}; };
  double ts[6] = {}, rl[6] = {};
  CapTolerances tol;
  const CycleRefine found = refine_stalled_cycle(n, s.base, s.sa, s.du, judged, aim, s.h, s.hr, s.lever,
                                                 std::span<double>(ts, N), std::span<double>(rl, N), &tol);
  if (found == CycleRefine::Stopped) return StallEnd::Stopped;

  // The state chosen: the solver's own work there, then its residual once
  // more, last, and the balance judged on that evaluation against the aim
  // at it.
  if (found == CycleRefine::Refined) {
    double u[6] = {}, r[6] = {};
    for (std::size_t k = 0; k < N; ++k) u[k] = s.base[k] + ts[k];
    if (!at_state(std::span<const double>(u, N))) return StallEnd::Stopped;
    if (!judged(std::span<const double>(u, N), std::span<double>(r, N))) return StallEnd::Stopped;
    tol = aim();
    double f = 0.0, m = 0.0;
    force_moment_norms(n, std::span<const double>(r, N), f, m);
    if (f <= tol.ftol && m <= tol.mtol && ratio <= kBalanceBound) {
      for (std::size_t k = 0; k < N; ++k) t[k] = ts[k];
      warn_stalled_step(step, tcur, f, tol.ftol, m, tol.mtol);
      return StallEnd::Accepted;
    }
    std::copy_n(r, N, rl);
  }

  // Refused: what a retry with tighter pile tolerances needs to know.
  double moved[6] = {};
  for (std::size_t k = 0; k < N; ++k) moved[k] = s.base[k] + s.sa[k] + s.du[k];
  report.cycle = cap_movement(n, s.du, s.lever);
  report.noise = report.cycle <= kNoiseCycle * GRPDATA.TOLLLP;
  report.excess = excess_over(n, std::span<const double>(rl, N), tol);
  report.residual = residual_size(n, std::span<const double>(rl, N), s.lever);
  report.motion = cap_movement(n, std::span<const double>(moved, N), s.lever);
  return StallEnd::Refused;
}

StepEnd retry_with_tighter_piles(const StepAttempt& attempt, StallReport& report, double& tolused,
                                 NoiseRetry& record) {
  const double tcase = GRPDATA.TOLLLP;
  tolused = tcase;
  record = NoiseRetry{};
  record.tried.push_back(tcase);
  record.last = report;
  if (!report.noise) return StepEnd::Failed;
  StepEnd end = StepEnd::Failed;
  ScopedPileTolerance scope(tcase);
  for (const double fraction : kPileTolTighter) {
    const double tol = fraction * tcase;
    scope.set(tol);
    record.tried.push_back(tol);
    StallReport next;
    end = attempt(next);
    if (end == StepEnd::Converged) tolused = tol;
    if (end != StepEnd::Failed) break;
    // What the attempt met: its piles did not close (the step fails at
    // once), or it stalled in a cycle again at this tolerance.
    record.last = next;
    if (ANLFLAGS.IERRCODE == 1) record.unclosed = true;
    record.persisted = next.cycle > 0.0 ? tol : 0.0;
    // A failure that is not a noise stall, or one no better balanced than
    // the last, ends the tightening: it does not help. Whatever the aims,
    // a smaller residual is a better balance.
    const bool helps = next.noise && next.residual < report.residual;
    if (next.noise || next.excess > 0.0) report = next;
    if (!helps) {
      report.noise = false;
      break;
    }
  }
  if (end != StepEnd::Failed) record.persisted = 0.0;
  return end;
}

StepEnd solve_step(const StepAttempt& attempt, const std::function<void()>& restart, double& tolused,
                   PileTolStop& stop) {
  tolused = GRPDATA.TOLLLP;
  StallReport report;
  StepEnd end = attempt(report);
  if (end != StepEnd::Failed) return end;
  StallReport last = report;
  if (report.noise) {
    // A noise stall: the same step again with the piles converged tighter,
    // each attempt announced in the runtime log.
    const StepAttempt again = [&](StallReport& r) {
      write_pile_tolerance_retry(stop.item, GRPDATA.TOLLLP, {RUNLOG});
      restart();
      return attempt(r);
    };
    NoiseRetry record;
    end = retry_with_tighter_piles(again, report, tolused, record);
    if (end == StepEnd::Return) return end;
    for (const double tol : record.tried) note_tolerance_tried(stop, tol);
    stop.unclosed = stop.unclosed || record.unclosed;
    if (record.persisted > 0.0) stop.persisted = record.persisted;
    if (end != StepEnd::Failed) return end;
    last = record.last;
  }
  // What the step's last attempt measured: a stall in a two-point cycle
  // measures the cap's displacement and the cycle; any other failure
  // measures neither.
  stop.measured.clear();
  if (last.cycle > 0.0) stop.measured = {{kCapDisplacement, last.motion}, {kCapCycle, last.cycle}};
  return end;
}

void warn_stalled_step(const int& step, const double& tcur, const double& f, const double& ftol,
                       const double& m, const double& mtol) {
  static constexpr const char* kFmt =
      "(/5X,'** WARNING **  ','LOAD STEP',I5,', TCUR',F10.4,': ACCEPTED AT THE ITERATION LIMIT,'/"
      "20X,'RESIDUAL FORCE',E10.3,' WITHIN',E10.3,', MOMENT',E10.3,' WITHIN',E10.3)";
  if (GRPDATA.KFSTIFF <= 0 && ESTCTRL.PUSHOVER <= 0) seqio::write(RESFILE, kFmt, {step, tcur, f, ftol, m, mtol});
  seqio::write(RUNLOG, kFmt, {step, tcur, f, ftol, m, mtol});
  seqio::flush(RUNLOG);
}

}  // namespace klova
