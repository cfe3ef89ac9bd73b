// pilekfem_test.cpp - beam-column elements, the chain condensation and the
// head stiffness of one pile: closed forms of beams on springs, a second
// route through the dense Schur complement, the head rules and the failures.
#include "capstiff/pilekfem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "capstiff/eqstf_fixture.hpp"

namespace klova {
namespace {

using test::EqStiff;

// ---------------------------------------------------------------- elements

TEST(BeamColumn, PlaneElementEntriesAndSymmetry) {
  // EI = 6, L = 2, P = 30: 12 EI/L^3 = 9, 6 EI/L^2 = 9, 4 EI/L = 12, 2 EI/L = 6;
  // P/L = 15, P/10 = 3, 2 P L/15 = 8, P L/30 = 2.
  Mat12 E;
  BEAMCOLK2D(6.0, 4.0, 2.0, 30.0, 1, E);
  struct Entry {
    int i, j;
    double v;
  };
  for (const Entry e :
       {Entry{1, 1, 2}, Entry{1, 4, -2}, Entry{4, 4, 2}, Entry{2, 2, 9 - 15}, Entry{2, 5, -9 + 15},
        Entry{2, 3, -9 + 3}, Entry{2, 6, -9 + 3}, Entry{3, 5, 9 - 3}, Entry{5, 6, 9 - 3}, Entry{3, 3, 12 - 8},
        Entry{6, 6, 12 - 8}, Entry{3, 6, 6 + 2}, Entry{1, 2, 0}}) {
    EXPECT_DOUBLE_EQ(E(e.i, e.j), e.v) << e.i << "," << e.j;
  }
  // Without the axial-force switch P has no effect.
  Mat12 E0, E1;
  BEAMCOLK2D(6.0, 4.0, 2.0, 30.0, 0, E0);
  BEAMCOLK2D(6.0, 4.0, 2.0, 0.0, 1, E1);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(E(i, j), E(j, i));
      EXPECT_EQ(E0(i, j), E1(i, j));
    }
}

TEST(BeamColumn, SpaceElementHasThePlaneBendingInBothPlanes) {
  // The v-theta_z block equals the plane element; the w-theta_y block the
  // same with the coupling terms of opposite sign; torsion GJ/L.
  Mat12 S, P2;
  BEAMCOLK(6.0, 6.0, 4.0, 5.0, 2.0, 30.0, 1, S);
  BEAMCOLK2D(6.0, 4.0, 2.0, 30.0, 1, P2);
  const int vz[4] = {2, 6, 8, 12}, wy[4] = {3, 5, 9, 11}, pl[4] = {2, 3, 5, 6};
  const double sign[4] = {1, -1, 1, -1};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      EXPECT_EQ(S(vz[a], vz[b]), P2(pl[a], pl[b]));
      EXPECT_EQ(S(wy[a], wy[b]), sign[a] * sign[b] * P2(pl[a], pl[b]));
    }
  EXPECT_EQ(S(4, 4), 2.5);
  EXPECT_EQ(S(4, 10), -2.5);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(S(i, j), S(j, i));
}

// ---------------------------------------------------------------- condensation

// The Schur complement of the leading n - m block of the n x n matrix A,
// by Gauss-Jordan inversion of that block: the reference route.
std::vector<std::vector<double>> schur(const std::vector<std::vector<double>>& A, int n, int m) {
  const int b = n - m;
  std::vector<std::vector<double>> inv(b, std::vector<double>(2 * b, 0.0));
  for (int i = 0; i < b; ++i) {
    for (int j = 0; j < b; ++j) inv[i][j] = A[i][j];
    inv[i][b + i] = 1.0;
  }
  for (int c = 0; c < b; ++c) {
    int p = c;
    for (int r = c + 1; r < b; ++r)
      if (std::abs(inv[r][c]) > std::abs(inv[p][c])) p = r;
    std::swap(inv[c], inv[p]);
    const double d = inv[c][c];
    for (double& v : inv[c]) v /= d;
    for (int r = 0; r < b; ++r)
      if (r != c) {
        const double f = inv[r][c];
        for (int k = 0; k < 2 * b; ++k) inv[r][k] -= f * inv[c][k];
      }
  }
  std::vector<std::vector<double>> S(m, std::vector<double>(m));
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) {
      double v = A[b + i][b + j];
      for (int k = 0; k < b; ++k)
        for (int l = 0; l < b; ++l) v -= A[b + i][k] * inv[k][b + l] * A[l][b + j];
      S[i][j] = v;
    }
  return S;
}

