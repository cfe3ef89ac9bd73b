// capstfdof.hpp - the heading of one driven degree of freedom of a
// force-driven stiffness estimation, and the records of a degree of freedom
// that carries no load.
#pragma once

#include "core/vec.hpp"

namespace klova {

// CAPSTFDOF(d, ndim, nlev, ndof, F, skip): the heading of degree of freedom
// d to RESFILE and SUMFILE ("DOF   : d (FORCE X)" .. after an empty line)
// and SHORTRES ("CAP FLEX., d, FORCE X" ..); in the plane d = 3 is the
// moment about Z, in space the force Z. No heading line for d outside 1..6
// (the empty lines still come).
// When |F(d)| is below 1.0E-12 (single precision) d is not estimated: the
// notice "DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO" to RESFILE
// and SUMFILE, for each level i = 1..nlev the status heading and status 5
// to STATFILE, then for each level a not-estimated record (index i, the
// unit vector of d over ndof values) to CAPPTSCR and a row with -i and 0.0
// to SHORTRES; skip := 1.
//   d     driven degree of freedom, ESTDOF (1..ndof)
//   ndim  2 plane, other space
//   nlev  levels of the series, ESTNLEV (0 or more)
//   ndof  3 plane, 6 space
//   F     the case's cap load vector F0 (plane: moment about Z in entry 3)
//   skip  out: 1 not estimated (the driver runs no solve for d), else 0
void CAPSTFDOF(const int& d, const int& ndim, const int& nlev, const int& ndof, const Vec6& F, int& skip);

}  // namespace klova
