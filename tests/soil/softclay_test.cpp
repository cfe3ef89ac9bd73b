// softclay_test.cpp - the soft clay criteria (codes 1, 13, 14) through
// PYNODE: the curve's marks (8 y50 reaches pu; the cyclic jump at 3 y50 and
// its fall to p15), the cap of Np at 9, the default e50 and k, the
// small-deflection modulus, the print-mode header, rows and records, and a
// property test of the static curve over random profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "py_fixture.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using pytest::PyModel;
using pytest::Soil;
using pytest::Springs;

const double kThird = static_cast<double>(1.0f / 3.0f);      // the curve's exponent, single precision
const double kTwoThirds = static_cast<double>(2.0f / 3.0f);  // the small-deflection exponent
const double kCyc = static_cast<double>(0.72f);

// The soft clay values at working depth z, straight from their formulas.
struct Clay {
  double pu, y50, xr, p15;
};
Clay clay(double z, double c, double g, double e50, double b, double J) {
  Clay k{};
  const double np = c > 0 ? 3.0 + g * z / c + J * z / b : 0.0;
  k.pu = std::min(np, 9.0) * c * b;
  k.y50 = 2.5 * e50 * b;
  k.xr = 6.0 * c * b / (g * b + J * c);
  k.p15 = kCyc * k.pu * z / k.xr;
  return k;
}

// One soft clay layer 0..1000 with c = 10, gamma = 0.04, e50 = 0.01 (US,
// inch and pound) and a pile of diameter 12 with nodes every 40 from the
// ground surface at its head: y50 = 0.3 at every node; Np reaches 9 from
// about x = 230 on.
class SoftClayTest : public PyModel {
 protected:
  static constexpr double c = 10.0, g = 0.04, e50 = 0.01, b = 12.0;
  void model(int code = 1, Soil s = {g, c, e50, 0.5, 0.0}) {
    layer(1, 0.0, 1000.0, code, s, s);
    property(1, 10, 400.0, b);
    pile(1, 1, 0.0, 0.0);
    set_up_nodes(1);
  }
  static double x(int j) { return 40.0 * (j - 1); }
};

// Static loading: p = 0.5 pu (y/y50)^(1/3) up to 8 y50, where it reaches pu
// (0.5 x 8^(1/3) = 1, to the single-precision exponent), and pu beyond; the
// reaction opposes the deflection and the modulus is p/y.
TEST_F(SoftClayTest, StaticCurveReachesPuAtEightY50) {
  model();
  for (double r : {0.5, 1.0, 3.0, 8.0, 10.0, 20.0}) {
    SCOPED_TRACE(testing::Message() << "y = " << r << " y50");
    int code = 0;
    const double y = r * 0.3;
    const Springs s = springs_at(1, y, code);
    ASSERT_EQ(code, 0);
    for (int j = 2; j <= 11; ++j) {
      const Clay k = clay(x(j), c, g, e50, b, 0.5);
      const double expect = r <= 8.0 ? 0.5 * k.pu * std::pow(r, kThird) : k.pu;
      EXPECT_NEAR(-s.p(j), expect, 1e-12 * k.pu) << "node " << j;
      EXPECT_NEAR(s.E(j), expect / y, 1e-12 * k.pu / y) << "node " << j;
    }
    const Clay deep = clay(x(10), c, g, e50, b, 0.5);
    if (r == 8.0) {
      EXPECT_NEAR(-s.p(10) / deep.pu, 1.0, 1e-7);
    }
    if (r == 1.0) {
      EXPECT_DOUBLE_EQ(-s.p(10), 0.5 * deep.pu);
    }
    if (r == 20.0) {
      EXPECT_EQ(-s.p(10), 9.0 * c * b) << "Np = 19.4 is capped at 9";
    }
  }
  // A negative deflection mirrors the curve.
  int code = 0;
  const Springs neg = springs_at(1, -0.9, code);
  const Springs pos = springs_at(1, 0.9, code);
  for (int j = 2; j <= 11; ++j) EXPECT_EQ(neg.p(j), -pos.p(j));
}

