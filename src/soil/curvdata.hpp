// curvdata.hpp - the section-profile and p-y spring records of one pile in
// the curve data file (CURVDATA), written at the end of the run.
#pragma once

namespace klova {

// Section profile of pile `pile` (1..NGROUP). code: run code, not tested.
void PLTPILEPROF(int& pile, int& code);
// Nodal p-y springs of pile `pile` (1..NGROUP). code: run code, passed on to
// the p-y routines and not tested.
void PLTPYSOIL(int& pile, int& code);

}  // namespace klova