TEST(Condense, EqualsTheDenseSchurComplement) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (const auto& [n, m] : std::vector<std::pair<int, int>>{{6, 3}, {12, 6}, {12, 3}, {5, 4}}) {
    // A symmetric positive definite matrix: B B' + n I.
    std::vector<std::vector<double>> B(n, std::vector<double>(n)), A(n, std::vector<double>(n, 0.0));
    for (auto& row : B)
      for (double& v : row) v = u(gen);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) A[i][j] += B[i][k] * B[j][k];
        if (i == j) A[i][j] += n;
      }
    Mat12 E;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) E(i, j) = A[i - 1][j - 1];
    Mat6 C;
    int flag = -1;
    CONDENSE(E, n, m, C, flag);
    EXPECT_EQ(flag, PILEMODEL_OK);
    const auto S = schur(A, n, m);
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= m; ++j) {
        EXPECT_NEAR(C(i, j), S[i - 1][j - 1], 1e-12 * std::abs(S[i - 1][j - 1]) + 1e-13) << n << "," << m;
        EXPECT_NEAR(C(i, j), C(j, i), 1e-12 * std::abs(C(i, j)) + 1e-13);
      }
  }
}

TEST(Condense, AZeroPivotIsDroppedOnlyWhenNothingCouplesIt) {
  // Degree of freedom 2 has no stiffness and no coupling: dropped, the rest
  // condensed as if it were not there.
  Mat12 E;
  E.fill(0.0);
  E(1, 1) = 4, E(1, 3) = E(3, 1) = 2, E(3, 3) = 5;
  Mat6 C;
  int flag = -1;
  CONDENSE(E, 3, 1, C, flag);
  EXPECT_EQ(flag, PILEMODEL_OK);
  EXPECT_DOUBLE_EQ(C(1, 1), 5.0 - 2.0 * 2.0 / 4.0);
  // A zero pivot coupled to another degree of freedom: the model fails.
  E.fill(0.0);
  E(1, 1) = 0, E(1, 2) = E(2, 1) = 1, E(2, 2) = 3;
  CONDENSE(E, 2, 1, C, flag);
  EXPECT_EQ(flag, PILEMODEL_FAILED);
  // A value that is not finite fails too.
  E.fill(0.0);
  E(1, 1) = 1, E(2, 2) = std::numeric_limits<double>::infinity(), E(1, 2) = E(2, 1) = 1;
  CONDENSE(E, 2, 1, C, flag);
  EXPECT_EQ(flag, PILEMODEL_FAILED);
}

// ---------------------------------------------------------------- one pile

class PileModel : public EqStiff {
 protected:
  Mat3 plane(int p = 1, int s = 0) {
    Mat3 K;
    std::string rec;
    flag = -1;
    PNODEWR2D(p, s, K, rec, flag);
    records = rec;
    return K;
  }
  Mat6 space(int p = 1, int s = 0) {
    Mat6 K;
    std::string rec;
    flag = -1;
    PILEKFEM(p, s, K, rec, flag);
    records = rec;
    return K;
  }
  int flag = -1;
  std::string records;
};

TEST_F(PileModel, OneElementOnAStiffTipSpringIsAProppedCantilever) {
  // EI = 3, L = 2, tip spring 1e12, no other spring: the head of a beam
  // whose far end is held laterally and free to rotate: 3 EI/L^3, 3 EI/L^2,
  // 3 EI/L.
  property(1, 1, 2.0, 3.0, 3.0);
  pile(1, 1, 0.0, 0.0, 100.0, 50.0);
  WRKARR.NODESPRK(1, 2) = 1.0e12;
  const Mat3 K = plane();
  ASSERT_EQ(flag, PILEMODEL_OK);
  EXPECT_NEAR(K(2, 2), 9.0 / 8.0, 1e-9);
  EXPECT_NEAR(std::abs(K(2, 3)), 9.0 / 4.0, 1e-9);
  EXPECT_NEAR(K(3, 3), 4.5, 1e-9);
  EXPECT_EQ(K(1, 1), 100.0);  // the pile-top axial stiffness, whatever the chain gives
  // In space both planes of bending give the same, and torsion is PTOPKTOR.
  ANLFLAGS.NDIM = 3;
  const Mat6 S = space();
  ASSERT_EQ(flag, PILEMODEL_OK);
  EXPECT_NEAR(S(2, 2), 9.0 / 8.0, 1e-9);
  EXPECT_NEAR(S(3, 3), 9.0 / 8.0, 1e-9);
  EXPECT_NEAR(S(5, 5), 4.5, 1e-9);
  EXPECT_NEAR(S(6, 6), 4.5, 1e-9);
  EXPECT_EQ(S(1, 1), 100.0);
  EXPECT_EQ(S(4, 4), 50.0);
}

