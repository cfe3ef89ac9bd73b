// cap_fixture.hpp - an embedded pile cap for the tests of its node layout and
// passive-resistance springs: the cap element c = NGROUP + 1 and its
// property NPROPIN + 1 set up as the input echo prepares them, over soil
// layers of the p-y fixture. Three pile rows and two properties are declared
// (never analysed) so that the cap's slots are not the first ones.
#pragma once

#include <gtest/gtest.h>

#include <numbers>

#include "group/group_fixture.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova::captest {

// The embedded cap as the element c = NGROUP + 1 of property NPROPIN + 1:
// top at X = xc, thickness t in n increments, width b. Call after the layers
// and the pile rows are set (the cap's ground line is the top of layer 1).
inline void embedded_cap(double xc, double t, int n, double b) {
  const int c = GRPSCAL.NGROUP + 1;
  const int pc = PROPIN.NPROPIN + 1;
  GRPDATA.CAPTHICK = t;
  GRPDATA.CAPWIDTH = b;
  CAPOPTS.CAPNINC = n;
  CAPOPTS.CAPTHKCP = t;
  auto& P = PILESECT;
  P.NINC(pc) = n;
  P.PLEN(pc) = t;
  P.NSECT(pc) = 1;
  P.XTOP(pc, 1) = 0.0;
  P.XBOT(pc, 1) = t;
  P.DIAMTOP(pc, 1) = P.DIAMBOT(pc, 1) = b;
  auto& A = PILEARR;
  A.IPILEPROP(c) = pc;
  A.XHEAD(c) = A.XHEADP(c) = xc;
  A.YHEAD(c) = A.YHEADP(c) = 0.0;
  A.ZHEAD(c) = 0.0;
  A.ALPHA(c) = 0.0;
  A.THETA(c) = 0.0;
  A.BATANG(c) = 0.0;
  A.BETA(c) = std::numbers::pi / 2.0;
  A.NPILEROW(c) = 1.0;
  A.PMULT(c) = A.YMULT(c) = 1.0;
  A.PMULTZ(c) = A.YMULTZ(c) = 1.0;
  A.GROUNDREL(c) = SOILLAYR.XT(1) - xc;
  CAPOPTS.CAPTOPX = xc;
}

class CapModel : public grouptest::GroupModel {
 protected:
  void SetUp() override {
    GroupModel::SetUp();
    GRPSCAL.NGROUP = 3;
    PROPIN.NPROPIN = 2;
    GRPDATA.KPASSIVE = 2;
    CAPOPTS.STIFFPATH = 1;
  }

  static int cap_index() { return GRPSCAL.NGROUP + 1; }

  // The cap: top at X = xc, thickness t in n increments, width b (see
  // embedded_cap).
  static void cap(double xc, double t, int n, double b) { embedded_cap(xc, t, n, b); }

  // Linear soil: elastic subgrade without a limit, modulus k per unit
  // length per unit width, from xt to xb (layer L).
  static void linear_layer(int L, double xt, double xb, double k) {
    const pytest::Soil s{0.04, 0.0, 0.0, 0.0, k};
    layer(L, xt, xb, 12, s, s);
  }
};

}  // namespace klova::captest