// Cyclic loading: 0.7211 pu just left of 3 y50, 0.72 pu right of it; a
// shallow node (z < xr = 131.4) falls linearly to p15 = 0.72 pu z / xr at
// 15 y50 and stays there, a deep node stays at 0.72 pu.
TEST_F(SoftClayTest, CyclicCurveJumpsAtThreeY50AndFalls) {
  model();
  GRPDATA.ILOADTYP = 0;
  struct Case {
    double r;
    bool shallow;
    double (*expect)(const Clay&, double r);
  };
  auto left = [](const Clay& k, double r) { return 0.5 * k.pu * std::pow(r, kThird); };
  auto flat = [](const Clay& k, double) { return kCyc * k.pu; };
  auto fall = [](const Clay& k, double r) {
    return kCyc * k.pu + (r - 3.0) * k.y50 * (k.p15 - kCyc * k.pu) / (12.0 * k.y50);
  };
  auto p15 = [](const Clay& k, double) { return k.p15; };
  const Case cases[] = {{3.0, true, left}, {3.0, false, left}, {3.0 * (1 + 1e-9), false, flat},
                        {9.0, true, fall}, {15.0, true, fall}, {15.0, true, p15},
                        {30.0, true, p15}, {9.0, false, flat}, {30.0, false, flat}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << "y = " << cs.r << " y50, shallow " << cs.shallow);
    int code = 0;
    const Springs s = springs_at(1, cs.r * 0.3, code);
    for (int j = 2; j <= 11; ++j) {
      const Clay k = clay(x(j), c, g, e50, b, 0.5);
      if ((x(j) < k.xr) != cs.shallow) continue;
      EXPECT_NEAR(-s.p(j), cs.expect(k, cs.r), 1e-9 * k.pu) << "node " << j;
    }
  }
  // The jump itself: 0.5 x 3^(1/3) = 0.7211 on the left, 0.72 on the right.
  int code = 0;
  const double left3 = -springs_at(1, 0.9, code).p(10);
  const double right3 = -springs_at(1, 0.9 * (1 + 1e-12), code).p(10);
  const double pu = 9.0 * c * b;
  EXPECT_NEAR(left3 / pu, 0.72112, 1e-5);
  EXPECT_NEAR(right3 / pu, kCyc, 1e-9);
}

// Without cohesion there is no resistance: pu = 0, p = 0 and modulus 0,
// also below 1e-14 (E0 = 0).
TEST_F(SoftClayTest, ZeroCohesionGivesAZeroCurve) {
  model(1, {g, 0.0, 0.0, 0.5, 0.0});
  for (double y : {1.0, 1e-15}) {
    int code = 0;
    const Springs s = springs_at(1, y, code);
    EXPECT_EQ(code, 0);
    for (int j = 2; j <= 11; ++j) {
      EXPECT_EQ(s.p(j), 0.0) << "node " << j;
      EXPECT_EQ(s.E(j), 0.0) << "node " << j;
    }
  }
}

// e50 left at 0 takes the default by cohesion class (a = 3.472222 psi or
// 23.94013 kPa; 0.001 in the open system): at y = 2.5 e50 b the curve gives
// exactly 0.5 pu.
TEST_F(SoftClayTest, DefaultE50ByCohesion) {
  struct Case {
    int iunsys;
    double c;
    float e50;
  };
  const Case cases[] = {{1, 3.0, 0.02f},  {1, 5.0, 0.01f},    {1, 20.0, 0.005f}, {1, 30.0, 0.004f},
                        {2, 30.0, 0.01f}, {2, 200.0, 0.004f}, {3, 3.0, 0.001f}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << "IUNSYS " << cs.iunsys << ", c = " << cs.c);
    GRPSCAL.IUNSYS = cs.iunsys;
    model(1, {g, cs.c, 0.0, 0.5, 0.0});
    int code = 0;
    const Springs s = springs_at(1, 2.5 * static_cast<double>(cs.e50) * b, code);
    const Clay k = clay(x(10), cs.c, g, 0.0, b, 0.5);
    EXPECT_EQ(-s.p(10), 0.5 * k.pu);
  }
}

