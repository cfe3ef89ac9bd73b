// dload_test.cpp - the distributed-load profiles along the piles: the row
// walk over the piles, the set lookup at the pile's points, the resolution of
// global rows into pile axes with the axial part as a head load, the case
// and combination factors, the clearing and scaling, the resultant of the
// head loads at the cap origin, and the model check of the rows.
#include "group/dload.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "group/prof_fixture.hpp"
#include "group/profrowchk.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"

namespace klova {
namespace {

using proftest::kDeg;
using proftest::kInc;
using proftest::kLen;
using proftest::kPiles;
using proftest::kStale;

constexpr double kCosHalfPi = 6.123233995736766e-17;  // cos of the double nearest pi/2

class DloadTest : public proftest::ProfModel {
 protected:
  void SetUp() override {
    ProfModel::SetUp();
    // Set 1: 10 at the head rising linearly to 30 at the tip: 10, 15, 20, 25,
    // 30 at the points; its integral over the pile is 160.
    dl_set(1, {{0.0, 10.0}, {8.0, 30.0}});
  }
  static double q1(int k) { return 10.0 + 5.0 * (k - 1); }
  static void run_case(int c) { DLOADCASE(c); }
  static void expect_pile_nine_untouched() {
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      ASSERT_EQ(PILEARR.DLOADY(kPiles + 1, k), kStale) << k;
      ASSERT_EQ(PILEARR.DLOADZ(kPiles + 1, k), kStale) << k;
    }
    EXPECT_EQ(PILEARR.AXHEADLD(kPiles + 1), kStale);
    EXPECT_EQ(PILEARR.NDLPTS(kPiles + 1), -1);
  }
};

// INI_PILE, END_PILE, INC_PILE and the piles the row loads.
struct WalkCase {
  int ini, end, inc;
  std::set<int> piles;
};

TEST_F(DloadTest, RowWalkLoadsThePilesOfTheRange) {
  const std::vector<WalkCase> cases = {
      {3, 0, 0, {3}},           // END_PILE 0: the first pile alone
      {3, 7, 0, {3, 7}},        // step 0: only the two end piles
      {7, 3, 0, {3, 7}},        // a reversed range walks the same piles
      {5, 5, 0, {5}},           // step 0 on a one-pile range
      {3, 7, 1, {3, 4, 5, 6, 7}},
      {7, 3, 2, {3, 5, 7}},
      {2, 8, 3, {2, 5, 8}},
      {1, 8, 10, {1}},          // a step past the range: the first pile only
      {0, 5, 1, {}},            // a pile number below 1 ends the row at once
      {-2, 4, 1, {}},
  };
  ANLFLAGS.NDIM = 2;
  for (const WalkCase& w : cases) {
    SCOPED_TRACE("INI " + std::to_string(w.ini) + " END " + std::to_string(w.end) + " INC " +
                 std::to_string(w.inc));
    LCASETAB.LCNDL(1) = 0;
    dl_row(1, {0, w.ini, w.end, w.inc, 1, 1.0, 0, 0.0});
    run_case(1);
    for (int p = 1; p <= kPiles; ++p) {
      const bool loaded = w.piles.count(p) == 1;
      EXPECT_EQ(PILEARR.NDLPTS(p), loaded ? kInc + 1 : 0) << "pile " << p;
      EXPECT_EQ(PILEARR.DLOADY(p, 3), loaded ? 20.0 : 0.0) << "pile " << p;
    }
  }
  expect_pile_nine_untouched();
}

// A set and the values it gives at the points 0, 2, 4, 6, 8 of a pile.
struct LookupCase {
  const char* what;
  proftest::Points pts;
  double at[kInc + 1];
};

TEST_F(DloadTest, SetLookupAtThePilePoints) {
  const std::vector<LookupCase> cases = {
      {"linear over the pile", {{0.0, 10.0}, {8.0, 30.0}}, {10.0, 15.0, 20.0, 25.0, 30.0}},
      {"ends above the tip: the lower part is unloaded", {{0.0, 4.0}, {4.0, 8.0}}, {4.0, 6.0, 8.0, 0.0, 0.0}},
      {"starts below the head", {{3.0, 1.0}, {8.0, 11.0}}, {0.0, 0.0, 3.0, 7.0, 11.0}},
      {"three points, interpolated between the two around", {{0.0, 0.0}, {1.0, 8.0}, {8.0, 1.0}},
       {0.0, 7.0, 5.0, 3.0, 1.0}},
      {"first distance within 1.0E-8 below the head", {{9.9999999e-9, 2.0}, {8.0, 2.0}},
       {2.0, 2.0, 2.0, 2.0, 2.0}},
      // 9.99999996e-9 lies below 1e-8 but above the single-precision
      // 1.0E-8 (9.99999993922529e-9) that the tolerance is.
      {"first distance just past the tolerance", {{9.99999996e-9, 2.0}, {8.0, 2.0}}, {0.0, 2.0, 2.0, 2.0, 2.0}},
      {"last distance a rounding short of the tip", {{0.0, 1.0}, {8.0 - 5.0e-9, 5.0}},
       {1.0, 2.0, 3.0, 4.0, 5.0}},
      {"last distance short of the tip beyond the tolerance", {{0.0, 1.0}, {8.0 - 2.0e-8, 5.0}},
       {1.0, 2.0, 3.0, 4.0, 0.0}},
      {"a set of one point contributes nothing", {{0.0, 9.0}}, {0.0, 0.0, 0.0, 0.0, 0.0}},
  };
  ANLFLAGS.NDIM = 2;
  dl_row(1, {0, 1, 0, 0, 2, 1.0, 0, 0.0});
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    dl_set(2, c.pts);
    run_case(1);
    ASSERT_EQ(PILEARR.NDLPTS(1), kInc + 1);
    for (int k = 1; k <= kInc + 1; ++k) {
      EXPECT_DOUBLE_EQ(PILEARR.DLDEPTH(1, k), 2.0 * (k - 1));
      EXPECT_NEAR(PILEARR.DLOADY(1, k), c.at[k - 1], 1e-7) << "point " << k;
    }
  }
  // Set number 0: no load, but the pile still gets its points.
  LCASETAB.DLROW(1, 1, 6) = 0;
  run_case(1);
  EXPECT_EQ(PILEARR.NDLPTS(1), kInc + 1);
  for (int k = 1; k <= kInc + 1; ++k) EXPECT_EQ(PILEARR.DLOADY(1, k), 0.0);
}

