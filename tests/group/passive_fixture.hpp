// passive_fixture.hpp - a space group under an embedded cap for the tests of
// the cap's passive resistance: vertical piles whose lateral springs come
// from one user p-y curve set, so that the resistance the cap pass records
// at every pile head (CAPPUPILE) is known by hand, and whose ground line
// (GLDEPTH) is set through GROUNDREL.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "group_fixture.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"

namespace klova::passivetest {

// Head X of the piles: the cap pass reads the curves at 0.99 of it.
inline constexpr double kHead = 5.0;

class PassiveModel : public grouptest::GroupModel {
 protected:
  void SetUp() override {
    GroupModel::SetUp();
    renew_block(PYCURVIN);
    renew_block(USERPYC);
    ANLFLAGS.KUSERPY = 1;
    GRPDATA.KPASSIVE = 1;
    CAPOPTS.STIFFPATH = 0;
    GRPDATA.CAPTHICK = 3.0;
  }

  // Curve c of set 1 at depth d with its points (y, p).
  static void curve(int c, double d, std::initializer_list<std::pair<double, double>> pts) {
    auto& U = USERPYC;
    PYCURVIN.NPYSETS = 1;
    U.PYUNCURV(1) = std::max(U.PYUNCURV(1), c);
    U.PYUDEPTH(1, c) = d;
    int k = 0;
    for (const auto& [y, p] : pts) {
      ++k;
      U.PYUY(1, c, k) = y;
      U.PYUP(1, c, k) = p;
    }
    U.PYUNPTS(1, c) = k;
  }

  // A constant recorded resistance: the cap pass (at 0.99 kHead) reads the
  // curves at the ground and at 4.96, both pu at any deflection; the pile
  // nodes (from kHead down) read the curves at 4.97 and 1000, which rise to
  // pu (4 pu) at y = 0.01 and stay there.
  static void flat_curves(double pu) {
    curve(1, 0.0, {{0.0, pu}, {100.0, pu}});
    curve(2, 4.96, {{0.0, pu}, {100.0, pu}});
    curve(3, 4.97, {{0.0, 0.0}, {0.01, pu}, {100.0, pu}});
    curve(4, 1000.0, {{0.0, 0.0}, {0.01, 4.0 * pu}, {100.0, 4.0 * pu}});
  }

  // Rising curves: p = 100 y up to y = 1, then 150 at y = 2 and after.
  static void rising_curves() {
    curve(1, 0.0, {{0.0, 0.0}, {1.0, 100.0}, {2.0, 150.0}, {100.0, 150.0}});
    curve(2, kHead, {{0.0, 0.0}, {1.0, 100.0}, {2.0, 150.0}, {100.0, 150.0}});
    curve(3, 1000.0, {{0.0, 0.0}, {0.01, 2000.0}, {100.0, 2000.0}});
  }

  // n vertical piles with fixed heads at X = kHead on a line along Y and Z,
  // their ground line at X = gl (GLDEPTH), each with user curve set 1.
  static void piles(int n, double gl) {
    soft_clay(2000.0);  // the layers the node set-up walks; the springs are the user curves
    beam(1, 20, 300.0, 12.0, 1.0e10);
    GRPSCAL.NGROUP = 0;
    for (int i = 1; i <= n; ++i) {
      pile3d(i, 1, kHead, -30.0 + 20.0 * i, 12.0 * (i % 3), 0.0, 90.0, 0.0, 2, 2);
      PILEARR.GROUNDREL(i) = gl - kHead;
      PILEARR.IPYSET(i) = 1;
    }
    axial_curve(2.0e5, n);
    torque_curve(3.0e8, n);
    prepare();
  }
};

}  // namespace klova::passivetest
