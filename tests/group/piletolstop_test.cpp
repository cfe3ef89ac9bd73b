// Tests of the retry and stop lines of a solve with tighter piles: golden
// lines written from the formats, in the log and in the run's record.
#include "group/piletolstop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/filenames.hpp"
#include "model/piletol.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {
namespace {

TEST(PileTolStopLines, EachLineOnlyWhereItsMeasurementHolds) {
  struct Case {
    const char* what;
    PileTolStop stop;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"piles that did not close, one tolerance tried, nothing measured",
       {"LCTOLLLP", {1.0e-6}, {}, "LCMAXITP", 5, true, false, 0.0, 0},
       {"     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05",
        "     THE PILE ANALYSES DID NOT CLOSE WITHIN LCMAXITP =     5 ITERATIONS"}},
      {"a cycle that persisted, three tolerances, two quantities",
       {"CBTOLLLP",
        {1.0e-5, 1.0e-7, 1.0e-9},
        {{kCapDisplacement, 3.3e-5}, {kCapCycle, 2.46e-6}},
        "CBMAXITP",
        100,
        false,
        true,
        0.0,
        0},
       {"     PILE TOLERANCES TRIED: CBTOLLLP = 0.100E-04, 0.100E-06, 0.100E-08",
        "     MEASURED: CAP DISPLACEMENT 0.330E-04, CAP CYCLE 0.246E-05",
        "     THE CYCLE PERSISTED WITH THE PILES CONVERGED TIGHTER: THE PILE TOLERANCE IS NOT ITS CAUSE"}},
      {"both kinds of advice",
       {"TOLLLP", {1.0e-5, 1.0e-7}, {{kCapCorrection, 1.5e-3}}, "LCMAXITP", 50, true, false, 1.0e-9, 500},
       {"     PILE TOLERANCES TRIED: TOLLLP = 0.100E-04, 0.100E-06",
        "     MEASURED: CAP CORRECTION 0.150E-02",
        "     THE PILE ANALYSES DID NOT CLOSE WITHIN LCMAXITP =    50 ITERATIONS", "     TRY TOLLLP =  0.1E-08",
        "     TRY LCMAXITP =   500"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pile_tolerance_stop_lines(c.stop), c.lines) << c.what;
}

class PileTolStopWrite : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    renew_block(FILENAMES);
    renew_block(RUNSTATE);
    FILENAMES.RUNLOG.assign("runtime.log");
  }
};

// The retry line goes to the log only; the stop lines go to the log and to
// the record the command prints, once each.
TEST_F(PileTolStopWrite, RetryInTheLogStopInTheLogAndTheRecord) {
  write_file("runtime.log", "");
  open_run_file(RUNLOG);
  write_pile_tolerance_retry("LCTOLLLP", 1.0e-8, {RUNLOG});
  const PileTolStop stop{"LCTOLLLP", {1.0e-6, 1.0e-8}, {{kCapCycle, 2.0e-7}}, "LCMAXITP", 5, false, true, 0.0, 0};
  write_pile_tolerance_stop(stop, {RUNLOG});
  seqio::close(RUNLOG);
  const std::vector<std::string> stop_lines = {
      "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05, 0.100E-07", "     MEASURED: CAP CYCLE 0.200E-06",
      "     THE CYCLE PERSISTED WITH THE PILES CONVERGED TIGHTER: THE PILE TOLERANCE IS NOT ITS CAUSE"};
  std::vector<std::string> log = {"     RETRY WITH PILE TOLERANCE LCTOLLLP =  0.100E-07"};
  log.insert(log.end(), stop_lines.begin(), stop_lines.end());
  EXPECT_EQ(read_lines("runtime.log"), log);
  EXPECT_EQ(RUNSTATE.NOTES, stop_lines);
  EXPECT_FALSE(seqio::take_write_error().has_value());
}

// The scoped pile tolerance gives back what it found on every way out,
// nested scopes each their own, a throw included.
TEST(ScopedPileTolerance, RestoresWhatItFoundOnEveryWayOut) {
  renew_block(GRPDATA);
  GRPDATA.TOLLLP = 1.0e-5;
  {
    ScopedPileTolerance outer(1.0e-7);
    EXPECT_EQ(GRPDATA.TOLLLP, 1.0e-7);
    EXPECT_EQ(outer.outer(), 1.0e-5);
    {
      ScopedPileTolerance inner(1.0e-9);
      inner.set(1.0e-11);
      EXPECT_EQ(GRPDATA.TOLLLP, 1.0e-11);
      EXPECT_EQ(inner.outer(), 1.0e-7);
    }
    EXPECT_EQ(GRPDATA.TOLLLP, 1.0e-7);
    outer.set(1.0e-8);
  }
  EXPECT_EQ(GRPDATA.TOLLLP, 1.0e-5);
  EXPECT_THROW(
      {
        ScopedPileTolerance scope(1.0e-9);
        throw std::runtime_error("a refused evaluation");
      },
      std::runtime_error);
  EXPECT_EQ(GRPDATA.TOLLLP, 1.0e-5);
}

}  // namespace
}  // namespace klova::test
