// plenchk.cpp - PLENCHK, PLENCHK2D: nodes, layer ranges and depth check of
// the embedded-cap element.
#include "group/plenchk.hpp"

#include <cassert>

#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/layerboundary.hpp"

namespace klova {

namespace {

// Completion code of a cap element reaching below the deepest soil layer,
// in the space and in the plane analysis alike.
constexpr int kCodeBelow = 3;

// "**** FATAL ERROR ****" with the cap thickness (internal length unit, as
// stored) and the length label; results report first, then the runtime log.
void fatal_message(double thick) {
  static constexpr const char* kFmt =
      "(///5X,'**** FATAL ERROR ****'/5X,'THE PILE LENGTH, ',E10.2,'(',A3,')',', EXTENDS BELOW THE'/"
      "5X,'BOTTOM OF THE DEEPEST LAYER.')";
  seqio::write(RESFILE, kFmt, {thick, ULABELS.ULLEN3.view()});
  seqio::write(RUNLOG, kFmt, {thick, ULABELS.ULLEN3.view()});
}

// The layout of both analyses. The ranges are built with or without user
// p-y curves: the cap element has no curve set of its own and takes its
// springs from the soil criteria of the layers it crosses, so it needs them
// in either mode.
void cap_layout(int& code) {
  auto& XNODE = PILEARR.XNODE;
  auto& XNODE2 = PILEARR.XNODE2;
  auto& LAYFLAG1 = CURVARR.LAYFLAG1;  // LAYFIRSTP: first node per pile and layer
  auto& LAYFLAG2 = CURVARR.LAYFLAG2;  // LAYLASTP: last node per pile and layer
  auto& S = SOILLAYR;
  auto& XT = S.XT;
  const auto& XB = S.XB;
  auto& LAYFIRST = S.LAYFIRST;
  auto& LAYLAST = S.LAYLAST;
  const int nlayer = S.NLAYER;
  const int c = GRPSCAL.NGROUP + 1;
  const int N = CAPOPTS.CAPNINC;
  const double thick = CAPOPTS.CAPTHKCP;
  // The model preparation refuses other counts (check_cap_increments).
  assert(N >= 1 && N <= MAXNINC);
  const double h = thick / N;

  // 1. No layer holds a node yet (the sentinel slot included).
  for (int j = 1; j <= nlayer + 1; ++j) {
    LAYFIRST(j) = 0;
    LAYLAST(j) = 0;
  }

  // 2. The head at the top of the cap.
  double x = PILEARR.XHEAD(c);
  CAPOPTS.CAPTOPX = x;
  XNODE(c, 1) = x;
  XNODE2(c, 1) = x;  // the element is vertical: axis coordinate = depth

  // 4. A sentinel top below the deepest layer.
  if (nlayer >= 1) XT(nlayer + 1) = XB(nlayer);

  // 5. Walk down the nodes; at most one layer is entered per node, and a
  // node exactly at a layer top belongs to that layer. The head is not
  // tested; without a layer every further node lies below the profile.
  int j = 1;
  for (int k = 1; k <= N + 1; ++k) {
    if (k >= 2) {
      x = XNODE(c, k - 1) + h;
      XNODE(c, k) = x;
      XNODE2(c, k) = x;
      if (nlayer < 1 || x > XB(nlayer)) {
        fatal_message(thick);
        // An earlier code stays: it was the first cause.
        if (code == 0) code = kCodeBelow;
        return;
      }
    }
    if (j <= nlayer && XT(j) <= snap_to_layer_boundary(x)) {
      LAYFIRST(j) = k;
      ++j;
    }
  }
  // 6. The first layer not entered starts past the tip.
  LAYFIRST(j) = N + 1;

  // 7. A layer that reaches the tip ends there, and a next layer that would
  // start at the tip holds nothing; any other ends before the next starts.
  const double tip = snap_to_layer_boundary(XNODE(c, N + 1));
  for (int L = 1; L <= nlayer; ++L) {
    if (XB(L) >= tip) {
      LAYLAST(L) = N + 1;
      if (LAYFIRST(L + 1) == N + 1) LAYFIRST(L + 1) = 0;
    } else {
      LAYLAST(L) = LAYFIRST(L + 1) - 1;
    }
  }

  // 8. The deepest layer always closes at the tip.
  LAYLAST(nlayer) = N + 1;

  // 9. Upwards: a layer that starts nowhere and ends where the one above
  // ends holds no node.
  for (int L = nlayer; L >= 2; --L) {
    if (LAYLAST(L) == LAYLAST(L - 1) && LAYFIRST(L) == 0) LAYLAST(L) = 0;
  }

  // 10. The element's own rows, read by PYNODE.
  for (int L = 1; L <= nlayer; ++L) {
    LAYFLAG1(c, L) = LAYFIRST(L);
    LAYFLAG2(c, L) = LAYLAST(L);
  }
}

}  // namespace

void PLENCHK(int& code) {
  cap_layout(code);
}

void PLENCHK2D(int& code) {
  cap_layout(code);
}

}  // namespace klova
