// stallaccept_test.cpp - the acceptance rule of a step stalled at the
// iteration limit (a two-point cycle within the difference step), the lever
// of its rotations, the refinement of an accepted cycle to its state of
// equilibrium, and the warning line, written out by hand from the line
// layout.
#include "group/stallaccept.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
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
// 4..6). Difference steps h = 1/64 and hr = 1/4096; the values are powers
// of two, so that every bound is met or missed exactly.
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
    {"plane: a sway undoing the one before, at the difference step, is accepted", 3,
     {0, kH, 0, 0, 0, 0}, {0, -kH, 0, 0, 0, 0}, 0.0, true},
    {"plane: a step that keeps moving one way is not, however small", 3,
     {0, kH / 1024, 0, 0, 0, 0}, {0, kH / 512, 0, 0, 0, 0}, 0.0, false},
    {"plane: a cycle one unit wider than the difference step is not", 3,
     {0, kH * (1 + 0x1p-52), 0, 0, 0, 0}, {0, -kH, 0, 0, 0, 0}, 0.0, false},
    {"plane: the sum of the two increments at exactly half the last is a cycle", 3,
     {kH, 0, 0, 0, 0, 0}, {-kH / 2, 0, 0, 0, 0, 0}, 0.0, true},
    {"plane: a sum above half the last is not", 3,
     {kH, 0, 0, 0, 0, 0}, {-kH / 4, 0, 0, 0, 0, 0}, 0.0, false},
    {"plane: the sway cycles, but the vertical still corrects by more than the step", 3,
     {kH * 2, kH, 0, 0, 0, 0}, {kH * 2, -kH, 0, 0, 0, 0}, 0.0, false},
    {"plane: the sway cycles while the vertical still moves a little: no cycle", 3,
     {kH / 2, kH / 4, 0, 0, 0, 0}, {kH / 2, -kH / 4, 0, 0, 0, 0}, 0.0, false},
    {"plane: a rotation that moves the farthest head by h over a lever of 64", 3,
     {0, 0, kH / 64, 0, 0, 0}, {0, 0, -kH / 64, 0, 0, 0}, 64.0, true},
    {"plane: twice that rotation moves it by 2 h", 3,
     {0, 0, kH / 32, 0, 0, 0}, {0, 0, -kH / 32, 0, 0, 0}, 64.0, false},
    {"plane: without a lever the rotation step is the bound", 3,
     {0, 0, kHr, 0, 0, 0}, {0, 0, -kHr, 0, 0, 0}, 0.0, true},
    {"plane: a lever so long that h / lever falls below the rotation step", 3,
     {0, 0, kHr, 0, 0, 0}, {0, 0, -kHr, 0, 0, 0}, 1024.0, true},
    {"plane: rotations weigh by the lever in the cycle test", 3,
     {kH / 4, 0, kH / 256, 0, 0, 0}, {-kH / 4, 0, kH / 256, 0, 0, 0}, 64.0, false},
    {"plane: components beyond the third are not read", 3,
     {0, kH, 0, 1, 1, 1}, {0, -kH, 0, kNaN, 1, 1}, 0.0, true},
    {"space: the third translation counts as a translation", 6,
     {0, 0, kH * 2, 0, 0, 0}, {0, 0, -kH * 2, 0, 0, 0}, 0.0, false},
    {"space: a rotation about X cycling within the rotation step", 6,
     {0, 0, 0, kHr, 0, 0}, {0, 0, 0, -kHr, 0, 0}, 0.0, true},
    {"space: the sixth component counts", 6,
     {0, 0, 0, 0, 0, kHr * 2}, {0, 0, 0, 0, 0, -kHr * 2}, 0.0, false},
    {"a non-finite increment never accepts", 3,
     {kNaN, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0.0, false},
    {"a non-finite increment before never accepts", 6,
     {0, 0, 0, 0, 0, 0}, {0, kInf, 0, 0, 0, 0}, 0.0, false},
};
// clang-format on

