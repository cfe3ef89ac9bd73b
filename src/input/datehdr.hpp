// datehdr.hpp - the run heading with the date and time of the analysis.
#pragma once

#include <string_view>

#include "model/clock.hpp"

namespace klova {

// Writes the run heading "Time and Date of Analysis" with the local date and
// time (local_datetime()) to the runtime log, the short results, the results
// report, the summary report and the echo report, in this order, then one
// empty line to the short results. The five files must be open.
void DATEHDR();

// The month's name in the date line: "January".."December"; "" outside 1..12.
std::string_view month_name(int month);

}  // namespace klova
