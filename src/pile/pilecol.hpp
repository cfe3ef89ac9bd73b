// pilecol.hpp - a pile's equivalent nodal springs as one vector.
#pragma once

#include "pile/nodetab.hpp"

namespace klova {

// PILECOL: v(j) := NODESPRK(pile, j) for the N + 1 nodes j of the pile, N the
// increments (PILESECT.NINC) of its property IPILEPROP(pile). NODESPRK holds
// the equivalent nodal spring stiffness read back from the
// equivalent-stiffness file (force per length). Entries of v above N + 1 are
// not written. No failure.
void PILECOL(const int& pile, NodeVec& v);

}  // namespace klova
