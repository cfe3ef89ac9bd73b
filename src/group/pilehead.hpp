// pilehead.hpp - the head response of one pile row: the single-pile analyses
// of the pile in its own axes for displacements given at the cap (plane) or
// at the pile head (space), and its head forces in global axes.
//
// Both run inside the parallel pile loops of the group solution. Each call
// works on one pile row; its matrices, displacements, forces and axial
// profiles are locals of the call. Shared effects are those of the
// single-pile routines it calls (the row's own node and result entries,
// warning records, IERRCODE, the run code).
#pragma once

#include "core/vec.hpp"

namespace klova {

// PILEHEAD2D(pile, u, row, code): contribution of plane pile row `pile`
// (1..NGROUP) to the group force vector at the cap origin for the cap
// displacements u (DISP X, DISP Y, ROT Z; length, radians).
// With psi = BATANG (batter from the vertical towards +Y), s = sin psi,
// c = cos psi and the head at (x, y) = (XHEADP, YHEADP), the transfer from
// pile axes at the head to global axes at the origin is, by columns,
//   T = (c, s, x s - y c), (-s, c, x c + y s), (0, 0, 1),
// and the head displacements in pile axes are d = T' u (axial, lateral,
// rotation). In order: AXLOAD2D at d(1), N = its force x AXLFACT; NODE2D;
// LLPITER2D for d(2), d(3) under N giving the head shear V and moment M
// (left 0 when the lateral analysis does not close). Then, with
// n = NPILEROW, row = n T (N, V, M):
//   row(1) = n (c N - s V),  row(2) = n (s N + c V),
//   row(3) = n (M + (x c + y s) V + (x s - y c) N)
// the forces that the cap applies to the n piles of the row.
//   code  in/out run code: the single-pile routines set it (13: a pile
//         reaching below the deepest soil layer) and return early on a
//         non-zero code; the caller uses row only when code is 0 afterwards.
void PILEHEAD2D(const int& pile, const Vec3& u, Vec3& row, int& code);

// PILEHEAD(pile, P, d, code): head forces P (6, out) of space pile `pile`
// (1..NGROUP+1) for its head displacements d (6, in), both in global axes
// at the head: translations along X, Y, Z, then rotations about them.
// With C, D from PILETRAN, e = D d are the displacements in pile axes
// (axial, lateral 2, lateral 3, twist, rotations about axes 2 and 3).
// In order: AXLOAD at e(1), N = its force x AXLFACT; PILETORS at e(4) giving
// the torque T, then T = 0 when either head connection (ICONNZ, ICONNY) is
// pinned; NODE; LLPITER(e(2), -e(6), e(3), e(5)) under N and T giving the
// head shears Vy, Vz and moments Mz, My (left 0 without closure). When
// code is 0 afterwards, with n = NPILEROW:
//   P = C Q,  Q = n (-N, -Vy, -Vz, -T, My, -Mz)
// the forces that the pile applies to the cap; otherwise P = 0.
//   code  in/out run code (3: a pile reaching below the deepest layer).
void PILEHEAD(const int& pile, Vec6& P, const Vec6& d, int& code);

}  // namespace klova
