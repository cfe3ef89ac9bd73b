// stiff_test.cpp - the tangent stiffness of the space group (STIFF) and the
// head stiffness of one pile (PILESTIF): the difference steps of every space
// tangent, the carry of a head stiffness to the cap origin, closed forms on
// a linear group, the tangent against central differences of the force
// vector on soft clay, the same bits on any team size, the run code of the
// lowest failing pile, the time accounts, and PILESTIF on the calling thread.
#include "core/setthrds.hpp"
#include "group/stiff.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "core/matvec.hpp"
#include "group/fvec.hpp"
#include "group/headjac.hpp"
#include "group/pilehead.hpp"
#include "group/piletran.hpp"
#include "group_fixture.hpp"

namespace klova {
namespace {

using grouptest::GroupModel;

bool same_bits(const Mat6& a, const Mat6& b) {
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      if (std::bit_cast<std::uint64_t>(a(i, j)) != std::bit_cast<std::uint64_t>(b(i, j))) return false;
  return true;
}

Vec6 vec(std::initializer_list<double> v) {
  Vec6 u;
  int k = 0;
  for (double x : v) u(++k) = x;
  return u;
}

// ---------------------------------------------------------------- steps

// The steps as the tangents print them, each value written out in full.
constexpr double kH0 = 1.0000000116860974E-7;     // 1.0E-7 single precision (inch)
constexpr double kH0SI = 2.539999998986295E-9;    // 1.0E-7 x 0.0254, both single precision (metre)
constexpr double kShrink = 9.999999747378752E-5;  // 1.0E-4 single precision
constexpr double kRot = 9.999999864239723E-12;
constexpr double kRotSmall = 9.999999640722308E-14;
constexpr double kRotLimit = 9.999999864239723E-10;

TEST(TangentSteps, TheStepsOfTheTable) {
  struct Case {
    const char* what;
    int iunsys, it, sw;
    Vec6 du;
    double h, r;
  };
  const Vec6 none{};
  const Vec6 big = vec({1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
  const Case cases[] = {
      {"first iteration", 1, 1, 0, big, kH0 * kShrink, kRot},
      {"second iteration", 1, 2, 0, big, kH0 * kShrink, kRot},
      {"third, increment (2e-5, 0..)", 1, 3, 0, vec({2.0e-5, 0, 0, 0, 0, 0}), kH0, kRotSmall},
      {"third, zero increment", 1, 3, 0, none, kH0 * kShrink, kRotSmall},
      {"later, large increment", 1, 7, 0, big, kH0, kRot},
      {"switch 1, first iteration", 1, 1, 1, none, kH0, kRot},
      {"switch 1, zero increment", 1, 9, 1, none, kH0, kRot},
      {"SI, first iteration", 2, 1, 0, big, kH0SI * kShrink, kRot},
      {"SI, switch 1", 2, 1, 1, none, kH0SI, kRot},
      {"SI, third, large increment", 2, 3, 0, big, kH0SI, kRot},
      // At a threshold the strict tests keep the larger step.
      {"translation norm at 100 h0", 1, 3, 0, vec({0.0, 100.0 * kH0, 0, 0, 0, 0}), kH0, kRotSmall},
      {"rotation norm at the limit", 1, 3, 0, vec({0, 0, 0, 0, 0, kRotLimit}), kH0 * kShrink, kRot},
      {"open unit system: inches", 3, 1, 1, none, kH0, kRot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GRPSCAL.IUNSYS = c.iunsys;
    double h = -1.0, r = -1.0;
    tangent_steps(c.du, c.it, c.sw, h, r);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(r, c.r);
  }
  // The widened constants are what the printed values say.
  EXPECT_EQ(kH0, static_cast<double>(1.0e-7f));
  EXPECT_EQ(kH0SI, static_cast<double>(1.0e-7f) * static_cast<double>(0.0254f));
  GRPSCAL.IUNSYS = 1;
}

// ---------------------------------------------------------------- group models

class StiffSpace : public GroupModel {
 protected:
  // n piles in soft clay, battered and turned every way (the force
  // vector's group).
  static void clay_group(int n) { space_clay_group(n); }
};

TEST_F(StiffSpace, HeadAtTheOriginKeepsItsHeadStiffness) {
  // One battered, turned pile with its head at the origin: A = B = I, so
  // the group tangent is the pile's head stiffness, bit for bit.
  soft_clay(2000.0);
  beam(1, 40, 400.0, 12.0, 1.0e10);
  pile3d(1, 1, 0.0, 0.0, 0.0, 45.0, 80.0, 30.0, 2, 2);
  axial_curve(2.0e5, 1);
  torque_curve(3.0e8, 1);
  prepare();
  const Vec6 u = vec({0.02, 0.3, -0.2, 0.001, 0.002, -0.001});
  const Vec6 du = vec({1e-3, 1e-3, 1e-3, 1e-5, 1e-5, 1e-5});
  Mat6 K, Kh;
  int code = 0;
  STIFF(K, u, du, 3, 0, code);
  ASSERT_EQ(code, 0);
  PILESTIF(1, Kh, u, du, 3, 0, code);
  ASSERT_EQ(code, 0);
  ASSERT_NE(Kh(2, 2), 0.0);
  EXPECT_TRUE(same_bits(K, Kh));
}

TEST_F(StiffSpace, OffTheOriginTheHeadStiffnessIsCarriedByTheTransfer) {
  // Two routes for a pile off the origin: STIFF against A Kh B formed here
  // from PILETRAN and PILESTIF at the head displacements B u.
  clay_group(1);
  pile3d(1, 1, 3.0, 40.0, -30.0, 200.0, 75.0, 20.0, 2, 2);
  prepare();
  const Vec6 u = vec({0.01, 0.2, 0.1, 0.0005, -0.001, 0.002});
  const Vec6 du{};
  Mat6 K, Kh, A, B, C, D;
  int code = 0;
  STIFF(K, u, du, 1, 1, code);
  PILETRAN(1, A, B, C, D);
  Vec6 d;
  MATVEC6(d, B, u, 1);
  PILESTIF(1, Kh, d, du, 1, 1, code);
  ASSERT_EQ(code, 0);
  double scale = 0.0;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) {
      double v = 0.0;
      for (int k = 1; k <= 6; ++k)
        for (int m = 1; m <= 6; ++m) v += A(i, k) * Kh(k, m) * B(m, j);
      scale = std::max(scale, std::fabs(v));
      EXPECT_NEAR(K(i, j), v, 1e-11 * std::sqrt(std::fabs(K(i, i) * K(j, j))) + 1e-300) << i << "," << j;
    }
  EXPECT_GT(scale, 0.0);
  // The row of the pile is what was summed.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(PILEARR.HEADSTIFF(1, i, j), K(i, j));
}

TEST_F(StiffSpace, ClosedFormsOfVerticalPinnedPilesOnAxialSprings) {
  // Vertical piles with pinned heads at X = 0 on linear axial curves of
  // slope k, factors a: at u = 0 the axial springs alone give the entries
  // below (a pinned head carries no moment and no torque, and a lateral
  // head shear has no arm at X = 0). The force is what the piles apply to
  // the cap: pushing the cap down (u(1) > 0) is resisted, -a k.
  elastic_soil(2000.0, 100.0);
  beam(1, 50, 300.0, 12.0, 1.0e10);
  struct Pile {
    double y, z, a;
  };
  const Pile piles[] = {
      {0.0, 0.0, 1.0}, {0.0, 2.0, 1.0}, {-36.0, 24.0, 0.5}, {48.0, -60.0, 1.5}, {30.0, 30.0, 2.0}};
  const double k = 2.5e5;
  // First the single pile at (0, 2, 0), then all five.
  for (const int count : {1, 5}) {
    SCOPED_TRACE(::testing::Message() << count << " piles");
    GRPSCAL.NGROUP = 0;
    double s1 = 0, sy = 0, sz = 0, syy = 0, szz = 0, syz = 0;
    for (int i = 1; i <= count; ++i) {
      const Pile& p = count == 1 ? piles[1] : piles[i - 1];
      pile3d(i, 1, 0.0, p.y, p.z, 0.0, 90.0, 0.0, 1, 1);
      PILEARR.AXLFACT(i) = p.a;
      s1 += p.a * k;
      sy += p.a * k * p.y;
      sz += p.a * k * p.z;
      syy += p.a * k * p.y * p.y;
      szz += p.a * k * p.z * p.z;
      syz += p.a * k * p.y * p.z;
    }
    axial_curve(k, count);
    prepare();
    Mat6 K;
    const Vec6 u{}, du{};
    int code = 0;
    STIFF(K, u, du, 1, 1, code);
    ASSERT_EQ(code, 0);
    struct Entry {
      int r, c;
      double v;
    };
    const Entry entries[] = {{1, 1, -s1},  {1, 5, -sz},  {5, 1, -sz}, {1, 6, sy}, {6, 1, sy},
                             {5, 5, -szz}, {6, 6, -syy}, {5, 6, syz}, {6, 5, syz}};
    for (const Entry& e : entries) {
      const double tol = 1e-6 * std::max({std::fabs(e.v), s1, 1e-300});
      EXPECT_NEAR(K(e.r, e.c), e.v, tol) << e.r << "," << e.c;
    }
    // No coupling of the axial force with the lateral translations or the
    // twist at rest.
    for (int c : {2, 3, 4}) EXPECT_NEAR(K(1, c), 0.0, 1e-6 * s1) << "1," << c;
  }
}

TEST_F(StiffSpace, AxialHeadStiffnessAloneIsCarriedToTheOrigin) {
  // A vertical pinned pile at (0, 2, 0) without lateral soil: no lateral
  // analysis closes, so the head gives only its axial force and Kh has the
  // one entry Kh(1,1) = k = -a ka. At the origin: Kp(1,1) = k,
  // Kp(1,6) = Kp(6,1) = -2k, Kp(6,6) = 4k, every other entry 0.
  elastic_soil(2000.0, 0.0);
  beam(1, 20, 300.0, 12.0, 1.0e10);
  pile3d(1, 1, 0.0, 2.0, 0.0, 0.0, 90.0, 0.0, 1, 1);
  PILEARR.AXLFACT(1) = 1.5;
  axial_curve(2.5e5, 1);
  prepare();
  Mat6 K;
  const Vec6 u{}, du{};
  int code = 0;
  STIFF(K, u, du, 1, 1, code);
  ASSERT_EQ(code, 0);
  const double k = -1.5 * 2.5e5;
  Mat6 E;
  E(1, 1) = k;
  E(1, 6) = E(6, 1) = -2.0 * k;
  E(6, 6) = 4.0 * k;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(K(i, j), E(i, j), 1e-6 * std::fabs(k)) << i << "," << j;
  ANLFLAGS.IERRCODE = 0;
}

TEST_F(StiffSpace, TangentMatchesCentralDifferencesOfTheForceVector) {
  // Soft clay, nonlinear: K d against (F(u + d) - F(u - d)) / 2 for random
  // small d, a route that shares nothing with the tangent but FVEC.
  clay_group(9);
  const Vec6 u = vec({0.05, 0.3, -0.2, 0.001, 0.0015, -0.001});
  const Vec6 du = vec({1e-2, 1e-2, 1e-2, 1e-4, 1e-4, 1e-4});
  Mat6 K;
  int code = 0;
  STIFF(K, u, du, 3, 0, code);
  ASSERT_EQ(code, 0);
  std::mt19937 gen(24);
  std::uniform_real_distribution<double> pick(-1.0, 1.0);
  for (int trial = 0; trial < 3; ++trial) {
    Vec6 d;
    for (int k = 1; k <= 3; ++k) d(k) = 1e-5 * pick(gen);
    for (int k = 4; k <= 6; ++k) d(k) = 1e-7 * pick(gen);
    Vec6 up, um, Fp, Fm;
    for (int k = 1; k <= 6; ++k) {
      up(k) = u(k) + d(k);
      um(k) = u(k) - d(k);
    }
    FVEC(Fp, up, code);
    FVEC(Fm, um, code);
    ASSERT_EQ(code, 0);
    Vec6 Kd;
    MATVEC6(Kd, K, d, 1);
    double norm = 0.0;
    for (int i = 1; i <= 6; ++i) norm = std::max(norm, std::fabs(Kd(i)));
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(Kd(i), 0.5 * (Fp(i) - Fm(i)), 1e-4 * norm) << "trial " << trial << " row " << i;
  }
}

TEST_F(StiffSpace, SameBitsOnAnyTeamSize) {
  clay_group(9);
  const Vec6 u = vec({0.05, 0.3, -0.2, 0.001, 0.002, -0.0015});
  const Vec6 du = vec({2e-5, 0.0, 0.0, 0.0, 0.0, 0.0});
  RUNOPTS.NTHRUSER = 1;
  Mat6 K1;
  int code = 0;
  STIFF(K1, u, du, 3, 0, code);
  ASSERT_EQ(code, 0);
  for (int team : {2, 8}) {
    SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team);
    RUNOPTS.NTHRUSER = team;
    RUNOPTS.NTHRUSED(1) = 0;
    Mat6 K;
    K.fill(7.0);
    STIFF(K, u, du, 3, 0, code);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(same_bits(K, K1));
    EXPECT_EQ(RUNOPTS.NTHRUSED(1), std::min({team, omp_get_num_procs(), thread_ceiling()}));
  }
}

TEST_F(StiffSpace, NoPilesGiveZeroAndCodesComeFromTheLowestFailingPile) {
  GRPSCAL.NGROUP = 0;
  ANLFLAGS.NDIM = 3;
  Mat6 K;
  K.fill(3.0);
  const Vec6 u = vec({0.0, 0.3, 0.1, 0.0, 0.0, 0.0}), du{};
  int code = 0;
  STIFF(K, u, du, 1, 0, code);
  EXPECT_EQ(code, 0);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(K(i, j), 0.0);

  // Property 3 reaches below the deepest layer (3); property 2 into a layer
  // whose strength profile is missing (a lookup code).
  failing_layers();
  const auto piles = vertical_piles;
  Vec6 F;
  piles({2});
  int lookup = 0;
  FVEC(F, u, lookup);
  ASSERT_NE(lookup, 0);
  ASSERT_NE(lookup, 3);
  struct Case {
    std::initializer_list<int> props;
    int entry, code;
  };
  for (const Case& c :
       {Case{{1, 3, 1, 2, 1, 1}, 0, 3}, Case{{1, 1, 1, 1, 2, 3}, 0, lookup}, Case{{1, 1, 3, 1}, 4, 4}}) {
    piles(c.props);
    for (int team : {1, 2, 8}) {
      SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team << " expect " << c.code);
      RUNOPTS.NTHRUSER = team;
      code = c.entry;
      STIFF(K, u, du, 1, 0, code);
      EXPECT_EQ(code, c.code);
      // Every pile's matrix is stored and summed whatever the code: the
      // sound piles of property 1 give their stiffness when the run was
      // clean on entry.
      if (c.entry == 0) {
        EXPECT_LT(PILEARR.HEADSTIFF(1, 2, 2), 0.0);
      }
    }
  }
}

TEST_F(StiffSpace, LoopTimeGoesToSolverOrReportAccount) {
  clay_group(3);
  const Vec6 u = vec({0.0, 0.1, 0.0, 0.0, 0.0, 0.0}), du{};
  Mat6 K;
  int code = 0;
  RUNOPTS.TPARSOLV = RUNOPTS.TPARREP = 0.0;
  STIFF(K, u, du, 1, 0, code);
  EXPECT_GT(RUNOPTS.TPARSOLV, 0.0);
  EXPECT_EQ(RUNOPTS.TPARREP, 0.0);
  const double solv = RUNOPTS.TPARSOLV;
  ANLFLAGS.IRESPASS = 2;
  STIFF(K, u, du, 1, 0, code);
  ANLFLAGS.IRESPASS = 0;
  ASSERT_EQ(code, 0);
  EXPECT_EQ(RUNOPTS.TPARSOLV, solv);
  EXPECT_GT(RUNOPTS.TPARREP, 0.0);
}

TEST_F(StiffSpace, PileStiffnessOnTheCallingThreadTouchesNoGroupRow) {
  // The plate model asks for head stiffnesses outside any parallel region:
  // the same matrix as inside STIFF's loop, and no row of the group's
  // per-pile stiffness changes.
  clay_group(4);
  const Vec6 u = vec({0.01, 0.2, 0.1, 0.0, 0.0, 0.0}), du{};
  Mat6 K;
  int code = 0;
  STIFF(K, u, du, 1, 1, code);
  ASSERT_EQ(code, 0);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      for (int p = 1; p <= 5; ++p) PILEARR.HEADSTIFF(p, i, j) = -123.0;
  ASSERT_EQ(omp_in_parallel(), 0);
  Mat6 A, B, C, D, Kh;
  PILETRAN(3, A, B, C, D);
  Vec6 d;
  MATVEC6(d, B, u, 1);
  PILESTIF(3, Kh, d, du, 1, 1, code);
  ASSERT_EQ(code, 0);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i)
      for (int p = 1; p <= 5; ++p) ASSERT_EQ(PILEARR.HEADSTIFF(p, i, j), -123.0);
  EXPECT_LT(Kh(1, 1), 0.0);
  // The head stiffness is the difference quotient of PILEHEAD at the steps
  // of switch 1 (h0 = 1e-7 in, 1e-11 rad), columns 1 and 6 by hand.
  Vec6 w = d, Fp, Fm;
  w(1) = d(1) + kH0;
  PILEHEAD(3, Fp, w, code);
  w(1) = d(1) - kH0;
  PILEHEAD(3, Fm, w, code);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Kh(i, 1), (Fp(i) - Fm(i)) / kH0 * 0.5) << i;
  w = d;
  w(6) = d(6) + kRot;
  PILEHEAD(3, Fp, w, code);
  w(6) = d(6) - kRot;
  PILEHEAD(3, Fm, w, code);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Kh(i, 6), (Fp(i) - Fm(i)) / kRot * 0.5) << i;
}

}  // namespace
}  // namespace klova
