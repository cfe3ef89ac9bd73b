// piletran_test.cpp - the transfer matrices of a space pile: rotations that
// are proper (orthonormal, determinant +1) for any angles, the pile axis as
// the first column, and head/origin transfers that conserve work.
#include "group/piletran.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "group/pilehead.hpp"
#include "group_fixture.hpp"
#include "loadtransfer/tzshapes.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "pile/axhead.hpp"
#include "pile/llpiter.hpp"
#include "pile/node.hpp"
#include "pile/tqhead.hpp"

namespace klova {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

class PileTran : public ::testing::Test {
 protected:
  void SetUp() override {
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
  }
  void TearDown() override {
    int code = 0;
    FREEWRK(code);
  }
  // Pile 1 with its head at (x, y, z) and angles alpha, beta, theta (degrees).
  static void pile(double x, double y, double z, double a, double b, double t) {
    auto& P = PILEARR;
    P.XHEAD(1) = x;
    P.YHEAD(1) = y;
    P.ZHEAD(1) = z;
    P.ALPHA(1) = a * kDeg;
    P.BETA(1) = b * kDeg;
    P.THETA(1) = t * kDeg;
  }
};

// The 3x3 block of M whose top left entry is (r0 + 1, c0 + 1).
double blk(const Mat6& M, int r0, int c0, int i, int j) {
  return M(r0 + i, c0 + j);
}

TEST_F(PileTran, VerticalPileHasIdentityRotation) {
  // beta = 90 degrees with alpha = theta = 0: pile axes are global axes.
  pile(3.0, -2.0, 5.0, 0.0, 90.0, 0.0);
  Mat6 A, B, C, D;
  PILETRAN(1, A, B, C, D);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(C(i, j), i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
      EXPECT_NEAR(D(i, j), i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
    }
}

TEST_F(PileTran, RotationsAreProperForAnyAngles) {
  struct Angles {
    double a, b, t;
  };
  const Angles cases[] = {{0, 90, 0},      {0, 75, 0},  {90, 75, 0},     {30, 80, 15},
                          {-120, 60, 200}, {45, 0, 90}, {270, -30, -45}, {13, 89.9, 361}};
  for (const Angles& g : cases) {
    pile(1.0, 2.0, 3.0, g.a, g.b, g.t);
    Mat6 A, B, C, D;
    PILETRAN(1, A, B, C, D);
    SCOPED_TRACE(::testing::Message() << "alpha " << g.a << " beta " << g.b << " theta " << g.t);
    // R' R = I and D = C' (D undoes C).
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        double rtr = 0.0;
        for (int k = 1; k <= 3; ++k) rtr += C(k, i) * C(k, j);
        EXPECT_NEAR(rtr, i == j ? 1.0 : 0.0, 1e-14) << i << "," << j;
        EXPECT_EQ(D(i, j), C(j, i));
      }
    // det R = +1: a rotation, never a reflection.
    const double det = C(1, 1) * (C(2, 2) * C(3, 3) - C(2, 3) * C(3, 2)) -
                       C(1, 2) * (C(2, 1) * C(3, 3) - C(2, 3) * C(3, 1)) +
                       C(1, 3) * (C(2, 1) * C(3, 2) - C(2, 2) * C(3, 1));
    EXPECT_NEAR(det, 1.0, 1e-14);
    // C and D are diag(R, R) and diag(R', R'): the rotations turn the same way.
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(blk(C, 3, 3, i, j), C(i, j));
        EXPECT_EQ(blk(D, 3, 3, i, j), D(i, j));
        EXPECT_EQ(blk(C, 0, 3, i, j), 0.0);
        EXPECT_EQ(blk(C, 3, 0, i, j), 0.0);
        EXPECT_EQ(blk(D, 0, 3, i, j), 0.0);
        EXPECT_EQ(blk(D, 3, 0, i, j), 0.0);
      }
    // Column 1 is the pile axis: inclined beta below the horizontal plane,
    // its horizontal part pointing at alpha from +Y towards +Z.
    const double a = g.a * kDeg, b = g.b * kDeg;
    EXPECT_NEAR(C(1, 1), std::sin(b), 1e-15);
    EXPECT_NEAR(C(2, 1), std::cos(b) * std::cos(a), 1e-15);
    EXPECT_NEAR(C(3, 1), std::cos(b) * std::sin(a), 1e-15);
  }
}