TEST_F(DloadTest, PlaneGlobalRowSplitsIntoLateralLoadAndHeadLoad) {
  ANLFLAGS.NDIM = 2;
  LCASEAUX.DLAXHEAD(1) = 1;
  const double batters[] = {0.0, 20.0, -35.0};
  for (int i = 0; i < 3; ++i) plane_pile(i + 1, batters[i]);
  dl_row(1, {1, 1, 3, 1, 1, 1.0, 1, 1.0});  // SET_Z is not read in the plane
  run_case(1);
  // A vertical pile takes the whole load laterally, exactly (sin of the
  // double pi/2 is 1); its head load is the integral 160 times cos(pi/2) of
  // the double pi/2, not 0.
  for (int k = 1; k <= kInc + 1; ++k) EXPECT_EQ(PILEARR.DLOADY(1, k), q1(k));
  EXPECT_NEAR(PILEARR.AXHEADLD(1), 160.0 * kCosHalfPi, 1e-29);
  EXPECT_GT(PILEARR.AXHEADLD(1), 0.0);
  // Batter b: q cos b laterally, the integral of q sin b at the head.
  for (int i = 1; i < 3; ++i) {
    const double b = batters[i] * kDeg;
    for (int k = 1; k <= kInc + 1; ++k) {
      EXPECT_NEAR(PILEARR.DLOADY(i + 1, k), q1(k) * std::cos(b), 1e-12);
      EXPECT_EQ(PILEARR.DLOADZ(i + 1, k), 0.0);
    }
    EXPECT_NEAR(PILEARR.AXHEADLD(i + 1), 160.0 * std::sin(b), 1e-12);
  }
  EXPECT_EQ(SOILMOVE.IDLAXIAL, 1);
}

