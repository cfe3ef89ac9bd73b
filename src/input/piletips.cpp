// piletips.cpp - check_pile_tips_in_profile: the piles against the depth of the soil profile.
#include "input/piletips.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/inplines.hpp"
#include "model/modelchk.hpp"
#include "model/units.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// Depth of the deepest node of a pile (internal units), placed as the node
// set-up places its nodes: the head, then `ninc` steps of dv.
double deepest_node(double head, double dv, int ninc) {
  double d = head;
  double deepest = d;
  for (int j = 2; j <= ninc + 1; ++j) {
    d += dv;
    deepest = std::max(deepest, d);
  }
  return deepest;
}

}  // namespace

void check_pile_tips_in_profile(InputReader& in) {
  const bool space = ANLFLAGS.NDIM == 3;
  const auto& A = PILEARR;
  const auto& P = PROPIN;
  const auto& S = SOILINP;
  const int nrows = std::min(space ? GRPSCAL.NROWS3D : GRPSCAL.NROWS2D, MAXROWS);
  const int nlay = std::min(S.NLAYIN, MAXLAYIN);
  // Without a profile there is no depth to hold a pile to; the analysis
  // stops such piles itself.
  if (nlay < 1) return;
  for (int r = 1; r <= nrows; ++r) {
    const int prop = space ? A.GRPIN3I(r, 3) : A.GRPIN2I(r, 3);
    const int pyset = space ? A.GRPIN3I(r, 4) : A.GRPIN2I(r, 4);
    if (ANLFLAGS.KUSERPY == 1 && pyset > 0) continue;
    if (prop < 1 || prop > std::min(P.NPROPIN, MAXPROPIN)) continue;  // refused before
    const double head = space ? A.GRPIN3R(r, 8) : A.GRPIN2R(r, 6);
    const int item = space ? 18 : 13;
    const std::string row = "row " + std::to_string(r);
    const std::string prop_text = "pile property " + std::to_string(prop) + " (line " +
                                  std::to_string(INPLINES.PROPLINE[static_cast<std::size_t>(prop)]) + ")";
    const long line = INPLINES.ROWLINE[static_cast<std::size_t>(r)];

    // The batter angle from the vertical: plane ALPHA, space 90 - BETA.
    const double pi = std::numbers::pi;
    const double batter = space ? pi / 2.0 - A.GRPIN3R(r, 12) * pi / 180.0 : A.GRPIN2R(r, 8) * pi / 180.0;
    const double h = CVIDEPTH(P.PLENIN(prop)) / P.NINCIN(prop);
    const double dv = ANLFLAGS.IBATADJ == 1 ? h * std::cos(batter) : h;
    const double deepest = deepest_node(CVIDEPTH(head), dv, P.NINCIN(prop));
    const double bottom = CVIDEPTH(S.XBIN(nlay));
    if (!(deepest > bottom + sp(1.0e-8f))) continue;
    in.refuse_earlier(7, line, row, item, "X of the pile head",
                      "a pile that ends within the soil profile: the pile of " + prop_text + ", " +
                          show_real(P.PLENIN(prop)) + " long, reaches X = " + msg_real(CVODEPTH(deepest)) +
                          ", below the bottom of the deepest soil layer (layer " + std::to_string(nlay) +
                          ", X = " + show_real(S.XBIN(nlay)) + " at line " +
                          std::to_string(INPLINES.LAYLINE[static_cast<std::size_t>(nlay)]) + ")",
                      show_real(head));
  }
}

}  // namespace klova
