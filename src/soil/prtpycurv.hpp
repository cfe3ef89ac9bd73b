// prtpycurv.hpp - the printed p-y curves of the input echo (TABLE N).
#pragma once

namespace klova {

// Prints each requested p-y curve (PYREQUEST) on the echo file, or why it
// cannot be generated, and its plot records. Called once at the end of the
// run with PRNTPY restored. code: run code, passed on to the p-y routines
// and not tested here.
void PRTPYCURV(int& code);

}  // namespace klova
