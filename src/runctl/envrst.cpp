#include "runctl/envrst.hpp"

#include "model/blocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// Clears the first `ncap` cap entries, the first `nptop` pile-top quantities
// and the first `nnode` node quantities of every pile 1..NGROUP.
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
  for (int p = 1; p <= NGROUP; ++p) {
    for (int q = 1; q <= nptop; ++q) {
      PTOPENV1(p, q) = 0.0;
      PTOPENV2(p, q) = 0.0;
      PTOPENV3(p, q) = 0.0;
      PTOPENV4(p, q) = 0.0;
    }
    for (int n = 1; n <= wrkext::NODES; ++n) {
      for (int q = 1; q <= nnode; ++q) {
        NODEMAX(p, n, q) = 0.0;
        NODEMIN(p, n, q) = 0.0;
      }
    }
  }
}

}  // namespace

void ENVRST2D() {
  clear_envelopes(3, 8, 8);
}

void ENVRST() {
  clear_envelopes(6, 13, 29);
}

}  // namespace klova
