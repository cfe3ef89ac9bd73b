// matvec.cpp - MATVEC3, MATVEC6, MATVECN3, MATVECN6.
#include "core/matvec.hpp"

namespace klova {

namespace {

// y := A x for a 3x3 matrix a[] in column order, terms summed by column.
inline void mv3(double* y, const double* a, const double* x) {
  const double x1 = x[0], x2 = x[1], x3 = x[2];
  y[0] = a[0] * x1 + a[3] * x2 + a[6] * x3;
  y[1] = a[1] * x1 + a[4] * x2 + a[7] * x3;
  y[2] = a[2] * x1 + a[5] * x2 + a[8] * x3;
}

// Component i (0-based) of A x for a 6x6 matrix in column order.
inline double row6(const double* a, int i, const double* x) {
  return a[i] * x[0] + a[i + 6] * x[1] + a[i + 12] * x[2] + a[i + 18] * x[3] + a[i + 24] * x[4] +
         a[i + 30] * x[5];
}

// y := A x for a 6x6 matrix a[] in column order. x is copied first, so the
// result is right even when y and x are the same storage.
inline void mv6(double* y, const double* a, const double* x) {
  const double xs[6] = {x[0], x[1], x[2], x[3], x[4], x[5]};
  const double y1 = row6(a, 0, xs), y2 = row6(a, 1, xs), y3 = row6(a, 2, xs);
  const double y4 = row6(a, 3, xs), y5 = row6(a, 4, xs), y6 = row6(a, 5, xs);
  y[0] = y1;
  y[1] = y2;
  y[2] = y3;
  y[3] = y4;
  y[4] = y5;
  y[5] = y6;
}

// Column k (1-based) of a 3 x n or 6 x n set, through a bound-checked view.
template <int R, class T>
T* column(std::span<T> s, int k) {
  const WArray<T, 2> v(s.data(), {Dim{1, R}, Dim{1, static_cast<long>(s.size() / R)}});
  return &v(1, k);
}

}  // namespace

void MATVEC3(Vec3& y, const Mat3& A, const Vec3& x, const int& /*count*/) {
  double a[9];
  for (int i = 0; i < 9; ++i) a[i] = A.data()[i];
  const double xs[3] = {x(1), x(2), x(3)};
  mv3(y.data(), a, xs);
}

void MATVEC6(Vec6& y, const Mat6& A, const Vec6& x, const int& /*count*/) {
  mv6(y.data(), A.data(), x.data());
}

void MATVECN3(std::span<double> Y, const Mat3& A, std::span<const double> X, const int& n) {
  // The nine matrix values are read once for all vectors.
  double a[9];
  for (int i = 0; i < 9; ++i) a[i] = A.data()[i];
  for (int k = 1; k <= n; ++k) {
    const double* xk = column<3>(X, k);
    const double xs[3] = {xk[0], xk[1], xk[2]};
    mv3(column<3>(Y, k), a, xs);
  }
}

void MATVECN3(Vec3& Y, const Mat3& A, const Vec3& X, const int& n) {
  MATVECN3(std::span<double>(Y.data(), Y.size()), A, std::span<const double>(X.data(), X.size()), n);
}

void MATVECN3(Mat3& Y, const Mat3& A, const Mat3& X, const int& n) {
  MATVECN3(std::span<double>(Y.data(), Y.size()), A, std::span<const double>(X.data(), X.size()), n);
}

void MATVECN6(std::span<double> Y, const Mat6& A, std::span<const double> X, const int& n) {
  // The 36 matrix values are read once for all vectors (Y may be A itself).
  double a[36];
  for (int i = 0; i < 36; ++i) a[i] = A.data()[i];
  for (int k = 1; k <= n; ++k) mv6(column<6>(Y, k), a, column<6>(X, k));
}

void MATVECN6(Vec6& Y, const Mat6& A, const Vec6& X, const int& n) {
  MATVECN6(std::span<double>(Y.data(), Y.size()), A, std::span<const double>(X.data(), X.size()), n);
}

void MATVECN6(Mat6& Y, const Mat6& A, const Mat6& X, const int& n) {
  MATVECN6(std::span<double>(Y.data(), Y.size()), A, std::span<const double>(X.data(), X.size()), n);
}

}  // namespace klova
