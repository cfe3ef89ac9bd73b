// capspring_test.cpp - the passive-resistance springs of an embedded cap:
// the node weights and lever arms of one increment, closed forms and
// linearity on linear (elastic subgrade) springs, space against plane and
// Y against Z on nonlinear (soft clay) springs, the zero force of a failed
// or soil-free cap, the completion code of an earlier evaluation, user p-y
// curves, the refused increment counts, and the space tangent HEADJAC with
// its steps.
#include "group/capspring.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "group/cap_fixture.hpp"
#include "group/headjac.hpp"
#include "group/plenchk.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"

namespace klova {
namespace {

using captest::CapModel;

Vec3 v3(double a, double b, double c) {
  Vec3 v;
  v(1) = a;
  v(2) = b;
  v(3) = c;
  return v;
}

Vec6 v6(double a, double b, double c, double d, double e, double f) {
  Vec6 v;
  v(1) = a;
  v(2) = b;
  v(3) = c;
  v(4) = d;
  v(5) = e;
  v(6) = f;
  return v;
}

Vec3 plane_force(const Vec3& u, int& code) {
  Vec3 F;
  F.fill(-1.0);
  HEADJAC2D(F, u, code);
  return F;
}

Vec6 space_force(const Vec6& u, int& code) {
  Vec6 F;
  F.fill(-1.0);
  CAPSPRING(F, u, code);
  return F;
}

double max_abs(const Vec6& F) {
  double m = 0.0;
  for (int i = 1; i <= 6; ++i) m = std::max(m, std::fabs(F(i)));
  return m;
}

class CapSprings : public CapModel {
 protected:
  // Soft clay from `top` to 500 (nonlinear springs; c = 10, gamma = 0.04,
  // e50 = 0.01 in inch and pound).
  static void clay_from(double top) {
    const pytest::Soil s{0.04, 10.0, 0.01, 0.5, 0.0};
    layer(1, top, 500.0, 1, s, s);
  }
};

// One increment: each node carries h/2, the head node at h/4 and the tip
// node at 3h/4 below the head. Elastic subgrade k = 2 on a cap of width 3
// gives K = 6 at a node in the soil; h = 6. A second layer with k = 0 or the
// ground line between the nodes leaves one node alone to show its share.
TEST_F(CapSprings, OneIncrementGivesHalfWeightsAtQuarterArms) {
  struct Case {
    const char* why;
    double ground;  // top of the soil (X)
    double k2top;   // top of a second layer with k = 0 (> 100: none)
    double y, r;    // head displacement and rotation
    double Fl, M;   // expected, element axes at the head (= cap origin)
  };
  const Case cases[] = {
      // Fl = -(3 x 6 + 3 x 6) y, M = -(3 x 6 x 1.5 + 3 x 6 x 4.5) y
      {"both nodes, translation", -10.0, 200.0, 0.01, 0.0, -0.36, -1.08},
      // Y = (0, 6 r): only the tip node reacts
      {"both nodes, rotation", -10.0, 200.0, 0.0, 0.001, -0.108, -0.486},
      // ground at X = 3: the head node has no soil
      {"tip node only", 3.0, 200.0, 0.01, 0.0, -0.18, -0.81},
      // node 1 in a k = 0 layer: the head node alone, arm 1.5
      {"head node only", -10.0, 3.0, 0.01, 0.0, -0.18, -0.27},
  };
  for (const Case& t : cases) {
    renew_block(SOILLAYR);
    if (t.k2top < 100.0) {
      linear_layer(1, t.ground, t.k2top, 2.0);
      linear_layer(2, t.k2top, 100.0, 0.0);
    } else {
      linear_layer(1, t.ground, 100.0, 2.0);
    }
    cap(0.0, 6.0, 1, 3.0);

    double Fl = 0.0, M = 0.0;
    int code = 0;
    PLENCHK2D(code);
    CAPSPRPY2D(t.y, t.r, Fl, M, code);
    EXPECT_EQ(code, 0) << t.why;
    EXPECT_NEAR(Fl, t.Fl, 1e-14) << t.why;
    EXPECT_NEAR(M, t.M, 1e-14) << t.why;

    // The same through the plane and the space routine at the cap origin
    // (the head): the reaction along Y with its moment about Z, and along Z
    // with its moment about Y of the opposite sense.
    const Vec3 F2 = plane_force(v3(0.0, t.y, t.r), code);
    EXPECT_NEAR(F2(1), 0.0, 1e-14) << t.why;
    EXPECT_NEAR(F2(2), t.Fl, 1e-14) << t.why;
    EXPECT_NEAR(F2(3), t.M, 1e-14) << t.why;
    const Vec6 Fz = space_force(v6(0.0, 0.0, t.y, 0.0, -t.r, 0.0), code);
    EXPECT_NEAR(Fz(3), t.Fl, 1e-14) << t.why;
    EXPECT_NEAR(Fz(5), -t.M, 1e-14) << t.why;
    EXPECT_EQ(code, 0) << t.why;
    EXPECT_EQ(CAPOPTS.PYEVALFLG, 0) << t.why;
  }
}

// Linear springs K = k b along the whole cap: the plane force is linear in
// the cap displacement, F(0) = 0, and a translation gives the resultant of
// a uniform pressure, -k b t u2 acting at mid-thickness. The cap top lies
// 24 above the cap origin, so rotations move it.
TEST_F(CapSprings, LinearSpringsGiveAForceLinearInTheDisplacement) {
  const double k = 5.0, b = 36.0, t = 24.0, xc = -24.0;
  linear_layer(1, -30.0, 200.0, k);
  cap(xc, t, 6, b);
  int code = 0;

  const Vec3 F0 = plane_force(v3(0.0, 0.0, 0.0), code);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(F0(i), 0.0);

  const double u2 = 0.02;
  const Vec3 Ft = plane_force(v3(0.3, u2, 0.0), code);
  EXPECT_NEAR(Ft(1), 0.0, 1e-12);
  EXPECT_NEAR(Ft(2), -k * b * t * u2, 1e-10);
  EXPECT_NEAR(Ft(3), (xc + t / 2.0) * Ft(2), 1e-9);

  const Vec3 u = v3(0.01, 0.015, -0.002), v = v3(-0.03, 0.004, 0.0007);
  const double a1 = 2.5, a2 = -1.75;
  const Vec3 Fu = plane_force(u, code), Fv = plane_force(v, code);
  const Vec3 Fuv = plane_force(v3(a1 * u(1) + a2 * v(1), a1 * u(2) + a2 * v(2), a1 * u(3) + a2 * v(3)), code);
  const Vec3 Fneg = plane_force(v3(-u(1), -u(2), -u(3)), code);
  for (int i = 1; i <= 3; ++i) {
    const double scale = std::fabs(a1 * Fu(i)) + std::fabs(a2 * Fv(i)) + 1.0;
    EXPECT_NEAR(Fuv(i), a1 * Fu(i) + a2 * Fv(i), 1e-12 * scale) << "component " << i;
    EXPECT_NEAR(Fneg(i), -Fu(i), 1e-12 * scale) << "component " << i;
  }
  // The rotation moves the cap laterally: the force is not that of u2 alone.
  EXPECT_GT(std::fabs(Fu(2) - plane_force(v3(0.0, u(2), 0.0), code)(2)), 1.0);
  EXPECT_EQ(code, 0);
}

// Soft clay, nonlinear: the space routine in the X-Y plane gives the plane
// routine's force; a displacement along Z mirrors one along Y (with the
// rotation about Y of the opposite sense); a diagonal displacement takes the
// modulus at the resultant deflection; and each component opposes the
// movement that causes it.
TEST_F(CapSprings, SpaceAgreesWithPlaneAndIsSymmetricInYAndZ) {
  clay_from(-40.0);
  cap(-36.0, 36.0, 6, 120.0);
  int code = 0;

  const Vec6 Z0 = space_force(v6(0, 0, 0, 0, 0, 0), code);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Z0(i), 0.0);

