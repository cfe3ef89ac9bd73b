// element_test.cpp - the plate element: shape functions, Jacobian, patch
// tests, zero-energy modes, a clamped strip against beam theory, the edge
// rule and the plate-to-pile transform.
#include "capplate/element.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>
#include <vector>

#include "capplate/frontsol.hpp"
#include "capplate/plateunits.hpp"
#include "model/runstate.hpp"
#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

// ---------------------------------------------------------------- shape functions

TEST(Shape8, FunctionsSumToOneAndDerivativesMatchDifferences) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n : {4, 8, 9}) {
    for (int trial = 0; trial < 20; ++trial) {
      const double s = u(gen), t = u(gen), h = 1e-6;
      SHAPE8(s, t, n);
      double sum = 0.0, dsum = 0.0;
      std::vector<double> N(n), ds(n), dt(n);
      for (int a = 1; a <= n; ++a) {
        sum += PLATEWK.SHPN(a);
        dsum += PLATEWK.SHPD(1, a) + PLATEWK.SHPD(2, a);
        N[a - 1] = PLATEWK.SHPN(a), ds[a - 1] = PLATEWK.SHPD(1, a), dt[a - 1] = PLATEWK.SHPD(2, a);
      }
      EXPECT_NEAR(sum, 1.0, 1e-14);
      EXPECT_NEAR(dsum, 0.0, 1e-13);
      SHAPE8(s + h, t, n);
      std::vector<double> Ns(n);
      for (int a = 1; a <= n; ++a) Ns[a - 1] = PLATEWK.SHPN(a);
      SHAPE8(s, t + h, n);
      for (int a = 1; a <= n; ++a) {
        EXPECT_NEAR((Ns[a - 1] - N[a - 1]) / h, ds[a - 1], 1e-5);
        EXPECT_NEAR((PLATEWK.SHPN(a) - N[a - 1]) / h, dt[a - 1], 1e-5);
      }
    }
    // Each function is 1 at its own node and 0 at the others.
    const double SA[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0}, TA[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};
    for (int b = 1; b <= n; ++b) {
      SHAPE8(SA[b - 1], TA[b - 1], n);
      for (int a = 1; a <= n; ++a) EXPECT_NEAR(PLATEWK.SHPN(a), a == b ? 1.0 : 0.0, 1e-15);
    }
  }
}

// ---------------------------------------------------------------- element fixture

