// Tests of LSCURVPRT and TRCURVPRT: the axial and torque curve blocks of the
// curve data file, formatted and unformatted.
#include "loadtransfer/curvprt.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "loadtransfer/ax_fixture.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "soil/curvfile.hpp"

namespace klova {
namespace {

using curvtest::Cursor;
using curvtest::CurveBlock;
using Lines = std::vector<std::string>;

// The single-precision pi of the ordinates, 3.1415927 as a double.
const double kPiSp = static_cast<double>(3.14159265f);

// The t-z shape of a driven pile in clay (movements in inches) and of a
// driven pile in an elastic-subgrade layer (movements over the diameter).
constexpr float kClayZ[10] = {0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 10.0f};
constexpr float kClayR[10] = {0.0f, 0.18f, 0.38f, 0.79f, 0.97f, 1.0f, 0.97f, 0.93f, 0.93f, 0.93f};
constexpr float kApiZ[10] = {0.0f, 0.0016f, 0.0031f, 0.0057f, 0.008f, 0.01f, 0.02f, 0.03f, 0.05f, 0.1f};
constexpr float kApiR[10] = {0.0f, 0.3f, 0.5f, 0.75f, 0.9f, 1.0f, 0.8f, 0.8f, 0.8f, 0.8f};

class CurvPrt : public test::AxModel {
 protected:
  void SetUp() override {
    AxModel::SetUp();
    ANLFLAGS.NDIM = 2;
    GRPSCAL.PIVAL = std::numbers::pi;  // as the arrangement step leaves it
  }

  // The model of the golden block: a driven pipe pile of 12 in diameter,
  // 240 in long, head at the ground line (X = 0), in uniform clay with the
  // side friction (5 psi) and the tip resistance (100 psi) given, so no
  // estimate enters; one segment of 240 in.
  static void clay_pile() {
    test::Soil clay;
    clay.code = 1;
    clay.c = 10.0;
    clay.e50 = 0.01;
    clay.fside = 5.0;
    clay.qtip = 100.0;
    layer(1, 0.0, 600.0, clay);
    property(1, 1, 240.0, 10, {{240.0, 12.0, 113.1, 29.0e6, 37.7}});
    pile(1, 1, 0.0);
    CURVOPTS.CURVNDIV = 1;
  }

  // Axial block of pile 1, unformatted, parsed with its record lengths.
  CurveBlock axial_block(int pile = 1) {
    file.open(true);
    int code = 0;
    LSCURVPRT(pile, code);
    EXPECT_EQ(code, 0);
    const auto recs = file.records();
    Cursor c(recs);
    CurveBlock b = curvtest::read_curves(c);
    EXPECT_TRUE(c.done());
    return b;
  }

