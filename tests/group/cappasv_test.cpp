// cappasv_test.cpp - the passive resistance of an embedded cap in space
// (CAPPASV): the resultant and moment of the worked ground lines, the split
// between the two lateral directions, the moment against a quadrature of
// the pressure, the cases without a term, and the cap displacement that the
// user p-y cap pass of the evaluation reads.
#include "group/cappasv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "group/capterm2d.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "passive_fixture.hpp"

namespace klova {
namespace {

using passivetest::kHead;
using passivetest::PassiveModel;

constexpr double kPu = 500.0;  // the flat curves' resistance per length

Vec6 vec(std::initializer_list<double> v) {
  Vec6 u;
  int k = 0;
  for (double x : v) u(++k) = x;
  return u;
}

class CapPassive : public PassiveModel {};

TEST_F(CapPassive, ResultantAndMomentOfTheWorkedGroundLines) {
  // Cap displaced along +Y only: F(2) = -R, F(6) = M, nothing else.
  // z = kHead, the head X of the last pile row.
  const double z = kHead, P = kPu;
  struct Case {
    const char* what;
    int kpassive;
    double gl, R, M;
  };
  const Case cases[] = {
      {"ground 2 above X = 0, cap 3 thick: a triangle over 2", 1, -2.0, P, P * (2.0 / 3.0 - z)},
      {"ground 4 above: a trapezoid over the cap", 1, -4.0, 1.875 * P,
       3.0 * ((1.5 - z) * P / 4.0 + 0.5 * 0.75 * P * (1.0 - z))},
      {"ground just above the limit", 1, -2.0e-6, 0.5 * P * 2.0e-6, 2.0e-6 * 0.5 * P * (2.0e-6 / 3.0 - z)},
      {"ground within 1e-6 of X = 0", 1, -0.9e-6, 0.0, 0.0},
      {"ground at X = 0", 1, 0.0, 0.0, 0.0},
      {"ground below X = 0", 1, 3.0, 0.0, 0.0},
      {"equivalent lateral load (KPASSIVE 2)", 2, -4.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GRPDATA.KPASSIVE = c.kpassive;
    flat_curves(P);
    piles(3, c.gl);
    CURVARR.CAPPUPILE(1) = CURVARR.CAPPUPILE(2) = CURVARR.CAPPUPILE(3) = 0.0;
    Vec6 F;
    F.fill(9.0);
    int code = 0;
    CAPPASV(F, vec({0.01, 0.25, 0.0, 0.001, 0.0, -0.002}), code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(F(2), -c.R, 1e-12 * P);
    EXPECT_NEAR(F(6), c.M, 1e-12 * P * z);
    for (int k : {1, 3, 4, 5}) EXPECT_EQ(F(k), 0.0) << k;
    // The shared words: the means and the cap displacement.
    EXPECT_NEAR(CAPPASS.AVGGLDEPTH, c.gl, 1e-14);  // GROUNDREL + head, rounded
    EXPECT_EQ(SOILLAYR.AVGPASSPU, c.kpassive == 1 ? P : 0.0);
    EXPECT_EQ(CAPOPTS.CAPDISPL, 0.25);
  }
}

TEST_F(CapPassive, SplitBetweenTheLateralDirections) {
  flat_curves(kPu);
  piles(3, -4.0);
  const double R = 1.875 * kPu;
  const double M = 3.0 * ((1.5 - kHead) * kPu / 4.0 + 0.5 * 0.75 * kPu * (1.0 - kHead));
  struct Case {
    const char* what;
    Vec6 u, F;
  };
  const Case cases[] = {
      {"+Y only", vec({0, 0.3, 0, 0, 0, 0}), vec({0, -R, 0, 0, 0, M})},
      {"-Y only", vec({0, -0.3, 0, 0, 0, 0}), vec({0, R, 0, 0, 0, -M})},
      {"-Z only", vec({0, 0, -0.3, 0, 0, 0}), vec({0, 0, R, 0, M, 0})},
      {"+Z only", vec({0, 0, 0.3, 0, 0, 0}), vec({0, 0, -R, 0, -M, 0})},
      {"equal +Y and +Z", vec({0, 0.2, 0.2, 0, 0, 0}), vec({0, -R / 2, -R / 2, 0, -M / 2, M / 2})},
      {"+Y three times -Z", vec({0, 0.3, -0.1, 0, 0, 0}),
       vec({0, -0.75 * R, 0.25 * R, 0, 0.25 * M, 0.75 * M})},
      {"no lateral displacement", vec({0.2, 0, 0, 0.01, -0.01, 0.02}), vec({0, 0, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec6 F;
    int code = 0;
    CAPPASV(F, c.u, code);
    ASSERT_EQ(code, 0);
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(F(k), c.F(k), 1e-12 * kPu * kHead) << k;
  }

  // Any direction: each force opposes its displacement and the two share R.
  std::mt19937 gen(116);
  std::uniform_real_distribution<double> pick(-1.0, 1.0);
  for (int t = 0; t < 12; ++t) {
    const Vec6 u = vec({0.0, 0.5 * pick(gen), 0.5 * pick(gen), 0.0, 0.0, 0.0});
    Vec6 F;
    int code = 0;
    CAPPASV(F, u, code);
    EXPECT_LE(F(2) * u(2), 0.0);
    EXPECT_LE(F(3) * u(3), 0.0);
    EXPECT_NEAR(std::fabs(F(2)) + std::fabs(F(3)), R, 1e-12 * R);
  }
}

TEST_F(CapPassive, MomentIsThatOfThePressureOverTheLoadedHeight) {
  // The pressure falls linearly from pbar at the heads (X = z) to f at the
  // top of the loaded height L; a point s above the heads lies at X = z - s.
  // Its moment about the origin, r x F with r = (X, 0, 0), by two-point
  // Gauss quadrature on 50 slices (exact for this linear load), against
  // F(4..6) for several directions and both ground lines.
  for (const double gl : {-2.0, -4.0, -7.5}) {
    flat_curves(kPu);
    piles(3, gl);
    const double H = std::fabs(gl), t = GRPDATA.CAPTHICK, z = kHead;
    const double L = H > t ? t : H;
    const double f = H > t ? (H - t) * kPu / H : 0.0;
    for (const Vec6& u :
         {vec({0, 0.3, 0, 0, 0, 0}), vec({0, -0.1, 0.3, 0, 0, 0}), vec({0, 0.2, -0.25, 0, 0, 0})}) {
      SCOPED_TRACE(::testing::Message() << "gl " << gl << " u " << u(2) << " " << u(3));
      Vec6 F;
      int code = 0;
      CAPPASV(F, u, code);
      const double R = std::fabs(F(2)) + std::fabs(F(3));
      // Unit share of the force per direction.
      const double ey = F(2) / R, ez = F(3) / R;
      double sum = 0.0, mx = 0.0, my = 0.0, mz = 0.0;
      const int n = 50;
      const double g = 0.5 / std::sqrt(3.0);
      for (int k = 0; k < n; ++k) {
        for (const double xi : {0.5 - g, 0.5 + g}) {
          const double s = (k + xi) * L / n;
          const double w = 0.5 * L / n;
          const double q = kPu + (f - kPu) * s / L;
          const double X = z - s;
          const double fy = ey * q, fz = ez * q;
          sum += w * q;
          mx += w * (0.0 * fz - 0.0 * fy);
          my += w * (0.0 - X * fz);
          mz += w * (X * fy - 0.0);
        }
      }
      EXPECT_NEAR(R, sum, 1e-12 * sum);
      EXPECT_NEAR(F(4), mx, 1e-12);
      EXPECT_NEAR(F(5), my, 1e-10 * sum * z);
      EXPECT_NEAR(F(6), mz, 1e-10 * sum * z);
    }
  }
}

TEST_F(CapPassive, NoPileRowsGiveNoTerm) {
  flat_curves(kPu);
  piles(2, -4.0);
  GRPSCAL.NGROUP = 0;
  Vec6 F;
  F.fill(1.0);
  int code = 0;
  CAPPASV(F, vec({0, 0.3, 0.2, 0, 0, 0}), code);
  EXPECT_EQ(code, 0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(F(k), 0.0);
  EXPECT_EQ(CAPPASS.AVGGLDEPTH, 0.0);
  EXPECT_EQ(SOILLAYR.AVGPASSPU, 0.0);
}

TEST_F(CapPassive, EachEvaluationReadsItsOwnCapDisplacement) {
  // The user p-y cap pass takes its deflection from the stored cap
  // displacement: the resistance each pile records is the curve's value at
  // the lateral displacement of the same call (p = 100 y below y = 1,
  // 100 + 50 (y - 1) up to 2), never the one of the call before.
  rising_curves();
  piles(3, -2.0);
  CAPOPTS.CAPDISPL = 0.0;
  struct Case {
    Vec6 u;
    double p;
  };
  const Case cases[] = {{vec({0, 0.3, 0.4, 0, 0, 0}), 50.0},
                        {vec({0, -0.6, 0.8, 0, 0, 0}), 100.0},
                        {vec({0, 1.2, -0.9, 0, 0, 0}), 125.0},
                        {vec({0, 0.0, 0.2, 0, 0, 0}), 20.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "u " << c.u(2) << " " << c.u(3));
    Vec6 F;
    int code = 0;
    CAPPASV(F, c.u, code);
    ASSERT_EQ(code, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(CURVARR.CAPPUPILE(i), c.p, 1e-12 * c.p) << "pile " << i;
    // Ground 2 above X = 0: R = pbar.
    EXPECT_NEAR(std::fabs(F(2)) + std::fabs(F(3)), c.p, 1e-12 * c.p);
  }
}

}  // namespace
}  // namespace klova
