// echomcsets.cpp - echo_mc_sets: TABLE J of the input echo (contract in
// echotables.hpp).
#include "echo/echotables.hpp"
#include "echo/tablej.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

// Builds and echoes the moment-curvature tables (build_mc_tables), then refuses
// the run (code 90, the refused-run path, with the set named in the
// message) when a set the analysis will evaluate would divide by zero. An
// error reading the listing file leaves as the file layer's error: a run
// file, not the input, is at fault.
void echo_mc_sets(int& code) {
  build_mc_tables(ECHOFILE);
  try {
    check_mc_sets();
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_INPUT_REFUSED, e.what());
  }
}

}  // namespace klova
