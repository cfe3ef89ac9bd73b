#include "group/smove.hpp"

namespace klova {

// Placeholders until the soil-movements issue (issue 13) builds them: no
// soil-movement profile reaches the piles yet.
void SMOVECASE(int& /*icase*/) {}
void SMOVECOMB(int& /*icomb*/) {}
void SMOVEZERO() {}
void SMOVESCALE(double& /*fac*/) {}

}  // namespace klova
