// unitconv.cpp - UNITCONV: the input's lengths, stresses, unit weights and
// section dimensions from the file's units to the internal units, in place,
// and the number of piles NGROUP.
#include <algorithm>

#include "input/readinp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/units.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// x := f(x), the one way every value below is converted.
template <class F>
void conv(double& x, F f) {
  x = f(x);
}

void cap_dimensions() {
  auto& G = GRPDATA;
  conv(G.CAPLENGTH, CVIDEPTH);
  conv(G.CAPWIDTH, CVIDEPTH);
  conv(G.CAPTHICK, CVIDEPTH);
  conv(G.CAPEQDIAM, CVIDEPTH);
}

// Coordinates of the concentrated loads and of the point of definition of
// each load case; Z only in the space analysis.
void load_case_coordinates(bool space) {
  auto& LCLOAD = LOADTAB.LCLOAD;
  auto& PTCOORD = LCASEAUX.PTCOORD;
  const int ncoord = space ? 3 : 2;
  for (int i = 1; i <= LCASETAB.NLCASE; ++i) {
    for (int j = 1; j <= LCASETAB.LCNLOAD(i); ++j)
      for (int k = 7; k < 7 + ncoord; ++k) conv(LCLOAD(i, j, k), CVIDEPTH);
    if (LCASEAUX.LCPTFLAG(i) > 0)
      for (int k = 1; k <= ncoord; ++k) conv(PTCOORD(i, k), CVIDEPTH);
  }
}

// Depths of the distributed-load and soil-movement sets (the values stay).
void set_depths() {
  auto& DLSETS = WRKARR.DLSETS;
  auto& SMSETS = WRKARR.SMSETS;
  for (int s = 1; s <= SOILMOVE.NDLSETS; ++s)
    for (int p = 1; p <= WRKARR.DLSETNPT(s); ++p) conv(DLSETS(s, p, 1), CVIDEPTH);
  for (int s = 1; s <= SOILMOVE.NSMSETS; ++s)
    for (int p = 1; p <= WRKARR.SMSETNPT(s); ++p) conv(SMSETS(s, p, 1), CVIDEPTH);
}

// NGROUP and the length columns of the arrangement table NDIM selects:
// plane spacing, X, Y, head-to-ground; space X, Y, Z, head-to-ground.
void arrangement(bool space) {
  auto& G = GRPSCAL;
  // A count of 0 or less means no pile (NGROUP + 1 is the cap entry).
  G.NGROUP = std::max(0, space ? G.NROWS3D : G.NROWS2D);
  if (space) {
    auto& GRPIN3R = PILEARR.GRPIN3R;
    for (int r = 1; r <= G.NGROUP; ++r)
      for (int k : {8, 9, 10, 14}) conv(GRPIN3R(r, k), CVIDEPTH);
  } else {
    auto& GRPIN2R = PILEARR.GRPIN2R;
    for (int r = 1; r <= G.NGROUP; ++r)
      for (int k : {2, 6, 7, 9}) conv(GRPIN2R(r, k), CVIDEPTH);
  }
}

void pile_properties() {
  auto& P = PROPIN;
  for (int p = 1; p <= P.NPROPIN; ++p) conv(P.PLENIN(p), CVIDEPTH);
  for (int p = 1; p <= P.NPROPIN; ++p)
    for (int s = 1; s <= P.NSECTIN(p); ++s) {
      conv(P.XTOPIN(p, s), CVIDEPTH);
      conv(P.XBOTIN(p, s), CVIDEPTH);
    }
}

