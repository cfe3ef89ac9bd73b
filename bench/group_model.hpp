// group_model.hpp - the pile group of the group-solution benchmarks: soft
// clay, 12 in piles of 100 increments on a grid of 50 per row, battered in
// every direction, in the plane or in space.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "pile/node.hpp"
#include "runctl/resetblocks.hpp"

namespace klova::bench {

inline constexpr double kDeg = std::numbers::pi / 180.0;

// One soft clay layer (c = 10 psi, gamma = 0.04 pci, e50 = 0.01, J = 0.5)
// from 10 in above the pile heads to 2,000 in; 12 in piles of EI = 1e10
// lb in^2, 400 in long in 100 increments, fixed heads, batters from -10 to
// +10 degrees, in rows of 50 at 36 in spacing. `ndim` 2 or 3.
inline void build_model(int piles, int ndim) {
  static bool allocated = false;
  int code = 0;
  if (allocated) FREEWRK(code);
  reset_blocks();
  ALLOCWRK(code);
  allocated = code == 0;
  if (!allocated) {
    std::fprintf(stderr, "bench: work arrays not allocated (code %d)\n", code);
    std::exit(2);
  }
  GRPSCAL.IUNSYS = 1;
  ANLFLAGS.NDIM = ndim;
  GRPDATA.ILOADTYP = 1;
  GRPDATA.MAXITLLP = 100;
  GRPDATA.TOLLLP = 1.0e-5;
  RUNOPTS.NTHRUSED(1) = RUNOPTS.NTHRUSED(2) = 1;

  auto& S = SOILLAYR;
  S.NLAYER = 1;
  S.XT(1) = -10.0;
  S.XB(1) = 2000.0;
  S.KSOIL(1) = 1;
  for (int k = 1; k <= 2; ++k) {
    S.XSTRGTH(k) = S.XUNITWT(k) = k == 1 ? -10.0 : 2000.0;
    S.UNITWT(k) = 0.04;
    S.COHPRF(k) = 10.0;
    S.E50PRF(k) = 0.01;
    S.JRQDPRF(k) = 0.5;
  }
  S.NPTSTR = S.NPTUWT = 2;

  auto& P = PILESECT;
  P.NINC(1) = 100;
  P.PLEN(1) = 400.0;
  P.NSECT(1) = 1;
  P.XTOP(1, 1) = 0.0;
  P.XBOT(1, 1) = 400.0;
  P.XTOP(1, 2) = static_cast<double>(1.2f) * 400.0;
  P.DIAMTOP(1, 1) = P.DIAMBOT(1, 1) = 12.0;
  P.EIZTOP(1, 1) = P.EIZBOT(1, 1) = 1.0e10;
  P.EIYTOP(1, 1) = P.EIYBOT(1, 1) = 1.0e10;
  P.AREATOP(1, 1) = P.AREABOT(1, 1) = 113.1;
  P.IZTOP(1, 1) = P.IZBOT(1, 1) = P.IYTOP(1, 1) = P.IYBOT(1, 1) = 1017.9;
  PROPIN.NPROPIN = 1;

  auto& A = PILEARR;
  for (int i = 1; i <= piles; ++i) {
    const double batter = -10.0 + (i % 21);  // degrees
    A.IPILEPROP(i) = 1;
    A.XHEAD(i) = A.XHEADP(i) = 0.0;
    A.GROUNDREL(i) = -10.0;
    A.YHEAD(i) = A.YHEADP(i) = 36.0 * (i % 50);
    A.ZHEAD(i) = 36.0 * (i / 50);
    A.PMULT(i) = A.YMULT(i) = A.PMULTZ(i) = A.YMULTZ(i) = 1.0;
    A.PMULTIN(i) = A.YMULTIN(i) = 1.0;  // the factors for movement along Y, as read
    A.NPILEROW(i) = 1.0;
    A.AXLFACT(i) = 1.0;
    A.ICONNZ(i) = A.ICONNY(i) = 2;
    if (ndim == 2) {
      A.BATANG(i) = A.ALPHA(i) = batter * kDeg;
    } else {
      A.ALPHA(i) = 30.0 * (i % 12) * kDeg;
      A.BETA(i) = (90.0 - std::fabs(batter)) * kDeg;
      A.BATANG(i) = std::fabs(batter) * kDeg;
    }
  }
  GRPSCAL.NGROUP = piles;
  prepare_node_constants(code);
}

}  // namespace klova::bench
