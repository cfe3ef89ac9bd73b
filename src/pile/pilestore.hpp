// pilestore.hpp - the along-pile results of a result pass and their running
// maxima and minima.
//
// Per pile p (1..2501), working point m (1..207) and quantity q (1..29, see
// nodetab.hpp), in the work arrays:
//   NODERES(p, m, q)  current values of the latest result pass
//   NODEMAX, NODEMIN  running maximum and minimum of NODERES
// (The single-pile analyses name these tables NODECUR, NODEMAX, NODEMIN and
// the result writers NODERES, NODERESMAX, NODERESMIN; the envelope tables of
// the space analysis PNODRES, PNODMAX, PNODMIN.) Only the rows of the
// pile's nodes, 4..N+4, are written (and node_envelope_set set); the integer tables NODEIMAX and NODEIMIN
// are not used by this store.
#pragma once

#include "pile/nodetab.hpp"

namespace klova {

// PILESTORE: merges rows 4..last of `table` (last = N + 4, the tip; values
// above 207 are taken as 207) into the pile's rows of NODERES, NODEMAX and
// NODEMIN, columns 1..29. While CAPENVS.KSTORE is 1 the maxima and minima
// first take the table values; then NODEMAX rises and NODEMIN falls by RUNMAX
// and RUNMIN (a tie keeps the first value); NODERES takes the table values.
// The pile's other rows keep their contents. Called inside the parallel pile
// loops: writes only the rows of `pile`.
void PILESTORE(const int& pile, const int& last, const NodeTab& table);

}  // namespace klova