TEST_F(PileTran, BatterTowardsYAndTowardsZ) {
  // beta = 60: the axis drops sin 60 per unit length and leans cos 60 = 0.5
  // towards +Y (alpha 0) or +Z (alpha 90); the section turn theta moves only
  // the cross axes.
  struct Case {
    double a, t, ax, ay, az;
  };
  const double s60 = std::sqrt(3.0) / 2.0;
  for (const Case c : {Case{0, 0, s60, 0.5, 0}, Case{90, 0, s60, 0, 0.5}, Case{0, 40, s60, 0.5, 0}}) {
    pile(0.0, 0.0, 0.0, c.a, 60.0, c.t);
    Mat6 A, B, C, D;
    PILETRAN(1, A, B, C, D);
    EXPECT_NEAR(C(1, 1), c.ax, 1e-15) << "alpha " << c.a << " theta " << c.t;
    EXPECT_NEAR(C(2, 1), c.ay, 1e-15) << "alpha " << c.a << " theta " << c.t;
    EXPECT_NEAR(C(3, 1), c.az, 1e-15) << "alpha " << c.a << " theta " << c.t;
  }
  // alpha 0, beta 60, theta 0: cross axis 2 lies in the X-Y plane, normal to
  // the pile axis, pointing up-slope (-X); axis 3 is +Z.
  pile(0.0, 0.0, 0.0, 0.0, 60.0, 0.0);
  Mat6 A, B, C, D;
  PILETRAN(1, A, B, C, D);
  EXPECT_NEAR(C(1, 2), -0.5, 1e-15);
  EXPECT_NEAR(C(2, 2), s60, 1e-15);
  EXPECT_NEAR(C(3, 2), 0.0, 1e-15);
  EXPECT_NEAR(C(1, 3), 0.0, 1e-15);
  EXPECT_NEAR(C(2, 3), 0.0, 1e-15);
  EXPECT_NEAR(C(3, 3), 1.0, 1e-15);
}

TEST_F(PileTran, HeadAndOriginTransfersAreRigidBody) {
  // Head at r = (x, y, z). A head force f with moment m acts at the origin as
  // f with m + r x f; a cap motion (t, w) moves the head by t + w x r and
  // turns it by w. Checked against the cross products written out, and
  // against the work balance u . (A P) = (B u) . P.
  const double x = 4.0, y = -1.5, z = 2.5;
  pile(x, y, z, 20.0, 70.0, 10.0);
  Mat6 A, B, C, D;
  PILETRAN(1, A, B, C, D);
  Vec6 P, u;
  const double pv[6] = {3.0, -7.0, 11.0, 0.5, -2.0, 1.25};
  const double uv[6] = {0.01, -0.02, 0.03, 0.004, -0.005, 0.006};
  for (int k = 1; k <= 6; ++k) {
    P(k) = pv[k - 1];
    u(k) = uv[k - 1];
  }
  Vec6 AP, Bu;
  MATVEC6(AP, A, P, 1);
  MATVEC6(Bu, B, u, 1);
  // r x f and w x r.
  const double rxf[3] = {y * P(3) - z * P(2), z * P(1) - x * P(3), x * P(2) - y * P(1)};
  const double wxr[3] = {u(5) * z - u(6) * y, u(6) * x - u(4) * z, u(4) * y - u(5) * x};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_DOUBLE_EQ(AP(k), P(k));
    EXPECT_DOUBLE_EQ(AP(k + 3), P(k + 3) + rxf[k - 1]);
    EXPECT_DOUBLE_EQ(Bu(k), u(k) + wxr[k - 1]);
    EXPECT_DOUBLE_EQ(Bu(k + 3), u(k + 3));
  }
  double w1 = 0.0, w2 = 0.0;
  for (int k = 1; k <= 6; ++k) {
    w1 += u(k) * AP(k);
    w2 += Bu(k) * P(k);
  }
  EXPECT_NEAR(w1, w2, 1e-15);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(B(i, j), A(j, i));
}

