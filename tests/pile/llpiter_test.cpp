// llpiter_test.cpp - the lateral analysis of a space pile: each direction
// against the plane analysis of the same pile (and so the closed form), a
// movement in one direction only, equal movements in both directions and
// the turn of a movement within the y-z plane on cut (nonlinear) springs,
// the head rotation conventions, the starting moduli, a direction without a
// solution, and the result and equivalent-stiffness passes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "llp_fixture.hpp"
#include "model/curveblocks.hpp"

namespace klova {
namespace {

using llptest::kUntouched;
using llptest::LlpModel;

// The long pile of the plane tests: EI = 1e4 about both axes, k = 4 EI
// (beta = 1), length 12, diameter 1.
constexpr double kEI = 1.0e4;
constexpr double kK = 4.0e4;
constexpr double kL = 12.0;
constexpr double kY0 = 0.01;

class Llp3d : public LlpModel {
 protected:
  // The long pile with n increments, head connection conn (both axes), in
  // the space analysis; st > 0 cuts the springs at st b.
  void long_pile(int n, int conn, double st = 0.0) {
    ANLFLAGS.NDIM = 3;
    subgrade(kK, st);
    property(n, kL, kEI);
    pile(conn);
    nodes();
  }
};

TEST_F(Llp3d, EachDirectionAloneIsThePlanePile) {
  // A movement along y only leaves z, Vz and My at zero and hands |y| to the
  // springs: on the straight-line springs the head forces are those of the
  // plane analysis of the same pile (which meets the closed form, see the
  // plane tests); along z likewise, with the rotation argument's sign: thY is
  // minus the head slope of y, thZ minus that of z.
  const double th = -2.0e-3;  // a head slope of +2e-3
  for (int conn : {1, 2}) {
    ANLFLAGS.NDIM = 2;
    subgrade(kK);
    property(48, kL, kEI);
    pile(conn);
    nodes();
    const auto p = plane(kY0, -th);

    long_pile(48, conn);
    const auto y = space(kY0, th, 0.0, 0.0);
    ASSERT_EQ(ANLFLAGS.IERRCODE, 0) << conn;
    EXPECT_NEAR(y.Vy, p.V, 1.0e-9 * std::fabs(p.V)) << conn;
    EXPECT_NEAR(y.Mz, p.M, 1.0e-9 * (std::fabs(p.M) + 1.0)) << conn;
    EXPECT_EQ(y.Vz, 0.0) << conn;
    EXPECT_EQ(y.My, 0.0) << conn;

    const auto z = space(0.0, 0.0, kY0, th);
    EXPECT_NEAR(z.Vz, p.V, 1.0e-9 * std::fabs(p.V)) << conn;
    EXPECT_NEAR(z.My, p.M, 1.0e-9 * (std::fabs(p.M) + 1.0)) << conn;
    EXPECT_EQ(z.Vy, 0.0) << conn;
    EXPECT_EQ(z.Mz, 0.0) << conn;
  }
}

TEST_F(Llp3d, EqualDirectionsAndATurnedMovementOnCutSprings) {
  // Springs cut at ST b = 50 follow the resultant deflection, so the pile
  // answers a head movement of a along y and a along z like a movement of
  // a sqrt(2) along one axis, turned by 45 degrees: each component is
  // 1/sqrt(2) of the single-axis value, and both directions are the same.
  const double a = 0.006;
  long_pile(48, 2, 50.0);
  GRPDATA.TOLLLP = 1.0e-11;
  const auto one = space(a * std::numbers::sqrt2, 0.0, 0.0, 0.0);
  ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
  ANLFLAGS.IRESPASS = 1;
  CAPENVS.KSTORE = 1;
  const auto two = space(a, 0.0, a, 0.0);
  ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
  EXPECT_EQ(two.Vy, two.Vz);
  EXPECT_EQ(two.Mz, two.My);
  EXPECT_NEAR(two.Vy * std::numbers::sqrt2, one.Vy, 1.0e-6 * one.Vy);
  EXPECT_NEAR(two.Mz * std::numbers::sqrt2, one.Mz, 1.0e-6 * std::fabs(one.Mz));
  EXPECT_LT(one.Vy, 400.0 * a * std::numbers::sqrt2 / kY0) << "the cut springs carry less than the line";

  // Along the pile each resultant is sqrt(2) times a component: deflection,
  // moment, shear, soil reaction.
  const int pairs[4][3] = {{2, 3, 4}, {9, 10, 11}, {12, 13, 14}, {15, 16, 17}};
  for (int j = 1; j <= 49; ++j) {
    for (const auto& q : pairs) {
      EXPECT_EQ(node_result(j, q[0]), node_result(j, q[1])) << j << " column " << q[0];
      EXPECT_NEAR(node_result(j, q[2]), std::numbers::sqrt2 * std::fabs(node_result(j, q[0])),
                  1.0e-12 * (std::fabs(node_result(j, q[2])) + 1.0))
          << j << " column " << q[2];
    }
  }
}

TEST_F(Llp3d, FixedHeadsTakeTheirSlopesFromTheRotationArguments) {
  long_pile(48, 2);
  ANLFLAGS.IRESPASS = 1;
  CAPENVS.KSTORE = 1;
  const double thY = 1.5e-3, thZ = -2.5e-3;
  space(kY0, thY, 0.5 * kY0, thZ);
  EXPECT_NEAR(node_result(1, 26), -thY, 1.0e-12);
  EXPECT_NEAR(node_result(1, 27), -thZ, 1.0e-12);
  EXPECT_EQ(node_result(1, 2), kY0);
  EXPECT_EQ(node_result(1, 3), 0.5 * kY0);
}

TEST_F(Llp3d, StartingModuliFollowTheSubgradeModulusWithDepth) {
  // The first solve runs on k_est (depth below the ground line) rather than
  // on the springs, so on the straight-line springs the second solve still
  // differs and the third one closes (the plane analysis closes at the
  // second).
  long_pile(24, 1);
  GRPDATA.MAXITLLP = 2;
  const auto a = space(kY0, 0.0, 0.0, 0.0);
  EXPECT_EQ(a.Vy, kUntouched);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 1);
  ANLFLAGS.IERRCODE = 0;
  GRPDATA.MAXITLLP = 3;
  const auto b = space(kY0, 0.0, 0.0, 0.0);
  EXPECT_NE(b.Vy, kUntouched);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
}

TEST_F(Llp3d, DirectionWithoutRigidityAtTheTipLeavesThePileUnsolved) {
  // Bending about y has no rigidity at the tip (h = 0.75 puts the tip exactly
  // on the section's bottom): the z system has no solution, so neither has
  // the pile, even for a movement along y alone.
  long_pile(16, 2);
  PILESECT.EIYBOT(1, 1) = 0.0;
  const auto r = space(kY0, 0.0, 0.0, 0.0);
  EXPECT_EQ(r.Vy, kUntouched);
  EXPECT_EQ(r.Mz, kUntouched);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 1);
  const auto log = lines_of(RUNLOG);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP    1");
}