// Below 1e-14 the modulus is the curve's secant at 1e-14, E0 = 0.5 pu
// (y50/1e-14)^(2/3) / y50, without multipliers or factors; the reaction
// y E0 carries PMULT and fp.
TEST_F(SoftClayTest, SmallDeflectionTakesE0WithoutMultipliers) {
  model();
  PILEARR.PMULT(1) = 2.0;
  PILEARR.YMULT(1) = 4.0;
  PYMODTAB.PYMODFLAG = 1;
  PYMODTAB.PYMNPTS(1) = 2;
  PYMODTAB.PYMDEPTH(1, 1) = 0.0;
  PYMODTAB.PYMDEPTH(1, 2) = 1000.0;
  for (int j = 1; j <= 2; ++j) {
    PYMODTAB.PYMPFAC(1, j) = 3.0;
    PYMODTAB.PYMYFAC(1, j) = 5.0;
  }
  PILEARR.IRFLSET(1) = 1;
  const double y = 1e-15;
  int code = 0;
  const Springs s = springs_at(1, y, code);
  for (int j = 2; j <= 11; ++j) {
    const Clay k = clay(x(j), c, g, e50, b, 0.5);
    const double E0 = 0.5 * k.pu * std::pow(k.y50 / 1e-14, kTwoThirds) / k.y50;
    EXPECT_NEAR(s.E(j), E0, 1e-12 * E0) << "node " << j;
    EXPECT_NEAR(s.p(j), -y * E0 * 2.0 * 3.0, 1e-12 * y * E0) << "node " << j;
  }
}

// Soft clay with J: the profile's J replaces 0.5; J = 0.5 is plain soft clay.
TEST_F(SoftClayTest, UserJReplacesTheDepthCoefficient) {
  model(1);
  int code = 0;
  const Springs plain = springs_at(1, 1.2, code);
  model(13, {g, c, e50, 0.5, 0.0});
  const Springs same = springs_at(1, 1.2, code);
  for (int j = 2; j <= 11; ++j) EXPECT_EQ(same.p(j), plain.p(j)) << "node " << j;
  model(13, {g, c, e50, 1.5, 0.0});
  const Springs withj = springs_at(1, 20 * 0.3, code);
  EXPECT_NEAR(-withj.p(2), clay(40.0, c, g, e50, b, 1.5).pu, 1e-12);
  EXPECT_NEAR(-withj.p(2), (3.0 + 0.16 + 5.0) * c * b, 1e-9);
}

// Modified soft clay: the soft clay curve (with the profile's J) capped by
// the line k z y; below 1e-14 the modulus is k z. k left at 0 takes the
// default of its cohesion class: c = 10 psi is class 2 (6.94 <= c < 13.9),
// 500 static and 200 cyclic.
TEST_F(SoftClayTest, ModifiedSoftClayFollowsTheLowerOfCurveAndLine) {
  model(1);
  int code = 0;
  const Springs plain = springs_at(1, 0.6, code);
  model(14, {g, c, e50, 0.5, 1.0e6});  // a stiff line: the curve governs
  const Springs stiff = springs_at(1, 0.6, code);
  for (int j = 2; j <= 11; ++j) EXPECT_EQ(stiff.p(j), plain.p(j)) << "node " << j;

  model(14, {g, c, e50, 0.5, 0.01});  // a soft line: k z y governs
  const Springs soft = springs_at(1, 1.0, code);
  for (int j = 2; j <= 11; ++j) EXPECT_NEAR(-soft.p(j), 0.01 * x(j) * 1.0, 1e-12) << "node " << j;

  struct Case {
    int iloadtyp;
    double k;
  };
  for (const Case cs : {Case{1, 500.0}, Case{0, 200.0}}) {
    GRPDATA.ILOADTYP = cs.iloadtyp;
    model(14, {g, c, e50, 0.5, 0.0});
    const Springs s = springs_at(1, 1e-15, code);
    for (int j = 2; j <= 11; ++j)
      EXPECT_EQ(s.E(j), cs.k * x(j)) << "node " << j << ", ILOADTYP " << cs.iloadtyp;
  }
}