TEST_F(DloadTest, SpaceGlobalLoadOnAVerticalPile) {
  LCASEAUX.DLAXHEAD(1) = 1;
  space_pile(1, 0.0, 90.0, 0.0);
  space_pile(2, 0.0, 90.0, 90.0);  // section axes turned a quarter
  dl_row(1, {1, 1, 2, 1, 1, 1.0, 0, 0.0});  // load along global Y only
  run_case(1);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_EQ(PILEARR.DLOADY(1, k), q1(k));
    EXPECT_EQ(PILEARR.DLOADZ(1, k), 0.0);
    EXPECT_NEAR(PILEARR.DLOADY(2, k), 0.0, 1e-14);
    EXPECT_NEAR(PILEARR.DLOADZ(2, k), -q1(k), 1e-14);
  }
  // Only the rounding of the cosine of BETA (90 degrees in radians) reaches
  // the head.
  EXPECT_NEAR(PILEARR.AXHEADLD(1), 160.0 * std::cos(PILEARR.BETA(1)), 1e-28);
  EXPECT_LT(std::abs(PILEARR.AXHEADLD(1)), 1e-13);
  EXPECT_EQ(SOILMOVE.IDLAXIAL, 1);
}

// Resolving a global load into pile axes keeps its magnitude: the two
// lateral components and the axial one (head load over the length, for a
// constant load) rebuild |(qy, qz)|, and the axial one is the load's
// projection on the pile axis.
TEST_F(DloadTest, ResolutionKeepsTheMagnitude) {
  dl_set(2, {{0.0, 3.0}, {8.0, 3.0}});
  dl_set(3, {{0.0, -4.0}, {8.0, -4.0}});
  LCASEAUX.DLAXHEAD(1) = 1;
  struct Angles {
    double a, b, t;
  };
  const Angles angles[] = {{0, 90, 0}, {30, 60, 0}, {-50, 75, 40}, {120, 45, 200}, {10, 20, -75}, {0, 0, 0}};
  int p = 0;
  for (const Angles& g : angles) space_pile(++p, g.a, g.b, g.t);
  dl_row(1, {1, 1, p, 1, 2, 1.5, 3, 0.5});  // (qy, qz) = (4.5, -2)
  run_case(1);
  const double qy = 4.5, qz = -2.0;
  for (int i = 1; i <= p; ++i) {
    SCOPED_TRACE("pile " + std::to_string(i));
    const double A = angles[i - 1].a * kDeg, B = angles[i - 1].b * kDeg;
    const double axial = PILEARR.AXHEADLD(i) / kLen;
    EXPECT_NEAR(axial, qy * std::cos(B) * std::cos(A) + qz * std::cos(B) * std::sin(A), 1e-12);
    for (int k = 1; k <= kInc + 1; ++k) {
      const double y = PILEARR.DLOADY(i, k), z = PILEARR.DLOADZ(i, k);
      EXPECT_NEAR(y * y + z * z + axial * axial, qy * qy + qz * qz, 1e-12) << "point " << k;
    }
  }
}

// The lateral resultant turns the pile-axes profiles back into global axes:
// for a constant global load (qy, qz) on piles of every orientation, it is
// the load over the piles less the horizontal part of what goes along
// their axes (the head loads, AXHEADLD (cos B cos A, cos B sin A)); on
// vertical piles the whole load, however their sections are turned.
TEST_F(DloadTest, LateralResultantInGlobalAxes) {
  dl_set(2, {{0.0, 3.0}, {8.0, 3.0}});
  dl_set(3, {{0.0, -4.0}, {8.0, -4.0}});
  LCASEAUX.DLAXHEAD(1) = 1;
  struct Angles {
    double a, b, t;
  };
  const Angles angles[] = {{0, 90, 0}, {30, 60, 0}, {-50, 75, 40}, {120, 45, 200}, {10, 20, -75}, {70, 90, 130}};
  int p = 0;
  for (const Angles& g : angles) space_pile(++p, g.a, g.b, g.t);
  dl_row(1, {1, 1, p, 1, 2, 1.5, 3, 0.5});  // (qy, qz) = (4.5, -2)
  run_case(1);
  double fy = 0.0, fz = 0.0, ey = 0.0, ez = 0.0;
  for (int i = 1; i <= p; ++i) {
    const double A = angles[i - 1].a * kDeg, B = angles[i - 1].b * kDeg;
    ey += 4.5 * kLen - PILEARR.AXHEADLD(i) * std::cos(B) * std::cos(A);
    ez += -2.0 * kLen - PILEARR.AXHEADLD(i) * std::cos(B) * std::sin(A);
  }
  dload_lateral_resultant(fy, fz);
  EXPECT_NEAR(fy, ey, 1e-11);
  EXPECT_NEAR(fz, ez, 1e-11);
  // Vertical piles only (the first and the last), each turned its own way.
  run_case(1);
  for (int i = 2; i <= 5; ++i) PILEARR.NDLPTS(i) = 0;
  dload_lateral_resultant(fy, fz);
  EXPECT_NEAR(fy, 2 * 4.5 * kLen, 1e-11);
  EXPECT_NEAR(fz, 2 * -2.0 * kLen, 1e-11);
}

