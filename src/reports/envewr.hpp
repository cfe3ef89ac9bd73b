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
// The space twin of ENVEWR2D, same arguments.
void ENVEWR(int& kind, int& env);

}  // namespace klova
