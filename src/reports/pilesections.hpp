// pilesections.hpp - the two report sections of one pile that the plane and
// the space results writers share. They differ only in the number of
// pile-top values per half (3 in the plane: two displacements and the
// rotation, then two forces and the moment; 6 in space: three
// displacements and three rotations, then three forces and three moments),
// the stress following as value 2 half + 1 of the structure-axis row, and in
// the layout of the pile-top tables of the results report, which each writer
// hands in.
//
// Both run inside write_pile_results (pileregion.hpp) and only read the pile's copy
// and the shared model (IAXVAR, IRESCASE, NDIM, labels, conversions).
#pragma once

#include <functional>

#include "reports/envhead.hpp"
#include "reports/pileregion.hpp"

namespace klova {

// write_short_section(pc, half): section 0, the pile's lines of the short results
// (SHORTRES, internal values): "* PILE GROUP *" with the pile number; the
// global and the local pile-top lines, each 5 blanks, values 1..half
// (width 15, 8 digits, 2 blanks after each), 5 blanks, values
// half+1..2 half the same way, then the global stress (value 2 half + 1),
// WREOL; the laterally-loaded-pile heading and the COLSEL listing.
// half: 3 (plane) or 6 (space).
void write_short_section(const PileCopy& pc, const int& half);

// write_pushover_short_section(pc, half): section 0 of the pushover writers: the lines of
// write_short_section under their own headings ("(2X,'    * PILE GROUP *',I6)", the
// GLOBAL and LOCAL titles and "* EFFECTS FOR LATERALLY LOADED PILE *", each
// after 6 blanks).
void write_pushover_short_section(const PileCopy& pc, const int& half);

// The pile-top tables of one pile on the results report, writer-specific.
using PtopTables = std::function<void(const PileCopy&)>;

// write_report_section(call, pc, half, ptoptables): section 1: result scratch records
// 1 to 4 (write_displacement_record with values 1..half; write_reaction_record with values
// half+1..2 half and the global stress; the same in pile axes, again with the
// global stress); ptoptables(pc) when the call prints the pile-top tables;
// the along-pile table (heading, COLSET with the call's table flag and the
// pile's curve number, ROWLABEL to the results report, ARRAYWR at the
// call's node step) when the call prints it; PILEDEPWR, records 5 to 8,
// always.
void write_report_section(const EnvCall& call, const PileCopy& pc, const int& half,
                          const PtopTables& ptoptables);

}  // namespace klova
