// capterm2d.hpp - two refinements of the plane cap solution: the cap term
// (lateral soil resistance against an embedded cap, added to the resisting
// force of the piles) and the point of definition (loads or prescribed
// displacements given at a point of the rigid cap, solved as a 6 x 6
// augmented system whose multipliers are the reactions at the point).
//
// Plane vectors are in cap order DISP X, DISP Y, ROT Z (loads LOAD X,
// LOAD Y, MOM Z). F is the group force vector of FVEC2D: the forces the cap
// applies to the piles, so equilibrium reads load = F(U) - C(U).
// Matrices are in column order (Mat3, Mat6 of matvec.hpp).
//
// Everything runs on the solver's (calling) thread; the routines keep no
// state of their own. The cap term writes the shared words AVGGLDEPTH,
// CAPOPTS.CAPDISPL (|DISP Y| of the cap relative to the soil at its face)
// and SOILLAYR.AVGPASSPU at every
// iteration it runs.
#pragma once

#include <span>

#include "core/fstr.hpp"
#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// Shared words of the passive-pressure form, rewritten at every iteration in
// which it runs (calling thread).
struct CAPPASS_t {
  double AVGGLDEPTH = 0.0;  // mean ground-line X over the pile rows of the last base evaluation (length)
};
inline CAPPASS_t CAPPASS{};

// ---------------------------------------------------------------- cap term

// passive_means_2d(gbar, pbar): the means over the pile rows 1..NGROUP of the
// ground line GLDEPTH(i) (gbar) and of the ultimate lateral resistance per
// length that the p-y criteria recorded at each pile's first node
// CAPPUPILE(i) (pbar), as the last force evaluation left them; stored in
// CAPPASS.AVGGLDEPTH and SOILLAYR.AVGPASSPU. With no pile rows both are 0
// (no term).
void passive_means_2d(double& gbar, double& pbar);

// passive_resultant(gbar, pbar, z, R, M, L, p): the resultant R and its
// moment M about the cap origin of the passive pressure on the cap face, in
// the plane and in space (CAPPASV).
//   gbar, pbar  in: means of passive_means_2d (ground-line X, ultimate resistance
//               per length at the pile heads); z in: the head X of the last
//               pile row, the depth the moment arm is measured from.
//   With KPASSIVE 1 and gbar < -1e-6 (single precision): H = |gbar|,
//   t = CAPTHICK; H > t: p = (H - t) pbar / H, L = t; else p = 0, L = H
//   (a trapezoid of the pressure from pbar at the cap bottom to p at the
//   top of the loaded height L); R = 0.5 (pbar + p) L;
//   M = L ((0.5 L - z) p + 0.5 (pbar - p)(L/3 - z)).
//   Otherwise (no embedded face, or KPASSIVE 2 or 3, whose PASSPU is never
//   recorded) R = M = L = p = 0.
void passive_resultant(const double& gbar, const double& pbar, const double& z, double& R, double& M,
                       double& L, double& p);

// passive_pressure_term_2d(C, u2, gbar, pbar, z, hload, hpos): the passive pressure on the
// cap face as a cap term for the lateral cap displacement u2 relative to
// the soil at the face.
//   gbar, pbar, z  as passive_resultant, which gives R, Mo, L and p.
//   s = +1 for u2 >= 0, -1 for u2 < 0.
//   C (out) = (0, -s R, s Mo); hload (out) = s R; hpos (out) =
//   z - 0.5 L (p L + (pbar - p) L / 3) / |s R| when |R| > 0, else z.
// The sign switch at u2 = 0 is the model's: a tangent whose perturbed
// states straddle u2 = 0 sees a jump of 2R over 2h.
void passive_pressure_term_2d(Vec3& C, const double& u2, const double& gbar, const double& pbar,
                              const double& z, double& hload, double& hpos);

