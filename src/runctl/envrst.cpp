#include "runctl/envrst.hpp"

#include <algorithm>

#include "core/setthrds.hpp"
#include "core/team.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {


// Node rows of pile p that hold its results: the head row 4 to its tip
// (4 + NINC of its property). A pile without a valid property gets every
// row, so nothing stale can survive.
void node_rows(int p, int& first, int& last) {
  const int prop = PILEARR.IPILEPROP.data() ? PILEARR.IPILEPROP(p) : 0;
  if (prop >= 1 && prop <= MAXPSLOT && PILESECT.NINC(prop) >= 0) {
    first = kHeadRow;
    last = std::min(PILESECT.NINC(prop) + kHeadRow, wrkext::NODES);
  } else {
    first = 1;
    last = wrkext::NODES;
  }
}

// Clears the first `ncap` cap entries, the first `nptop` pile-top quantities
// and the first `nnode` node quantities of every pile 1..NGROUP, the piles
// over the team. The node envelopes are cleared only where a pile's results
// go, and not at all while no store has written them since they were last
// zero: clearing untouched arrays would commit their pages for nothing.
void clear_envelopes(int ncap, int nptop, int nnode) {
  auto& E = CAPENVS;
  for (int i = 1; i <= ncap; ++i) {
    E.ENVMAXLOAD(i) = 0.0;
    E.ENVMAXDISP(i) = 0.0;
    E.ENVMINLOAD(i) = 0.0;
    E.ENVMINDISP(i) = 0.0;
  }
  const int NGROUP = GRPSCAL.NGROUP;
  auto& PTOPENV1 = WRKARR.PTOPENV1;
  auto& PTOPENV2 = WRKARR.PTOPENV2;
  auto& PTOPENV3 = WRKARR.PTOPENV3;
  auto& PTOPENV4 = WRKARR.PTOPENV4;
  auto& NODEMAX = WRKARR.NODEMAX;
  auto& NODEMIN = WRKARR.NODEMIN;
  const bool nodes = node_envelope_set.load(std::memory_order_relaxed);
  const auto pile = [&](const int p) {
    for (int q = 1; q <= nptop; ++q) {
      PTOPENV1(p, q) = 0.0;
      PTOPENV2(p, q) = 0.0;
      PTOPENV3(p, q) = 0.0;
      PTOPENV4(p, q) = 0.0;
    }
    if (!nodes) return;
    int first = 0, last = 0;
    node_rows(p, first, last);
    for (int n = first; n <= last; ++n) {
      for (int q = 1; q <= nnode; ++q) {
        NODEMAX(p, n, q) = 0.0;
        NODEMIN(p, n, q) = 0.0;
      }
    }
  };
  // The pile-top entries alone are little work: no team for them. The node
  // envelopes go over as many threads as the last case's pile loops had.
  if (nodes)
    parallel_rows(1, NGROUP, loop_threads(RUNOPTS.NTHRUSER, NGROUP), pile);
  else
    for (int p = 1; p <= NGROUP; ++p) pile(p);
  node_envelope_set.store(false, std::memory_order_relaxed);
}

}  // namespace

void ENVRST2D() {
  clear_envelopes(3, 8, 8);
}

void ENVRST() {
  clear_envelopes(6, 13, 29);
}

}  // namespace klova