TEST_F(PileTran, EveryEntryWritten) {
  // The matrices are outputs only: stale contents must not survive.
  pile(0.0, 0.0, 0.0, 0.0, 90.0, 0.0);
  Mat6 A, B, C, D;
  A.fill(7.0);
  B.fill(7.0);
  C.fill(7.0);
  D.fill(7.0);
  PILETRAN(1, A, B, C, D);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const double id = i == j ? 1.0 : 0.0;
      EXPECT_EQ(A(i, j), id);
      EXPECT_EQ(B(i, j), id);
      EXPECT_NEAR(C(i, j), id, 1e-15);
      EXPECT_NEAR(D(i, j), id, 1e-15);
    }
}

// ---------------------------------------------------------------- head response
//
// A long vertical pile on linear springs (elastic subgrade k_s = 100 pci on a
// 12 in pile: k = 1200 lb/in per inch of pile; the head below the ground
// line, so the head node has its spring) with EI = 1e10 lb in^2:
// beta = (k / 4 EI)^(1/4) = 0.01316 /in, beta L = 7.9 over 600 in, 200
// increments (beta h = 0.04). A head pushed by y0 needs the shear
// V = k y0 / beta and the moment V / (2 beta) with its slope held, and
// V = k y0 / (2 beta) with no moment when pinned. Axial and torque curves
// are linear. The signs tell who pushes whom: in the plane the row is what
// the cap applies to the piles (along the displacement), in space what the
// pile applies to the cap (against it).
class PileHead : public grouptest::GroupModel {
 protected:
  static constexpr double ks = 100.0, b = 12.0, ei = 1.0e10, len = 600.0;
  static constexpr double ka = 2.0e5, kt = 3.0e8;
  static double k() { return ks * b; }
  static double beta() { return std::pow(k() / (4.0 * ei), 0.25); }
  void vertical2d(int conn) {
    elastic_soil(2000.0, ks);
    beam(1, 200, len, b, ei);
    row2d(1, 1, 0.0, 0.0, 0.0, 1.0, conn);
    axial_curve(ka, 1);
    prepare();
  }
  void vertical3d(int connz, int conny) {
    elastic_soil(2000.0, ks);
    beam(1, 200, len, b, ei);
    pile3d(1, 1, 0.0, 0.0, 0.0, 0.0, 90.0, 0.0, connz, conny);
    axial_curve(ka, 1);
    torque_curve(kt, 1);
    prepare();
  }
};

