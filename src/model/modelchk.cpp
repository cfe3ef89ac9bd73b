/*
 * Refusals leave by exception under the input file's name, so FILENAMES must be filled first;
 * warnings return and accumulate in RUNSTATE.
 */
#include "model/modelchk.hpp"

#include <algorithm>
#include <cstdio>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

void refuse_model(const std::string& expected, const std::string& found) {
  throw ModelRefused(std::string(FILENAMES.INPFILE.trimmed()), 0, 0, expected, found);
}

void refuse_model_at(long line, const std::string& context, const std::string& expected, const std::string& found) {
  ModelRefused e(std::string(FILENAMES.INPFILE.trimmed()), line, 0, expected, found);
  e.set_context(context);
  throw e;
}

bool any_case_analysed() {
  // Capping the count at MAXLCASE keeps an oversized NLCASE from running the index past the limit.
  for (int i = 1; i <= std::min(LCASETAB.NLCASE, MAXLCASE); ++i)
    if (LCASETAB.LCSKIP(i) != 1) return true;
  for (int m = 1; m <= std::min(COMBTAB.NLCOMB, MAXLCOMB); ++m)
    if (COMBTAB.CBSKIP(m) != 1) return true;
  return false;
}

void warn_input(const std::string& message) {
  seqio::write(RUNLOG, "(5X,'** WARNING ** ',A)", {message});
  // Counts dropped messages too, so NWARNINGS can exceed the size of WARNINGS.
  ++RUNSTATE.NWARNINGS;
  if (RUNSTATE.WARNINGS.size() < MAXKEPTWARN) RUNSTATE.WARNINGS.push_back(message);
}

std::string msg_real(double v) {
  char buf[32];
  // Rounds 1234567 to 1.23457e+06; even -1.23457e-308 fits buf.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace klova