  curvtest::CurvFile file;
};

// The formatted block of one pile, written by hand from the record layouts:
// head "(3I10)"; per point "(I10,F10.4)" and "(2I10)", then 19 records
// "(I10,2(1X,D15.8))". The ordinates are t x pi x D x h / 2 with the
// single-precision pi (t the clay shape at 5 psi, D = 12 in, h = 240 in);
// the tip point adds the tip curve of the clay tip, q = a sqrt(w) up to
// Q = 100 psi x 113.1 in^2 = 11310 lb at w = 8 D e50 = 0.96 in and flat to
// 9.6 in, to its pushing branch. Its last movement, 10 in, lies beyond the
// tip curve and is read on its last (flat) segment: Q, so 21036.105 + 11310.
// PIVAL keeps the double pi.
TEST_F(CurvPrt, AxialBlockAsTheLayoutsGiveIt) {
  clay_pile();
  file.open(false);
  int pile = 1;
  int code = 0;
  LSCURVPRT(pile, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(GRPSCAL.PIVAL, std::numbers::pi);
  const Lines half = {
      "         1 -0.10000000D+02 -0.21036105D+05", "         2 -0.50000000D+00 -0.21036105D+05",
      "         3 -0.16000000D+00 -0.21036105D+05", "         4 -0.12000000D+00 -0.21940884D+05",
      "         5 -0.79999998D-01 -0.22619468D+05", "         6 -0.59999999D-01 -0.21940884D+05",
      "         7 -0.39999999D-01 -0.17869380D+05", "         8 -0.20000000D-01 -0.85953976D+04",
      "         9 -0.99999998D-02 -0.40715044D+04", "        10  0.00000000D+00  0.00000000D+00",
  };
  Lines want = {"         1         2         2", "         1    0.0000", "         1        19"};
  want.insert(want.end(), half.begin(), half.end());
  for (const char* s :
       {"        11  0.99999998D-02  0.40715044D+04", "        12  0.20000000D-01  0.85953976D+04",
        "        13  0.39999999D-01  0.17869380D+05", "        14  0.59999999D-01  0.21940884D+05",
        "        15  0.79999998D-01  0.22619468D+05", "        16  0.12000000D+00  0.21940884D+05",
        "        17  0.16000000D+00  0.21036105D+05", "        18  0.50000000D+00  0.21036105D+05",
        "        19  0.10000000D+02  0.21036105D+05"})
    want.push_back(s);
  want.push_back("         2  240.0000");
  want.push_back("         1        19");
  want.insert(want.end(), half.begin(), half.end());
  for (const char* s :
       {"        11  0.99999998D-02  0.44047284D+04", "        12  0.20000000D-01  0.92618458D+04",
        "        13  0.39999999D-01  0.19202276D+05", "        14  0.59999999D-01  0.23940229D+05",
        "        15  0.79999998D-01  0.25285260D+05", "        16  0.12000000D+00  0.25939573D+05",
        "        17  0.16000000D+00  0.25586898D+05", "        18  0.50000000D+00  0.29190810D+05",
        "        19  0.10000000D+02  0.32346105D+05"})
    want.push_back(s);
  const Lines got = file.lines();
  EXPECT_EQ(got, want);
  // Record lengths of the formatted file: head 30, point 20, flag 20, curve 42.
  for (const std::string& l : got) EXPECT_TRUE(l.size() == 30 || l.size() == 20 || l.size() == 42) << l;
}

// The unformatted block holds the items of the formatted one in the same
// order, in records of 12 (head), 12 (point), 8 (flag) and 20 bytes (curve
// record).
TEST_F(CurvPrt, UnformattedHoldsTheSameItems) {
  clay_pile();
  CURVOPTS.CURVNDIV = 3;
  file.open(false);
  int pile = 1;
  int code = 0;
  LSCURVPRT(pile, code);
  const Lines text = file.lines();
  const CurveBlock b = axial_block();

  ASSERT_EQ(text.size(), 1u + 4u * 21u);
  EXPECT_EQ(text[0], "         1         4         2");
  EXPECT_EQ(b.pile, 1);
  EXPECT_EQ(b.npts, 4);
  EXPECT_EQ(b.kind, 2);
  std::size_t l = 1;
  auto real = [](std::string s) {
    for (char& ch : s)
      if (ch == 'D') ch = 'E';
    return std::stod(s);
  };
  for (const auto& p : b.pts) {
    EXPECT_EQ(std::stoi(text[l].substr(0, 10)), p.number);
    EXPECT_NEAR(std::stod(text[l].substr(10)), p.at, 5e-5);
    EXPECT_EQ(text[l + 1], (std::string(9, ' ') + std::to_string(p.flag) + "        19"));
    ASSERT_EQ(p.count, 19);
    for (int m = 0; m < 19; ++m) {
      const std::string& r = text[l + 2 + static_cast<std::size_t>(m)];
      EXPECT_EQ(std::stoi(r.substr(0, 10)), m + 1);
      // Eight significant digits: half a unit of the eighth is at most 5e-8.
      EXPECT_NEAR(real(r.substr(11, 15)), p.x[static_cast<std::size_t>(m)],
                  5e-8 * std::fabs(p.x[static_cast<std::size_t>(m)]));
      EXPECT_NEAR(real(r.substr(27, 15)), p.y[static_cast<std::size_t>(m)],
                  5e-8 * std::fabs(p.y[static_cast<std::size_t>(m)]));
    }
    l += 21;
  }
}

// The tip curve read beyond its last movement continues its last segment.
// Example: the clay tip above reaches its capacity Q = 11310 lb at 0.96 in
// and stays flat to 9.6 in; the t-z curve's last movement is 10 in. Read on
// the last segment the tip adds Q there; read on the first segment (0 to
// 0.12 in, up to 0.354 Q) it would add 29.5 Q, about 333,000 lb.
TEST_F(CurvPrt, TipCurveBeyondItsLastMovementKeepsItsLastSegment) {
  clay_pile();
  const CurveBlock b = axial_block();
  ASSERT_EQ(b.pts.size(), 2u);
  const auto& head = b.pts[0];
  const auto& tip = b.pts[1];
  EXPECT_EQ(tip.x[18], static_cast<double>(10.0f));
  EXPECT_NEAR(tip.y[18] - head.y[18], 100.0 * 113.1, 1e-9);
  // Inside the tip curve: q = a sqrt(w) with a = 0.5 Q / sqrt(2 D e50).
  const double Q = 100.0 * 113.1;
  const double a = 0.5 * Q / std::sqrt(2.0 * 12.0 * 0.01);
  const double w = static_cast<double>(0.08f);  // between the tip points at 0.0 and 0.12: linear
  EXPECT_NEAR(tip.y[14] - head.y[14], w * a * std::sqrt(0.12) / 0.12, 1e-9);
  // The pulling branch gets no tip term.
  for (int m = 0; m < 9; ++m)
    EXPECT_EQ(tip.y[static_cast<std::size_t>(m)], head.y[static_cast<std::size_t>(m)]);
}

// A point between two segments sums their half curves on the movements of
// the one that ends at the smaller movement: here the elastic-subgrade half
// below (t-z movements up to 0.1 D = 1.2 in) is the base and the clay half
// above (up to 10 in) is read linearly at its movements.
TEST_F(CurvPrt, PointSumsTheTwoHalvesOnTheShorterCurve) {
  test::Soil clay;
  clay.code = 1;
  clay.fside = 4.0;
  clay.qtip = 100.0;
  test::Soil sub = clay;
  sub.code = 12;
  sub.fside = 6.0;
  layer(1, 0.0, 120.0, clay);
  layer(2, 120.0, 600.0, sub);
  property(1, 1, 240.0, 10, {{240.0, 12.0, 113.1, 29.0e6, 37.7}});
  pile(1, 1, 0.0);
  CURVOPTS.CURVNDIV = 2;
  const CurveBlock b = axial_block();
  ASSERT_EQ(b.pts.size(), 3u);

  const double scale = kPiSp * 12.0 * 120.0 / 2.0;  // pi D h / 2
  double cx[10], cy[10], sx[10], sy[10];
  for (int k = 0; k < 10; ++k) {
    cx[k] = static_cast<double>(kClayZ[k]);
    cy[k] = static_cast<double>(kClayR[k]) * 4.0 * scale;
    sx[k] = static_cast<double>(kApiZ[k]) * 12.0;
    sy[k] = static_cast<double>(kApiR[k]) * 6.0 * scale;
  }
  // Head: the clay half alone.
  for (int k = 0; k < 10; ++k) {
    EXPECT_DOUBLE_EQ(b.pts[0].x[static_cast<std::size_t>(9 + k)], cx[k]);
    EXPECT_DOUBLE_EQ(b.pts[0].y[static_cast<std::size_t>(9 + k)], cy[k]);
  }
  // Point 2: the subgrade half plus the clay half read at its movements.
  for (int k = 0; k < 10; ++k) {
    int i = 1;
    while (cx[i] < sx[k]) ++i;
    const double clay_at = cy[i - 1] + (sx[k] - cx[i - 1]) * (cy[i] - cy[i - 1]) / (cx[i] - cx[i - 1]);
    const std::size_t m = static_cast<std::size_t>(9 + k);
    EXPECT_DOUBLE_EQ(b.pts[1].x[m], sx[k]) << k;
    EXPECT_NEAR(b.pts[1].y[m], sy[k] + clay_at, 1e-9 * (sy[k] + clay_at)) << k;
    // Its pulling branch mirrors it.
    EXPECT_EQ(b.pts[1].x[static_cast<std::size_t>(9 - k)], -b.pts[1].x[m]);
    EXPECT_EQ(b.pts[1].y[static_cast<std::size_t>(9 - k)], -b.pts[1].y[m]);
  }
}

// Points whose segment middle lies above the ground line carry no curve
// (flag record 0 0); the first point below carries its own half alone and
// the next one combines.
TEST_F(CurvPrt, PointsAboveTheGroundLineCarryNoCurve) {
  test::Soil clay;
  clay.fside = 5.0;
  clay.qtip = 100.0;
  layer(1, 0.0, 600.0, clay);
  property(1, 1, 240.0, 10, {{240.0, 12.0, 113.1, 29.0e6, 37.7}});
  pile(1, 1, 0.0, 150.0);  // ground line at 150 in
  CURVOPTS.CURVNDIV = 4;   // segment middles at 30, 90, 150 (on the line), 210
  const CurveBlock b = axial_block();
  ASSERT_EQ(b.pts.size(), 5u);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(b.pts[static_cast<std::size_t>(j)].flag, 0);
    EXPECT_EQ(b.pts[static_cast<std::size_t>(j)].count, 0);
  }
  EXPECT_EQ(b.pts[3].flag, 1);
  const double half10 = static_cast<double>(0.93f) * 5.0 * kPiSp * 12.0 * 60.0 / 2.0;
  EXPECT_DOUBLE_EQ(b.pts[3].y[18], half10);
  EXPECT_DOUBLE_EQ(b.pts[4].y[0], -half10);  // the tip: the last half, pulling branch
  EXPECT_EQ(b.pts[4].at, 240.0);
}

// A tip less than half a segment below the ground line: the last segment's
// middle lies above the line, so the tip point gets the zero curve and no
// tip term.
TEST_F(CurvPrt, TipJustBelowTheGroundLineGetsAZeroCurve) {
  test::Soil clay;
  clay.fside = 5.0;
  clay.qtip = 100.0;
  layer(1, 0.0, 600.0, clay);
  property(1, 1, 240.0, 10, {{240.0, 12.0, 113.1, 29.0e6, 37.7}});
  pile(1, 1, 0.0, 230.0);  // middles 30 .. 210 above the line, the tip's 270 below
  CURVOPTS.CURVNDIV = 4;
  const CurveBlock b = axial_block();
  ASSERT_EQ(b.pts.size(), 5u);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(b.pts[static_cast<std::size_t>(j)].count, 0);
  ASSERT_EQ(b.pts[4].count, 19);
  for (int m = 0; m < 19; ++m) {
    EXPECT_EQ(b.pts[4].x[static_cast<std::size_t>(m)], 0.0);
    EXPECT_EQ(b.pts[4].y[static_cast<std::size_t>(m)], 0.0);
  }
}

// A drilled shaft in sand without input side friction takes the beta of the
// depth of the segment middle below the ground line: 120 in (10 ft) below
// the line, 132 in below the head, so beta = 1.5 - 0.135 sqrt(10) = 1.0731
// (from the head it would be 1.0523) and tmax = g zb beta with zb = 120 in.
TEST_F(CurvPrt, DrilledShaftBetaFromTheDepthBelowTheGroundLine) {
  test::Soil sand;
  sand.code = 4;
  sand.gamma = 0.04;
  sand.c = 0.0;
  sand.phi = 30.0;
  sand.qtip = 100.0;
  layer(1, 0.0, 600.0, sand);
  property(1, 2, 264.0, 10, {{264.0, 12.0, 113.1, 3.6e6, 37.7}});
  pile(1, 1, 0.0, 12.0);
  CURVOPTS.CURVNDIV = 1;  // h = 264 in, the middle at 132 in
  const CurveBlock b = axial_block();
  const double beta = static_cast<double>(1.5f) - static_cast<double>(0.135f) * std::sqrt(10.0);
  const double tmax = 0.04 * 120.0 * beta;
  // Drilled shaft in sand: t/tmax = 0.95 at z/D = 0.1 (the last point).
  const double want = static_cast<double>(0.95f) * tmax * kPiSp * 12.0 * 264.0 / 2.0;
  EXPECT_NEAR(b.pts[0].y[18], want, 1e-12 * want);
  EXPECT_DOUBLE_EQ(b.pts[0].x[18], static_cast<double>(0.1f) * 12.0);
}

// The torque block: rotation z / r and torque t pi D h r / 2, r = D / 2: so
// each point of the axial block's shaft curve divided by r in X and times r
// in Y; the tip point carries the last half only, without a tip term.
TEST_F(CurvPrt, TorqueBlockScalesTheShaftCurves) {
  clay_pile();
  ANLFLAGS.NDIM = 3;
  CURVOPTS.CURVNDIV = 2;
  const CurveBlock ax = axial_block();
  file.open(true);
  int pile = 1;
  int code = 0;
  TRCURVPRT(pile, code);
  EXPECT_EQ(code, 0);
  const auto recs = file.records();
  Cursor c(recs);
  const CurveBlock tq = curvtest::read_curves(c);
  EXPECT_TRUE(c.done());
  EXPECT_EQ(tq.kind, 3);
  ASSERT_EQ(tq.pts.size(), 3u);
  const double r = 6.0;
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t m = 0; m < 19; ++m) {
      EXPECT_NEAR(tq.pts[j].x[m], ax.pts[j].x[m] / r, 1e-12);
      if (j < 2 || m < 9) {
        EXPECT_NEAR(tq.pts[j].y[m], ax.pts[j].y[m] * r, 1e-9 * std::fabs(ax.pts[j].y[m] * r));
      }
    }
  }
  // The tip point: the lower half of the last segment, mirrored.
  for (std::size_t m = 0; m < 9; ++m) EXPECT_EQ(tq.pts[2].y[18 - m], -tq.pts[2].y[m]);
  EXPECT_EQ(GRPSCAL.PIVAL, std::numbers::pi);
}

