// gen_fixture.hpp - the axial model of ax_fixture.hpp with the files of the
// curve generation captured as well: the curve-generation tables (AXDIAG),
// the load-transfer listing (AXLIST), the generated t-z listing
// (AXCURVOUT) and the echo (ECHOFILE), for the tests of the curve
// generators and their listings.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "loadtransfer/ax_fixture.hpp"
#include "model/labels.hpp"

namespace klova::test {

class GenModel : public AxModel {
 protected:
  void SetUp() override {
    AxModel::SetUp();
    stem_ = ::testing::TempDir() + "klova_gen_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (int u : kUnits) seqio::open(u, path(u));
    set_units(1);
  }
  void TearDown() override {
    for (int u : kUnits) {
      seqio::close(u);
      std::remove(path(u).c_str());
    }
    (void)seqio::take_write_error();
    AxModel::TearDown();
  }

  // The unit system with its labels.
  static void set_units(int iunsys) {
    GRPSCAL.IUNSYS = iunsys;
    UNITLAB(iunsys == 1 ? 1 : (iunsys == 2 ? -1 : 0), 0);
  }

  // What was written on unit u (one of kUnits, RESFILE or RUNLOG; closed
  // first, reopened empty afterwards).
  std::vector<std::string> lines(int u) {
    seqio::close(u);
    auto v = file_lines(path(u));
    std::remove(path(u).c_str());  // an opening keeps the old text until the next write
    seqio::open(u, path(u));
    return v;
  }

  // Index of the first line equal to `s` at or after `from`; -1 when none.
  static int find(const std::vector<std::string>& v, const std::string& s, int from = 0) {
    for (int i = from; i < static_cast<int>(v.size()); ++i)
      if (v[static_cast<size_t>(i)] == s) return i;
    return -1;
  }
  static int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }

  // Torsional rigidity of every section of property q.
  static void gj(int q, double v) {
    for (int s = 1; s <= PILESECT.NSECT(q); ++s) PILESECT.GJTOP(q, s) = PILESECT.GJBOT(q, s) = v;
  }

  std::string path(int u) const {
    if (u == RESFILE) return res_path_;
    if (u == RUNLOG) return log_path_;
    return stem_ + "_u" + std::to_string(u) + ".txt";
  }

  static constexpr int kUnits[4] = {AXDIAG, AXLIST, AXCURVOUT, ECHOFILE};
  std::string stem_;
};

}  // namespace klova::test
