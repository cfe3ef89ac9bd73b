// capstfout.hpp - the stiffness matrices of a force-driven estimation, one
// per level, from the flexibility columns left in the point scratch.
#pragma once

#include "core/farray.hpp"

namespace klova {

// CAPSTFOUT(report, diag, nlev, ndof, ld, levels): at the last pass of a
// case with estimation option 1..10. For each level p the flexibility
// column of every degree of freedom j (record (j-1) x nlev + p of CAPPTSCR,
// an index and ndof values) forms the flexibility matrix, inverted in place
// into the stiffness matrix, reported on RESFILE and SUMFILE (values through
// CVOFORCE) and SHORTRES (internal values, the whole matrix), with the level
// line, and a warning naming the components not estimated (a column whose
// own value is exactly 1.0: the unit vector of a zero-load degree of
// freedom or of a failed solve; printed as 1.0 in either force unit).
// Three-column layout for ndof 3, six-column for any other.
//   report  ESTOUT1: anything but 1 returns at once, writing nothing
//   diag    ESTOUT2: 1 the diagonal terms only (flexibility kept diagonal)
//   nlev    levels of the series (ESTNLEV); ndof 3 or 6
//   ld      row room of the matrix storage (6; only 6 is accepted)
//   levels  ESTLEV: the factor printed for level p
// A singular flexibility matrix (a zero column, as a level of 0.0 gives)
// has no stiffness: its level line is followed by "WARNING : FLEXIBILITY
// MATRIX IS SINGULAR, NO STIFFNESS MATRIX AT THIS LEVEL" on RESFILE and
// SUMFILE, SHORTRES gets the failed-level line ("   -1   N:" ...) and no
// block. CAPPTSCR is closed on return; one with fewer records or values than
// the levels need ends the run through the file layer's error.
void CAPSTFOUT(const int& report, const int& diag, const int& nlev, const int& ndof, const int& ld,
               const FArray<double, E1<25>>& levels);

}  // namespace klova
