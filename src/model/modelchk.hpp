// modelchk.hpp - pieces shared by the model checks that the echo runs once,
// on the calling thread, before any analysis (refusals of models the analysis
// would divide by zero with or index outside its tables).
#pragma once

#include <string>

namespace klova {

// Refuses the model: throws ModelRefused naming the input data file, with
// what was expected and what was found (the run ends with code 90).
[[noreturn]] void refuse_model(const std::string& expected, const std::string& found);

// Refuses the model at an input line: throws ModelRefused naming the input
// data file and `line` (1-based; 0 names none), with `context` (the place in
// the file, e.g. its section and row) before what was expected and found.
[[noreturn]] void refuse_model_at(long line, const std::string& context, const std::string& expected,
                                  const std::string& found);

// True when at least one load case or load combination is analysed (not
// marked to be skipped): checks that matter only to an analysis test this.
bool any_case_analysed();

// A warning about the input that does not stop the run (a value the reader
// passed over, an odd but legal model): written to the runtime log as
// "     ** WARNING ** <message>", counted in RUNSTATE.NWARNINGS and, while
// fewer than MAXKEPTWARN are kept, kept in RUNSTATE.WARNINGS for the caller,
// who shows it where the user looks (the command: on stderr). The message
// names the file and line. Calling thread only.
void warn_input(const std::string& message);

// A real for a message, in the shortest of fixed or exponent form with six
// significant digits ("%.6g").
std::string msg_real(double v);

}  // namespace klova