TEST(StallAccept, ATwoPointCycleWithinTheDifferenceStepAndNothingElse) {
  for (const AcceptCase& c : kAccept) {
    SCOPED_TRACE(c.why);
    const std::span<const double> du(c.du, 6), dup(c.dup, 6);
    EXPECT_EQ(STALLACCEPT(c.n, du, dup, kH, kHr, c.lever), c.accepted);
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
  int kind;             // 0 linear, 1 soft clay, 2 a jump at zero sway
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
// anywhere).
void cap_model(const int n, const int kind, std::span<const double> u, std::span<double> r) {
  const std::size_t rot = n == 3 ? 2 : 5;
  const double s = kind == 0   ? 4.0e7 * u[1]
                   : kind == 1 ? 1.16e4 * std::cbrt(u[1])
                               : (u[1] >= 0.0 ? 100.0 : -100.0);
  const double a = kind == 2 ? 0.0 : 2.0e6;
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) r[k] = kP[k];
  r[0] -= 200.0 / 1.87e-5 * u[0];
  r[1] -= s + a * u[rot];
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
    double ftol = 0.0, mtol = 0.0;
    cap_force_tolerances(c.n, std::span<const double>(kP, 6), 1.0e-5, kLever, ftol, mtol);
    const CycleRefine got = refine_stalled_cycle(
        c.n, std::span<const double>(base, 6), std::span<const double>(sa, 6), std::span<const double>(du, 6),
        resid, ftol, mtol, 1.0e-5, 1.0e-8, kLever, std::span<double>(t, 6));
    EXPECT_EQ(got, c.result);
    if (got != CycleRefine::Refined) continue;
    // The state accepted is base + t, and its residual is within the
    // tolerances: 2e-3 lb across and 0.11 lb-in about the origin.
    double u[6] = {}, r[6] = {};
    for (std::size_t k = 0; k < N; ++k) u[k] = base[k] + t[k];
    cap_model(c.n, c.kind, std::span<const double>(u, 6), std::span<double>(r, 6));
    const std::size_t rot = c.n == 3 ? 2 : 5;
    EXPECT_LE(std::hypot(r[0], r[1], c.n == 6 ? r[2] : 0.0), ftol);
    EXPECT_LE(std::fabs(r[rot]), mtol);
    EXPECT_NEAR(ftol, 1.0e-5 * std::hypot(200.0, 20.0), 1e-15);
    // The vertical stays where both ends have it.
    EXPECT_NEAR(u[0], 1.87e-5, 1e-18);
  }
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

TEST_F(StallWarn, LineInTheLogAndForOrdinarySolvesInTheReport) {
  struct Case {
    int kfstiff, pushover;
    bool resfile;
  };
  const Case cases[] = {{0, 0, true}, {-1, 0, true}, {1, 0, false}, {0, 1, false}};
  const std::vector<std::string> w = {
      "",
      "     ** WARNING **  LOAD STEP    3, TCUR    0.8750: ACCEPTED AT THE ITERATION LIMIT, LATERAL "
      "DISPLACEMENTS RESOLVED ONLY TO ABOUT THE DIFFERENCE STEP"};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "KFSTIFF " << c.kfstiff << " PUSHOVER " << c.pushover);
    for (const char* f : {"results.out", "runtime.log"}) write_file(f, "");
    open_run_file(RESFILE);
    open_run_file(RUNLOG);
    GRPDATA.KFSTIFF = c.kfstiff;
    ESTCTRL.PUSHOVER = c.pushover;
    STALLWARN(3, 0.875);
    seqio::flush(RESFILE);
    EXPECT_EQ(read_lines("runtime.log"), w);
    EXPECT_EQ(read_lines("results.out"), c.resfile ? w : std::vector<std::string>{});
    seqio::close(RESFILE);
    seqio::close(RUNLOG);
  }
  EXPECT_FALSE(seqio::take_write_error().has_value());
}

}  // namespace
}  // namespace klova::test
