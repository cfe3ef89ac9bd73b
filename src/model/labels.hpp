// labels.hpp - unit labels and the column labels of the along-pile tables.
//
// The widths are part of the report layouts: the labels are written with A
// edit descriptors of exactly these widths, so leading blanks belong to the
// texts. Composite units are consecutive labels: ULFOROUT3 ULDASH ULLEN2 is a
// moment ("LBS-IN", "KIP-IN", " KN- M"), ULFOR3 ULSLASH ULLEN2 a force per
// length.
//
// Both blocks are written once per run by the input reader (UNITLAB, then
// COLHEAD, right after the control line), before any parallel region; the
// report writers read them, also inside the parallel report sections. They
// keep their texts between runs; every run overwrites all of them.
#pragma once

#include "core/farray.hpp"
#include "core/fstr.hpp"

namespace klova {

// Unit labels, set by UNITLAB. Values for US / SI / the open system.
struct ULABELS_t {
  FStr<3> ULLEN3;     // internal length: " IN", "  M", "  L"
  FStr<4> ULFOR4;     // internal force: " LBS", "  KN", "   F"
  FStr<2> ULLEN2;     // internal length: "IN", " M", " L"
  FStr<3> ULFOR3;     // internal force: "LBS", " KN", "  F"
  FStr<1> ULSLASH;    // "/"
  FStr<1> ULDASH;     // "-"
  FStr<2> ULPOW;      // "**"
  FStr<1> ULTWO;      // "2"
  FStr<3> ULTHREE;    // "3  "
  FStr<1> ULFOUR;     // "4"
  FStr<3> ULRAD;      // "RAD"
  FStr<3> ULDEG;      // "DEG"
  FStr<1> ULCARET;    // "^"
  FStr<5> ULSTRESS;   // stress: " PSI ", " KPA ", "F/L^2"
  FStr<1> ULBLANK;    // flag marker: " "
  FStr<1> ULSTAR;     // flag marker: "*"
  FStr<3> ULDEPTH3;   // printed depth: " FT", "  M", "  L"
  FStr<3> ULSEC3;     // printed section dimension: " IN", " MM", "  L"
  FStr<2> ULDEPTH2;   // printed depth: "FT", " M", " L"
  FStr<2> ULSEC2;     // printed section dimension: "IN", "MM", " L"
  FStr<4> ULFOROUT4;  // printed force: "KIPS" (IFORCEK = 1) or " LBS", "  KN", "   F"
  FStr<3> ULFOROUT3;  // printed force: "KIP" (IFORCEK = 1) or "LBS", " KN", "  F"
};

// Column labels of the along-pile result tables, set by COLHEAD. One entry
// per node quantity of the per-pile result arrays (index 1..29).
struct COLLABEL_t {
  FArray<FStr<10>, E1<29>> COLLAB1;  // first heading line
  FArray<FStr<10>, E1<29>> COLLAB2;  // second heading line
  FArray<FStr<10>, E1<29>> COLLAB3;  // unit line (blank for quantities without a unit)
  FStr<10> XLAB10;                   // "     x    "
  FStr<10> BLANK10;                  // ten blanks
  FStr<10> XUNIT10;                  // depth unit: 4 blanks, ULDEPTH2, 4 blanks
  FStr<10> RULE10;                   // ten asterisks
  FStr<6> PILELAB6;                  // " PILE "
  FStr<6> BLANK6;                    // six blanks
  FStr<6> XLAB6;                     // " x(" ULLEN2 ")"
  FStr<6> RULE6;                     // six asterisks
};

inline ULABELS_t ULABELS{};
inline COLLABEL_t COLLABEL{};

// Sets every label of ULABELS for the unit system. code: 1 US customary, -1
// SI, 0 (or any other value) the open system; the caller maps IUNSYS 1, 2,
// other to 1, -1, 0. forcek: IFORCEK; 1 selects kips for the printed force
// labels of the US system, no effect otherwise.
void UNITLAB(const int& code, const int& forcek);

// Sets COLLABEL for the analysis dimension: ndim (NDIM) 3 the space lists,
// any other value the plane lists, whose columns without a plane quantity
// stay blank in all three lines. Reads ULABELS: runs after UNITLAB.
void COLHEAD(const int& ndim);

}  // namespace klova
