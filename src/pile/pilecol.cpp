// pilecol.cpp - PILECOL.
#include "pile/pilecol.hpp"

#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {

void PILECOL(const int& pile, NodeVec& v) {
  auto& EQNODEK = WRKARR.NODESPRK;  // the node springs of the stiffness read-back
  const int N = PILESECT.NINC(PILEARR.IPILEPROP(pile));
  for (int j = 1; j <= N + 1; ++j) v(j) = EQNODEK(pile, j);
}

}  // namespace klova
