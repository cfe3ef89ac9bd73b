// smtab.hpp - the soil-movement table of the current load case or
// combination (SOILMOVE: SMVYCASE, SMVZCASE from the kept profile).
#pragma once

namespace klova {

// Scales the soil-movement table for the current solve:
//   SMVYCASE(k) = SMVYKEEP(k) * f,  SMVZCASE(k) = SMVZKEEP(k) * f,  k = 1..NMOVE,
// with f = LCSCALE(icase) for a load case (icase >= 1) and f = 1.0 in the
// combination phase (icase = 0). Always starts from the kept profile, so the
// table is scaled once per solve whatever ran before. Nothing when NMOVE <= 0.
// icase: the case number word, 0..NLCASE.
void SMTABSCALE(int& icase);

}  // namespace klova