// A node beyond the strength profile: SOILCOH stores 23, the criterion stops
// there (deeper nodes keep the caller's values) and PYNODE returns without
// zeroing the nodes above the ground.
TEST_F(SoftClayTest, LookupBeyondTheProfileStopsTheCriterion) {
  model();
  SOILLAYR.XSTRGTH(2) = 150.0;  // the strength points end at 150, the layer at 1000
  Springs s{};
  s.y.fill(0.3);
  s.E.fill(-7.0);
  int code = 0, prop = 1, p = 1;
  PYNODE(prop, code, p, p, s.y, s.E, s.sy, s.sz, s.Es, s.p);
  EXPECT_EQ(code, 23);
  EXPECT_GT(s.E(4), 0.0);   // x = 120: served
  EXPECT_EQ(s.E(5), -7.0);  // x = 160: beyond the points, the criterion stops here
  EXPECT_EQ(s.E(6), -7.0);
  EXPECT_EQ(s.E(1), -7.0);  // at the ground: skipped, and not zeroed after a failure
  const auto res = lines_of(RESFILE);
  ASSERT_GE(res.size(), 3u);
  EXPECT_EQ(res[1], "                             **** WARNING ****");
}

// Print mode (TABLE N): the header block with the node's values, the column
// heading, one row per requested deflection, the small-deflection warning
// after a row below 1e-14 (not after the first), and the plot records.
// Node at 240 below the ground (20 FT): Np = 13.96 -> pu = 9 c b = 1080,
// y50 = 0.3, so 6.0 (20 y50) gives pu.
TEST_F(SoftClayTest, PrintModeWritesHeaderRowsAndPlotRecords) {
  model();
  auto& X = PILEARR.XNODE;
  auto& X2 = PILEARR.XNODE2;
  X(1, 2) = 252.0;
  X(1, 1) = 240.0;
  X2(1, 2) = 252.0;
  X2(1, 1) = 240.0;
  CURVARR.LAYFLAG1(1, 1) = 1;  // node 1 alone, as the printed-curve step leaves it
  CURVARR.LAYFLAG2(1, 1) = 1;
  RUNOPTS.PRNTPY = 1;
  RUNOPTS.IPYPRINT = 1;
  PYREQUEST.PYRQCUR = 1;
  PYREQUEST.NPYPTS = 2;
  PYREQUEST.PYRQY(1, 1) = 6.0;
  PYREQUEST.PYRQY(1, 2) = 0.0;
  int code = 0;
  springs_at(1, 0.0, code);
  EXPECT_EQ(code, 0);
  auto sp = [](int n) { return std::string(n, ' '); };
  const std::vector<std::string> head = {
      "",
      sp(9) + "DEPTH BELOW GS" + sp(6) + "DIAM" + sp(9) + "C" + sp(9) + "GAMMA" + sp(9) + "E50",
      sp(15) + "FT" + sp(13) + "IN" + sp(7) + "LBS/FT**2" + sp(4) + "LBS/FT**3",
      sp(8) + "     20.00" + sp(6) + "    12.000" + sp(3) + " 0.1440E+04" + sp(2) + " 0.6912E+02" + sp(1) +
          "  0.1000E-01",
      sp(13) + "EQ. DEPTH =" + "   20.00" + sp(1) + "FT",
      "",
      sp(37) + "Y,IN" + sp(13) + "P,LBS/IN",
      sp(21) + "             6.00000" + "             1080.00" + " ",
      sp(21) + "             0.00000" + "             0.00000" + " ",
      "",
      sp(29) + "**** WARNING ****",
      sp(5) + "DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM",
  };
  const std::vector<std::string> echo = lines_of(ECHOFILE);
  ASSERT_EQ(echo.size(), head.size() + 1);
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(echo[i], head[i]) << "line " << i + 1;
  const std::string used = "     USED A SOIL MODULUS OF ";
  ASSERT_EQ(echo.back().substr(0, used.size()), used);
  const double e0 = std::strtod(echo.back().c_str() + used.size(), nullptr);
  const double E0 = 0.5 * 1080.0 * std::pow(0.3 / 1e-14, kTwoThirds) / 0.3;
  EXPECT_NEAR(e0 / E0, 1.0, 1e-4);
  EXPECT_EQ(lines_of(PLOTFILE),
            (std::vector<std::string>{"   2.400000000000000E+002", "   6.0000000       1080.0000    ",
                                      "   0.0000000       0.0000000    "}));
}

