// matinv.cpp - MATINV: Gauss-Jordan inversion with full pivoting, in place.
#include "core/matinv.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace klova {

namespace {

// True when every entry of rows and columns 1..n is a finite number.
bool all_finite(std::span<const double> A, int n, int ld) {
  for (int j = 1; j <= n; ++j) {
    const std::size_t col = static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ld);
    for (int i = 1; i <= n; ++i) {
      if (!std::isfinite(A[col + static_cast<std::size_t>(i - 1)])) return false;
    }
  }
  return true;
}

}  // namespace

void MATINV(std::span<double> A, const int& n, const int& ld, int& ising) {
  ising = 0;
  if (n <= 0) return;

  // Refuse what the bookkeeping or the array cannot hold, before touching A.
  if (n > MATINV_MAXN || ld < n ||
      static_cast<std::size_t>(ld) * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(n) > A.size()) {
    ising = 1;
    return;
  }
  // A NaN or an infinity would leave a step without any pivot candidate
  // (no comparison with a NaN holds): such a matrix has no usable inverse.
  if (!all_finite(A, n, ld)) {
    ising = 1;
    return;
  }

  const std::size_t LD = static_cast<std::size_t>(ld);
  auto a = [&](int i, int j) -> double& {
    return A[static_cast<std::size_t>(j - 1) * LD + static_cast<std::size_t>(i - 1)];
  };

  // Pivot count per index, and the pivot row and column of each step.
  std::array<int, MATINV_MAXN + 1> ipiv{};
  std::array<int, MATINV_MAXN + 1> indxr{};
  std::array<int, MATINV_MAXN + 1> indxc{};

  for (int s = 1; s <= n; ++s) {
    // Pivot search over the rows and columns not yet used. ">=" lets the last
    // of equal magnitudes win, so an all-zero step still selects a candidate.
    double big = 0.0;
    int irow = 0;
    int icol = 0;
    for (int i = 1; i <= n; ++i) {
      if (ipiv[i] == 1) continue;
      for (int j = 1; j <= n; ++j) {
        if (ipiv[j] == 0) {
          if (std::abs(a(i, j)) >= big) {
            big = std::abs(a(i, j));
            irow = i;
            icol = j;
          }
        } else if (ipiv[j] > 1) {
          ising = 1;
          return;
        }
      }
    }
    // Every candidate was a NaN (overflow during the elimination): no pivot.
    if (icol == 0) {
      ising = 1;
      return;
    }
    ++ipiv[icol];

    // Bring the pivot onto the diagonal.
    if (irow != icol) {
      for (int m = 1; m <= n; ++m) std::swap(a(irow, m), a(icol, m));
    }
    indxr[s] = irow;
    indxc[s] = icol;

    // An exactly zero pivot: every remaining candidate is zero.
    if (a(icol, icol) == 0.0) {
      ising = 1;
      return;
    }

    // Scale the pivot row; its diagonal slot takes the inverse's entry.
    const double pinv = 1.0 / a(icol, icol);
    a(icol, icol) = 1.0;
    for (int m = 1; m <= n; ++m) a(icol, m) *= pinv;

    // Eliminate the pivot column from every other row.
    for (int l = 1; l <= n; ++l) {
      if (l == icol) continue;
      const double d = a(l, icol);
      a(l, icol) = 0.0;
      for (int m = 1; m <= n; ++m) a(l, m) -= a(icol, m) * d;
    }
  }

  // Undo the row exchanges as column exchanges, last step first.
  for (int s = n; s >= 1; --s) {
    if (indxr[s] != indxc[s]) {
      for (int k = 1; k <= n; ++k) std::swap(a(k, indxr[s]), a(k, indxc[s]));
    }
  }

  // A tiny pivot can overflow the inverse; such a result is no inverse.
  if (!all_finite(A, n, ld)) ising = 1;
}

}  // namespace klova
