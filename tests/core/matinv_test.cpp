// matinv_test.cpp - MATINV: in-place Gauss-Jordan inversion with full
// pivoting and its flag for matrices that cannot be inverted.
//
// Matrices are written here row by row for reading and stored in column
// order with the leading dimension the call uses.
#include "core/matinv.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/matvec.hpp"

namespace klova {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// n x n matrix from its rows, stored in column order with leading dimension ld
// (rows n+1..ld filled with `pad`).
std::vector<double> by_rows(int n, int ld, const std::vector<double>& rows, double pad = 0.0) {
  std::vector<double> a(static_cast<size_t>(ld) * n, pad);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[static_cast<size_t>(j) * ld + i] = rows[static_cast<size_t>(i) * n + j];
  return a;
}

double at(const std::vector<double>& a, int ld, int i, int j) { return a[static_cast<size_t>(j - 1) * ld + (i - 1)]; }

// Largest |(A B - I)(i, j)| for n x n matrices with leading dimension ld.
double residual(const std::vector<double>& A, const std::vector<double>& B, int n, int ld) {
  double worst = 0.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= n; ++k) s += at(A, ld, i, k) * at(B, ld, k, j);
      worst = std::max(worst, std::abs(s - (i == j ? 1.0 : 0.0)));
    }
  return worst;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// A well-conditioned matrix that still needs pivoting: a diagonally dominant
// random matrix with its rows in a random order (a permutation keeps the
// condition number but puts small entries on the diagonal).
std::vector<double> random_matrix(int n, int ld, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> rows(static_cast<size_t>(n) * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) rows[static_cast<size_t>(i) * n + j] = u(gen) + (i == j ? n : 0.0);
  std::vector<int> perm(n);
  for (int i = 0; i < n; ++i) perm[i] = i;
  std::shuffle(perm.begin(), perm.end(), gen);
  std::vector<double> shuffled(rows.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) shuffled[static_cast<size_t>(i) * n + j] = rows[static_cast<size_t>(perm[i]) * n + j];
  return by_rows(n, ld, shuffled);
}

// ------------------------------------------------------------ examples

TEST(Matinv, SmallHandCheckedInverses) {
  struct Case {
    const char* what;
    int n;
    std::vector<double> rows, inverse;
  };
  const Case cases[] = {
      {"1x1 [4]", 1, {4.0}, {0.25}},
      // Zero diagonal: only the pivoting finds the entries 3 and 2.
      {"zero diagonal", 2, {0.0, 2.0, 3.0, 0.0}, {0.0, 1.0 / 3.0, 0.5, 0.0}},
      // Pivots from the last diagonal element backwards, nothing exchanged.
      {"identity", 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      // Upper triangular with powers of two: the inverse is exact.
      {"triangular", 3, {2, 4, 0, 0, 4, 8, 0, 0, 8}, {0.5, -0.5, 0.5, 0, 0.25, -0.25, 0, 0, 0.125}},
  };
  for (const Case& c : cases) {
    std::vector<double> a = by_rows(c.n, c.n, c.rows);
    int flag = -1;
    MATINV(a, c.n, c.n, flag);
    EXPECT_EQ(flag, 0) << c.what;
    EXPECT_EQ(a, by_rows(c.n, c.n, c.inverse)) << c.what;
  }
}

TEST(Matinv, ExactlySingularMatricesRaiseTheFlag) {
  struct Case {
    const char* what;
    int n;
    std::vector<double> rows;
  };
  const Case cases[] = {
      {"1x1 [0]", 1, {0.0}},
      {"zero row", 3, {1, 2, 3, 0, 0, 0, 4, 5, 7}},
      {"zero column", 3, {1, 0, 3, 2, 0, 5, 4, 0, 7}},
      {"rank one", 2, {1, 2, 2, 4}},
      // Two equal rows of powers of two: the elimination meets an exact zero.
      {"equal rows", 3, {2, 4, 8, 1, 0.5, 0.25, 2, 4, 8}},
      {"all zero", 4, std::vector<double>(16, 0.0)},
  };
  for (const Case& c : cases) {
    std::vector<double> a = by_rows(c.n, c.n, c.rows);
    int flag = -1;
    MATINV(a, c.n, c.n, flag);
    EXPECT_EQ(flag, 1) << c.what;
  }
}

TEST(Matinv, TinyNonZeroPivotIsInvertedWithoutTolerance) {
  // det = 2^-40: the second pivot is about 1e-12, far below any tolerance a
  // solver might use, and is accepted.
  const double e = std::ldexp(1.0, -40);
  std::vector<double> a = by_rows(2, 2, {1.0, 1.0, 1.0, 1.0 + e});
  int flag = -1;
  MATINV(a, 2, 2, flag);
  ASSERT_EQ(flag, 0);
  const double k = std::ldexp(1.0, 40);  // 1 / det
  const double want[2][2] = {{k * (1.0 + e), -k}, {-k, k}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j)
      EXPECT_NEAR(at(a, 2, i, j), want[i - 1][j - 1], 1e-3 * k) << "entry " << i << "," << j;

  std::vector<double> tiny = {1e-300};
  MATINV(tiny, 1, 1, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(tiny[0], 1.0 / 1e-300);
}

// ------------------------------------------------------------ random, well conditioned

TEST(Matinv, TimesItsInverseIsTheIdentity) {
  for (int n : {3, 6, 12, MATINV_MAXN}) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      const std::vector<double> A = random_matrix(n, n, seed * 97 + n);
      std::vector<double> inv = A;
      int flag = -1;
      MATINV(inv, n, n, flag);
      ASSERT_EQ(flag, 0) << "n " << n << " seed " << seed;
      EXPECT_LT(residual(A, inv, n, n), 1e-13 * n) << "A inv(A), n " << n << " seed " << seed;
      EXPECT_LT(residual(inv, A, n, n), 1e-13 * n) << "inv(A) A, n " << n << " seed " << seed;
    }
  }
}