TEST_F(PileModel, ALongPileOnSpringsApproachesTheSemiInfiniteBeam) {
  // EI = 1, k = 4: beta = (k / 4 EI)^(1/4) = 1; L = 20 (beta L = 20). Fixed
  // head: 4 EI beta^3, 2 EI beta^2, 2 EI beta; pinned: 2 EI beta^3. The
  // error falls as the elements are halved.
  double prev_err = 1e30;
  for (int N : {25, 50, 100, 200}) {
    property(1, N, 20.0 / N, 1.0, 1.0);
    pile(1, 1, 4.0, 0.0, 1.0, 1.0);
    PILEARR.ICONNZ(1) = 2;
    const Mat3 K = plane();
    ASSERT_EQ(flag, PILEMODEL_OK);
    const double err = std::max({std::abs(K(2, 2) - 4.0) / 4.0, std::abs(std::abs(K(2, 3)) - 2.0) / 2.0,
                                 std::abs(K(3, 3) - 2.0) / 2.0});
    EXPECT_LT(err, prev_err) << N;
    prev_err = err;
    PILEARR.ICONNZ(1) = 1;
    const Mat3 Kp = plane();
    EXPECT_NEAR(Kp(2, 2), 2.0, 2.0 * 4 * err + 1e-3) << N;
    EXPECT_EQ(Kp(3, 3), 0.0);
    EXPECT_EQ(Kp(2, 3), 0.0);
  }
  EXPECT_LT(prev_err, 0.005);
}

TEST_F(PileModel, HeadConnections) {
  property(1, 20, 0.5, 2.0, 2.0);
  pile(1, 1, 3.0, 0.0, 7.0, 1.0);
  const Mat3 fixed = plane();
  // Pinned: the rotation condensed out, its row and column zero.
  PILEARR.ICONNZ(1) = 1;
  const Mat3 pinned = plane();
  EXPECT_NEAR(pinned(2, 2), fixed(2, 2) - fixed(2, 3) * fixed(3, 2) / fixed(3, 3), 1e-12);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(pinned(i, 3), 0.0);
    EXPECT_EQ(pinned(3, i), 0.0);
  }
  // Code 3 without a spring is a pinned head.
  PILEARR.ICONNZ(1) = 3, PILEARR.SPRINGZ(1) = 0.0;
  const Mat3 nospring = plane();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(nospring(i, j), pinned(i, j));
  // An elastic spring g: towards the fixed head as g grows, the pinned as it falls.
  for (const auto& [g, target] :
       std::vector<std::pair<double, const Mat3*>>{{1e9, &fixed}, {1e-9, &pinned}}) {
    PILEARR.SPRINGZ(1) = g;
    const Mat3 K = plane();
    EXPECT_NEAR(K(2, 2), (*target)(2, 2), 1e-6 * std::abs(fixed(2, 2)));
    EXPECT_NEAR(K(3, 3), (*target)(3, 3), 1e-6 * std::abs(fixed(3, 3)));
  }
  // Any other code is a fixed head.
  for (int code : {0, 2, 4, -1}) {
    PILEARR.ICONNZ(1) = code;
    const Mat3 K = plane();
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(K(i, j), fixed(i, j));
  }
}

TEST_F(PileModel, SpacePinnedAboutZAndSprungAboutY) {
  // The second step (about y) changes only the w-theta_y entries of what the
  // first left.
  ANLFLAGS.NDIM = 3;
  property(1, 10, 1.0, 5.0, 3.0);
  pile(1, 1, 2.0, 0.0, 1.0, 1.0);
  PILEARR.ICONNZ(1) = 1;
  const Mat6 zonly = space();
  PILEARR.ICONNY(1) = 3, PILEARR.SPRINGY(1) = 4.0;
  const Mat6 K = space();
  ASSERT_EQ(flag, PILEMODEL_OK);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const bool wy = (i == 3 || i == 5) && (j == 3 || j == 5);
      if (!wy) {
        EXPECT_EQ(K(i, j), zonly(i, j)) << i << "," << j;
      }
    }
  const double lambda = zonly(5, 5) / 4.0 + 1.0;
  EXPECT_DOUBLE_EQ(K(5, 5), zonly(5, 5) / lambda);
  EXPECT_DOUBLE_EQ(K(3, 3), zonly(3, 3) - zonly(3, 5) * zonly(5, 3) / (4.0 * lambda));
  EXPECT_EQ(K(6, 6), 0.0);
}

