// capbalance_test.cpp - the balance every accepted cap state meets: the
// scale of each component (what the load, the heads and the loads along
// the piles put in it, the piles' tolerance), the floor of arithmetic, the
// ratio of each component to its own scale at the origin and at a point of
// definition, and the length that weighs a force against a moment.
#include "group/capbalance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/workarrays.hpp"
#include "pile/alongload.hpp"

namespace klova {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A group with no pile yet, TOLLLP 1E-5 and every pile's along-pile loads
// cleared.
class Balance : public ::testing::Test {
 protected:
  void SetUp() override {
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    renew_block(GRPSCAL);
    renew_block(GRPDATA);
    GRPDATA.TOLLLP = 1.0e-5;
    for (int i = 1; i <= 2; ++i) along(i, 0.0, 0.0);
  }
  void TearDown() override {
    GRPSCAL.NGROUP = 0;
    int code = 0;
    FREEWRK(code);
  }
  // Pile i's last lateral analysis had the loads wy and wz per unit length,
  // constant over 10 increments of 12 (length 120): integral |W| = 120 w,
  // integral |W| s = 7200 w.
  static void along(const int i, const double wy, const double wz) {
    WPtReal Wy{}, Wz{};
    for (int m = 4; m <= 14; ++m) {
      Wy(m) = wy;
      Wz(m) = wz;
    }
    store_along_load(i, 10, 12.0, Wy, Wz);
  }
  // Plane row 1 of n piles, head at (x, y), batter b (rad), carrying the
  // forces row (FX, FY, MZ at the origin) in the last evaluation.
  static void plane_row(const double n, const double x, const double y, const double b, const double (&row)[3]) {
    GRPSCAL.NGROUP = 1;
    PILEARR.NPILEROW(1) = n;
    PILEARR.XHEADP(1) = x;
    PILEARR.YHEADP(1) = y;
    PILEARR.BATANG(1) = b;
    for (int k = 1; k <= 3; ++k) PILEARR.HEADFORCE(1, k, 1) = row[k - 1];
  }
};

constexpr double kA = 120.0, kB = 7200.0;  // integral |W| and |W| s of a unit load of Balance::along

// What the loads along the piles put in each component: a plane row of 3
// piles at y = 54 (head at X = 0) with 100 per unit length across it, and
// a vertical space pile at (0, 2, 3) with 100 along its y axis and 50 along
// its z axis. The plane row's lateral load goes across (Y) when it is
// vertical and turns about the origin with its depth down the pile; a
// battered row (sin b = 0.6) splits it into X and Y and turns it with the
// arm 54 sin b as well. The space pile's loads act along Y and Z, turn
// about X with the head's offsets (3 A for y, 2 A for z), about Z and Y with
// their depth. With TOLLLP 0 no floor of the piles' tolerance enters.
TEST_F(Balance, ScalesHoldWhatTheLoadsAlongThePilesPutInEachComponent) {
  GRPDATA.TOLLLP = 0.0;
  const double K3[9] = {1e7, 0, 0, 0, 1e7, 0, 0, 0, 1e10};
  const double none3[3] = {0, 0, 0};
  struct Plane {
    const char* why;
    double b;
    double scale[3];
  };
  const double s = 0.6, c = 0.8, b = std::atan2(s, c);
  const Plane planes[] = {
      {"vertical row", 0.0, {0.0, 3 * 100 * kA, 3 * 100 * kB}},
      {"battered row", b, {3 * s * 100 * kA, 3 * c * 100 * kA, 3 * 100 * (54.0 * s * kA + kB)}},
  };
  for (const Plane& p : planes) {
    SCOPED_TRACE(p.why);
    plane_row(3.0, 0.0, 54.0, p.b, {0, 0, 0});
    along(1, 100.0, 0.0);
    const BalanceScales got = balance_scales(3, std::span<const double>(none3, 3), std::span<const double>(K3, 9), 54.0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got.scale[k], p.scale[k], 1e-9 * (p.scale[k] + 1.0)) << k;
  }

  GRPSCAL.NGROUP = 1;
  PILEARR.NPILEROW(1) = 1.0;
  PILEARR.XHEAD(1) = 0.0;
  PILEARR.YHEAD(1) = 2.0;
  PILEARR.ZHEAD(1) = 3.0;
  PILEARR.ALPHA(1) = 0.0;
  PILEARR.BETA(1) = std::numbers::pi / 2;
  PILEARR.THETA(1) = 0.0;
  for (int k = 1; k <= 6; ++k) PILEARR.HEADFORCE(1, k, 1) = 0.0;
  along(1, 100.0, 50.0);
  double K6[36] = {};
  for (int k = 0; k < 6; ++k) K6[k * 6 + k] = k < 3 ? 1e7 : 1e10;
  const double none6[6] = {};
  const BalanceScales got = balance_scales(6, std::span<const double>(none6, 6), std::span<const double>(K6, 36),
                                           std::hypot(2.0, 3.0));
  const double want[6] = {0.0, 100 * kA, 50 * kA, 3 * 100 * kA + 2 * 50 * kA, 50 * kB, 100 * kB};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(got.scale[k], want[k], 1e-9 * (want[k] + 1.0)) << k;
}

// The ratio of a plane state: each component against its own scale (the
// largest of the load's, the heads' and the along-pile loads' share of it,
// and what the group's stiffness does over the piles' tolerance: 1e7 x
// 1E-5 = 100 for the forces, 1e10 x 1E-5 / 54 for the moment, the lever 54
// being longer than sqrt(1e10 / 1e7)), or below all of them its floor of
// arithmetic; at a point of definition about the point, its prescribed
// components left out. A residual that is not finite never balances.
TEST_F(Balance, EachComponentAgainstItsOwnScale) {
  struct Case {
    const char* why;
    double load[3], r[3];
    double row[3];    // the heads' forces (a row of 3 piles at y = 54)
    double w;         // the load per unit length along each of its piles
    double tollp;     // TOLLLP
    double point[2];  // x, y of a point of definition
    int given[3];     // its flags; all 0: no point
    double ratio;
  };
  const double K[9] = {-1.0e7, 0, 0, 0, -1.0e7, 0, 0, 0, -1.0e10};
  const double mfloor = 1.0e10 * 1.0e-5 / 54.0;
  const double pushed = 3 * 100.0 * kA;  // across, with w = 100
  const double eps = std::numeric_limits<double>::epsilon();
  // clang-format off
  const Case cases[] = {
      {"balanced", {2e5, 100, 0}, {0, 0, 0}, {0, 0, 0}, 0, 1e-5, {0, 0}, {0, 0, 0}, 0.0},
      {"a small lateral load is its own component's scale, not the whole load's", {2e5, 100, 0}, {0, 0.2, 0},
       {0, 0, 0}, 0, 1e-5, {0, 0}, {0, 0, 0}, 2.0e-3},
      {"what the heads carry across, where more than the load", {2e5, 100, 0}, {0, 1, 0}, {0, 2000, 0}, 0, 1e-5,
       {0, 0}, {0, 0, 0}, 5.0e-4},
      {"no cap load: the loads along the piles weigh what the heads leave", {0, 0, 0}, {0, 30, 0},
       {0, 1e-9, 0}, 100, 1e-5, {0, 0}, {0, 0, 0}, 30.0 / pushed},
      {"no cap load: and their moment about the origin", {0, 0, 0}, {0, 0, 2000}, {0, 1e-9, 0}, 100, 1e-5,
       {0, 0}, {0, 0, 0}, 2000.0 / (3 * 100.0 * kB)},
      {"no cap load: nothing along a vertical pile's axis, the piles' tolerance", {0, 0, 0}, {1, 0, 0},
       {0, 1e-9, 0}, 100, 1e-5, {0, 0}, {0, 0, 0}, 1.0e-2},
      {"a component carrying nothing passes with its round-off", {2e5, 0, 0}, {0, 1e-6, 0}, {0, 0, 0}, 0, 1e-5,
       {0, 0}, {0, 0, 0}, 1.0e-8},
      {"the moment's tolerance: over the lever", {2e5, 0, 0}, {0, 0, 1.5}, {0, 0, 0}, 0, 1e-5, {0, 0},
       {0, 0, 0}, 1.5 / mfloor},
      {"TOLLLP 0: the arithmetic floor of the forces summed", {2e5, 0, 0}, {0, 1e-9, 0}, {2e5, 0, 0}, 0, 0.0,
       {0, 0}, {0, 0, 0}, 1e-9 / (64 * eps * 4e5 / 1e-3)},
      {"TOLLLP 0, nothing summed: no residual but 0 balances", {0, 0, 0}, {0, 1e-300, 0}, {0, 0, 0}, 0, 0.0,
       {0, 0}, {0, 0, 0}, kInf},
      {"point: the prescribed sway's reaction is no imbalance", {5e4, 0, 0}, {0, 400, 0}, {0, 0, 0}, 0, 1e-5,
       {0, 10}, {1, 0, 1}, 0.0},
      {"point: moments about it (the load's there 5e5)", {5e4, 0, 0}, {0, 0, 600}, {0, 0, 0}, 0, 1e-5, {0, 10},
       {1, 0, 1}, 600.0 / 5e5},
      {"point: a moment from an unbalanced force about it", {5e4, 0, 0}, {11, 0, 0}, {0, 0, 0}, 0, 1e-5,
       {0, 10}, {0, 1, 1}, 110.0 / 5e5},
      {"not finite", {2e5, 100, 0}, {kNaN, 0, 0}, {0, 0, 0}, 0, 1e-5, {0, 0}, {0, 0, 0}, kInf},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GRPDATA.TOLLLP = c.tollp;
    plane_row(3.0, 0.0, 54.0, 0.0, c.row);
    along(1, c.w, 0.0);
    const bool pod = c.given[0] + c.given[1] + c.given[2] > 0;
    const BalancePoint point = pod ? BalancePoint{std::span<const double>(c.point, 2), std::span<const int>(c.given, 3)}
                                   : BalancePoint{};
    const double got = balance_ratio(3, std::span<const double>(c.load, 3), std::span<const double>(c.r, 3),
                                     std::span<const double>(K, 9), 54.0, point);
    if (std::isinf(c.ratio))
      EXPECT_TRUE(std::isinf(got)) << got;
    else
      EXPECT_NEAR(got, c.ratio, 1e-9 * c.ratio) << got;
  }
}

// The length weighing a force against a moment: the lever when longer than
// sqrt(kr / kt) of the softest stiffnesses (signs ignored), that length for
// a single pile at the origin, the lever alone for a tangent that cannot be
// inverted.
TEST(MomentLength, LeverOrTheLengthOfTheTangent) {
  struct Case {
    const char* why;
    double K[9];
    double lever, length;
  };
  const Case cases[] = {
      {"the lever, longer", {1e4, 0, 0, 0, 1e4, 0, 0, 0, 1e6}, 100.0, 100.0},
      {"sqrt(kr / kt) at the origin", {-1e4, 0, 0, 0, -4e4, 0, 0, 0, -1e6}, 0.0, 10.0},
      {"singular: the lever", {1e4, 0, 0, 0, 0, 0, 0, 0, 1e6}, 7.0, 7.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(moment_length(3, std::span<const double>(c.K, 9), c.lever), c.length) << c.why;
}

}  // namespace
}  // namespace klova
