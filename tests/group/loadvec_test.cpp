// loadvec_test.cpp - load vectors of cases and combinations at the cap
// origin, and the point-of-definition data of a case.
//
// Checks by hand-worked examples, by the moment rule r x F recomputed from
// its definition (a second route), and by linearity of a combination.
#include "group/loadvec.hpp"

#include <gtest/gtest.h>

#include <array>

#include "model/blocks.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

using V6 = std::array<double, 6>;

V6 as_array(const Vec6& v) {
  return {v(1), v(2), v(3), v(4), v(5), v(6)};
}

// One concentrated load in the stored order: Fx, Fy, Mz, Fz, My, Mx, x, y, z.
struct Load {
  double fx = 0, fy = 0, mz = 0, fz = 0, my = 0, mx = 0, x = 0, y = 0, z = 0;
};

class LoadVecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    ANLFLAGS.NDIM = 3;
    LCASETAB.NLCASE = 4;
    for (int i = 1; i <= 4; ++i) LCASEDBL.LCSCALE(i) = 1.0;
  }
  static void set_loads(int i, std::initializer_list<Load> loads) {
    int j = 0;
    for (const Load& l : loads) {
      ++j;
      const double v[9] = {l.fx, l.fy, l.mz, l.fz, l.my, l.mx, l.x, l.y, l.z};
      for (int k = 1; k <= 9; ++k) LOADTAB.LCLOAD(i, j, k) = v[k - 1];
    }
    LCASETAB.LCNLOAD(i) = j;
  }
  // Point-of-definition data of case i in the input order X, Y, rot Z, Z,
  // rot Y, rot X.
  static void set_point(int i, std::array<int, 6> kind, V6 disp, V6 load, std::array<double, 3> xyz) {
    LCASEAUX.LCPTFLAG(i) = 1;
    for (int k = 1; k <= 6; ++k) {
      LCASEAUX.PTKIND(i, k) = kind[k - 1];
      LCASEAUX.PTDISP(i, k) = disp[k - 1];
      LCASEAUX.PTLOAD(i, k) = load[k - 1];
    }
    for (int k = 1; k <= 3; ++k) LCASEAUX.PTCOORD(i, k) = xyz[k - 1];
  }
  static V6 loadvec(int i) {
    Vec6 F;
    F.fill(-99.0);  // every entry must be written
    LOADVEC(i, F);
    return as_array(F);
  }
};

