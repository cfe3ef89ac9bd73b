// rundrv.hpp - one analysis run: the entry and the run driver.
#pragma once

namespace klova {

// RUNDRV(code): carries one run through its steps in order: work arrays,
// run files, input, unit conversion, input echo, main loop, completion
// report, release. A non-zero code from a step skips the later steps up to the
// completion report, which every run whose allocation succeeded gets.
//   code  out: the allocation status (41, 151) when the allocation failed;
//         otherwise the release status (0 when the work arrays were released).
// The analysis's completion code and the message of a refused run stay in
// RUNSTATE for the caller. Errors of the file layer never leave the driver:
// a file error while reading or converting the input refuses the input
// (code 90), anywhere else it is a run-file error (code 91), as is a failed
// write noticed after any step.
void RUNDRV(int& code);

// The library's entry, IKLOVA(a, b): runs one analysis in the current working
// directory and returns the code word that RUNDRV leaves: 0 after every run
// whose work arrays could be allocated, whatever the analysis's outcome, or
// the allocation status. a and b are not used. One call at a time per process.
int IKLOVA(int a, int b);

}  // namespace klova