TEST_F(PileModel, TheChainEqualsTheDenseSchurComplementOfTheAssembledPile) {
  // Three elements, four nodes, 12 degrees of freedom; rigidity varying with
  // depth (node j at node j - 1), springs and the axial-force terms on.
  property(1, 3, 1.5, 0.0, 0.0);
  auto& S = PILESECT;
  S.EIZTOP(1, 1) = 10.0, S.EIZBOT(1, 1) = 4.0;
  pile(1, 1, 2.0, 0.7, 3.0, 0.0);
  WRKARR.NODESPRK(1, 4) = 5.0;  // a stiffer tip
  const Mat3 K = plane(1, 1);
  ASSERT_EQ(flag, PILEMODEL_OK);

  // Assemble the chain with head dofs last: node order tip (4), 3, 2, head (1).
  const int N = 3;
  const double h = 1.5;
  std::vector<double> EI(N + 2);
  for (int j = 1; j <= N + 1; ++j) {
    const double x = (std::max(j - 1, 1) - 1) * h;  // node max(j-1, 1) below the head
    EI[j] = 10.0 + (4.0 - 10.0) * x / (N * h);
  }
  std::vector<std::vector<double>> A(12, std::vector<double>(12, 0.0));
  auto slot = [&](int node) { return (N + 1 - node) * 3; };  // node 4 -> 0, node 1 -> 9
  for (int i = 1; i <= N; ++i) {
    const int lower = N - i + 2, upper = N - i + 1;
    Mat12 E;
    BEAMCOLK2D(0.5 * (EI[upper] + EI[lower]), 1.0, h, 0.7, 1, E);
    const int at[6] = {slot(lower), slot(lower) + 1, slot(lower) + 2,
                       slot(upper), slot(upper) + 1, slot(upper) + 2};
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) A[at[r]][at[c]] += E(r + 1, c + 1);
  }
  for (int j = 1; j <= N + 1; ++j) A[slot(j) + 1][slot(j) + 1] += WRKARR.NODESPRK(1, j);
  const auto ref = schur(A, 12, 3);
  for (int i = 2; i <= 3; ++i)
    for (int j = 2; j <= 3; ++j) EXPECT_NEAR(K(i, j), ref[i - 1][j - 1], 1e-10 * std::abs(ref[i - 1][j - 1]));
  EXPECT_EQ(K(1, 2), 0.0);
}

TEST_F(PileModel, Failures) {
  // EI = 0 with the axial-force switch and a tip spring of exactly P/h: the
  // tip's lateral pivot is exactly 0 while its coupling P/10 is not.
  property(1, 4, 2.0, 0.0, 0.0);
  pile(1, 1, 0.0, 6.0, 1.0, 1.0);
  WRKARR.NODESPRK(1, 5) = 6.0 / 2.0;
  plane(1, 1);
  EXPECT_EQ(flag, PILEMODEL_FAILED);
  // A spring that is not finite.
  pile(1, 1, 1.0, 0.0, 1.0, 1.0);
  property(1, 4, 2.0, 1.0, 1.0);
  WRKARR.NODESPRK(1, 1) = std::numeric_limits<double>::infinity();
  plane(1, 0);
  EXPECT_EQ(flag, PILEMODEL_FAILED);
  // No rigidity, no springs, no axial force: lateral and rotational
  // degrees of freedom without stiffness are dropped, not a failure.
  property(1, 4, 2.0, 0.0, 0.0);
  pile(1, 1, 0.0, 0.0, 9.0, 1.0);
  const Mat3 K = plane(1, 0);
  EXPECT_EQ(flag, PILEMODEL_OK);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(K(i, j), i == 1 && j == 1 ? 9.0 : 0.0);
  // A pinned head whose rotation has no stiffness stays as it is.
  PILEARR.ICONNZ(1) = 1;
  plane(1, 0);
  EXPECT_EQ(flag, PILEMODEL_OK);
}

TEST_F(PileModel, RecordsOfTheCapPointsFile) {
  property(1, 2, 1.0, 1.0, 1.0);
  pile(1, 1, 2.0, 0.0, 250.0, 40.0);
  plane();
  // The pile line, PTOPKAX, then one spring per node (1, 2, 1 for k h = 2).
  const std::string expect = std::string("     PILE=    1     NNODES=    3\n") + seqio::list_text({250.0}) +
                             seqio::list_text({1.0}) + seqio::list_text({2.0}) + seqio::list_text({1.0});
  EXPECT_EQ(records, expect);
  ANLFLAGS.NDIM = 3;
  space();
  EXPECT_EQ(records.substr(records.find('\n') + 1, seqio::list_text({250.0, 40.0}).size()),
            seqio::list_text({250.0, 40.0}));
}

}  // namespace
}  // namespace klova
