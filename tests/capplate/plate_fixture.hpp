// plate_fixture.hpp - a run directory with the run's file names set and the
// work arrays allocated, for the plate cap tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "runctl/rundir_fixture.hpp"

namespace klova::test {

class PlateRun : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    reset_blocks();
    int code = 0;
    FREEWRK(code);
    code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    set_names();
    ANLFLAGS.NDIM = 3;
    GRPDATA.IPLATE = 2;
  }
  void TearDown() override {
    int code = 0;
    FREEWRK(code);
    RUNSTATE = RUNSTATE_t{};
    RunDir::TearDown();
  }

  // The run's file names (lines 5 to 28 of "Names.dat") as the standard list
  // with `changes` applied, without opening any file.
  static void set_names(const std::map<int, std::string>& changes = {}) {
    auto& F = FILENAMES;
    const std::array<FStr<256>*, 24> slot = {
        &F.INPFILE,  &F.ECHOFILE, &F.RESFILE,   &F.SUMFILE,  &F.PLOTFILE, &F.RUNLOG,
        &F.STATFILE, &F.SHORTRES, &F.PROGFILE,  &F.AXDIAG,   &F.CAPPTSCR, &F.PUSHSCR,
        &F.RESSCR,   &F.STOPFILE, &F.EQSTFFILE, &F.EQSTFLOG, &F.WARNSCR,  &F.ITERTRACE,
        &F.AXLIST,   &F.CURVDATA, &F.PTSFILE,   &F.SUMSCR,   &F.MCURVLST, &F.AXCURVOUT};
    auto names = standard_names();
    for (const auto& [k, v] : changes) names[k] = v;
    for (int k = 5; k <= 28; ++k) *slot[k - 5] = names[k];
  }
};

}  // namespace klova::test
