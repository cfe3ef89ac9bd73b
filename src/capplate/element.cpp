// element.cpp - the plate element: shape functions, Jacobian, material and
// strain-displacement matrices, CAPSTIFF, the edge rule and TPILE.
#include "capplate/element.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "capplate/capsprings.hpp"
#include "capplate/plateunits.hpp"
#include "core/sp.hpp"
#include "model/runstate.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using Mat54 = FArray<double, E1<54>, E1<54>>;

// Natural coordinates of the local nodes.
constexpr double SA[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr double TA[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

// One-dimensional quadratic functions L_-1, L_0, L_1 and their derivatives.
double lag(double a, double r) {
  return a < 0 ? r * (r - 1) / 2 : (a > 0 ? r * (r + 1) / 2 : 1 - r * r);
}
double dlag(double a, double r) {
  return a < 0 ? r - 0.5 : (a > 0 ? r + 0.5 : -2 * r);
}

// KDRILL / NNODE of every element (1..NELEM) as CAPSTIFF formed it last.
std::vector<double> drilling;

}  // namespace

double drilling_share(int e) {
  return e >= 1 && static_cast<std::size_t>(e) < drilling.size() ? drilling[static_cast<std::size_t>(e)] : 0.0;
}

void gather_element_nodes(int e, const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<int, 2>& ELNOD) {
  auto& W = PLATEWK;
  const int npoin = CAPCTRL.NPOIN;
  for (int a = 1; a <= CAPCTRL.NNODE; ++a) {
    const int node = std::abs(ELNOD(a, e));
    W.ELXY(1, a) = node >= 1 && node <= npoin ? XYNOD(1, node) : 0.0;
    W.ELXY(2, a) = node >= 1 && node <= npoin ? XYNOD(2, node) : 0.0;
  }
}

void GAUSSTAB() {
  auto& c = CAPCTRL;
  c.GAUSSPT.fill(0.0);
  c.GAUSSWT.fill(0.0);
  const int n = c.NGAUS;
  if (n == 1) {
    c.GAUSSPT(1) = 0.0, c.GAUSSWT(1) = 2.0;
  } else if (n == 2) {
    c.GAUSSPT(1) = -sp(0.5773503f), c.GAUSSWT(1) = 1.0;
  } else if (n == 3) {
    c.GAUSSPT(1) = -sp(0.7745967f), c.GAUSSWT(1) = sp(0.5555556f);
    c.GAUSSPT(2) = 0.0, c.GAUSSWT(2) = sp(0.8888889f);
  }
  // Mirror the negative half.
  for (int i = 1; i <= n / 2; ++i) {
    c.GAUSSPT(n + 1 - i) = -c.GAUSSPT(i);
    c.GAUSSWT(n + 1 - i) = c.GAUSSWT(i);
  }
}

void SHAPE8(const double& xi, const double& eta, const int& n) {
  auto& W = PLATEWK;
  const double s = xi, t = eta;
  if (n == 4) {
    for (int a = 1; a <= 4; ++a) {
      const double sa = SA[a - 1], ta = TA[a - 1];
      W.SHPN(a) = (1 + s * sa) * (1 + t * ta) / 4;  // N = (1 + s sa)(1 + t ta)/4
      W.SHPD(1, a) = sa * (1 + t * ta) / 4;
      W.SHPD(2, a) = ta * (1 + s * sa) / 4;
    }
  } else if (n == 8) {
    for (int a = 1; a <= 8; ++a) {
      const double sa = SA[a - 1], ta = TA[a - 1];
      if (a <= 4) {
        // N = (1 + s sa)(1 + t ta)(s sa + t ta - 1)/4
        W.SHPN(a) = (1 + s * sa) * (1 + t * ta) * (s * sa + t * ta - 1) / 4;
        W.SHPD(1, a) = sa * (1 + t * ta) * (2 * s * sa + t * ta) / 4;
        W.SHPD(2, a) = ta * (1 + s * sa) * (s * sa + 2 * t * ta) / 4;
      } else if (sa == 0) {
        W.SHPN(a) = (1 - s * s) * (1 + t * ta) / 2;  // N = (1 - s^2)(1 + t ta)/2
        W.SHPD(1, a) = -s * (1 + t * ta);
        W.SHPD(2, a) = ta * (1 - s * s) / 2;
      } else {
        W.SHPN(a) = (1 + s * sa) * (1 - t * t) / 2;  // N = (1 + s sa)(1 - t^2)/2
        W.SHPD(1, a) = sa * (1 - t * t) / 2;
        W.SHPD(2, a) = -t * (1 + s * sa);
      }
    }
  } else if (n == 9) {
    for (int a = 1; a <= 9; ++a) {
      const double sa = SA[a - 1], ta = TA[a - 1];
      W.SHPN(a) = lag(sa, s) * lag(ta, t);  // N = L_sa(s) L_ta(t)
      W.SHPD(1, a) = dlag(sa, s) * lag(ta, t);
      W.SHPD(2, a) = lag(sa, s) * dlag(ta, t);
    }
  }
}

Jacobian point_jacobian() {
  const auto& W = PLATEWK;
  Jacobian J;
  for (int a = 1; a <= CAPCTRL.NNODE; ++a) {
    J.J11 += W.SHPD(1, a) * W.ELXY(1, a);
    J.J12 += W.SHPD(1, a) * W.ELXY(2, a);
    J.J21 += W.SHPD(2, a) * W.ELXY(1, a);
    J.J22 += W.SHPD(2, a) * W.ELXY(2, a);
  }
  J.det = J.J11 * J.J22 - J.J12 * J.J21;
  return J;
}

void JACOB2(const int& e, double& detj, const int& g, int& code) {
  auto& W = PLATEWK;
  const int n = CAPCTRL.NNODE;
  for (int k = 1; k <= 2; ++k) {
    double v = 0.0;
    for (int a = 1; a <= n; ++a) v += W.ELXY(k, a) * W.SHPN(a);
    W.GPCOD(k, g) = v;
  }
  const Jacobian Jp = point_jacobian();
  const double J[3][3] = {{0, 0, 0}, {0, Jp.J11, Jp.J12}, {0, Jp.J21, Jp.J22}};
  detj = Jp.det;
  if (!(detj > 0.0)) {
    seqio::write(PLATELIST,
                 "(//' PROGRAM HALTED IN SUBROUTINE JACOB2'/11X,' ZERO OR NEGATIVE AREA'/10X,"
                 "' ELEMENT NUMBER ',I5)",
                 {e});
    refuse_run(
        code, CODE_INPUT_REFUSED,
        "plate model: element " + std::to_string(e) +
            " has a zero or negative area (its corners must run counter-clockwise in the plan x = Z, y = Y)");
    return;
  }
  const double inv[3][3] = {
      {0, 0, 0}, {0, J[2][2] / detj, -J[1][2] / detj}, {0, -J[2][1] / detj, J[1][1] / detj}};
  for (int i = 1; i <= 2; ++i)
    for (int a = 1; a <= n; ++a) W.SHPC(i, a) = inv[i][1] * W.SHPD(1, a) + inv[i][2] * W.SHPD(2, a);
}

void DMEMB(const int& m, const PLATESTORE_t::View<double, 2>& PROPM) {
  auto& D = PLATEWK.DMEM;
  D.fill(0.0);
  const double E = PROPM(1, m), nu = PROPM(2, m);
  const double c = E / (1 - nu * nu);  // c = E/(1 - nu^2)
  D(1, 1) = D(2, 2) = c;
  D(1, 2) = D(2, 1) = nu * c;
  D(3, 3) = (1 - nu) * 0.5 * c;
}

void DPLATE(const int& m, const PLATESTORE_t::View<double, 2>& PROPM) {
  auto& D = PLATEWK.DPLT;
  D.fill(0.0);
  const double E = PROPM(1, m), nu = PROPM(2, m), t = PROPM(3, m);
  const double Db = t * (E * t) * t / ((1 - nu * nu) * 12.0);  // Db = E t^3/(12 (1 - nu^2))
  D(1, 1) = D(2, 2) = Db;
  D(1, 2) = D(2, 1) = nu * Db;
  D(3, 3) = 0.5 * Db * (1 - nu);
  const double Ds = E * t / ((nu + 1) * sp(2.4f));  // Ds = E t/(2.4 (1 + nu))
  D(4, 4) = D(5, 5) = Ds;
}

void BMEMB() {
  auto& W = PLATEWK;
  const int n = CAPCTRL.NNODE;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2 * n; ++c) W.BMEM(r, c) = 0.0;
  for (int a = 1; a <= n; ++a) {
    const double dx = W.SHPC(1, a), dy = W.SHPC(2, a);
    W.BMEM(1, 2 * a - 1) = dx;  // eps_x
    W.BMEM(3, 2 * a - 1) = dy;  // gamma_xy
    W.BMEM(2, 2 * a) = dy;      // eps_y
    W.BMEM(3, 2 * a) = dx;
  }
}