// A failing lookup leaves the whole block out: pile 1 reaches 720 in, below
// the soil profile (600 in), so the cohesion at its tip cannot be looked up
// (code 23). Its axial block is not written at all, the failure is reported,
// and the code stays for the completion report; pile 2's block, written with
// that code already set, is whole, and so is pile 1's torque block (no tip
// lookup).
TEST_F(CurvPrt, FailingLookupLeavesTheWholeBlockOut) {
  test::Soil clay;
  clay.fside = 5.0;
  clay.qtip = 100.0;
  layer(1, 0.0, 600.0, clay);
  property(1, 1, 720.0, 10, {{720.0, 12.0, 113.1, 29.0e6, 37.7}});
  property(2, 1, 240.0, 10, {{240.0, 12.0, 113.1, 29.0e6, 37.7}});
  pile(1, 1, 0.0);
  pile(2, 2, 0.0);
  ANLFLAGS.NDIM = 3;
  CURVOPTS.CURVNDIV = 2;
  file.open(true);
  int code = 0;
  int p1 = 1;
  int p2 = 2;
  LSCURVPRT(p1, code);
  EXPECT_EQ(code, 23);
  LSCURVPRT(p2, code);
  TRCURVPRT(p1, code);
  EXPECT_EQ(code, 23);
  const auto recs = file.records();
  Cursor c(recs);
  const CurveBlock b2 = curvtest::read_curves(c);
  const CurveBlock t1 = curvtest::read_curves(c);
  EXPECT_TRUE(c.done());
  EXPECT_EQ(b2.pile, 2);
  EXPECT_EQ(b2.kind, 2);
  EXPECT_EQ(b2.pts.size(), 3u);
  EXPECT_EQ(t1.pile, 1);
  EXPECT_EQ(t1.kind, 3);
  EXPECT_EQ(t1.pts.size(), 3u);

  const Lines res = res_lines();
  const std::string drop = "     CURVE DATA FILE: AXIAL CURVES OF PILE GROUP    1 NOT WRITTEN, RUN CODE  23";
  ASSERT_GE(res.size(), 3u);
  EXPECT_EQ(res[res.size() - 3], "");
  EXPECT_EQ(res[res.size() - 2], std::string(29, ' ') + "**** WARNING ****");
  EXPECT_EQ(res.back(), drop);
  EXPECT_EQ(log_lines().back(), drop);
}