TEST_F(DloadTest, PlaneResolutionKeepsTheMagnitude) {
  ANLFLAGS.NDIM = 2;
  LCASEAUX.DLAXHEAD(1) = 1;
  dl_set(2, {{0.0, 3.0}, {8.0, 3.0}});
  const double batters[] = {0.0, 15.0, -40.0, 89.0};
  for (int i = 0; i < 4; ++i) plane_pile(i + 1, batters[i]);
  dl_row(1, {1, 1, 4, 1, 2, -2.0, 0, 0.0});
  run_case(1);
  for (int i = 1; i <= 4; ++i) {
    const double axial = PILEARR.AXHEADLD(i) / kLen;
    for (int k = 1; k <= kInc + 1; ++k)
      EXPECT_NEAR(std::pow(PILEARR.DLOADY(i, k), 2) + axial * axial, 36.0, 1e-12) << "pile " << i;
  }
}

TEST_F(DloadTest, WithoutTheHeadOptionTheAxialPartIsDropped) {
  LCASEAUX.DLAXHEAD(1) = 1;
  space_pile(1, 30.0, 60.0, 10.0, 1.0, 2.0, 3.0);
  dl_row(1, {1, 1, 0, 0, 1, 1.0, 1, 2.0});
  run_case(1);
  std::vector<double> with_head;
  for (int k = 1; k <= kInc + 1; ++k) {
    with_head.push_back(PILEARR.DLOADY(1, k));
    with_head.push_back(PILEARR.DLOADZ(1, k));
  }
  ASSERT_NE(PILEARR.AXHEADLD(1), 0.0);
  for (int option : {0, 2}) {
    SCOPED_TRACE("DLAXHEAD " + std::to_string(option));
    LCASEAUX.DLAXHEAD(1) = option;
    run_case(1);
    for (int k = 1; k <= kInc + 1; ++k) {
      EXPECT_EQ(PILEARR.DLOADY(1, k), with_head[2 * (k - 1)]);
      EXPECT_EQ(PILEARR.DLOADZ(1, k), with_head[2 * (k - 1) + 1]);
    }
    EXPECT_EQ(PILEARR.AXHEADLD(1), 0.0);
    EXPECT_EQ(SOILMOVE.IDLAXIAL, 0);
    Vec6 F;
    for (int i = 1; i <= 6; ++i) F(i) = 10.0 * i;
    DLOADAXIAL(F);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(F(i), 10.0 * i);
  }
}

TEST_F(DloadTest, PileAxisRowsAddNoHeadLoad) {
  LCASEAUX.DLAXHEAD(1) = 1;
  space_pile(1, 30.0, 60.0, 10.0);
  dl_row(1, {0, 1, 0, 0, 1, 1.0, 1, -0.5});
  run_case(1);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_EQ(PILEARR.DLOADY(1, k), q1(k));
    EXPECT_EQ(PILEARR.DLOADZ(1, k), -0.5 * q1(k));
  }
  EXPECT_EQ(PILEARR.AXHEADLD(1), 0.0);
  EXPECT_EQ(SOILMOVE.IDLAXIAL, 0);
  // The plane analysis adds only the Y set.
  ANLFLAGS.NDIM = 2;
  run_case(1);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_EQ(PILEARR.DLOADY(1, k), q1(k));
    EXPECT_EQ(PILEARR.DLOADZ(1, k), 0.0);
  }
}

TEST_F(DloadTest, RowsAddUpAndEmptyRowsStillSetThePoints) {
  LCASEAUX.DLAXHEAD(1) = 1;
  ANLFLAGS.NDIM = 2;
  dl_row(1, {0, 2, 0, 0, 1, 1.0, 0, 0.0});
  dl_row(1, {0, 2, 4, 2, 1, 0.5, 0, 0.0});  // piles 2 and 4
  dl_row(1, {1, 6, 0, 0, 0, 1.0, 0, 1.0});  // global, no set in either direction
  run_case(1);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_EQ(PILEARR.DLOADY(2, k), 1.5 * q1(k));
    EXPECT_EQ(PILEARR.DLOADY(4, k), 0.5 * q1(k));
    EXPECT_EQ(PILEARR.DLOADY(6, k), 0.0);
    EXPECT_EQ(PILEARR.DLDEPTH(6, k), 2.0 * (k - 1));
  }
  EXPECT_EQ(PILEARR.NDLPTS(2), kInc + 1);
  EXPECT_EQ(PILEARR.NDLPTS(6), kInc + 1);
  EXPECT_EQ(PILEARR.AXHEADLD(6), 0.0);
  EXPECT_EQ(SOILMOVE.IDLAXIAL, 1);  // a global row with the head option, even at 0
}