TEST(Matinv, InvertingTwiceGivesTheMatrixBack) {
  const std::vector<double> A = random_matrix(6, 6, 2024);
  std::vector<double> a = A;
  int flag = -1;
  MATINV(a, 6, 6, flag);
  ASSERT_EQ(flag, 0);
  MATINV(a, 6, 6, flag);
  ASSERT_EQ(flag, 0);
  for (size_t k = 0; k < A.size(); ++k) EXPECT_NEAR(a[k], A[k], 1e-13 * 6) << "position " << k;
}

TEST(Matinv, LeadingDimensionOnlySetsTheStride) {
  // The cap stiffness output inverts the 3x3 plane block of a 6x6 array. The
  // rows 4..6 hold NaN: they are neither read (no flag) nor written.
  const int n = 3, ld = 6;
  std::vector<double> a = random_matrix(n, ld, 7);
  for (int j = 0; j < n; ++j)
    for (int i = n; i < ld; ++i) a[static_cast<size_t>(j) * ld + i] = NaN;
  a.resize(36, -5.0);  // columns 4..6 of the array: also untouched
  const std::vector<double> A = a;
  int flag = -1;
  MATINV(a, n, ld, flag);
  ASSERT_EQ(flag, 0);
  EXPECT_LT(residual(A, a, n, ld), 1e-13 * n);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < ld; ++i) {
      if (i < n && j < n) continue;
      const size_t k = static_cast<size_t>(j) * ld + i;
      EXPECT_EQ(std::memcmp(&a[k], &A[k], sizeof(double)), 0) << "row " << i + 1 << " column " << j + 1;
    }
}