// Curve-file phase: the 17 default deflections (fractions of 8 y50) and
// their reactions go to PYPRINT, with the curve type 1, the below-ground
// flag and the depth below the ground; nothing is written.
TEST_F(SoftClayTest, CurveFilePhaseStoresTheDefaultCurve) {
  model();
  CURVARR.LAYFLAG1(1, 1) = 1;
  CURVARR.LAYFLAG2(1, 1) = 1;
  PILEARR.XNODE(1, 1) = 240.0;
  PILEARR.XNODE(1, 2) = 252.0;
  RUNOPTS.PRNTPY = 1;
  RUNOPTS.IPYPRINT = 1;
  CURVOPTS.CURVPHASE = 1;
  PILEARR.YMULT(1) = 2.0;
  int code = 0;
  springs_at(1, 0.0, code);
  const float frac[17] = {0.0f,   0.00025f, 0.0025f, 0.0075f, 0.02f, 0.04f, 0.06f, 0.10f, 0.15f,
                          0.225f, 0.30f,    0.40f,   0.50f,   0.65f, 0.80f, 1.0f,  1.2f};
  for (int i = 1; i <= 17; ++i) {
    const double y = static_cast<double>(frac[i - 1]) * 8.0 * 0.3;
    EXPECT_DOUBLE_EQ(PYPRINT.PYY1(i), 2.0 * y) << "point " << i;
    const double p = y == 0.0 ? 0.0 : y <= 2.4 ? 0.5 * 1080.0 * std::pow(y / 0.3, kThird) : 1080.0;
    EXPECT_NEAR(PYPRINT.PYP1(i), p, 1e-9) << "point " << i;
  }
  EXPECT_EQ(CURVOPTS.PYGENFLG, 1);
  EXPECT_EQ(CURVOPTS.PYBELOWGS, 1);
  EXPECT_EQ(PYPRINT.PYDEPTHGS, 240.0);
  EXPECT_TRUE(lines_of(ECHOFILE).empty());
}