void BPLATE() {
  auto& W = PLATEWK;
  const int n = CAPCTRL.NNODE;
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 3 * n; ++c) W.BPLT(r, c) = 0.0;
  for (int a = 1; a <= n; ++a) {
    const double dx = W.SHPC(1, a), dy = W.SHPC(2, a), N = W.SHPN(a);
    W.BPLT(4, 3 * a - 2) = dx;  // shear strains: dw/dx - slope x, dw/dy - slope y
    W.BPLT(5, 3 * a - 2) = dy;
    W.BPLT(1, 3 * a - 1) = -dx;  // curvatures
    W.BPLT(3, 3 * a - 1) = -dy;
    W.BPLT(4, 3 * a - 1) = -N;
    W.BPLT(2, 3 * a) = -dy;
    W.BPLT(3, 3 * a) = -dx;
    W.BPLT(5, 3 * a) = -N;
  }
}

void DBMEMB() {
  auto& W = PLATEWK;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2 * CAPCTRL.NNODE; ++c) {
      double v = 0.0;
      for (int k = 1; k <= 3; ++k) v += W.DMEM(r, k) * W.BMEM(k, c);
      W.DBMEM(r, c) = v;
    }
}

void DBPLATE() {
  auto& W = PLATEWK;
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 3 * CAPCTRL.NNODE; ++c) {
      double v = 0.0;
      for (int k = 1; k <= 5; ++k) v += W.DPLT(r, k) * W.BPLT(k, c);
      W.DBPLT(r, c) = v;
    }
}

