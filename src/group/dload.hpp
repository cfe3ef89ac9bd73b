// dload.hpp - the distributed-load profiles along the piles of the current
// load case or combination.
//
// A load case's distributed-load rows each apply a set (load per unit length
// against distance from the pile head), times a factor, in the two lateral
// directions to a range of piles, in pile axes (axis code 0) or in global
// axes (axis code 1). These routines turn them into one profile per pile at
// the pile's nodes (PILEARR, piles 1..NGROUP, points 1..201):
//   NDLPTS(p)      0 = no distributed load on pile p, else N + 1
//   DLDEPTH(p, k)  (k - 1) h, distance of point k from the head (h = L / N)
//   DLOADY(p, k), DLOADZ(p, k)  load per unit length along the pile's local
//                  y and z axes (DLOADZ stays 0 in the plane analysis)
//   AXHEADLD(p)    concentrated axial load at the head, along the pile axis:
//                  the integral of the axial part of global rows, when the
//                  case asks for it (DLAXHEAD = 1)
//   SOILMOVE.IDLAXIAL  1 once an axial head load was added since the last
//                  DLOADCASE/DLOADCOMB reset
// The driver builds them before a solve (DLOADCASE or DLOADCOMB, then
// DLOADAXIAL on the cap load vector); the group solvers scale the lateral
// profiles per load step (profstep.hpp); the single-pile analyses read them.
// All run on the calling thread, never during a parallel pile loop. Nothing
// here reports an error or touches the completion code: the rows are
// checked when the model is prepared (check_profile_rows).
#pragma once

#include "core/vec.hpp"

namespace klova {

// DLOADCASE: IDLAXIAL := 0, DLOADZERO, then DLOADADD(icase, LCSCALE(icase)).
// icase: 1..NLCASE.
void DLOADCASE(int& icase);

// DLOADCOMB: IDLAXIAL := 0, DLOADZERO, then for each entry i = 1..CBNCASE of
// combination icomb (1..NLCOMB), in order: DLOADADD(c, LCSCALE(c) x
// CBFAC(icomb, i)) with c = CBCASE(icomb, i).
void DLOADCOMB(int& icomb);

// DLOADADD: adds the distributed-load rows of load case icase (1..NLCASE),
// each times fac, to the profiles and head loads. For every pile p of a
// row's walk (profrow::walk) the pile's points are set (NDLPTS, DLDEPTH) and
// at point k, qy = V(SET_Y, x) x FACTOR_Y x fac, qz likewise (V the set
// lookup of profrow::set_value):
//   axis code 0 (pile axes): DLOADY += qy, DLOADZ += qz (plane: qy only);
//   other code (global), space: (0, qy, qz) resolved into the pile's axes
//     (profrow::resolve): DLOADY += y, DLOADZ += z, axial part a = W cos B;
//   other code (global), plane: DLOADY += qy sin(pi/2 - b), a = qy cos(pi/2 -
//     b), b the batter (BATANG).
// With DLAXHEAD(icase) = 1, a global row adds to AXHEADLD(p) the trapezoidal
// integral of a over the pile, sum of 0.5 h (a(k-1) + a(k)), and sets
// IDLAXIAL := 1 (also when the integral is 0); otherwise the axial part is
// dropped. Rows in pile axes never add a head load.
void DLOADADD(int& icase, double& fac);

// DLOADAXIAL: adds to the cap load vector F (FX, FY, FZ, MX, MY, MZ about the
// cap origin; in/out) the force and moment of the head loads P = AXHEADLD(p),
// p = 1..NGROUP, each along its pile's axis at its head (XHEAD, YHEAD, ZHEAD):
//   space: f = P (sin B, cos B cos A, cos B sin A); F(1..3) += f;
//          F(4..6) += r x f, r the head position;
//   plane: f = n P (sin(pi/2 - b), cos(pi/2 - b)), n = NPILEROW(p), the
//          piles the row stands for (each carries the head load P);
//          F(1) += fx, F(2) += fy, F(6) += x fy - y fx; F(3), F(4), F(5)
//          unchanged.
// Nothing when IDLAXIAL < 1 or NGROUP < 1. Call it only right after
// DLOADCASE or DLOADCOMB, so the flag belongs to the head loads it sums.
void DLOADAXIAL(Vec6& F);

// DLOADZERO: DLOADY, DLOADZ := 0 at points 1..201, NDLPTS, AXHEADLD := 0, for
// piles 1..NGROUP. IDLAXIAL and DLDEPTH keep their values.
void DLOADZERO();

// DLOADSCALE: DLOADY and DLOADZ times fac at points 1..201 of piles
// 1..NGROUP, in place (two calls compound). DLDEPTH, NDLPTS, AXHEADLD and
// IDLAXIAL are unchanged: the axial resultant is scaled with the cap load
// vector it was added to.
void DLOADSCALE(double& fac);

// dload_lateral_resultant(fy, fz): the force of the space profiles as they
// stand, along global Y (fy, out) and Z (fz, out): for every pile p =
// 1..NGROUP with NDLPTS(p) points, the trapezoidal integral along it of its
// local lateral loads (DLOADY, DLOADZ) turned into global axes, the inverse
// of profrow::resolve: U = y cos T - z sin T, V = y sin T + z cos T,
// Y = U sin B cos A - V sin A, Z = U sin B sin A + V cos A (the pile's own
// part along its axis, a battered pile's, is not lateral). Force units.
void dload_lateral_resultant(double& fy, double& fz);

}  // namespace klova
