// matvec_test.cpp - products of a 3x3 or 6x6 matrix with one vector or a set
// of vectors, in column order.
#include "core/matvec.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace klova {
namespace {

// A(i, j) = 10 i + j: every entry tells its place, so a transposed or shifted
// read shows in the result.
template <class M>
M numbered(int n) {
  M A;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A(i, j) = 10.0 * i + j;
  return A;
}

TEST(Matvec, ThreeByThreeHandChecked) {
  const Mat3 A = numbered<Mat3>(3);
  Vec3 x, y;
  x(1) = 1.0, x(2) = -2.0, x(3) = 0.5;
  // Row i: (10i+1) - 2 (10i+2) + 0.5 (10i+3) = -5i - 1.5
  for (int count : {1, 0, 7}) {  // the count never changes the single product
    y.fill(99.0);
    MATVEC3(y, A, x, count);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(y(i), -5.0 * i - 1.5) << "row " << i << " count " << count;
  }
}

TEST(Matvec, SixBySixHandChecked) {
  const Mat6 A = numbered<Mat6>(6);
  Vec6 x, y;
  for (int j = 1; j <= 6; ++j) x(j) = j;  // row i: sum (10i + j) j = 210 i + 91
  MATVEC6(y, A, x, 1);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(y(i), 210.0 * i + 91.0) << "row " << i;
}

TEST(Matvec, SetOfVectorsAgreesWithOneByOne) {
  const Mat3 A = numbered<Mat3>(3);
  // Four 3-vectors in a 3 x 5 array; column 5 is beyond n and stays.
  std::vector<double> X(15), Y(15, -1.0);
  for (int k = 0; k < 15; ++k) X[k] = 0.25 * k - 1.0;
  MATVECN3(Y, A, X, 4);
  for (int k = 1; k <= 4; ++k) {
    Vec3 x, y;
    for (int i = 1; i <= 3; ++i) x(i) = X[3 * (k - 1) + i - 1];
    MATVEC3(y, A, x, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Y[3 * (k - 1) + i - 1], y(i)) << "vector " << k << " row " << i;
  }
  for (int k = 12; k < 15; ++k) EXPECT_EQ(Y[k], -1.0) << "beyond n";

  const Mat6 B = numbered<Mat6>(6);
  std::vector<double> X6(18), Y6(18, -1.0);
  for (int k = 0; k < 18; ++k) X6[k] = 1.5 - 0.125 * k;
  MATVECN6(Y6, B, X6, 3);
  for (int k = 1; k <= 3; ++k) {
    Vec6 x, y;
    for (int i = 1; i <= 6; ++i) x(i) = X6[6 * (k - 1) + i - 1];
    MATVEC6(y, B, x, 1);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Y6[6 * (k - 1) + i - 1], y(i)) << "vector " << k << " row " << i;
  }
}

TEST(Matvec, IdentityAsSetGivesTheMatrix) {
  // n = 3 (n = 6) with X the identity forms A X = A: the matrix product the
  // equivalent cap stiffness and the plate elements use.
  const Mat3 A = numbered<Mat3>(3);
  Mat3 I3, P3;
  for (int i = 1; i <= 3; ++i) I3(i, i) = 1.0;
  MATVECN3(P3, A, I3, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(P3(i, j), A(i, j));

  const Mat6 B = numbered<Mat6>(6);
  Mat6 I6, P6, Q6;
  for (int i = 1; i <= 6; ++i) I6(i, i) = 1.0;
  MATVECN6(P6, B, I6, 6);
  MATVECN6(Q6, I6, B, 6);  // and the identity times B gives B
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(P6(i, j), B(i, j));
      EXPECT_EQ(Q6(i, j), B(i, j));
    }
}

TEST(Matvec, NoVectorsWritesNothing) {
  const Mat3 A = numbered<Mat3>(3);
  const Mat6 B = numbered<Mat6>(6);
  for (int n : {0, -1}) {
    Vec3 x, y;
    x.fill(1.0);
    y.fill(7.0);
    MATVECN3(y, A, x, n);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(y(i), 7.0) << "n " << n;
    Vec6 x6, y6;
    x6.fill(1.0);
    y6.fill(7.0);
    MATVECN6(y6, B, x6, n);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(y6(i), 7.0) << "n " << n;
  }
}

}  // namespace
}  // namespace klova
