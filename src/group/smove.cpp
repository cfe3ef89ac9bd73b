// smove.cpp - SMOVECASE, SMOVECOMB, SMOVEADD, SMOVEZERO, SMOVESCALE
// (contracts in smove.hpp).
#include "group/smove.hpp"

#include <cassert>
#include <cmath>
#include <numbers>

#include "group/profrow.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

// Builds per-pile soil-movement profiles in the shared PILEARR arrays by summing the scaled rows
// of one load case or of several. SMOVEADD only accumulates, so SMOVECASE and SMOVECOMB clear the
// arrays through SMOVEZERO first; without that, the previous case would leak into the current one.
// SMOVESCALE then works in place on whatever the arrays hold.
void SMOVECASE(int& icase) {
  SMOVEZERO();
  SMOVEADD(icase, LCASEDBL.LCSCALE(icase));
}

void SMOVECOMB(int& icomb) {
  const auto& C = COMBTAB;
  SMOVEZERO();
  for (int i = 1; i <= C.CBNCASE(icomb); ++i) {
    int c = C.CBCASE(icomb, i);
    // The case's own scale and the combination factor multiply: 1.5 and 0.8 give 1.2. A case
    // listed twice is added twice.
    double f = LCASEDBL.LCSCALE(c) * C.CBFAC(icomb, i);
    SMOVEADD(c, f);
  }
}

void SMOVEADD(int& icase, double& fac) {
  // pi as the model preparation left it; nothing here reads it.
  GRPSCAL.PIVAL = std::numbers::pi;
  auto& SMDEPTH = PILEARR.SMDEPTH;
  auto& SMOVEY = PILEARR.SMOVEY;
  auto& SMOVEZ = PILEARR.SMOVEZ;
  const auto& W = WRKARR;
  const int nsets = SOILMOVE.NSMSETS;
  const bool plane = ANLFLAGS.NDIM == 2;
  const double f = fac;

  for (int r = 1; r <= LCASETAB.LCNSM(icase); ++r) {
    const profrow::Row row = profrow::sm_row(icase, r);
    const bool local = row.axis == 1;  // the model check admits only 0 and 1
    profrow::walk(row, [&](int p) {
      double h = 0.0;
      const int n = profrow::set_points(p, SMDEPTH, PILEARR.NSMPTS, h);
      const profrow::SpaceAxes t = plane || local ? profrow::SpaceAxes{} : profrow::space_axes(p);
      // Used only for global rows in the plane analysis: a batter of 0 gives sin(pi/2) = 1, the
      // full movement, and 0.1 rad gives about 0.995.
      const double lat2d = std::sin(profrow::HALFPI - PILEARR.BATANG(p));  // plane: lateral share
      for (int k = 1; k <= n; ++k) {
        const double x = SMDEPTH(p, k);
        const double my = profrow::set_value(W.SMSETS, W.SMSETNPT, nsets, row.sety, x) * row.facy * f;
        if (plane) {
          // Added, not assigned, because several rows may cover the same pile.
          SMOVEY(p, k) += local ? my : my * lat2d;
          continue;
        }
        const double mz = profrow::set_value(W.SMSETS, W.SMSETNPT, nsets, row.setz, x) * row.facz * f;
        if (local) {
          SMOVEY(p, k) += my;
          SMOVEZ(p, k) += mz;
        } else {
          // The part along the pile axis is dropped.
          const profrow::Resolved m = profrow::resolve(t, my, mz);
          SMOVEY(p, k) += m.y;
          SMOVEZ(p, k) += m.z;
        }
      }
    });
  }
}

void SMOVEZERO() {
  auto& SMOVEY = PILEARR.SMOVEY;
  auto& SMOVEZ = PILEARR.SMOVEZ;
  const int NGROUP = GRPSCAL.NGROUP;
  assert(NGROUP <= wrkext::PILES);
  for (int p = 1; p <= NGROUP; ++p) {
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      SMOVEY(p, k) = 0.0;
      SMOVEZ(p, k) = 0.0;
    }
    // A pile that no later row reaches keeps 0 here, which marks its old SMDEPTH values as not in
    // use.
    PILEARR.NSMPTS(p) = 0;
  }
}

void SMOVESCALE(double& fac) {
  auto& SMOVEY = PILEARR.SMOVEY;
  auto& SMOVEZ = PILEARR.SMOVEZ;
  const int NGROUP = GRPSCAL.NGROUP;
  assert(NGROUP <= wrkext::PILES);
  for (int p = 1; p <= NGROUP; ++p) {
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      // Points past a pile's last node hold the zeros from SMOVEZERO, so scaling the full range
      // leaves them at zero for a finite fac.
      SMOVEY(p, k) *= fac;
      SMOVEZ(p, k) *= fac;
    }
  }
}

}  // namespace klova
