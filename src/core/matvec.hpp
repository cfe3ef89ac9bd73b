// matvec.hpp - products of a fixed 3x3 or 6x6 matrix with one vector or with
// a set of vectors: the transformations of the cap solvers, the pile-head
// and pile-axis transfers and the single-pile analyses.
//
// Matrices are in column order: A(i, j) of a Mat3 or Mat6 is the value at
// position (j-1) x 3 + i (x 6 + i). A set of n vectors is a 3 x n (6 x n)
// array in column order, vector k in column k. The routines read the matrix
// once, read all components of X(:, k) before writing Y(:, k), and sum the
// terms of each component in ascending column order. They keep no state and
// run concurrently on separate arrays.
#pragma once

#include <span>

#include "core/farray.hpp"
#include "core/vec.hpp"

namespace klova {

using Mat3 = FArray<double, E1<3>, E1<3>>;  // 3x3 matrix, column order
using Mat6 = FArray<double, E1<6>, E1<6>>;  // 6x6 matrix, column order

// MATVEC3: y := A x. count is not used: exactly one product is formed.
void MATVEC3(Vec3& y, const Mat3& A, const Vec3& x, const int& count);
// MATVEC6: y := A x. count is not used: exactly one product is formed.
void MATVEC6(Vec6& y, const Mat6& A, const Vec6& x, const int& count);

// MATVECN3: Y(:, k) := A X(:, k) for k = 1..n, in ascending k; n <= 0 writes
// nothing. Y and X hold at least 3n values (checked in the bound-checked
// build).
void MATVECN3(std::span<double> Y, const Mat3& A, std::span<const double> X, const int& n);
// The set forms the callers use: one vector (n = 1) or a 3x3 matrix (n = 3,
// the product A X).
void MATVECN3(Vec3& Y, const Mat3& A, const Vec3& X, const int& n);
void MATVECN3(Mat3& Y, const Mat3& A, const Mat3& X, const int& n);

// MATVECN6: Y(:, k) := A X(:, k) for k = 1..n, in ascending k; n <= 0 writes
// nothing. Y and X hold at least 6n values (checked in the bound-checked
// build).
void MATVECN6(std::span<double> Y, const Mat6& A, std::span<const double> X, const int& n);
void MATVECN6(Vec6& Y, const Mat6& A, const Vec6& X, const int& n);
void MATVECN6(Mat6& Y, const Mat6& A, const Mat6& X, const int& n);

}  // namespace klova