TEST_F(DloadTest, ScalingHalvesOnlyTheLateralProfiles) {
  LCASEAUX.DLAXHEAD(1) = 1;
  space_pile(3, 30.0, 60.0, 10.0);
  dl_row(1, {1, 3, 0, 0, 1, 1.0, 1, 2.0});
  run_case(1);
  std::vector<double> y, z;
  for (int k = 1; k <= kInc + 1; ++k) {
    y.push_back(PILEARR.DLOADY(3, k));
    z.push_back(PILEARR.DLOADZ(3, k));
  }
  const double head = PILEARR.AXHEADLD(3);
  ASSERT_NE(head, 0.0);
  double half = 0.5;
  DLOADSCALE(half);
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_EQ(PILEARR.DLOADY(3, k), 0.5 * y[k - 1]);
    EXPECT_EQ(PILEARR.DLOADZ(3, k), 0.5 * z[k - 1]);
    EXPECT_EQ(PILEARR.DLDEPTH(3, k), 2.0 * (k - 1));
  }
  EXPECT_EQ(PILEARR.AXHEADLD(3), head);
  EXPECT_EQ(PILEARR.NDLPTS(3), kInc + 1);
  EXPECT_EQ(SOILMOVE.IDLAXIAL, 1);
  // In place: a second call compounds.
  DLOADSCALE(half);
  EXPECT_EQ(PILEARR.DLOADY(3, 5), 0.25 * y[4]);
  expect_pile_nine_untouched();
}

TEST_F(DloadTest, CaseAndCombinationFactors) {
  ANLFLAGS.NDIM = 2;
  LCASEDBL.LCSCALE(1) = 2.0;
  LCASEDBL.LCSCALE(2) = 0.5;
  dl_row(1, {0, 1, 0, 0, 1, 1.0, 0, 0.0});
  dl_row(2, {0, 1, 2, 1, 1, 3.0, 0, 0.0});
  // Case 3 leaves a head load and profiles on other piles behind.
  LCASEAUX.DLAXHEAD(3) = 1;
  plane_pile(5, 30.0);
  dl_row(3, {1, 5, 0, 0, 1, 1.0, 0, 0.0});

  int c = 1;
  DLOADCASE(c);
  for (int k = 1; k <= kInc + 1; ++k) EXPECT_DOUBLE_EQ(PILEARR.DLOADY(1, k), 2.0 * q1(k)) << "case scale factor";

  c = 3;
  DLOADCASE(c);
  ASSERT_EQ(SOILMOVE.IDLAXIAL, 1);
  ASSERT_NE(PILEARR.AXHEADLD(5), 0.0);

  auto& C = COMBTAB;
  C.NLCOMB = 1;
  C.CBNCASE(1) = 2;
  C.CBCASE(1, 1) = 1;
  C.CBFAC(1, 1) = 1.2;
  C.CBCASE(1, 2) = 2;
  C.CBFAC(1, 2) = 0.9;
  int m = 1;
  DLOADCOMB(m);
  // Each case's rows times its scale factor times its combination factor:
  // pile 1: 2.0 x 1.2 x q + 0.5 x 0.9 x 3 q = 3.75 q; pile 2: 1.35 q.
  for (int k = 1; k <= kInc + 1; ++k) {
    EXPECT_NEAR(PILEARR.DLOADY(1, k), 3.75 * q1(k), 1e-12);
    EXPECT_NEAR(PILEARR.DLOADY(2, k), 1.35 * q1(k), 1e-12);
    EXPECT_EQ(PILEARR.DLOADY(5, k), 0.0);
  }
  EXPECT_EQ(PILEARR.NDLPTS(5), 0);
  EXPECT_EQ(PILEARR.AXHEADLD(5), 0.0);
  EXPECT_EQ(SOILMOVE.IDLAXIAL, 0);
}

