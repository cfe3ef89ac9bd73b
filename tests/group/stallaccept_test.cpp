// stallaccept_test.cpp - the acceptance rule of a step stalled at the
// iteration limit (a two-point cycle, of any size), the lever of its
// rotations, the refinement of an accepted cycle to its state of
// equilibrium, the balance asked of that state (its aim, and each
// component's own balance), and the warning line, written out by hand from
// the line layout.
#include "group/stallaccept.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Six-component vectors; a plane case uses the first three (translations 1
// and 2, rotation 3), a space case all six (translations 1..3, rotations
// 4..6). The values are powers of two (h = 1/64, hr = 1/4096 as units), so
// that every bound is met or missed exactly.
struct AcceptCase {
  const char* why;
  int n;
  double du[6];
  double dup[6];
  double lever;
  bool accepted;
};

constexpr double kH = 1.0 / 64, kHr = 1.0 / 4096;

// clang-format off
const AcceptCase kAccept[] = {
    {"plane: a sway undoing the one before is a cycle", 3,
     {0, kH, 0, 0, 0, 0}, {0, -kH, 0, 0, 0, 0}, 0.0, true},
    {"plane: a cycle of any size is one: its balance decides", 3,
     {0, kH * 64, 0, 0, 0, 0}, {0, -kH * 64, 0, 0, 0, 0}, 0.0, true},
    {"plane: a step that keeps moving one way is not, however small", 3,
     {0, kH / 1024, 0, 0, 0, 0}, {0, kH / 512, 0, 0, 0, 0}, 0.0, false},
    {"plane: the sum of the two increments at exactly half the last is a cycle", 3,
     {kH, 0, 0, 0, 0, 0}, {-kH / 2, 0, 0, 0, 0, 0}, 0.0, true},
    {"plane: a sum above half the last is not", 3,
     {kH, 0, 0, 0, 0, 0}, {-kH / 4, 0, 0, 0, 0, 0}, 0.0, false},
    {"plane: the sway cycles, but the vertical still corrects one way", 3,
     {kH * 2, kH, 0, 0, 0, 0}, {kH * 2, -kH, 0, 0, 0, 0}, 0.0, false},
    {"plane: the sway cycles while the vertical still moves a little: no cycle", 3,
     {kH / 2, kH / 4, 0, 0, 0, 0}, {kH / 2, -kH / 4, 0, 0, 0, 0}, 0.0, false},
    {"plane: a rotation cycle of any size", 3,
     {0, 0, kH / 32, 0, 0, 0}, {0, 0, -kH / 32, 0, 0, 0}, 64.0, true},
    {"plane: rotations weigh by the lever in the cycle test", 3,
     {kH / 4, 0, kH / 256, 0, 0, 0}, {-kH / 4, 0, kH / 256, 0, 0, 0}, 64.0, false},
    {"plane: the same without a lever: the rotations count as they are", 3,
     {kH / 4, 0, kH / 256, 0, 0, 0}, {-kH / 4, 0, kH / 256, 0, 0, 0}, 0.0, true},
    {"plane: components beyond the third are not read", 3,
     {0, kH, 0, 1, 1, 1}, {0, -kH, 0, kNaN, 1, 1}, 0.0, true},
    {"plane: a zero increment is no cycle", 3,
     {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0.0, false},
    {"space: the third translation counts as a translation", 6,
     {0, 0, kH * 2, 0, 0, 0}, {0, 0, kH * 2, 0, 0, 0}, 0.0, false},
    {"space: a rotation about X cycling", 6,
     {0, 0, 0, kHr, 0, 0}, {0, 0, 0, -kHr, 0, 0}, 0.0, true},
    {"space: the sixth component counts, weighed by the lever", 6,
     {0, kH, 0, 0, 0, kHr}, {0, -kH, 0, 0, 0, kHr}, 1024.0, false},
    {"space: the same with a short lever", 6,
     {0, kH, 0, 0, 0, kHr}, {0, -kH, 0, 0, 0, kHr}, 1.0, true},
    {"a non-finite increment never accepts", 3,
     {kNaN, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0.0, false},
    {"a non-finite increment before never accepts", 6,
     {0, kH, 0, 0, 0, 0}, {0, kInf, 0, 0, 0, 0}, 0.0, false},
};
// clang-format on

TEST(StallAccept, ATwoPointCycleAndNothingElse) {
  for (const AcceptCase& c : kAccept) {
    SCOPED_TRACE(c.why);
    const std::span<const double> du(c.du, 6), dup(c.dup, 6);
    EXPECT_EQ(settled_in_two_point_cycle(c.n, du, dup, c.lever), c.accepted);
  }
}

// The lever: the largest distance of a pile head from the origin, over the
// piles analysed only.
TEST(StallAccept, LeverIsTheFarthestPileHead) {
  int code = 0;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  renew_block(GRPSCAL);
  auto& A = PILEARR;
  const double head[4][3] = {{1, 2, 2}, {0, -6, 8}, {4, 0, 0}, {100, 100, 100}};
  for (int i = 1; i <= 4; ++i) {
    A.XHEAD(i) = head[i - 1][0];
    A.YHEAD(i) = head[i - 1][1];
    A.ZHEAD(i) = head[i - 1][2];
  }
  GRPSCAL.NGROUP = 3;
  EXPECT_EQ(stall_lever(), 10.0);
  GRPSCAL.NGROUP = 0;
  EXPECT_EQ(stall_lever(), 0.0);
  FREEWRK(code);
  EXPECT_EQ(code, 0);
}

// The refinement of an accepted cycle, on cap models written out as
// residual functions: r = P - F(u). The sway force of the soft-clay model
// grows like the cube root of the sway (infinitely steep at zero), as soft
// clay's curve does; its sway and rotation are coupled, so the solution is
// off the segment between the ends. Units: lb, in, rad.
struct CapModel {
  const char* why;
  int n;
  double u1[6], u2[6];  // the two ends (the step start is u1, du = u2 - u1)
  int kind;             // 0 linear, 1 soft clay, 2 a jump at zero sway, 3 linear with noise
  int refuse_at;        // the evaluation that is refused (0: none)
  CycleRefine result;
};

constexpr double kP[6] = {200.0, 20.0, 0.0, 0.0, 0.0, 0.0};  // the load
constexpr double kLever = 54.0;

// The pile forces of the models: vertical (200 / 1.87e-5) u1, so that
// 1.87e-5 in carries the load (with n = 6 also 3e6 u3 and 1e10 u4..u6
// about their axes); across, the sway term s(u2) plus a u_rot, and the
// moment a u2 + 1e10 u_rot (u_rot = u3 in the plane, u6 in space), with
// the coupling a = 2e6. s: linear 4e7 u2; soft clay 1.16e4 cbrt(u2); the
// jump 100 sign(u2), which is never 20 (there a = 0: no equilibrium
// anywhere); with noise the linear model's force across is pushed 0.05 lb
// away from 0 on either side, so that no state comes nearer to balance
// than that, as when the piles' forces carry the noise of their own
// deflection tolerance.
void cap_model(const int n, const int kind, std::span<const double> u, std::span<double> r) {
  const std::size_t rot = n == 3 ? 2 : 5;
  const double s = kind == 0 || kind == 3 ? 4.0e7 * u[1]
                   : kind == 1            ? 1.16e4 * std::cbrt(u[1])
                                          : (u[1] >= 0.0 ? 100.0 : -100.0);
  const double a = kind == 2 ? 0.0 : 2.0e6;
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) r[k] = kP[k];
  r[0] -= 200.0 / 1.87e-5 * u[0];
  r[1] -= s + a * u[rot];
  if (kind == 3) r[1] += r[1] >= 0.0 ? 0.05 : -0.05;
  r[rot] -= a * u[1] + 1.0e10 * u[rot];
  if (n == 6) {
    r[2] -= 3.0e6 * u[2];
    r[3] -= 1.0e10 * u[3];
    r[4] -= 1.0e10 * u[4];
  }
}

// clang-format off
const CapModel kModels[] = {
    {"plane, soft clay: the cycle of the kips load, +3.2e-6 and -1.8e-6 in", 3,
     {1.87e-5, 3.2e-6, -3.05e-8, 0, 0, 0}, {1.87e-5, -1.8e-6, 6.6e-9, 0, 0, 0}, 1, 0, CycleRefine::Refined},
    {"plane, soft clay: the ends the other way round", 3,
     {1.87e-5, -1.8e-6, 6.6e-9, 0, 0, 0}, {1.87e-5, 3.2e-6, -3.05e-8, 0, 0, 0}, 1, 0, CycleRefine::Refined},
    {"plane, linear and coupled: the solution (1.87e-5, 5.0e-7, -1.0e-10) off the segment", 3,
     {1.87e-5, -2.0e-6, 9.9e-10, 0, 0, 0}, {1.87e-5, 3.0e-6, -2.1e-9, 0, 0, 0}, 0, 0, CycleRefine::Refined},
    {"space, soft clay: the sway along Y with the rotation about Z", 6,
     {1.87e-5, 3.2e-6, 0, 0, 0, -3.05e-8}, {1.87e-5, -1.8e-6, 0, 0, 0, 6.6e-9}, 1, 0, CycleRefine::Refined},
    {"plane, soft clay: both ends on one side of the solution", 3,
     {1.87e-5, 3.2e-6, -3.05e-8, 0, 0, 0}, {1.87e-5, 1.2e-6, -1.0e-8, 0, 0, 0}, 1, 0, CycleRefine::NoBracket},
    {"plane: a jump at zero sway brackets no state of equilibrium", 3,
     {1.87e-5, 3.2e-6, -3.05e-8, 0, 0, 0}, {1.87e-5, -1.8e-6, 6.6e-9, 0, 0, 0}, 2, 0, CycleRefine::NotBalanced},
    {"plane: an end's evaluation refused", 3,
     {1.87e-5, 3.2e-6, -3.05e-8, 0, 0, 0}, {1.87e-5, -1.8e-6, 6.6e-9, 0, 0, 0}, 1, 2, CycleRefine::Stopped},
    {"plane: an evaluation of the bisection refused", 3,
     {1.87e-5, 3.2e-6, -3.05e-8, 0, 0, 0}, {1.87e-5, -1.8e-6, 6.6e-9, 0, 0, 0}, 1, 5, CycleRefine::Stopped},
    {"plane, noisy: no state comes within the aim, however near the noise", 3,
     {1.87e-5, -2.0e-6, 9.9e-10, 0, 0, 0}, {1.87e-5, 3.0e-6, -2.1e-9, 0, 0, 0}, 3, 0, CycleRefine::NotBalanced},
};
// clang-format on

TEST(StallRefine, TheAcceptedStateOfACycleIsInEquilibrium) {
  for (const CapModel& c : kModels) {
    SCOPED_TRACE(c.why);
    const auto N = static_cast<std::size_t>(c.n);
    // The step started at 1e-6 in vertically; sa and du from the ends.
    double base[6] = {1.0e-6, 0, 0, 0, 0, 0}, sa[6] = {}, du[6] = {}, t[6] = {};
    for (std::size_t k = 0; k < N; ++k) {
      sa[k] = c.u1[k] - base[k];
      du[k] = c.u2[k] - c.u1[k];
    }
    int calls = 0;
    const CapResidual resid = [&](std::span<const double> u, std::span<double> r) {
      if (++calls == c.refuse_at) return false;
      cap_model(c.n, c.kind, u, r);
      return true;
    };
    // The aim: 1e-5 of the load, 2e-3 lb across and 0.11 lb-in about the
    // origin.
    CapTolerances tol;
    tol.ftol = 1.0e-5 * std::hypot(200.0, 20.0);
    tol.mtol = 1.0e-5 * kLever * std::hypot(200.0, 20.0);
    double rleast[6] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    const CycleRefine got = refine_stalled_cycle(
        c.n, std::span<const double>(base, 6), std::span<const double>(sa, 6), std::span<const double>(du, 6),
        resid, tol, 1.0e-5, 1.0e-8, kLever, std::span<double>(t, 6), std::span<double>(rleast, 6));
    EXPECT_EQ(got, c.result);
    const std::size_t rot = c.n == 3 ? 2 : 5;
    // The least residual found is handed back, whatever the end; with
    // noise it is no nearer to balance than the noise.
    if (got == CycleRefine::NotBalanced && c.kind == 3) {
      EXPECT_GE(std::hypot(rleast[0], rleast[1]), 0.05);
    }
    if (got != CycleRefine::Refined) continue;
    // The state accepted is base + t, its residual within the aim and the
    // one handed back.
    double u[6] = {}, r[6] = {};
    for (std::size_t k = 0; k < N; ++k) u[k] = base[k] + t[k];
    cap_model(c.n, c.kind, std::span<const double>(u, 6), std::span<double>(r, 6));
    const double f = std::hypot(r[0], r[1], c.n == 6 ? r[2] : 0.0);
    EXPECT_LE(f, tol.ftol);
    EXPECT_LE(std::fabs(r[rot]), tol.mtol);
    for (std::size_t k = 0; k < N; ++k) EXPECT_EQ(rleast[k], r[k]);
    // The vertical stays where both ends have it.
    EXPECT_NEAR(u[0], 1.87e-5, 1e-18);
  }
}

// The balance asked of an accepted state, on tangents written out by hand
// (n x n, column order). Plane units lb, in, rad; a step that adds 1/8 of
// a load of 800 kips down and 1 kip across (dload = 1e5 and 125 lb),
// TOLCAP 1e-5. However many piles and however noisy their forces, the aim
// is the step's load alone.
struct TolCase {
  const char* why;
  int n;
  double dload[6];
  double K[36];
  double carried;  // the forces the pile heads carry, lb
  double lever;
  // expected: the aim of each part
  double ftol, mtol;
};

// clang-format off
const TolCase kTols[] = {
    // The lever (72 in) is longer than sqrt(4e8 / 1e5): it carries the
    // forces' aim over to the moment.
    {"plane, four rows: the aim is the step's load", 3,
     {1.0e5, 125.0, 0, 0, 0, 0},
     {1.0e7, 0, 0,  0, 1.0e5, 0,  0, 0, 4.0e8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     2.0e5, 72.0,
     1.0e-5 * 100000.078125, 1.0e-5 * 72.0 * 100000.078125},
    // A single pile at the origin, no moment: the lever is 0, yet the
    // moment part is not: the length at which the rotation stiffness
    // (4e9 lb-in/rad) balances the sway's (1e5 lb/in) is 200 in.
    {"plane, one pile at the origin without a moment: a moment tolerance above 0", 3,
     {1.0e5, 125.0, 0, 0, 0, 0},
     {1.0e7, 0, 0,  0, 1.0e5, 0,  0, 0, 4.0e9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     1.0e5, 0.0,
     1.0e-5 * 100000.078125, 1.0e-5 * 200.0 * 100000.078125},
    // Sway and rotation coupled: K22 = 1e5, K23 = K32 = 1e7, K33 = 4e9,
    // whose determinant is 4e14 - 1e14 = 3e14: with the rotation free the
    // sway's stiffness is 3e14 / 4e9 = 75000 lb/in (not 1e5), with the sway
    // free the rotation's 3e14 / 1e5 = 3e9 lb-in, their length 200 in.
    {"plane, coupled: the softest stiffness has the other components free", 3,
     {1.0e5, 125.0, 0, 0, 0, 0},
     {1.0e7, 0, 0,  0, 1.0e5, 1.0e7,  0, 1.0e7, 4.0e9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     1.0e5, 0.0,
     1.0e-5 * 100000.078125, 1.0e-5 * 200.0 * 100000.078125},
    // The space solver's tangent is the negative of the stiffness: signs
    // do not count. Units kN, m: 30 kN down, 4 across, 2 along Z, 1 kN-m
    // about X; the sway stiffnesses 1e5 kN/m, the rotations 1e5 kN-m.
    {"space, a negative tangent", 6,
     {30.0, 4.0, 2.0, 1.0, 0, 0},
     {-1.0e6, 0, 0, 0, 0, 0,  0, -1.0e5, 0, 0, 0, 0,  0, 0, -1.0e5, 0, 0, 0,
      0, 0, 0, -1.0e5, 0, 0,  0, 0, 0, 0, -4.0e5, 0,  0, 0, 0, 0, 0, -4.0e5},
     30.0, 0.5,
     1.0e-5 * 30.331501776206203, 1.0e-5 * (1.0 + 1.0 * 30.331501776206203)},
    // A tangent that cannot be inverted gives no length of its own: the
    // lever alone.
    {"plane, a singular tangent: the lever alone", 3,
     {1.0e5, 125.0, 0, 0, 0, 0},
     {1.0e7, 0, 0,  0, 0, 0,  0, 0, 4.0e9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     1.0e5, 72.0,
     1.0e-5 * 100000.078125, 1.0e-5 * 72.0 * 100000.078125},
    // No cap load (a step of distributed loads along the piles): the forces
    // the pile heads carry, 500 lb, stand for it, so the aim is not 0.
    {"plane, no cap load: the aim is the forces the piles carry", 3,
     {0, 0, 0, 0, 0, 0},
     {1.0e7, 0, 0,  0, 1.0e5, 0,  0, 0, 4.0e8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     500.0, 72.0,
     1.0e-5 * 500.0, 1.0e-5 * 72.0 * 500.0},
    // The length: sqrt(1e5 / 1e5) = 1 m, longer than the lever.
    {"space, no cap load: likewise", 6,
     {0, 0, 0, 0, 0, 0},
     {-1.0e6, 0, 0, 0, 0, 0,  0, -1.0e5, 0, 0, 0, 0,  0, 0, -1.0e5, 0, 0, 0,
      0, 0, 0, -1.0e5, 0, 0,  0, 0, 0, 0, -4.0e5, 0,  0, 0, 0, 0, 0, -4.0e5},
     8.0, 0.5,
     1.0e-5 * 8.0, 1.0e-5 * 1.0 * 8.0},
};
// clang-format on

TEST(StallTolerances, AimTheStepsLoadOrWithoutOneTheForcesCarried) {
  for (const TolCase& c : kTols) {
    SCOPED_TRACE(c.why);
    const CapTolerances tol =
        cap_force_tolerances(c.n, std::span<const double>(c.dload, 6), std::span<const double>(c.K, 36),
                             1.0e-5, c.carried, c.lever);
    EXPECT_NEAR(tol.ftol, c.ftol, 1e-12 * c.ftol);
    EXPECT_NEAR(tol.mtol, c.mtol, 1e-12 * c.mtol);
    EXPECT_GT(tol.mtol, 0.0);
  }
}

// A plane stalled step (3 components, K 3 x 3) with the plane solver's
// difference steps in inches and the lever kLever: the first step, its
// fraction's load the load it adds.
StalledStep plane_stall(const double (&base)[3], const double (&sa)[3], const double (&du)[3],
                        const double (&dup)[3], const double (&dload)[3], const double (&K)[9]) {
  return StalledStep{.n = 3,
                     .base = std::span<const double>(base, 3),
                     .sa = std::span<const double>(sa, 3),
                     .du = std::span<const double>(du, 3),
                     .dup = std::span<const double>(dup, 3),
                     .dload = std::span<const double>(dload, 3),
                     .load = std::span<const double>(dload, 3),
                     .K = std::span<const double>(K, 9),
                     .h = 1.0e-5,
                     .hr = 1.0e-8,
                     .lever = kLever};
}

// The acceptance of a stall on a group of 2,000 rows, each pile head
// carrying 0.1 lb down and 0.01 lb across, whose tangent is steep (4e7
// lb/in of sway), under the noisy linear cap model: no state comes within
// 0.05 lb of balance across, while the step's aim is 2e-3 lb. An allowance
// for the noise of 2,000 rows converged to 1e-5 in (the sway stiffness
// times the tolerance times the square root of the rows is some 1.8e4 lb)
// would let the least state pass; it is refused, and its report says that
// the cycle (5e-6 in across) is within ten pile tolerances, how far the
// least state is from its aim, and how far the cap moved in the step.
TEST(StallAccept, AnUnbalancedLeastStateIsRefusedWhateverTheRowsAndTangent) {
  int code = 0;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  renew_block(GRPSCAL);
  renew_block(GRPDATA);
  GRPSCAL.NGROUP = 2000;
  for (int i = 1; i <= 2000; ++i) {
    PILEARR.HEADFORCE(i, 1, 1) = 0.1;
    PILEARR.HEADFORCE(i, 2, 1) = 0.01;
    PILEARR.HEADFORCE(i, 3, 1) = 0.0;
  }
  GRPDATA.TOLCAP = 1.0e-5;
  GRPDATA.TOLLLP = 1.0e-5;
  const double u1[3] = {1.87e-5, -2.0e-6, 9.9e-10}, u2[3] = {1.87e-5, 3.0e-6, -2.1e-9};
  double base[3] = {}, sa[3] = {}, du[3] = {}, dup[3] = {}, t[3] = {};
  for (std::size_t k = 0; k < 3; ++k) {
    sa[k] = u1[k];
    du[k] = u2[k] - u1[k];
    dup[k] = -du[k];
  }
  const double dload[3] = {200.0, 20.0, 0.0};
  const double K[9] = {200.0 / 1.87e-5, 0, 0, 0, 4.0e7, 2.0e6, 0, 2.0e6, 1.0e10};
  const CapResidual resid = [&](std::span<const double> u, std::span<double> r) {
    cap_model(3, 3, u, r);
    return true;
  };
  int at_state = 0;
  const StateWork work = [&](std::span<const double>) {
    ++at_state;
    return true;
  };
  const StalledStep st = plane_stall(base, sa, du, dup, dload, K);
  StallReport rep;
  EXPECT_EQ(accept_stalled_step(st, resid, work, std::span<double>(t, 3), 1, 1.0, rep), StallEnd::Refused);
  EXPECT_EQ(at_state, 0);
  EXPECT_TRUE(rep.noise);
  EXPECT_GE(rep.excess, 0.05 / (1.0e-5 * std::hypot(200.0, 20.0)));
  EXPECT_NEAR(rep.motion, std::hypot(1.87e-5, 3.0e-6, kLever * 2.1e-9), 1e-12);
  // Without the cycle (the last increment continuing the one before) the
  // step is not looked at: nothing to retry.
  for (double& d : dup) d = -d;
  EXPECT_EQ(accept_stalled_step(st, resid, work, std::span<double>(t, 3), 1, 1.0, rep), StallEnd::Refused);
  EXPECT_FALSE(rep.noise);
  GRPSCAL.NGROUP = 0;
  FREEWRK(code);
  EXPECT_EQ(code, 0);
}

// The retry of a noise stall with tighter pile tolerances: the attempts
// made (their TOLLLP), the end, what the record says was tried and found,
// and the tolerance restored. Case TOLLLP 1e-6: the attempts run at 1e-8,
// then at the floor 1e-10. An attempt helps when its least residual is
// smaller, whatever its aim (an aim of 0 makes every excess infinite).
TEST(StallRetry, TighterPilesWhileTheyHelpDownToTheFloor) {
  struct Try {
    StepEnd end;
    bool noise;
    double residual;
    double cycle = 0.0;
    int ierr = 0;  // IERRCODE the attempt leaves (1: a pile did not close)
  };
  struct Case {
    const char* why;
    bool noise;  // the first stall's
    std::vector<Try> tries;
    StepEnd end;
    std::vector<double> tols;  // TOLLLP of each attempt made
    double tolused;
    double last_cycle;  // the cycle of the last failed attempt (the first stall's when none failed)
    bool unclosed = false;
    double persisted = 0.0;  // the retries failed, the last in a cycle, at this tolerance
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"not a noise stall: no attempt", false, {}, StepEnd::Failed, {}, 1.0e-6, 5.0e-6},
      {"the first tightening converges", true, {{StepEnd::Converged, false, 0}}, StepEnd::Converged, {1.0e-8},
       1.0e-8, 5.0e-6},
      {"the second converges after the first helped", true,
       {{StepEnd::Failed, true, 5.0}, {StepEnd::Converged, false, 0}}, StepEnd::Converged, {1.0e-8, 1.0e-10},
       1.0e-10, 5.0e-8},
      {"the first does not help: no second, the cycle persisted at it", true, {{StepEnd::Failed, true, 20.0}},
       StepEnd::Failed, {1.0e-8}, 1.0e-6, 5.0e-8, false, 1.0e-8},
      {"a failure that is no noise stall ends the tightening", true, {{StepEnd::Failed, false, 0}},
       StepEnd::Failed, {1.0e-8}, 1.0e-6, 0.0},
      {"piles that did not close end it, and are recorded", true, {{StepEnd::Failed, false, 0, 0, 1}},
       StepEnd::Failed, {1.0e-8}, 1.0e-6, 0.0, true},
      {"a cycle ten times the tighter tolerance persisted", true, {{StepEnd::Failed, false, 8.0, 5.0e-7}},
       StepEnd::Failed, {1.0e-8}, 1.0e-6, 5.0e-7, false, 1.0e-8},
      {"the floor reached, still stalling", true, {{StepEnd::Failed, true, 5.0}, {StepEnd::Failed, true, 2.0}},
       StepEnd::Failed, {1.0e-8, 1.0e-10}, 1.0e-6, 5.0e-10, false, 1.0e-10},
      {"a stop request ends it at once", true, {{StepEnd::Return, false, 0}}, StepEnd::Return, {1.0e-8}, 1.0e-6,
       5.0e-6},
  };
  renew_block(GRPDATA);
  renew_block(ANLFLAGS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GRPDATA.TOLLLP = 1.0e-6;
    std::vector<double> tols;
    const StepAttempt attempt = [&](StallReport& r) {
      const Try& t = c.tries.at(tols.size());
      tols.push_back(GRPDATA.TOLLLP);
      ANLFLAGS.IERRCODE = t.ierr;
      r.noise = t.noise;
      r.residual = t.residual;
      r.excess = t.noise ? kInf : 0.0;
      r.cycle = t.noise ? 5.0 * GRPDATA.TOLLLP : t.cycle;
      return t.end;
    };
    StallReport rep{.noise = c.noise, .cycle = 5.0e-6, .excess = kInf, .residual = 10.0, .motion = 3.0e-5};
    double used = 0.0;
    NoiseRetry record;
    EXPECT_EQ(retry_with_tighter_piles(attempt, rep, used, record), c.end);
    ASSERT_EQ(tols.size(), c.tols.size());
    for (std::size_t k = 0; k < tols.size(); ++k) EXPECT_NEAR(tols[k], c.tols[k], 1e-12 * c.tols[k]);
    EXPECT_NEAR(used, c.tolused, 1e-12 * c.tolused);
    EXPECT_EQ(GRPDATA.TOLLLP, 1.0e-6);
    std::vector<double> tried = {1.0e-6};
    tried.insert(tried.end(), c.tols.begin(), c.tols.end());
    ASSERT_EQ(record.tried.size(), tried.size());
    for (std::size_t k = 0; k < tried.size(); ++k) EXPECT_NEAR(record.tried[k], tried[k], 1e-12 * tried[k]);
    EXPECT_EQ(record.unclosed, c.unclosed);
    EXPECT_NEAR(record.persisted, c.persisted, 1e-12 * c.persisted);
    EXPECT_NEAR(record.last.cycle, c.last_cycle, 1e-12 * c.last_cycle);
  }
}

// One solve's steps through solve_step: the record gathers every
// tolerance its retries used (each once), piles that did not close in a
// retry and the tolerance at which the last failed retries stalled again,
// and holds what the last failed attempt measured: its displacement and
// cycle when it cycled, nothing when it failed otherwise. The retry lines
// name the tolerance each retry uses.
class SolveStepRecord : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    renew_block(FILENAMES);
    renew_block(GRPDATA);
    renew_block(ANLFLAGS);
    FILENAMES.RUNLOG.assign("runtime.log");
    write_file("runtime.log", "");
    open_run_file(RUNLOG);
  }
  void TearDown() override {
    seqio::close(RUNLOG);
    RunDir::TearDown();
  }
};

TEST_F(SolveStepRecord, GathersTheSolvesRetriesAndMeasuresItsLastAttempt) {
  struct Try {
    StepEnd end;
    bool noise = false;
    double cycle = 0.0;  // 0: the attempt failed without a cycle
    int ierr = 0;
  };
  struct Step {
    const char* why;
    std::vector<Try> tries;
    StepEnd end;
    std::vector<double> tried;  // the record's tolerances after the step
    bool unclosed;
    double persisted;
    std::vector<double> measured;  // displacement and cycle, or none
  };
  GRPDATA.TOLLLP = 1.0e-6;
  GRPDATA.MAXITLLP = 7;
  const std::vector<Step> steps = {
      {"a noise stall that the first retry converges",
       {{StepEnd::Failed, true, 4.0e-6}, {StepEnd::Converged}},
       StepEnd::Converged,
       {1.0e-6, 1.0e-8},
       false,
       0.0,
       {}},
      {"a failure that is no stall: nothing measured",
       {{StepEnd::Failed, false, 0.0}},
       StepEnd::Failed,
       {1.0e-6, 1.0e-8},
       false,
       0.0,
       {}},
      {"a cycle beyond the noise, no retry: its own measures",
       {{StepEnd::Failed, false, 3.0e-4}},
       StepEnd::Failed,
       {1.0e-6, 1.0e-8},
       false,
       0.0,
       {2.0e-3, 3.0e-4}},
      {"retries down to the floor, the second stalling again",
       {{StepEnd::Failed, true, 4.0e-6}, {StepEnd::Failed, true, 5.0e-8}, {StepEnd::Failed, true, 6.0e-10}},
       StepEnd::Failed,
       {1.0e-6, 1.0e-8, 1.0e-10},
       false,
       1.0e-10,
       {2.0e-3, 6.0e-10}},
      {"a retry whose piles do not close: the stall seen before stays, nothing measured now",
       {{StepEnd::Failed, true, 4.0e-6}, {StepEnd::Failed, false, 0.0, 1}},
       StepEnd::Failed,
       {1.0e-6, 1.0e-8, 1.0e-10},
       true,
       1.0e-10,
       {}},
  };
  PileTolStop stop = start_pile_tolerance_stop(false);
  std::vector<std::string> log;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.why);
    std::size_t k = 0;
    double residual = 10.0;
    const StepAttempt attempt = [&](StallReport& r) {
      const Try& t = st.tries.at(k++);
      ANLFLAGS.IERRCODE = t.ierr;
      r.noise = t.noise;
      r.cycle = t.cycle;
      r.motion = t.cycle > 0.0 ? 2.0e-3 : 0.0;
      r.residual = residual /= 2.0;
      r.excess = t.cycle > 0.0 ? kInf : 0.0;
      return t.end;
    };
    for (std::size_t j = 1; j < st.tries.size(); ++j)
      log.push_back(j == 1 ? "     RETRY WITH PILE TOLERANCE LCTOLLLP =  0.100E-07"
                           : "     RETRY WITH PILE TOLERANCE LCTOLLLP =  0.100E-09");
    int restarts = 0;
    double used = 0.0;
    EXPECT_EQ(solve_step(attempt, [&] { ++restarts; }, used, stop), st.end);
    EXPECT_EQ(k, st.tries.size());
    EXPECT_EQ(restarts, static_cast<int>(st.tries.size()) - 1);
    EXPECT_EQ(GRPDATA.TOLLLP, 1.0e-6);
    ASSERT_EQ(stop.tried.size(), st.tried.size());
    for (std::size_t j = 0; j < st.tried.size(); ++j) EXPECT_NEAR(stop.tried[j], st.tried[j], 1e-12 * st.tried[j]);
    EXPECT_EQ(stop.unclosed, st.unclosed);
    EXPECT_NEAR(stop.persisted, st.persisted, 1e-12 * st.persisted);
    std::vector<double> measured;
    for (const Measured& m : stop.measured) measured.push_back(m.value);
    EXPECT_EQ(measured, st.measured);
    if (!stop.measured.empty()) {
      EXPECT_EQ(stop.measured[0].name, kCapDisplacement);
      EXPECT_EQ(stop.measured[1].name, kCapCycle);
    }
  }
  seqio::flush(RUNLOG);
  EXPECT_EQ(read_lines("runtime.log"), log);
  EXPECT_EQ(stop.iter_limit, 7);
}

// The warning line: in the runtime log always, in the results report only
// for an ordinary solve.
class StallWarn : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    renew_block(FILENAMES);
    renew_block(GRPDATA);
    renew_block(ESTCTRL);
    FILENAMES.RESFILE.assign("results.out");
    FILENAMES.RUNLOG.assign("runtime.log");
  }
};