class PlateElement : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    CAPCTRL = CAPCTRL_t{};
    PLATEWK = PLATEWK_t{};
    RUNSTATE = RUNSTATE_t{};
    seqio::open(PLATELIST, "list.out");
    seqio::open(PLATEELEM, "fort3", seqio::Form::Unformatted);
  }
  void TearDown() override {
    release_plate_storage();
    RUNSTATE = RUNSTATE_t{};
    RunDir::TearDown();
  }

  // A structured mesh of nx by ny 8-node elements over [0, a] x [0, b] in
  // the plan, corners counter-clockwise; `shift` moves the interior corner
  // nodes (mid-side nodes stay at the middle of straight sides).
  void mesh(int nx, int ny, double a, double b, double E, double nu, double t, int ngaus = 2,
            double shift = 0.0) {
    auto& c = CAPCTRL;
    const int cols = 2 * nx + 1, rows = 2 * ny + 1;
    // A full grid of (2nx+1) x (2ny+1) points; the element centres are not nodes.
    std::vector<int> id(cols * rows, 0);
    int npoin = 0;
    for (int r = 0; r < rows; ++r)
      for (int q = 0; q < cols; ++q)
        if (!(r % 2 == 1 && q % 2 == 1)) id[r * cols + q] = ++npoin;
    c.NPOIN = npoin, c.NELEM = nx * ny, c.NNODE = 8, c.NGAUS = ngaus, c.NMATS = 1;
    ASSERT_EQ(obtain_plate_storage(), "");
    GAUSSTAB();
    auto& S = PLATESTORE;
    S.PROPM(1, 1) = E, S.PROPM(2, 1) = nu, S.PROPM(3, 1) = t;
    std::vector<double> X(cols * rows), Y(cols * rows);
    for (int r = 0; r < rows; ++r)
      for (int q = 0; q < cols; ++q) {
        X[r * cols + q] = a * q / (cols - 1);
        Y[r * cols + q] = b * r / (rows - 1);
      }
    // Distort: interior corner nodes moved, then the mid-side nodes re-centred.
    for (int r = 2; r < rows - 1; r += 2)
      for (int q = 2; q < cols - 1; q += 2) {
        X[r * cols + q] += shift * (0.7 + 0.1 * q);
        Y[r * cols + q] -= shift * (0.4 + 0.05 * r);
      }
    for (int r = 0; r < rows; ++r)
      for (int q = 0; q < cols; ++q) {
        if (r % 2 == 0 && q % 2 == 1) {
          X[r * cols + q] = 0.5 * (X[r * cols + q - 1] + X[r * cols + q + 1]);
          Y[r * cols + q] = 0.5 * (Y[r * cols + q - 1] + Y[r * cols + q + 1]);
        } else if (r % 2 == 1 && q % 2 == 0) {
          X[r * cols + q] = 0.5 * (X[(r - 1) * cols + q] + X[(r + 1) * cols + q]);
          Y[r * cols + q] = 0.5 * (Y[(r - 1) * cols + q] + Y[(r + 1) * cols + q]);
        }
      }
    for (int k = 0; k < cols * rows; ++k)
      if (id[k]) S.XYNOD(1, id[k]) = X[k], S.XYNOD(2, id[k]) = Y[k];
    int e = 0;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        ++e;
        const int r0 = 2 * j, q0 = 2 * i;
        const int at[8][2] = {{r0, q0},     {r0, q0 + 2},     {r0 + 2, q0 + 2}, {r0 + 2, q0},
                              {r0, q0 + 1}, {r0 + 1, q0 + 2}, {r0 + 2, q0 + 1}, {r0 + 1, q0}};
        for (int k = 0; k < 8; ++k) S.ELNOD(k + 1, e) = id[at[k][0] * cols + at[k][1]];
        S.ELMAT(e) = 1;
      }
  }
  int stiff() {
    auto& S = PLATESTORE;
    int code = 0;
    seqio::rewind(PLATEELEM);
    CAPSTIFF(S.XYNOD, S.PROPM, S.ASDIS, S.TSDIS, S.ELVEC, S.NODSTF, S.DISSTF, S.CONSTF, S.CTSTXY, S.ELSTF,
             S.EDGSTF, S.CSTFXY, S.NSNOD, S.DSELM, S.CSELM, S.CTELM, S.ESCOD, S.ELNOD, S.ELMAT, code);
    return code;
  }
  // Sets ASDIS from a field f(x, y) -> six components.
  template <class F>
  void field(F f) {
    auto& S = PLATESTORE;
    for (int n = 1; n <= CAPCTRL.NPOIN; ++n) {
      const auto v = f(S.XYNOD(1, n), S.XYNOD(2, n));
      for (int k = 1; k <= 6; ++k) S.ASDIS(k, n) = v[k - 1];
    }
  }
  // The stress records of "fort3": per element, per Gauss point, the eight
  // resultants (membrane stresses, then moments and shears) of ASDIS.
  std::vector<std::array<double, 8>> stresses() {
    auto& S = PLATESTORE;
    std::vector<std::array<double, 8>> out;
    seqio::rewind(PLATEELEM);
    for (int e = 1; e <= CAPCTRL.NELEM; ++e) {
      seqio::RecordReader r(seqio::read_record(PLATEELEM));
      std::vector<double> dbp(5 * 27 * 9), dbm(3 * 18 * 9);
      for (double& v : dbp) v = r.f64();
      for (double& v : dbm) v = r.f64();
      for (int g = 1; g <= CAPCTRL.NGAUS * CAPCTRL.NGAUS; ++g) {
        std::array<double, 8> s{};
        for (int a = 1; a <= 8; ++a) {
          const int node = S.ELNOD(a, e);
          for (int k = 1; k <= 2; ++k)
            for (int i = 0; i < 3; ++i)
              s[i] += dbm[i + 3 * ((2 * (a - 1) + k - 1) + 18 * (g - 1))] * S.ASDIS(k, node);
          for (int k = 1; k <= 3; ++k)
            for (int i = 0; i < 5; ++i)
              s[3 + i] += dbp[i + 5 * ((3 * (a - 1) + k - 1) + 27 * (g - 1))] * S.ASDIS(2 + k, node);
        }
        out.push_back(s);
      }
    }
    return out;
  }
};