TEST_F(DloadTest, ZeroClearsTheGroupAndKeepsFlagAndDepths) {
  LCASEAUX.DLAXHEAD(1) = 1;
  space_pile(1, 30.0, 60.0, 10.0);
  dl_row(1, {1, 1, kPiles, 1, 1, 1.0, 1, 1.0});
  run_case(1);
  ASSERT_EQ(SOILMOVE.IDLAXIAL, 1);
  DLOADZERO();
  for (int p = 1; p <= kPiles; ++p) {
    EXPECT_EQ(PILEARR.NDLPTS(p), 0);
    EXPECT_EQ(PILEARR.AXHEADLD(p), 0.0);
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      ASSERT_EQ(PILEARR.DLOADY(p, k), 0.0);
      ASSERT_EQ(PILEARR.DLOADZ(p, k), 0.0);
    }
    EXPECT_EQ(PILEARR.DLDEPTH(p, 5), 8.0);
  }
  EXPECT_EQ(SOILMOVE.IDLAXIAL, 1);
  expect_pile_nine_untouched();
}

// DLOADAXIAL's moment is the sum of r x f over the head loads, r the head
// position and f the head load along the pile axis.
TEST_F(DloadTest, SpaceResultantIsTheSumOfTheHeadMoments) {
  struct Pile {
    double a, b, t, x, y, z, P;
  };
  const Pile piles[] = {{0, 90, 0, 0.5, 3.0, -2.0, 100.0},
                        {30, 70, 15, -1.0, -4.0, 2.5, -40.0},
                        {-120, 55, 0, 2.0, 1.5, 6.0, 250.0},
                        {200, 80, 45, 0.0, -3.0, -3.0, 0.0}};
  Vec6 expect;
  for (int i = 1; i <= 6; ++i) expect(i) = 0.1 * i;  // the vector the loads are added to
  int p = 0;
  for (const Pile& q : piles) {
    space_pile(++p, q.a, q.b, q.t, q.x, q.y, q.z);
    PILEARR.AXHEADLD(p) = q.P;
    const double A = q.a * kDeg, B = q.b * kDeg;
    const double f[3] = {q.P * std::sin(B), q.P * std::cos(B) * std::cos(A), q.P * std::cos(B) * std::sin(A)};
    const double r[3] = {q.x, q.y, q.z};
    for (int i = 0; i < 3; ++i) expect(i + 1) += f[i];
    expect(4) += r[1] * f[2] - r[2] * f[1];
    expect(5) += r[2] * f[0] - r[0] * f[2];
    expect(6) += r[0] * f[1] - r[1] * f[0];
  }
  GRPSCAL.NGROUP = p;
  SOILMOVE.IDLAXIAL = 1;
  Vec6 F;
  for (int i = 1; i <= 6; ++i) F(i) = 0.1 * i;
  DLOADAXIAL(F);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(F(i), expect(i), 1e-10) << "component " << i;
}

// A head load whose pile axis runs through the cap origin has no moment
// about it, whatever its direction.
TEST_F(DloadTest, HeadLoadsOnLinesThroughTheOriginHaveNoMoment) {
  const double angles[][2] = {{0, 90}, {35, 60}, {-110, 75}, {170, 45}};
  Vec6 F;
  double fx = 0.0;
  int p = 0;
  for (const auto& g : angles) {
    const double A = g[0] * kDeg, B = g[1] * kDeg, s = 1.5 + p;
    // Head at s times the axis vector.
    space_pile(++p, g[0], g[1], 0.0, s * std::sin(B), s * std::cos(B) * std::cos(A), s * std::cos(B) * std::sin(A));
    PILEARR.AXHEADLD(p) = 10.0 * p;
    fx += 10.0 * p * std::sin(B);
  }
  GRPSCAL.NGROUP = p;
  SOILMOVE.IDLAXIAL = 1;
  DLOADAXIAL(F);
  EXPECT_NEAR(F(1), fx, 1e-12);
  for (int i = 4; i <= 6; ++i) EXPECT_NEAR(F(i), 0.0, 1e-12) << "component " << i;
}

