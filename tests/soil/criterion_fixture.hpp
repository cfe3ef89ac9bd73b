// criterion_fixture.hpp - one pile in a small soil profile, for the tests
// of the p-y criteria that are called on their own: the pile's nodes, the
// layer ranges and the six node arrays of a criterion call, and the echo
// report (unit 32) and the plot file (unit 17) captured for print mode.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lookup_fixture.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"
#include "soil/pynode.hpp"
#include "soil/pyprint.hpp"

namespace klova::test {

class CriterionModel : public LookupModel {
 protected:
  void SetUp() override {
    reset_blocks();
    LookupModel::SetUp();
    units(2);  // SI unless a test says otherwise
    const std::string stem = ::testing::TempDir() + "klova_crit_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    echo_path_ = stem + "_echo.txt";
    plot_path_ = stem + "_plot.txt";
    seqio::open(ECHOFILE, echo_path_);
    seqio::open(PLOTFILE, plot_path_);
  }
  void TearDown() override {
    seqio::close(ECHOFILE);
    seqio::close(PLOTFILE);
    std::remove(echo_path_.c_str());
    std::remove(plot_path_.c_str());
    LookupModel::TearDown();
  }

  // Unit system and its labels (forces in kN, or pounds: no kips).
  static void units(int iunsys) {
    GRPSCAL.IUNSYS = iunsys;
    UNITLAB(iunsys == 1 ? 1 : iunsys == 2 ? -1 : 0, 0);
  }

  // A report row as the piece routines build it: WREOL ends it with a blank.
  static std::string ended(const std::string& row) { return row + " "; }
  // Text v right-justified in w columns.
  static std::string rjust(const std::string& v, int w) { return std::string(w - v.size(), ' ') + v; }

  // Pile 1 of property 1: N increments of length h, one section of diameter
  // b, the head at depth `head` and the ground surface at depth `ground`;
  // multipliers 1. Node k lies at depth head + (k - 1) h on a vertical pile.
  void pile(int N, double h, double b, double head = 0.0, double ground = 0.0) {
    N_ = N;
    PILEARR.IPILEPROP(1) = 1;
    PILESECT.NINC(1) = N;
    section(1, 1, 0.0, N * h, b, b);
    close_property(1, N * h);
    PILEARR.XHEADP(1) = head;
    PILEARR.XHEAD(1) = head;
    PILEARR.GROUNDREL(1) = ground - head;
    PILEARR.PMULT(1) = 1.0;
    PILEARR.YMULT(1) = 1.0;
    for (int k = 1; k <= N + 1; ++k) {
      PILEARR.XNODE(1, k) = head + (k - 1) * h;
      PILEARR.XNODE2(1, k) = head + (k - 1) * h;
    }
  }

  // Layer L holds nodes first..last of pile 1.
  static void nodes_in(int L, int first, int last) {
    CURVARR.LAYFLAG1(1, L) = first;
    CURVARR.LAYFLAG2(1, L) = last;
  }

  // The same value at both points of layer L of a profile column.
  static void both(SOILLAYR_t::PK& col, int L, double v) {
    col(2 * L - 1) = v;
    col(2 * L) = v;
  }

  // Deflection y0 at every node, the output arrays set to a marker that no
  // criterion writes, so untouched nodes show.
  void deflect(double y0) {
    for (int k = 1; k <= wrkext::NODES; ++k) {
      y(k) = y0;
      E(k) = kUntouched;
      Es(k) = kUntouched;
      p(k) = kUntouched;
    }
  }

  // Calls criterion `crit` for layer L of pile 1 (multiplier pile 1).
  void run(PyCriterion crit, int L) {
    int iprop = 1;
    int layer = L;
    int pile = 1;
    int mpile = 1;
    crit(iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, nullptr);  // a plane call
  }

  // Print mode of the printed curves (TABLE N) with the criterion's own
  // deflections, as the end of the run sets it.
  static void print_mode() {
    RUNOPTS.IPYPRINT = 1;
    RUNOPTS.PRNTPY = 1;
    PYREQUEST.NPYPTS = 0;
  }

  std::vector<std::string> echo_lines() {
    seqio::close(ECHOFILE);
    return file_lines(echo_path_);
  }
  std::vector<std::string> plot_lines() {
    seqio::close(PLOTFILE);
    return file_lines(plot_path_);
  }

  static constexpr double kUntouched = -999.0;
  int N_ = 0;
  int code = 0;
  NodeVec y, E, sy, sz, Es, p;
  std::string echo_path_;
  std::string plot_path_;
};

}  // namespace klova::test
