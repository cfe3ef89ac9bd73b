// piletran.cpp - PILETRAN, the transfer matrices of a space pile.
#include "group/piletran.hpp"

#include <cmath>

#include "model/workarrays.hpp"

namespace klova {

void PILETRAN(const int& pile, Mat6& A, Mat6& B, Mat6& C, Mat6& D) {
  const auto& P = PILEARR;
  const double x = P.XHEAD(pile);
  const double y = P.YHEAD(pile);
  const double z = P.ZHEAD(pile);
  const double sa = std::sin(P.ALPHA(pile)), ca = std::cos(P.ALPHA(pile));
  const double sb = std::sin(P.BETA(pile)), cb = std::cos(P.BETA(pile));
  const double st = std::sin(P.THETA(pile)), ct = std::cos(P.THETA(pile));

  A.fill(0.0);
  B.fill(0.0);
  C.fill(0.0);
  D.fill(0.0);

  // A = [[I, 0], [S, I]], B = A': identities on the diagonal blocks.
  for (int k = 1; k <= 6; ++k) {
    A(k, k) = 1.0;
    B(k, k) = 1.0;
  }
  // S, the cross product with the head position r = (x, y, z): S f = r x f.
  const double S[3][3] = {{0.0, -z, y}, {z, 0.0, -x}, {-y, x, 0.0}};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      A(i + 3, j) = S[i - 1][j - 1];
      B(j, i + 3) = S[i - 1][j - 1];
    }
  }

  // R: pile axes (along, across 2, across 3) in global axes, by rows.
  const double R[3][3] = {
      {sb, -cb * ct, cb * st},
      {ca * cb, -sa * st + ca * sb * ct, -sa * ct - ca * sb * st},
      {sa * cb, ca * st + sa * sb * ct, ca * ct - sa * sb * st},
  };
  // C = diag(R, R); D = diag(R', R').
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const double r = R[i - 1][j - 1];
      C(i, j) = r;
      C(i + 3, j + 3) = r;
      D(j, i) = r;
      D(j + 3, i + 3) = r;
    }
  }
}

void PILETRAN2D(const int& pile, Mat3& T, Mat3& R, Mat3& TT, Mat3& RT) {
  const auto& A = PILEARR;
  const double x = A.XHEADP(pile), y = A.YHEADP(pile);
  const double c = std::cos(A.BATANG(pile)), s = std::sin(A.BATANG(pile));
  T.fill(0.0);
  R.fill(0.0);
  T(1, 1) = 1.0;
  T(2, 2) = 1.0;
  T(3, 1) = -y;
  T(3, 2) = x;
  T(3, 3) = 1.0;
  R(1, 1) = c;
  R(1, 2) = -s;
  R(2, 1) = s;
  R(2, 2) = c;
  R(3, 3) = 1.0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      TT(i, j) = T(j, i);
      RT(i, j) = R(j, i);
    }
}

}  // namespace klova
