// capplate.hpp - the pile cap as a plate: what a space solve does instead of
// iterating on a rigid cap when the input asks for a plate (IPLATE > 0).
#pragma once

#include "core/vec.hpp"

namespace klova {

// CAPPLATE(load, code): the plate cap of one space solve, called by the
// space group solver on entry when IPLATE > 0 (the solver then returns at
// once, with no cap displacement, result tables or status line).
//   IPLATE 2: the plate model files are written (CAPMODWR) and nothing is
//             analysed.
//   IPLATE 1, 3 or more: the plate model analysis (not available yet: the
//             run ends with code 90 and says so).
// load: the solve's cap load FX, FY, FZ, MX, MY, MZ at the origin (read).
// code: the run's completion code (in/out); a plate file that cannot be
// written ends the run with code 91, a model the plate cannot take with 90.
void CAPPLATE(const Vec6& load, int& code);

// Hands CAPPLATE to the space solver's table of calls
// (group/spacecalls.hpp). Idempotent; called by the main loop.
void install_plate_calls();

}  // namespace klova
