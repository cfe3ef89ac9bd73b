// Tests of the retry and stop lines of a solve with tighter piles: golden
// lines written from the formats, in the log and in the run's record.
#include "group/piletolstop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

// A stop's matter: item LCTOLLLP or CBTOLLLP with its iteration limit's
// name to match.
PileTolStop stop_of(std::string_view item, std::vector<double> tried, std::vector<Measured> measured,
                    bool diverged, int limit, bool unclosed, double persisted) {
  PileTolStop s;
  s.item = item;
  s.tried = std::move(tried);
  s.measured = std::move(measured);
  s.diverged = diverged;
  s.iter_item = item == "CBTOLLLP" ? "CBMAXITP" : "LCMAXITP";
  s.iter_limit = limit;
  s.unclosed = unclosed;
  s.persisted = persisted;
  return s;
}

TEST(PileTolStopLines, EachLineOnlyWhereItsMeasurementHolds) {
  struct Case {
    const char* what;
    PileTolStop stop;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"piles that did not close, one tolerance tried, nothing measured",
       stop_of("LCTOLLLP", {1.0e-6}, {}, false, 5, true, 0.0),
       {"     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05",
        "     THE PILE ANALYSES DID NOT CLOSE WITHIN LCMAXITP =     5 ITERATIONS"}},
      {"a stall that persisted, three tolerances, two quantities",
       stop_of("CBTOLLLP", {1.0e-5, 1.0e-7, 1.0e-9}, {{kCapDisplacement, 3.3e-5}, {kCapCycle, 2.46e-6}}, false,
               100, false, 1.0e-9),
       {"     PILE TOLERANCES TRIED: CBTOLLLP = 0.100E-04, 0.100E-06, 0.100E-08",
        "     MEASURED: CAP DISPLACEMENT 0.330E-04, CAP CYCLE 0.246E-05",
        "     THE STALL PERSISTED WITH THE PILES CONVERGED TO CBTOLLLP = 0.100E-08"}},
      {"a last attempt that diverged, after piles that did not close and a stall at 1E-7",
       stop_of("LCTOLLLP", {1.0e-5, 1.0e-7}, {{kCapCorrection, 1.5e-3}}, true, 50, true, 1.0e-7),
       {"     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-04, 0.100E-06", "     MEASURED: CAP CORRECTION 0.150E-02",
        "     THE LAST ATTEMPT DIVERGED", "     THE PILE ANALYSES DID NOT CLOSE WITHIN LCMAXITP =    50 ITERATIONS",
        "     THE STALL PERSISTED WITH THE PILES CONVERGED TO LCTOLLLP = 0.100E-06"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pile_tolerance_stop_lines(c.stop), c.lines) << c.what;
}

// A solve's record starts from the case's (or combination's) tolerance and
// limit, and takes each tolerance tried once, in the order first used.
TEST(PileTolStopLines, ASolvesRecordStartsFromItsCaseAndTakesEachToleranceOnce) {
  renew_block(GRPDATA);
  GRPDATA.TOLLLP = 1.0e-6;
  GRPDATA.MAXITLLP = 40;
  const PileTolStop lc = start_pile_tolerance_stop(false);
  EXPECT_EQ(lc.item, "LCTOLLLP");
  EXPECT_EQ(lc.iter_item, "LCMAXITP");
  PileTolStop cb = start_pile_tolerance_stop(true);
  EXPECT_EQ(cb.item, "CBTOLLLP");
  EXPECT_EQ(cb.iter_item, "CBMAXITP");
  EXPECT_EQ(cb.iter_limit, 40);
  for (const double tol : {1.0e-8, 1.0e-10, 1.0e-6, 1.0e-8}) note_tolerance_tried(cb, tol);
  EXPECT_EQ(cb.tried, (std::vector<double>{1.0e-6, 1.0e-8, 1.0e-10}));
  EXPECT_EQ(pile_tolerance_stop_lines(cb),
            std::vector<std::string>{"     PILE TOLERANCES TRIED: CBTOLLLP = 0.100E-05, 0.100E-07, 0.100E-09"});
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
// the record the command prints, once each, as a note of the solve running
// when they were written.
TEST_F(PileTolStopWrite, RetryInTheLogStopInTheLogAndTheRecordOfItsSolve) {
  write_file("runtime.log", "");
  open_run_file(RUNLOG);
  solve_place_series(true, 2);
  solve_place_point("pushover point 1/2 (factor 1.5)");
  write_pile_tolerance_retry("LCTOLLLP", 1.0e-8, {RUNLOG});
  const PileTolStop stop = stop_of("LCTOLLLP", {1.0e-6, 1.0e-8}, {{kCapCycle, 2.0e-7}}, false, 5, false, 1.0e-8);
  write_pile_tolerance_stop(stop, {RUNLOG});
  seqio::close(RUNLOG);
  const std::vector<std::string> stop_lines = {
      "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05, 0.100E-07", "     MEASURED: CAP CYCLE 0.200E-06",
      "     THE STALL PERSISTED WITH THE PILES CONVERGED TO LCTOLLLP = 0.100E-07"};
  std::vector<std::string> log = {"     RETRY WITH PILE TOLERANCE LCTOLLLP =  0.100E-07"};
  log.insert(log.end(), stop_lines.begin(), stop_lines.end());
  EXPECT_EQ(read_lines("runtime.log"), log);
  ASSERT_EQ(RUNSTATE.NOTES.size(), 1u);
  EXPECT_EQ(RUNSTATE.NOTES[0].LINES, stop_lines);
  EXPECT_TRUE(same_place(RUNSTATE.NOTES[0].AT, {true, 2, "pushover point 1/2 (factor 1.5)", ""}));
  EXPECT_FALSE(same_place(RUNSTATE.NOTES[0].AT, {false, 2, "pushover point 1/2 (factor 1.5)", ""}));
  EXPECT_FALSE(same_place(RUNSTATE.NOTES[0].AT, {true, 2, "", ""}));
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
