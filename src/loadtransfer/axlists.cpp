// axlists.cpp - the listings of the axial curve generation (write_node_tz_curves,
// write_tip_qw_curve, write_axial_list_head, write_axial_list_march, write_branch_summary).
#include "loadtransfer/axlists.hpp"

#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// The value as listed for a branch: negated on the pull-out side (branch
// 1); a zero stays unsigned.
double signed_for(const int branch, const double v) {
  // Subtracting from 0.0 matters: unary minus would turn 0.0 into -0.0, which can print with a
  // sign, while 0.0 - 0.0 gives +0.0.
  return branch == 1 ? 0.0 - v : v;
}

}  // namespace

// Lists nn nodes, each as one line with its number, point count and depth, followed by its NTZPT
// curve points. Depths go through CVODEPTH on output; the T and Z values are written as stored, so
// the tables must already be in the units named by the labels. k appears only in the heading.
void write_node_tz_curves(const int& unit, const int& k, const int& nn, const AxNodeReal& AXNODEZ,
                          const TzTable& TZLOAD, const TzTable& TZDISP, const bool& withpile, const int& pile,
                          const int& q) {
  const auto& LB = ULABELS;
  write(unit, "(//5X,'T-Z CURVES, PILE PROPERTY:',I3/)", {k});
  // pile and q serve as indices only in this branch, so they need to be valid only when withpile
  // is true.
  if (withpile) {
    seqio::write_list(unit, {CVODEPTH(PILESECT.PLEN(q)), CVODEPTH(PILEARR.XHEADP(pile)),
                             CVODEPTH(PILEARR.GROUNDREL(pile))});
    seqio::write_list(unit, {});
  }
  write(unit, "(10X,'CURVE',3X,'N. POINTS',5X,'DEPTH',11X,'T Value',9X,'Z Value')");
  write(unit, "(32X,'(',A3,')',11X,'(',A5,')',10X,'(',A3,')')",
        {LB.ULDEPTH3.view(), LB.ULSTRESS.view(), LB.ULLEN3.view()});
  for (int j = 1; j <= nn; ++j) {
    write(unit, "(8X,I5,I11,E16.4)", {j, NTZPT, CVODEPTH(AXNODEZ(j))});
    // The 40 skipped columns equal the width of the node line above (8 + 5 + 11 + 16), so the
    // pairs start just right of the depth.
    for (int p = 1; p <= NTZPT; ++p) write(unit, "(40X,E17.4,E16.4)", {TZLOAD(p, j), TZDISP(p, j)});
  }
}

void write_tip_qw_curve(const int& k, const QwTable& QWLOAD, const QwTable& QWDISP) {
  const auto& LB = ULABELS;
  write(AXDIAG, "(/5X,'Q-W CURVE, PILE PROPERTY:',I3/)", {k});
  write(AXDIAG, "(9X,'Q Value',12X,'W Value')");
  write(AXDIAG, "(10X,'(',A3,')',14X,'(',A3,')')", {LB.ULFOR3.view(), LB.ULLEN3.view()});
  for (int p = 1; p <= NTZPT; ++p) write(AXDIAG, "(E18.4,E19.4)", {QWLOAD(p), QWDISP(p)});
}

// n must not be 0, since the segment length L / n is listed.
void write_axial_list_head(const int& k, const int& n, const double& L) {
  write(AXLIST, "(/5X,'T-Z CURVES, PILE PROPERTY:',I5/)", {k});
  seqio::write_list(AXLIST, {9, 1, 9, n, L / n});
}

void write_axial_list_march(const int& branch, const int& n, const double& L, const AxProfile& fprof,
                            const AxProfile& dprof) {
  const auto& LB = ULABELS;
  write(AXLIST, "(/5X,'  N  ','  DEPTH ',5X,'AXIAL LOAD',11X,'MOVEMENT')");
  write(AXLIST, "(13X,A3,12X,A3,16X,A3)", {LB.ULLEN3.view(), LB.ULFOR3.view(), LB.ULLEN3.view()});
  for (int N = 1; N <= n + 1; ++N) {
    // With n = 10, N = 1 reads entry 14 at depth L and N = 11 reads entry 4 at depth 0, so the
    // rows run from depth L upwards and both profiles must be filled from 4 to n + 4.
    const int wp = n + 5 - N;  // working point of profile node n + 2 - N
    write(AXLIST, "(3X,I5,F10.3,2X,E15.7,5X,E15.7)",
          {N, L - (N - 1) * (L / n), signed_for(branch, fprof(wp)), signed_for(branch, dprof(wp))});
  }
}

void write_branch_summary(const int& branch, const FArray<double, E1<10>>& headload,
                          const FArray<double, E1<10>>& headmove, const FArray<double, E1<10>>& tipmove,
                          const FArray<double, E1<10>>& tipload) {
  const auto& LB = ULABELS;
  write(AXDIAG, "(///8X,'TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT',5X,'TIP  LOAD')");
  write(AXDIAG, "(11X,A3,13X,A3,14X,A3,12X,A3)",
        {LB.ULFOR3.view(), LB.ULLEN3.view(), LB.ULLEN3.view(), LB.ULFOR3.view()});
  // The loop stops at 9 although the arrays are declared with 10, so a tenth value is not listed.
  for (int j = 1; j <= 9; ++j)
    write(AXDIAG, "(5X,4E15.7)",
          {signed_for(branch, headload(j)), signed_for(branch, headmove(j)), signed_for(branch, tipmove(j)),
           signed_for(branch, tipload(j))});
}

}  // namespace klova
