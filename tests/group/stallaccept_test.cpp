// stallaccept_test.cpp - the acceptance rule of a step stalled at the
// iteration limit (the work of the last increment against the first) and
// its warning line, written out by hand from the line layout.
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
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Six-component vectors; a plane case uses the first three. The values are
// powers of two so that every product and bound is exact.
struct AcceptCase {
  const char* why;
  int n;
  double du[6];
  double r[6];
  double work1, tolcap;
  double work;  // STEPWORK expected (NaN: not finite)
  bool accepted;
};

// clang-format off
const AcceptCase kAccept[] = {
    {"plane: last work exactly at the bound tolcap x work1 is accepted", 3,
     {0.5, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, 4.0, 0.25, 1.0, true},
    {"plane: last work one step above the bound fails", 3,
     {0.5, 0, 0, 0, 0, 0}, {2.0000000000000004, 0, 0, 0, 0, 0}, 4.0, 0.25, 1.0000000000000002, false},
    {"plane: the sum of all three products, rotation included", 3,
     {0.5, 0.25, 0.125, 0, 0, 0}, {1, 2, 4, 0, 0, 0}, 16.0, 0.125, 1.5, true},
    {"plane: a negative work counts by its size", 3,
     {-0.5, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0}, 8.0, 0.125, 2.0, false},
    {"plane: components of opposite work cancel (a dot product, not a norm)", 3,
     {1, 1, 0, 0, 0, 0}, {1, -1, 0, 0, 0, 0}, 1.0, 1.0 / 1024, 0.0, true},
    {"plane: components beyond the third are not read", 3,
     {0, 0, 0, 1, 1, 1}, {0, 0, 0, 8, 8, 8}, 1.0, 0.5, 0.0, true},
    {"space: the sixth component counts", 6,
     {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 8}, 1.0, 0.5, 8.0, false},
    {"space: all six products summed", 6,
     {1, 1, 1, 1, 1, 1}, {0.125, 0.125, 0.125, 0.125, 0.125, 0.125}, 8.0, 0.125, 0.75, true},
    {"a non-finite increment never accepts", 3,
     {kNaN, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 1.0, 1.0, kNaN, false},
    {"an infinite first work gives no bound", 3,
     {0.5, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, kInf, 0.5, 0.5, false},
    {"a NaN first work gives no bound", 6,
     {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, kNaN, 0.5, 0.0, false},
};
// clang-format on

TEST(StallAccept, WorkOfTheLastIncrementAgainstTheFirst) {
  for (const AcceptCase& c : kAccept) {
    SCOPED_TRACE(c.why);
    const std::span<const double> du(c.du, 6), r(c.r, 6);
    const double w = STEPWORK(c.n, du, r);
    if (std::isnan(c.work))
      EXPECT_TRUE(std::isnan(w));
    else
      EXPECT_EQ(w, c.work);
    EXPECT_EQ(STALLACCEPT(c.n, du, r, c.work1, c.tolcap), c.accepted);
  }
}

// The reference: the larger of the first iteration's work and the work of
// the whole load at the displacements, divided by the fraction. Powers of
// two again, so the values are exact.
struct RefCase {
  const char* why;
  int n;
  double u[6];
  double p0[6];
  double tcur, work1;
  double ref;  // NaN: not finite
};

// clang-format off
const RefCase kRef[] = {
    {"plane: |U . P0| / TCUR above the first work", 3,
     {0.5, 0.25, 0, 0, 0, 0}, {8, 8, 0, 0, 0, 0}, 0.25, 1.0, 24.0},
    {"plane: the first work above |U . P0| / TCUR", 3,
     {0.5, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, 0.5, 4.0, 4.0},
    {"plane: a negative work counts by its size; the fourth component is not read", 3,
     {-1, 0, 0, 64, 0, 0}, {4, 0, 0, 64, 0, 0}, 1.0, 0.0, 4.0},
    {"space: the rotations count", 6,
     {0, 0, 0, 0, 0, 0.5}, {0, 0, 0, 0, 0, 4}, 0.5, 1.0, 4.0},
    {"a non-finite displacement gives no reference", 6,
     {kNaN, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 1.0, 1.0, kNaN},
    {"a non-finite first work gives no reference", 3,
     {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 1.0, kInf, kNaN},
};
// clang-format on

TEST(StallAccept, ReferenceIsTheWorkOfTheWholeLoadOrOfTheFirstIteration) {
  for (const RefCase& c : kRef) {
    SCOPED_TRACE(c.why);
    const double ref = STALLREF(c.n, std::span<const double>(c.u, 6), std::span<const double>(c.p0, 6), c.tcur,
                                c.work1);
    if (std::isnan(c.ref))
      EXPECT_TRUE(std::isnan(ref));
    else
      EXPECT_EQ(ref, c.ref);
  }
  // A NaN reference never accepts, whatever the last work.
  const double z[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(STALLACCEPT(3, std::span<const double>(z, 6), std::span<const double>(z, 6), kNaN, 1.0));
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
