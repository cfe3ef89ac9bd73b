// pointrows.hpp - the plate displacements at a point of the plate: the rows
// of a point in one element, the elements that share a point on a side or a
// node, and the head displacements of the piles.
#pragma once

#include <vector>

#include "capplate/capctrl.hpp"
#include "core/farray.hpp"
#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// The rows of a point: d = B u gives the six plate displacements at natural
// coordinates (xi, eta) of element e from the element's node values u (node
// by node, six each). Rows 1 to 5 are the shape functions N_a on the same
// component; row 6, the rotation about the plate normal, is the membrane's
// in-plane rotation (dv/dx - du/dy) / 2 from the Cartesian derivatives of
// N_a (-dN_a/dy / 2 on component 1, dN_a/dx / 2 on component 2), so a rigid
// turn of the plate turns the point by the same angle. Row 6 transposed
// gives the work-equivalent nodal forces of a moment about the normal: no
// resultant force, and the moment itself about any point.
using HeadRows = FArray<double, E1<6>, E1<54>>;

// head_displacement_rows(e, xi, eta, B, code): fills B for element e, whose node
// coordinates ELXY holds; SHPN and SHPD are left at the point. False, with
// code 90 and a message, when the Jacobian at the point is not positive.
bool head_displacement_rows(const int& e, const double& xi, const double& eta, HeadRows& B, int& code);

// One element's share of a point: the element, the point's natural
// coordinates in it and the share's weight.
struct PointShare {
  int e = 0;
  double xi = 0.0, eta = 0.0;
  double w = 1.0;
};

// point_shares(e, xi, eta, ELNOD, out, within): the elements that hold the
// point (xi, eta) of element e, in element order, each with the point's
// natural coordinates in it and the weight 1/m of m shares. A point inside e
// (both coordinates further than 1E-9 from a side): e alone with weight 1.
// A point on a corner of e: every element holding that node. A point on a
// side of e: every element holding both corners of the side. The in-plane
// rotation differs from element to element along their common sides, so a
// point there takes the mean of the elements that share it, whatever their
// numbering. within (above 0): out stays empty unless element within is one
// of the shares, found without a search of the mesh when it is not.
void point_shares(int e, double xi, double eta, const PLATESTORE_t::View<int, 2>& ELNOD,
                  std::vector<PointShare>& out, int within = 0);

// side_point(s, t, xi, eta): the natural coordinates of the point at
// parameter t of side s (1 to 4, from corner s, t = -1, to corner s + 1,
// t = 1; corner 1 after corner 4).
void side_point(int s, double t, double& xi, double& eta);

// node_point(a, xi, eta): the natural coordinates of local node a (1 to 9).
void node_point(int a, double& xi, double& eta);

// point_rows(s, XYNOD, ELNOD, B, code): head_displacement_rows of share s, the node
// coordinates of its element gathered for it; ELXY is left as it was.
bool point_rows(const PointShare& s, const PLATESTORE_t::View<double, 2>& XYNOD,
                const PLATESTORE_t::View<int, 2>& ELNOD, HeadRows& B, int& code);

// point_displacement(e, xi, eta, XYNOD, ELNOD, U, T, d, p, code, offset): d,
// the plate displacements at the point (xi, eta) of element e from the node
// values u = U + T (U alone when T is null), taken as the weighted sum of
// the rows of the point's shares, and p = G TPILE' d, the same in group axes
// at the point `offset` below the plate (group X; a pile head joined to the
// plate by a rigid arm, G as in offset_motion). False, with code 90, when a
// Jacobian at the point is not positive.
bool point_displacement(int e, double xi, double eta, const PLATESTORE_t::View<double, 2>& XYNOD,
                        const PLATESTORE_t::View<int, 2>& ELNOD, const PLATESTORE_t::View<double, 2>& U,
                        const PLATESTORE_t::View<double, 2>* T, Vec6& d, Vec6& p, int& code,
                        double offset = 0.0);

// A point h below the plate's point (group X = h, the plate at X = 0) on a
// rigid arm, in group axes (X, Y, Z, about X, about Y, about Z):
// offset_motion(h, p): the point's motion from the plate point's, p = G p
//   (the translations gain the turn times the arm, theta x (h, 0, 0): Y
//   gains h about-Z, Z loses h about-Y);
// offset_forces(h, F): forces at the point carried to the plate point, F =
//   G' F (the moments gain (h, 0, 0) x F: about Y loses h FZ, about Z gains
//   h FY);
// offset_stiffness(h, S): a stiffness at the point seen from the plate
//   point, S = G' S G.
// All three leave their argument as it was when h is 0.
void offset_motion(double h, Vec6& p);
// head_offset(k): the offset of pile head k below the plate, PLATESTORE's
// CTSTX(k); 0 for a head the store does not hold.
double head_offset(int k);
void offset_forces(double h, Vec6& F);
void offset_stiffness(double h, Mat6& S);

}  // namespace klova
