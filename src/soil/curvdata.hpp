// curvdata.hpp - the section-profile and p-y spring records of one pile in
// the curve data file (CURVDATA), written at the end of the run.
//
// The main loop calls them for each pile k = 1..NGROUP with CURVPHASE = 1 and
// PRNTPY = 1, after the header record, PLTPILEPROF first. Record layouts in
// curvrec.hpp; lengths, coordinates and forces in internal units.
#pragma once

namespace klova {

// Section profile of pile `pile` (1..NGROUP): block head (pile, CURVNDIV,
// 0), length, head position and axes, then the section values at the
// midpoint of each of the CURVNDIV divisions. code: not used (the section
// lookups cannot fail).
void PLTPILEPROF(int& pile, int& code);
// Nodal p-y springs of pile `pile` (1..NGROUP): block head (pile, CURVNDIV +
// 1, 1) and, at each division point, the spring made of the two
// half-divisions that meet there. Moves the pile's nodes 1 and 2 and
// rewrites its layer ranges. code (in/out): the code of a lookup that
// failed inside a criterion; the block is then left out and reported.
void PLTPYSOIL(int& pile, int& code);

}  // namespace klova
