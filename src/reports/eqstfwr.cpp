// eqstfwr.cpp - EQSTFWR and the pile groups both writers share (see
// eqstfwr.hpp).
#include "reports/eqstfwr.hpp"

#include "model/blocks.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {


}  // namespace

// write_pile_stiffnesses(ntop, nlat): the pile groups with `ntop` pile-top values (2 plane,
// 3 space, h following them in PTOPEQST) and `nlat` lateral stiffnesses per
// node (1 plane, 2 space).
void write_pile_stiffnesses(const int& ntop, const int& nlat) {
  const auto& W = WRKARR;
  const int ngroup = GRPSCAL.NGROUP;
  const int u = EQSTFFILE;
  for (int i = 1; i <= ngroup; ++i) {
    const int n = PILESECT.NINC(PILEARR.IPILEPROP(i));
    seqio::write(u, "('* PILE GROUP *',I6)", {i});
    seqio::write(u, "(7X,'* PILE TOP EQUIVALENT STIFFNESSES')");
    for (int k = 1; k <= ntop; ++k) WRREALG(u, 17, 8, W.PTOPEQST(i, k));
    WREOL(u);
    seqio::write(u, "(7X,'* EQUIVALENT STIFFNESSES ALONG PILE')");
    WRBLANKS(u, 6);
    WRREALG(u, 16, 8, W.PTOPEQST(i, ntop + 1));
    WREOL(u);
    // The head always, even with no increments.
    for (int s = kHeadRow; s <= n + kHeadRow; ++s) {
      WRBLANKS(u, 6);
      WRREALG(u, 16, 8, W.NODEEQST(i, s, 1));
      for (int k = 1; k <= nlat; ++k) WRREALG(u, 17, 8, W.NODEEQST(i, s, 1 + k));
      WREOL(u);
    }
  }
}

void EQSTFWR() {
  write_pile_stiffnesses(3, 2);
}

}  // namespace klova
