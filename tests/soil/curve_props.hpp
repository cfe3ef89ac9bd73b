// curve_props.hpp - property checks of the p-y criteria over random soil
// layers: the curves of all nodes of a layer on a grid of deflections, and
// the checks that hold for every criterion: no reaction at no deflection,
// odd in the deflection without soil movement, and no jump where the curve
// is continuous.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "criterion_fixture.hpp"

namespace klova::test {

// A log grid of n points from lo to hi.
inline std::vector<double> log_grid(double lo, double hi, int n) {
  std::vector<double> g(n);
  for (int i = 0; i < n; ++i) g[i] = lo * std::pow(hi / lo, static_cast<double>(i) / (n - 1));
  return g;
}

// Random values with a fixed seed, so that a failure repeats.
struct Dice {
  std::mt19937 gen{20261212u};
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); }
  int integer(int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); }
};

class CurveModel : public CriterionModel {
 protected:
  // The soil resistance (the reaction with the sign of the deflection) of
  // nodes first..last of layer L at the deflections scale(k) x grid(i):
  // curves[k - first][i], one criterion call per grid point.
  std::vector<std::vector<double>> curves(PyCriterion crit, int L, int first, int last,
                                          const std::vector<double>& scale, const std::vector<double>& grid) {
    std::vector<std::vector<double>> out(last - first + 1, std::vector<double>(grid.size()));
    for (std::size_t i = 0; i < grid.size(); ++i) {
      deflect(0.0);
      for (int k = first; k <= last; ++k) y(k) = scale[k - first] * grid[i];
      run(crit, L);
      for (int k = first; k <= last; ++k) out[k - first][i] = -p(k);
    }
    return out;
  }

  // The checks every criterion meets at nodes first..last of layer L:
  // p = 0 at y = 0; p(-y) = -p(y) at the deflections scale(k) x {0.01 .. 3};
  // and, when `continuous`, no jump of more than tol x max|p| over
  // scale(k) x 1e-4 .. 3 (1e-6 finds a jump of a hundred-thousandth of pu).
  void common_properties(PyCriterion crit, int L, int first, int last, const std::vector<double>& scale,
                         bool continuous, double tol = 1e-6) {
    deflect(0.0);
    run(crit, L);
    ASSERT_EQ(code, 0);
    for (int k = first; k <= last; ++k) EXPECT_EQ(p(k), 0.0) << "node " << k << ": no deflection";
    for (double f : {0.01, 0.1, 0.4, 1.0, 3.0}) {
      deflect(0.0);
      for (int k = first; k <= last; ++k) y(k) = f * scale[k - first];
      run(crit, L);
      NodeVec pos = p;
      for (int k = first; k <= last; ++k) y(k) = -f * scale[k - first];
      run(crit, L);
      for (int k = first; k <= last; ++k) {
        EXPECT_EQ(p(k), -pos(k)) << "node " << k << ": odd at " << f;
        EXPECT_LE(pos(k), 0.0) << "node " << k << ": opposes the deflection at " << f;
      }
    }
    if (!continuous) return;
    const std::vector<double> grid = log_grid(1e-4, 3.0, 600);
    const auto c = curves(crit, L, first, last, scale, grid);
    const auto jump = largest_jumps(crit, L, first, last, scale, grid, c);
    for (int k = first; k <= last; ++k) {
      double pmax = 0.0;
      for (double v : c[k - first]) pmax = std::max(pmax, std::fabs(v));
      EXPECT_LE(jump[k - first].size, tol * pmax + 1e-300)
          << "node " << k << ": the curve jumps at y = " << jump[k - first].y;
    }
  }

  // The largest jump of each node's curve. A jump J shows in the second
  // differences of p next to it as about J at any spacing, a kink only as
  // the change of slope times the spacing. Every grid point whose second
  // difference stands out from those two points away is taken, and the
  // window around the largest second difference is resampled six times,
  // each time 16 times finer: what stays of the second difference is the
  // jump (a kink's share is then about 1e-7 of a grid step's change, some
  // 1e-9 of the curve's largest value).
  struct Jump {
    double size = 0.0;  // largest second difference at the finest spacing
    double y = 0.0;     // where
  };
  std::vector<Jump> largest_jumps(PyCriterion crit, int L, int first, int last, const std::vector<double>& scale,
                                  const std::vector<double>& grid, const std::vector<std::vector<double>>& c) {
    const int nn = last - first + 1;
    struct Window {
      double lo, hi;
    };
    std::vector<std::vector<Window>> cand(nn);
    std::size_t rounds = 0;
    for (int n = 0; n < nn; ++n) {
      const auto& pk = c[n];
      auto d2 = [&](std::size_t i) { return std::fabs(pk[i + 1] - 2.0 * pk[i] + pk[i - 1]); };
      for (std::size_t i = 3; i + 3 < pk.size(); ++i) {
        if (d2(i) > 2.0 * std::max(d2(i - 2), d2(i + 2)) && d2(i) >= d2(i - 1) && d2(i) >= d2(i + 1)) {
          cand[n].push_back({scale[n] * grid[i - 2], scale[n] * grid[i + 2]});
        }
      }
      rounds = std::max(rounds, cand[n].size());
    }
    constexpr int M = 33;  // points of a window
    std::vector<Jump> out(nn);
    std::vector<std::vector<double>> ps(nn, std::vector<double>(M));
    for (std::size_t r = 0; r < rounds; ++r) {
      std::vector<Jump> best(nn);
      for (int level = 0; level < 6; ++level) {
        for (int j = 0; j < M; ++j) {
          deflect(0.0);
          for (int n = 0; n < nn; ++n) {
            if (r < cand[n].size()) y(first + n) = cand[n][r].lo + j * (cand[n][r].hi - cand[n][r].lo) / (M - 1);
          }
          run(crit, L);
          for (int n = 0; n < nn; ++n) ps[n][j] = -p(first + n);
        }
        for (int n = 0; n < nn; ++n) {
          if (r >= cand[n].size()) continue;
          Window& w = cand[n][r];
          const double dy = (w.hi - w.lo) / (M - 1);
          int jm = 1;
          double dm = -1.0;
          for (int j = 1; j + 1 < M; ++j) {
            const double d = std::fabs(ps[n][j + 1] - 2.0 * ps[n][j] + ps[n][j - 1]);
            if (d > dm) {
              dm = d;
              jm = j;
            }
          }
          best[n] = {dm, w.lo + jm * dy};
          w = {w.lo + (jm - 1) * dy, w.lo + (jm + 1) * dy};
        }
      }
      for (int n = 0; n < nn; ++n) {
        if (r < cand[n].size() && best[n].size > out[n].size) out[n] = best[n];
      }
    }
    return out;
  }
};

}  // namespace klova::test
