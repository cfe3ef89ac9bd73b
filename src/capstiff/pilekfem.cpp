// pilekfem.cpp - beam-column element matrices, the chain condensation and the
// head stiffness of a plane or space pile (see pilekfem.hpp).
#include "capstiff/pilekfem.hpp"

#include <algorithm>
#include <cmath>

#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "pile/nodetab.hpp"
#include "pile/pilecol.hpp"
#include "seqio/seqio.hpp"
#include "soil/lookups.hpp"

namespace klova {

namespace {

// Sets E(i, j) and E(j, i).
void sym(Mat12& E, int i, int j, double v) {
  E(i, j) = v;
  E(j, i) = v;
}

// One plane of bending on the degrees of freedom (v1, t1, v2, t2), c the
// sign of the coupling terms (+1 in v-theta_z, -1 in w-theta_y).
void bending(Mat12& E, int v1, int t1, int v2, int t2, double EI, double L, double P, int s, double c) {
  const double p = s == 1 ? P : 0.0;
  const double k1 = 12.0 * EI / (L * L * L) - p / L;       // 12 EI/L^3 - P/L
  const double k2 = c * (-6.0 * EI / (L * L) + p / 10.0);  // -6 EI/L^2 + P/10
  const double k3 = 4.0 * EI / L - 2.0 * p * L / 15.0;     // 4 EI/L - 2 P L/15
  const double k4 = 2.0 * EI / L + p * L / 30.0;           // 2 EI/L + P L/30
  sym(E, v1, v1, k1);
  sym(E, v2, v2, k1);
  sym(E, v1, v2, -k1);
  sym(E, v1, t1, k2);
  sym(E, v1, t2, k2);
  sym(E, t1, v2, -k2);
  sym(E, v2, t2, -k2);
  sym(E, t1, t1, k3);
  sym(E, t2, t2, k3);
  sym(E, t1, t2, k4);
}

bool finite(const Mat6& K, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (!std::isfinite(K(i, j))) return false;
  return true;
}

// The head connection about one axis: code c, spring g, rotation d, lateral
// a, on the n x n head matrix K. Pinned (c = 1, or c = 3 without a spring):
// the rotation is condensed out and its row and column cleared; a rotation
// that already carries no stiffness stays as it is. Elastic (c = 3, g not
// 0): the spring in series with the head. Any other code: a fixed head.
// False when the rule would divide by zero.
bool head_connection(Mat6& K, int n, int c, double g, int d, int a) {
  if (c == 1 || (c == 3 && g == 0.0)) {
    if (K(d, d) == 0.0) {
      for (int i = 1; i <= n; ++i)
        if (K(i, d) != 0.0 || K(d, i) != 0.0) return false;
      return true;
    }
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        if (i != d && j != d) K(i, j) -= K(i, d) * K(d, j) / K(d, d);
    for (int i = 1; i <= n; ++i) K(i, d) = K(d, i) = 0.0;
  } else if (c == 3) {
    const double lambda = K(d, d) / g + 1.0;  // lambda = K(d,d)/g + 1
    if (lambda == 0.0) return false;
    K(a, a) -= K(a, d) * K(d, a) / (g * lambda);
    K(a, d) /= lambda;
    K(d, a) /= lambda;
    K(d, d) /= lambda;
  }
  return true;
}

// What both pile models take of a pile: its property m, N increments of
// length h, the axial force P = PTOPAXF and the nodal springs k(1..N+1).
struct Chain {
  int m = 0, N = 0;
  double h = 0.0, P = 0.0;
  NodeVec k;
};
Chain chain(int pile) {
  Chain c;
  c.m = PILEARR.IPILEPROP(pile);
  c.N = PILESECT.NINC(c.m);
  c.h = PILESECT.HINC(c.m);
  c.P = WRKARR.TOPEQK3(pile);
  PILECOL(pile, c.k);
  return c;
}

// The pile's records for the cap points file.
void pile_records(std::string& out, int pile, int N, const NodeVec& k, double kax, const double* ktor) {
  out += seqio::format("(5X,'PILE=',I5,5X,'NNODES=',I5)", {pile, N + 1});
  out += ktor ? seqio::list_text({kax, *ktor}) : seqio::list_text({kax});
  for (int j = 1; j <= N + 1; ++j) out += seqio::list_text({k(j)});
}

}  // namespace

void BEAMCOLK2D(const double& EI, const double& EA, const double& L, const double& P, const int& s,
                Mat12& E) {
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) E(i, j) = 0.0;
  sym(E, 1, 1, EA / L);
  sym(E, 4, 4, EA / L);
  sym(E, 1, 4, -EA / L);
  bending(E, 2, 3, 5, 6, EI, L, P, s, 1.0);
}

void BEAMCOLK(const double& EIz, const double& EIy, const double& EA, const double& GJ, const double& L,
              const double& P, const int& s, Mat12& E) {
  E.fill(0.0);
  sym(E, 1, 1, EA / L);
  sym(E, 7, 7, EA / L);
  sym(E, 1, 7, -EA / L);
  sym(E, 4, 4, GJ / L);
  sym(E, 10, 10, GJ / L);
  sym(E, 4, 10, -GJ / L);
  bending(E, 2, 6, 8, 12, EIz, L, P, s, 1.0);
  bending(E, 3, 5, 9, 11, EIy, L, P, s, -1.0);
}

