// ptdef.hpp - the point of definition of the space analysis: the 12 x 12
// augmented system that mixes loads and prescribed displacements at a point
// of the rigid cap, and the results transferred to that point with their
// tables.
//
// Flags per cap degree of freedom d = 1..6 (translations X, Y, Z, then
// rotations about X, Y, Z): 1 the load is given at the point, 0 the
// displacement is prescribed. check_point_flags refuses every other value when the
// model is prepared, so "non-zero" and "1" never disagree here.
//
// The displacement of the point (x, y, z) of the rigid cap in direction d
// for cap displacements u at the origin:
//   (u1 - y u6 + z u5, u2 - z u4 + x u6, u3 - x u5 + y u4, u4, u5, u6).
// Everything here runs on the solver's thread and keeps nothing.
#pragma once

#include "core/farray.hpp"
#include "core/fstr.hpp"
#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

using Vec12 = FArray<double, E1<12>>;
using Mat12 = FArray<double, E1<12>, E1<12>>;  // column order: (i, j) at (j - 1) x 12 + i
using Marks6 = FArray<FStr<1>, E1<6>>;

// cap_point_movement(u, c, d): the displacement of the point c(1..3) in direction d
// (1..6) for the cap displacements u at the origin (see above).
double cap_point_movement(const Vec6& u, const Vec3& c, const int d);

// AUGMAT12(A, K, coords, flags): A (out) := 0; A(1..6, 1..6) := K. For each
// d = 1..6: load given: A(6+d, 6+d) := 1 (its reaction is 0);
// displacement given: A(6+d, d) = A(d, 6+d) := 1 and, for the
// translations, the rigid-cap coupling entered symmetrically in row and
// column 6+d: d = 1: (5) z, (6) -y; d = 2: (4) -z, (6) x; d = 3: (4) y,
// (5) -x. Row 6+d then reads the point's displacement in direction d.
void AUGMAT12(Mat12& A, const Mat6& K, const Vec3& coords, const IVec6& flags);

// PTDISP(rhs, fk, R, F, presc, u, coords, flags): the right-hand side.
// rhs(1..6) := R (out-of-balance), fk(1..6) := F (group force vector); per
// d: load given: rhs(6+d) = fk(6+d) := 0; displacement given: fk(6+d) :=
// presc(d), rhs(6+d) := presc(d) - cap_point_movement(u, coords, d). presc holds the
// prescribed displacements of the step (already times the load fraction).
void PTDISP(Vec12& rhs, Vec12& fk, const Vec6& R, const Vec6& F, const Vec6& presc, const Vec6& u,
            const Vec3& coords, const IVec6& flags);

// MATVEC12(y, A, x): y := A x, summed in ascending column order.
void MATVEC12(Vec12& y, const Mat12& A, const Vec12& x);

// VNEG6(v, w): w(i) := -v(i), i = 1..6.
void VNEG6(const Vec6& v, Vec6& w);

// trace_augmented_12(A): the twelve rows of the augmented matrix to ITERTRACE:
// "SE ", the row number I2, then A(r, 1..12) each E13.5.
void trace_augmented_12(const Mat12& A);

// point_increment(K, first, R, F, presc, u, coords, flags, du12, rhs, fk, ising):
// the increment of one point-of-definition iteration in place of the 6 x 6
// solve: limit_coupling_terms(K, 6) when first is 1 (K symmetric already); AUGMAT12;
// trace_augmented_12; MATINV (n 12); PTDISP; du12 := A^-1 rhs.
//   du12   out: (1..6) the cap increment, (7..12) the reactions at the point
//          in the displacement-controlled degrees of freedom (0 otherwise).
//   ising  out: 1 the augmented matrix is singular (du12, rhs, fk not set),
//          the caller takes its singular path; else 0.
void point_increment(Mat6& K, const int& first, const Vec6& R, const Vec6& F, const Vec6& presc,
                     const Vec6& u, const Vec3& coords, const IVec6& flags, Vec12& du12, Vec12& rhs,
                     Vec12& fk, int& ising);

// PTTRANS(u, load, coords, dispP, loadP, ptloads, flags, ptflag): the
// results at the point. x = y = z = 0 exactly: ptflag := 0, nothing else.
// Otherwise dispP(d) := cap_point_movement(u, coords, d); with (Fx, Fy, Fz, Mx, My, Mz)
// = load (in: the group force of the last iteration): forces d = 1..3:
// flag 1: loadP(d) := ptloads(d); else loadP(d) := load(d). Moments: flag 1:
// loadP(d) := ptloads(d); else loadP(4) := Mx - y Fz + z Fy, loadP(5) :=
// My + x Fz - z Fx, loadP(6) := Mz - x Fy + y Fx; ptflag := 1. The caller
// reports the load the case applies at the origin in the forces given at
// the point (given_forces_applied).
void PTTRANS(const Vec6& u, const Vec6& load, const Vec3& coords, Vec6& dispP, Vec6& loadP, const Vec6& ptloads,
             const IVec6& flags, int& ptflag);

// DOFFLAGS(flags, lmarks, dmarks): per d, load given: load mark "*",
// displacement mark " "; displacement given: the other way round.
void DOFFLAGS(const IVec6& flags, Marks6& lmarks, Marks6& dmarks);

// write_point_tables(coords, dispP, loadP, lmarks, dmarks): the point tables (heading,
// coordinates, loads, displacements at the point) to RESFILE with the
// marks behind the given quantities' labels, then to SUMFILE with blanks in
// their place. Values: 5 blanks and three WRREALG fields of 19 columns, 5
// significant digits; coordinates by CVODEPTH, loads by CVOFORCE,
// displacements as computed.
void write_point_tables(const Vec3& coords, const Vec6& dispP, const Vec6& loadP, const Marks6& lmarks,
                        const Marks6& dmarks);

}  // namespace klova