TEST_F(Llp3d, ResultPassStoresTheHeadRowsInPileAndStructureAxes) {
  long_pile(48, 2);
  ANLFLAGS.IRESPASS = 1;
  CAPENVS.KSTORE = 1;
  const double P = 80.0, Tq = 7.0, u = 1.0e-3, tw = 2.0e-3;
  const auto r = space(kY0, 0.0, 0.4 * kY0, 0.0, P, Tq, u, tw);
  // Pile-axis forces (P, Vy, Vz, Tq, -My, Mz); T is the identity here, so
  // the structure-axis row holds the same six.
  const double F[6] = {P, r.Vy, r.Vz, Tq, -r.My, r.Mz};
  for (int q = 1; q <= 6; ++q) {
    EXPECT_DOUBLE_EQ(WRKARR.PTOPRES2(1, 6 + q), F[q - 1]) << q;
    EXPECT_DOUBLE_EQ(WRKARR.PTOPRES1(1, 6 + q), F[q - 1]) << q;
  }
  EXPECT_EQ(WRKARR.PTOPRES2(1, 1), u);
  EXPECT_EQ(WRKARR.PTOPRES2(1, 2), kY0);
  EXPECT_EQ(WRKARR.PTOPRES2(1, 4), tw);
  // Head stress of the unit section (diameter 1, I = 1, A = 1):
  // sqrt((Mz D / 2I)^2 + (My D / 2I)^2) + |P| / A.
  EXPECT_DOUBLE_EQ(WRKARR.PTOPRES2(1, 13), std::sqrt(std::pow(r.Mz / 2.0, 2) + std::pow(r.My / 2.0, 2)) + P);
  // Along the pile: the moments stored as +EI y'', the axial force, the
  // rigidities about both axes.
  EXPECT_DOUBLE_EQ(node_result(1, 9), -r.Mz);
  EXPECT_DOUBLE_EQ(node_result(1, 10), -r.My);
  // The resultants of unequal components: deflection, moment, shear, soil
  // reaction; the structure-axis deflection of a vertical pile is Y = y, Z = z.
  const int pairs[5][3] = {{2, 3, 4}, {9, 10, 11}, {12, 13, 14}, {15, 16, 17}, {6, 7, 8}};
  for (int j = 1; j <= 49; ++j) {
    EXPECT_EQ(node_result(j, 18), P) << j;
    EXPECT_EQ(node_result(j, 20), kEI) << j;
    EXPECT_EQ(node_result(j, 21), kEI) << j;
    for (const auto& q : pairs)
      EXPECT_NEAR(node_result(j, q[2]), std::hypot(node_result(j, q[0]), node_result(j, q[1])),
                  1.0e-12 * (std::fabs(node_result(j, q[2])) + 1.0))
          << j << " column " << q[2];
    EXPECT_NEAR(node_result(j, 6), node_result(j, 2), 1.0e-15) << j;
    EXPECT_NEAR(node_result(j, 7), node_result(j, 3), 1.0e-15) << j;
  }
}

