// cappasv.cpp - CAPPASV (contract in cappasv.hpp).
#include "group/cappasv.hpp"

#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

// Not built yet: the run ends with the solver's failure code and a line in
// the runtime log saying why.
void CAPPASV(Vec6& F, const Vec6&, int& code) {
  F.fill(0.0);
  seqio::write(RUNLOG, "(/5X,'**** THE CAP PASSIVE RESISTANCE IS NOT AVAILABLE YET ****')");
  code = 2;
}

}  // namespace klova
