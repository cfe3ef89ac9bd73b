// fvec_test.cpp - the group force vector in the plane and in space: the same
// bits on any team size, rows standing for several piles, a symmetric
// positive stiffness on linear soil, the run code of the lowest failing
// row whatever the thread timing, and the region's time accounts.
#include "group/fvec.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/matvec.hpp"
#include "core/setthrds.hpp"
#include "group/pilehead.hpp"
#include "group/piletran.hpp"
#include "group_fixture.hpp"

namespace klova {
namespace {

using grouptest::GroupModel;

template <class V>
bool same_bits(const V& a, const V& b, int n) {
  for (int k = 1; k <= n; ++k)
    if (std::bit_cast<std::uint64_t>(a(k)) != std::bit_cast<std::uint64_t>(b(k))) return false;
  return true;
}

// The team sizes tried: one thread, two, eight (more than this machine may
// have: the rule then takes the processors), and the automatic rule.
constexpr int kTeams[] = {1, 2, 8, 3, 0};

class FvecPlane : public GroupModel {
 protected:
  // Soft clay around two pile properties (50 increments each), and `rows`
  // rows that differ in every value the transfer reads: head depth and
  // position, batter both ways, pile count, head connection.
  void clay_group(int rows) {
    soft_clay(2000.0);
    beam(1, 50, 400.0, 12.0, 1.0e10);
    beam(2, 40, 300.0, 16.0, 3.0e10);
    for (int i = 1; i <= rows; ++i) {
      const double psi[] = {-15.0, -7.0, 0.0, 5.0, 12.0};
      row2d(i, 1 + i % 2, 4.0 * (i % 3), -100.0 + 7.3 * i, psi[i % 5], 1.0 + i % 5, 1 + i % 2);
    }
    axial_curve(2.0e5, rows);
    prepare();
  }
  static Vec3 cap(double a, double b, double c) {
    Vec3 u;
    u(1) = a, u(2) = b, u(3) = c;
    return u;
  }
  // The rows evaluated one by one on this thread and added in row order.
  static Vec3 serial_sum(const Vec3& u) {
    Vec3 F;
    for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
      Vec3 row;
      int c = 0;
      PILEHEAD2D(i, u, row, c);
      if (c == 0)
        for (int k = 1; k <= 3; ++k) F(k) += row(k);
    }
    return F;
  }
};

TEST_F(FvecPlane, SameBitsOnAnyTeamSize) {
  clay_group(60);
  const Vec3 u = cap(0.05, 0.5, 0.002);
  const int procs = omp_get_num_procs();

  RUNOPTS.NTHRUSER = 1;
  Vec3 F1;
  int code = 0;
  FVEC2D(F1, u, code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
  ASSERT_NE(F1(2), 0.0);
  EXPECT_TRUE(same_bits(F1, serial_sum(u), 3)) << "the rows added in row order";

  for (int team : kTeams) {
    SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team);
    RUNOPTS.NTHRUSER = team;
    RUNOPTS.NTHRUSED(1) = 0;
    Vec3 F;
    F.fill(-1.0);
    FVEC2D(F, u, code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(same_bits(F, F1, 3)) << F(1) << " " << F(2) << " " << F(3);
    // The rule on the processors, capped by the team size the process was given.
    const int expect = std::min(
        team == 0 ? std::max(1, procs > 3 ? procs - 2 : procs - 1) : std::min(team, procs), thread_ceiling());
    EXPECT_EQ(RUNOPTS.NTHRUSED(1), expect);
    EXPECT_EQ(omp_get_max_threads(), expect);
  }
}

TEST_F(FvecPlane, RowOfNPilesCountsNTimes) {
  // A battered row off the origin, alone: standing for 4 piles it gives
  // exactly 4 times its single pile. Split into a row of 3 and an identical
  // row of 1 it gives the same to rounding.
  soft_clay(2000.0);
  beam(1, 50, 400.0, 12.0, 1.0e10);
  row2d(1, 1, 3.0, 25.0, 9.0, 1.0, 2);
  axial_curve(2.0e5, 2);
  prepare();
  const Vec3 u = cap(0.02, 0.4, -0.003);
  Vec3 F1, F4, F31;
  int code = 0;
  FVEC2D(F1, u, code);
  PILEARR.NPILEROW(1) = 4.0;
  FVEC2D(F4, u, code);
  PILEARR.NPILEROW(1) = 3.0;
  row2d(2, 1, 3.0, 25.0, 9.0, 1.0, 2);
  FVEC2D(F31, u, code);
  ASSERT_EQ(code, 0);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_NE(F1(k), 0.0) << k;
    EXPECT_EQ(F4(k), 4.0 * F1(k)) << k;
    EXPECT_DOUBLE_EQ(F31(k), 4.0 * F1(k)) << k;
    EXPECT_EQ(PILEARR.HEADFORCE(1, k, 1), 3.0 * F1(k)) << k;  // each row keeps its own share
    EXPECT_EQ(PILEARR.HEADFORCE(2, k, 1), F1(k)) << k;
  }
}

TEST_F(FvecPlane, StiffnessOnLinearSoilIsSymmetricAndPositive) {
  // On linear springs and a linear axial curve F is linear in u, and its
  // matrix K(:, j) = F(d e_j) / d is the group's stiffness: symmetric
  // (reciprocity) and positive definite. A transfer used the wrong way
  // round (T for T') breaks the symmetry of battered rows off the origin.
  elastic_soil(2000.0, 100.0);
  beam(1, 100, 600.0, 12.0, 1.0e10);
  row2d(1, 1, 0.0, -60.0, -12.0, 2.0, 2);
  row2d(2, 1, 5.0, 0.0, 0.0, 1.0, 1);
  row2d(3, 1, 2.0, 45.0, 15.0, 3.0, 2);
  axial_curve(4.0e5, 3);
  prepare();
  const double step[3] = {1.0e-3, 1.0e-2, 1.0e-4};
  double K[3][3];
  for (int j = 0; j < 3; ++j) {
    Vec3 u, F;
    u(j + 1) = step[j];
    int code = 0;
    FVEC2D(F, u, code);
    ASSERT_EQ(code, 0);
    for (int i = 0; i < 3; ++i) K[i][j] = F(i + 1) / step[j];
  }
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      const double scale = std::sqrt(K[i][i] * K[j][j]);
      EXPECT_NEAR(K[i][j], K[j][i], 2e-3 * scale) << i + 1 << "," << j + 1;
    }
  // Leading minors positive.
  const double m2 = K[0][0] * K[1][1] - K[0][1] * K[1][0];
  const double m3 = K[0][0] * (K[1][1] * K[2][2] - K[1][2] * K[2][1]) -
                    K[0][1] * (K[1][0] * K[2][2] - K[1][2] * K[2][0]) +
                    K[0][2] * (K[1][0] * K[2][1] - K[1][1] * K[2][0]);
  EXPECT_GT(K[0][0], 0.0);
  EXPECT_GT(m2, 0.0);
  EXPECT_GT(m3, 0.0);
}

