// captabl.hpp - table L of the space analysis: the cap loads and the cap
// displacements at the origin, in the value layout of the file that
// receives it. The space solver writes it for every solve, the results
// writer of the space analysis for the envelopes; both call this routine.
#pragma once

#include "core/vec.hpp"

namespace klova {

// How the value lines of table L are laid out.
struct CapTablLayout {
  int lead = 0;        // blanks before the first value of a line
  int width = 18;      // columns per value (WRREALG width)
  int digits = 5;      // significant digits per value
  int trail = 0;       // blanks after each value
  bool brief = false;  // short-results form: two captions, six values a line, values as stored
};

// The layouts in use.
inline constexpr CapTablLayout CAPTABL_SOLVE{5, 19, 5, 0, false};   // solver: results and summary reports
inline constexpr CapTablLayout CAPTABL_ENVRES{8, 18, 5, 0, false};  // envelope: results report
inline constexpr CapTablLayout CAPTABL_ENVSUM{5, 19, 4, 0, false};  // envelope: summary report
inline constexpr CapTablLayout CAPTABL_SHORT{0, 18, 8, 5, true};    // short results (both)

// write_cap_origin_blocks(unit, layout, load, disp): the origin blocks of table L to `unit`
// (the "* TABLE L *" heading is the caller's, since a point-of-definition
// table may stand between it and these blocks).
//   load  the six cap loads at the origin (forces X, Y, Z, moments about X,
//         Y, Z) in internal units;
//   disp  the six cap displacements at the origin (translations in inches
//         or metres, rotations in radians).
// Long form (brief false), every caption line followed by one value line of
// `lead` blanks and three values:
//   //5X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"
//   //11X,"VERT. LOAD,",F4,4X,"HOR. LOAD Y,",F4,3X,"HOR. LOAD Z,",F4   loads 1..3 (CVOFORCE)
//   /10X,"MOMENT X ,",M,4X,"MOMENT Y,",M,4X,"MOMENT Z,",M              loads 4..6 (CVOFORCE)
//   //5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT ORIGIN *"
//   //10X,"  VERTICAL ,",L2,6X,"HORIZONTAL Y,",L2,5X,"HORIZONTAL Z,",L2  disp 1..3
//   /10X,"ANGLE ROT. X,",R3,4X,"ANGLE ROT. Y,",R3,4X,"ANGLE ROT. Z,",R3   disp 4..6
// with F4 the printed force label, M the 3-character force label, "-" and
// the 2-character length label, L2 the length label and R3 "RAD".
// Short form (brief true), values as stored, each followed by `trail`
// blanks: "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", the six loads,
// "* DISPLACEMENT OF PILE CAP AT ORIGIN *", the six displacements.
void write_cap_origin_blocks(const int& unit, const CapTablLayout& layout, const Vec6& load,
                             const Vec6& disp);

}  // namespace klova