  const double a = 0.3, r = 0.004;
  const Vec6 Fy = space_force(v6(0.1, a, 0.0, 0.0, 0.0, r), code);
  const Vec3 F2 = plane_force(v3(0.1, a, r), code);
  const double tol = 1e-12 * max_abs(Fy);
  EXPECT_NEAR(Fy(1), 0.0, tol);
  EXPECT_NEAR(Fy(2), F2(2), tol);
  EXPECT_NEAR(Fy(3), 0.0, tol);
  EXPECT_NEAR(Fy(4), 0.0, tol);
  EXPECT_NEAR(Fy(5), 0.0, tol);
  EXPECT_NEAR(Fy(6), F2(3), tol);
  EXPECT_LT(Fy(2), 0.0);

  const Vec6 Fz = space_force(v6(0.1, 0.0, a, 0.0, -r, 0.0), code);
  EXPECT_NEAR(Fz(2), 0.0, tol);
  EXPECT_NEAR(Fz(6), 0.0, tol);
  EXPECT_NEAR(Fz(3), Fy(2), tol);
  EXPECT_NEAR(Fz(5), -Fy(6), tol);

  // Diagonal: each direction carries the modulus at a sqrt(2).
  const Vec6 Fd = space_force(v6(0, a, a, 0, 0, 0), code);
  const Vec6 Fr = space_force(v6(0, a * std::sqrt(2.0), 0, 0, 0, 0), code);
  EXPECT_NEAR(Fd(2), Fd(3), tol);
  EXPECT_NEAR(std::hypot(Fd(2), Fd(3)), std::fabs(Fr(2)), tol);
  // Nonlinear: the diagonal is not the sum of its two components alone.
  const Vec6 Fa = space_force(v6(0, a, 0, 0, 0, 0), code);
  EXPECT_GT(std::fabs(Fd(2) - Fa(2)), 1e-3 * std::fabs(Fa(2)));

