// group_fixture.hpp - pile groups for the tests of the pile-head response and
// the group force vector: soil layers and piles from the p-y fixture, with
// rigidities, plane rows and space piles placed and turned as the
// arrangement tables give them, linear axial and torque curves, and the team
// size restored after each test.
#pragma once

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "soil/py_fixture.hpp"

namespace klova::grouptest {

inline constexpr double kDeg = std::numbers::pi / 180.0;
// The ground line lies this far above the X = 0 level of the pile heads (and
// the soil starts there), so even the head node of a pile at X = 0 has soil
// around it.
inline constexpr double kCover = 10.0;

class GroupModel : public pytest::PyModel {
 protected:
  void SetUp() override {
    PyModel::SetUp();
    renew_block(AXTABLES);
    renew_block(TQTABLES);
    GRPDATA.MAXITLLP = 100;
    GRPDATA.TOLLLP = 1.0e-7;
    RUNOPTS.NTHRUSED(1) = 1;
    RUNOPTS.NTHRUSED(2) = 1;
    threads_ = omp_get_max_threads();
  }
  void TearDown() override {
    omp_set_num_threads(threads_);
    PyModel::TearDown();
  }

  // Soft clay (code 1) from the ground line to `bottom`: c = 10, gamma =
  // 0.04, e50 = 0.01 (inch and pound), J = 0.5.
  static void soft_clay(double bottom) {
    const pytest::Soil s{0.04, 10.0, 0.01, 0.5, 0.0};
    layer(1, -kCover, bottom, 1, s, s);
  }
  // Elastic subgrade (code 12) from the ground line to `bottom` with the
  // constant subgrade modulus k (force / length^3) and no limit: linear p-y
  // springs of modulus k b per unit length.
  static void elastic_soil(double bottom, double k) {
    const pytest::Soil s{0.04, 0.0, 0.0, 0.0, k};
    layer(1, -kCover, bottom, 12, s, s);
  }

  // Property p: n increments over plen, a constant section of diameter diam
  // with rigidity ei about both axes (area and second moment consistent with
  // a solid round bar of that diameter).
  static void beam(int p, int n, double plen, double diam, double ei) {
    property(p, n, plen, diam);
    auto& P = PILESECT;
    const double area = std::numbers::pi * diam * diam / 4.0;
    const double iz = std::numbers::pi * std::pow(diam, 4) / 64.0;
    P.EIZTOP(p, 1) = P.EIZBOT(p, 1) = ei;
    P.EIYTOP(p, 1) = P.EIYBOT(p, 1) = ei;
    P.AREATOP(p, 1) = P.AREABOT(p, 1) = area;
    P.IZTOP(p, 1) = P.IZBOT(p, 1) = iz;
    P.IYTOP(p, 1) = P.IYBOT(p, 1) = iz;
    P.PERIMTOP(p, 1) = P.PERIMBOT(p, 1) = std::numbers::pi * diam;
    P.EMODTOP(p, 1) = P.EMODBOT(p, 1) = ei / iz;
  }

  // Plane row i of property p: head at depth x (below the ground line at
  // -kCover) and horizontal position y, batter psi degrees towards +Y, standing for
  // `piles` piles, head connection conn (1 pinned, 2 fixed).
  static void row2d(int i, int p, double x, double y, double psi, double piles, int conn) {
    pile(i, p, x, -x - kCover);
    auto& A = PILEARR;
    A.YHEADP(i) = y;
    A.YHEAD(i) = y;
    A.BATANG(i) = psi * kDeg;
    A.ALPHA(i) = psi * kDeg;
    A.NPILEROW(i) = piles;
    A.AXLFACT(i) = 1.0;
    A.ICONNZ(i) = conn;
    ANLFLAGS.NDIM = 2;
  }

  // Space pile i of property p: head at (x, y, z), angles alpha, beta, theta
  // (degrees; beta 90 is vertical), connections about z and about y.
  static void pile3d(int i, int p, double x, double y, double z, double a, double b, double t, int connz,
                     int conny) {
    pile(i, p, x, -x - kCover);
    auto& A = PILEARR;
    A.YHEAD(i) = y;
    A.ZHEAD(i) = z;
    A.ALPHA(i) = a * kDeg;
    A.BETA(i) = b * kDeg;
    A.THETA(i) = t * kDeg;
    A.BATANG(i) = (90.0 - b) * kDeg;
    A.NPILEROW(i) = 1.0;
    A.AXLFACT(i) = 1.0;
    A.ICONNZ(i) = connz;
    A.ICONNY(i) = conny;
    A.PMULTZ(i) = 1.0;
    A.YMULTZ(i) = 1.0;
    ANLFLAGS.NDIM = 3;
  }

