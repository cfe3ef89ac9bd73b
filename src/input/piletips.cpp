// piletips.cpp - check_pile_tips_in_profile: the piles against the depth of the soil profile.
#include "input/piletips.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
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

// Whether some arrangement row of `nrows` has 0 in integer item `item` (no
// user curve of that kind): then the generation list of that kind is run.
bool some_row_without(int nrows, int item) {
  const bool space = ANLFLAGS.NDIM == 3;
  for (int r = 1; r <= nrows; ++r)
    if ((space ? PILEARR.GRPIN3I(r, item) : PILEARR.GRPIN2I(r, item)) == 0) return true;
  return false;
}

// The entry number of row r in the first `n` entries of a generation list,
// 0 when the row is not listed.
int listed_entry(const WrkArr<int, 1>& list, int n, int r) {
  for (int k = 1; k <= std::min(n, MAXGENLIST); ++k)
    if (list(k) == r) return k;
  return 0;
}

// Why the run takes soil values along a pile, and how deep (internal units).
struct SoilNeed {
  bool needed = false;
  double depth = 0.0;
  std::string why;  // "" for the pile's own p-y curves, else " (what is built from the soil)"
};

}  // namespace

void check_pile_tips_in_profile(InputReader& in) {
  const bool space = ANLFLAGS.NDIM == 3;
  const auto& A = PILEARR;
  const auto& P = PROPIN;
  const auto& S = SOILINP;
  const int nrows = std::min(space ? GRPSCAL.NROWS3D : GRPSCAL.NROWS2D, MAXROWS);
  const int nlay = std::min(S.NLAYIN, MAXLAYIN);
  // Without a profile there is no depth to hold a pile to; the analysis
  // stops such piles itself, and no curve is generated from the soil.
  if (nlay < 1) return;
  // The echo generates the listed axial (torque) curves when some row has no
  // user axial (torque) curve.
  const bool axgen = some_row_without(nrows, 5);
  const bool tqgen = space && some_row_without(nrows, 6);
  const double bottom = CVIDEPTH(S.XBIN(nlay));
  for (int r = 1; r <= nrows; ++r) {
    const int prop = space ? A.GRPIN3I(r, 3) : A.GRPIN2I(r, 3);
    const int pyset = space ? A.GRPIN3I(r, 4) : A.GRPIN2I(r, 4);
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
    const double nodes = deepest_node(CVIDEPTH(head), dv, P.NINCIN(prop));

    // Every use of the soil along this pile: its p-y curves (unless they
    // are the user's), the generated axial and torque curves it defines (on
    // the pile's nodes), and the curve data file's records, which take the
    // pile's whole length straight down from the head.
    const int axk = axgen ? listed_entry(A.AXGENLIST, AXTABLES.NAXGLIST, r) : 0;
    const int tqk = tqgen ? listed_entry(A.TQGENLIST, TQTABLES.NTQGLIST, r) : 0;
    const std::array<SoilNeed, 4> needs{{
        {!(ANLFLAGS.KUSERPY == 1 && pyset > 0), nodes, ""},
        {axk > 0, nodes, " (its generated axial curve " + std::to_string(axk) + " is built from the soil)"},
        {tqk > 0, nodes, " (its generated torque curve " + std::to_string(tqk) + " is built from the soil)"},
        {CURVOPTS.CURVFILE == 1, CVIDEPTH(head) + CVIDEPTH(P.PLENIN(prop)),
         " (the curve data file, CURVFILE = 1, builds its curves from the soil down the whole pile length "
         "below the head)"},
    }};
    for (const SoilNeed& need : needs) {
      if (!need.needed || !(need.depth > bottom + sp(1.0e-8f))) continue;
      in.refuse_earlier(7, line, row, item, "X of the pile head",
                        "a pile that ends within the soil profile: the pile of " + prop_text + ", " +
                            show_real(P.PLENIN(prop)) +
                            " long, reaches X = " + msg_real(CVODEPTH(need.depth)) + need.why +
                            ", below the bottom of the deepest soil layer (layer " + std::to_string(nlay) +
                            ", X = " + show_real(S.XBIN(nlay)) + " at line " +
                            std::to_string(INPLINES.LAYLINE[static_cast<std::size_t>(nlay)]) + ")",
                        show_real(head));
    }
  }
}

}  // namespace klova
