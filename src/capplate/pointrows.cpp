// pointrows.cpp - head_displacement_rows, the shares of a point and the plate
// displacements at a point (see pointrows.hpp).
#include "capplate/pointrows.hpp"

#include <cmath>
#include <string>

#include "capplate/element.hpp"
#include "capplate/plateunits.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"

namespace klova {

namespace {

// Natural coordinates of the corners.
constexpr double CORNER_XI[4] = {-1, 1, 1, -1};
constexpr double CORNER_ETA[4] = {-1, -1, 1, 1};

// A point this close to a side of its element lies on it: the deck reader
// accepts points within 1E-9 of a side.
constexpr double ON_SIDE = 1.0e-9;

// The local corner (1 to 4) of element f at node n, 0 when none.
int corner_of(int f, int n, const PLATESTORE_t::View<int, 2>& ELNOD) {
  for (int a = 1; a <= 4; ++a)
    if (std::abs(ELNOD(a, f)) == n) return a;
  return 0;
}

}  // namespace

bool head_displacement_rows(const int& e, const double& xi, const double& eta, HeadRows& B, int& code) {
  auto& W = PLATEWK;
  const int n = CAPCTRL.NNODE;
  SHAPE8(xi, eta, n);
  // The Jacobian at the point (JACOB2 would overwrite a Gauss point's
  // coordinates of the element's stress record).
  const Jacobian J = point_jacobian();
  const double J11 = J.J11, J12 = J.J12, J21 = J.J21, J22 = J.J22, det = J.det;
  if (!(det > 0.0) || !std::isfinite(det)) {
    refuse_run(code, CODE_INPUT_REFUSED,
               "plate model: element " + std::to_string(e) +
                   " has a zero or negative area at a pile head it holds (xi = " + msg_real(xi) +
                   ", eta = " + msg_real(eta) + ")");
    return false;
  }
  B.fill(0.0);
  for (int a = 1; a <= n; ++a) {
    const int r = 6 * (a - 1);
    const double dx = (J22 * W.SHPD(1, a) - J12 * W.SHPD(2, a)) / det;
    const double dy = (-J21 * W.SHPD(1, a) + J11 * W.SHPD(2, a)) / det;
    for (int i = 1; i <= 5; ++i) B(i, r + i) = W.SHPN(a);
    // The rotation about the plate normal is the membrane's in-plane
    // rotation (dv/dx - du/dy) / 2, not the interpolated drilling component:
    // the drilling component is free of the membrane, so a pile tied to it
    // would never be twisted by the cap.
    B(6, r + 1) = -0.5 * dy;
    B(6, r + 2) = 0.5 * dx;
  }
  return true;
}

void point_shares(int e, double xi, double eta, const PLATESTORE_t::View<int, 2>& ELNOD,
                  std::vector<PointShare>& out, int within) {
  out.clear();
  const bool on_xi = std::abs(xi) >= 1.0 - ON_SIDE, on_eta = std::abs(eta) >= 1.0 - ON_SIDE;
  if (!on_xi && !on_eta) {
    if (within == 0 || within == e) out.push_back({e, xi, eta, 1.0});
    return;
  }
  const int nelem = CAPCTRL.NELEM;
  if (on_xi && on_eta) {
    // A corner: every element holding its node, at that node.
    const int c = xi > 0 ? (eta > 0 ? 3 : 2) : (eta > 0 ? 4 : 1);
    const int node = std::abs(ELNOD(c, e));
    if (within != 0 && corner_of(within, node, ELNOD) == 0) return;
    for (int f = 1; f <= nelem; ++f) {
      const int a = corner_of(f, node, ELNOD);
      if (a != 0) out.push_back({f, CORNER_XI[a - 1], CORNER_ETA[a - 1], 1.0});
    }
  } else {
    // A side: its parameter t in e, then in every element holding both its
    // corners, running the other way there when the corners come reversed.
    int s = 0;
    double t = 0.0;
    if (on_eta)
      s = eta < 0 ? 1 : 3, t = eta < 0 ? xi : -xi;
    else
      s = xi > 0 ? 2 : 4, t = xi > 0 ? eta : -eta;
    const int n1 = std::abs(ELNOD(s, e)), n2 = std::abs(ELNOD(s % 4 + 1, e));
    if (within != 0 && (corner_of(within, n1, ELNOD) == 0 || corner_of(within, n2, ELNOD) == 0)) return;
    for (int f = 1; f <= nelem; ++f) {
      const int a1 = corner_of(f, n1, ELNOD), a2 = corner_of(f, n2, ELNOD);
      if (a1 == 0 || a2 == 0) continue;
      PointShare p{f, 0.0, 0.0, 1.0};
      if (a2 == a1 % 4 + 1)
        side_point(a1, t, p.xi, p.eta);
      else if (a1 == a2 % 4 + 1)
        side_point(a2, -t, p.xi, p.eta);
      else
        continue;  // the two nodes are not a side of f
      out.push_back(p);
    }
  }
  for (PointShare& p : out) p.w = 1.0 / static_cast<double>(out.size());
}

void side_point(int s, double t, double& xi, double& eta) {
  switch (s) {
    case 1: xi = t, eta = -1.0; break;
    case 2: xi = 1.0, eta = t; break;
    case 3: xi = -t, eta = 1.0; break;
    default: xi = -1.0, eta = -t; break;
  }
}

void node_point(int a, double& xi, double& eta) {
  constexpr double XI[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
  constexpr double ETA[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};
  xi = XI[a - 1], eta = ETA[a - 1];
}

bool point_rows(const PointShare& s, const PLATESTORE_t::View<double, 2>& XYNOD,
                const PLATESTORE_t::View<int, 2>& ELNOD, HeadRows& B, int& code) {
  auto& W = PLATEWK;
  const auto kept = W.ELXY;
  for (int a = 1; a <= CAPCTRL.NNODE; ++a) {
    const int node = std::abs(ELNOD(a, s.e));
    W.ELXY(1, a) = XYNOD(1, node);
    W.ELXY(2, a) = XYNOD(2, node);
  }
  const bool ok = head_displacement_rows(s.e, s.xi, s.eta, B, code);
  W.ELXY = kept;
  return ok;
}

bool point_displacement(int e, double xi, double eta, const PLATESTORE_t::View<double, 2>& XYNOD,
                        const PLATESTORE_t::View<int, 2>& ELNOD, const PLATESTORE_t::View<double, 2>& U,
                        const PLATESTORE_t::View<double, 2>* T, Vec6& d, Vec6& p, int& code, double offset) {
  const int n = CAPCTRL.NNODE;
  static thread_local std::vector<PointShare> shares;
  static thread_local HeadRows B;
  point_shares(e, xi, eta, ELNOD, shares);
  for (std::size_t k = 0; k < shares.size(); ++k) {
    const PointShare& s = shares[k];
    if (!point_rows(s, XYNOD, ELNOD, B, code)) return false;
    for (int i = 1; i <= 6; ++i) {
      double v = 0.0;
      for (int a = 1; a <= n; ++a) {
        const int node = std::abs(ELNOD(a, s.e));
        for (int j = 1; j <= 6; ++j)
          v += B(i, 6 * (a - 1) + j) * (T != nullptr ? U(j, node) + (*T)(j, node) : U(j, node));
      }
      // The first share sets the value, so one share gives B u to the bit.
      d(i) = k == 0 ? s.w * v : d(i) + s.w * v;
    }
  }
  const auto& TP = TPILE();
  for (int i = 1; i <= 6; ++i) {
    double v = 0.0;
    for (int j = 1; j <= 6; ++j) v += TP(j, i) * d(j);  // p = TPILE' d
    p(i) = v;
  }
  offset_motion(offset, p);
  return true;
}

double head_offset(int k) {
  const auto& X = PLATESTORE.CTSTX;
  return X.size() > 0 && k >= 1 && k <= X.ubound(1) ? X(k) : 0.0;
}

void offset_motion(double h, Vec6& p) {
  if (h == 0.0) return;
  p(2) += h * p(6);
  p(3) -= h * p(5);
}

void offset_forces(double h, Vec6& F) {
  if (h == 0.0) return;
  F(5) -= h * F(3);
  F(6) += h * F(2);
}

void offset_stiffness(double h, Mat6& S) {
  if (h == 0.0) return;
  // S G: column 6 gains h column 2, column 5 loses h column 3.
  for (int i = 1; i <= 6; ++i) {
    S(i, 6) += h * S(i, 2);
    S(i, 5) -= h * S(i, 3);
  }
  // G' (S G): row 6 gains h row 2, row 5 loses h row 3.
  for (int j = 1; j <= 6; ++j) {
    S(6, j) += h * S(2, j);
    S(5, j) -= h * S(3, j);
  }
}

}  // namespace klova
