// pycycles.hpp - the number of load cycles as the p-y criteria of the
// current load case or combination need it, set before the pile loops.
#pragma once

namespace klova {

// Completes the current-case word CYCLES (the case's cycle count, copied by
// the main loop) for the soil criteria of the profile, once per solve on the
// calling thread, before any per-pile parallel loop, so that no criterion
// stores it from the loops:
//   static loading (ILOADTYP = 1) with a stiff clay layer without free water
//   (soil code 3 or 10):                         CYCLES = 1.0;
//   a liquefied sand layer (code 11) and CYCLES <= 0:  CYCLES = 1.0;
//   a weak rock layer (code 9) and CYCLES = 0:         CYCLES = 1.0;
// otherwise CYCLES keeps its value. Every rule sets 1.0, which triggers none
// of them, so their order does not matter, and the value is the same for
// every pile of the run. Reads SOILLAYR and
// GRPDATA.ILOADTYP; writes GRPDATA.CYCLES.
void complete_cycle_count();

}  // namespace klova
