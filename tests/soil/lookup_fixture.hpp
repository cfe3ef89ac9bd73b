// lookup_fixture.hpp - a small pile and soil model filled straight into the
// blocks, for the tests of the depth lookups, coefficient lookups and the
// equivalent depth; the results report (unit 16) and the runtime log (unit
// 10) are captured so their warning lines can be compared.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {

// The lines of a file (without their line ends).
inline std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

class LookupModel : public ::testing::Test {
 protected:
  void SetUp() override {
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    renew_block(PILESECT);
    renew_block(SOILLAYR);
    renew_block(GRPSCAL);
    renew_block(GRPDATA);
    renew_block(PYMODTAB);
    GRPSCAL.IUNSYS = 1;
    const std::string stem = ::testing::TempDir() + "klova_lookup_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    res_path_ = stem + "_res.txt";
    log_path_ = stem + "_log.txt";
    seqio::open(RESFILE, res_path_);
    seqio::open(RUNLOG, log_path_);
  }
  void TearDown() override {
    seqio::close(RESFILE);
    seqio::close(RUNLOG);
    std::remove(res_path_.c_str());
    std::remove(log_path_.c_str());
    int code = 0;
    FREEWRK(code);
  }

  // Closes the two units and returns what was written to each.
  std::vector<std::string> res_lines() {
    seqio::close(RESFILE);
    return file_lines(res_path_);
  }
  std::vector<std::string> log_lines() {
    seqio::close(RUNLOG);
    return file_lines(log_path_);
  }

  // Layer L (1-based) from xt to xb with soil code k; its two strength points
  // (2L-1 top, 2L bottom) and unit-weight points at the same depths.
  static void layer(int L, double xt, double xb, int k) {
    SOILLAYR.XT(L) = xt;
    SOILLAYR.XB(L) = xb;
    SOILLAYR.KSOIL(L) = k;
    SOILLAYR.XSTRGTH(2 * L - 1) = xt;
    SOILLAYR.XSTRGTH(2 * L) = xb;
    SOILLAYR.XUNITWT(2 * L - 1) = xt;
    SOILLAYR.XUNITWT(2 * L) = xb;
    SOILLAYR.NLAYER = L;
    SOILLAYR.NPTSTR = 2 * L;
    SOILLAYR.NPTUWT = 2 * L;
  }

  // Sets the four points of a two-layer profile column.
  static void points(SOILLAYR_t::PK& col, double a, double b, double c, double d) {
    col(1) = a;
    col(2) = b;
    col(3) = c;
    col(4) = d;
  }

  // Section s of property p from xt to xb below the head, diameter dt..db.
  static void section(int p, int s, double xt, double xb, double dt, double db) {
    PILESECT.XTOP(p, s) = xt;
    PILESECT.XBOT(p, s) = xb;
    PILESECT.DIAMTOP(p, s) = dt;
    PILESECT.DIAMBOT(p, s) = db;
    if (s > PILESECT.NSECT(p)) PILESECT.NSECT(p) = s;
  }

  // The closing slot as the echo leaves it: XTOP = 1.2 x PLEN, EIZTOP/EIYTOP
  // of the last section.
  static void close_property(int p, double plen) {
    const int n = PILESECT.NSECT(p);
    PILESECT.PLEN(p) = plen;
    PILESECT.XTOP(p, n + 1) = static_cast<double>(1.2f) * plen;
    PILESECT.EIZTOP(p, n + 1) = PILESECT.EIZTOP(p, n);
    PILESECT.EIYTOP(p, n + 1) = PILESECT.EIYTOP(p, n);
  }

  std::string res_path_;
  std::string log_path_;
};

}  // namespace klova::test
