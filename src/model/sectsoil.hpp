// sectsoil.hpp - the pile-section table PILESECT and the analysis soil
// profile SOILLAYR: the two tables the depth lookups read along a pile.
//
// Both are filled once per run by the input echo (INPECHO, through the
// routines of echoprep.hpp) before the main loop, on the calling thread. The
// parallel pile loops read them and never write them: the closing slot of
// every property (section NSECT+1) is written here, once, so the lookups find
// it ready; the few words that later steps own are named in their comments.
// Every value is in internal units (inch and pound, or metre and kilonewton).
#pragma once

#include "core/farray.hpp"
#include "core/sp.hpp"

namespace klova {

inline constexpr int MAXPSLOT = 102;   // property slots of PILESECT: 50 input properties, the cap slot, spare
inline constexpr int MAXSSLOT = 20;    // section slots of a property: 19 sections and the closing slot
inline constexpr int MAXSLAYER = 40;   // layer slots of SOILLAYR (the input gives at most 20 layers)
inline constexpr int MAXSPOINT = 80;   // profile points of SOILLAYR (two per layer: top, bottom)

// Below this second moment of area (internal units: in^4, m^4) the analysis
// takes the solid circle's in place of the value given; the reader refuses
// a smaller Iz, and a smaller Iy in space, as it refuses 0.
inline constexpr double SOLID_BAR_BELOW = sp(1.0e-10f);  // 1.000000013351432e-10

// Below this diameter (internal units: in, m) the depth lookups take the
// last section's top diameter in its place (SECDIAM); the reader refuses a
// smaller section diameter as it refuses 0.
inline constexpr double LAST_DIAMETER_BELOW = sp(1.0e-5f);  // 9.999999747378752e-06

// Second moment of area used by the analysis (internal units): the input
// value, or the solid circle's 0.0491 D^4 when the input leaves it (below
// SOLID_BAR_BELOW).
inline double second_moment(double input, double diam) {
  if (input < SOLID_BAR_BELOW) {
    const double d2 = diam * diam;
    return sp(0.0491f) * (d2 * d2);  // pi/64 D^4, rounded as the engine has always used it
  }
  return input;
}

// Pile sections per property. Index p = 1..NPROPIN the input properties,
// p = NPROPIN+1 the pile-cap pseudo-property; s = 1..NSECT(p) the sections,
// s = NSECT(p)+1 the closing slot (XTOP = 1.2 x PLEN, EIZTOP/EIYTOP = the top
// rigidity of the last section, every other column 0). Written by the echo
// (start_section_table, number_section_mc_sets, fill_section_table); afterwards read-only except HINC.
// Read by the depth lookups inside the parallel pile loops.
struct PILESECT_t {
  template <class T>
  using PS = FArray<T, E1<MAXPSLOT>, E1<MAXSSLOT>>;  // (p, s), the property index fastest
  template <class T>
  using PP = FArray<T, E1<MAXPSLOT>>;                // (p)