TEST_F(PlateElement, RectangleJacobianAndDrillingConstant) {
  // a = 3, b = 2: detj = a b/4 everywhere; KDRILL = G a b (a^2 + b^2)/(12 t)
  // shared equally by the eight nodes.
  const double E = 1000.0, nu = 0.25, t = 0.5;
  mesh(1, 1, 3.0, 2.0, E, nu, t);
  auto& W = PLATEWK;
  for (int a = 1; a <= 8; ++a) {
    W.ELXY(1, a) = PLATESTORE.XYNOD(1, PLATESTORE.ELNOD(a, 1));
    W.ELXY(2, a) = PLATESTORE.XYNOD(2, PLATESTORE.ELNOD(a, 1));
  }
  int code = 0;
  for (const auto& [s, t2] : std::vector<std::pair<double, double>>{{0, 0}, {0.3, -0.8}, {-1, 1}}) {
    SHAPE8(s, t2, 8);
    double detj = 0.0;
    JACOB2(1, detj, 1, code);
    EXPECT_NEAR(detj, 1.5, 1e-14);
  }
  ASSERT_EQ(stiff(), 0);
  const double G = E / (2 * (1 + nu)), kdrill = G * 3.0 * 2.0 * (9.0 + 4.0) / (12 * t);
  // The Gauss abscissae are single-precision constants: the integrals carry
  // their error of about 1e-7.
  for (int a = 1; a <= 8; ++a) EXPECT_NEAR(PLATESTORE.ELSTF(6 * a, 6 * a, 1), kdrill / 8, 1e-6 * kdrill);
  // Symmetric, and no coupling of the drilling component.
  for (int i = 1; i <= 48; ++i)
    for (int j = 1; j <= 48; ++j) {
      EXPECT_NEAR(PLATESTORE.ELSTF(i, j, 1), PLATESTORE.ELSTF(j, i, 1), 1e-12 * kdrill);
      if (i % 6 == 0 && j != i) { EXPECT_EQ(PLATESTORE.ELSTF(i, j, 1), 0.0); }
    }
}

TEST_F(PlateElement, AClockwiseElementIsRefusedWithItsNumber) {
  mesh(2, 1, 4.0, 2.0, 1000.0, 0.3, 0.5);
  auto& S = PLATESTORE;
  // Element 2 listed clockwise: corners 1 and 2, 3 and 4, mid-side 5 and 7 swapped.
  std::swap(S.ELNOD(2, 2), S.ELNOD(4, 2));
  std::swap(S.ELNOD(6, 2), S.ELNOD(7, 2));
  std::swap(S.ELNOD(5, 2), S.ELNOD(8, 2));
  EXPECT_EQ(stiff(), CODE_INPUT_REFUSED);
  EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("element 2"), std::string_view::npos);
  seqio::close(PLATELIST);
  EXPECT_EQ(read_lines("list.out"), (std::vector<std::string>{"", "", " PROGRAM HALTED IN SUBROUTINE JACOB2",
                                                              "            ZERO OR NEGATIVE AREA",
                                                              "           ELEMENT NUMBER     2"}));
}

TEST_F(PlateElement, OneGaussPointFillsOnlyTheFirstSlot) {
  mesh(1, 1, 2.0, 2.0, 1000.0, 0.3, 0.5, 1);
  ASSERT_EQ(stiff(), 0);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 24; ++c) EXPECT_EQ(PLATEWK.DBPG(r, c, 2), 0.0);
  EXPECT_NE(PLATEWK.DBPG(4, 16, 1), 0.0);  // shear of node 6's deflection at the centre
}

