// eqstf_fixture.hpp - piles on equivalent springs filled straight into the
// work arrays, in a run directory with the report units open, for the tests
// of the equivalent-stiffness read-back, the pile models and the group
// matrix.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {

class EqStiff : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    reset_blocks();
    int code = 0;
    FREEWRK(code);
    code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    GRPSCAL.IUNSYS = 1;
    UNITLAB(1, 0);
    ANLFLAGS.NDIM = 2;
    for (int u : {RESFILE, SUMFILE, SHORTRES, EQSTFLOG, PTSFILE, RUNLOG})
      seqio::open(u, "unit" + std::to_string(u) + ".out");
  }
  void TearDown() override {
    seqio::close_all();
    int code = 0;
    FREEWRK(code);
    RunDir::TearDown();
  }

  // Property `prop`: N increments of length h, one section of constant
  // rigidities EIz and EIy over the whole length.
  static void property(int prop, int N, double h, double EIz, double EIy) {
    auto& S = PILESECT;
    S.NINC(prop) = N;
    S.HINC(prop) = h;
    S.NSECT(prop) = 1;
    S.PLEN(prop) = N * h;
    S.XTOP(prop, 1) = 0.0;
    S.XBOT(prop, 1) = N * h;
    S.EIZTOP(prop, 1) = S.EIZBOT(prop, 1) = EIz;
    S.EIYTOP(prop, 1) = S.EIYBOT(prop, 1) = EIy;
  }

  // Pile p of property `prop`, head at (X, Y) (plane) or (X, Y, Z) (space),
  // vertical, fixed head; nodes at (j - 1) h below the head; every node's
  // spring k h (half at the head and at the tip), axial force P, pile-top
  // axial and torsional stiffnesses kax, ktor.
  static void pile(int p, int prop, double k, double P, double kax, double ktor, double X = 0.0,
                   double Y = 0.0, double Z = 0.0) {
    auto& A = PILEARR;
    auto& W = WRKARR;
    const int N = PILESECT.NINC(prop);
    const double h = PILESECT.HINC(prop);
    A.IPILEPROP(p) = prop;
    A.NPILEROW(p) = 1.0;
    A.XHEAD(p) = A.XHEADP(p) = X;
    A.YHEAD(p) = A.YHEADP(p) = Y;
    A.ZHEAD(p) = Z;
    A.BATANG(p) = 0.0;
    A.ALPHA(p) = 0.0;
    A.BETA(p) = 1.5707963267948966;  // vertical
    A.THETA(p) = 0.0;
    A.ICONNZ(p) = A.ICONNY(p) = 2;
    for (int j = 1; j <= N + 1; ++j) {
      A.XNODE(p, j) = X + (j - 1) * h;
      A.XNODE2(p, j) = X + (j - 1) * h;
      W.NODESPRK(p, j) = (j == 1 || j == N + 1 ? 0.5 : 1.0) * k * h;
    }
    W.TOPEQK1(p) = kax;
    W.TOPEQK2(p) = ktor;
    W.TOPEQK3(p) = P;
    if (p > GRPSCAL.NGROUP) GRPSCAL.NGROUP = p;
  }

  // The lines of the file of `unit`, after closing it.
  std::vector<std::string> unit_lines(int unit) {
    const std::string name = seqio::name_of(unit);
    seqio::close(unit);
    return read_lines(name);
  }
};

}  // namespace klova::test