// Three piles in two clay layers whose strength profile covers only the
// upper one: property 1 (200) stays in it, property 2 (400) reaches the
// lower layer, where the cohesion lookup fails, property 3 (700) reaches
// below the deepest layer, which the node set-up refuses (13).
class FvecCodes : public FvecPlane {
 protected:
  void two_layers() { failing_layers(); }
  // Rows 1..n of the properties given, side by side along Y.
  void rows(std::initializer_list<int> props) {
    int i = 0;
    for (int p : props) {
      ++i;
      row2d(i, p, 0.0, 30.0 * i, 0.0, 1.0, 2);
    }
    GRPSCAL.NGROUP = i;
    prepare();
  }
};

TEST_F(FvecCodes, LowestFailingRowKeepsItsCode) {
  two_layers();
  const Vec3 u = cap(0.0, 0.3, 0.0);
  // The code each failing pile gives on its own.
  rows({2});
  Vec3 F;
  int lookup = 0;
  FVEC2D(F, u, lookup);
  ASSERT_NE(lookup, 0);
  ASSERT_NE(lookup, 13);
  rows({3});
  int below = 0;
  FVEC2D(F, u, below);
  ASSERT_EQ(below, 13);

  struct Case {
    std::initializer_list<int> props;
    int code;
  };
  for (const Case& c : {Case{{1, 3, 1, 2, 1, 1, 1, 1}, 13}, Case{{1, 2, 1, 3, 1, 1, 1, 1}, lookup},
                        Case{{1, 1, 1, 1, 1, 1, 3, 2}, 13}, Case{{1, 1, 1, 1, 1, 1, 2, 3}, lookup}}) {
    rows(c.props);
    for (int team : {1, 2, 8}) {
      SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team << " expect " << c.code);
      RUNOPTS.NTHRUSER = team;
      for (int rep = 0; rep < 3; ++rep) {
        int code = 0;
        FVEC2D(F, u, code);
        EXPECT_EQ(code, c.code);
        // The failing rows add nothing; the others add their forces.
        int i = 0;
        for (int p : c.props) {
          ++i;
          if (p != 1) {
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(PILEARR.HEADFORCE(i, k, 1), 0.0) << "row " << i;
          }
        }
        const Vec3 serial = serial_sum(u);
        EXPECT_TRUE(same_bits(F, serial, 3));
        EXPECT_NE(F(2), 0.0);
      }
    }
  }
}