// The acceptance of the first step (its load dload) of a plane cap whose
// sway cycles from -1.3e-6 to 2.7e-6 in across a jump of the residual at
// zero sway (resid), its tangent 1e7 lb/in down, 2e6 across, 1e10 lb-in/rad;
// the run's report and log are closed after it.
StallEnd stall_across_jump(const CapResidual& resid, const double (&dload)[3], StallReport& rep) {
  const double base[3] = {}, sa[3] = {0.0, -1.3e-6, 0.0}, du[3] = {0.0, 4.0e-6, 0.0},
               dup[3] = {0.0, -4.0e-6, 0.0};
  const double K[9] = {1.0e7, 0, 0, 0, 2.0e6, 0, 0, 0, 1.0e10};
  const StalledStep st = plane_stall(base, sa, du, dup, dload, K);
  double t[3] = {};
  const StallEnd end =
      accept_stalled_step(st, resid, [](std::span<const double>) { return true; }, std::span<double>(t, 3), 1, 1.0, rep);
  seqio::close(RESFILE);
  seqio::close(RUNLOG);
  return end;
}

TEST_F(StallWarn, LineInTheLogAndForOrdinarySolvesInTheReport) {
  struct Case {
    int kfstiff, pushover;
    bool resfile;
  };
  const Case cases[] = {{0, 0, true}, {-1, 0, true}, {1, 0, false}, {0, 1, false}};
  const std::vector<std::string> w = {
      "",
      "     ** WARNING **  LOAD STEP    3, TCUR    0.8750: ACCEPTED AT THE ITERATION LIMIT,",
      "                    RESIDUAL FORCE 0.125E-02 WITHIN 0.200E-02, MOMENT 0.500E-01 WITHIN 0.108E+00"};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "KFSTIFF " << c.kfstiff << " PUSHOVER " << c.pushover);
    for (const char* f : {"results.out", "runtime.log"}) write_file(f, "");
    open_run_file(RESFILE);
    open_run_file(RUNLOG);
    GRPDATA.KFSTIFF = c.kfstiff;
    ESTCTRL.PUSHOVER = c.pushover;
    warn_stalled_step(3, 0.875, 1.25e-3, 2.0e-3, 0.05, 0.108);
    seqio::flush(RESFILE);
    EXPECT_EQ(read_lines("runtime.log"), w);
    EXPECT_EQ(read_lines("results.out"), c.resfile ? w : std::vector<std::string>{});
    seqio::close(RESFILE);
    seqio::close(RUNLOG);
  }
  EXPECT_FALSE(seqio::take_write_error().has_value());
}