TEST_F(DloadTest, PlaneResultantChangesOnlyForcesAndMomentAboutZ) {
  ANLFLAGS.NDIM = 2;
  LCASEAUX.DLAXHEAD(1) = 1;
  plane_pile(1, 20.0, 1.0, -3.0, 2.0);
  plane_pile(2, -10.0, 0.5, 2.0, 3.0);
  dl_row(1, {1, 1, 2, 1, 1, 1.0, 0, 0.0});
  run_case(1);
  Vec6 F;
  for (int i = 1; i <= 6; ++i) F(i) = 7.0 * i;
  DLOADAXIAL(F);
  // Head loads 160 sin b along the axes (cos b, sin b), on each of the 2
  // and 3 piles that the rows stand for.
  double fx = 0.0, fy = 0.0, mz = 0.0;
  const double b[2] = {20.0 * kDeg, -10.0 * kDeg}, x[2] = {1.0, 0.5}, y[2] = {-3.0, 2.0}, n[2] = {2.0, 3.0};
  for (int i = 0; i < 2; ++i) {
    const double P = n[i] * 160.0 * std::sin(b[i]);
    fx += P * std::cos(b[i]);
    fy += P * std::sin(b[i]);
    mz += x[i] * P * std::sin(b[i]) - y[i] * P * std::cos(b[i]);
  }
  EXPECT_NEAR(F(1), 7.0 + fx, 1e-10);
  EXPECT_NEAR(F(2), 14.0 + fy, 1e-10);
  EXPECT_NEAR(F(6), 42.0 + mz, 1e-10);
  for (int i = 3; i <= 5; ++i) EXPECT_EQ(F(i), 7.0 * i) << "component " << i;
}

TEST_F(DloadTest, ResultantNeedsTheFlagAndPiles) {
  PILEARR.AXHEADLD(1) = 50.0;
  Vec6 F;
  F(1) = 1.0;
  SOILMOVE.IDLAXIAL = 0;
  DLOADAXIAL(F);
  EXPECT_EQ(F(1), 1.0);
  SOILMOVE.IDLAXIAL = 1;
  GRPSCAL.NGROUP = 0;
  DLOADAXIAL(F);
  EXPECT_EQ(F(1), 1.0);
  GRPSCAL.NGROUP = 1;
  DLOADAXIAL(F);
  EXPECT_NEAR(F(1), 51.0, 1e-12);  // vertical pile: the head load along X
}

// The model check of the rows: one bad item per case.
TEST_F(DloadTest, ModelCheckRefusesBadRows) {
  struct Bad {
    const char* what;
    bool dl;  // distributed-load row, else soil-movement row
    int axis, inc;
    const char* found;
  };
  const Bad bad[] = {
      {"distributed-load axis 2", true, 2, 0, "AXIS 2"},
      {"distributed-load axis -1", true, -1, 1, "AXIS -1"},
      {"distributed-load step -1", true, 1, -1, "INC_PILE -1"},
      {"soil-movement axis 3", false, 3, 0, "AXIS 3"},
      {"soil-movement step -2", false, 0, -2, "INC_PILE -2"},
  };
  FILENAMES.INPFILE.assign("model.inp");
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    LCASETAB.LCNDL(2) = 0;
    LCASETAB.LCNSM(2) = 0;
    // Good rows first in case 2, then the bad one as row 2 of its kind.
    dl_row(2, {0, 1, 3, 0, 1, 1.0, 0, 0.0});
    sm_row(2, {1, 1, 3, 1, 1, 1.0, 0, 0.0});
    const RowIn row{b.axis, 1, 3, b.inc, 1, 1.0, 0, 0.0};
    if (b.dl)
      dl_row(2, row);
    else
      sm_row(2, row);
    LCASETAB.LCSKIP(2) = 1;  // a skipped case may still serve a combination
    try {
      check_profile_rows();
      ADD_FAILURE() << "not refused";
    } catch (const ModelRefused& e) {
      EXPECT_EQ(e.file(), "model.inp");
      EXPECT_EQ(e.found(), b.found);
      EXPECT_NE(e.expected().find(std::string(b.dl ? "distributed-load" : "soil-movement") + " row 2 of load case 2"),
                std::string::npos)
          << e.expected();
    }
  }
  // Axis 0 and 1 and steps 0 and above pass, for both kinds.
  LCASETAB.LCNDL(2) = 0;
  LCASETAB.LCNSM(2) = 0;
  for (int axis : {0, 1}) {
    dl_row(2, {axis, 1, 3, 0, 1, 1.0, 0, 0.0});
    sm_row(2, {axis, 1, 3, 2, 1, 1.0, 0, 0.0});
  }
  EXPECT_NO_THROW(check_profile_rows());
}

}  // namespace
}  // namespace klova
