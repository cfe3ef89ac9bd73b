// curvprt.hpp - the axial and torque curve records of one pile in the curve
// data file (CURVDATA), written at the end of the run.
#pragma once

namespace klova {

// t-z and q-w curve records of pile `pile` (1..NGROUP). code: run code; set
// to 32 or 33 on a zero e50 or tip cohesion, after the warning; returns
// normally in every case.
void LSCURVPRT(int& pile, int& code);
// Torque-rotation curve records of pile `pile` (space only); code 34 or 35
// on a zero e50 or cohesion; returns normally.
void TRCURVPRT(int& pile, int& code);

}  // namespace klova