TEST_F(PlateElement, PatchTestsOnADistortedPatch) {
  mesh(2, 2, 4.0, 3.0, 2.0e5, 0.3, 0.2, 2, 0.3);
  const double E = 2.0e5, nu = 0.3, t = 0.2;
  // Linear membrane field: constant stresses.
  field([](double x, double y) {
    return std::array<double, 6>{1e-3 * x + 2e-3 * y, -4e-4 * x + 5e-4 * y, 0, 0, 0, 0};
  });
  ASSERT_EQ(stiff(), 0);
  const double c = E / (1 - nu * nu);
  const double sx = c * (1e-3 + nu * 5e-4), sy = c * (nu * 1e-3 + 5e-4),
               txy = c * (1 - nu) / 2 * (2e-3 - 4e-4);
  for (const auto& s : stresses()) {
    EXPECT_NEAR(s[0], sx, 1e-9 * c);
    EXPECT_NEAR(s[1], sy, 1e-9 * c);
    EXPECT_NEAR(s[2], txy, 1e-9 * c);
  }
  // Quadratic deflection with exact slopes: constant moments, no shear. A
  // quadratic field is in the element's space on parallelograms: the patch
  // is sheared as a whole.
  release_plate_storage();
  mesh(2, 2, 4.0, 3.0, 2.0e5, 0.3, 0.2, 2, 0.0);
  for (int n = 1; n <= CAPCTRL.NPOIN; ++n) PLATESTORE.XYNOD(1, n) += 0.35 * PLATESTORE.XYNOD(2, n);
  const double kx = 1e-3, ky = -2e-3, kxy = 5e-4;
  field([&](double x, double y) {
    return std::array<double, 6>{
        0, 0, 0.5 * kx * x * x + 0.5 * ky * y * y + kxy * x * y, kx * x + kxy * y, ky * y + kxy * x, 0};
  });
  ASSERT_EQ(stiff(), 0);
  const double Db = E * t * t * t / (12 * (1 - nu * nu));
  for (const auto& s : stresses()) {
    EXPECT_NEAR(s[3], -Db * (kx + nu * ky), 1e-9 * Db);
    EXPECT_NEAR(s[4], -Db * (ky + nu * kx), 1e-9 * Db);
    EXPECT_NEAR(s[5], -Db * (1 - nu) / 2 * 2 * kxy, 1e-9 * Db);
    EXPECT_NEAR(s[6], 0.0, 1e-9 * Db);
    EXPECT_NEAR(s[7], 0.0, 1e-9 * Db);
  }
  // Rigid motions: no internal force.
  for (int mode = 0; mode < 6; ++mode) {
    field([&](double x, double y) {
      switch (mode) {
        case 0:
          return std::array<double, 6>{1, 0, 0, 0, 0, 0};
        case 1:
          return std::array<double, 6>{0, 1, 0, 0, 0, 0};
        case 2:
          return std::array<double, 6>{-y, x, 0, 0, 0, 0};
        case 3:
          return std::array<double, 6>{0, 0, 1, 0, 0, 0};
        case 4:
          return std::array<double, 6>{0, 0, x, 1, 0, 0};
        default:
          return std::array<double, 6>{0, 0, y, 0, 1, 0};
      }
    });
    for (int e = 1; e <= CAPCTRL.NELEM; ++e)
      for (int r = 1; r <= 48; ++r) PLATESTORE.ELVEC(r, e) = 0.0;
    ASSERT_EQ(stiff(), 0);
    for (int e = 1; e <= CAPCTRL.NELEM; ++e)
      for (int r = 1; r <= 48; ++r) EXPECT_NEAR(PLATESTORE.ELVEC(r, e), 0.0, 1e-9 * E) << "mode " << mode;
  }
}

// Eigenvalues of a symmetric matrix that are zero relative to the largest.
int zero_modes(const Eigen::MatrixXd& K) {
  const Eigen::VectorXd ev = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(K).eigenvalues();
  int n = 0;
  for (int i = 0; i < ev.size(); ++i)
    if (std::abs(ev(i)) < 1e-9 * ev.cwiseAbs().maxCoeff()) ++n;
  return n;
}

TEST_F(PlateElement, ZeroEnergyModes) {
  // One element: 4 + 4 with the 2 x 2 rule, 3 + 3 (the rigid motions) with
  // 3 x 3; a 2 x 2 mesh under the 2 x 2 rule: only the rigid ones.
  for (const auto& [ng, modes] : std::vector<std::pair<int, int>>{{2, 8}, {3, 6}}) {
    mesh(1, 1, 2.0, 1.5, 1.0e4, 0.25, 0.3, ng, 0.0);
    ASSERT_EQ(stiff(), 0);
    Eigen::MatrixXd K(48, 48);
    for (int i = 1; i <= 48; ++i)
      for (int j = 1; j <= 48; ++j) K(i - 1, j - 1) = PLATESTORE.ELSTF(i, j, 1);
    EXPECT_EQ(zero_modes(K), modes) << ng;
    release_plate_storage();
  }
  mesh(2, 2, 4.0, 3.0, 1.0e4, 0.25, 0.3, 2, 0.2);
  ASSERT_EQ(stiff(), 0);
  const int n = 6 * CAPCTRL.NPOIN;
  Eigen::MatrixXd K = Eigen::MatrixXd::Zero(n, n);
  for (int e = 1; e <= CAPCTRL.NELEM; ++e)
    for (int i = 1; i <= 48; ++i)
      for (int j = 1; j <= 48; ++j) {
        const int vi = (PLATESTORE.ELNOD((i - 1) / 6 + 1, e) - 1) * 6 + (i - 1) % 6;
        const int vj = (PLATESTORE.ELNOD((j - 1) / 6 + 1, e) - 1) * 6 + (j - 1) % 6;
        K(vi, vj) += PLATESTORE.ELSTF(i, j, e);
      }
  EXPECT_EQ(zero_modes(K), 6);
}