void CAPSTIFF(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& PROPM,
              const PLATESTORE_t::View<double, 2>& ASDIS, const PLATESTORE_t::View<double, 2>& TSDIS,
              const PLATESTORE_t::View<double, 2>& ELVEC, const PLATESTORE_t::View<double, 2>& NODSTF,
              const PLATESTORE_t::View<double, 2>& DISSTF, const PLATESTORE_t::View<double, 2>& CONSTF,
              const PLATESTORE_t::View<double, 2>& CTSTXY, const PLATESTORE_t::View<double, 3>& ELSTF,
              const PLATESTORE_t::View<double, 2>& EDGSTF, const PLATESTORE_t::View<double, 2>& CSTFXY,
              const PLATESTORE_t::View<int, 1>& NSNOD, const PLATESTORE_t::View<int, 1>& DSELM,
              const PLATESTORE_t::View<int, 1>& CSELM, const PLATESTORE_t::View<int, 1>& CTELM,
              const PLATESTORE_t::View<int, 2>& ESCOD, const PLATESTORE_t::View<int, 2>& ELNOD,
              const PLATESTORE_t::View<int, 1>& ELMAT, int& code) {
  const PlateSprings springs{ASDIS,  TSDIS, ELVEC, NODSTF, DISSTF, CONSTF, CTSTXY, EDGSTF,
                             CSTFXY, NSNOD, DSELM, CSELM,  CTELM,  ESCOD,  ELNOD, XYNOD};
  // The nodal stiffnesses placed in this pass are marked by their sign;
  // every exit restores them.
  struct Restore {
    const PLATESTORE_t::View<int, 1>& v;
    int n;
    ~Restore() {
      for (int k = 1; k <= n; ++k) v(k) = std::abs(v(k));
    }
  } restore{NSNOD, CAPCTRL.NNSTI};
  const auto& c = CAPCTRL;
  auto& W = PLATEWK;
  const int n = c.NNODE, nevab = 6 * n, ng = c.NGAUS;
  static thread_local Mat54 EKEL;
  static thread_local FArray<double, E1<18>, E1<18>> EKMEM;
  static thread_local FArray<double, E1<27>, E1<27>> EKPLT;

  for (int e = 1; e <= c.NELEM; ++e) {
    // 1. Nodes and centre.
    SHAPE8(0.0, 0.0, n);
    double xc = 0.0, yc = 0.0;
    for (int a = 1; a <= n; ++a) {
      const int node = std::abs(ELNOD(a, e));
      W.ELXY(1, a) = XYNOD(1, node);
      W.ELXY(2, a) = XYNOD(2, node);
      xc += W.SHPN(a) * W.ELXY(1, a);
      yc += W.SHPN(a) * W.ELXY(2, a);
    }
    // 2. Cleared matrices, the material.
    EKEL.fill(0.0);
    EKMEM.fill(0.0);
    EKPLT.fill(0.0);
    const int m = ELMAT(e);
    const double t = PROPM(3, m), E = PROPM(1, m), nu = PROPM(2, m);
    DPLATE(m, PROPM);
    DMEMB(m, PROPM);

    // 3. Gauss points: bending and shear, membrane, polar moment.
    int g = 0;
    double PMOM = 0.0;
    for (int i = 1; i <= ng; ++i)
      for (int j = 1; j <= ng; ++j) {
        ++g;
        SHAPE8(c.GAUSSPT(i), c.GAUSSPT(j), n);
        double detj = 0.0;
        JACOB2(e, detj, g, code);
        if (code == CODE_INPUT_REFUSED) return;
        const double dV = detj * c.GAUSSWT(i) * c.GAUSSWT(j);
        BPLATE();
        DBPLATE();
        for (int I = 1; I <= 3 * n; ++I)
          for (int J = I; J <= 3 * n; ++J) {
            double v = 0.0;
            for (int k = 1; k <= 5; ++k) v += W.BPLT(k, I) * dV * W.DBPLT(k, J);
            EKPLT(I, J) += v;
          }
        for (int r = 1; r <= 5; ++r)
          for (int col = 1; col <= 3 * n; ++col) W.DBPG(r, col, g) = W.DBPLT(r, col);
        const double dVm = t == 0.0 ? dV : t * dV;
        BMEMB();
        DBMEMB();
        for (int I = 1; I <= 2 * n; ++I)
          for (int J = I; J <= 2 * n; ++J) {
            double v = 0.0;
            for (int k = 1; k <= 3; ++k) v += W.BMEM(k, I) * dVm * W.DBMEM(k, J);
            EKMEM(I, J) += v;
          }
        for (int r = 1; r <= 3; ++r)
          for (int col = 1; col <= 2 * n; ++col) W.DBMG(r, col, g) = W.DBMEM(r, col);
        const double xg = W.GPCOD(1, g), yg = W.GPCOD(2, g);
        PMOM += dV * ((xg - xc) * (xg - xc) + (yg - yc) * (yg - yc));
      }

    // 4. Drilling: G J / t, an equal share on each node.
    const double KDRILL = PMOM * (0.5 * E / (nu + 1)) / t;
    if (drilling.size() < static_cast<std::size_t>(c.NELEM) + 1) drilling.resize(static_cast<std::size_t>(c.NELEM) + 1);
    drilling[static_cast<std::size_t>(e)] = KDRILL / n;
    // 5.-6. Symmetric blocks into the element matrix.
    for (int I = 1; I <= 3 * n; ++I)
      for (int J = 1; J < I; ++J) EKPLT(I, J) = EKPLT(J, I);
    for (int I = 1; I <= 2 * n; ++I)
      for (int J = 1; J < I; ++J) EKMEM(I, J) = EKMEM(J, I);
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b) {
        for (int k = 1; k <= 2; ++k)
          for (int l = 1; l <= 2; ++l)
            EKEL(6 * (a - 1) + k, 6 * (b - 1) + l) = EKMEM(2 * (a - 1) + k, 2 * (b - 1) + l);
        for (int k = 1; k <= 3; ++k)
          for (int l = 1; l <= 3; ++l)
            EKEL(6 * (a - 1) + 2 + k, 6 * (b - 1) + 2 + l) = EKPLT(3 * (a - 1) + k, 3 * (b - 1) + l);
      }
    // Deliberate: equal shares, not the last Gauss point's N_a (negative at
    // three corners), so no node's drilling stiffness can vanish or turn
    // negative.
    for (int a = 1; a <= n; ++a) EKEL(6 * a, 6 * a) = KDRILL / n;

    // 7. Internal forces of the current displacements.
    for (int r = 1; r <= nevab; ++r) {
      double f = 0.0;
      for (int col = 1; col <= nevab; ++col) {
        const int node = std::abs(ELNOD((col - 1) / 6 + 1, e)), k = (col - 1) % 6 + 1;
        f += EKEL(r, col) * (ASDIS(k, node) + TSDIS(k, node));
      }
      ELVEC(r, e) -= f;
    }
    // 8. Springs of the deck and the pile heads.
    add_element_springs(e, EKEL, springs, code);
    if (code != 0) return;
    // 9. The matrix for the solver, the stress record for the results.
    for (int r = 1; r <= nevab; ++r)
      for (int col = 1; col <= nevab; ++col) ELSTF(r, col, e) = EKEL(r, col);
    static thread_local seqio::RecordBuilder rec;
    rec.clear();
    for (std::size_t k = 0; k < W.DBPG.size(); ++k) rec.f64(W.DBPG.data()[k]);
    for (std::size_t k = 0; k < W.DBMG.size(); ++k) rec.f64(W.DBMG.data()[k]);
    for (std::size_t k = 0; k < W.GPCOD.size(); ++k) rec.f64(W.GPCOD.data()[k]);
    seqio::write_record(PLATEELEM, rec.bytes());
  }
}

void integrate_along_side(const int& s, const double (&q)[3], int (&nodes)[3], double (&share)[3]) {
  share[0] = share[1] = share[2] = 0.0;
  edge_rule_points(s, q, nodes, [&](int, const double(&L)[3], double f) {
    for (int i = 0; i < 3; ++i) share[i] += L[i] * f;
  });
}

const FArray<double, E1<6>, E1<6>>& TPILE() {
  static const FArray<double, E1<6>, E1<6>> T = [] {
    FArray<double, E1<6>, E1<6>> t;
    t(1, 3) = 1.0;   // x = Z
    t(2, 2) = 1.0;   // y = Y
    t(3, 1) = -1.0;  // z = -X
    // Deliberate: each plate slope goes to the group rotation it is, slope x
    // (plate x = group Z) to the rotation about Y, negated, and slope y to
    // the rotation about Z, not slope x to Z and slope y to Y.
    t(4, 5) = -1.0;  // dw/dx = -(rotation about Y)
    t(5, 6) = 1.0;   // dw/dy = rotation about Z
    t(6, 4) = -1.0;  // about z = -(rotation about X)
    return t;
  }();
  return T;
}

}  // namespace klova
