// llpsolve.hpp - the finite-difference beam-column shared by the lateral
// analyses LLPITER2D and LLPITER: one lateral direction of a pile on secant
// soil springs, its head rows, its pentadiagonal solve with the free-tip
// conditions, the closure test, the quantities along the pile after closure
// and the no-closure warning.
//
// Working points m = 1..N+7 (node j at m = j + 3, head t0 = 4, tip
// t = N + 4); every array holds 207 points. The difference equation at m is
//   a y(m-2) + b y(m-1) + c y(m) + d y(m+1) + e y(m+2) = W(m) h^4
// with a = R(m-1), b = -2 R(m-1) - 2 R(m) + Q(m) h^2,
//      c = R(m-1) + 4 R(m) + R(m+1) - 2 Q(m) h^2 + E(m) h^4,
//      d = -2 R(m) - 2 R(m+1) + Q(m) h^2, e = R(m+1),
// i.e. EI y'''' + Q y'' + E y = W with a varying EI. The elimination keeps
// every row as y(m) = A(m) + B(m) y(m+1) + C(m) y(m+2).
//
// Everything here works on the caller's arrays only (no_closure: whole
// lines on the report files and an atomic store of IERRCODE) and never
// throws: the lateral analyses run inside the parallel pile loops.
#pragma once

#include "pile/pileei.hpp"

namespace klova::llp {

// One lateral direction of the pile during one analysis.
struct Beam {
  WPtReal y{};     // deflection (length)
  WPtReal yold{};  // deflection of the previous solve (0 before the first)
  WPtReal R{};     // flexural rigidity of the current solve, points 3..N+6 (force x length^2)
  WPtReal R0{};    // rigidity from the sections or the last PILEEI update
  WPtReal W{};     // load term: distributed load plus modulus x soil movement (force / length)
  WPtReal A{};     // elimination coefficients of each row
  WPtReal B{};
  WPtReal C{};
  WPtInt hinge{};  // plastic-hinge marks from PILEEI (0/1)
};

// Head rows of b: rows 1 and 2 zero, row 3 (B(3) = 0) by the connection
// code conn, row 4 the imposed head deflection (A(4) = yT, B(4) = C(4) = 0):
//   1 zero head moment:      y3 = 2 yT - y5
//   2 head slope thT:        y3 = y5 - 2 h thT
//   other, rotational spring S (moment per radian) with R4 = b.R(4):
//     R4 (y3 - 2 y4 + y5) / h^2 = S ((y5 - y3) / (2h) - thT), that is
//     A(3) = (4 yT R4 - 2 thT S h^2) / (2 R4 + h S),
//     C(3) = (h S - 2 R4) / (2 R4 + h S).
// False (rows left as they were) when that denominator is 0 or not finite.
bool head_rows(int conn, double S, double yT, double thT, double h, Beam& b);

// One solve of b with the axial force Q and the soil moduli E (N increments
// of length h): forward elimination for m = 5..N+4, yold := y at m = 4..N+4,
// the two tip unknowns y(t+1), y(t+2) from zero moment and zero shear with
// the axial-force term (y(t+3) = 0) by Cramer's rule, then back substitution
// for m = t..1. The elimination row of the point below the tip is not formed:
// no unknown depends on it.
// False when a pivot or the tip determinant is 0 or not finite, the tip has
// no rigidity (Q h^2 / R(t) not finite) or a deflection comes out beyond the
// range of the numbers: the pile has no solution (a mechanism, say); y is
// then not a solution and must not be used.
bool solve(int N, double h, const WPtReal& Q, const WPtReal& E, Beam& b);

// True when |yold(m) - y(m)| < tol at every node m = 4..N+4.
bool closed(int N, double tol, const Beam& b);

// Along-pile quantities after closure:
//   S(m) = (y(m+1) - y(m-1)) / (2h),  M(m) = -R(m) (y(m-1) - 2 y(m) + y(m+1)) / h^2
//     for m = 4..N+5, M(2) = M(N+6) = 0;
//   V(4) = Q(4) S(4) - (M(5) - M(4)) / h,
//   V(m) = Q(m) S(m) - (M(m+1) - M(m-1)) / (2h) for m = 5..N+4;
//   PE(m) = E(m) y(m) for m = 4..N+4.
// Other entries of S, M, V, PE are left as they are.
void quantities(int N, double h, const Beam& b, const WPtReal& Q, const WPtReal& E, WPtReal& S, WPtReal& M,
                WPtReal& V, WPtReal& PE);

// Lateral head force: the net soil resistance by the trapezoidal rule,
//   h [ (PE(4) - W(4)) / 2 + sum m = 5..N+3 (PE(m) - W(m)) + (PE(t) - W(t)) / 2 ].
double head_force(int N, double h, const WPtReal& PE, const WPtReal& W);

// The no-closure warning of pile `pile` after `count` solves: two empty
// lines, then 5 blanks, "** WARNING **  NO CLOSURE OF A LLP AFTER ", count
// (I5), 2 blanks, "ITERATIONS", 10 blanks, "PILE GROUP", pile (I5); on the
// runtime log only in an estimation or pushover case (KFSTIFF > 0 or
// PUSHOVER > 0), otherwise on the results report and then the runtime log.
// Then IERRCODE := 1 (atomic store).
void no_closure(int count, int pile);

}  // namespace klova::llp
