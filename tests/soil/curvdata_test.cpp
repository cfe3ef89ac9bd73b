// Tests of PLTPILEPROF and PLTPYSOIL: the section-profile and p-y spring
// blocks of the curve data file; and the curve data file of whole runs of
// the example models, read back record by record.
#include "soil/curvdata.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "curvfile.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/runstate.hpp"
#include "model/workarrays.hpp"
#include "py_fixture.hpp"
#include "runctl/rundir_fixture.hpp"
#include "runctl/rundrv.hpp"
#include "soil/curvrec.hpp"
#include "soil/pynode.hpp"
#include "soil/pyprint.hpp"

namespace klova {
namespace {

using curvtest::Cursor;
using curvtest::CurveBlock;
using Lines = std::vector<std::string>;

class CurvData : public pytest::PyModel {
 protected:
  void SetUp() override {
    PyModel::SetUp();
    renew_block(SOILINP);
    ANLFLAGS.NDIM = 2;
    // The end of the run: curve-file phase, print runs of the p-y criteria.
    RUNOPTS.PRNTPY = 1;
    CURVOPTS.CURVPHASE = 1;
  }

  // Section s of property p from xt to xb below the head, constant values.
  static void section(int p, int s, double xt, double xb, double diam, double area, double iz, double e,
                      double iy = 0.0, double gj = 0.0) {
    auto& P = PILESECT;
    P.XTOP(p, s) = xt;
    P.XBOT(p, s) = xb;
    P.DIAMTOP(p, s) = P.DIAMBOT(p, s) = diam;
    P.AREATOP(p, s) = P.AREABOT(p, s) = area;
    P.IZTOP(p, s) = P.IZBOT(p, s) = iz;
    P.IYTOP(p, s) = P.IYBOT(p, s) = iy;
    P.EMODTOP(p, s) = P.EMODBOT(p, s) = e;
    P.GJTOP(p, s) = P.GJBOT(p, s) = gj;
    P.NSECT(p) = std::max(P.NSECT(p), s);
    P.XTOP(p, P.NSECT(p) + 1) = static_cast<double>(1.2f) * P.PLEN(p);
  }

  // One elastic-subgrade layer (code 12) from 0 to 600 in without limit
  // pressure, subgrade modulus k: p = k b y.
  static void subgrade(double ktop, double kbot) {
    layer(1, 0.0, 600.0, 12, {0.03, 0.0, 0.0, 0.0, ktop}, {0.03, 0.0, 0.0, 0.0, kbot});
    SOILINP.NLAYIN = 1;
  }

  // The deflection list of every spring curve.
  static void ylist(std::vector<double> ys) {
    CURVOPTS.CURVKPY = 1;
    CURVOPTS.CURVNPY = static_cast<int>(ys.size());
    for (std::size_t k = 0; k < ys.size(); ++k) CURVOPTS.CURVYLIST(static_cast<int>(k) + 1) = ys[k];
  }

  // Spring block of pile k, unformatted, parsed with its record lengths.
  CurveBlock springs(int k, int& code) {
    file.open(true);
    PLTPYSOIL(k, code);
    const auto recs = file.records();
    Cursor c(recs);
    CurveBlock b = curvtest::read_curves(c);
    EXPECT_TRUE(c.done());
    return b;
  }

