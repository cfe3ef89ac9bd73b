// capplate.hpp - the pile cap as a plate: what a space solve does instead of
// iterating on a rigid cap when the input asks for a plate (IPLATE > 0).
#pragma once

#include "core/vec.hpp"

namespace klova {

// CAPPLATE(load, code): the plate cap of one space solve, called by the
// space group solver on entry when IPLATE > 0 (the solver then returns at
// once, with no cap displacement, result tables or status line of its own).
//   IPLATE 2: the plate model files are written (CAPMODWR) and nothing is
//             analysed.
//   IPLATE 1, 3 or more: the plate analysis of the deck that "gslab.dat"
//             line 2 names (written by plate mode 2, editable): on the plot
//             data file KFSTIFF and "NGROUP 1 IUNSYS", on the results and
//             summary reports the two result headings, SLABNAMES, CAPFEM,
//             then with KREDFAC > 0 the reduction factors CAPFEM applied
//             (write_reduction_factors, plate heading). The solve's load
//             vector is not used: the cap's loads are the deck's, and so is
//             the direction the factors are set for (the loads along the
//             piles are the solve's, CAPFEM).
//             A stepping that ended below the full load writes a warning
//             with the last converged time to the run log, the warning
//             "RESULTS ARE FOR x% OF THE TOTAL LOAD" to the results and
//             summary reports and the status line "2 SOLUTION AT x % OF THE
//             TOTAL LOAD" (x = 100 (TCONV - TINI) / (TEND - TINI)); the run
//             goes on. A full-load analysis writes "1 ANALYSIS COMPLETED".
// load: the solve's cap load FX, FY, FZ, MX, MY, MZ at the origin (read).
// code: the run's completion code (in/out); a plate file that cannot be
// written or read, or a missing deck, ends the run with code 91, a model the
// plate cannot take or a fatal condition of its analysis with 90, a pile
// below the deepest layer with 3, a stop request with 4.
void CAPPLATE(const Vec6& load, int& code);

// Hands CAPPLATE to the space solver's table of calls
// (group/spacecalls.hpp). Idempotent; called by the main loop.
void install_plate_calls();

}  // namespace klova
