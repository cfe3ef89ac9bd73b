// numstiff_test.cpp - the tangents by central differences of whole group
// evaluations: NUMSTIFF (the force vector with the reduction factors
// re-evaluated at every perturbed displacement) against the analytical
// tangent STIFF where the factors cannot change, the factors it leaves
// behind, its steps; NUMSTIFFP (the cap's passive resistance) against the
// derivative of the split between the lateral directions, the jump at zero
// lateral displacement, and the cap displacement of each evaluation; both
// with the same bits on any team size.
#include "group/numstiff.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "group/cappasv.hpp"
#include "group/fvec.hpp"
#include "group/headjac.hpp"
#include "group/redfac.hpp"
#include "group/stiff.hpp"
#include "model/workarrays.hpp"
#include "passive_fixture.hpp"

namespace klova {
namespace {

using passivetest::kHead;
using passivetest::PassiveModel;

Vec6 vec(std::initializer_list<double> v) {
  Vec6 u;
  int k = 0;
  for (double x : v) u(++k) = x;
  return u;
}

bool same_bits(const Mat6& a, const Mat6& b) {
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      if (std::bit_cast<std::uint64_t>(a(i, j)) != std::bit_cast<std::uint64_t>(b(i, j))) return false;
  return true;
}

// |A(i,j) - B(i,j)| <= tol sqrt(|B(i,i) B(j,j)|) for every entry: the
// translations and rotations weighed by their own stiffness.
void expect_close(const Mat6& A, const Mat6& B, double tol) {
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(A(i, j), B(i, j), tol * std::sqrt(std::fabs(B(i, i) * B(j, j)))) << i << "," << j;
}

// ---------------------------------------------------------------- NUMSTIFF

class NumStiff : public grouptest::GroupModel {
 protected:
  // n piles in soft clay on a 3-wide grid 36 apart (3 diameters), battered
  // and turned, with the factor tables of both directions.
  void clay_group(int n) {
    soft_clay(2000.0);
    beam(1, 30, 400.0, 12.0, 1.0e10);
    PILESECT.EIYTOP(1, 1) = PILESECT.EIYBOT(1, 1) = 4.0e9;
    for (int i = 1; i <= n; ++i) {
      const double a[] = {0.0, 45.0, 90.0, 200.0};
      const double b[] = {90.0, 80.0, 85.0};
      pile3d(i, 1, 2.0 * (i % 2), -36.0 + 36.0 * ((i - 1) % 3), -36.0 + 36.0 * ((i - 1) / 3), a[i % 4],
             b[i % 3], 30.0 * (i % 2), 1 + i % 2, 2);
      PILEARR.PMULTIN(i) = 0.9 - 0.05 * (i % 4);
      PILEARR.YMULTIN(i) = 1.0;
      PILEARR.PMULTZ(i) = 0.7 + 0.04 * (i % 5);
      PILEARR.YMULTZ(i) = 1.0;
    }
    axial_curve(2.0e5, n);
    torque_curve(3.0e8, n);
    prepare();
  }
  static Mat6 stiff_at(const Vec6& u, const Vec6& du, int it, int sw) {
    Mat6 K;
    int code = 0;
    STIFF(K, u, du, it, sw, code);
    EXPECT_EQ(code, 0);
    return K;
  }
};

TEST_F(NumStiff, FixedFactorsGiveTheAnalyticalTangent) {
  // KREDFAC 4: the factors come from the defined movement, whatever the cap
  // does, so NUMSTIFF is the derivative of FVEC with fixed factors: STIFF.
  clay_group(6);
  GRPSCAL.KREDFAC = 4;
  GRPSCAL.DEFMOVY = 1.0;
  GRPSCAL.DEFMOVZ = 0.5;
  const Vec6 u = vec({0.05, 0.3, -0.2, 0.001, 0.0015, -0.001});
  const Vec6 p = vec({1e4, 2e3, -1e3, 0, 0, 0});
  const Vec6 du = vec({1e-2, 1e-2, 1e-2, 1e-4, 1e-4, 1e-4});
  GFACTYZ(u, p, 11, 0);
  ASSERT_NE(PILEARR.PMULT(1), 1.0);
  const Mat6 Ks = stiff_at(u, du, 11, 0);
  Mat6 Kn;
  int code = 0;
  NUMSTIFF(Kn, u, du, p, 11, 0, 0, code);
  ASSERT_EQ(code, 0);
  expect_close(Kn, Ks, 1e-4);
}

TEST_F(NumStiff, RadialDirectionSeesNoChangeOfTheFactors) {
  // Along the lateral displacement itself the direction of movement, and so
  // the factors, do not change: NUMSTIFF n = STIFF n for that unit vector
  // n, with the estimated factors (KREDFAC 1) and the given ones (2).
  clay_group(6);
  const Vec6 u = vec({0.03, 0.25, -0.15, 0.0005, 0.001, -0.0008});
  const Vec6 p = vec({1e4, 2e3, -1e3, 0, 0, 0});
  const Vec6 du = vec({1e-2, 1e-2, 1e-2, 1e-4, 1e-4, 1e-4});
  const double len = std::hypot(u(2), u(3));
  const Vec6 n = vec({0.0, u(2) / len, u(3) / len, 0, 0, 0});
  for (const int kredfac : {1, 2}) {
    SCOPED_TRACE(::testing::Message() << "KREDFAC " << kredfac);
    GRPSCAL.KREDFAC = kredfac;
    if (kredfac == 1) check_reduction_estimate();
    GFACTYZ(u, p, 11, 0);
    const Mat6 Ks = stiff_at(u, du, 11, 0);
    Mat6 Kn;
    int code = 0;
    NUMSTIFF(Kn, u, du, p, 11, 0, 0, code);
    ASSERT_EQ(code, 0);
    Vec6 an, as;
    MATVEC6(an, Kn, n, 1);
    MATVEC6(as, Ks, n, 1);
    double norm = 0.0;
    for (int i = 1; i <= 6; ++i) norm = std::max(norm, std::fabs(as(i)));
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(an(i), as(i), 1e-4 * norm) << i;
    // Across the direction the factors turn, so the tangents differ.
    const Vec6 m = vec({0.0, -n(3), n(2), 0, 0, 0});
    MATVEC6(an, Kn, m, 1);
    MATVEC6(as, Ks, m, 1);
    EXPECT_GT(std::fabs(an(2) - as(2)) + std::fabs(an(3) - as(3)), 1e-3 * norm);
  }
}

TEST_F(NumStiff, LeavesTheFactorsOfTheUnperturbedDisplacement) {
  clay_group(6);
  GRPSCAL.KREDFAC = 1;
  check_reduction_estimate();
  const Vec6 p = vec({0, 0, 0, 0, 0, 0});
  // Lateral components near both axes too: the last evaluation moves only
  // the rotation about Z.
  for (const Vec6& u : {vec({0.03, 0.25, -0.15, 0.0, 0.0, 0.001}), vec({0.0, 0.0, 5e-12, 0.0, 0.0, 0.0}),
                        vec({0.0, -5e-12, 0.0, 0.0, 0.0, 0.0})}) {
    SCOPED_TRACE(::testing::Message() << "u " << u(2) << " " << u(3));
    GFACTYZ(u, p, 1, 0);
    double pm[7], ym[7], pz[7], py[7];
    for (int i = 1; i <= 6; ++i) {
      pm[i] = PILEARR.PMULT(i);
      ym[i] = PILEARR.YMULT(i);
      pz[i] = PILEARR.PMULTZ(i);
      py[i] = PILEARR.PMULTIN(i);
    }
    Mat6 K;
    int code = 0;
    NUMSTIFF(K, u, Vec6{}, p, 1, 0, 0, code);
    ASSERT_EQ(code, 0);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(PILEARR.PMULT(i), pm[i]) << i;
      EXPECT_EQ(PILEARR.YMULT(i), ym[i]) << i;
      EXPECT_EQ(PILEARR.PMULTZ(i), pz[i]) << i;
      EXPECT_EQ(PILEARR.PMULTIN(i), py[i]) << i;
    }
  }
}

TEST_F(NumStiff, StepsOfTheTable) {
  // Without reduction factors each column is the plain difference quotient
  // of FVEC at the steps of the table (the pile analyses keep no state here,
  // so the columns can be formed on their own).
  clay_group(3);
  GRPSCAL.KREDFAC = 0;
  const Vec6 u = vec({0.02, 0.2, 0.1, 0.0005, 0.0, 0.001});
  struct Case {
    const char* what;
    int it, sw;
    Vec6 du;
    double h, r;
  };
  const double h0 = 1.0000000116860974E-7, small = h0 * 9.999999747378752E-5;
  const Case cases[] = {
      {"third iteration after (2e-5, 0..)", 3, 0, vec({2.0e-5, 0, 0, 0, 0, 0}), h0, 9.999999640722308E-14},
      {"first iteration", 1, 0, vec({1, 1, 1, 1, 1, 1}), small, 9.999999864239723E-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mat6 K;
    int code = 0;
    NUMSTIFF(K, u, c.du, Vec6{}, c.it, c.sw, 0, code);
    ASSERT_EQ(code, 0);
    for (const int j : {2, 6}) {
      const double s = j <= 3 ? c.h : c.r;
      Vec6 w = u, Fp, Fm;
      w(j) = u(j) + s;
      FVEC(Fp, w, code);
      w(j) = u(j) - s;
      FVEC(Fm, w, code);
      for (int i = 1; i <= 6; ++i) EXPECT_EQ(K(i, j), (Fp(i) - Fm(i)) / s * 0.5) << i << "," << j;
    }
  }
}

TEST_F(NumStiff, SameBitsOnAnyTeamSize) {
  clay_group(6);
  GRPSCAL.KREDFAC = 1;
  check_reduction_estimate();
  const Vec6 u = vec({0.03, 0.25, -0.15, 0.0005, 0.001, -0.0008});
  const Vec6 p{}, du = vec({1e-2, 1e-2, 1e-2, 1e-4, 1e-4, 1e-4});
  Mat6 K1;
  int code = 0;
  RUNOPTS.NTHRUSER = 1;
  NUMSTIFF(K1, u, du, p, 11, 0, 0, code);
  ASSERT_EQ(code, 0);
  for (int team : {2, 8}) {
    SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team);
    RUNOPTS.NTHRUSER = team;
    Mat6 K;
    NUMSTIFF(K, u, du, p, 11, 0, 0, code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(same_bits(K, K1));
  }
}

// ---------------------------------------------------------------- NUMSTIFFP

class NumStiffP : public PassiveModel {};

TEST_F(NumStiffP, DerivativeOfTheSplitBetweenTheDirections) {
  // A constant recorded resistance: R and M fixed, so only the ratio split
  // moves. With a = u(2), b = u(3) > 0: F(2) = -R a/(a+b), F(3) = -R b/(a+b),
  // F(5) = -M b/(a+b), F(6) = M a/(a+b).
  flat_curves(500.0);
  piles(3, -4.0);
  const double R = 1.875 * 500.0;
  const double M = 3.0 * ((1.5 - kHead) * 500.0 / 4.0 + 0.5 * 0.75 * 500.0 * (1.0 - kHead));
  const double a = 0.3, b = 0.1, s2 = (a + b) * (a + b);
  const Vec6 u = vec({0.02, a, b, 0.001, -0.002, 0.0005});
  Mat6 K;
  int code = 0;
  NUMSTIFFP(K, u, Vec6{}, 1, 1, code);
  ASSERT_EQ(code, 0);
  Mat6 E;
  E(2, 2) = -R * b / s2;
  E(2, 3) = R * a / s2;
  E(3, 2) = R * b / s2;
  E(3, 3) = -R * a / s2;
  E(5, 2) = M * b / s2;
  E(5, 3) = -M * a / s2;
  E(6, 2) = M * b / s2;
  E(6, 3) = -M * a / s2;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) {
      if (j == 2 || j == 3)
        EXPECT_NEAR(K(i, j), E(i, j), 1e-6 * R * kHead / s2) << i << "," << j;
      else
        EXPECT_EQ(K(i, j), 0.0) << i << "," << j;
    }
}

TEST_F(NumStiffP, JumpAcrossZeroLateralDisplacement) {
  // At rest laterally the force switches sign between u(2) + h and u(2) - h:
  // column 2 receives -R/h (M/h in row 6), column 3 likewise, as the plane
  // term does: with h = 1e-7 in, ten million times the resultant.
  flat_curves(500.0);
  piles(3, -4.0);
  const double R = 1.875 * 500.0;
  const double M = 3.0 * ((1.5 - kHead) * 500.0 / 4.0 + 0.5 * 0.75 * 500.0 * (1.0 - kHead));
  Mat6 K;
  int code = 0;
  const double h = 1.0000000116860974E-7;  // switch 1: h0
  NUMSTIFFP(K, vec({0.01, 0, 0, 0.001, 0, 0}), Vec6{}, 1, 1, code);
  ASSERT_EQ(code, 0);
  EXPECT_NEAR(K(2, 2), -R / h, 1e-12 * R / h);
  EXPECT_NEAR(K(6, 2), M / h, 1e-12 * std::fabs(M) / h);
  EXPECT_NEAR(K(3, 3), -R / h, 1e-12 * R / h);
  EXPECT_NEAR(K(5, 3), -M / h, 1e-12 * std::fabs(M) / h);
  for (int i : {1, 4}) EXPECT_EQ(K(i, 2), 0.0);
  for (int j : {1, 4, 5, 6})
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(K(i, j), 0.0) << i << "," << j;
}

TEST_F(NumStiffP, EachEvaluationReadsItsOwnCapDisplacement) {
  // Rising user curves, p = 100 rho on the first segment (rho the lateral
  // cap displacement), ground 2 above X = 0: R = 100 rho. The rotation about
  // X moves no lateral cap displacement, so column 4 is zero; columns 2 and
  // 3 carry the change of R with rho. Stored after the evaluation, the cap
  // displacement of the u(3) - h state would reach the u(4) evaluations.
  rising_curves();
  piles(3, -2.0);
  const double a = 0.3, b = 0.4, rho = 0.5, s = a + b;
  const double z = kHead;
  const Vec6 u = vec({0.0, a, b, 0.0, 0.0, 0.0});
  Mat6 K;
  int code = 0;
  NUMSTIFFP(K, u, Vec6{}, 5, 1, code);
  ASSERT_EQ(code, 0);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(K(i, 4), 0.0) << i;
  // F(2) = -R a / s, R = 100 rho (M = R (2/3 - z)).
  const double R = 100.0 * rho;
  const double dF2da = -100.0 * (a / rho) * a / s - R * b / (s * s);
  const double dF2db = -100.0 * (b / rho) * a / s + R * a / (s * s);
  const double dF6da = -(2.0 / 3.0 - z) * dF2da;
  EXPECT_NEAR(K(2, 2), dF2da, 1e-6 * 100.0);
  EXPECT_NEAR(K(2, 3), dF2db, 1e-6 * 100.0);
  EXPECT_NEAR(K(6, 2), dF6da, 1e-6 * 100.0 * z);
}

TEST_F(NumStiffP, SameBitsOnAnyTeamSize) {
  rising_curves();
  piles(5, -4.0);
  const Vec6 u = vec({0.01, 0.3, -0.2, 0.001, 0.0, 0.0});
  Mat6 K1;
  int code = 0;
  RUNOPTS.NTHRUSER = 1;
  NUMSTIFFP(K1, u, Vec6{}, 5, 0, code);
  ASSERT_EQ(code, 0);
  for (int team : {2, 8}) {
    SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team);
    RUNOPTS.NTHRUSER = team;
    Mat6 K;
    NUMSTIFFP(K, u, Vec6{}, 5, 0, code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(same_bits(K, K1));
  }
}

}  // namespace
}  // namespace klova
