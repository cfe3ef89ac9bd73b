// prtpycurv.hpp - the printed p-y curves of the input echo (TABLE N).
#pragma once

namespace klova {

// Prints each requested p-y curve (PYREQUEST, 1..NPYREQ) on the echo file,
// or why it cannot be generated, with its plot records. Called once at the
// end of the run after the TABLE N heading, with PRNTPY restored and
// CURVPHASE = 0. Status of request i (PYRQSTAT): 0 generate; 1 generate, at
// pile-cap level; refused: 2 a second curve at pile-cap level (KPASSIVE =
// 1), 3 at or above the pile's ground surface, 4 below the pile tip, 5 above
// the cap top, 6 above the pile head. Moves node 1 of each requested pile to
// the requested depth and rewrites the pile's layer ranges.
// code: run code, passed on to the p-y routines and not tested here.
void PRTPYCURV(int& code);

}  // namespace klova
