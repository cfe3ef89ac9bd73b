// alongload_test.cpp - what the loads along a pile put on it, as its
// lateral analyses leave it: distributed loads, the soil's push from a
// movement, in both directions of a space pile, and nothing written by an
// analysis that does not close.
#include "pile/alongload.hpp"

#include <gtest/gtest.h>

#include "llp_fixture.hpp"

namespace klova {
namespace {

using llptest::LlpModel;

// The pile of the fixture: 12 long in 48 increments, EI 1e4, on springs of
// 4e4 per unit length and deflection where there is soil, pinned or fixed.
class AlongLoads : public LlpModel {
 protected:
  void make(const double k, const int conn, const int dim) {
    ANLFLAGS.NDIM = dim;
    subgrade(k);
    property(48, kL, 1.0e4);
    pile(conn);
    nodes();
    // A stale entry from an analysis before: each closed analysis writes its own.
    WPtReal stale{};
    for (int m = 4; m <= 52; ++m) stale(m) = 1.0e9;
    store_along_load(1, 48, kL / 48, stale, stale);
  }
  // A uniform distributed load wy, wz along the whole pile.
  static void distributed(const double wy, const double wz) {
    PILEARR.NDLPTS(1) = 2;
    PILEARR.DLDEPTH(1, 1) = 0.0;
    PILEARR.DLDEPTH(1, 2) = 2.0 * kL;
    PILEARR.DLOADY(1, 1) = PILEARR.DLOADY(1, 2) = wy;
    PILEARR.DLOADZ(1, 1) = PILEARR.DLOADZ(1, 2) = wz;
  }
  static constexpr double kL = 12.0;
};

// Each closed analysis leaves integral |W| and integral |W| s over the
// pile (trapezoidal, exact for these constant loads): a fixed cantilever
// without soil under a uniform load, whose head carries it all; a pinned
// pile carried along by soil moving 0.004 everywhere, whose head carries
// nothing while the soil pushes it with 4e4 x 0.004 per unit length; a
// space pile under different loads along its y and z axes.
TEST_F(AlongLoads, EachClosedAnalysisLeavesTheLoadsAlongItsPile) {
  struct Case {
    const char* why;
    int dim;
    double k;   // springs (0: no soil)
    int conn;
    double wy, wz;
    double move;  // soil movement along y, everywhere
    double y0;    // head deflection along y
    double fy, fz;  // integral |W| in each direction
  };
  const double L = kL;
  const Case cases[] = {
      {"plane cantilever, uniform load", 2, 0.0, 2, 3.0, 0.0, 0.0, 0.0, 3.0 * L, 0.0},
      {"plane pinned pile moving with the soil", 2, 4.0e4, 1, 0.0, 0.0, 0.004, 0.004, 160.0 * L, 0.0},
      {"space cantilever, loads along y and z", 3, 0.0, 2, 3.0, -5.0, 0.0, 0.0, 3.0 * L, 5.0 * L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    make(c.k, c.conn, c.dim);
    if (c.wy != 0.0 || c.wz != 0.0) distributed(c.wy, c.wz);
    if (c.move != 0.0) {
      PILEARR.NSMPTS(1) = 2;
      PILEARR.SMDEPTH(1, 1) = 0.0;
      PILEARR.SMDEPTH(1, 2) = 2.0 * kL;
      PILEARR.SMOVEY(1, 1) = PILEARR.SMOVEY(1, 2) = c.move;
    }
    if (c.dim == 2) {
      const auto r = plane(c.y0, 0.0);
      ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
      if (c.move != 0.0) {
        EXPECT_NEAR(r.V, 0.0, 1e-9) << "the head carries nothing";
      }
    } else {
      space(c.y0, 0.0, 0.0, 0.0);
      ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
    }
    const double fs[2] = {c.fy, c.fz};
    for (int dir = 1; dir <= 2; ++dir) {
      const AlongLoad& a = along_load(1, dir);
      const double f = fs[dir - 1];
      EXPECT_NEAR(a.force, f, 1e-9 * (f + 1.0)) << dir;
      EXPECT_NEAR(a.moment, f * L / 2.0, 1e-9 * (f * L + 1.0)) << dir;
    }
  }
}

// An analysis that does not close (a mechanism: no rigidity, no soil)
// leaves the entry as the last closed one left it.
TEST_F(AlongLoads, AnAnalysisThatDoesNotCloseLeavesTheEntry) {
  make(0.0, 2, 2);
  distributed(3.0, 0.0);
  plane(0.0, 0.0);
  ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
  PILESECT.EIZTOP(1, 1) = PILESECT.EIZBOT(1, 1) = 0.0;
  PILESECT.EIZTOP(1, 2) = 0.0;
  distributed(7.0, 0.0);
  plane(0.0, 0.0);
  ASSERT_EQ(ANLFLAGS.IERRCODE, 1);
  EXPECT_NEAR(along_load(1, 1).force, 3.0 * kL, 1e-9 * kL);
}

}  // namespace
}  // namespace klova
