// envewr.hpp - writers of the envelope result tables.
#pragma once

namespace klova {

// Envelope result tables of the plane analysis. kind: 1 the load-case
// envelopes, 2 the combination envelopes; env: which envelope, 1 then 2 as
// the main loop calls them (and 0: the tables of the current solve, as the
// solvers call it).
void ENVEWR2D(int& kind, int& env);
// The space twin of ENVEWR2D, same arguments.
void ENVEWR(int& kind, int& env);

}  // namespace klova