TEST_F(PileHead, VerticalPlaneRowFollowsTheDisplacement) {
  const double a = 0.01, y0 = 0.1;
  struct Case {
    int conn;
    double V, M;  // closed-form head shear and moment
  };
  const double V_fix = k() * y0 / beta();
  for (const Case c : {Case{2, V_fix, V_fix / (2.0 * beta())}, Case{1, k() * y0 / (2.0 * beta()), 0.0}}) {
    SCOPED_TRACE(c.conn == 1 ? "pinned" : "fixed");
    vertical2d(c.conn);
    Vec3 u, row;
    u(1) = a, u(2) = y0, u(3) = 0.0;
    int code = 0;
    PILEHEAD2D(1, u, row, code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
    // Pushed in, pushed along +Y, its slope held at 0: the cap pushes
    // down, along +Y, and holds the head with a positive moment about Z.
    EXPECT_DOUBLE_EQ(row(1), ka * a);
    EXPECT_NEAR(row(2), c.V, 0.005 * c.V);
    EXPECT_NEAR(row(3), c.M, 0.005 * V_fix / beta());
    EXPECT_GT(row(2), 0.0);
    if (c.conn == 2) {
      EXPECT_GT(row(3), 0.0);
    }

    // psi = 0 at the origin: d = u and row = (N, V, M) of the analyses
    // themselves, called in the same order.
    double N = 0.0, V = 0.0, M = 0.0;
    AxProfile dprof, fprof;
    int c2 = 0, ip = 1;
    AXLOAD2D(1, N, u(1), dprof, fprof, c2);
    NODE2D(ip, c2);
    Mat3 T;
    T(1, 1) = T(2, 2) = T(3, 3) = 1.0;
    LLPITER2D(1, u(2), u(3), N, V, M, c2, u, T, dprof, fprof);
    ASSERT_EQ(c2, 0);
    EXPECT_EQ(row(1), N);
    EXPECT_EQ(row(2), V);
    EXPECT_EQ(row(3), M);
  }
}

TEST_F(PileHead, PlaneHeadBelowTheOriginTurnsWithTheCap) {
  // Head at depth x = 2 under the pure cap rotation r: the head moves
  // laterally by 2 r and turns by r; the row's moment at the origin adds the
  // shear's lever 2 V.
  elastic_soil(2000.0, ks);
  beam(1, 200, len, b, ei);
  row2d(1, 1, 2.0, 0.0, 0.0, 1.0, 2);
  prepare();
  const double r = 1.0e-3;
  Vec3 u, row;
  u(1) = 0.0, u(2) = 0.0, u(3) = r;
  int code = 0;
  PILEHEAD2D(1, u, row, code);
  ASSERT_EQ(code, 0);

  double V = 0.0, M = 0.0;
  int c2 = 0, ip = 1;
  NODE2D(ip, c2);
  Vec3 d;
  d(1) = 0.0, d(2) = 2.0 * r, d(3) = r;
  Mat3 T;
  T(1, 1) = T(2, 2) = T(3, 3) = 1.0;
  T(3, 2) = 2.0;
  AxProfile dprof, fprof;
  LLPITER2D(1, d(2), d(3), 0.0, V, M, c2, d, T, dprof, fprof);
  ASSERT_EQ(c2, 0);
  EXPECT_EQ(row(1), 0.0);
  EXPECT_DOUBLE_EQ(row(2), V);
  EXPECT_DOUBLE_EQ(row(3), M + 2.0 * V);
}

TEST_F(PileHead, VerticalSpacePileResistsTheDisplacement) {
  vertical3d(2, 2);
  const double a = 0.01, y0 = 0.1, z0 = -0.05, tw = 2.0e-3;
  Vec6 d, P;
  d(1) = a, d(2) = y0, d(3) = z0, d(4) = tw, d(5) = 0.0, d(6) = 0.0;
  int code = 0;
  PILEHEAD(1, P, d, code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
  // The pile pushes back: against the push, the lateral moves and the twist;
  // its moments on the cap oppose the ones the cap needs to hold the head
  // level (positive about Z for +Y, negative about Y for +Z).
  const double Vy = k() * y0 / beta(), Vz = k() * z0 / beta();
  // beta = 90 degrees in radians has a cosine of 6e-17, not 0: the exact
  // values carry a rounding of that order.
  const double tolV = 0.005 * k() * y0 / beta();
  EXPECT_NEAR(P(1), -ka * a, 1e-12 * ka * a);
  EXPECT_NEAR(P(2), -Vy, tolV);
  EXPECT_NEAR(P(3), -Vz, tolV);
  EXPECT_NEAR(P(4), -kt * tw, 1e-12 * kt * tw);
  EXPECT_NEAR(P(5), Vz / (2.0 * beta()), tolV / beta());
  EXPECT_NEAR(P(6), -Vy / (2.0 * beta()), tolV / beta());
  EXPECT_LT(P(2), 0.0);
  EXPECT_GT(P(3), 0.0);
  EXPECT_LT(P(5), 0.0);
  EXPECT_LT(P(6), 0.0);

  // At the origin with R = I: e = d and P = (-N, -Vy, -Vz, -T, My, -Mz) of
  // the analyses themselves.
  double N = 0.0, T = 0.0, vy = 0.0, vz = 0.0, mz = 0.0, my = 0.0;
  AxProfile dprof, fprof;
  int c2 = 0, ip = 1;
  AXLOAD(1, N, d(1), dprof, fprof, c2);
  PILETORS(1, T, d);
  NODE(ip, c2);
  Mat6 C;
  for (int i = 1; i <= 6; ++i) C(i, i) = 1.0;
  LLPITER(1, d(2), -d(6), d(3), d(5), N, T, vy, vz, mz, my, c2, d, C, dprof, fprof);
  ASSERT_EQ(c2, 0);
  const double expect[6] = {-N, -vy, -vz, -T, my, -mz};
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(P(k), expect[k - 1], 1e-12 * std::fabs(expect[k - 1])) << k;
}

TEST_F(PileHead, PinnedHeadCarriesNoTorqueButStillWarns) {
  // One pinned direction frees the twist; the torsional response still runs
  // and still records a twist beyond its curve.
  const std::string path = ::testing::TempDir() + "klova_pilehead_warn.txt";
  seqio::open(WARNSCR, path);
  ANLFLAGS.KWARNREC = 1;
  ANLFLAGS.KEXTCURV = 1;
  struct Case {
    int connz, conny;
    bool torque;
  };
  for (const Case c : {Case{2, 1, false}, Case{1, 2, false}, Case{2, 2, true}, Case{3, 2, true}}) {
    SCOPED_TRACE(::testing::Message() << "ICONNZ " << c.connz << " ICONNY " << c.conny);
    vertical3d(c.connz, c.conny);
    PILEARR.SPRINGZ(1) = 1.0e9;
    ANLFLAGS.NWARNTOR = 0;
    Vec6 d, P;
    d(4) = 2.5;  // beyond the curve's last twist of 1 rad: held at kt
    int code = 0;
    PILEHEAD(1, P, d, code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(P(4), c.torque ? -kt : 0.0, 1e-12 * kt);
    EXPECT_EQ(ANLFLAGS.NWARNTOR, 1);
  }
  ANLFLAGS.KWARNREC = 0;
  seqio::close(WARNSCR);
  std::remove(path.c_str());
}

TEST_F(PileHead, NoClosureLeavesOnlyAxialAndTorque) {
  // One solve never closes (the first is never accepted): the shears and
  // moments stay 0, the warning word says 1, the run goes on.
  GRPDATA.MAXITLLP = 1;
  {
    elastic_soil(2000.0, ks);
    beam(1, 200, len, b, ei);
    const double psi = 14.0, x = 3.0, y = -40.0, n = 2.0;
    row2d(1, 1, x, y, psi, n, 2);
    axial_curve(ka, 1);
    prepare();
    Vec3 u, row;
    u(1) = 0.02, u(2) = 0.3, u(3) = 1.0e-3;
    const double s = std::sin(psi * kDeg), c = std::cos(psi * kDeg);
    const double N = ka * (c * u(1) + s * u(2) + (x * s - y * c) * u(3));
    int code = 0;
    PILEHEAD2D(1, u, row, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ANLFLAGS.IERRCODE, 1);
    EXPECT_DOUBLE_EQ(row(1), n * c * N);
    EXPECT_DOUBLE_EQ(row(2), n * s * N);
    EXPECT_DOUBLE_EQ(row(3), n * (x * s - y * c) * N);
  }
  {
    ANLFLAGS.IERRCODE = 0;
    vertical3d(2, 2);
    Vec6 d, P;
    d(1) = 0.01, d(2) = 0.1, d(3) = 0.2, d(4) = 1.0e-3;
    int code = 0;
    PILEHEAD(1, P, d, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ANLFLAGS.IERRCODE, 1);
    const double scale = ka * d(1) + kt * d(4);  // 6e-17 of it is a rounding
    EXPECT_NEAR(P(1), -ka * d(1), 1e-12 * scale);
    EXPECT_NEAR(P(4), -kt * d(4), 1e-12 * scale);
    for (int k : {2, 3, 5, 6}) EXPECT_NEAR(P(k), 0.0, 1e-12 * scale) << k;
  }
}

TEST_F(PileHead, FailedPileGivesNoSpaceForces) {
  // A pile reaching below the deepest layer: the node set-up sets 3 and the
  // head forces stay 0, the axial force included.
  elastic_soil(300.0, ks);
  beam(1, 200, len, b, ei);
  pile3d(1, 1, 0.0, 0.0, 0.0, 0.0, 90.0, 0.0, 2, 2);
  axial_curve(ka, 1);
  prepare();
  Vec6 d, P;
  d(1) = 0.01, d(2) = 0.1;
  P.fill(9.0);
  int code = 0;
  PILEHEAD(1, P, d, code);
  EXPECT_EQ(code, 3);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(P(k), 0.0) << k;
}

}  // namespace
}  // namespace klova