// A cohesive driven tip without e50 (code 32) or without capacity (code 33):
// the warning of the tip curve, then the report of the block left out; the
// torque block of the same pile needs no tip and is written whole.
TEST_F(CurvPrt, TipWithoutStrengthLeavesTheAxialBlockOut) {
  struct Case {
    const char* what;
    double e50, c, qtip;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"no e50", 0.0, 10.0, 100.0, 32, "     THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
      {"no capacity", 0.01, 0.0, 0.0, 33,
       "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::Soil lime;  // vuggy limestone keeps a zero e50 (no default)
    lime.code = 6;
    lime.e50 = k.e50;
    lime.c = k.c;
    lime.fside = 5.0;
    lime.qtip = k.qtip;
    layer(1, 0.0, 600.0, lime);
    property(1, 1, 240.0, 10, {{240.0, 12.0, 113.1, 29.0e6, 37.7}});
    pile(1, 1, 0.0);
    ANLFLAGS.NDIM = 3;
    CURVOPTS.CURVNDIV = 2;
    file.open(true);
    int code = 0;
    int p = 1;
    LSCURVPRT(p, code);
    EXPECT_EQ(code, k.code);
    TRCURVPRT(p, code);
    const auto recs = file.records();
    Cursor c(recs);
    const CurveBlock t = curvtest::read_curves(c);
    EXPECT_TRUE(c.done());
    EXPECT_EQ(t.kind, 3);
    EXPECT_EQ(t.pts.size(), 3u);
    const Lines res = res_lines();
    const Lines want = {"",
                        std::string(29, ' ') + "**** WARNING ****",
                        k.text,
                        "",
                        std::string(29, ' ') + "**** WARNING ****",
                        "     CURVE DATA FILE: AXIAL CURVES OF PILE GROUP    1 NOT WRITTEN, RUN CODE  " +
                            std::to_string(k.code)};
    EXPECT_EQ(res, want);
    seqio::open(RESFILE, res_path_);
  }
}

}  // namespace
}  // namespace klova
