// flexsum.hpp - the banner of an incremental (pushover) analysis and the
// tables of one driven degree of freedom of a force-driven estimation.
//
// The series scratch of an estimation pass is unit PUSHSCR (unit 12, the
// step scratch of the run's file list); the main loop calls FLEXSUM after
// every pass (its summary step, named PUSHSUM in the loop's own terms).
// Labels: force ULFOROUT3 (follows the kips switch), length ULLEN2.
#pragma once

namespace klova {

// PUSHHEAD(): the banner "* INCREMENTAL/PUSHOVER ANALYSIS *" (after 5
// blanks) to RESFILE and SUMFILE after two empty lines, to SHORTRES, and to
// RUNLOG after one empty line (flushed). Once per case with pushover steps,
// before its first step.
void PUSHHEAD();

// FLEXSUM(kind, idof, nlev, ndim, ndof, iopen): after the solves of an
// estimation pass, the summary of the driven degree of freedom from the two
// records per level that the solver left in PUSHSCR (level result: index,
// load, ndof displacements; level flexibility: index, ndof displacements
// per unit load; a failed level has a negative index and zeros):
//   the load-displacement table to RESFILE (loads through CVOFORCE), one
//   SHORTRES line per level (internal values), then the flexibility table
//   with its "S" i idof titles and units to RESFILE and SUMFILE (values
//   through CVIFORCE). A failed level prints "NO CONVERGENCE ON PILE CAP".
//   kind   ESTKIND: anything but 2 returns at once (nothing read or written)
//   idof   the driven degree of freedom ESTDOF, 1..ndof
//   nlev   levels solved in the pass (pairs of records to read)
//   ndim   2 plane, other space; ndof 3 or 6
//   iopen  in/out: 1 while PUSHSCR is open; 0 on return (the file closed)
// PUSHSCR is closed, reopened from its start and read twice. A file with
// fewer records or values than the levels need ends the run through the
// file layer's error (file, line, item).
void FLEXSUM(const int& kind, const int& idof, const int& nlev, const int& ndim, const int& ndof, int& iopen);

}  // namespace klova
