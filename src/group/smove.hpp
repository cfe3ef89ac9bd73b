// smove.hpp - the soil-movement profiles along the piles of the current load
// case or combination (SMDEPTH, SMOVEY, SMOVEZ with count NSMPTS per pile).
#pragma once

namespace klova {

// Clears every pile's profiles and counts, then builds them from load case
// `icase`'s soil-movement rows times the case's scale factor (1..NLCASE).
void SMOVECASE(int& icase);
// As SMOVECASE for combination `icomb` (1..NLCOMB): its cases' rows with the
// case's scale factor times the combination factor.
void SMOVECOMB(int& icomb);
// Clears the profiles and counts of all piles.
void SMOVEZERO();
// Multiplies the profiles of all piles by `fac`.
void SMOVESCALE(double& fac);

}  // namespace klova
