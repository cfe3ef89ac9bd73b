// matinv.hpp - in-place inversion of a small square matrix (the cap tangent
// stiffness of the solvers, the augmented cap system at a point of
// definition, the equivalent cap stiffness).
#pragma once

#include <span>

#include "core/farray.hpp"

namespace klova {

// Largest order MATINV accepts: its pivot bookkeeping holds this many entries.
inline constexpr int MATINV_MAXN = 50;

// MATINV: replaces the n x n matrix held in A by its inverse, by Gauss-Jordan
// elimination with full pivoting (no right-hand side).
//   A      the matrix in column order with leading dimension ld: element (i, j)
//          at A[(j-1)*ld + i-1]; only rows and columns 1..n are read or
//          written. On flag 1 its contents are of no use.
//   n      order, 1..MATINV_MAXN; n <= 0 returns at once with flag 0.
//   ld     leading dimension (column stride), at least n.
//   ising  out: 0 the inverse is in A; 1 the matrix cannot be inverted:
//          an exactly zero pivot (singular), an entry that is not a finite
//          number (A untouched), an inverse that overflows, or an order
//          outside 1..50, ld below n or an array too short for them (A
//          untouched). Callers test the flag before they use A.
// Any non-zero pivot is accepted, however small: there is no tolerance.
void MATINV(std::span<double> A, const int& n, const int& ld, int& ising);

// The same on a fixed-size matrix of the storage blocks (column order).
template <class... E>
void MATINV(FArrayO<double, Order::FirstFast, E...>& A, const int& n, const int& ld, int& ising) {
  MATINV(std::span<double>(A.data(), A.size()), n, ld, ising);
}

}  // namespace klova