// Property of the static curve over random soft clay profiles and piles:
// zero at zero, odd in y, non-decreasing (to the single-precision exponent,
// which leaves p(8 y50) a few 1e-8 above pu) and continuous (no step between
// close deflections, also around 3 y50 and 8 y50).
TEST_F(SoftClayTest, StaticCurvePropertiesOverRandomProfiles) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int trial = 0; trial < 12; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    renew_block(SOILLAYR);
    const int nl = 1 + trial % 3;
    double top = 0.0;
    for (int L = 1; L <= nl; ++L) {
      const double bot = top + 60.0 + 300.0 * u(rng);
      const Soil a{0.02 + 0.05 * u(rng), 2.0 + 30.0 * u(rng), 0.002 + 0.02 * u(rng), 0.5, 0.0};
      const Soil z{0.02 + 0.05 * u(rng), 2.0 + 30.0 * u(rng), a.e50, 0.5, 0.0};
      layer(L, top, bot, L == 2 ? 13 : 1, a, z);
      top = bot;
    }
    ANLFLAGS.KEQDEPTH = trial % 2;
    const double b = 6.0 + 30.0 * u(rng);
    const int n = 5 + static_cast<int>(40 * u(rng));
    const double d0 = 0.3 * top * u(rng);
    property(1, n, (top - d0) * (0.5 + 0.45 * u(rng)), b);
    pile(1, 1, d0, 20.0 * (u(rng) - 0.5));
    CURVARR.EQTOPLAY(1, 2) = 0.0;
    CURVARR.EQTOPLAY(1, 3) = 0.0;
    set_up_nodes(1);

    // Deflections from 0 to about 1e1, a geometric grid.
    std::vector<double> ys{0.0};
    for (int k = 1; k <= 200; ++k) ys.push_back(1e-5 * std::pow(1.07, k));
    std::vector<Springs> curve;
    int code = 0;
    for (double y : ys) curve.push_back(springs_at(1, y, code));
    ASSERT_EQ(code, 0);
    const int N = PILESECT.NINC(1);
    for (int j = 1; j <= N + 1; ++j) {
      double pmax = 0.0;
      for (const Springs& s : curve) pmax = std::max(pmax, std::fabs(s.p(j)));
      EXPECT_EQ(curve[0].p(j), 0.0) << "node " << j;
      for (std::size_t k = 1; k < ys.size(); ++k) {
        const double p0 = -curve[k - 1].p(j), p1 = -curve[k].p(j);
        EXPECT_GE(p1, p0 - 1e-7 * pmax) << "node " << j << " between y " << ys[k - 1] << " and " << ys[k];
        if (ys[k] >= 1e-14 && p1 != 0.0) {
          EXPECT_NEAR(curve[k].E(j), p1 / ys[k], 1e-12 * p1 / ys[k]);
        }
      }
    }
    // Odd in y and continuous around arbitrary deflections...
    for (double y : {0.003, 0.05, 0.4, 2.0}) {
      const Springs a = springs_at(1, y, code);
      const Springs m = springs_at(1, -y, code);
      const Springs e = springs_at(1, y * (1 + 1e-9), code);
      for (int j = 1; j <= N + 1; ++j) {
        EXPECT_EQ(m.p(j), -a.p(j)) << "node " << j;
        EXPECT_NEAR(e.p(j), a.p(j), 1e-6 * std::fabs(a.p(j)) + 1e-12) << "node " << j;
      }
    }
    // ... and across the marks 3 y50 and 8 y50 of every node, y50 = 2.5 e50 b
    // with the e50 of the node's layer.
    for (double mark : {3.0, 8.0}) {
      Springs lo{}, hi{};
      for (int j = 1; j <= N + 1; ++j) {
        const double xj = PILEARR.XNODE(1, j);
        double e = SOILLAYR.E50PRF(1);
        for (int L = 1; L <= SOILLAYR.NLAYER; ++L)
          if (SOILLAYR.XT(L) < xj) e = SOILLAYR.E50PRF(2 * L - 1);
        lo.y(j) = mark * 2.5 * e * b * (1 - 1e-9);
        hi.y(j) = mark * 2.5 * e * b * (1 + 1e-9);
      }
      int prop = 1, p = 1;
      PYNODE(prop, code, p, p, lo.y, lo.E, lo.sy, lo.sz, lo.Es, lo.p);
      PYNODE(prop, code, p, p, hi.y, hi.E, hi.sy, hi.sz, hi.Es, hi.p);
      for (int j = 1; j <= N + 1; ++j)
        EXPECT_NEAR(hi.p(j), lo.p(j), 1e-6 * std::fabs(lo.p(j)) + 1e-12)
            << "node " << j << " at " << mark << " y50";
    }
  }
}

}  // namespace
}  // namespace klova
