// echo_fixture.hpp - the input echo's steps called on blocks set by hand,
// with the echo unit open on a temporary file.
//
// SetUp gives the state of a fresh run: every block reset, the work arrays
// allocated (zeroed), US customary labels of a plane model, the echo unit
// (ECHOFILE) open. lines() closes the unit and returns what was written,
// line by line; after() returns the lines that follow a given line.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {

class EchoUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "echo_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".out";
    fresh(1, 2);
  }
  void TearDown() override {
    seqio::close_all();
    (void)seqio::take_write_error();
    int code = 0;
    FREEWRK(code);
    std::remove(path_.c_str());
  }

  // Starts over as a fresh run with an empty echo file (for the next case
  // of a table): blocks reset, work arrays zeroed, the labels of the unit
  // system and dimension.
  void fresh(int iunsys, int ndim, int forcek = 0) {
    seqio::close_all();
    (void)seqio::take_write_error();
    std::remove(path_.c_str());
    reset_blocks();
    int code = 0;
    FREEWRK(code);  // 153 when nothing is allocated yet
    code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    seqio::open(ECHOFILE, path_);
    units(iunsys, ndim, forcek);
  }

  // The unit system (IUNSYS) and the analysis dimension, with their labels.
  static void units(int iunsys, int ndim, int forcek = 0) {
    GRPSCAL.IUNSYS = iunsys;
    ANLFLAGS.NDIM = ndim;
    ANLFLAGS.IFORCEK = forcek;
    UNITLAB(iunsys == 1 ? 1 : (iunsys == 2 ? -1 : 0), forcek);
  }

  // Everything written on the echo unit so far, line by line; no write may
  // have failed.
  std::vector<std::string> lines() {
    seqio::close(ECHOFILE);
    EXPECT_FALSE(seqio::take_write_error().has_value());
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::string> v;
    std::string line;
    while (std::getline(in, line)) v.push_back(line);
    return v;
  }

  // The n lines after the first line equal to `line` (fewer when the file ends).
  static std::vector<std::string> after(const std::vector<std::string>& all, const std::string& line, int n) {
    auto it = std::find(all.begin(), all.end(), line);
    EXPECT_NE(it, all.end()) << "no line \"" << line << "\"";
    if (it == all.end()) return {};
    ++it;
    const auto stop = all.end() - it > n ? it + n : all.end();
    return {it, stop};
  }

  static bool has(const std::vector<std::string>& all, const std::string& line) {
    return std::find(all.begin(), all.end(), line) != all.end();
  }

  std::string path_;
};

}  // namespace klova::test
