// element.hpp - the 8-node flat shell element of the plate model: shape
// functions, Jacobian, material matrices, strain-displacement matrices, the
// element loop CAPSTIFF, the edge rule, and the plate-to-pile transform.
//
// Degrees of freedom of a node: 1, 2 in-plane translations x, y (membrane),
// 3 deflection z, 4, 5 the slopes dw/dx and dw/dy (plate bending with shear
// deformation), 6 rotation about z (drilling). Local nodes: corners
// counter-clockwise (xi, eta) = (-1,-1), (1,-1), (1,1), (-1,1), then the
// mid-side nodes of sides 1 to 4, the 9-node element's centre last.
//
// The work arrays below are shared storage of the plate routines, rebuilt
// for every element or point; the plate model runs on the calling thread
// only.
#pragma once

#include <cmath>

#include "capplate/capctrl.hpp"
#include "core/farray.hpp"

namespace klova {

struct PLATEWK_t {
  FArray<double, E1<3>, E1<9>> ELXY;          // x, y of the element's nodes (row 3 stays 0)
  FArray<double, E1<9>> SHPN;                 // shape functions at the current point
  FArray<double, E1<2>, E1<9>> SHPD;          // their derivatives in xi (row 1) and eta (row 2)
  FArray<double, E1<2>, E1<9>> SHPC;          // their derivatives in x (row 1) and y (row 2)
  FArray<double, E1<3>, E1<3>> DMEM;          // plane-stress elasticity (no thickness)
  FArray<double, E1<5>, E1<5>> DPLT;          // bending and shear rigidities
  FArray<double, E1<3>, E1<18>> BMEM;         // membrane strain-displacement matrix
  FArray<double, E1<5>, E1<27>> BPLT;         // plate strain-displacement matrix
  FArray<double, E1<3>, E1<18>> DBMEM;        // DMEM BMEM: membrane stresses per unit displacement
  FArray<double, E1<5>, E1<27>> DBPLT;        // DPLT BPLT: moments and shears per unit displacement
  FArray<double, E1<3>, E1<18>, E1<9>> DBMG;  // DBMEM of every Gauss point of the element
  FArray<double, E1<5>, E1<27>, E1<9>> DBPG;  // DBPLT of every Gauss point of the element
  FArray<double, E1<2>, E1<9>> GPCOD;         // x, y of every Gauss point of the element
};

inline PLATEWK_t PLATEWK{};

// gather_element_nodes(e, XYNOD, ELNOD): the x, y of element e's nodes
// (1..NNODE) into ELXY, making e the current element (0 for a node number
// outside 1..NPOIN, which the deck reader refuses).
void gather_element_nodes(int e, const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<int, 2>& ELNOD);

// GAUSSTAB: the Gauss-Legendre table of CAPCTRL for NGAUS 1, 2 or 3 points
// (single-precision abscissae and weights widened, mirrored about 0).
void GAUSSTAB();

// SHAPE8(xi, eta, n): SHPN(1..n) and SHPD(1..2, 1..n) at (xi, eta) for
// n = 4, 8 or 9; nothing for any other n.
void SHAPE8(const double& xi, const double& eta, const int& n);

// The Jacobian of the current element (ELXY) at the current point (SHPD):
// J11 = dx/dxi, J12 = dy/dxi, J21 = dx/deta, J22 = dy/deta and its
// determinant det = J11 J22 - J12 J21.
struct Jacobian {
  double J11 = 0.0, J12 = 0.0, J21 = 0.0, J22 = 0.0, det = 0.0;
};
Jacobian point_jacobian();

// JACOB2(e, detj, g, code): the Jacobian of the current element (ELXY) at
// the current point: GPCOD(., g), detj = J11 J22 - J12 J21 and the
// Cartesian derivatives SHPC. A determinant not greater than 0 (or not a
// number) writes " PROGRAM HALTED IN SUBROUTINE JACOB2", " ZERO OR NEGATIVE
// AREA" and the element number to the plate listing and ends the run with
// code 90 naming element e; the result is then of no use.
void JACOB2(const int& e, double& detj, const int& g, int& code);

// integrate_over_element(e, code, at): the element rule over the current element (ELXY):
// for every Gauss point in slot order SHAPE8, JACOB2 (GPCOD rewritten), then
// at(dV) with dV = detj w_i w_j and SHPN at the point. False when JACOB2
// ended the run (code 90).
template <class F>
bool integrate_over_element(const int& e, int& code, F&& at) {
  const auto& c = CAPCTRL;
  int g = 0;
  for (int i = 1; i <= c.NGAUS; ++i)
    for (int j = 1; j <= c.NGAUS; ++j) {
      ++g;
      SHAPE8(c.GAUSSPT(i), c.GAUSSPT(j), c.NNODE);
      double detj = 0.0;
      JACOB2(e, detj, g, code);
      if (code != 0) return false;
      at(detj * c.GAUSSWT(i) * c.GAUSSWT(j));
    }
  return true;
}

// DMEMB(m, PROPM), DPLATE(m, PROPM): DMEM and DPLT of material set m:
// c = E/(1 - nu^2) with nu c and (1 - nu) c/2; Db = t^3 E/(12 (1 - nu^2)),
// shear Ds = E t/(2.4 (1 + nu)) (five sixths of G t).
void DMEMB(const int& m, const PLATESTORE_t::View<double, 2>& PROPM);
void DPLATE(const int& m, const PLATESTORE_t::View<double, 2>& PROPM);

// BMEMB, BPLATE: the strain-displacement matrices of the current point from
// SHPC and SHPN; DBMEMB, DBPLATE their products with DMEM and DPLT.
void BMEMB();
void BPLATE();
void DBMEMB();
void DBPLATE();

// CAPSTIFF(...): for every element in order the stiffness (membrane with
// the thickness, bending and shear, drilling KDRILL/NNODE on each node's
// rotation about z, KDRILL = G J / t), ELVEC(., e) -= K u with u = ASDIS +
// TSDIS, the springs of the deck and of the pile heads, ELSTF(., ., e) = K,
// and one stress record to "fort3" (DBPG, DBMG, GPCOD). code (in/out): a
// non-positive Jacobian ends the run (JACOB2).
void CAPSTIFF(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& PROPM,
              const PLATESTORE_t::View<double, 2>& ASDIS, const PLATESTORE_t::View<double, 2>& TSDIS,
              const PLATESTORE_t::View<double, 2>& ELVEC, const PLATESTORE_t::View<double, 2>& NODSTF,
              const PLATESTORE_t::View<double, 2>& DISSTF, const PLATESTORE_t::View<double, 2>& CONSTF,
              const PLATESTORE_t::View<double, 2>& CTSTXY, const PLATESTORE_t::View<double, 3>& ELSTF,
              const PLATESTORE_t::View<double, 2>& EDGSTF, const PLATESTORE_t::View<double, 2>& CSTFXY,
              const PLATESTORE_t::View<int, 1>& NSNOD, const PLATESTORE_t::View<int, 1>& DSELM,
              const PLATESTORE_t::View<int, 1>& CSELM, const PLATESTORE_t::View<int, 1>& CTELM,
              const PLATESTORE_t::View<int, 2>& ESCOD, const PLATESTORE_t::View<int, 2>& ELNOD,
              const PLATESTORE_t::View<int, 1>& ELMAT, int& code);

// drilling_share(e): KDRILL / NNODE of element e (1..NELEM) as CAPSTIFF
// formed it last, 0 before: the stiffness on the rotation about z of each
// of its nodes. It ties that rotation to nothing else of the plate, so it
// holds the plate like a spring to the ground.
double drilling_share(int e);

// The springs of the deck and of the pile heads: add_element_springs (capsprings.hpp).

// The edge rule on side s (1..4) of the current element (ELXY): the three
// values q (first corner, second corner, mid-side node of the side)
// interpolated along the side and integrated with the NGAUS-point rule, the
// length factor |d(x, y)/dxi| at each point from the side's own nodes.
// nodes (out): the local nodes of the side (corner s, corner s + 1 (1 for
// side 4), mid-side s + 4; the third is 0 for a 4-node element); share
// (out): the integral of each node's function times q.
void integrate_along_side(const int& s, const double (&q)[3], int (&nodes)[3], double (&share)[3]);

// edge_rule_points(s, q, nodes, at): the points of the edge rule on side s:
// nodes as integrate_along_side; at(k, L, f) for the NGAUS points in order, with L the
// side's three functions at the point and f = q w_k |d(x, y)/dxi| its
// amount. Point k lies at the parameter GAUSSPT(k) of the side, which runs
// from -1 at its first corner to 1 at its second. SHPN and SHPD are those
// of side 1 at the point.
template <class F>
void edge_rule_points(const int& s, const double (&q)[3], int (&nodes)[3], F&& at) {
  const auto& c = CAPCTRL;
  auto& W = PLATEWK;
  const int n = c.NNODE > 4 ? 8 : 4;
  nodes[0] = s;
  nodes[1] = s == 4 ? 1 : s + 1;
  nodes[2] = n == 8 ? s + 4 : 0;
  for (int k = 1; k <= c.NGAUS; ++k) {
    SHAPE8(c.GAUSSPT(k), -1.0, n);
    // The side's one-dimensional functions: those of side 1 at eta = -1.
    const double L[3] = {W.SHPN(1), W.SHPN(2), n == 8 ? W.SHPN(5) : 0.0};
    const double dL[3] = {W.SHPD(1, 1), W.SHPD(1, 2), n == 8 ? W.SHPD(1, 5) : 0.0};
    double dx = 0.0, dy = 0.0, qk = 0.0;
    for (int i = 0; i < 3; ++i) {
      if (nodes[i] == 0) continue;
      dx += dL[i] * W.ELXY(1, nodes[i]);
      dy += dL[i] * W.ELXY(2, nodes[i]);
      qk += L[i] * q[i];
    }
    at(k, L, qk * c.GAUSSWT(k) * std::hypot(dx, dy));  // q w_k |d(x, y)/dxi|
  }
}

// TPILE: plate components (x, y, z, slope x, slope y, about z; plan x = Z,
// y = Y, z = -X of the group) from the group components of a pile head
// (X, Y, Z, about X, about Y, about Z): d = TPILE p, p = TPILE' d with
// p = (-d3, d2, d1, -d6, -d4, d5). A rigid tilt theta about group Y gives
// the slope dw/dx = -theta.
const FArray<double, E1<6>, E1<6>>& TPILE();

}  // namespace klova
