// soilprof.cpp - the analysis soil profile SOILLAYR and the frame of TABLE F:
// build_soil_profile, write_soil_table (contracts in echoprep.hpp).
#include <algorithm>
#include <numbers>
#include <string_view>

#include "core/sp.hpp"
#include "echo/echoprep.hpp"
#include "echo/soilparln.hpp"
#include "echo/soilzerochk.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// Parameters of an input row (SOILPAR(L, j, k)).
enum SoilParam : int { PUWT = 1, PCOH, PPHI, PKPY, PER, PE50, PJ, PFSIDE, PTIP };

// Which of cohesion, friction angle, k, Er, e50 and J a soil code does not
// use: those are stored as 0 in the profile.
struct Unused {
  bool coh, phi, k, er, e50, j;
};
Unused unused_by(int code) {
  switch (code) {
    case 1:   // soft clay
    case 3:   // stiff clay without free water
      return {false, true, true, true, false, true};
    case 2:   // stiff clay with free water
    case 10:  // stiff clay without free water, initial k
      return {false, true, false, true, false, true};
    case 4:  // sand
    case 8:  // API sand
      return {true, false, false, true, true, true};
    case 5:   // user-defined p-y curves
    case 11:  // liquefied sand
      return {true, true, true, true, true, true};
    case 6:  // vuggy limestone (e50 set apart)
      return {false, true, true, true, false, true};
    case 7:  // silt
      return {false, false, false, true, false, true};
    case 9:  // weak rock
      return {false, true, true, false, false, false};
    case 13:  // soft clay with user J
      return {false, true, true, true, false, false};
    case 14:  // modified soft clay with initial k
      return {false, true, false, true, false, false};
    default:  // 12 elastic subgrade, and any other code: every value kept
      return {false, false, false, false, false, false};
  }
}

// The soil-type line of a layer; a code without one writes nothing.
void soil_type_line(int unit, int L) {
  const auto& S = SOILLAYR;
  switch (S.KSOIL(L)) {
    case 1: write(unit, "(9X,'THE SOIL IS A SOFT CLAY')"); return;
    case 2: write(unit, "(9X,'THE SOIL IS A STIFF CLAY WITH FREE WATER')"); return;
    case 3: write(unit, "(9X,'THE SOIL IS A STIFF CLAY WITHOUT FREE WATER')"); return;
    case 4: write(unit, "(9X,'THE SOIL IS A SAND')"); return;
    case 5: write(unit, "(9X,'THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER')"); return;
    case 6: write(unit, "(9X,'THE LAYER IS A VUGGY LIMESTONE')"); return;
    case 7: write(unit, "(9X,'THE SOIL IS A SILT')"); return;
    case 8: write(unit, "(9X,'THE SOIL IS A SAND USING API CRITERIA')"); return;
    case 9: write(unit, "(9X,'THE LAYER IS A WEAK ROCK')"); return;
    case 10:
      write(unit, "(9X,'THE SOIL IS A STIFF CLAY WITHOUT FREE WATER,',' USING INITIAL K VALUE')");
      return;
    case 11: write(unit, "(9X,'THE SOIL IS A LIQUEFIED SAND')"); return;
    case 12:
      // With a maximum stress transfer at either end of the layer.
      if (S.COHPRF(2 * L - 1) > 0.0 || S.COHPRF(2 * L) > 0.0)
        write(unit, "(9X,'THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS',' TRANSFER')");
      else
        write(unit, "(9X,'THE SOIL IS AN ELASTIC SUBGRADE')");
      return;
    case 13: write(unit, "(9X,'THE SOIL IS A SOFT CLAY WITH USER DEFINED J')"); return;
    case 14: write(unit, "(9X,'THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE')"); return;
    default: return;
  }
}

// Property of pile i when it names a stored property slot, else 0.
int prop_of(int i) {
  const int p = PILEARR.IPILEPROP(i);
  return p >= 1 && p <= MAXPSLOT ? p : 0;
}

}  // namespace

// any_pile_of_type: see echoprep.hpp.
int any_pile_of_type(const int& t) {
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    const int p = prop_of(i);
    if (p != 0 && PILESECT.IPTYPE(p) == t) return 1;
  }
  return 0;
}

// any_tip_in_layer: see echoprep.hpp.
int any_tip_in_layer(const int& L) {
  const auto& S = SOILLAYR;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    const int p = prop_of(i);
    if (p == 0) continue;
    const double tip = PILEARR.XHEAD(i) + PILESECT.PLEN(p);
    if (tip >= S.XT(L) && tip <= S.XB(L)) return 1;
  }
  return 0;
}