// A stalled step without a cap load (loads along the piles only): two
// piles whose heads push against each other with 100 lb each, plus 1e6
// lb/in times the sway, and a jump of j at zero sway (the piles' noise):
// the residual across is -(2e6 u + j) for u >= 0, -(2e6 u - j) below; the
// cycle runs from -1.3e-6 to 2.7e-6 in. The iterate before the stall
// left heads carrying 1e4 lb each (HEADFORCE as the solver's last
// evaluation wrote it), where the aim, 1e-5 of what the heads carry, is
// 0.2 lb; near equilibrium they carry 200 lb in all and the aim is 2e-3 lb.
// The state is judged against the aim at the state judged: a jump of 0.05
// lb is refused (0.05 > 2e-3, though within the iterate's 0.2), none is
// accepted, its warning stating the aim of the heads it accepted.
TEST_F(StallWarn, AStepWithoutCapLoadIsJudgedAgainstTheHeadsOfTheStateJudged) {
  int code = 0;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  renew_block(GRPSCAL);
  GRPSCAL.NGROUP = 2;
  GRPDATA.TOLCAP = 1.0e-5;
  GRPDATA.TOLLLP = 1.0e-5;
  const auto heads = [](const double u, const double fy) {
    PILEARR.HEADFORCE(1, 1, 1) = 0.0;
    PILEARR.HEADFORCE(2, 1, 1) = 0.0;
    PILEARR.HEADFORCE(1, 2, 1) = fy + 1.0e6 * u;
    PILEARR.HEADFORCE(2, 2, 1) = -fy + 1.0e6 * u;
    PILEARR.HEADFORCE(1, 3, 1) = 0.0;
    PILEARR.HEADFORCE(2, 3, 1) = 0.0;
  };
  struct Case {
    double jump;
    StallEnd end;
  };
  for (const Case& c : {Case{0.05, StallEnd::Refused}, Case{0.0, StallEnd::Accepted}}) {
    SCOPED_TRACE(c.jump);
    for (const char* f : {"results.out", "runtime.log"}) write_file(f, "");
    open_run_file(RESFILE);
    open_run_file(RUNLOG);
    const CapResidual resid = [&](std::span<const double> u, std::span<double> r) {
      heads(u[1], 100.0);
      r[0] = -1.0e7 * u[0];
      r[1] = -(2.0e6 * u[1] + (u[1] >= 0.0 ? c.jump : -c.jump));
      r[2] = -1.0e10 * u[2];
      return true;
    };
    heads(0.0, 1.0e4);
    StallReport rep;
    EXPECT_EQ(stall_across_jump(resid, {0.0, 0.0, 0.0}, rep), c.end);
    if (c.end == StallEnd::Refused) {
      EXPECT_GE(rep.residual, 0.05);
      EXPECT_GT(rep.excess, 10.0);  // 0.05 lb against 2e-3
      continue;
    }
    const std::vector<std::string> log = read_lines("runtime.log");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].substr(44, 17), " WITHIN 0.200E-02") << log[2];
    EXPECT_LE(std::stod(log[2].substr(34, 10)), 2.0e-3) << log[2];
  }
  GRPSCAL.NGROUP = 0;
  FREEWRK(code);
  EXPECT_EQ(code, 0);
}