void CONDENSE(Mat12& E, const int& n, const int& m, Mat6& C, int& flag) {
  flag = PILEMODEL_OK;
  for (int d = 1; d <= n - m; ++d) {
    if (E(d, d) == 0.0) {
      // Without stiffness of its own the degree of freedom may only be
      // dropped when nothing couples it to the others.
      for (int r = d + 1; r <= n; ++r)
        if (E(r, d) != 0.0 || E(d, r) != 0.0) flag = PILEMODEL_FAILED;
      if (flag != PILEMODEL_OK) return;
      continue;
    }
    for (int r = d + 1; r <= n; ++r) {
      const double f = E(r, d) / E(d, d);
      for (int c = d; c <= n; ++c) E(r, c) -= f * E(d, c);
    }
  }
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j) C(i, j) = E(n - m + i, n - m + j);
  if (!finite(C, m)) flag = PILEMODEL_FAILED;
}

void PNODEWR2D(const int& pile, const int& s, Mat3& K, std::string& records, int& flag) {
  const auto& W = WRKARR;
  const auto& A = PILEARR;
  const Chain c = chain(pile);
  const int m = c.m, N = c.N;
  const double h = c.h, P = c.P;
  const NodeVec& k = c.k;
  pile_records(records, pile, N, k, W.TOPEQK1(pile), nullptr);

  // Rigidity of node j at the depth of node max(j - 1, 1).
  NodeVec EI;
  for (int j = 1; j <= N + 1; ++j) EI(j) = SECEIZ(pile, m, A.XNODE(pile, std::max(j - 1, 1)));

  flag = PILEMODEL_OK;
  Mat6 C;
  C.fill(0.0);
  Mat12 E;
  for (int i = 1; i <= N && flag == PILEMODEL_OK; ++i) {
    const double EIe = 0.5 * (EI(N - i + 1) + EI(N - i + 2));
    BEAMCOLK2D(EIe, 1.0, h, P, s, E);
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) E(r, c) += C(r, c);
    if (i == 1) E(2, 2) += k(N + 1);  // the tip spring, once
    E(5, 5) += k(N - i + 1);          // the spring of the element's upper node
    CONDENSE(E, 6, 3, C, flag);
  }
  K.fill(0.0);
  if (flag != PILEMODEL_OK) return;

  Mat6 H;
  H.fill(0.0);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) H(r, c) = C(r, c);
  if (!head_connection(H, 3, A.ICONNZ(pile), A.SPRINGZ(pile), 3, 2) || !finite(H, 3)) {
    flag = PILEMODEL_FAILED;
    return;
  }
  H(1, 1) = W.TOPEQK1(pile);  // PTOPKAX
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) K(r, c) = H(r, c);
}

void PILEKFEM(const int& pile, const int& s, Mat6& K, std::string& records, int& flag) {
  const auto& W = WRKARR;
  const auto& A = PILEARR;
  const Chain c = chain(pile);
  const int m = c.m, N = c.N;
  const double h = c.h, P = c.P;
  const NodeVec& k = c.k;
  const double ktor = W.TOPEQK2(pile);  // PTOPKTOR
  pile_records(records, pile, N, k, W.TOPEQK1(pile), &ktor);

  // Rigidities of node j at the position of node max(j - 1, 1) along the pile.
  NodeVec EIz, EIy;
  for (int j = 1; j <= N + 1; ++j) {
    const double x = A.XNODE2(pile, std::max(j - 1, 1));
    EIz(j) = SECEIZ(pile, m, x);
    EIy(j) = SECEIY(pile, m, x);
  }

  flag = PILEMODEL_OK;
  Mat6 C;
  C.fill(0.0);
  Mat12 E;
  for (int i = 1; i <= N && flag == PILEMODEL_OK; ++i) {
    const double EIze = 0.5 * (EIz(N - i + 1) + EIz(N - i + 2));
    const double EIye = 0.5 * (EIy(N - i + 1) + EIy(N - i + 2));
    BEAMCOLK(EIze, EIye, 1.0, 1.0, h, P, s, E);
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c) E(r, c) += C(r, c);
    if (i == 1) {  // the tip spring, once, in both lateral directions
      E(2, 2) += k(N + 1);
      E(3, 3) += k(N + 1);
    }
    E(8, 8) += k(N - i + 1);
    E(9, 9) += k(N - i + 1);
    CONDENSE(E, 12, 6, C, flag);
  }
  K.fill(0.0);
  if (flag != PILEMODEL_OK) return;
  if (!head_connection(C, 6, A.ICONNZ(pile), A.SPRINGZ(pile), 6, 2) ||
      !head_connection(C, 6, A.ICONNY(pile), A.SPRINGY(pile), 5, 3) || !finite(C, 6)) {
    flag = PILEMODEL_FAILED;
    return;
  }
  C(1, 1) = W.TOPEQK1(pile);  // PTOPKAX
  C(4, 4) = ktor;             // PTOPKTOR
  K = C;
}

}  // namespace klova
