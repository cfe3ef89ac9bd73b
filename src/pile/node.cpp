// node.cpp - the pile node set-up (NODE2D, NODE) and the preparation of its
// constants (prepare_node_constants).
#include "pile/node.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

#include "core/atomiccode.hpp"
#include "model/rangefault.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/layerboundary.hpp"

namespace klova {

namespace {

// Completion codes of a pile that extends below the deepest soil layer.
constexpr int kCodePlane = 13;
constexpr int kCodeSpace = 3;

// Smallest cos(batter) whose vertical node spacing the node set-up accepts.
const double kMinCosBatter = sp(1.0e-6f);

// Most points above a pile head below the top of the soil profile: a head
// 10,000 node spacings deep lies a thousand feet down at a spacing of 0.1 ft.
constexpr double kMaxPointsAboveHead = 10000.0;

// "**** FATAL ERROR ****": the pile of length plen (internal length units)
// reaches below the deepest layer. Results report first, then the runtime
// log; each write is one statement, so concurrent piles do not mix lines.
void fatal_message(double plen) {
  static constexpr const char* kFmt =
      "(///5X,'**** FATAL ERROR ****'/5X,'THE PILE LENGTH, ',E10.2,'(',A3,')',', EXTENDS BELOW THE'/"
      "5X,'BOTTOM OF THE DEEPEST LAYER.')";
  seqio::write(RESFILE, kFmt, {plen, ULABELS.ULLEN3.view()});
  seqio::write(RUNLOG, kFmt, {plen, ULABELS.ULLEN3.view()});
}

// The first point n >= from (a whole number) above the head, at depth
// d0 - n dv (dv > 0), that lies at or above depth top. The quotient gives it
// to within a point or two; the exact test settles it, and for counts too
// large for a whole step in double precision it stays the estimate.
double first_point_at_or_above(double d0, double dv, double top, double from) {
  const auto above = [&](double n) { return snap_to_layer_boundary(d0 - n * dv) <= top; };
  double n = std::ceil((d0 - top) / dv);
  if (!(n >= from)) n = from;  // also a quotient that is not a number
  for (int k = 0; k < 4 && n > from && above(n - 1.0); ++k) n -= 1.0;
  for (int k = 0; k < 4 && !above(n); ++k) n += 1.0;
  return n;
}

// The number 1 - n of point n above the head, kept within half the integer
// range so that the callers' neighbouring numbers cannot overflow.
int point_number(double n) {
  constexpr double kFar = std::numeric_limits<int>::max() / 2;
  return n >= kFar ? -static_cast<int>(kFar) : static_cast<int>(1.0 - n);
}

// The node set-up of pile i with its head at depth d0; `fatal` is the code
// stored when a node lies more than 1e-8 below the deepest layer.
void node_setup(int i, int& code, double d0, int fatal) {
  auto& XNODE = PILEARR.XNODE;    // depth of node j
  auto& XNODE2 = PILEARR.XNODE2;  // coordinate of node j along the pile axis
  auto& LAYFLAG1 = CURVARR.LAYFLAG1;
  auto& LAYFLAG2 = CURVARR.LAYFLAG2;
  const auto& XT = SOILLAYR.XT;
  const auto& XB = SOILLAYR.XB;
  const int nlayer = SOILLAYR.NLAYER;
  const int p = PILEARR.IPILEPROP(i);
  const int N = PILESECT.NINC(p);
  const double plen = PILESECT.PLEN(p);

  // 1. No layer holds a node yet.
  for (int k = 1; k <= nlayer; ++k) {
    LAYFLAG1(i, k) = 0;
    LAYFLAG2(i, k) = 0;
  }

  // 2. Increment along the axis and vertical spacing (HINC(p) holds the same
  // h, written once when the model was prepared).
  const double h = plen / N;
  const double dv = ANLFLAGS.IBATADJ == 1 ? h * std::cos(PILEARR.BATANG(i)) : h;

  // 3. The pile head.
  XNODE2(i, 1) = d0;
  XNODE(i, 1) = d0;

  // 4. A pile with user p-y curves needs only its node coordinates.
  if (ANLFLAGS.KUSERPY == 1 && PILEARR.IPYSET(i) > 0) {
    for (int j = 2; j <= N + 1; ++j) {
      XNODE2(i, j) = XNODE2(i, j - 1) + h;
      XNODE(i, j) = XNODE(i, j - 1) + dv;
    }
    return;
  }

  // Without a soil layer every node lies below the deepest layer.
  if (nlayer < 1) {
    fatal_message(plen);
    note_stop_place({fatal, i, 0, 0, d0});
    set_code_atomic(code, fatal);
    return;
  }

  // 5. Walk down the nodes with a layer index k that advances at most one
  // layer per node: a node at or below the top of layer k becomes the first
  // node of layer k+1 as well (a node on the top within round-off counts as
  // on it). A tip up to 1e-8 below the deepest bottom is accepted.
  const double limit = XB(nlayer) + sp(1.0e-8f);
  int k = 1;
  double d = d0;
  for (int j = 1; j <= N + 1; ++j) {
    if (j > 1) {
      XNODE2(i, j) = XNODE2(i, j - 1) + h;
      d = XNODE(i, j - 1) + dv;
      XNODE(i, j) = d;
    }
    if (d > limit) {
      fatal_message(plen);
      note_stop_place({fatal, i, j, 0, d});
      set_code_atomic(code, fatal);
      return;
    }
    LAYFLAG1(i, k) = j;
    if (!(snap_to_layer_boundary(d) < XT(k)) && k <= nlayer) {
      ++k;
      LAYFLAG1(i, k) = j;
    }
  }

  // 6. Layers below the last one reached start where it starts.
  for (int kk = k + 1; kk <= nlayer; ++kk) LAYFLAG1(i, kk) = LAYFLAG1(i, k);

  // 7. Head below the soil surface: the points above the head at the spacing
  // dv are numbered 0, -1, ... upward (point n = 1, 2, ... lies at
  // d0 - n dv and is numbered 1 - n). From the layer k0 that holds the head,
  // each layer begins at its topmost point; a point at or above the top of
  // layer k0 belongs to the layer above but is nobody's first point (the
  // index moves up one layer, nothing is stored), and the walk ends at a
  // point above the top of layer 1. Each layer's points are counted, not
  // stepped through, so a layer top far above the head costs no time and
  // no count overflows (the model check refuses heads that deep, whose
  // points the p-y criteria would have to visit). The model preparation
  // refuses piles without a positive spacing.
  if (d0 > XT(1) && dv > 0.0) {
    int k0 = 1;
    for (int kk = 1; kk <= nlayer && XT(kk) < d0; ++kk) k0 = kk;
    double n = 1.0;  // the next point to place
    while (k0 >= 1) {
      const double nc = first_point_at_or_above(d0, dv, XT(k0), n);
      if (nc > n) LAYFLAG1(i, k0) = point_number(nc - 1.0);
      if (d0 - nc * dv < XT(1)) break;
      --k0;
      n = nc + 1.0;
    }
  }

  // 8. A layer ends one node before the next one begins.
  for (int kk = 1; kk <= nlayer; ++kk) LAYFLAG2(i, kk) = LAYFLAG1(i, kk + 1) - 1;

  // 9. Every layer reaching the tip ends at the tip, the deepest one always.
  const double tip = snap_to_layer_boundary(XNODE(i, N + 1));
  for (int kk = 1; kk <= nlayer; ++kk) {
    if (tip <= XB(kk)) LAYFLAG2(i, kk) = N + 1;
  }
  LAYFLAG2(i, nlayer) = N + 1;

  // 10. A layer whose only node is the last node of the layer above holds no
  // node of its own. Going upward, each test sees its two layers uncleared.
  for (int kk = nlayer; kk >= 2; --kk) {
    if (LAYFLAG2(i, kk) == LAYFLAG1(i, kk) && LAYFLAG2(i, kk) == LAYFLAG2(i, kk - 1)) {
      LAYFLAG1(i, kk) = 0;
      LAYFLAG2(i, kk) = 0;
    }
  }
}

}  // namespace

void NODE2D(int& pile, int& code) {
  node_setup(pile, code, PILEARR.XHEADP(pile), kCodePlane);
}

void NODE(int& pile, int& code) {
  node_setup(pile, code, PILEARR.XHEAD(pile), kCodeSpace);
}

void prepare_node_constants(int& code) {
  auto& HINC = PILESECT.HINC;
  const auto& PLEN = PILESECT.PLEN;
  const auto& NINC = PILESECT.NINC;
  for (int p = 1; p <= PROPIN.NPROPIN + 1; ++p) {
    if (NINC(p) > 0) HINC(p) = PLEN(p) / NINC(p);
  }
  const int nlayer = SOILLAYR.NLAYER;
  if (nlayer >= 1) SOILLAYR.XT(nlayer + 1) = SOILLAYR.XB(nlayer);

  // The upward walk of the node set-up steps by h cos(batter): a batter of 90
  // degrees or more leaves it no step. The cap entry is vertical.
  const auto& BATANG = PILEARR.BATANG;
  const int ngroup = std::min(GRPSCAL.NGROUP, MAXROWS);
  if (ANLFLAGS.IBATADJ == 1) {
    for (int i = 1; i <= ngroup; ++i) {
      if (std::cos(BATANG(i)) >= kMinCosBatter) continue;
      char deg[32];
      std::snprintf(deg, sizeof deg, "%.6g", BATANG(i) * 180.0 / std::numbers::pi);
      refuse_run(
          code, CODE_INPUT_REFUSED,
          run_file_name(INPFILE) + ": section 7 (arrangement of pile groups), pile group " +
              std::to_string(i) + ": batter " + deg +
              " degrees with depths adjusted for batter piles (control item 15 = 1): expected a batter "
              "below 90 degrees, the vertical node spacing h cos(batter) must be positive");
      return;
    }
  }

  // The p-y criteria visit every point above a head that lies below the top
  // of the soil profile, one node spacing apart: a head deeper than any real
  // model puts it would take them without end. (The cap entry has a set-up
  // of its own that numbers no point above its top.)
  if (nlayer < 1) return;
  const bool space = ANLFLAGS.NDIM == 3;
  for (int i = 1; i <= ngroup; ++i) {
    const int p = PILEARR.IPILEPROP(i);
    if (p < 1 || p > PROPIN.NPROPIN || NINC(p) < 1) continue;
    if (ANLFLAGS.KUSERPY == 1 && PILEARR.IPYSET(i) > 0) continue;  // no layer walk
    const double d0 = space ? PILEARR.XHEAD(i) : PILEARR.XHEADP(i);
    const double h = PLEN(p) / NINC(p);
    const double dv = ANLFLAGS.IBATADJ == 1 ? h * std::cos(BATANG(i)) : h;
    const double below = d0 - SOILLAYR.XT(1);
    if (!(dv > 0.0) || below <= kMaxPointsAboveHead * dv) continue;
    // In node spacings, a measure free of the length units.
    refuse_run(code, CODE_INPUT_REFUSED,
               run_file_name(INPFILE) + ": section 7 (arrangement of pile groups), pile group " +
                   std::to_string(i) + ": head " + msg_real(below / dv) +
                   " node spacings below the top of the soil profile (section 10): expected at most " +
                   std::to_string(static_cast<int>(kMaxPointsAboveHead)) +
                   ", the p-y curves visit every point above the head in the soil");
    return;
  }
}

}  // namespace klova