  PS<double> XTOP;      // top of section s below the pile head (length); closing slot 1.2 x PLEN(p)
  PS<double> XBOT;      // bottom of section s below the pile head (length)
  PS<double> EIZTOP;    // E Iz at the section top (force x length^2)
  PS<double> EIYTOP;    // E Iy at the section top (force x length^2)
  PS<double> DIAMTOP;   // (equivalent) diameter at the top (length); cap slot: CAPWIDTH
  PS<double> AREATOP;   // cross-section area at the top (length^2)
  PS<double> PERIMTOP;  // perimeter at the top (length)
  PS<double> PERIMBOT;  // perimeter at the bottom (length)
  PS<double> IZTOP;     // second moment of area about z at the top (length^4); cap slot: CAPWIDTH (a length)
  PS<double> IYTOP;     // second moment of area about y at the top (length^4); cap slot: CAPWIDTH
  PS<double> GJTOP;     // torsional rigidity at the top (force x length^2)
  PS<double> MCAPTOP;   // moment capacity at the top: plane Mn, space resultant (force x length)
  PS<double> VCAPTOP;   // shear capacity at the top: plane Vn, space resultant (force)
  PS<double> EIZBOT;    // E Iz at the bottom
  PS<double> EIYBOT;    // E Iy at the bottom
  PS<double> DIAMBOT;   // diameter at the bottom (length); cap slot: CAPWIDTH
  PS<double> AREABOT;   // area at the bottom (length^2)
  PS<double> IZBOT;     // Iz at the bottom (length^4); cap slot: CAPWIDTH
  PS<double> IYBOT;     // Iy at the bottom (length^4); cap slot: CAPWIDTH
  PS<double> GJBOT;     // GJ at the bottom
  PS<double> HTZTOP;    // section height for the bending stress about z: nothing writes it, 0
  PS<double> HTYTOP;    // section height for the bending stress about y: nothing writes it, 0
  PS<int> ITAPER;       // taper flag of the section's cross section (non-zero: top and bottom differ)
  PS<double> MCAPBOT;   // moment capacity at the bottom (plane Mn, space resultant)
  PS<double> VCAPBOT;   // shear capacity at the bottom (plane Vn, space resultant)
  PS<double> MNZTOP;    // moment capacity about z at the top
  PS<double> VNYTOP;    // shear capacity along y at the top (space only)
  PS<double> MNYTOP;    // moment capacity about y at the top (space only)
  PS<double> VNZTOP;    // shear capacity Vn at the top
  PS<double> MNZBOT;    // moment capacity about z at the bottom
  PS<double> VNYBOT;    // shear capacity along y at the bottom (space only)
  PS<double> MNYBOT;    // moment capacity about y at the bottom (space only)
  PS<double> VNZBOT;    // shear capacity Vn at the bottom
  PS<int> IEIDXZ;       // moment-curvature set for bending about z (0: none)
  PS<int> IEIDXY;       // moment-curvature set for bending about y (0: none)
  PS<int> ISECXS;       // cross-section number of the section, 1..NCROSS (cap slot 0)
  PS<int> INONLIN;      // 1: nonlinear cross section with moment-curvature sets
  PS<double> EMODTOP;   // Young's modulus at the top (force / length^2)
  PS<double> EMODBOT;   // Young's modulus at the bottom
  PS<double> CURVZTOP;  // curvature at the moment capacity about z, Mn / EIZTOP (1 / length)
  PS<double> CURVZBOT;  // the same at the bottom
  PS<double> CURVYTOP;  // curvature at the moment capacity about y, MNYTOP / EIYTOP (space only)
  PS<double> CURVYBOT;  // the same at the bottom
  PS<int> IMNFLAG;      // above 0: elastic cross section with specified moment capacity
  PP<double> PLEN;      // pile length of property p (length); cap slot: CAPTHICK
  PP<double> HINC;      // increment length PLEN / NINC (written by the node set-up, not by the echo); also HINCPROP
  PP<int> NINC;         // increments (elements) along the pile, 1..200; cap slot: CAPNINC; also NINCPROP
  PP<int> NSECT;        // sections of property p, 0..19; cap slot: 1
  PP<int> IPTYPE;       // pile type: 1 driven pile, 2 drilled shaft; cap slot 0
};

// Analysis soil profile: one layer per input layer, two profile points per
// layer (k = 2L-1 its top, k = 2L its bottom). Written by the echo (build_soil_profile),
// except the words marked otherwise. Read by the depth lookups inside the
// parallel pile loops. The iteration limit of the single-pile analyses is
// GRPDATA.MAXITLLP (one copy of that word only).
struct SOILLAYR_t {
  using PL = FArray<double, E1<MAXSLAYER>>;  // per layer
  using PK = FArray<double, E1<MAXSPOINT>>;  // per profile point

  PL XT;          // X of the top of layer L (length); XT(1) the soil surface
  PL XB;          // X of the bottom of layer L (length)
  PK UNITWT;      // effective unit weight at point k (force / length^3)
  PK XSTRGTH;     // X of point k of the strength profiles (length)
  PK COHPRF;      // cohesion, q_u of rock or maximum stress transfer at point k (force / length^2)
  PK PHIPRF;      // friction angle at point k (rad)
  PK E50PRF;      // strain at 50% stress (krm of weak rock) at point k
  PK XUNITWT;     // X of point k of the unit-weight profile (length)
  PK TIPPRF;      // ultimate unit tip resistance at point k (force / length^2)
  PK JRQDPRF;     // J factor (RQD of weak rock) at point k
  PK FSIDEPRF;    // ultimate unit side friction at point k (force / length^2)
  PK KPYPRF;      // p-y subgrade modulus k at point k (force / length^3)
  PK ERPRF;       // rock mass modulus Er at point k (force / length^2)
  FArray<int, E1<MAXSLAYER>> LAYFIRST;  // first node per layer of the pile-length checks (their work entries)
  FArray<int, E1<MAXSLAYER>> LAYLAST;   // last node per layer of the pile-length checks
  FArray<int, E1<MAXSLAYER>> KSOIL;     // soil code of layer L, 1..14
  double AVGPASSPU = 0.0;  // cap passive-resistance value of the group solution (written by CAPPASV)
  int NPTSTR = 0;          // points of the strength profiles: 2 x NLAYER
  int NPTUWT = 0;          // points of the unit-weight profile: 2 x NLAYER
  int NLAYER = 0;          // layers of the profile, 0..20
  int NAXWORK = 0;         // points of the axial work tables AXGENWK1..4 (set with the generated axial curves)
};

inline PILESECT_t PILESECT{};
inline SOILLAYR_t SOILLAYR{};

}  // namespace klova