TEST_F(Llp3d, EquivalentStiffnessPassUsesTheCurveOriginsForAnUnmovedHead) {
  // An axial user curve (-1, -50), (0, 0), (0.5, 100) and a torque curve
  // (-1, -10), (0, 0), (1, 30): the origin slope is that of the first
  // segment reaching zero, 50 and 10 (the segments after the origin would
  // give 200 and 30).
  long_pile(48, 2);
  ANLFLAGS.IRESPASS = 2;
  PILEARR.ILSUSER(1) = 1;
  PILEARR.ITRUSER(1) = 1;
  auto& AX = AXTABLES;
  AX.AXWNPTS(1) = 3;
  const double ad[3] = {-1.0, 0.0, 0.5}, al[3] = {-50.0, 0.0, 100.0};
  auto& TQ = TQTABLES;
  TQ.TQWNPTS(1) = 3;
  const double tr[3] = {-1.0, 0.0, 1.0}, tt[3] = {-10.0, 0.0, 30.0};
  for (int k = 1; k <= 3; ++k) {
    AX.AXWDISP(1, k) = ad[k - 1];
    AX.AXWLOAD(1, k) = al[k - 1];
    TQ.TQWROT(1, k) = tr[k - 1];
    TQ.TQWTORQ(1, k) = tt[k - 1];
  }
  struct Case {
    double u, twist, axial, torsion;
    const char* why;
  };
  const double P = 80.0, Tq = 7.0;
  const Case cases[] = {
      {2.0e-3, 4.0e-3, P / 2.0e-3, Tq / 4.0e-3, "moved head: the quotients"},
      {0.0, 0.0, 50.0, 10.0, "unmoved head: the origin slopes of the curves"},
      {1.0e-15, -1.0e-15, 50.0, 10.0, "movements of 1e-14 or less count as none"},
  };
  for (const Case& c : cases) {
    space(kY0, 0.0, 0.5 * kY0, 0.0, P, Tq, c.u, c.twist);
    EXPECT_EQ(WRKARR.PTOPEQST(1, 1), P) << c.why;
    EXPECT_DOUBLE_EQ(WRKARR.PTOPEQST(1, 2), c.axial) << c.why;
    EXPECT_DOUBLE_EQ(WRKARR.PTOPEQST(1, 3), c.torsion) << c.why;
    EXPECT_EQ(WRKARR.PTOPEQST(1, 4), kL / 48) << c.why;
  }
  for (int m = 4; m <= 52; ++m) {
    EXPECT_NEAR(WRKARR.NODEEQST(1, m, 2), kK, 1.0e-9 * kK) << m;
    EXPECT_NEAR(WRKARR.NODEEQST(1, m, 3), kK, 1.0e-9 * kK) << m;
  }
}

}  // namespace
}  // namespace klova
