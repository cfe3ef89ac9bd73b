// dload.cpp - DLOADCASE, DLOADCOMB, DLOADADD, DLOADAXIAL, DLOADZERO,
// DLOADSCALE (contracts in dload.hpp).
#include "group/dload.hpp"

#include <cassert>
#include <cmath>
#include <numbers>

#include "group/profrow.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// The piles the profiles cover: 1..NGROUP, which the reader keeps within the
// 2,500 piles of the profile arrays.
int profile_piles() {
  const int NGROUP = GRPSCAL.NGROUP;
  assert(NGROUP <= wrkext::PILES);
  return NGROUP;
}

// IDLAXIAL := 0 and the profiles cleared: the start of a case or combination.
void reset() {
  SOILMOVE.IDLAXIAL = 0;
  DLOADZERO();
}

}  // namespace

void DLOADCASE(int& icase) {
  reset();
  DLOADADD(icase, LCASEDBL.LCSCALE(icase));
}

void DLOADCOMB(int& icomb) {
  const auto& C = COMBTAB;
  reset();
  for (int i = 1; i <= C.CBNCASE(icomb); ++i) {
    int c = C.CBCASE(icomb, i);
    double f = LCASEDBL.LCSCALE(c) * C.CBFAC(icomb, i);
    DLOADADD(c, f);
  }
}

void DLOADADD(int& icase, double& fac) {
  // pi as the model preparation left it; nothing here reads it.
  GRPSCAL.PIVAL = std::numbers::pi;
  auto& DLDEPTH = PILEARR.DLDEPTH;
  auto& DLOADY = PILEARR.DLOADY;
  auto& DLOADZ = PILEARR.DLOADZ;
  auto& AXHEADLD = PILEARR.AXHEADLD;
  const auto& W = WRKARR;
  const int nsets = SOILMOVE.NDLSETS;
  const bool plane = ANLFLAGS.NDIM == 2;
  const bool axhead = LCASEAUX.DLAXHEAD(icase) == 1;
  const double f = fac;

  for (int r = 1; r <= LCASETAB.LCNDL(icase); ++r) {
    const profrow::Row row = profrow::dl_row(icase, r);
    const bool global = row.axis != 0;  // the model check admits only 0 and 1
    profrow::walk(row, [&](int p) {
      double h = 0.0;
      const int n = profrow::set_points(p, DLDEPTH, PILEARR.NDLPTS, h);
      double a[wrkext::PROF_POINTS + 1] = {};  // axial part at each point (global rows)
      const profrow::SpaceAxes t = plane || !global ? profrow::SpaceAxes{} : profrow::space_axes(p);
      const double b = PILEARR.BATANG(p);
      const double lat2d = std::sin(profrow::HALFPI - b);  // plane: lateral share of a load along Y
      const double ax2d = std::cos(profrow::HALFPI - b);   // plane: axial share
      for (int k = 1; k <= n; ++k) {
        const double x = DLDEPTH(p, k);
        const double qy = profrow::set_value(W.DLSETS, W.DLSETNPT, nsets, row.sety, x) * row.facy * f;
        if (plane) {
          if (global) {
            DLOADY(p, k) += qy * lat2d;
            a[k] = qy * ax2d;
          } else {
            DLOADY(p, k) += qy;
          }
          continue;
        }
        const double qz = profrow::set_value(W.DLSETS, W.DLSETNPT, nsets, row.setz, x) * row.facz * f;
        if (global) {
          const profrow::Resolved q = profrow::resolve(t, qy, qz);
          DLOADY(p, k) += q.y;
          DLOADZ(p, k) += q.z;
          a[k] = q.axial;
        } else {
          DLOADY(p, k) += qy;
          DLOADZ(p, k) += qz;
        }
      }
      // The axial part of a global row becomes a concentrated head load
      // (trapezoidal integral along the pile) or is dropped.
      if (global && axhead) {
        for (int k = 2; k <= n; ++k) AXHEADLD(p) += 0.5 * h * (a[k - 1] + a[k]);
        SOILMOVE.IDLAXIAL = 1;
      }
    });
  }
}