// build_soil_profile: see echoprep.hpp.
void build_soil_profile() {
  const auto& I = SOILINP;
  auto& S = SOILLAYR;
  const auto& SOILPAR = I.SOILPAR;

  // 1. Layers; a negative count read from the input means none.
  S.NLAYER = std::max(I.NLAYIN, 0);
  for (int L = 1; L <= S.NLAYER; ++L) {
    S.KSOIL(L) = I.KSOILIN(L);
    S.XT(L) = I.XTIN(L);
    S.XB(L) = I.XBIN(L);
  }

  // 2. The cap entry: from the top of the cap down to the soil surface.
  const int cap = GRPSCAL.NGROUP + 1;
  PILEARR.GROUNDREL(cap) = S.XT(1) - PILEARR.XHEAD(cap);

  // 3-4. Two points per layer, its top (k = 2L-1) and its bottom (k = 2L),
  // each from its own parameter row.
  S.NPTSTR = S.NPTUWT = 2 * S.NLAYER;
  for (int L = 1; L <= S.NLAYER; ++L) {
    const Unused u = unused_by(S.KSOIL(L));
    for (int j = 1; j <= 2; ++j) {
      const int k = 2 * (L - 1) + j;
      const double x = j == 1 ? S.XT(L) : S.XB(L);
      S.XUNITWT(k) = x;
      S.XSTRGTH(k) = x;
      S.UNITWT(k) = SOILPAR(L, j, PUWT);
      S.FSIDEPRF(k) = SOILPAR(L, j, PFSIDE);
      S.TIPPRF(k) = SOILPAR(L, j, PTIP);
      S.COHPRF(k) = u.coh ? 0.0 : SOILPAR(L, j, PCOH);
      // degrees -> radians: phi x pi / 180
      S.PHIPRF(k) = u.phi ? 0.0 : SOILPAR(L, j, PPHI) * std::numbers::pi / 180.0;
      S.KPYPRF(k) = u.k ? 0.0 : SOILPAR(L, j, PKPY);
      S.ERPRF(k) = u.er ? 0.0 : SOILPAR(L, j, PER);
      S.E50PRF(k) = u.e50 ? 0.0 : SOILPAR(L, j, PE50);
      S.JRQDPRF(k) = u.j ? 0.0 : SOILPAR(L, j, PJ);
      // Vuggy limestone: a fixed strain whatever the input holds.
      if (S.KSOIL(L) == 6) S.E50PRF(k) = sp(0.0005f);
    }
  }
}

// write_soil_table: see echoprep.hpp.
void write_soil_table(const int& unit, int& code) {
  auto& S = SOILLAYR;
  const auto& LB = ULABELS;

  write(unit, "(///5X,'* TABLE F *   SOIL DATA')");
  if (S.NLAYER == 0) {
    write(unit, "(/5X,'  NO SOIL LAYERS DEFINED')");
    return;
  }

  // What the parameter lines need: pile types present, counters of the
  // marked estimates (E, K, C, P, S, R, T).
  const int idriven = any_pile_of_type(1);
  const int idrilled = any_pile_of_type(2);
  FArray<int, E1<7>> marks;

  write(unit, "(//5X,'SOILS INFORMATION')");
  write(unit, "(/8X,' GROUND SURFACE          =',\\)");
  WRREALG(unit, 13, 5, CVODEPTH(S.XT(1)));
  write(unit, "(' ',A3)", {LB.ULDEPTH3.view()});
  // One digit up to 9 layers; two from 10 on, so the count stays readable.
  if (S.NLAYER <= 9)
    write(unit, "(/9X,I1,' LAYER(S) OF SOIL')", {S.NLAYER});
  else
    write(unit, "(/9X,I2,' LAYER(S) OF SOIL')", {S.NLAYER});

  const std::string_view three1 = LB.ULTHREE.view().substr(0, 1);
  for (int L = 1; L <= S.NLAYER; ++L) {
    GRPSCAL.NGROUP = ANLFLAGS.NDIM == 2 ? GRPSCAL.NROWS2D : GRPSCAL.NROWS3D;
    const int itip = any_tip_in_layer(L);

    write(unit, "(/9X,'LAYER',I3)", {L});
    soil_type_line(unit, L);
    write(unit, "(9X,'                              ',15X,' TOP OF LAYER    BOTTOM OF LAYER ')");

    write(unit, "(8X,' X COORDINATE                  ',\\)");
    write(unit, "(7X,'(',A2,') ',\\)", {LB.ULDEPTH2.view()});
    WRREALG(unit, 14, 5, CVODEPTH(S.XT(L)));
    WRBLANKS(unit, 4);
    WRREALG(unit, 14, 5, CVODEPTH(S.XB(L)));
    WREOL(unit);

    write(unit, "(8X,' EFFECTIVE UNIT WEIGHT         ',\\)");
    write(unit, "('(',A3,A1,A2,A2,A1,') ',\\)",
          {LB.ULFOROUT3.view(), LB.ULSLASH.view(), LB.ULDEPTH2.view(), LB.ULPOW.view(), three1});
    WRREALG(unit, 14, 5, CVOFORCE(CVOUNITWT(S.UNITWT(2 * L - 1))));
    WRBLANKS(unit, 4);
    WRREALG(unit, 14, 5, CVOFORCE(CVOUNITWT(S.UNITWT(2 * L))));
    WREOL(unit);

    write_soil_parameter_lines(unit, L, idriven, idrilled, itip, marks, code);
    if (code != 0) return;
    warn_zero_rows(unit, L, itip);
  }

  // Notes on the marks printed.
  bool any = false;
  for (int m = MARK_E; m <= MARK_T; ++m) any = any || marks(m) > 0;
  if (!any) return;
  write(unit, "(/5X,'  Notes :  Program estimated values for listed parameters'/5X,"
              "'           if zero input values were entered:')");
  constexpr std::string_view kNote[] = {
      "(5X,'           (E) STRAIN AT 50% STRESS')",
      "(5X,'           (K) P-Y SUBGRADE MODULUS for Static Loading')",
      "(5X,'           (C) P-Y SUBGRADE MODULUS for Cyclic Loading')",
      "(5X,'           (P) ULTIMATE UNIT SIDE FRICTION for ','Driven Piles')",
      "(5X,'           (S) ULTIMATE UNIT SIDE FRICTION for ','Drilled Shafts')",
      "(5X,'           (R) ULTIMATE UNIT TIP RESISTANCE for ','Driven Piles')",
      "(5X,'           (T) ULTIMATE UNIT TIP RESISTANCE for ','Drilled Shafts')"};
  for (int m = MARK_E; m <= MARK_T; ++m)
    if (marks(m) > 0) write(unit, kNote[m - 1]);
}

}  // namespace klova
