// capstiff_fixture.hpp - a temporary run directory with the report units of
// the estimation routines open, and a choice of unit system.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {

using Lines = std::vector<std::string>;

inline std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

inline void write_file(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
}

// The unit systems the reports print in.
enum class Units { Pounds, Kips, SI };

// Each test gets its own empty directory as the working directory, so the relative file names
// below cannot collide with another test's files.
class CapstiffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "klova-cap-XXXXXX").string();
    // mkdtemp overwrites the X's in place, which is why it gets the mutable buffer of tmpl; dir_
    // is taken only afterwards, from the finished name.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    reset_blocks();
    auto& F = FILENAMES;
    F.INPFILE.assign("model.inp");
    F.RESFILE.assign("results.out");
    F.SUMFILE.assign("summary.out");
    F.RUNLOG.assign("runtime.log");
    F.STATFILE.assign("status.out");
    F.SHORTRES.assign("short.out");
    F.CAPPTSCR.assign("cappts.scr");
    F.PUSHSCR.assign("push.scr");
    for (int u : {RESFILE, SUMFILE, RUNLOG, STATFILE, SHORTRES}) open_run_file(u);
    units(Units::Pounds);
  }
  void TearDown() override {
    // Units are closed before their directory is removed, and the process steps back to old_ first
    // so that it does not delete its own working directory.
    seqio::close_all();
    (void)seqio::take_write_error();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  static void units(Units u) {
    // Kips share IUNSYS = 1 with pounds and differ only by IFORCEK = 1; SI sets IUNSYS = 2 but
    // passes -1 to UNITLAB.
    GRPSCAL.IUNSYS = u == Units::SI ? 2 : 1;
    ANLFLAGS.IFORCEK = u == Units::Kips ? 1 : 0;
    UNITLAB(u == Units::SI ? -1 : 1, ANLFLAGS.IFORCEK);
  }
  // Closes every unit and returns the lines of `name`.
  static Lines lines(const std::string& name) {
    // Closing puts buffered output on disk before the read. A test that writes again must reopen
    // its units, and a missing file reads as an empty list.
    seqio::close_all();
    std::ifstream in(name, std::ios::binary);
    Lines v;
    std::string line;
    while (std::getline(in, line)) v.push_back(line);
    return v;
  }
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

}  // namespace klova::test
