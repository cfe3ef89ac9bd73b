// Nonlinear flexural rigidity: PILEEI on elastic sections with a moment
// capacity, on table curves and on capacity sets, MCURVEI, and two-route
// checks (a bilinear curve as a table and as capacity values; an elastic
// section with a capacity against the same capacity set).
//
// The pile of every case: property 1 with N = 4 increments of h = 0.5 and
// one section. Deflections follow the parabola y(i) = phi (i h)^2 / 2, whose
// central second difference is phi at every node; with dyadic phi and h the
// curvature is exact, so equality at the capacity curvature is tested as
// such.
#include "pile/pileei.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "echo/tablej.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/mctables.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

constexpr int kPile = 1;
constexpr int kN = 4;           // increments: nodes 1..5 at working points 4..8
constexpr double kH = 0.5;      // increment length
constexpr double kGiven = 7.5;  // elastic EI the caller passes in
constexpr int kNoMark = 7;      // hinge entry the routine must not touch

constexpr double kPhiCap = 1.0 / 1024.0;  // capacity curvature of the elastic section
constexpr double kMCap = 1000.0;          // its moment capacity

class PileEI : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int code = 0;
    ALLOCWRK(code);
    owned_ = code == 0;
    ASSERT_TRUE(code == 0 || code == 151) << code;  // 151: another suite holds them
  }
  static void TearDownTestSuite() {
    if (!owned_) return;
    int code = 0;
    FREEWRK(code);
  }

  void SetUp() override {
    reset_blocks();
    PILEARR.IPILEPROP(kPile) = 1;
    PILEARR.XHEADP(kPile) = 0.0;
    for (int j = 1; j <= kN + 1; ++j) PILEARR.XNODE2(kPile, j) = (j - 1) * kH;
    auto& S = PILESECT;
    S.NINC(1) = kN;
    S.HINC(1) = kH;
    S.PLEN(1) = kN * kH;
    S.NSECT(1) = 1;
    S.XTOP(1, 1) = 0.0;
    S.XBOT(1, 1) = kN * kH;
    S.XTOP(1, 2) = 1.2 * kN * kH;
    GRPDATA.KEIOPT = 1;
    ei.fill(kGiven);
    hinge.fill(kNoMark);
  }

  // Constant curvature phi at every node.
  void bend(double phi) {
    for (int i = 1; i <= MAXWPT; ++i) y(i) = 0.5 * phi * (i * kH) * (i * kH);
  }

  // The section: specified moment capacity about z (and about y, with other
  // values so that the direction shows).
  static void capacity_section(double phicap, double mcap) {
    auto& S = PILESECT;
    S.IMNFLAG(1, 1) = 1;
    S.CURVZTOP(1, 1) = S.CURVZBOT(1, 1) = phicap;
    S.MNZTOP(1, 1) = S.MNZBOT(1, 1) = mcap;
    S.CURVYTOP(1, 1) = S.CURVYBOT(1, 1) = 2.0 * phicap;
    S.MNYTOP(1, 1) = S.MNYBOT(1, 1) = 3.0 * mcap;
  }

  // Curve c of table set s: load and points (moment, curvature).
  static void curve(int s, int c, double load, std::initializer_list<std::pair<double, double>> pts) {
    auto& T = MCTABLES;
    T.MCNCURV(s) = std::max(T.MCNCURV(s), c);
    T.MCAXLOAD(s, c) = load;
    T.MCNPTS(s, c) = static_cast<int>(pts.size());
    int k = 0;
    for (const auto& [m, kv] : pts) {
      ++k;
      T.MCMOM(s, c, k) = m;
      T.MCCURV(s, c, k) = kv;
    }
  }

  // Capacity values of curve c of set s (MCCAPSET = 1).
  static void capacity(int s, int c, double load, double cv1, double cm1, double cv2 = 0.0,
                       double cm2 = 0.0) {
    auto& T = MCTABLES;
    T.MCCAPSET(s) = 1;
    T.MCNCURV(s) = std::max(T.MCNCURV(s), c);
    T.MCAXLOAD(s, c) = load;
    T.MCCAPCV1(s, c) = cv1;
    T.MCCAPM1(s, c) = cm1;
    T.MCCAPCV2(s, c) = cv2;
    T.MCCAPM2(s, c) = cm2;
  }

  // PILEEI on the bent pile; every node must come out alike.
  void run(int dir, double p, double phi) {
    bend(phi);
    PILEEI(kPile, dir, p, ei, y, hinge);
  }

  // The entries outside the nodes are never touched.
  void expect_ends_untouched() {
    for (int i : {1, 2, 3, kN + 5, kN + 6, MAXWPT}) {
      EXPECT_EQ(ei(i), kGiven) << "point " << i;
      EXPECT_EQ(hinge(i), kNoMark) << "point " << i;
    }
  }

  WPtReal ei;
  WPtReal y;
  WPtInt hinge;
  static bool owned_;
};

