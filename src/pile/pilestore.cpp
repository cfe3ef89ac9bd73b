// pilestore.cpp - PILESTORE.
#include "pile/pilestore.hpp"

#include <algorithm>

#include "core/runminmax.hpp"
#include "model/blocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

void PILESTORE(const int& pile, const int& last, const NodeTab& table) {
  auto& NODECUR = WRKARR.NODERES;
  auto& NODEMAX = WRKARR.NODEMAX;
  auto& NODEMIN = WRKARR.NODEMIN;
  const bool restart = CAPENVS.KSTORE == 1;  // first stored solve of a series
  // With last below 4 nothing is stored and the flag stays as it was.
  const int mlast = std::min(last, NODEPTS);
  // Parallel calls share this flag, so it is written only when read as false; relaxed order does
  // not publish the table rows to other threads.
  if (mlast >= 4 && !node_envelope_set.load(std::memory_order_relaxed))
    node_envelope_set.store(true, std::memory_order_relaxed);

  for (int m = 4; m <= mlast; ++m) {
    for (int q = 1; q <= NODEQTY; ++q) {
      const double v = table(m, q);
      // Seeding drops extremes left by an earlier series; the folds below then compare v with
      // itself.
      if (restart) {
        NODEMAX(pile, m, q) = v;
        NODEMIN(pile, m, q) = v;
      }
      RUNMAX(NODEMAX(pile, m, q), v);
      RUNMIN(NODEMIN(pile, m, q), v);
      NODECUR(pile, m, q) = v;
    }
  }
}

}  // namespace klova