  curvtest::CurvFile file;
};

// ---------------------------------------------------------------- record layouts

// Each record layout once, formatted and unformatted: a head "(3I10)" of 30
// characters or 12 bytes, a point "(I10,F10.4)" of 20 or 12, a flag record
// "(2I10)" of 20 or 8, a spring point "(1P,I10,2(1X,G15.8))" of 42 or 20,
// a load-transfer point "(I10,2(1X,D15.8))" of 42 or 20 (12.5 is written
// " 0.12500000D+02"), and reals "(1P,10X,6(1X,G15.8))" of 10 + 16 n or 8 n.
TEST_F(CurvData, RecordLayouts) {
  auto write_all = [] {
    CurvRecords out(true);
    out.ints({7, 21, 2});
    out.point(3, 12.5);
    out.ints({1, 19});
    out.pypoint(4, -0.5, 1250.0);
    out.ltpoint(19, 12.5, -12.5);
    out.reals({12.5, -0.05});
    CurvRecords dry(false);
    dry.ints({1, 2, 3});  // the dry run writes nothing
  };
  file.open(false);
  write_all();
  EXPECT_EQ(file.lines(), (Lines{
                              "         7        21         2",
                              "         3   12.5000",
                              "         1        19",
                              "         4 -0.50000000       1250.0000    ",
                              "        19  0.12500000D+02 -0.12500000D+02",
                              "             12.500000     -5.00000000E-02",
                          }));
  file.open(true);
  write_all();
  const auto recs = file.records();
  ASSERT_EQ(recs.size(), 6u);
  const std::size_t len[6] = {12, 12, 8, 20, 20, 16};
  for (std::size_t r = 0; r < 6; ++r) EXPECT_EQ(recs[r].size(), len[r]) << r;
  auto lt = recs[4].reader();
  EXPECT_EQ(lt.i32(), 19);
  EXPECT_EQ(lt.f64(), 12.5);
  EXPECT_EQ(lt.f64(), -12.5);
}

// ---------------------------------------------------------------- section profile

// A vertical plane pile in two divisions: head (pile, divisions, 0), the
// length, the head position, the axes (cos f, sin f) and (-sin f, cos f)
// with f = pi/2 - BATANG taken with the full double pi, so cos f is
// 6.12323400E-17 (the single-precision pi would give -4.37113883E-08), then
// each division's midpoint and section values. PIVAL is not read.
TEST_F(CurvData, ProfileOfAVerticalPlanePile) {
  PILESECT.PLEN(1) = 480.0;
  section(1, 1, 0.0, 480.0, 16.0, 24.35, 731.9, 29.0e6);
  pile(1, 1, 0.0, 0.0);
  PILEARR.YHEAD(1) = -54.0;
  CURVOPTS.CURVNDIV = 2;
  GRPSCAL.PIVAL = sp(3.14159f);  // as the reader leaves it, before the arrangement step
  file.open(false);
  int k = 1;
  int code = 0;
  PLTPILEPROF(k, code);
  EXPECT_EQ(file.lines(), (Lines{
                              "         1         2         0",
                              "             480.00000    ",
                              "             0.0000000      -54.000000    ",
                              "            6.12323400E-17   1.0000000    ",
                              "            -1.0000000      6.12323400E-17",
                              "         1  120.0000",
                              "             16.000000       24.350000       731.90000       29000000.    ",
                              "         2  360.0000",
                              "             16.000000       24.350000       731.90000       29000000.    ",
                          }));
  EXPECT_EQ(GRPSCAL.PIVAL, sp(3.14159f));
}

// A battered plane pile (BATANG 0.2 rad) and a space pile (ALPHA 30, BETA 80
// degrees): three axes (sin B, cos B cos A, cos B sin A), (-cos B, sin B cos
// A, sin B sin A), (0, -sin A, cos A) and six section values.
TEST_F(CurvData, ProfileOfABatteredPlanePileAndASpacePile) {
  PILESECT.PLEN(1) = 480.0;
  section(1, 1, 0.0, 480.0, 16.0, 24.35, 731.9, 29.0e6);
  PILESECT.PLEN(2) = 480.0;
  section(2, 1, 0.0, 480.0, 24.0, 36.91, 2549.0, 29.0e6, 2549.0, 5.0e10);
  pile(2, 1, 0.0, 0.0);
  PILEARR.YHEAD(2) = 54.0;
  PILEARR.BATANG(2) = 0.2;
  CURVOPTS.CURVNDIV = 1;
  file.open(false);
  int k = 2;
  int code = 0;
  PLTPILEPROF(k, code);
  EXPECT_EQ(file.lines(), (Lines{
                              "         2         1         0",
                              "             480.00000    ",
                              "             0.0000000       54.000000    ",
                              "            0.19866933      0.98006658    ",
                              "           -0.98006658      0.19866933    ",
                              "         1  240.0000",
                              "             16.000000       24.350000       731.90000       29000000.    ",
                          }));

  ANLFLAGS.NDIM = 3;
  pile(1, 2, 0.0, 0.0);
  PILEARR.YHEAD(1) = 36.0;
  PILEARR.ZHEAD(1) = -36.0;
  PILEARR.ALPHA(1) = 30.0 * std::numbers::pi / 180.0;
  PILEARR.BETA(1) = 80.0 * std::numbers::pi / 180.0;
  file.open(false);
  k = 1;
  PLTPILEPROF(k, code);
  EXPECT_EQ(file.lines(), (Lines{
                              "         1         1         0",
                              "             480.00000    ",
                              "             0.0000000       36.000000      -36.000000    ",
                              "            0.98480775      0.15038373      8.68240888E-02",
                              "           -0.17364818      0.85286853      0.49240388    ",
                              "             0.0000000     -0.50000000      0.86602540    ",
                              "         1  240.0000",
                              "             24.000000       36.910000       2549.0000       2549.0000       "
                              "29000000.      5.00000000E+10",
                          }));
}

// ---------------------------------------------------------------- p-y springs

// Two divisions of 120 in in an elastic subgrade (k = 100 lb/in^3, b = 10
// in, no limit pressure: p = 1000 y lb/in), springs at the deflections 0.5
// and 1.0 in. Each half division carries p dl/2 = 60000 y lb; the head and
// the tip one half, the middle point two. Curve head (1, 3, 6): three points
// from -y(2) to y(2), curve type 6 of the elastic subgrade.
TEST_F(CurvData, SpringBlockAsTheLayoutsGiveIt) {
  subgrade(100.0, 100.0);
  property(1, 10, 240.0, 10.0);
  pile(1, 1, 0.0, 0.0);
  set_up_nodes(1);
  CURVOPTS.CURVNDIV = 2;
  ylist({0.5, 1.0});
  file.open(false);
  int k = 1;
  int code = 0;
  PLTPYSOIL(k, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(file.lines(), (Lines{
                              "         1         3         1",
                              "         1    0.0000",
                              "         1         3         6",
                              "         1  -1.0000000      -60000.000    ",
                              "         2  0.50000000       30000.000    ",
                              "         3   1.0000000       60000.000    ",
                              "         2  120.0000",
                              "         1         3         6",
                              "         1  -1.0000000      -120000.00    ",
                              "         2  0.50000000       60000.000    ",
                              "         3   1.0000000       120000.00    ",
                              "         3  240.0000",
                              "         1         3         6",
                              "         1  -1.0000000      -60000.000    ",
                              "         2  0.50000000       30000.000    ",
                              "         3   1.0000000       60000.000    ",
                          }));
}

// Each division takes the diameter of the section at its midpoint. Example:
// a pile of 20 in diameter down to 120 in and 10 in below, two divisions,
// p = k b y with k = 100: the upper half divisions carry 120000 y, the lower
// ones 60000 y, so the middle point 180000 y and the tip 60000 y. Taking the
// head diameter everywhere would give the tip 120000 y and the middle point
// 240000 y.
TEST_F(CurvData, SpringsTakeTheDiameterAtEachDivision) {
  subgrade(100.0, 100.0);
  PILESECT.NINC(1) = 10;
  PILESECT.PLEN(1) = 240.0;
  section(1, 1, 0.0, 120.0, 20.0, 300.0, 8000.0, 4.0e6);
  section(1, 2, 120.0, 240.0, 10.0, 75.0, 500.0, 4.0e6);
  PROPIN.NPROPIN = 1;
  pile(1, 1, 0.0, 0.0);
  set_up_nodes(1);
  CURVOPTS.CURVNDIV = 2;
  ylist({0.5, 1.0});
  file.open(false);
  int k = 1;
  int code = 0;
  PLTPYSOIL(k, code);
  EXPECT_EQ(file.lines(), (Lines{
                              "         1         3         1",
                              "         1    0.0000",
                              "         1         3         6",
                              "         1  -1.0000000      -120000.00    ",
                              "         2  0.50000000       60000.000    ",
                              "         3   1.0000000       120000.00    ",
                              "         2  120.0000",
                              "         1         3         6",
                              "         1  -1.0000000      -180000.00    ",
                              "         2  0.50000000       90000.000    ",
                              "         3   1.0000000       180000.00    ",
                              "         3  240.0000",
                              "         1         3         6",
                              "         1  -1.0000000      -60000.000    ",
                              "         2  0.50000000       30000.000    ",
                              "         3   1.0000000       60000.000    ",
                          }));
  // The profile block shows the same two diameters at the midpoints.
  file.open(true);
  PLTPILEPROF(k, code);
  const auto recs = file.records();
  Cursor c(recs);
  const auto prof = curvtest::read_profile(c, 2);
  EXPECT_TRUE(c.done());
  ASSERT_EQ(prof.values.size(), 2u);
  EXPECT_EQ(prof.values[0][0], 20.0);
  EXPECT_EQ(prof.values[1][0], 10.0);
}

// The unformatted block: records of 12 (head), 12 (point), 12 (curve head)
// and 20 bytes (curve point); with CURVKPY = 1 but no list, the criteria's
// 17 own deflections, so 33 points per curve.
TEST_F(CurvData, UnformattedSpringsWithTheCriterionsOwnDeflections) {
  const pytest::Soil clay{0.03, 5.0, 0.01, 0.0, 0.0};
  layer(1, 0.0, 600.0, 1, clay, clay);
  SOILINP.NLAYIN = 1;
  property(1, 10, 240.0, 16.0);
  pile(1, 1, 0.0, 0.0);
  set_up_nodes(1);
  CURVOPTS.CURVNDIV = 4;
  CURVOPTS.CURVKPY = 1;
  CURVOPTS.CURVNPY = 0;
  int code = 0;
  const CurveBlock b = springs(1, code);
  EXPECT_EQ(b.kind, 1);
  ASSERT_EQ(b.pts.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(b.pts[i].at, 60.0 * static_cast<double>(i));
    EXPECT_EQ(b.pts[i].flag, 1);
    EXPECT_EQ(b.pts[i].count, 33);
    EXPECT_EQ(b.pts[i].genflg, 1);
    // Mirrored about the origin, which the soft clay list starts at.
    EXPECT_EQ(b.pts[i].x[16], 0.0);
    for (std::size_t j = 0; j < 16; ++j) {
      EXPECT_EQ(b.pts[i].x[j], -b.pts[i].x[32 - j]);
      EXPECT_EQ(b.pts[i].y[j], -b.pts[i].y[32 - j]);
    }
  }
}

// A division whose midpoint lies above the ground surface gives its point
// the curve head (0, 0, g) and no points; the next point takes its own half
// division only.
TEST_F(CurvData, DivisionAboveTheGroundHasNoSpring) {
  subgrade(100.0, 100.0);
  property(1, 10, 240.0, 10.0);
  pile(1, 1, 0.0, 100.0);  // ground 100 in below the head
  set_up_nodes(1);
  CURVOPTS.CURVNDIV = 4;  // midpoints 30, 90 (above), 150, 210
  ylist({0.5, 1.0});
  int code = 0;
  const CurveBlock b = springs(1, code);
  ASSERT_EQ(b.pts.size(), 5u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(b.pts[i].flag, 0);
    EXPECT_EQ(b.pts[i].count, 0);
    EXPECT_EQ(b.pts[i].genflg, 6);
  }
  // Half of a division of 60 in: 100 x 10 x 30 y.
  ASSERT_EQ(b.pts[2].count, 3);
  EXPECT_EQ(b.pts[2].y[2], 30000.0);
  EXPECT_EQ(b.pts[3].y[2], 60000.0);
  EXPECT_EQ(b.pts[4].y[2], 30000.0);
}

// The curve type of a spring is the number of the criterion that treated
// its division: 6 for the elastic subgrade and for vuggy limestone alike, 1
// for soft clay; the tip keeps the last one.
TEST_F(CurvData, CurveTypeSixIsSharedBySubgradeAndLimestone) {
  layer(1, 0.0, 80.0, 12, {0.03, 0.0, 0.0, 0.0, 100.0}, {0.03, 0.0, 0.0, 0.0, 100.0});
  layer(2, 80.0, 160.0, 6, {0.03, 500.0, 0.0, 0.0, 0.0}, {0.03, 500.0, 0.0, 0.0, 0.0});
  layer(3, 160.0, 600.0, 1, {0.03, 5.0, 0.01, 0.0, 0.0}, {0.03, 5.0, 0.01, 0.0, 0.0});
  SOILINP.NLAYIN = 3;
  property(1, 12, 240.0, 10.0);
  pile(1, 1, 0.0, 0.0);
  set_up_nodes(1);
  CURVOPTS.CURVNDIV = 3;  // midpoints 40, 120, 200
  ylist({0.5, 1.0});
  int code = 0;
  const CurveBlock b = springs(1, code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(b.pts.size(), 4u);
  EXPECT_EQ(b.pts[0].genflg, 6);
  EXPECT_EQ(b.pts[1].genflg, 6);
  EXPECT_EQ(b.pts[2].genflg, 1);
  EXPECT_EQ(b.pts[3].genflg, 1);
}

// A lookup that fails inside a criterion leaves the whole spring block out:
// the cohesion profile ends at 100 in, the third division's midpoint lies at
// 150 in (code 23). The failure is reported and its code kept; the next
// pile's block, written with that code set, is whole.
TEST_F(CurvData, FailingLookupLeavesTheSpringBlockOut) {
  const pytest::Soil clay{0.03, 5.0, 0.01, 0.0, 0.0};
  layer(1, 0.0, 600.0, 1, clay, clay);
  SOILINP.NLAYIN = 1;
  SOILLAYR.XSTRGTH(2) = 100.0;
  property(1, 10, 240.0, 16.0);
  property(2, 10, 80.0, 16.0);
  pile(1, 1, 0.0, 0.0);
  pile(2, 2, 0.0, 0.0);
  set_up_nodes(2);
  CURVOPTS.CURVNDIV = 4;
  ylist({0.5, 1.0});
  file.open(true);
  int code = 0;
  int p1 = 1;
  int p2 = 2;
  PLTPYSOIL(p1, code);
  EXPECT_EQ(code, 23);
  PLTPYSOIL(p2, code);
  EXPECT_EQ(code, 23);
  const auto recs = file.records();
  Cursor c(recs);
  const CurveBlock b = curvtest::read_curves(c);
  EXPECT_TRUE(c.done());
  EXPECT_EQ(b.pile, 2);
  EXPECT_EQ(b.pts.size(), 5u);
  const Lines res = lines_of(RESFILE);
  ASSERT_GE(res.size(), 3u);
  EXPECT_EQ(res[res.size() - 2], std::string(29, ' ') + "**** WARNING ****");
  EXPECT_EQ(res.back(), "     CURVE DATA FILE: P-Y SPRINGS OF PILE GROUP    1 NOT WRITTEN, RUN CODE  23");
}

// ---------------------------------------------------------------- spring sums

// Sum over the division points of the force of each spring at deflection j
// (pushing branch).
std::vector<double> spring_sums(const CurveBlock& b, int n) {
  std::vector<double> s(static_cast<std::size_t>(n), 0.0);
  for (const auto& p : b.pts) {
    if (p.count == 0) continue;
    for (int j = 0; j < n; ++j) s[static_cast<std::size_t>(j)] += p.y[static_cast<std::size_t>(n - 1 + j)];
  }
  return s;
}

// With one deflection list for every curve and a pile embedded from its
// head, the springs of a pile share out the p-y curves of its divisions
// exactly: their sum at each deflection is dl times the sum of p over the
// division midpoints. The p of a midpoint is tabulated here on its own
// (PYNODE in the curve-file phase with the pile's node 1 there). Soft clay
// over stiff clay, one to eight divisions.
TEST_F(CurvData, SpringSumIsDlTimesTheSumOfP) {
  layer(1, 0.0, 100.0, 1, {0.03, 3.0, 0.02, 0.0, 0.0}, {0.03, 4.0, 0.02, 0.0, 0.0});
  layer(2, 100.0, 600.0, 3, {0.035, 10.0, 0.005, 0.0, 0.0}, {0.035, 20.0, 0.005, 0.0, 0.0});
  SOILINP.NLAYIN = 2;
  property(1, 20, 300.0, 18.0);
  pile(1, 1, 0.0, 0.0);
  const std::vector<double> ys = {0.05, 0.2, 0.6, 1.5, 4.0};
  const int n = static_cast<int>(ys.size());
  for (int ndiv : {1, 3, 8}) {
    SCOPED_TRACE(ndiv);
    set_up_nodes(1);
    CURVOPTS.CURVNDIV = ndiv;
    ylist(ys);
    int code = 0;
    const CurveBlock b = springs(1, code);
    ASSERT_EQ(code, 0);
    const std::vector<double> sum = spring_sums(b, n);

    const double dl = 300.0 / ndiv;
    std::vector<double> want(static_cast<std::size_t>(n), 0.0);
    for (int d = 1; d <= ndiv; ++d) {
      const double m = (d - 0.5) * dl;
      PILEARR.XNODE(1, 1) = PILEARR.XNODE2(1, 1) = m;
      PILEARR.XNODE(1, 2) = PILEARR.XNODE2(1, 2) = m + 15.0;
      CURVARR.LAYFLAG1(1, 1) = m < 100.0 ? 1 : 0;
      CURVARR.LAYFLAG1(1, 2) = m < 100.0 ? 0 : 1;
      CURVARR.LAYFLAG2(1, 2) = 1;
      RUNOPTS.IPYPRINT = 1;
      PYREQUEST.NPYPTS = n;
      pytest::Springs s{};
      int prop = 1;
      int pile = 1;
      PYNODE(prop, code, pile, pile, s.y, s.E, s.sy, s.sz, s.Es, s.p);
      ASSERT_EQ(code, 0);
      for (int j = 1; j <= n; ++j) want[static_cast<std::size_t>(j - 1)] += dl * PYPRINT.PYP1(j);
    }
    for (int j = 0; j < n; ++j) {
      const std::size_t u = static_cast<std::size_t>(j);
      EXPECT_GT(want[u], 0.0);
      EXPECT_NEAR(sum[u], want[u], 1e-12 * want[u]) << "deflection " << ys[u];
    }
  }
}

// The same sum in closed form: in an elastic subgrade whose modulus grows
// linearly with depth, k = 50 + 0.5 x lb/in^3, the springs of a 240 in pile
// of 10 in diameter add up to y b (integral of k over the pile) = 264000 y
// lb for any number of divisions (the midpoint rule is exact for a linear
// modulus).
TEST_F(CurvData, SpringSumInALinearSubgradeIsItsIntegral) {
  subgrade(50.0, 350.0);
  property(1, 10, 240.0, 10.0);
  pile(1, 1, 0.0, 0.0);
  const std::vector<double> ys = {0.3, 1.7};
  for (int ndiv : {1, 5, 12}) {
    SCOPED_TRACE(ndiv);
    set_up_nodes(1);
    CURVOPTS.CURVNDIV = ndiv;
    ylist(ys);
    int code = 0;
    const std::vector<double> sum = spring_sums(springs(1, code), 2);
    EXPECT_NEAR(sum[0], 264000.0 * 0.3, 1e-9 * 264000.0);
    EXPECT_NEAR(sum[1], 264000.0 * 1.7, 1e-9 * 264000.0);
  }
}

// ---------------------------------------------------------------- whole runs

// Runs of the example models without load cases and combinations (the end
// of the run still prints the p-y curves and writes the curve data file).
class CurveFileRun : public test::RunDir {
 protected:
  static void replace(std::string& s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
  }
  // Cuts s from the line that starts with `from` up to (not including) the
  // line that starts with `to`, and puts `with` there.
  static void cut(std::string& s, const std::string& from, const std::string& to, const std::string& with) {
    const std::size_t a = s.find(from);
    const std::size_t b = s.find(to, a);
    ASSERT_NE(a, std::string::npos) << from;
    ASSERT_NE(b, std::string::npos) << to;
    s.replace(a, b - a, with);
  }

  // The plane example (3 piles, 60 ft, two soft clay layers) with printed
  // p-y curves and the curve data file (`unf` unformatted) in `ndiv`
  // divisions at three deflections; with its two load cases and its
  // combination, or (`cases` false) without any.
  void plane_model(const std::string& dir, int unf, int ndiv, bool cases = true) {
    copy_example("plane-soft-clay", dir);
    const std::string path = dir + "/plane-soft-clay.inp";
    std::string s = read_file(path);
    replace(s, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 1 1 0 0 0 0",
            "1 2 0 0 0 0 0 0 0 0 0 1 0 0 0 1 0 0 1 1 0 0 1 " + std::to_string(unf));
    if (!cases) {
      cut(s, "LOAD CASES\n", "LOAD COMBINATIONS\n", "LOAD CASES\n0 0 0 0 0\n");
      cut(s, "LOAD COMBINATIONS\n", "DISTRIBUTED LOAD SETS\n", "LOAD COMBINATIONS\n0 0 0 0 0\n");
    }
    replace(s, "AXIAL-CURVE GENERATION LIST\n",
            "PRINTED P-Y CURVES\n2\n2 10.0\n0\n3 25.0\n3\n0.1 0.5 1.0\nAXIAL-CURVE GENERATION LIST\n");
    s += "CURVE DATA FILE SELECTION\n" + std::to_string(ndiv) + " 1 0\n3\n0.1\n0.5\n1.0\n";
    write_file(path, s);
  }

  // The space example (5 piles, four of them battered, 25 m, three layers)
  // with an unformatted curve data file in 12 divisions at the criteria's
  // own deflections, no load case.
  void space_model(const std::string& dir, int unf) {
    copy_example("space-batter-si", dir);
    const std::string path = dir + "/space-batter-si.inp";
    std::string s = read_file(path);
    replace(s, "2 3 0 0 0 0 0 0 0 0 1 0 0 0 1 1 1 0 1 0 0 0 0 0",
            "2 3 0 0 0 0 0 0 0 0 1 0 0 0 1 1 1 0 1 0 0 0 1 " + std::to_string(unf));
    cut(s, "LOAD CASES\n", "LOAD COMBINATIONS\n", "LOAD CASES\n0 0 0 0 0\n");
    s += "CURVE DATA FILE SELECTION\n12 0 0\n";
    write_file(path, s);
  }

  // Runs the model of `dir`; returns the completion code of the run.
  static int run_in(const std::string& dir) {
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    int code = 0;
    RUNDRV(code);
    std::filesystem::current_path(here);
    return RUNSTATE.ICOMPL;
  }

  static std::vector<curvtest::Rec> records_of(const std::string& path) {
    seqio::open(CURVDATA, path, seqio::Form::Unformatted);
    std::vector<curvtest::Rec> v;
    while (!seqio::at_eof(CURVDATA)) v.push_back(curvtest::Rec{seqio::read_record(CURVDATA)});
    seqio::close(CURVDATA);
    return v;
  }

  // Reads the whole unformatted file: the 12-byte header (NGROUP, NDIM,
  // IUNSYS), then per pile its blocks of kinds 0, 1, 2 and, in space, 3,
  // every record of the length its layout gives, and nothing after them.
  static void read_back(const std::string& path, int ngroup, int ndim, int iunsys, int ndiv, int npy) {
    const auto recs = records_of(path);
    Cursor c(recs);
    auto h = c.take(12, "file header");
    EXPECT_EQ(h.i32(), ngroup);
    EXPECT_EQ(h.i32(), ndim);
    EXPECT_EQ(h.i32(), iunsys);
    for (int k = 1; k <= ngroup; ++k) {
      SCOPED_TRACE(k);
      const auto prof = curvtest::read_profile(c, ndim);
      EXPECT_EQ(prof.pile, k);
      EXPECT_EQ(prof.kind, 0);
      EXPECT_EQ(prof.ndiv, ndiv);
      const CurveBlock py = curvtest::read_curves(c);
      EXPECT_EQ(py.pile, k);
      EXPECT_EQ(py.kind, 1);
      EXPECT_EQ(py.npts, ndiv + 1);
      for (const auto& p : py.pts) EXPECT_EQ(p.count, p.flag == 1 ? 2 * npy - 1 : 0);
      for (int kind = 2; kind <= (ndim == 3 ? 3 : 2); ++kind) {
        const CurveBlock lt = curvtest::read_curves(c);
        EXPECT_EQ(lt.pile, k);
        EXPECT_EQ(lt.kind, kind);
        EXPECT_EQ(lt.npts, ndiv + 1);
        for (const auto& p : lt.pts) EXPECT_EQ(p.count, p.flag == 1 ? 19 : 0);
      }
    }
    EXPECT_TRUE(c.done()) << "records after the last block: " << recs.size() - c.at();
  }
};

// The plane example, analysed under its load cases and combination: three
// piles of three blocks each, ten divisions, springs at three deflections
// (5 points), axial curves of 19 points.
TEST_F(CurveFileRun, PlaneExampleReadsBackRecordByRecord) {
  plane_model("plane", 1, 10);
  ASSERT_EQ(run_in("plane"), 0) << RUNSTATE.ERRMSG.trimmed();
  read_back("plane/curves.dat", 3, 2, 1, 10, 3);
  // TABLE N of the same run: the two requested curves were generated.
  const std::string echo = read_file("plane/plane-soft-clay.echo");
  EXPECT_NE(echo.find("* TABLE N *   PRINTED P-Y CURVES"), std::string::npos);
  EXPECT_NE(echo.find("     NUMBER OF CURVES  :    2"), std::string::npos);
  EXPECT_NE(echo.find("P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA"), std::string::npos);
}

// The space example: five piles of four blocks each (the torque block
// last), twelve divisions, springs at the criteria's 17 own deflections.
TEST_F(CurveFileRun, SpaceExampleReadsBackRecordByRecord) {
  space_model("space", 1);
  ASSERT_EQ(run_in("space"), 0) << RUNSTATE.ERRMSG.trimmed();
  read_back("space/curves.dat", 5, 3, 2, 12, 17);
}

// The formatted file of the same run holds the same items in the same
// order: one line per record, integers where the record has 4 bytes, reals
// (with a decimal point) where it has 8, equal to 8 significant digits.
TEST_F(CurveFileRun, FormattedFileHoldsTheSameItems) {
  space_model("unf", 1);
  space_model("fmt", 0);
  ASSERT_EQ(run_in("unf"), 0) << RUNSTATE.ERRMSG.trimmed();
  ASSERT_EQ(run_in("fmt"), 0) << RUNSTATE.ERRMSG.trimmed();
  const auto recs = records_of("unf/curves.dat");
  const Lines text = read_lines("fmt/curves.dat");
  ASSERT_EQ(text.size(), recs.size());
  for (std::size_t r = 0; r < recs.size(); ++r) {
    std::istringstream in(text[r]);
    auto rd = recs[r].reader();
    std::string tok;
    int items = 0;
    while (in >> tok) {
      ++items;
      if (tok.find('.') == std::string::npos) {
        ASSERT_GE(rd.remaining(), 4u) << "line " << r + 1;
        EXPECT_EQ(std::stoi(tok), rd.i32()) << "line " << r + 1;
      } else {
        for (char& ch : tok)
          if (ch == 'D') ch = 'E';
        ASSERT_GE(rd.remaining(), 8u) << "line " << r + 1;
        const double v = rd.f64();
        EXPECT_NEAR(std::stod(tok), v, 5e-8 * std::fabs(v) + 5e-5 * (text[r].size() == 20))
            << "line " << r + 1;
      }
    }
    EXPECT_GT(items, 0);
    EXPECT_EQ(rd.remaining(), 0u) << "line " << r + 1;
  }
}

// A curve data file of no divisions, or of more than 1000 (one number that
// would fill the disk), is refused when the input is read; 1000 is analysed.
TEST_F(CurveFileRun, DivisionsOutsideTheirBoundAreRefused) {
  for (const int ndiv : {0, -3, 1001, 2147483647}) {
    SCOPED_TRACE(ndiv);
    plane_model("bound", 1, ndiv, false);
    EXPECT_EQ(run_in("bound"), CODE_INPUT_REFUSED);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_NE(msg.find("plane-soft-clay.inp, line "), std::string::npos) << msg;
    EXPECT_NE(msg.find("section 22 (curve data file selection), group 22.1 item 1 (CURVNDIV): expected 1 to 1000 "
                       "divisions of the pile length, found '" +
                       std::to_string(ndiv) + "'"),
              std::string::npos)
        << msg;
  }
  plane_model("most", 0, 1000, false);
  EXPECT_EQ(run_in("most"), 0) << RUNSTATE.ERRMSG.trimmed();
}

}  // namespace
}  // namespace klova