TEST_F(LoadVecTest, WorkedExamples) {
  struct Case {
    const char* why;
    int ndim;
    Load load;
    double scale;
    V6 expected;
  };
  const Case cases[] = {
      {"plane: moment of Fy at x and of Fx at y about Z",
       2,
       {.fx = 10, .fy = 5, .x = 2, .y = 3},
       1.0,
       {10, 5, 0, 0, 0, -20}},
      {"space: Fz at (1, 2, 0) turns about X and Y",
       3,
       {.fz = 1, .x = 1, .y = 2, .z = 0},
       1.0,
       {0, 0, 1, 2, -1, 0}},
      {"plane ignores Fz, Mx, My and z",
       2,
       {.fx = 1, .mz = 4, .fz = 7, .my = 8, .mx = 9, .z = 5},
       1.0,
       {1, 0, 0, 0, 0, 4}},
      {"space: each stored moment goes to its own axis",
       3,
       {.mz = 3, .my = 2, .mx = 1},
       1.0,
       {0, 0, 0, 1, 2, 3}},
      {"scale factor multiplies every entry",
       3,
       {.fx = 1, .fy = 2, .fz = 4, .x = 1, .y = 1, .z = 1},
       -0.5,
       {-0.5, -1, -2, -1, 1.5, -0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ANLFLAGS.NDIM = c.ndim;
    set_loads(1, {c.load});
    LCASEDBL.LCSCALE(1) = c.scale;
    EXPECT_EQ(loadvec(1), c.expected);
  }
}

TEST_F(LoadVecTest, CaseWithoutLoadsOrWithZeroScaleIsZero) {
  set_loads(1, {});
  EXPECT_EQ(loadvec(1), (V6{0, 0, 0, 0, 0, 0}));
  set_loads(2, {{.fx = 3, .fy = 4, .x = 1}});
  LCASEDBL.LCSCALE(2) = 0.0;
  EXPECT_EQ(loadvec(2), (V6{0, 0, 0, 0, 0, 0}));
}

// Several loads sum; the moments equal sum(M + r x F) computed by the cross
// product written out from its definition.
TEST_F(LoadVecTest, SpaceMomentsAreRCrossFSummedOverLoads) {
  const Load a{.fx = 3, .fy = -2, .mz = 0.5, .fz = 7, .my = -1, .mx = 2, .x = 1.5, .y = -4, .z = 2.5};
  const Load b{.fx = -6, .fy = 1, .mz = 0, .fz = -3, .my = 0, .mx = 0, .x = -2, .y = 3, .z = 0.5};
  set_loads(1, {a, b});
  V6 want{};
  for (const Load& l : {a, b}) {
    const double r[3] = {l.x, l.y, l.z}, f[3] = {l.fx, l.fy, l.fz};
    want[0] += f[0];
    want[1] += f[1];
    want[2] += f[2];
    want[3] += l.mx + (r[1] * f[2] - r[2] * f[1]);
    want[4] += l.my + (r[2] * f[0] - r[0] * f[2]);
    want[5] += l.mz + (r[0] * f[1] - r[1] * f[0]);
  }
  const V6 got = loadvec(1);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "entry " << i + 1;
}

TEST_F(LoadVecTest, CaseDefinedAtAPointHasNoConcentratedLoadVector) {
  set_loads(1, {{.fx = 10, .fy = 5}});
  set_point(1, {1, 1, 1, 1, 1, 1}, {}, {1, 1, 1, 1, 1, 1}, {0, 0, 0});
  EXPECT_EQ(loadvec(1), (V6{0, 0, 0, 0, 0, 0}));
}

TEST_F(LoadVecTest, CombinationIsTheFactoredSumOfItsCases) {
  set_loads(1, {{.fx = 10, .fy = 5, .fz = 1, .x = 2, .y = 3}});
  set_loads(2, {{.fx = -4, .mz = 6, .fz = 2, .z = 1}});
  const V6 v1 = loadvec(1), v2 = loadvec(2);
  COMBTAB.NLCOMB = 1;
  COMBTAB.CBNCASE(1) = 2;
  COMBTAB.CBCASE(1, 1) = 1;
  COMBTAB.CBFAC(1, 1) = 1.5;
  COMBTAB.CBCASE(1, 2) = 2;
  COMBTAB.CBFAC(1, 2) = -1.0;
  Vec6 F;
  F.fill(-99.0);
  COMBVEC(1, F);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(F(i + 1), 1.5 * v1[i] - v2[i]) << "entry " << i + 1;
}

// A point case enters a combination as its point loads' equivalent load at
// the origin, times its scale factor and the entry's factor; its own
// concentrated loads stay out. Point (1, 2, 3) with the pairs X, Y, rot Z,
// Z, rot Y, rot X = 1, 2, 3, 4, 5, 6: space F = (1, 2, 4, 6 + 2*4 - 3*2,
// 5 + 3*1 - 1*4, 3 + 1*2 - 2*1) = (1, 2, 4, 8, 4, 3); plane (x, y = 1, 2)
// F = (1, 2, 0, 0, 0, 3 + 1*2 - 2*1). Times scale 2 and factor 3, plus
// 2 x case 1's 10 along X.
TEST_F(LoadVecTest, CombinationEntryOfAPointCaseAddsItsEquivalentLoad) {
  struct Case {
    int ndim;
    std::array<int, 6> kind;
    V6 expected;
  };
  const Case cases[] = {
      {3, {1, 1, 1, 1, 1, 1}, {26, 12, 24, 48, 24, 18}},
      // The plane uses the pairs X, Y, rot Z: flags of the others do not matter.
      {2, {1, 1, 1, 0, 0, 0}, {26, 12, 0, 0, 0, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ndim);
    ANLFLAGS.NDIM = c.ndim;
    set_loads(1, {{.fx = 10}});
    set_loads(2, {{.fx = 100, .fy = 100, .mz = 100}});
    set_point(2, c.kind, {7, 7, 7, 7, 7, 7}, {1, 2, 3, 4, 5, 6}, {1, 2, 3});
    LCASEDBL.LCSCALE(2) = 2.0;
    COMBTAB.NLCOMB = 1;
    COMBTAB.CBNCASE(1) = 2;
    COMBTAB.CBCASE(1, 1) = 1;
    COMBTAB.CBFAC(1, 1) = 2.0;
    COMBTAB.CBCASE(1, 2) = 2;
    COMBTAB.CBFAC(1, 2) = 3.0;
    Vec6 F;
    F.fill(-99.0);
    COMBVEC(1, F);
    EXPECT_EQ(as_array(F), c.expected);
  }
}

// The pair a combination cannot carry (a displacement prescribed at the
// point) among those the analysis uses, and the concentrated loads a point
// case leaves idle.
TEST_F(LoadVecTest, PrescribedPairAndIdleLoadsOfAPointCase) {
  struct Case {
    const char* why;
    int ndim;
    int ptflag;
    std::array<int, 6> kind;
    Load load;
    int pair;        // first_prescribed_pair
    int idle_count;  // idle_point_case_loads
  };
  const Case cases[] = {
      {"space, loads only, a load along Z", 3, 1, {1, 1, 1, 1, 1, 1}, {.fz = 5}, 0, 1},
      {"space, rotation about X prescribed", 3, 1, {1, 1, 1, 1, 1, 0}, {}, 6, 0},
      {"space, first of two prescribed", 3, 1, {1, 1, 1, 0, 1, 0}, {}, 4, 0},
      {"plane, Z pairs prescribed but unused; Fz unused", 2, 1, {1, 1, 1, 0, 0, 0}, {.fz = 5, .mx = 1}, 0, 0},
      {"plane, rotation about Z prescribed; moment acts", 2, 1, {1, 1, 0, 1, 1, 1}, {.mz = 1}, 3, 1},
      {"a load of no force off the origin is not idle", 3, 1, {1, 1, 1, 1, 1, 1}, {.x = 4}, 0, 0},
      {"no point of definition", 3, 0, {0, 0, 0, 0, 0, 0}, {.fx = 1}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ANLFLAGS.NDIM = c.ndim;
    set_point(1, c.kind, {}, {}, {0, 0, 0});
    LCASEAUX.LCPTFLAG(1) = c.ptflag;
    set_loads(1, {{}, c.load});  // the first load all 0
    EXPECT_EQ(first_prescribed_pair(1), c.pair);
    const IdleLoads idle = idle_point_case_loads(1);
    EXPECT_EQ(idle.count, c.idle_count);
    EXPECT_EQ(idle.first, c.idle_count > 0 ? 2 : 0);
  }
}

TEST_F(LoadVecTest, CombinationWithoutEntriesIsZero) {
  COMBTAB.NLCOMB = 1;
  Vec6 F;
  F.fill(7.0);
  COMBVEC(1, F);
  EXPECT_EQ(as_array(F), (V6{0, 0, 0, 0, 0, 0}));
}

#ifndef NDEBUG
// The reader refuses a combination entry naming no load case; reaching the
// loop with one is a broken invariant.
TEST_F(LoadVecTest, CombinationEntryOutsideTheCasesIsAnInvariantBreach) {
  COMBTAB.NLCOMB = 1;
  COMBTAB.CBNCASE(1) = 1;
  COMBTAB.CBCASE(1, 1) = 5;  // NLCASE = 4
  COMBTAB.CBFAC(1, 1) = 1.0;
  Vec6 F;
  EXPECT_DEATH(COMBVEC(1, F), "icase");
}
#endif

// ------------------------------------------------------------ CASEPTDEF

struct PointOut {
  Vec6 F, A, B;
  Vec3 C;
  IVec6 D;
};

PointOut caseptdef(int i) {
  PointOut o;
  o.F.fill(-99.0);
  o.A.fill(-99.0);
  o.B.fill(-99.0);
  o.C.fill(-99.0);
  o.D.fill(-7);
  CASEPTDEF(i, o.F, o.A, o.B, o.C, o.D);
  return o;
}

TEST_F(LoadVecTest, PointDataOfTheSpaceAnalysisInSolverOrder) {
  // Input pairs X, Y, rot Z, Z, rot Y, rot X with distinct values so each
  // one's destination shows; all flags 2 keep both members of every pair.
  set_point(1, {2, 2, 2, 2, 2, 2}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3});
  const PointOut o = caseptdef(1);
  // Solver order X, Y, Z, rot X, rot Y, rot Z <- input pairs 1, 2, 4, 6, 5, 3.
  EXPECT_EQ(as_array(o.A), (V6{1, 2, 4, 6, 5, 3}));
  EXPECT_EQ(as_array(o.B), (V6{0.1, 0.2, 0.4, 0.6, 0.5, 0.3}));
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(o.D(d), 2);
  // F = (Fx, Fy, Fz, Mx + y Fz - z Fy, My + z Fx - x Fz, Mz + x Fy - y Fx)
  //   = (1, 2, 4, 6 + 8 - 6, 5 + 3 - 4, 3 + 2 - 2)
  EXPECT_EQ(as_array(o.F), (V6{1, 2, 4, 8, 4, 3}));
  EXPECT_EQ(o.C(1), 1.0);
  EXPECT_EQ(o.C(2), 2.0);
  EXPECT_EQ(o.C(3), 3.0);
}

TEST_F(LoadVecTest, PointFlagsInSolverOrder) {
  set_point(1, {11, 12, 13, 14, 15, 16}, {}, {}, {0, 0, 0});
  const PointOut o = caseptdef(1);
  const int want[6] = {11, 12, 14, 16, 15, 13};
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(o.D(d), want[d - 1]) << "DOF " << d;
}

TEST_F(LoadVecTest, PointDataOfThePlaneAnalysisUsesDofs126) {
  ANLFLAGS.NDIM = 2;
  set_point(1, {2, 2, 2, 2, 2, 2}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {10, 5, 7, 4, 5, 6}, {2, 3, 9});
  const PointOut o = caseptdef(1);
  EXPECT_EQ(o.D(1), 2);
  EXPECT_EQ(o.D(2), 2);
  EXPECT_EQ(o.D(6), 2);
  EXPECT_EQ(o.D(3), -7) << "entries the plane does not set are left as they were";
  EXPECT_EQ(as_array(o.B), (V6{0.1, 0.2, 0, 0, 0, 0.3}));
  EXPECT_EQ(as_array(o.A), (V6{10, 5, 7, 0, 0, 0})) << "the plane moment sits in A(3)";
  // F(6) = x Fy - y Fx + Mz = 2*5 - 3*10 + 7
  EXPECT_EQ(as_array(o.F), (V6{10, 5, 0, 0, 0, -13}));
  EXPECT_EQ(o.C(1), 2.0);
  EXPECT_EQ(o.C(2), 3.0);
  EXPECT_EQ(o.C(3), 0.0) << "the plane point has no z";
}

// Flag 0 keeps the displacement and drops the load; 1 the reverse; any
// other value keeps both. The stored input keeps its values.
TEST_F(LoadVecTest, FlagsSelectDisplacementOrLoadPerPair) {
  set_point(1, {0, 1, 2, 0, 1, 2}, {1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 50, 60}, {0, 0, 0});
  const PointOut o = caseptdef(1);
  // Solver order <- pairs 1, 2, 4, 6, 5, 3 with flags 0, 1, 0, 2, 1, 2.
  EXPECT_EQ(as_array(o.B), (V6{1, 0, 4, 6, 0, 3}));
  EXPECT_EQ(as_array(o.A), (V6{0, 20, 0, 60, 50, 30}));
  EXPECT_EQ(LCASEAUX.PTLOAD(1, 1), 10.0);
  EXPECT_EQ(LCASEAUX.PTDISP(1, 2), 2.0);
}

TEST_F(LoadVecTest, PointScaleMultipliesLoadsAndDisplacementsButNotPointOrFlags) {
  set_point(1, {2, 2, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 2, 3});
  LCASEDBL.LCSCALE(1) = 0.0;
  PointOut o = caseptdef(1);
  EXPECT_EQ(as_array(o.F), (V6{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(as_array(o.A), (V6{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(as_array(o.B), (V6{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(o.C(3), 3.0);
  EXPECT_EQ(o.D(1), 2);

  LCASEDBL.LCSCALE(1) = 2.0;
  o = caseptdef(1);
  EXPECT_EQ(as_array(o.A), (V6{2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(as_array(o.B), (V6{2, 2, 2, 2, 2, 2}));
  // F unscaled = (1, 1, 1, 1 + 2 - 3, 1 + 3 - 1, 1 + 1 - 2)
  EXPECT_EQ(as_array(o.F), (V6{2, 2, 2, 0, 6, 0}));
}

// A point load's equivalent load at the origin is what LOADVEC gives for
// the same load entered as a concentrated load (two routes, one rule).
TEST_F(LoadVecTest, PointLoadMatchesTheSameConcentratedLoad) {
  for (int ndim : {2, 3}) {
    SCOPED_TRACE(ndim);
    ANLFLAGS.NDIM = ndim;
    LCASEAUX.LCPTFLAG(2) = 0;
    set_loads(2, {{.fx = 3, .fy = -2, .mz = 0.5, .fz = 7, .my = -1, .mx = 2, .x = 1.5, .y = -4, .z = 2.5}});
    LCASEDBL.LCSCALE(2) = 1.25;
    // Pairs X, Y, rot Z, Z, rot Y, rot X carry Fx, Fy, Mz, Fz, My, Mx.
    set_point(1, {1, 1, 1, 1, 1, 1}, {}, {3, -2, 0.5, 7, -1, 2}, {1.5, -4, 2.5});
    LCASEDBL.LCSCALE(1) = 1.25;
    const PointOut o = caseptdef(1);
    const V6 want = loadvec(2);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(o.F(i + 1), want[i], 1e-12) << "entry " << i + 1;
  }
}

TEST_F(LoadVecTest, CaseWithoutPointDataClearsVectorsAndKeepsFlags) {
  LCASEAUX.LCPTFLAG(1) = 0;
  LCASEAUX.PTLOAD(1, 1) = 5.0;
  const PointOut o = caseptdef(1);
  EXPECT_EQ(as_array(o.F), (V6{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(as_array(o.A), (V6{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(as_array(o.B), (V6{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(o.C(1), 0.0);
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(o.D(d), -7);
}

}  // namespace
}  // namespace klova