  // A rotation about Z alone, with the cap top at the origin: deflections
  // grow with depth and the moment opposes the rotation.
  cap(0.0, 36.0, 6, 120.0);
  const Vec6 Fm = space_force(v6(0, 0, 0, 0, 0, r), code);
  EXPECT_LT(Fm(6), 0.0);
  EXPECT_LT(Fm(2), 0.0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(CAPOPTS.PYEVALFLG, 0);
}

// A cap reaching below the deepest layer contributes exactly nothing and
// returns code 3 (the fatal message is PLENCHK's); a cap above the soil
// contributes nothing without a code.
TEST_F(CapSprings, FailedOrSoilFreeCapGivesZeroForce) {
  linear_layer(1, -10.0, 20.0, 2.0);
  cap(0.0, 36.0, 4, 60.0);
  int code = 0;
  const Vec6 F = space_force(v6(0.1, 0.2, 0.3, 0.01, 0.02, 0.03), code);
  EXPECT_EQ(code, 3);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(F(i), 0.0);
  code = 0;
  const Vec3 G = plane_force(v3(0.1, 0.2, 0.01), code);
  EXPECT_EQ(code, 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(G(i), 0.0);
  EXPECT_EQ(CAPOPTS.PYEVALFLG, 0);

  cap(-30.0, 12.0, 4, 60.0);  // nodes -30 .. -18, soil from -10
  code = 0;
  const Vec6 A = space_force(v6(0.1, 0.2, 0.3, 0.01, 0.02, 0.03), code);
  EXPECT_EQ(code, 0);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(A(i), 0.0);
}

// A code set before the cap evaluation (by the perturbed pile evaluation
// ahead of it) is returned unchanged, and the spring force is the same as
// without it; a code of the cap's own does not replace it.
TEST_F(CapSprings, KeepsACodeSetBeforeTheEvaluation) {
  linear_layer(1, -10.0, 100.0, 2.0);
  cap(0.0, 12.0, 4, 60.0);
  const Vec3 u = v3(0.0, 0.05, 0.001);
  int code = 0;
  const Vec3 clean = plane_force(u, code);
  ASSERT_EQ(code, 0);
  code = 13;
  const Vec3 kept = plane_force(u, code);
  EXPECT_EQ(code, 13);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(kept(i), clean(i));

  code = 0;
  const Vec6 s0 = space_force(v6(0, 0.05, 0.02, 0, 0, 0.001), code);
  code = 13;
  const Vec6 s1 = space_force(v6(0, 0.05, 0.02, 0, 0, 0.001), code);
  EXPECT_EQ(code, 13);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(s1(i), s0(i));

  cap(0.0, 120.0, 4, 60.0);  // reaches 120, below 100
  code = 13;
  const Vec3 failed = plane_force(u, code);
  EXPECT_EQ(code, 13);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(failed(i), 0.0);
}

// User p-y curves in force: the cap, which has no curve set, still gets the
// springs of the soil it crosses, the same as without user curves.
TEST_F(CapSprings, UserCurvesKeepTheSoilSpringsOfTheCap) {
  clay_from(-40.0);
  cap(-36.0, 36.0, 6, 120.0);
  const Vec6 u = v6(0.0, 0.2, -0.1, 0.0, 0.002, 0.003);
  int code = 0;
  const Vec6 without = space_force(u, code);
  ANLFLAGS.KUSERPY = 1;
  // Nothing left over from the call above: the ranges must be built anew.
  for (int L = 1; L <= SOILLAYR.NLAYER; ++L)
    CURVARR.LAYFLAG1(cap_index(), L) = CURVARR.LAYFLAG2(cap_index(), L) = 0;
  const Vec6 with = space_force(u, code);
  EXPECT_EQ(code, 0);
  EXPECT_LT(without(2), 0.0);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(with(i), without(i)) << "component " << i;
}

// The increment count of the cap is refused outside 1..200 when the cap is
// embedded, whatever it holds otherwise.
TEST_F(CapSprings, RefusesIncrementCountsOutsideTheNodeSlots) {
  FILENAMES.INPFILE.assign("cap.inp");
  struct Case {
    int kpassive, n;
    bool refused;
  };
  const Case cases[] = {
      {2, 0, true}, {3, 201, true}, {2, -4, true}, {2, 1, false}, {3, 200, false}, {0, 0, false},
  };
  for (const Case& t : cases) {
    GRPDATA.KPASSIVE = t.kpassive;
    CAPOPTS.CAPNINC = t.n;
    std::string msg;
    try {
      check_cap_increments();
    } catch (const ModelRefused& e) {
      msg = e.what();
    }
    const std::string why = "KPASSIVE " + std::to_string(t.kpassive) + ", CAPNINC " + std::to_string(t.n);
    if (t.refused) {
      EXPECT_NE(msg.find("cap.inp"), std::string::npos) << why << ": " << msg;
      EXPECT_NE(msg.find("CAPNINC"), std::string::npos) << why << ": " << msg;
      EXPECT_NE(msg.find("1..200"), std::string::npos) << why << ": " << msg;
      EXPECT_NE(msg.find(std::to_string(t.n)), std::string::npos) << why << ": " << msg;
    } else {
      EXPECT_EQ(msg, "") << why;
    }
  }
}

// The tangent of linear springs is their matrix, taken from the force at
// unit-scaled displacements; the displacement comes back bitwise; a cap
// without soil has a zero tangent. No pile rows: the group evaluations
// between the cap evaluations contribute nothing.
TEST_F(CapSprings, TangentOfLinearSpringsIsTheirMatrix) {
  GRPSCAL.NGROUP = 0;
  linear_layer(1, -30.0, 200.0, 5.0);
  cap(-24.0, 24.0, 6, 36.0);
  int code = 0;
  Mat6 Kref;
  const double s = 1e-3;
  for (int j = 1; j <= 6; ++j) {
    Vec6 e;
    e.fill(0.0);
    e(j) = s;
    const Vec6 F = space_force(e, code);
    for (int i = 1; i <= 6; ++i) Kref(i, j) = F(i) / s;
  }
  double kmax = 0.0;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) kmax = std::max(kmax, std::fabs(Kref(i, j)));

  struct Case {
    Vec6 u;
    int it, flag;
    double tol;  // relative to the largest entry
  };
  const Case cases[] = {
      {v6(0, 0, 0, 0, 0, 0), 5, 1, 1e-8},
      {v6(0.01, 2e-4, -1e-4, 1e-6, -2e-6, 3e-6), 1, 0, 1e-4},
      {v6(0.01, 2e-4, -1e-4, 1e-6, -2e-6, 3e-6), 4, 0, 1e-4},
  };
  for (const Case& t : cases) {
    Vec6 u = t.u;
    const Vec6 du = v6(1e-3, 1e-3, 1e-3, 1e-5, 1e-5, 1e-5);
    Mat6 K;
    HEADJAC(K, u, du, t.it, t.flag, code);
    EXPECT_EQ(code, 0);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(u(i), t.u(i)) << "u(" << i << ") changed";
      for (int j = 1; j <= 6; ++j)
        EXPECT_NEAR(K(i, j), Kref(i, j), t.tol * kmax) << "it " << t.it << ", K(" << i << "," << j << ")";
    }
  }