// embedded_cap_term_2d(F, D, hload, hpos, u, h, d, code): the cap term of one
// iteration, called after the base evaluation FVEC2D(F, u) and before the
// pile tangent. Only with KPASSIVE > 0; by CAPOPTS.STIFFPATH:
//   0  passive-pressure form: passive_means_2d, ABSCAPY := |u(2) - sY|
//      (sY the soil movement at the cap face, cap_face_movement of
//      capmove.hpp, 0 without soil movement), z = XHEADP(NGROUP),
//      C0 = passive_pressure_term_2d for u2 = u(2) - sY;
//   1  cap-pile form: C0 = HEADJAC2D(u); hload = |C0(2)|, hpos =
//      C0(3)/C0(2) when |C0(2)| > 0, else XHEAD(NGROUP);
//   other: no term (F unchanged, D = 0, hload = hpos = 0, result false,
//      no evaluation).
// Then F := F - C0 and D (out) := the central-difference derivative of C:
// at u1 - h, u2 - h, u3 - d, u1 + h, u2 + h, u3 + d, in this order, each
// undone before the next, FVEC2D is evaluated (its forces are not used)
// and C is taken at that state (form 0: passive_pressure_term_2d with the same means and sY; form
// 1: HEADJAC2D); column 1 = 0.5 (C(u1+h) - C(u1-h)) / h, column 2 likewise,
// column 3 = 0.5 (C(u3+d) - C(u3-d)) / d. The caller subtracts D from its
// tangent.
//   u     in/out: perturbed and put back by the same steps (as the pile
//         tangent does).
//   h, d  the translation and rotation steps of the tangent (length, rad).
//   code  in/out run code, handed to FVEC2D and HEADJAC2D and not tested
//         here: the solver sees it at its next base or result evaluation.
// Result true when a term was formed. KPASSIVE <= 0: result false, F
// unchanged, D = 0, hload = hpos = 0.
bool embedded_cap_term_2d(Vec3& F, Mat3& D, double& hload, double& hpos, Vec3& u, const double& h,
                          const double& d, int& code);

// ---------------------------------------------------------------- point of definition

// Flags of the point of definition: per cap degree of freedom 1..3 (entries
// 1..3 of the solver's flag vector) 1 the load is given at the point, 0 the
// displacement is prescribed. check_point_flags refuses every other value when the
// model is prepared, so all routines below see only 0 and 1.

// check_point_flags(): once, when the model is prepared (the echo calls it). For
// every load case i = 1..NLCASE defined at a point (LCPTFLAG(i) > 0) it
// refuses (klova::ModelRefused, naming the input file, the case and the
// degree of freedom) a load-or-displacement flag PTKIND(i, k) other than 0
// or 1, for k = 1..3 in the plane (NDIM 2) and 1..6 in space.
void check_point_flags();

// limit_coupling_terms(K, n): the limit of the coupling terms of the tangent, applied
// in the first iteration of every load step of a point-of-definition case
// (plane, n = 3, and space, n = 6), after K was made symmetric: for
// i = 1..n, a = 0.5 |K(i,i)|; for each j != i in increasing order, when
// |K(i,j)| > a, K(i,j) and K(j,i) := sign(K(i,j)) a, using the values as
// already limited. K is n x n in column order (leading dimension n).
void limit_coupling_terms(std::span<double> K, const int& n);
inline void limit_coupling_terms(Mat3& K) {
  limit_coupling_terms(std::span<double>(K.data(), K.size()), 3);
}

// CAPINIT2D(M, K, xy, flags): the augmented matrix. M := 0,
// M(1..3, 1..3) := K; for each DOF d: flags(d) = 1: M(3+d, 3+d) := 1;
// flags(d) = 0: M(3+d, d) = M(d, 3+d) := 1, and for d = 1 also M(4, 3) =
// M(3, 4) := -y, for d = 2 M(5, 3) = M(3, 5) := x (xy(1) = x, xy(2) = y).
// Row 3+d reads the displacement of the point: U1 - y U3, U2 + x U3, U3.
void CAPINIT2D(Mat6& M, const Mat3& K, const Vec3& xy, const IVec6& flags);

// LOADSET2D(rhs, fk, R, F, presc, U, xy, flags): the augmented right-hand
// side. rhs(1..3) := R, fk(1..3) := F; for each DOF d: flags(d) = 1:
// rhs(3+d) = fk(3+d) := 0; flags(d) = 0: fk(3+d) := presc(d), rhs(3+d) :=
// presc(d) - (U1 - y U3, U2 + x U3, U3)(d). presc holds the prescribed
// displacements of this iteration (solver argument 8, entries 1..3).
void LOADSET2D(Vec6& rhs, Vec6& fk, const Vec3& R, const Vec3& F, const Vec6& presc, const Vec3& U,
               const Vec3& xy, const IVec6& flags);

