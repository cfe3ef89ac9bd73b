// capelfor.cpp - CAPELFOR: the deck's loads on the element vectors.
#include "capplate/capelfor.hpp"

#include <cmath>
#include <vector>

#include "capplate/element.hpp"
#include "capplate/pointrows.hpp"
#include "core/sp.hpp"

namespace klova {

namespace {

using R2 = PLATESTORE_t::View<double, 2>;
using I1 = PLATESTORE_t::View<int, 1>;
using I2 = PLATESTORE_t::View<int, 2>;

bool small(double v) {
  return std::abs(v) < sp(1.0e-30f);
}

// A moment v about the plate normal at the point (xi, eta) of element e:
// the work-equivalent nodal forces through the in-plane rotation, v times
// row 6 of the point's rows, in every element that shares the point by its
// weight. They have no resultant force and the moment v about any point,
// so the membrane carries the moment to the pile heads; on the drilling
// component it would only load that component's own spring.
bool twist_on_rows(int e, double xi, double eta, double v, const R2& XYNOD, const R2& ELVEC, const I2& ELNOD,
                   int& code) {
  static thread_local std::vector<PointShare> shares;
  static thread_local HeadRows B;
  point_shares(e, xi, eta, ELNOD, shares);
  for (const PointShare& sh : shares) {
    if (!point_rows(sh, XYNOD, ELNOD, B, code)) return false;
    for (int r = 1; r <= 6 * CAPCTRL.NNODE; ++r) ELVEC(r, sh.e) += B(6, r) * (sh.w * v);
  }
  return true;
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
    for (int d = 1; d <= 5; ++d) {
      const double v = LFAC * NODLOD(d, k);
      if (!small(v)) ELVEC(6 * (ah - 1) + d, eh) += v;
    }
    const double m = LFAC * NODLOD(6, k);
    double xi = 0.0, eta = 0.0;
    node_point(ah, xi, eta);
    if (!small(m) && !twist_on_rows(eh, xi, eta, m, XYNOD, ELVEC, ELNOD, code)) return;
  }

  // Distributed loads over the element's area.
  for (int k = 1; k <= c.NDLOD; ++k) {
    const int e = DLELM(k);
    gather_element_nodes(e, XYNOD, ELNOD);
    const bool ok = integrate_over_element(e, code, [&](double dV) {
      for (int d = 1; d <= 5; ++d) {
        const double v = LFAC * DISLOD(d, k);
        if (small(v)) continue;
        for (int a = 1; a <= n; ++a) ELVEC(6 * (a - 1) + d, e) += W.SHPN(a) * dV * v;
      }
      // A moment per unit area about the normal: through the in-plane
      // rotation (dv/dx - du/dy) / 2 at the point.
      const double m = LFAC * DISLOD(6, k);
      if (small(m)) return;
      for (int a = 1; a <= n; ++a) {
        ELVEC(6 * (a - 1) + 1, e) += -0.5 * W.SHPC(2, a) * dV * m;
        ELVEC(6 * (a - 1) + 2, e) += 0.5 * W.SHPC(1, a) * dV * m;
      }
    });
    if (!ok) return;
  }

  // Concentrated loads at their points.
  for (int k = 1; k <= c.NCLOD; ++k) {
    const int e = CLELM(k);
    if (e == 0) continue;  // not located: the deck reader refuses such a point
    SHAPE8(CLODXY(1, k), CLODXY(2, k), n);
    for (int d = 1; d <= 5; ++d) {
      const double v = LFAC * CONLOD(d, k);
      if (small(v)) continue;
      for (int a = 1; a <= n; ++a) ELVEC(6 * (a - 1) + d, e) += W.SHPN(a) * v;
    }
    const double m = LFAC * CONLOD(6, k);
    if (!small(m) && !twist_on_rows(e, CLODXY(1, k), CLODXY(2, k), m, XYNOD, ELVEC, ELNOD, code)) return;
  }

  // Edge loads, in full: the side's length factor needs the element's nodes.
  for (int k = 1; k <= c.NELOD; ++k) {
    const int e = ELCOD(1, k), d = ELCOD(3, k);
    gather_element_nodes(e, XYNOD, ELNOD);
    const double q[3] = {EDGLOD(1, k), EDGLOD(2, k), EDGLOD(3, k)};
    int nodes[3];
    if (d != 6) {
      double share[3];
      integrate_along_side(ELCOD(2, k), q, nodes, share);
      for (int i = 0; i < 3; ++i)
        if (nodes[i] != 0) ELVEC(6 * (nodes[i] - 1) + d, e) += share[i];
      continue;
    }
    // A moment per unit length about the normal: through the in-plane
    // rotation at each point of the side.
    static thread_local HeadRows B;
    bool ok = true;
    edge_rule_points(ELCOD(2, k), q, nodes, [&](int g, const double(&)[3], double f) {
      PointShare at{e, 0.0, 0.0, 1.0};
      side_point(ELCOD(2, k), CAPCTRL.GAUSSPT(g), at.xi, at.eta);
      if (!ok || !point_rows(at, XYNOD, ELNOD, B, code)) {
        ok = false;
        return;
      }
      for (int r = 1; r <= 6 * n; ++r) ELVEC(r, e) += B(6, r) * f;
    });
    if (!ok) return;
  }
}

void deck_lateral_load(const R2& XYNOD, const R2& NODLOD, const R2& DISLOD, const R2& CONLOD, const R2& EDGLOD,
                       const I1& DLELM, const I1& CLELM, const I2& ELCOD, const I2& ELNOD, double& fy, double& fz, double* parts) {
  const auto& c = CAPCTRL;
  double f[3] = {0.0, 0.0, 0.0};  // plate components 1 and 2 at f[1], f[2]
  double size = 0.0;               // the sum of the parts' magnitudes
  const auto add = [&](int d, double v) {
    f[d] += v;
    size += std::abs(v);
  };
  for (int k = 1; k <= c.NNLOD; ++k)
    for (int d = 1; d <= 2; ++d) add(d, NODLOD(d, k));
  for (int k = 1; k <= c.NDLOD; ++k) {
    if (DISLOD(1, k) == 0.0 && DISLOD(2, k) == 0.0) continue;
    // The element's area by its own rule; an element of no area is refused
    // by the analysis, at its first step.
    gather_element_nodes(DLELM(k), XYNOD, ELNOD);
    double area = 0.0;
    for (int i = 1; i <= c.NGAUS; ++i)
      for (int j = 1; j <= c.NGAUS; ++j) {
        SHAPE8(c.GAUSSPT(i), c.GAUSSPT(j), c.NNODE);
        area += point_jacobian().det * c.GAUSSWT(i) * c.GAUSSWT(j);
      }
    for (int d = 1; d <= 2; ++d) add(d, DISLOD(d, k) * area);
  }
  for (int k = 1; k <= c.NCLOD; ++k)
    if (CLELM(k) != 0)
      for (int d = 1; d <= 2; ++d) add(d, CONLOD(d, k));
  for (int k = 1; k <= c.NELOD; ++k) {
    const int d = ELCOD(3, k);
    if (d != 1 && d != 2) continue;
    gather_element_nodes(ELCOD(1, k), XYNOD, ELNOD);
    const double q[3] = {EDGLOD(1, k), EDGLOD(2, k), EDGLOD(3, k)};
    int nodes[3];
    double share[3];
    integrate_along_side(ELCOD(2, k), q, nodes, share);
    for (int i = 0; i < 3; ++i)
      if (nodes[i] != 0) add(d, share[i]);
  }
  fy = f[2];
  fz = f[1];
  if (parts != nullptr) *parts = size;
}

}  // namespace klova