  cap(-60.0, 24.0, 6, 36.0);  // above the soil
  Vec6 u = v6(0, 0.1, 0.1, 0, 0, 0);
  Mat6 K;
  HEADJAC(K, u, v6(0, 0, 0, 0, 0, 0), 3, 0, code);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(K(i, j), 0.0);
}

// The difference steps: kept with a prescribed point or a movement table;
// in the first two iterations only the translation step shrinks; later each
// shrinks while 100 steps exceed the last correction of its kind. The
// factors are the single-precision 1.0E-4 and 0.01 widened.
TEST(PertStep, ShrinksTheStepsByTheIterationAndTheLastCorrection) {
  const double f4 = 9.999999747378752e-05, f2 = 0.009999999776482582;
  struct Case {
    int flag, it;
    double dt, dr;  // norm of the last translation and rotation corrections
    double h, hr;   // expected, from 1 and 1
  };
  const Case cases[] = {
      {1, 1, 0.0, 0.0, 1.0, 1.0}, {1, 7, 0.0, 0.0, 1.0, 1.0}, {0, 1, 1e9, 1e9, f4, 1.0},
      {0, 2, 0.0, 0.0, f4, 1.0},  {0, 3, 0.0, 0.0, f4, f2},   {0, 3, 1e9, 1e9, 1.0, 1.0},
      {0, 3, 1e9, 0.0, 1.0, f2},  {0, 3, 0.0, 1e9, f4, 1.0},  {0, 3, 100.0, 100.0, 1.0, 1.0},
  };
  for (const Case& t : cases) {
    // Components 3 and 4 carry the norms: the others must not count.
    const Vec6 du = v6(0.0, 0.0, t.dt, t.dr, 0.0, 0.0);
    double h = 1.0, hr = 1.0;
    PERTSTEP(du, h, hr, t.flag, t.it);
    EXPECT_EQ(h, t.h) << "flag " << t.flag << ", it " << t.it << ", dt " << t.dt;
    EXPECT_EQ(hr, t.hr) << "flag " << t.flag << ", it " << t.it << ", dr " << t.dr;
  }
}

}  // namespace
}  // namespace klova