// Every cross section, elastic ones included (their nonlinear fields hold
// zeros), and all 100 rebar and strand slots whatever the counts.
void cross_sections(bool space) {
  auto& P = PROPIN;
  for (int c = 1; c <= P.NCROSS; ++c) {
    // Section lengths: diameters, widths, depths, thicknesses; perimeters.
    for (int k = 1; k <= 8; ++k) {
      conv(P.CSTOP(c, k), CVISECLEN);
      conv(P.CSBOT(c, k), CVISECLEN);
    }
    conv(P.XSPERIM(c, 1), CVISECLEN);
    conv(P.XSPERIM(c, 2), CVISECLEN);
    // Area and second moments (Iy only in space).
    conv(P.CSTOP(c, 10), CVISECAREA);
    conv(P.CSBOT(c, 10), CVISECAREA);
    conv(P.CSTOP(c, 11), CVISECINER);
    conv(P.CSBOT(c, 11), CVISECINER);
    if (space) {
      conv(P.CSTOP(c, 12), CVISECINER);
      conv(P.CSBOT(c, 12), CVISECINER);
    }
    // Nonlinear items: the ten dimensions, the steel thickness.
    for (int k = 1; k <= 10; ++k) conv(P.XSNLDIM(c, k), CVISECLEN);
    conv(P.XSNLMAT(c, 1), CVISECLEN);
    // Rebar, transverse rebar and strand groups.
    conv(P.XSRBAREA(c), CVISECAREA);
    conv(P.XSTRAREA(c), CVISECAREA);
    conv(P.XSSTAREA(c), CVISECAREA);
    conv(P.XSRBDIAM(c), CVISECLEN);
    conv(P.XSRBCOVER(c), CVISECLEN);
    conv(P.XSTRDIAM(c), CVISECLEN);
    conv(P.XSTRSPAC(c), CVISECLEN);
    conv(P.XSSTDIAM(c), CVISECLEN);
    conv(P.XSSTCOVER(c), CVISECLEN);
    // Rebar and strand slots: area, Y, Z, diameter.
    for (int n = 1; n <= MAXREBAR; ++n) {
      conv(P.XSREBAR(c, n, 1), CVISECAREA);
      for (int k = 2; k <= 4; ++k) conv(P.XSREBAR(c, n, k), CVISECLEN);
    }
    for (int n = 1; n <= MAXSTRAND; ++n) {
      conv(P.XSSTRAND(c, n, 1), CVISECAREA);
      for (int k = 2; k <= 4; ++k) conv(P.XSSTRAND(c, n, k), CVISECLEN);
    }
  }
}

// Layer boundaries; per layer and parameter row the unit weight, the
// cohesion (not for vuggy limestone 6 and weak rock 9, where the slot holds
// the uniaxial compressive strength, kept as read), side friction and tip
// resistance.
void soil_layers() {
  auto& S = SOILINP;
  auto& SOILPAR = S.SOILPAR;
  for (int L = 1; L <= S.NLAYIN; ++L) {
    conv(S.XTIN(L), CVIDEPTH);
    conv(S.XBIN(L), CVIDEPTH);
  }
  for (int L = 1; L <= S.NLAYIN; ++L)
    for (int j = 1; j <= 2; ++j) {
      conv(SOILPAR(L, j, 1), CVIUNITWT);
      if (S.KSOILIN(L) != 6 && S.KSOILIN(L) != 9) conv(SOILPAR(L, j, 2), CVISTRESS);
      conv(SOILPAR(L, j, 8), CVISTRESS);
      conv(SOILPAR(L, j, 9), CVISTRESS);
    }
}

// Depths of the optional tables, each only when its switch is exactly 1.
void optional_tables() {
  if (RUNOPTS.PRNTPY == 1) {
    auto& R = PYREQUEST;
    for (int q = 1; q <= R.NPYREQ; ++q) conv(R.PYRQDEPTH(q), CVIDEPTH);
  }
  if (ANLFLAGS.KUSERPY == 1) {
    auto& P = PYCURVIN;
    for (int s = 1; s <= P.NPYSETS; ++s)
      for (int c = 1; c <= P.PYINCURV(s); ++c) conv(P.PYIDEPTH(s, c), CVIDEPTH);
  }
  if (PYMODTAB.PYMODFLAG == 1) {
    auto& T = PYMODTAB;
    for (int s = 1; s <= T.NPYMOD; ++s)
      for (int j = 1; j <= T.PYMNPTS(s); ++j) conv(T.PYMDEPTH(s, j), CVIDEPTH);
  }
  if (SOILMOVE.KMOVE == 1) {
    auto& S = SOILMOVE;
    for (int k = 1; k <= S.NMOVE; ++k) conv(S.SMVDEPTH(k), CVIDEPTH);
  }
}

}  // namespace

// Converts, once per reading and in place, every input value the file gives
// in the user's units of length (depths, coordinates, pile lengths: ft or m),
// stress (psf or kPa), unit weight (pcf or kN/m3) or section dimension (in or
// mm) to the internal units (in, lb; or m, kN), and sets NGROUP to the rows
// of the arrangement table NDIM selects (0 for a count of 0 or less). Forces,
// moduli, movements, curve points and factors stay as read. Each loop runs
// over the counts as read. A second call would convert everything again.
// code: the run's completion code, neither read nor changed.
void UNITCONV(int& /*code*/) {
  const bool space = ANLFLAGS.NDIM != 2;  // the plane analysis is NDIM = 2
  cap_dimensions();
  load_case_coordinates(space);
  set_depths();
  arrangement(space);
  pile_properties();
  cross_sections(space);
  soil_layers();
  optional_tables();
}

}  // namespace klova