// A stalled step under 2e5 lb down and 100 lb across whose piles leave a
// jump of 1 lb across at zero sway: the cycle runs from -1.3e-6 to 2.7e-6
// in, and the state found near it is within the step's aim (1E-5 of the
// load, 2 lb) but 1 lb or more out across. That is out of balance in its
// own component when the heads carry 100 lb across (within 0.1 lb of its
// scale, the sway stiffness over the piles' tolerance, 2e6 x 1E-5 = 20 lb,
// being less), and is refused; it is within it when they carry 2000 lb
// across, and is accepted with its warning.
TEST_F(StallWarn, AStateWithinItsAimIsRefusedOutOfBalanceInASmallComponent) {
  int code = 0;
  ALLOCWRK(code);
  ASSERT_EQ(code, 0);
  renew_block(GRPSCAL);
  GRPSCAL.NGROUP = 1;
  GRPDATA.TOLCAP = 1.0e-5;
  GRPDATA.TOLLLP = 1.0e-5;
  struct Case {
    double across;  // what the heads carry across
    StallEnd end;
  };
  for (const Case& c : {Case{100.0, StallEnd::Refused}, Case{2000.0, StallEnd::Accepted}}) {
    SCOPED_TRACE(c.across);
    for (const char* f : {"results.out", "runtime.log"}) write_file(f, "");
    open_run_file(RESFILE);
    open_run_file(RUNLOG);
    const CapResidual resid = [&](std::span<const double> u, std::span<double> r) {
      PILEARR.HEADFORCE(1, 1, 1) = 2.0e5;
      PILEARR.HEADFORCE(1, 2, 1) = c.across;
      PILEARR.HEADFORCE(1, 3, 1) = 0.0;
      r[0] = -1.0e7 * u[0];
      r[1] = -(2.0e6 * u[1] + (u[1] >= 0.0 ? 1.0 : -1.0));
      r[2] = -1.0e10 * u[2];
      return true;
    };
    StallReport rep;
    EXPECT_EQ(stall_across_jump(resid, {2.0e5, 100.0, 0.0}, rep), c.end);
    const std::vector<std::string> log = read_lines("runtime.log");
    if (c.end == StallEnd::Refused) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 3u);
    const double f = std::stod(log[2].substr(34, 10));
    EXPECT_GE(f, 1.0) << log[2];
    EXPECT_LE(f, 2.0) << log[2];
  }
  GRPSCAL.NGROUP = 0;
  FREEWRK(code);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace klova::test
