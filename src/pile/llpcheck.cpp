// llpcheck.cpp - check_lateral_model, the model check of the lateral pile analyses
// (contract in llpcheck.hpp).
#include "pile/llpcheck.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/blocks.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "soil/lookups.hpp"

namespace klova {

namespace {

// One bending direction: its lookups, head connection and spring.
struct Bending {
  double (*EI)(const int&, const int&, const double&);
  int (*SET)(const int&, const int&, const double&);
  const char* ei_name;  // "E x Iz"
  int conn;
  double spring;
};

void check_pile(const int i, const bool space) {
  const int p = PILEARR.IPILEPROP(i);
  const int n = PILESECT.NINC(p);
  if (n < 1 || n > MAXNINC) return;  // the reader admits no such property
  const double h = PILESECT.PLEN(p) / n;
  const double head = space ? PILEARR.XHEAD(i) : PILEARR.XHEADP(i);
  const std::string who = "pile group " + std::to_string(i) + " (pile property " + std::to_string(p) + ")";
  // Where a node lies, as a distance below the head for the messages.
  const auto at = [&](double s) { return " at " + msg_real(s - PILEARR.XHEADP(i)) + " below the head"; };

  // Node coordinates along the axis, accumulated as the node set-up does.
  double s = head;
  double tip = head;
  for (int j = 1; j <= n + 1; ++j) {
    if (j > 1) s += h;
    tip = s;
    const double area = SECAREA(i, p, s);
    if (!(area > 0.0))
      refuse_model("a cross-section area greater than 0 along " + who + " (the pile stress divides by it)",
             "area " + msg_real(area) + at(s));
    if (SECNONLIN(i, p, s) != 0) continue;
    const double iz = SECIZ(i, p, s);
    if (!(iz > 0.0))
      refuse_model("a second moment of area Iz greater than 0 along " + who + " (the bending stress divides by it)",
             "Iz " + msg_real(iz) + at(s));
    if (space) {
      const double iy = SECIY(i, p, s);
      if (!(iy > 0.0))
        refuse_model("a second moment of area Iy greater than 0 along " + who + " (the bending stress divides by it)",
               "Iy " + msg_real(iy) + at(s));
    }
  }

  const Bending dirs[2] = {
      {SECEIZ, SECEIIDXZ, "E x Iz", PILEARR.ICONNZ(i), PILEARR.SPRINGZ(i)},
      {SECEIY, SECEIIDXY, "E x Iy", PILEARR.ICONNY(i), PILEARR.SPRINGY(i)},
  };
  const bool nonlin = GRPDATA.KEIOPT > 0;  // as the single-pile analyses take it
  for (int d = 0; d < (space ? 2 : 1); ++d) {
    const Bending& b = dirs[d];
    // A node whose rigidity the moment-curvature set replaces.
    const auto replaced = [&](double x) { return nonlin && b.SET(i, p, x) > 0; };
    if (!replaced(tip)) {
      const double ei = b.EI(i, p, tip);
      if (!(ei > 0.0))
        refuse_model(std::string("a flexural rigidity ") + b.ei_name + " greater than 0 at the tip of " + who +
                   " (the free-tip condition divides by it)",
               std::string(b.ei_name) + " " + msg_real(ei) + at(tip));
    }
    if (b.conn == 1 || b.conn == 2 || replaced(head)) continue;
    const double ei = b.EI(i, p, head);
    const double den = 2.0 * ei + h * b.spring;
    if (den == 0.0 || !std::isfinite(den))
      refuse_model(std::string("an elastic head restraint of ") + who + " with 2 " + b.ei_name +
                 " + h x rotational stiffness not 0 (the head condition divides by it)",
             std::string(b.ei_name) + " " + msg_real(ei) + ", h " + msg_real(h) + ", rotational stiffness " + msg_real(b.spring));
  }
}

}  // namespace

void check_lateral_model() {
  const int ngroup = std::min(GRPSCAL.NGROUP, MAXROWS);
  if (ngroup < 1 || !any_case_analysed()) return;
  const bool space = ANLFLAGS.NDIM == 3;
  for (int i = 1; i <= ngroup; ++i) check_pile(i, space);
}

}  // namespace klova
