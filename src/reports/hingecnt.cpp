// hingecnt.cpp - count_hinge_zones, HINGECNT, write_hinge_rows, ZDIRWR (see hingecnt.hpp).
#include "reports/hingecnt.hpp"

#include <cassert>

#include "model/blocks.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

void count_hinge_zones(const int& pile, int& counter, const int& ntip, const NodeTab& nodetab, const int& col,
                       WrkArr<double, 2>& pos, WrkArr<int, 1>& num) {
  assert(col == HINGE_COLZ || col == HINGE_COLY);
  if (ntip < kHeadRow) {
    num(pile) = 0;
    return;
  }

  // 1. The marks as the result pass left them.
  bool any = false;
  for (int s = kHeadRow; s <= ntip; ++s) {
    pos(pile, s) = nodetab(s, col);
    any = any || pos(pile, s) > 0.0;
  }
  if (!any) {
    num(pile) = 0;
    return;
  }
  ++counter;

  // 2. Walk down: `last` is the last slot whose original mark was positive,
  // so a node whose upper neighbour was marked continues that zone even
  // after the neighbour itself was cleared.
  int c = 0;
  int last = 0;
  for (int s = kHeadRow; s <= ntip; ++s) {
    if (!(pos(pile, s) > 0.0)) continue;
    if (last == s - 1)
      pos(pile, s) = 0.0;
    else
      ++c;
    last = s;
  }
  num(pile) = c;
}

void HINGECNT(const int& pile, int& counter, const int& ntip, const NodeTab& nodetab) {
  count_hinge_zones(pile, counter, ntip, nodetab, HINGE_COLZ, PILEARR.HINGEZ, PILEARR.NHINGEZ);
}

void write_hinge_rows(std::string_view label, const WrkArr<double, 2>& pos, const WrkArr<int, 1>& num,
                      const int& iprint) {
  const int ngroup = GRPSCAL.NGROUP;
  for (int i = 1; i <= ngroup; ++i) {
    if (num(i) <= 0) continue;
    const int p = PILEARR.IPILEPROP(i);
    const int ntip = PILESECT.NINC(p) + kHeadRow;
    const double h = PILESECT.HINC(p);
    for (int s = kHeadRow; s <= ntip; ++s) {
      if (!(pos(i, s) > 0.0)) continue;
      const double depth = CVODEPTH((s - kHeadRow) * h);
      for (int u : {SUMFILE, RESFILE}) {
        if (u == RESFILE && iprint < 2) break;
        WRBLANKS(u, 5);
        WRINT(u, 6, i);
        WRBLANKS(u, 5);
        seqio::write(u, "(A5,\\)", {label});
        WRBLANKS(u, 5);
        WRREALG(u, 13, 4, depth);
        WREOL(u);
      }
    }
  }
}

void ZDIRWR(std::string_view label) {
  write_hinge_rows(label, PILEARR.HINGEZ, PILEARR.NHINGEZ, GRPDATA.IPRINT);
}

}  // namespace klova
