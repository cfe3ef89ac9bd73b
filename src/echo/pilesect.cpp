// pilesect.cpp - the pile-section table PILESECT: start_section_table, number_section_mc_sets,
// fill_section_table (contracts in echoprep.hpp).
//
// The table is filled in three steps around the echo tables that print it:
// the counts and section depths before TABLE E, the moduli and the
// moment-curvature set numbers after its section rows, the derived section
// quantities after the cross-section tables. The last step also writes every
// closing slot, so that the depth lookups, which run on many threads, only
// read the table.
#include <algorithm>
#include <cmath>

#include "core/sp.hpp"
#include "echo/echoprep.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"

namespace klova {

namespace {

// Sections of slot p as a loop bound: a negative count read from the input
// means no section.
int nsect_of(int p) { return std::max(PILESECT.NSECT(p), 0); }

// The reader accepts only cross-section numbers 1..NCROSS; anything else
// (a table built without the reader) is skipped rather than read outside
// the cross-section storage.
bool stored_xs(int c) { return c >= 1 && c <= std::min(PROPIN.NCROSS, MAXCROSS); }

// Clears every per-section column of slot (p, s).
void clear_section(int p, int s) {
  auto& T = PILESECT;
  for (auto* a : {&T.XTOP, &T.XBOT, &T.EIZTOP, &T.EIYTOP, &T.DIAMTOP, &T.AREATOP, &T.PERIMTOP, &T.PERIMBOT,
                  &T.IZTOP, &T.IYTOP, &T.GJTOP, &T.MCAPTOP, &T.VCAPTOP, &T.EIZBOT, &T.EIYBOT, &T.DIAMBOT,
                  &T.AREABOT, &T.IZBOT, &T.IYBOT, &T.GJBOT, &T.HTZTOP, &T.HTYTOP, &T.MCAPBOT, &T.VCAPBOT,
                  &T.MNZTOP, &T.VNYTOP, &T.MNYTOP, &T.VNZTOP, &T.MNZBOT, &T.VNYBOT, &T.MNYBOT, &T.VNZBOT,
                  &T.EMODTOP, &T.EMODBOT, &T.CURVZTOP, &T.CURVZBOT, &T.CURVYTOP, &T.CURVYBOT})
    (*a)(p, s) = 0.0;
  for (auto* a : {&T.ITAPER, &T.IEIDXZ, &T.IEIDXY, &T.ISECXS, &T.INONLIN, &T.IMNFLAG}) (*a)(p, s) = 0;
}

}  // namespace

// start_section_table: see echoprep.hpp.
void start_section_table() {
  const auto& P = PROPIN;
  auto& T = PILESECT;
  const int nprop = std::max(P.NPROPIN, 0);

  // 1-2. The input properties: counts and the sections along the pile.
  for (int p = 1; p <= nprop; ++p) {
    T.NSECT(p) = std::max(P.NSECTIN(p), 0);
    T.NINC(p) = P.NINCIN(p);
    T.PLEN(p) = P.PLENIN(p);
    T.IPTYPE(p) = P.IPTYPEIN(p);
    for (int s = 1; s <= T.NSECT(p); ++s) {
      T.ISECXS(p, s) = P.IXSIN(p, s);
      T.XTOP(p, s) = P.XTOPIN(p, s);
      T.XBOT(p, s) = P.XBOTIN(p, s);
      T.EMODTOP(p, s) = 0.0;
      T.EMODBOT(p, s) = 0.0;
      T.IEIDXZ(p, s) = 0;
      T.IEIDXY(p, s) = 0;
    }
  }

  // 3. The pile-cap pseudo-property: one section through the cap thickness,
  // the cap width as its diameter and (kept as the analysis expects it) as
  // its four second-moment entries; every other column 0.
  const int pc = nprop + 1;
  const auto& G = GRPDATA;
  clear_section(pc, 1);
  clear_section(pc, 2);
  T.NSECT(pc) = 1;
  T.NINC(pc) = CAPOPTS.CAPNINC;
  T.PLEN(pc) = G.CAPTHICK;
  T.IPTYPE(pc) = 0;
  T.XTOP(pc, 1) = 0.0;
  T.XBOT(pc, 1) = G.CAPTHICK;
  T.DIAMTOP(pc, 1) = T.DIAMBOT(pc, 1) = G.CAPWIDTH;
  T.IZTOP(pc, 1) = T.IYTOP(pc, 1) = T.IZBOT(pc, 1) = T.IYBOT(pc, 1) = G.CAPWIDTH;
}

// number_section_mc_sets: see echoprep.hpp.
void number_section_mc_sets() {
  auto& P = PROPIN;
  auto& T = PILESECT;
  const bool space = ANLFLAGS.NDIM != 2;

  // The sets of the nonlinear cross sections follow the user sets, in
  // cross-section order: about z, then (space) about y. A user-defined-EI
  // section (type 10) names user sets and keeps its input numbers.
  int counter = MCURVIN.NMCUSER;
  for (int c = 1; c <= P.NCROSS; ++c) {
    if (P.XSNONLIN(c) == 0 || P.XSNLTYPE(c) == 10) continue;
    P.XSMCZ(c) = ++counter;
    if (space) P.XSMCY(c) = ++counter;
  }

  // Each section takes the modulus of its cross section and, when that is
  // nonlinear, its set numbers.
  for (int p = 1; p <= std::max(P.NPROPIN, 0); ++p)
    for (int s = 1; s <= nsect_of(p); ++s) {
      const int c = T.ISECXS(p, s);
      if (!stored_xs(c)) continue;
      T.EMODTOP(p, s) = P.CSTOP(c, 17);
      T.EMODBOT(p, s) = P.CSBOT(c, 17);
      if (P.XSNONLIN(c) != 0) {
        T.IEIDXZ(p, s) = P.XSMCZ(c);
        T.IEIDXY(p, s) = P.XSMCY(c);
      }
    }
}

// fill_section_table: see echoprep.hpp.
void fill_section_table() {
  const auto& P = PROPIN;
  auto& T = PILESECT;
  const bool space = ANLFLAGS.NDIM != 2;
  const int nprop = std::max(P.NPROPIN, 0);

  for (int p = 1; p <= nprop; ++p)
    for (int s = 1; s <= nsect_of(p); ++s) {
      const int c = T.ISECXS(p, s);
      if (!stored_xs(c)) continue;
      // 1. Flags of the cross section.
      T.ITAPER(p, s) = P.XSTAPER(c);
      T.INONLIN(p, s) = P.XSNONLIN(c);
      T.IMNFLAG(p, s) = P.XSMNFLAG(c);
      // 2. Plain copies, top and bottom.
      T.GJTOP(p, s) = P.CSTOP(c, 14);
      T.GJBOT(p, s) = P.CSBOT(c, 14);
      T.AREATOP(p, s) = P.CSTOP(c, 10);
      T.AREABOT(p, s) = P.CSBOT(c, 10);
      T.PERIMTOP(p, s) = P.XSPERIM(c, 1);
      T.PERIMBOT(p, s) = P.XSPERIM(c, 2);
      T.DIAMTOP(p, s) = P.CSTOP(c, 1);
      T.DIAMBOT(p, s) = P.CSBOT(c, 1);
      T.MNZTOP(p, s) = P.CSTOP(c, 15);
      T.MNZBOT(p, s) = P.CSBOT(c, 15);
      T.VNZTOP(p, s) = P.CSTOP(c, 16);
      T.VNZBOT(p, s) = P.CSBOT(c, 16);
      // 3. Capacities: plane about z; space the resultants of both axes.
      if (!space) {
        T.MCAPTOP(p, s) = P.CSTOP(c, 15);
        T.MCAPBOT(p, s) = P.CSBOT(c, 15);
        T.VCAPTOP(p, s) = P.CSTOP(c, 16);
        T.VCAPBOT(p, s) = P.CSBOT(c, 16);
      } else {
        T.MNYTOP(p, s) = P.XSMNY(c, 1);
        T.MNYBOT(p, s) = P.XSMNY(c, 2);
        T.VNYTOP(p, s) = P.XSVNY(c, 1);
        T.VNYBOT(p, s) = P.XSVNY(c, 2);
        // M = sqrt(Mz^2 + My^2), V = sqrt(Vz^2 + Vy^2)
        T.MCAPTOP(p, s) = std::sqrt(P.CSTOP(c, 15) * P.CSTOP(c, 15) + P.XSMNY(c, 1) * P.XSMNY(c, 1));
        T.VCAPTOP(p, s) = std::sqrt(P.CSTOP(c, 16) * P.CSTOP(c, 16) + P.XSVNY(c, 1) * P.XSVNY(c, 1));
        T.MCAPBOT(p, s) = std::sqrt(P.CSBOT(c, 15) * P.CSBOT(c, 15) + P.XSMNY(c, 2) * P.XSMNY(c, 2));
        T.VCAPBOT(p, s) = std::sqrt(P.CSBOT(c, 16) * P.CSBOT(c, 16) + P.XSVNY(c, 2) * P.XSVNY(c, 2));
      }
      // 4. Second moments, from the diameter when the input gives none.
      T.IZTOP(p, s) = second_moment(P.CSTOP(c, 11), T.DIAMTOP(p, s));
      T.IYTOP(p, s) = second_moment(P.CSTOP(c, 12), T.DIAMTOP(p, s));
      T.IZBOT(p, s) = second_moment(P.CSBOT(c, 11), T.DIAMBOT(p, s));
      T.IYBOT(p, s) = second_moment(P.CSBOT(c, 12), T.DIAMBOT(p, s));
      // 5. Rigidities E I.
      T.EIZTOP(p, s) = T.IZTOP(p, s) * T.EMODTOP(p, s);
      T.EIYTOP(p, s) = T.EMODTOP(p, s) * T.IYTOP(p, s);
      T.EIZBOT(p, s) = T.IZBOT(p, s) * T.EMODBOT(p, s);
      T.EIYBOT(p, s) = T.EMODBOT(p, s) * T.IYBOT(p, s);
      // 6. Curvature at the specified moment capacity, Mn / (E I): Mn about z
      // itself (not the resultant). A zero rigidity has no such curvature:
      // the column is left as it is rather than filled with an infinity.
      if (T.IMNFLAG(p, s) > 0) {
        if (T.EIZTOP(p, s) != 0.0) T.CURVZTOP(p, s) = P.CSTOP(c, 15) / T.EIZTOP(p, s);
        if (T.EIZBOT(p, s) != 0.0) T.CURVZBOT(p, s) = P.CSBOT(c, 15) / T.EIZBOT(p, s);
        if (space) {
          if (T.EIYTOP(p, s) != 0.0) T.CURVYTOP(p, s) = T.MNYTOP(p, s) / T.EIYTOP(p, s);
          if (T.EIYBOT(p, s) != 0.0) T.CURVYBOT(p, s) = T.MNYBOT(p, s) / T.EIYBOT(p, s);
        }
      }
    }

  // The cap slot: its second-moment entries hold the cap width; its
  // rigidities stay 0.
  const int pc = nprop + 1;
  const double capw = GRPDATA.CAPWIDTH;
  for (int s = 1; s <= nsect_of(pc); ++s)
    T.IZTOP(pc, s) = T.IYTOP(pc, s) = T.IZBOT(pc, s) = T.IYBOT(pc, s) = capw;

  // Closing slots, written once here for every property and the cap: the
  // closing depth 1.2 x PLEN and the top rigidities of the last section,
  // which the depth lookups expect to find there.
  for (int p = 1; p <= pc; ++p) {
    const int n = nsect_of(p);
    T.XTOP(p, n + 1) = sp(1.2f) * T.PLEN(p);
    if (n >= 1) {
      T.EIZTOP(p, n + 1) = T.EIZTOP(p, n);
      T.EIYTOP(p, n + 1) = T.EIYTOP(p, n);
    }
  }
}

}  // namespace klova
