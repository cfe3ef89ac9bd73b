// capspring.hpp - the passive-resistance springs of an embedded pile cap:
// the force and moment at the cap origin that p-y springs along the cap
// thickness exert for one cap displacement, in space and in the plane (the
// space tangent is in headjac.hpp).
//
// The cap is one rigid vertical element c = NGROUP + 1 of the per-pile
// arrays (head XHEAD(c) = XHEADP(c) at the cap top, YHEADP(c) = 0, batter
// BATANG(c) = 0, NPILEROW(c) = 1) with property NPROPIN + 1 (one section of
// the cap width), length CAPOPTS.CAPTHKCP (the cap thickness) and
// N = CAPOPTS.CAPNINC increments, prepared by the input echo. Its springs
// are the secant p-y moduli of the soil criteria at its nodes, evaluated
// with CAPOPTS.PYEVALFLG = 1 so that the criteria take the cap width as the
// section width; nodes above the soil surface have none. Where the soil
// moves, the springs act on the element's deflection relative to the soil
// movement at the cap face (cap_face_movement of capmove.hpp, resolved
// into the element's axes as a pile's movement is), taken uniform over the
// thickness: the callers hand CAPSPRPY and CAPSPRPY2D the head deflection
// minus it. The cap has no
// user p-y curve set: with user curves in force it still takes the soil
// criteria of the layers it crosses. Only the lateral reaction is
// integrated. Active when KPASSIVE > 0 and CAPOPTS.STIFFPATH = 1.
//
// Every routine here runs on the solver's thread between the parallel pile
// loops: it rewrites the shared layer tables of the node set-up, the cap's
// node and layer rows and PYEVALFLG (back to 0 on every return) without
// locks.
//
// Codes: a cap evaluation works with its own code word, so a code already
// set by the caller (a perturbed force evaluation before it, say) is kept
// and does not change the spring force. When the cap's own evaluation fails
// (3: a node below the deepest soil layer, with the fatal message on the
// results report and the runtime log; or the code of a p-y criterion) the
// returned force is exactly 0 and that code is returned unless the caller's
// code was already non-zero.
#pragma once

#include "core/vec.hpp"

namespace klova {

// CAPSPRING(F, u, code): space. F (out, 6): the force of the cap springs on
// the cap at the cap origin, global axes (forces along X, Y, Z; moments
// about X, Y, Z) for the cap displacement u (in, 6: DISP X, Y, Z, ROT X, Y,
// Z; length, radians). With A, B of PILETRAN(c): F = A G, G = CAPSPRELEM(B u).
void CAPSPRING(Vec6& F, const Vec6& u, int& code);

// CAPSPRELEM(G, w, code): space. G (out, 6): the springs' force on the cap
// element at its head, global axes, for the head displacement w (in, 6,
// global axes). d = D w (element axes, D of PILETRAN(c)); PLENCHK;
// CAPSPRPY(d2 - sy, d6, d3 - sz, d5), (sy, sz) the movement at the cap face
// in the element's axes; L = NPILEROW(c) (0, Fy, Fz, 0, My, Mz); G = C L.
void CAPSPRELEM(Vec6& G, const Vec6& w, int& code);

// CAPSPRPY(y, rz, z, ry, Fy, Fz, Mz, My, code): the integrated soil reaction
// on the rigid cap element, element axes, referred to its head, for the head
// displacements y, z (length) and rotations rz, ry (radians). Node k = 0..N
// lies k h below the head (h = CAPTHKCP / N) with deflections
// Y(k) = y + rz k h, Z(k) = z - ry k h; its modulus K(k) comes from PYNODE
// at the resultant sqrt(Y^2 + Z^2). Node weights h/2, h, .., h, h/2 at lever
// arms h/4, h, 2h, .., (N-1)h, Nh - h/4, summed in node order:
//   Fy = -sum w K Y,  Fz = -sum w K Z          (force)
//   Mz = -sum w K Y arm,  My = +sum w K Z arm  (force x length)
// Requires PLENCHK to have laid out the element. On a failed p-y evaluation
// the four outputs are left unset.
void CAPSPRPY(const double& y, const double& rz, const double& z, const double& ry, double& Fy, double& Fz,
              double& Mz, double& My, int& code);

// HEADJAC2D(F, u, code): plane. F (out, 3: X force, Y force, moment about
// Z) the force of the cap springs on the cap at the cap origin for the cap
// displacement u (in, 3: DISP X, DISP Y, ROT Z). With a = BATANG(c),
// s = sin a, co = cos a and the head (Xh, Yh) = (XHEADP, YHEADP)(c), T has
// the columns (co, s, Xh s - Yh co), (-s, co, Xh co + Yh s), (0, 0, 1);
// d = T' u; PLENCHK2D; CAPSPRPY2D(d2 - sy, d3, Fl, M), sy the movement at
// the cap face along the element's y; F = T (0, f Fl, f M),
// f = NPILEROW(c).
void HEADJAC2D(Vec3& F, const Vec3& u, int& code);

// CAPSPRPY2D(y, r, Fl, M, code): CAPSPRPY with one lateral direction:
// Y(k) = y + r k h, the signed deflection handed to PYNODE;
// Fl = -sum w K Y, M = -sum w K Y arm. Outputs unset on a failed p-y
// evaluation.
void CAPSPRPY2D(const double& y, const double& r, double& Fl, double& M, int& code);

// check_cap_increments(): called once by the echo when the model is prepared, on the
// calling thread. With an embedded cap (KPASSIVE > 0) it refuses a cap
// increment count CAPNINC outside 1..200 (0 would divide the thickness by
// zero, more overflows the 207 node slots): klova::ModelRefused naming the
// input file, the item and the count found. Nothing otherwise.
void check_cap_increments();

}  // namespace klova