TEST_F(PlateElement, AClampedStripUnderAnEndShearIsATimoshenkoBeam) {
  // Length L along x, width b, Poisson 0, clamped at x = 0, end shear P
  // shared 1/6, 4/6, 1/6: w(L) = P L^3/(3 Db b) + P L/(Ds b).
  const double L = 10.0, b = 1.0, E = 1.0e4, t = 0.5, P = 3.0;
  for (int nx : {2, 4}) {
    mesh(nx, 1, L, b, E, 0.0, t);
    auto& S = PLATESTORE;
    auto& c = CAPCTRL;
    // Every node at x = 0: all six components prescribed to 0.
    std::vector<int> clamped;
    for (int n = 1; n <= c.NPOIN; ++n)
      if (S.XYNOD(1, n) == 0.0) clamped.push_back(n);
    c.NVFIX = static_cast<int>(clamped.size());
    release_plate_storage();
    ASSERT_EQ(obtain_plate_storage(), "");
    mesh(nx, 1, L, b, E, 0.0, t);
    c.NVFIX = static_cast<int>(clamped.size());
    ASSERT_EQ(obtain_plate_storage(), "");
    mesh(nx, 1, L, b, E, 0.0, t);  // rebuilt with the restraint arrays sized
    ASSERT_EQ(stiff(), 0);
    for (int i = 1; i <= c.NVFIX; ++i) {
      S.FIXNOD(i) = clamped[i - 1];
      for (int k = 1; k <= 6; ++k) S.FIXCOD(k, i) = 1;
    }
    // The end nodes of the last element: corners 2 and 3 and mid-side node 6.
    const double share[3] = {P / 6, 4 * P / 6, P / 6};
    const int local[3] = {2, 6, 3};
    for (int k = 0; k < 3; ++k) S.ELVEC(6 * (local[k] - 1) + 3, nx) += share[k];
    c.FRONTCAP = 6 * c.NPOIN;
    int code = 0;
    FRONTSOL(S.FIXVAL, S.DSDIS, S.ELVEC, S.FIXNOD, S.GLVEC, S.ELSTF, S.FIXCOD, S.ELNOD, code);
    ASSERT_EQ(code, 0);
    const double Db = E * t * t * t / 12, Ds = E * t / (1.0 * static_cast<double>(2.4f));
    const double expect = P * L * L * L / (3 * Db * b) + P * L / (Ds * b);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(S.DSDIS(3, S.ELNOD(local[k], nx)), expect, 1e-6 * expect) << nx;
    release_plate_storage();
  }
}

// ---------------------------------------------------------------- edge rule

