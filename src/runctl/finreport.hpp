// finreport.hpp - the completion report and the timing lines of a run.
#pragma once

namespace klova {

// Writes the completion message of `code` and the run's execution time into
// the runtime log, the stop notice into the results and summary reports when
// code is 4, copies the summary scratch into the summary report under its
// heading, and closes the run's files, the status file last: a run that
// did not complete ends it with "RUN ENDED WITH CODE n: ...", also when the
// failure was a write of this last step; a status file that lost a write
// (a full disk) is left empty instead, never read as finished. code: in/out (0 completed, 4
// stopped, 90/91 refused with the message kept in RUNSTATE, other analysis
// codes); a completed run (0) whose reports could not all be written becomes
// 91 before its message is written. Never throws: a file that cannot be read
// or written loses its lines.
void FINREPORT(int& code);

// The run's execution time TRUN (s) and thread counts, on the runtime log.
void EXECTIME();
// The time TCASE (s) of the last load case or combination with its serial,
// parallel and printing shares; sets TSERIAL := TCASE - TPARSOLV - TPARREP.
// mode: 0, the only mode.
void EXECTIMEP(const int& mode);

}  // namespace klova
