// envewr.hpp - writers of the envelope result tables.
#pragma once

namespace klova {

// Pile result tables of the plane analysis (envewr2d.cpp). Both arguments
// are only read. kind: 0 the current solve (GRPSOLV2D after each converged
// solve, with env 0, once it has copied IPRINT and NPRSTEP into
// CAPENVS.IPRTCUR and NPRSTCUR), 1 the load-case envelopes, 2 the
// combination envelopes (ANALDRV after each phase, env 1 then 2); env: 0
// the current values, 1 the minimum, 2 the maximum envelope.
void ENVEWR2D(int& kind, int& env);
// Pile result tables of the space analysis (envewr.cpp), the same
// arguments and callers (GRPSOLV after each converged solve; ANALDRV after
// each phase when the space analysis asks for envelopes): 13 pile-top values
// in structure axes and 12 in pile axes, the space table L of an envelope
// and the space summary tables (PTOPTABS).
void ENVEWR(int& kind, int& env);

}  // namespace klova
