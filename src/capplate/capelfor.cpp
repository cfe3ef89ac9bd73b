// capelfor.cpp - CAPELFOR: the deck's loads on the element vectors.
#include "capplate/capelfor.hpp"

#include <cmath>

#include "capplate/element.hpp"
#include "core/sp.hpp"

namespace klova {

namespace {

using R2 = PLATESTORE_t::View<double, 2>;
using I1 = PLATESTORE_t::View<int, 1>;
using I2 = PLATESTORE_t::View<int, 2>;

bool small(double v) {
  return std::abs(v) < sp(1.0e-30f);
}

// The current element's node coordinates into ELXY.
void gather(int e, const R2& XYNOD, const I2& ELNOD) {
  auto& W = PLATEWK;
  for (int a = 1; a <= CAPCTRL.NNODE; ++a) {
    const int node = std::abs(ELNOD(a, e));
    W.ELXY(1, a) = XYNOD(1, node);
    W.ELXY(2, a) = XYNOD(2, node);
  }
}

}  // namespace

double plate_load_factor() {
  const auto& c = CAPCTRL;
  return c.TEND - c.TINI == 0.0 ? 1.0 : (c.TCUR - c.TINI) / (c.TEND - c.TINI);
}

void CAPELFOR(const R2& XYNOD, const R2& ELVEC, const R2& NODLOD, const R2& DISLOD, const R2& CONLOD,
              const R2& EDGLOD, const R2& CLODXY, const I1& NLNOD, const I1& DLELM, const I1& CLELM,
              const I2& ELCOD, const I2& ELNOD, int& code) {
  const auto& c = CAPCTRL;
  auto& W = PLATEWK;
  const int n = c.NNODE;
  const double LFAC = plate_load_factor();

  // Nodal loads: the first element and local node holding the node.
  for (int k = 1; k <= c.NNLOD; ++k) {
    int eh = 0, ah = 0;
    for (int e = 1; e <= c.NELEM && eh == 0; ++e)
      for (int a = 1; a <= n; ++a)
        if (std::abs(ELNOD(a, e)) == NLNOD(k)) {
          eh = e, ah = a;
          break;
        }
    if (eh == 0) continue;
    for (int d = 1; d <= 6; ++d) {
      const double v = LFAC * NODLOD(d, k);
      if (!small(v)) ELVEC(6 * (ah - 1) + d, eh) += v;
    }
  }

  // Distributed loads over the element's area.
  for (int k = 1; k <= c.NDLOD; ++k) {
    const int e = DLELM(k);
    gather(e, XYNOD, ELNOD);
    const bool ok = AREARULE(e, code, [&](double dV) {
      for (int d = 1; d <= 6; ++d) {
        const double v = LFAC * DISLOD(d, k);
        if (small(v)) continue;
        for (int a = 1; a <= n; ++a) ELVEC(6 * (a - 1) + d, e) += W.SHPN(a) * dV * v;
      }
    });
    if (!ok) return;
  }

  // Concentrated loads at their points.
  for (int k = 1; k <= c.NCLOD; ++k) {
    const int e = CLELM(k);
    if (e == 0) continue;  // not located: the deck reader refuses such a point
    SHAPE8(CLODXY(1, k), CLODXY(2, k), n);
    for (int d = 1; d <= 6; ++d) {
      const double v = LFAC * CONLOD(d, k);
      if (small(v)) continue;
      for (int a = 1; a <= n; ++a) ELVEC(6 * (a - 1) + d, e) += W.SHPN(a) * v;
    }
  }

  // Edge loads, in full: the side's length factor needs the element's nodes.
  for (int k = 1; k <= c.NELOD; ++k) {
    const int e = ELCOD(1, k), d = ELCOD(3, k);
    gather(e, XYNOD, ELNOD);
    const double q[3] = {EDGLOD(1, k), EDGLOD(2, k), EDGLOD(3, k)};
    int nodes[3];
    double share[3];
    EDGERULE(ELCOD(2, k), q, nodes, share);
    for (int i = 0; i < 3; ++i)
      if (nodes[i] != 0) ELVEC(6 * (nodes[i] - 1) + d, e) += share[i];
  }
}

}  // namespace klova