TEST_F(FvecCodes, CodeOnEntryStaysAndAddsNothing) {
  two_layers();
  rows({1, 1, 3});
  const Vec3 u = cap(0.0, 0.3, 0.0);
  Vec3 F;
  F.fill(5.0);
  int code = 4;  // a stop request, say, already set
  FVEC2D(F, u, code);
  EXPECT_EQ(code, 4);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(F(k), 0.0);
}

TEST_F(FvecPlane, NoRowsGiveZeroOnOneThread) {
  GRPSCAL.NGROUP = 0;
  Vec3 F, u = cap(1.0, 1.0, 1.0);
  F.fill(3.0);
  int code = 0;
  FVEC2D(F, u, code);
  EXPECT_EQ(code, 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(F(k), 0.0);
  EXPECT_EQ(omp_get_max_threads(), 1);
  Vec6 F6, u6;
  F6.fill(3.0);
  ANLFLAGS.NDIM = 3;
  FVEC(F6, u6, code);
  EXPECT_EQ(code, 0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(F6(k), 0.0);
  EXPECT_EQ(omp_get_max_threads(), 1);
}

TEST_F(FvecPlane, RegionTimeGoesToSolverOrReportAccount) {
  // The plane loop of a result pass is report time; the space loop is always
  // solver time.
  clay_group(4);
  const Vec3 u = cap(0.01, 0.2, 0.0);
  Vec3 F;
  int code = 0;
  RUNOPTS.TPARSOLV = RUNOPTS.TPARREP = 0.0;
  FVEC2D(F, u, code);
  EXPECT_GT(RUNOPTS.TPARSOLV, 0.0);
  EXPECT_EQ(RUNOPTS.TPARREP, 0.0);
  const double solv = RUNOPTS.TPARSOLV;
  ANLFLAGS.IRESPASS = 2;  // the equivalent-stiffness pass: stores per-pile values only
  FVEC2D(F, u, code);
  EXPECT_EQ(RUNOPTS.TPARSOLV, solv);
  EXPECT_GT(RUNOPTS.TPARREP, 0.0);
  ASSERT_EQ(code, 0);

  ANLFLAGS.IRESPASS = 0;
  renew_block(PILESECT);
  soft_clay(2000.0);
  beam(1, 20, 300.0, 12.0, 1.0e10);
  for (int i = 1; i <= 3; ++i) pile3d(i, 1, 0.0, 20.0 * i, 0.0, 0.0, 90.0, 0.0, 2, 2);
  GRPSCAL.NGROUP = 3;
  prepare();
  RUNOPTS.TPARSOLV = RUNOPTS.TPARREP = 0.0;
  ANLFLAGS.IRESPASS = 2;
  Vec6 F6, u6;
  u6(2) = 0.1;
  FVEC(F6, u6, code);
  ASSERT_EQ(code, 0);
  EXPECT_GT(RUNOPTS.TPARSOLV, 0.0);
  EXPECT_EQ(RUNOPTS.TPARREP, 0.0);
  ANLFLAGS.IRESPASS = 0;
}

// ---------------------------------------------------------------- space

class FvecSpace : public GroupModel {
 protected:
  void clay_group(int n) { space_clay_group(n); }
  static Vec6 cap(std::initializer_list<double> v) {
    Vec6 u;
    int k = 0;
    for (double x : v) u(++k) = x;
    return u;
  }
  static Vec6 serial_sum(const Vec6& u) {
    Vec6 F;
    for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
      Mat6 A, B, C, D;
      PILETRAN(i, A, B, C, D);
      Vec6 d, P, row;
      MATVEC6(d, B, u, 1);
      int c = 0;
      PILEHEAD(i, P, d, c);
      MATVEC6(row, A, P, 1);
      if (c == 0)
        for (int k = 1; k <= 6; ++k) F(k) += row(k);
    }
    return F;
  }
};

TEST_F(FvecSpace, SameBitsOnAnyTeamSize) {
  clay_group(40);
  const Vec6 u = cap({0.05, 0.3, -0.2, 0.001, 0.002, -0.0015});
  RUNOPTS.NTHRUSER = 1;
  Vec6 F1;
  int code = 0;
  FVEC(F1, u, code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
  EXPECT_TRUE(same_bits(F1, serial_sum(u), 6)) << "the rows added in row order";
  for (int team : kTeams) {
    SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team);
    RUNOPTS.NTHRUSER = team;
    Vec6 F;
    FVEC(F, u, code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(same_bits(F, F1, 6));
  }
}

TEST_F(FvecSpace, StiffnessOnLinearSoilIsSymmetricAndPositive) {
  // The space vector is what the piles apply to the cap: K = -dF/du is the
  // group's stiffness, symmetric and positive definite on linear soil with
  // linear axial and torque curves. Three piles off the origin, battered and
  // turned, so every transfer matrix enters.
  elastic_soil(2000.0, 100.0);
  beam(1, 100, 600.0, 12.0, 1.0e10);
  PILESECT.EIYTOP(1, 1) = PILESECT.EIYBOT(1, 1) = 5.0e9;
  pile3d(1, 1, 0.0, -50.0, 20.0, 30.0, 80.0, 20.0, 2, 2);
  pile3d(2, 1, 3.0, 40.0, -30.0, 200.0, 75.0, 0.0, 2, 2);
  pile3d(3, 1, 1.0, 10.0, 60.0, 0.0, 90.0, 45.0, 2, 2);
  axial_curve(4.0e5, 3);
  torque_curve(5.0e7, 3);
  prepare();
  const double step[6] = {1e-3, 1e-2, 1e-2, 1e-4, 1e-4, 1e-4};
  double K[6][6];
  for (int j = 0; j < 6; ++j) {
    Vec6 u, F;
    u(j + 1) = step[j];
    int code = 0;
    FVEC(F, u, code);
    ASSERT_EQ(code, 0);
    for (int i = 0; i < 6; ++i) K[i][j] = -F(i + 1) / step[j];
  }
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j) {
      const double scale = std::sqrt(K[i][i] * K[j][j]);
      EXPECT_NEAR(K[i][j], K[j][i], 2e-3 * scale) << i + 1 << "," << j + 1;
    }
  // Positive definite: a Cholesky factorisation runs to the end.
  double L[6][6] = {};
  for (int j = 0; j < 6; ++j) {
    double d = K[j][j];
    for (int k = 0; k < j; ++k) d -= L[j][k] * L[j][k];
    ASSERT_GT(d, 0.0) << "pivot " << j + 1;
    L[j][j] = std::sqrt(d);
    for (int i = j + 1; i < 6; ++i) {
      double s = 0.5 * (K[i][j] + K[j][i]);
      for (int k = 0; k < j; ++k) s -= L[i][k] * L[j][k];
      L[i][j] = s / L[j][j];
    }
  }
}

TEST_F(FvecSpace, LowestFailingPileKeepsItsCode) {
  failing_layers();
  const Vec6 u = cap({0.0, 0.3, 0.1, 0.0, 0.0, 0.0});
  const auto piles = vertical_piles;
  Vec6 F;
  piles({2});
  int lookup = 0;
  FVEC(F, u, lookup);
  ASSERT_NE(lookup, 0);
  ASSERT_NE(lookup, 3);
  piles({3});
  int below = 0;
  FVEC(F, u, below);
  ASSERT_EQ(below, 3);
  struct Case {
    std::initializer_list<int> props;
    int code;
  };
  for (const Case& c : {Case{{1, 3, 1, 2, 1, 1, 1, 1}, 3}, Case{{1, 1, 1, 1, 1, 1, 2, 3}, lookup}}) {
    piles(c.props);
    for (int team : {1, 2, 8}) {
      SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team << " expect " << c.code);
      RUNOPTS.NTHRUSER = team;
      int code = 0;
      FVEC(F, u, code);
      EXPECT_EQ(code, c.code);
      EXPECT_TRUE(same_bits(F, serial_sum(u), 6));
      EXPECT_NE(F(2), 0.0);
    }
  }
}

}  // namespace
}  // namespace klova
