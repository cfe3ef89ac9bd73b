// envrst.hpp - reset of the result envelopes before the load-case phase and
// again before the combination phase, so each phase's envelope tables cover
// only that phase.
#pragma once

namespace klova {

// Plane: sets to 0 entries 1-3 of the four cap envelope vectors, quantities
// 1-8 of PTOPENV1..PTOPENV4 and, at the nodes of each pile's results (rows
// 4..NINC+4 of its property IPILEPROP; rows 1..207 for a pile without a
// valid property), quantities 1-8 of NODEMAX and NODEMIN, for piles
// 1..NGROUP. Everything else (other rows, quantities 9 and above, the cap
// entry NGROUP+1) keeps its value. The node envelopes are left as they are
// while node_envelope_set is clear (they are zero: nothing has stored into them
// since the allocation or the last reset); the reset clears node_envelope_set.
// Clearing node envelopes runs the piles over the team (as many threads as
// a pile loop of the current case words gets); call it outside any team loop.
void ENVRST2D();
// Space: the same with cap entries 1-6, pile-top quantities 1-13 and node
// quantities 1-29.
void ENVRST();

}  // namespace klova
