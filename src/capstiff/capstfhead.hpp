// capstfhead.hpp - the heading and units legend of a target-deflection
// stiffness estimation, and the stiffness-unit rows that the stiffness
// reports share.
#pragma once

namespace klova {

// CAPSTFHEAD(basis, ndim): the heading "* PILE CAP STIFFNESS ESTIMATION *"
// to RESFILE, SUMFILE (after two empty lines), SHORTRES and RUNLOG (after
// one, flushed); the basis line ("- BASED ON TOTAL APPLIED LOAD  " for
// basis 0, "- BASED ON TARGET DEFLECTION   " for any other value), the
// "UNITS, LOAD AND DISP" legend (load and displacement rows) to RESFILE,
// then SUMFILE; and the "UNITS, STIFFNESS" block to RESFILE, then SUMFILE.
//   basis  the case's estimation basis L(m+1), read
//   ndim   2 plane (3 components), any other value space (6)
// Labels: force ULFOROUT3 (follows the kips switch), length ULLEN2.
void CAPSTFHEAD(const int& basis, const int& ndim);

// The column line of a stiffness table on `unit`: 2 blanks, "  DOF", then
// for j = 1..n the number j in 11 columns and 4 blanks.
void stiffness_dof_line(int unit, int n);

// The unit rows of a stiffness matrix on `unit`, one per degree of freedom
// i = 1..3 (ndim 2) or 1..6: the unit of each term (i, j), force of i per
// displacement or rotation of j (2 blanks, i in 5 columns, 3 blanks, then
// the units).
void stiffness_unit_rows(int unit, int ndim);

}  // namespace klova