bool PileEI::owned_ = false;

// ---------------------------------------------------------------- elastic section with a capacity

struct CapCase {
  int dir;
  int knonsym;
  double phi;
  double ei;
  int hinge;
  const char* why;
};

// mcap / phicap up to phicap, mcap / |phi| with a hinge from phicap on.
const CapCase kCapCases[] = {
    {0, 0, 0.0, kMCap / kPhiCap, 0, "unbent: the elastic value"},
    {0, 0, kPhiCap / 2, kMCap / kPhiCap, 0, "below the capacity curvature: elastic"},
    {0, 0, kPhiCap, kMCap / kPhiCap, 1, "at the capacity curvature: phicap > |phi| fails, a hinge"},
    {0, 0, 2 * kPhiCap, kMCap / (2 * kPhiCap), 1, "twice phicap: the moment stays at mcap"},
    {0, 0, -2 * kPhiCap, kMCap / (2 * kPhiCap), 1, "KNONSYM 0: negative curvature as its absolute value"},
    {0, 1, -2 * kPhiCap, kMCap / (2 * kPhiCap), 1, "KNONSYM 1: still the absolute curvature"},
    {0, 1, kPhiCap / 2, kMCap / kPhiCap, 0, "KNONSYM 1, positive side"},
    {1, 0, kPhiCap, 3 * kMCap / (2 * kPhiCap), 0, "about y: the y capacity (2 phicap, 3 mcap)"},
    {1, 0, 4 * kPhiCap, 3 * kMCap / (4 * kPhiCap), 1, "about y past its capacity"},
};

TEST_F(PileEI, ElasticSectionWithCapacityIsBilinearOnTheAbsoluteCurvature) {
  for (const CapCase& c : kCapCases) {
    SetUp();
    capacity_section(kPhiCap, kMCap);
    GRPDATA.KNONSYM = c.knonsym;
    run(c.dir, 123.0, c.phi);
    for (int i = 4; i <= kN + 4; ++i) {
      EXPECT_DOUBLE_EQ(ei(i), c.ei) << c.why << ", point " << i;
      EXPECT_EQ(hinge(i), c.hinge) << c.why << ", point " << i;
    }
    expect_ends_untouched();
  }
}

