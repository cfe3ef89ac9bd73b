// stallaccept_test.cpp - the acceptance rule of a step stalled at the
// iteration limit (a two-point cycle within the difference step), the lever
// of its rotations, and its warning line, written out by hand from the line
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
  EXPECT_EQ(STALLLEVER(), 10.0);
  GRPSCAL.NGROUP = 0;
  EXPECT_EQ(STALLLEVER(), 0.0);
  FREEWRK(code);
  EXPECT_EQ(code, 0);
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