// point_increment_2d(K, first, R, F, presc, U, xy, flags, w, rhs, fk, ising): the
// increment of one point-of-definition iteration, in place of the 3 x 3
// solve: limit_coupling_terms(K) when first is 1; CAPINIT2D; the "SE" rows of M to the
// iteration trace; MATINV (n = 6); LOADSET2D; w := M^-1 rhs.
//   K      in/out: the symmetric tangent, limited in the first iteration.
//   w      out: w(1..3) the cap increment, w(4..6) the multipliers (the
//          reactions at the point in the displacement-controlled DOFs).
//   rhs, fk  out: of LOADSET2D (fk is kept for the trace and the results).
//   ising  out: 1 the augmented matrix is singular (w, rhs, fk not set):
//          the caller takes its singular-tangent path; else 0.
void point_increment_2d(Mat3& K, const int& first, const Vec3& R, const Vec3& F, const Vec6& presc,
                        const Vec3& U, const Vec3& xy, const IVec6& flags, Vec6& w, Vec6& rhs, Vec6& fk,
                        int& ising);

// COPY3(source, target): target(1..3) := source(1..3).
void COPY3(const Vec3& source, Vec3& target);
void COPY3(const Vec6& source, Vec3& target);

// PTDEF2D(U, load, xy, dispP, loadP, ptloads, flags, ptflag): the results
// at the point. x = y = 0 exactly: ptflag := 0 and nothing else is set.
// Otherwise, with (Fx, Fy, Mz) = load: dispP := (U1 - y U3, x U3 + U2, U3);
// loadP(1) := ptloads(1) when flags(1) = 1, else Fx; loadP(2) likewise with
// Fy; loadP(3) := ptloads(3) when flags(3) = 1, else Mz - x Fy + y Fx;
// ptflag := 1.
//   load  in: the load at the origin (fk(1..3) of the last iteration). The
//         caller reports the load the case applies at the origin in the
//         forces given at the point (given_forces_applied).
//   ptloads  the point loads of the results (the case's point loads times
//         the reported fraction, solver argument 7).
void PTDEF2D(const Vec3& U, const Vec3& load, const Vec3& xy, Vec3& dispP, Vec3& loadP, const Vec6& ptloads,
             const IVec6& flags, int& ptflag);

// given_forces_applied(load, applied, flags, nforces): the load at the origin
// reported with the results at a point, in the forces given there: load(d)
// := applied(d) for d = 1..nforces (2 in the plane, 3 in space) with
// flags(d) = 1. No reaction at the point enters such a force, so the piles
// carry the load the case applies: its point loads moved to the origin with
// the axial head loads of its distributed loads (the solver's load vector),
// times the reported fraction. The other components keep the group force.
template <class V>
void given_forces_applied(V& load, const V& applied, const IVec6& flags, const int nforces) {
  for (int d = 1; d <= nforces; ++d)
    if (flags(d) == 1) load(d) = applied(d);
}

// Marks of the point tables, one per cap degree of freedom.
using Marks3 = FArray<FStr<1>, E1<3>>;

// DOFFLAG2D(flags, lmarks, dmarks): for each DOF d, flags(d) = 1 (load
// given): load mark "*", displacement mark " "; flags(d) = 0: the other way
// round. The marks are ULABELS.ULSTAR and ULABELS.ULBLANK.
void DOFFLAG2D(const IVec6& flags, Marks3& lmarks, Marks3& dmarks);

// write_point_tables_2d(xy, dispP, loadP, lmarks, dmarks): the point tables (the
// point heading, the coordinates, the loads and the displacements at the
// point) to RESFILE and then, identical, to SUMFILE. Called when ptflag is
// 1. Coordinates by CVODEPTH, loads by CVOFORCE, displacements unconverted.
void write_point_tables_2d(const Vec3& xy, const Vec3& dispP, const Vec3& loadP, const Marks3& lmarks,
                           const Marks3& dmarks);

}  // namespace klova
