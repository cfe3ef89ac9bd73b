// ax_fixture.hpp - a small pile-and-soil model written straight into the
// blocks for the tests of the axial load-transfer routines, with the results
// report, the runtime log and the per-pile warnings scratch file captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {

inline constexpr double kPi = std::numbers::pi;
inline double deg(double d) { return d * kPi / 180.0; }

inline std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Soil values of one layer (the same at its top and bottom unless a second
// set is given); lengths in inches or metres, stresses per length squared.
struct Soil {
  int code = 1;
  double gamma = 0.04;  // effective unit weight
  double c = 10.0;      // cohesion
  double phi = 0.0;     // friction angle, degrees
  double e50 = 0.01;
  double fside = 0.0;   // input unit side friction (0: estimated)
  double qtip = 0.0;    // input unit tip resistance (0: estimated)
};

// One section of a pile property.
struct Sect {
  double bottom;  // bottom below the head
  double diam;
  double area;
  double emod;
  double perim;
};

class AxModel : public ::testing::Test {
 protected:
  void SetUp() override {
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    reset_blocks();
    GRPSCAL.IUNSYS = 1;
    const std::string stem = ::testing::TempDir() + "klova_ax_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    res_path_ = stem + "_res.txt";
    log_path_ = stem + "_log.txt";
    warn_path_ = stem + "_warn.txt";
    seqio::open(RESFILE, res_path_);
    seqio::open(RUNLOG, log_path_);
    seqio::open(WARNSCR, warn_path_);
  }
  void TearDown() override {
    seqio::close(RESFILE);
    seqio::close(RUNLOG);
    seqio::close(WARNSCR);
    std::remove(res_path_.c_str());
    std::remove(log_path_.c_str());
    std::remove(warn_path_.c_str());
    int code = 0;
    FREEWRK(code);
  }

  std::vector<std::string> res_lines() {
    seqio::close(RESFILE);
    return file_lines(res_path_);
  }
  std::vector<std::string> log_lines() {
    seqio::close(RUNLOG);
    return file_lines(log_path_);
  }
  std::vector<std::string> warn_lines() {
    seqio::close(WARNSCR);
    return file_lines(warn_path_);
  }
  // Starts the warnings scratch file empty again.
  void reopen_warn() {
    seqio::close(WARNSCR);
    std::remove(warn_path_.c_str());
    seqio::open(WARNSCR, warn_path_);
  }

 public:
  // The model helpers are static so that helper functions of a test can
  // build a model too.

  // Layer L from xt to xb with uniform soil s: its two strength and unit-
  // weight points at the layer's top and bottom.
  static void layer(int L, double xt, double xb, const Soil& s) {
    auto& S = SOILLAYR;
    S.XT(L) = xt;
    S.XB(L) = xb;
    S.KSOIL(L) = s.code;
    for (int k : {2 * L - 1, 2 * L}) {
      S.XSTRGTH(k) = k == 2 * L - 1 ? xt : xb;
      S.XUNITWT(k) = S.XSTRGTH(k);
      S.UNITWT(k) = s.gamma;
      S.COHPRF(k) = s.c;
      S.PHIPRF(k) = deg(s.phi);
      S.E50PRF(k) = s.e50;
      S.FSIDEPRF(k) = s.fside;
      S.TIPPRF(k) = s.qtip;
    }
    S.NLAYER = L;
    S.NPTSTR = 2 * L;
    S.NPTUWT = 2 * L;
  }

  // Property q of type ptype, length plen in ninc increments, sections from
  // the head down.
  static void property(int q, int ptype, double plen, int ninc, const std::vector<Sect>& sects) {
    auto& P = PILESECT;
    P.IPTYPE(q) = ptype;
    P.PLEN(q) = plen;
    P.NINC(q) = ninc;
    P.NSECT(q) = static_cast<int>(sects.size());
    double top = 0.0;
    for (int j = 1; j <= P.NSECT(q); ++j) {
      const Sect& s = sects[static_cast<size_t>(j - 1)];
      P.XTOP(q, j) = top;
      P.XBOT(q, j) = s.bottom;
      P.DIAMTOP(q, j) = P.DIAMBOT(q, j) = s.diam;
      P.AREATOP(q, j) = P.AREABOT(q, j) = s.area;
      P.EMODTOP(q, j) = P.EMODBOT(q, j) = s.emod;
      P.PERIMTOP(q, j) = P.PERIMBOT(q, j) = s.perim;
      top = s.bottom;
    }
    P.XTOP(q, P.NSECT(q) + 1) = static_cast<double>(1.2f) * plen;
  }

  // Pile i of property q with its head at depth head, the ground line
  // groundrel below it and batter angle batter (rad).
  static void pile(int i, int q, double head, double groundrel = 0.0, double batter = 0.0) {
    auto& A = PILEARR;
    A.IPILEPROP(i) = q;
    A.XHEAD(i) = A.XHEADP(i) = head;
    A.GROUNDREL(i) = groundrel;
    A.BATANG(i) = batter;
    A.AXLFACT(i) = 1.0;
    A.NPILEROW(i) = 1.0;
    if (GRPSCAL.NGROUP < i) GRPSCAL.NGROUP = i;
  }

 protected:
  std::string res_path_;
  std::string log_path_;
  std::string warn_path_;
};

}  // namespace klova::test