  // User axial curve 1, linear with stiffness ka (force / length) over
  // |w| <= 1, given to piles 1..n.
  static void axial_curve(double ka, int n) {
    auto& T = AXTABLES;
    T.AXWNPTS(1) = 3;
    for (int j = 1; j <= 3; ++j) {
      T.AXWDISP(1, j) = j - 2.0;
      T.AXWLOAD(1, j) = ka * (j - 2.0);
    }
    for (int i = 1; i <= n; ++i) PILEARR.ILSUSER(i) = 1;
  }
  // User torque curve 1, linear with stiffness kt (moment / radian) over
  // |twist| <= 1, given to piles 1..n.
  static void torque_curve(double kt, int n) {
    auto& T = TQTABLES;
    T.TQWNPTS(1) = 3;
    for (int j = 1; j <= 3; ++j) {
      T.TQWROT(1, j) = j - 2.0;
      T.TQWTORQ(1, j) = kt * (j - 2.0);
    }
    for (int i = 1; i <= n; ++i) PILEARR.ITRUSER(i) = 1;
  }

  // `n` piles in soft clay on a grid, turned every way the arrangement
  // allows: batter direction, inclination, section turn, connections.
  static void space_clay_group(int n) {
    soft_clay(2000.0);
    beam(1, 40, 400.0, 12.0, 1.0e10);
    PILESECT.EIYTOP(1, 1) = PILESECT.EIYBOT(1, 1) = 4.0e9;  // a stiffer and a weaker axis
    for (int i = 1; i <= n; ++i) {
      const double a[] = {0.0, 45.0, 90.0, 200.0};
      const double b[] = {90.0, 80.0, 75.0};
      pile3d(i, 1, 2.0 * (i % 2), -60.0 + 30.0 * (i % 5), -40.0 + 20.0 * (i / 5), a[i % 4], b[i % 3],
             30.0 * (i % 2), 1 + i % 2, 2);
    }
    axial_curve(2.0e5, n);
    torque_curve(3.0e8, n);
    prepare();
  }
  // Two clay layers whose strength profile covers only the upper one, and
  // three properties: 1 (200 long) stays in the upper layer, 2 (400)
  // reaches the lower one, where the cohesion lookup fails, 3 (700) reaches
  // below the deepest layer, which the node set-up refuses.
  static void failing_layers() {
    const pytest::Soil s{0.04, 10.0, 0.01, 0.5, 0.0};
    layer(1, -kCover, 300.0, 1, s, s);
    layer(2, 300.0, 600.0, 1, s, s);
    SOILLAYR.NPTSTR = 2;
    beam(1, 20, 200.0, 12.0, 1.0e10);
    beam(2, 20, 400.0, 12.0, 1.0e10);
    beam(3, 20, 700.0, 12.0, 1.0e10);
  }
  // Vertical space piles 1..n with fixed heads at X = 0, 30 apart along Y,
  // of the properties given; NGROUP = n and the model prepared.
  static void vertical_piles(std::initializer_list<int> props) {
    int i = 0;
    for (int p : props) {
      ++i;
      pile3d(i, p, 0.0, 30.0 * i, 0.0, 0.0, 90.0, 0.0, 2, 2);
    }
    GRPSCAL.NGROUP = i;
    prepare();
  }

  // The model preparation the node set-up relies on.
  static void prepare() {
    int code = 0;
    prepare_node_constants(code);
    ASSERT_EQ(code, 0);
  }

  int threads_ = 1;
};

// Lines of the pile groups that the equivalent-stiffness writers add to
// EQSTFFILE after the solver's matrix: n + 6 for each pile of n increments.
inline std::size_t eqstf_pile_lines() {
  std::size_t lines = 0;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i)
    lines += static_cast<std::size_t>(PILESECT.NINC(PILEARR.IPILEPROP(i)) + 6);
  return lines;
}

}  // namespace klova::grouptest