void DLOADAXIAL(Vec6& F) {
  GRPSCAL.PIVAL = std::numbers::pi;  // as DLOADADD
  const int NGROUP = GRPSCAL.NGROUP;
  if (SOILMOVE.IDLAXIAL < 1 || NGROUP < 1) return;
  const auto& A = PILEARR;
  const bool plane = ANLFLAGS.NDIM == 2;
  for (int p = 1; p <= NGROUP; ++p) {
    const double P = A.AXHEADLD(p);
    const double x = A.XHEAD(p), y = A.YHEAD(p);
    if (plane) {
      // Along the pile axis (cos b, sin b) in (X, Y); moment about Z. The
      // row's load acts on each of its NPILEROW piles, as their head forces
      // count that many times in the group force vector.
      const double b = A.BATANG(p);
      const double n = A.NPILEROW(p);
      const double fx = n * P * std::sin(profrow::HALFPI - b);
      const double fy = n * P * std::cos(profrow::HALFPI - b);
      F(1) += fx;
      F(2) += fy;
      F(6) += x * fy - y * fx;
      continue;
    }
    // Along the pile axis (sin B, cos B cos A, cos B sin A); moment r x f.
    const double sa = std::sin(A.ALPHA(p)), ca = std::cos(A.ALPHA(p));
    const double sb = std::sin(A.BETA(p)), cb = std::cos(A.BETA(p));
    const double fx = P * sb, fy = P * cb * ca, fz = P * cb * sa;
    const double z = A.ZHEAD(p);
    F(1) += fx;
    F(2) += fy;
    F(3) += fz;
    F(4) += y * fz - z * fy;
    F(5) += z * fx - x * fz;
    F(6) += x * fy - y * fx;
  }
}

void DLOADZERO() {
  auto& DLOADY = PILEARR.DLOADY;
  auto& DLOADZ = PILEARR.DLOADZ;
  const int n = profile_piles();
  for (int p = 1; p <= n; ++p) {
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      DLOADY(p, k) = 0.0;
      DLOADZ(p, k) = 0.0;
    }
    PILEARR.NDLPTS(p) = 0;
    PILEARR.AXHEADLD(p) = 0.0;
  }
}

void DLOADSCALE(double& fac) {
  auto& DLOADY = PILEARR.DLOADY;
  auto& DLOADZ = PILEARR.DLOADZ;
  const int n = profile_piles();
  for (int p = 1; p <= n; ++p) {
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      DLOADY(p, k) *= fac;
      DLOADZ(p, k) *= fac;
    }
  }
}

void dload_lateral_resultant(double& fy, double& fz) {
  const auto& A = PILEARR;
  fy = 0.0;
  fz = 0.0;
  const int n = profile_piles();
  for (int p = 1; p <= n; ++p) {
    const int m = A.NDLPTS(p);
    if (m < 2) continue;
    const profrow::SpaceAxes t = profrow::space_axes(p);
    // The global lateral load per length at point k.
    const auto global = [&](int k, double& gy, double& gz) {
      const double y = A.DLOADY(p, k), z = A.DLOADZ(p, k);
      const double U = y * t.ct - z * t.st;
      const double V = y * t.st + z * t.ct;
      gy = U * t.sb * t.ca - V * t.sa;
      gz = U * t.sb * t.sa + V * t.ca;
    };
    double y0 = 0.0, z0 = 0.0;
    global(1, y0, z0);
    for (int k = 2; k <= m; ++k) {
      double y1 = 0.0, z1 = 0.0;
      global(k, y1, z1);
      const double h = A.DLDEPTH(p, k) - A.DLDEPTH(p, k - 1);
      fy += 0.5 * h * (y0 + y1);
      fz += 0.5 * h * (z0 + z1);
      y0 = y1;
      z0 = z1;
    }
  }
}

}  // namespace klova