TEST_F(PlateElement, EdgeRuleIntegratesAlongTheSide) {
  CAPCTRL.NNODE = 8;
  CAPCTRL.NGAUS = 3;
  GAUSSTAB();
  auto& W = PLATEWK;
  // Side 2 of an element: corner 2 at (4, 0), corner 3 at (4, 6), mid-side 6 at (4, 3): length 6.
  W.ELXY(1, 2) = 4, W.ELXY(2, 2) = 0, W.ELXY(1, 3) = 4, W.ELXY(2, 3) = 6, W.ELXY(1, 6) = 4, W.ELXY(2, 6) = 3;
  int nodes[3];
  double share[3];
  const double q1[3] = {2, 2, 2};  // constant q: q l/6, 2 q l/3, q l/6
  integrate_along_side(2, q1, nodes, share);
  EXPECT_EQ(nodes[0], 2);
  EXPECT_EQ(nodes[1], 3);
  EXPECT_EQ(nodes[2], 6);
  EXPECT_NEAR(share[0], 2.0, 1e-6);
  EXPECT_NEAR(share[1], 2.0, 1e-6);
  EXPECT_NEAR(share[2], 8.0, 1e-6);
  // Linear q from 1 to 3 (mid 2): the total is the mean times the length.
  const double q2[3] = {1, 3, 2};
  integrate_along_side(2, q2, nodes, share);
  EXPECT_NEAR(share[0] + share[1] + share[2], 12.0, 1e-6);
  // Quadratic q = xi^2 along the side: L1 q1 + L2 q2 + L3 q3 with (1, 1, 0):
  // integral of xi^2 over the side = 3 x 2/3 = 2.
  const double q3[3] = {1, 1, 0};
  integrate_along_side(2, q3, nodes, share);
  EXPECT_NEAR(share[0] + share[1] + share[2], 2.0, 1e-6);
  // Side 4 runs from corner 4 to corner 1 through node 8.
  integrate_along_side(4, q1, nodes, share);
  EXPECT_EQ(nodes[0], 4);
  EXPECT_EQ(nodes[1], 1);
  EXPECT_EQ(nodes[2], 8);
  // A curved side (corner (2, 0), corner (0, 2), mid-side node (1.414, 1.414)):
  // the total of a constant 1 is the length of the side's parabola, taken
  // here by a fine midpoint sum.
  const double r = 2.0, m = r / std::sqrt(2.0);
  W.ELXY(1, 1) = r, W.ELXY(2, 1) = 0, W.ELXY(1, 2) = 0, W.ELXY(2, 2) = r, W.ELXY(1, 5) = m, W.ELXY(2, 5) = m;
  double length = 0.0;
  const int steps = 20000;
  for (int i = 0; i < steps; ++i) {
    const double xi = -1.0 + (i + 0.5) * 2.0 / steps;
    // x(xi) = L1 x1 + L2 x2 + L3 x3, L1 = xi(xi - 1)/2, L2 = xi(xi + 1)/2, L3 = 1 - xi^2.
    const double dx = (xi - 0.5) * r + (xi + 0.5) * 0.0 - 2 * xi * m;
    const double dy = (xi - 0.5) * 0.0 + (xi + 0.5) * r - 2 * xi * m;
    length += std::hypot(dx, dy) * 2.0 / steps;
  }
  const double one[3] = {1, 1, 1};
  integrate_along_side(1, one, nodes, share);
  EXPECT_NEAR(share[0] + share[1] + share[2], length, 1e-3 * length);
}

// ---------------------------------------------------------------- transform

TEST_F(PlateElement, RigidCapMotionsThroughTheTransformStrainNothing) {
  mesh(2, 2, 4.0, 3.0, 1.0e4, 0.3, 0.4, 2, 0.25);
  // The group components at a plate point (x, y) = (Z, Y), X = 0: a rigid
  // motion (translation T, rotation R) gives the translation T + R x r and
  // the rotation R; the plate values are TPILE times that vector.
  const auto& Tp = TPILE();
  FArray<double, E1<6>, E1<6>> old;  // the transform that exchanges the two slopes
  old(1, 3) = 1, old(2, 2) = 1, old(3, 1) = -1, old(4, 6) = 1, old(5, 5) = 1, old(6, 4) = -1;
  for (int mode = 0; mode < 6; ++mode) {
    double worst[2] = {0, 0};
    for (int which = 0; which < 2; ++which) {
      const auto& T = which == 0 ? Tp : old;
      field([&](double x, double y) {
        double g[6] = {0, 0, 0, 0, 0, 0};
        const double X = 0, Y = y, Z = x;
        double R[3] = {0, 0, 0};
        if (mode < 3)
          g[mode] = 1.0;
        else
          R[mode - 3] = 1.0;
        // translation of the point: R x r
        g[0] += R[1] * Z - R[2] * Y;
        g[1] += R[2] * X - R[0] * Z;
        g[2] += R[0] * Y - R[1] * X;
        g[3] = R[0], g[4] = R[1], g[5] = R[2];
        std::array<double, 6> d{};
        for (int i = 1; i <= 6; ++i)
          for (int j = 1; j <= 6; ++j) d[i - 1] += T(i, j) * g[j - 1];
        return d;
      });
      ASSERT_EQ(stiff(), 0);
      for (const auto& s : stresses())
        for (double v : s) worst[which] = std::max(worst[which], std::abs(v));
    }
    EXPECT_LT(worst[0], 1e-9) << "mode " << mode;
    if (mode == 4 || mode == 5) { EXPECT_GT(worst[1], 1.0) << "mode " << mode; }  // tilts about Y and Z
  }
}

}  // namespace
}  // namespace klova
