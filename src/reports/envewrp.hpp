// envewrp.hpp - the pile results of one pushover point.
#pragma once

namespace klova {

// ENVEWR2DP(): the pushover tables of the current plane point (plastic
// hinges, pile depth table, pile-top tables) from the results the pushover
// pass of the solver stored.
void ENVEWR2DP();
// ENVEWRP(): the space twin of ENVEWR2DP.
void ENVEWRP();

}  // namespace klova