TEST_F(PileEI, CapacityFlagAboveZeroActsAsOneAndZeroOrBelowAsZero) {
  struct {
    int flag;
    double ei;
    int hinge;
  } cases[] = {
      {1, kMCap / (2 * kPhiCap), 1},
      {2, kMCap / (2 * kPhiCap), 1},
      {0, kGiven, 0},
      {-1, kGiven, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    capacity_section(kPhiCap, kMCap);
    PILESECT.IMNFLAG(1, 1) = c.flag;
    run(0, 0.0, 2 * kPhiCap);
    for (int i = 4; i <= kN + 4; ++i) {
      EXPECT_DOUBLE_EQ(ei(i), c.ei) << "flag " << c.flag << ", point " << i;
      EXPECT_EQ(hinge(i), c.hinge) << "flag " << c.flag << ", point " << i;
    }
  }
}

TEST_F(PileEI, SectionWithoutCapacityOrSetKeepsItsRigidity) {
  run(0, 0.0, 3 * kPhiCap);
  for (int i = 4; i <= kN + 4; ++i) {
    EXPECT_EQ(ei(i), kGiven);
    EXPECT_EQ(hinge(i), 0) << "the hinge mark is cleared";
  }
  expect_ends_untouched();
}

TEST_F(PileEI, ZeroCapacityCurvatureKeepsTheGivenRigidityWithoutDividing) {
  // phicap 0 on an unbent node: the hinge side with |phi| = 0 as divisor.
  capacity_section(0.0, kMCap);
  run(0, 0.0, 0.0);
  for (int i = 4; i <= kN + 4; ++i) {
    EXPECT_EQ(ei(i), kGiven);
    EXPECT_EQ(hinge(i), 1);
  }
}

TEST_F(PileEI, EachNodeTakesTheSectionAtItsOwnCoordinate) {
  // Two sections: 0..1 elastic with capacity, 1..2 a table set. Nodes at
  // 0, 0.5 lie in the first; 1.0, 1.5, 2.0 in the second (step lookup).
  auto& S = PILESECT;
  S.NSECT(1) = 2;
  S.XBOT(1, 1) = 1.0;
  S.XTOP(1, 2) = 1.0;
  S.XBOT(1, 2) = 2.0;
  S.XTOP(1, 3) = 2.4;
  capacity_section(kPhiCap, kMCap);
  S.IEIDXZ(1, 2) = 5;
  curve(5, 1, 0.0, {{0.0, 0.0}, {4.0, 1.0 / 256}, {4.0, 1.0}});  // slope 1024
  run(0, 0.0, 2 * kPhiCap);
  EXPECT_DOUBLE_EQ(ei(4), kMCap / (2 * kPhiCap));
  EXPECT_DOUBLE_EQ(ei(5), kMCap / (2 * kPhiCap));
  EXPECT_EQ(hinge(5), 1);
  for (int i = 6; i <= 8; ++i) {
    EXPECT_DOUBLE_EQ(ei(i), 1024.0) << "point " << i;
    EXPECT_EQ(hinge(i), kNoMark) << "table nodes keep their mark";
  }
}

TEST_F(PileEI, CurvatureComesFromTheCentralDifferenceAtEachNode) {
  // A cubic y = t^3 / 6 (t = i h) has curvature t at point i. On a set
  // whose moment is 1 from curvature 0.001 on, every node's EI is 1 / t:
  // each node shows its own curvature.
  PILESECT.IEIDXZ(1, 1) = 2;
  curve(2, 1, 0.0, {{0.0, 0.0}, {1.0, 0.001}, {1.0, 100.0}});
  for (int i = 1; i <= MAXWPT; ++i) {
    const double t = i * kH;
    y(i) = t * t * t / 6.0;
  }
  PILEEI(kPile, 0, 0.0, ei, y, hinge);
  for (int i = 4; i <= kN + 4; ++i) {
    const double phi = i * kH;  // (y(i+1) - 2y(i) + y(i-1)) / h^2 = t for a cubic
    EXPECT_NEAR(ei(i), 1.0 / phi, 1e-12) << "point " << i;
  }
}

// ---------------------------------------------------------------- table curves

struct TableCase {
  double phi;
  double ei;
  const char* why;
};

TEST_F(PileEI, TableCurveGivesTheSecantRigidity) {
  // (0,0), (0.001, 1000), (0.003, 1500): slope 1e6, then 250000 per unit.
  // clang-format off
  const TableCase cases[] = {
      {0.0, 1.0e6, "zero curvature: the slope of the first segment, M(2)/K(2)"},
      {5e-16, 1.0e6, "below 1.0E-15: evaluated at 0"},
      {0.0005, 1.0e6, "inside the first segment"},
      {0.001, 1.0e6, "at point 2"},
      {0.002, 1250.0 / 0.002, "interpolated moment 1250"},
      {0.003, 1500.0 / 0.003, "at the last point"},
      {0.006, 1500.0 / 0.006, "beyond the last point the moment stays at 1500"},
      {-0.002, 1250.0 / 0.002, "KNONSYM 0: the absolute curvature"},
  };
  // clang-format on
  for (const TableCase& c : cases) {
    SetUp();
    PILESECT.IEIDXZ(1, 1) = 3;
    curve(3, 1, 0.0, {{0.0, 0.0}, {1000.0, 0.001}, {1500.0, 0.003}});
    run(0, 0.0, c.phi);
    for (int i = 4; i <= kN + 4; ++i) {
      EXPECT_NEAR(ei(i), c.ei, 1e-9 * c.ei) << c.why << ", point " << i;
      EXPECT_EQ(hinge(i), kNoMark) << c.why;
    }
    expect_ends_untouched();
  }
}

TEST_F(PileEI, NonSymmetricTableCurveKeepsTheSignOfTheCurvature) {
  // (-0.002,-1500), (-0.001,-1000), (0,0), (0.001,800), (0.002,1200).
  // clang-format off
  const TableCase cases[] = {
      {-0.003, -1500.0 / -0.003, "below the first point (K(1) < 0): M(1)/phi"},
      {-0.0015, -1250.0 / -0.0015, "interpolated on the negative side"},
      {0.0, 1.0e6, "zero curvature at a point of curvature 0: M(k-1)/K(k-1), the negative slope"},
      {0.0015, 1000.0 / 0.0015, "interpolated on the positive side"},
      {0.004, 1200.0 / 0.004, "beyond the positive end"},
  };
  // clang-format on
  for (const TableCase& c : cases) {
    SetUp();
    GRPDATA.KNONSYM = 1;
    PILESECT.IEIDXZ(1, 1) = 4;
    curve(4, 1, 0.0, {{-1500.0, -0.002}, {-1000.0, -0.001}, {0.0, 0.0}, {800.0, 0.001}, {1200.0, 0.002}});
    run(0, 0.0, c.phi);
    EXPECT_NEAR(ei(6), c.ei, 1e-9 * std::abs(c.ei)) << c.why;
  }
}

TEST_F(PileEI, AxialForceInterpolatesBetweenTheCurvesOfASet) {
  // Curve 1 at load 0: (0,0), (0.001,1000), (0.003,1500); curve 2 at load
  // 100: moments doubled. At phi = 0.002: E1 = 625000, E2 = 1250000.
  const double e1 = 1250.0 / 0.002;
  const double e2 = 2500.0 / 0.002;
  struct {
    double p;
    double ei;
    const char* why;
  } cases[] = {
      {-50.0, e1, "below the first load: the first curve unchanged"},
      {0.0, e1, "at the first load"},
      {25.0, e1 + 0.25 * (e2 - e1), "a quarter of the way"},
      {50.0, 0.5 * (e1 + e2), "half way"},
      {100.0, e2, "at the last load"},
      {300.0, e2, "above the last load: the last curve"},
  };
  for (const auto& c : cases) {
    SetUp();
    PILESECT.IEIDXZ(1, 1) = 6;
    curve(6, 1, 0.0, {{0.0, 0.0}, {1000.0, 0.001}, {1500.0, 0.003}});
    curve(6, 2, 100.0, {{0.0, 0.0}, {2000.0, 0.001}, {3000.0, 0.003}});
    run(0, c.p, 0.002);
    EXPECT_NEAR(ei(4), c.ei, 1e-9 * c.ei) << c.why;
    EXPECT_NEAR(ei(8), c.ei, 1e-9 * c.ei) << c.why;
  }
}

TEST_F(PileEI, CurvesWithoutPointsKeepTheGivenRigidity) {
  PILESECT.IEIDXZ(1, 1) = 7;
  curve(7, 1, 0.0, {});
  curve(7, 2, 100.0, {{0.0, 0.0}, {2000.0, 0.001}, {3000.0, 0.003}});
  run(0, 0.0, 0.002);
  EXPECT_EQ(ei(4), kGiven) << "P at the first curve, which has no points";
  SetUp();
  PILESECT.IEIDXZ(1, 1) = 7;
  curve(7, 1, 0.0, {{0.0, 0.0}, {2000.0, 0.001}, {3000.0, 0.003}});
  curve(7, 2, 100.0, {});
  run(0, 50.0, 0.002);
  EXPECT_DOUBLE_EQ(ei(4), 2500.0 / 0.002) << "E2 = E1 when the upper curve has no points";
}

// ---------------------------------------------------------------- capacity sets

TEST_F(PileEI, CapacitySetIsInterpolatedToZeroAxialLoadWhateverTheForce) {
  // Loads -100 and +100 bracket 0: w = 0.5, cv = 0.002, cm = 1500.
  capacity(8, 1, -100.0, 0.001, 1000.0);
  capacity(8, 2, 100.0, 0.003, 2000.0);
  for (double p : {-1e9, 0.0, 77.0, 1e9}) {
    double ei1 = kGiven;
    int flag = kNoMark;
    MCURVEI(kPile, 8, p, 0.001, ei1, flag);
    EXPECT_DOUBLE_EQ(ei1, 1500.0 / 0.002) << p;
    EXPECT_EQ(flag, 0);
    MCURVEI(kPile, 8, p, 0.004, ei1, flag);
    EXPECT_DOUBLE_EQ(ei1, 1500.0 / 0.004) << p;
    EXPECT_EQ(flag, 1);
  }
}

TEST_F(PileEI, CapacitySetUsesTheEndCurveWhenZeroLoadLiesOutside) {
  capacity(9, 1, 10.0, 0.001, 1000.0);
  capacity(9, 2, 20.0, 0.005, 9000.0);
  capacity(10, 1, -20.0, 0.005, 9000.0);
  capacity(10, 2, -10.0, 0.001, 1000.0);
  for (int s : {9, 10}) {
    double e = 0.0;
    int flag = kNoMark;
    MCURVEI(kPile, s, 0.0, 0.0005, e, flag);
    EXPECT_DOUBLE_EQ(e, 1.0e6) << "set " << s << ": the curve nearest zero load";
    EXPECT_EQ(flag, 0);
  }
}

TEST_F(PileEI, NonSymmetricCapacitySetTakesTheSideOfTheCurvature) {
  GRPDATA.KNONSYM = 1;
  capacity(11, 1, 0.0, -0.001, -800.0, 0.002, 1200.0);
  struct {
    double phi;
    double ei;
    int flag;
    const char* why;
  } cases[] = {
      {-0.0005, 800000.0, 0, "negative side, elastic while phi > cv1"},
      {-0.001, 800000.0, 1, "at the negative capacity: hinge"},
      {-0.002, 400000.0, 1, "past the negative capacity"},
      {0.0, 600000.0, 0, "zero curvature on the positive side"},
      {0.001, 600000.0, 0, "positive side, elastic"},
      {0.004, 300000.0, 1, "past the positive capacity"},
  };
  for (const auto& c : cases) {
    double e = 0.0;
    int flag = kNoMark;
    MCURVEI(kPile, 11, 5.0, c.phi, e, flag);
    EXPECT_DOUBLE_EQ(e, c.ei) << c.why;
    EXPECT_EQ(flag, c.flag) << c.why;
  }
  // Through PILEEI the sign is kept (KNONSYM = 1) and the flag is the hinge.
  PILESECT.IEIDXZ(1, 1) = 11;
  run(0, 0.0, -1.0 / 256);
  EXPECT_DOUBLE_EQ(ei(6), -800.0 / (-1.0 / 256));
  EXPECT_EQ(hinge(6), 1);
}

TEST_F(PileEI, KnonsymOtherThanOneEvaluatesCapacitySetsOnTheFirstPairAndAbsoluteCurvature) {
  // Side 1 yields at 1/1024 (moment 1000), side 2 at 1/256 (moment 3000):
  // at |phi| = 1/512 side 1 is past its capacity, side 2 still elastic.
  constexpr double phi = 1.0 / 512;
  struct {
    int knonsym;
    double phi;
    double ei;
    int hinge;
  } cases[] = {
      {0, phi, 1000.0 / phi, 1},  {0, -phi, 1000.0 / phi, 1}, {2, phi, 1000.0 / phi, 1},
      {2, -phi, 1000.0 / phi, 1}, {-1, phi, 1000.0 / phi, 1}, {-1, -phi, 1000.0 / phi, 1},
      {1, phi, 3000.0 * 256, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    GRPDATA.KNONSYM = c.knonsym;
    capacity(12, 1, 0.0, 1.0 / 1024, 1000.0, 1.0 / 256, 3000.0);
    PILESECT.IEIDXZ(1, 1) = 12;
    run(0, 0.0, c.phi);
    EXPECT_DOUBLE_EQ(ei(6), c.ei) << "KNONSYM " << c.knonsym << ", phi " << c.phi;
    EXPECT_EQ(hinge(6), c.hinge) << "KNONSYM " << c.knonsym << ", phi " << c.phi;
  }
}

// ---------------------------------------------------------------- two routes

TEST_F(PileEI, BilinearCurveAsTableAndAsCapacityValuesAgree) {
  // One user set (0,0), (c1, M), (c2, M) built by the echo: bilinear, so
  // PILEEI evaluates it from its capacity values; the same set with its
  // bilinear flag cleared is evaluated from the table curve.
  const double c1 = 1.0 / 512;
  const double m = 2000.0;
  auto& I = MCURVIN;
  I.NMCUSER = 1;
  I.MCUNCURV(1) = 1;
  I.MCUNPTS(1, 1) = 3;
  I.MCUMOM(1, 1, 2) = I.MCUMOM(1, 1, 3) = m;
  I.MCUCURV(1, 1, 2) = c1;
  I.MCUCURV(1, 1, 3) = 1.0 / 32;
  const std::string echo = ::testing::TempDir() + "pileei_echo_" + std::to_string(::getpid()) + ".txt";
  seqio::open(90, echo);
  build_mc_tables(90);
  seqio::close(90);
  std::remove(echo.c_str());
  ASSERT_EQ(MCTABLES.MCCAPSET(1), 1);
  PILESECT.IEIDXZ(1, 1) = 1;

  for (double phi : {0.0, c1 / 4, c1 / 2, c1, 2 * c1, 1.0 / 64, 1.0 / 32, 1.0 / 8}) {
    MCTABLES.MCCAPSET(1) = 1;
    hinge.fill(kNoMark);
    run(0, 55.0, phi);
    const double by_capacity = ei(5);
    const int mark = hinge(5);
    MCTABLES.MCCAPSET(1) = 0;
    run(0, 55.0, phi);
    EXPECT_DOUBLE_EQ(ei(5), by_capacity) << "phi " << phi;
    EXPECT_EQ(mark, phi >= c1 ? 1 : 0) << "phi " << phi;
  }
}

TEST_F(PileEI, ElasticCapacitySectionMatchesTheEquivalentCapacitySet) {
  for (double phi : {0.0, kPhiCap / 3, kPhiCap, 1.5 * kPhiCap, 8 * kPhiCap}) {
    SetUp();
    capacity_section(kPhiCap, kMCap);
    run(0, 0.0, phi);
    const double e_section = ei(4);
    const int h_section = hinge(4);

    SetUp();
    capacity(12, 1, 0.0, kPhiCap, kMCap);
    PILESECT.IEIDXZ(1, 1) = 12;
    run(0, 0.0, phi);
    EXPECT_DOUBLE_EQ(ei(4), e_section) << phi;
    EXPECT_EQ(hinge(4), h_section) << phi;
  }
}

}  // namespace
}  // namespace klova