TEST(Matinv, FixedSizeMatrixOfTheBlocks) {
  Mat6 K;
  const std::vector<double> A = random_matrix(6, 6, 11);
  for (int k = 0; k < 36; ++k) K.data()[k] = A[k];
  int flag = -1;
  MATINV(K, 6, 6, flag);
  ASSERT_EQ(flag, 0);
  // Cross-check through the product routine: K A e_j = e_j.
  Mat6 Am, P;
  for (int k = 0; k < 36; ++k) Am.data()[k] = A[k];
  MATVECN6(P, K, Am, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(P(i, j), i == j ? 1.0 : 0.0, 1e-13) << i << "," << j;
}

// ------------------------------------------------------------ what cannot be inverted

TEST(Matinv, NonFiniteMatrixIsReportedAndLeftUntouched) {
  // Without the check a step whose candidates are all NaN picks no pivot and
  // the elimination runs on an unset row and column.
  struct Case {
    const char* what;
    int n;
    std::vector<double> rows;
  };
  const Case cases[] = {
      {"all NaN", 3, std::vector<double>(9, NaN)},
      {"NaN first", 3, {NaN, 1, 2, 3, 4, 5, 6, 7, 9}},
      {"NaN last", 3, {4, 1, 2, 3, 4, 5, 6, 7, NaN}},
      {"NaN off the diagonal", 6, [] {
         std::vector<double> r(36, 0.0);
         for (int i = 0; i < 6; ++i) r[i * 6 + i] = 2.0;
         r[2 * 6 + 4] = NaN;
         return r;
       }()},
      {"infinity", 2, {1.0, Inf, 0.0, 1.0}},
      {"NaN 1x1", 1, {NaN}},
  };
  for (const Case& c : cases) {
    std::vector<double> a = by_rows(c.n, c.n, c.rows);
    const std::vector<double> before = a;
    int flag = -1;
    MATINV(a, c.n, c.n, flag);
    EXPECT_EQ(flag, 1) << c.what;
    EXPECT_TRUE(same_bits(a, before)) << c.what;
  }
}

TEST(Matinv, InverseThatOverflowsIsReported) {
  // Finite, non-zero pivots whose reciprocal is beyond the largest double.
  std::vector<double> sub = {std::numeric_limits<double>::denorm_min()};
  int flag = -1;
  MATINV(sub, 1, 1, flag);
  EXPECT_EQ(flag, 1);

  std::vector<double> a = by_rows(2, 2, {1e-310, 0.0, 0.0, 1.0});
  MATINV(a, 2, 2, flag);
  EXPECT_EQ(flag, 1);

  // Finite entries whose elimination overflows: inf - inf leaves only NaN
  // candidates in the third step, where no pivot can be chosen at all.
  std::vector<double> b = by_rows(3, 3, {1e308, 2.0, 1e308, 1e308, 1e200, 1e308, 1e308, 1e200, -1e308});
  MATINV(b, 3, 3, flag);
  EXPECT_EQ(flag, 1);
}

TEST(Matinv, OrderAndLeadingDimensionAreBounded) {
  struct Case {
    const char* what;
    int n, ld;
    size_t size;
    int flag;
  };
  const Case cases[] = {
      {"order above the bookkeeping", MATINV_MAXN + 1, MATINV_MAXN + 1, 51 * 51, 1},
      {"leading dimension below the order", 3, 2, 9, 1},
      {"array too short", 3, 3, 8, 1},
      {"array just long enough (ld 6, n 3)", 3, 6, 15, 0},
      {"order 0", 0, 6, 36, 0},
      {"negative order", -2, 6, 36, 0},
  };
  for (const Case& c : cases) {
    // 2 I in the n x n block (its inverse is I / 2), a marker elsewhere.
    std::vector<double> a(c.size, 3.5);
    auto block = [&](double diag) {
      for (int j = 0; j < c.n; ++j)
        for (int i = 0; i < c.n && i < c.ld; ++i) {
          const size_t k = static_cast<size_t>(j) * c.ld + i;
          if (k < a.size()) a[k] = i == j ? diag : 0.0;
        }
    };
    block(2.0);
    const std::vector<double> before = a;
    int flag = -1;
    MATINV(a, c.n, c.ld, flag);
    EXPECT_EQ(flag, c.flag) << c.what;
    std::vector<double> want = before;
    if (c.flag == 0) {
      std::swap(a, want);
      block(0.5);
      std::swap(a, want);
    }
    EXPECT_TRUE(same_bits(a, want)) << c.what << (c.flag ? ": a refused call touches nothing" : ": inverted");
  }
}

}  // namespace
}  // namespace klova
