#include "group/loadvec.hpp"

#include <cassert>

#include "model/blocks.hpp"

namespace klova {

namespace {

// The case's point-of-definition pairs after its flags are applied, in the
// input order X, Y, rotation about Z, Z, rotation about Y, rotation about X:
// flag 0 keeps the displacement (load dropped), 1 keeps the load
// (displacement dropped), any other value keeps both. Copies: the input
// tables are never changed.
struct PointPairs {
  double disp[7] = {};  // 1..6
  double load[7] = {};  // 1..6
};

PointPairs flagged_pairs(int icase) {
  const auto& X = LCASEAUX;
  PointPairs p;
  for (int k = 1; k <= 6; ++k) {
    p.disp[k] = X.PTDISP(icase, k);
    p.load[k] = X.PTLOAD(icase, k);
    if (X.PTKIND(icase, k) == 0) p.load[k] = 0.0;
    if (X.PTKIND(icase, k) == 1) p.disp[k] = 0.0;
  }
  return p;
}

}  // namespace

// LOADVEC(icase, F): F = s * sum over the case's loads of (force, M + r x F);
// zero for a case defined at a point.
void LOADVEC(const int& icase, Vec6& F) {
  F.fill(0.0);
  if (LCASEAUX.LCPTFLAG(icase) == 1) return;  // loaded through CASEPTDEF

  const auto& LCLOAD = LOADTAB.LCLOAD;
  const bool plane = ANLFLAGS.NDIM == 2;
  for (int j = 1; j <= LCASETAB.LCNLOAD(icase); ++j) {
    // Stored order: Fx, Fy, Mz, Fz, My, Mx, then the point x, y, z.
    const double fx = LCLOAD(icase, j, 1), fy = LCLOAD(icase, j, 2), mz = LCLOAD(icase, j, 3);
    const double fz = LCLOAD(icase, j, 4), my = LCLOAD(icase, j, 5), mx = LCLOAD(icase, j, 6);
    const double x = LCLOAD(icase, j, 7), y = LCLOAD(icase, j, 8), z = LCLOAD(icase, j, 9);
    if (plane) {
      F(1) += fx;
      F(2) += fy;
      F(6) += mz + x * fy - y * fx;
    } else {
      F(1) += fx;
      F(2) += fy;
      F(3) += fz;
      F(4) += mx + y * fz - z * fy;  // moment of the load about the origin: r x F
      F(5) += my + z * fx - x * fz;
      F(6) += mz + x * fy - y * fx;
    }
  }
  const double s = LCASEDBL.LCSCALE(icase);
  for (int i = 1; i <= 6; ++i) F(i) *= s;
}

// COMBVEC(icomb, F): F = sum_k CBFAC(icomb, k) * (load at the origin of
// case CBCASE(icomb, k)).
void COMBVEC(const int& icomb, Vec6& F) {
  F.fill(0.0);
  const auto& C = COMBTAB;
  Vec6 V, A, B;
  Vec3 P;
  IVec6 D;
  for (int k = 1; k <= C.CBNCASE(icomb); ++k) {
    const int icase = C.CBCASE(icomb, k);
    // The input reader refuses a combination entry that names no load case,
    // and one whose case prescribes a displacement at its point.
    assert(icase >= 1 && icase <= LCASETAB.NLCASE);
    assert(first_prescribed_pair(icase) == 0);
    // A case defined at a point is loaded by its point loads alone: their
    // equivalent load at the origin, already times the case's scale factor.
    if (LCASEAUX.LCPTFLAG(icase) == 1)
      CASEPTDEF(icase, V, A, B, P, D);
    else
      LOADVEC(icase, V);
    const double f = C.CBFAC(icomb, k);
    for (int i = 1; i <= 6; ++i) F(i) += f * V(i);
  }
}

// CASEPTDEF(icase, F, A, B, C, D): the flagged point data in the solver's
// order, F the equivalent load at the origin; F, A, B times the scale factor.
void CASEPTDEF(const int& icase, Vec6& F, Vec6& A, Vec6& B, Vec3& C, IVec6& D) {
  F.fill(0.0);
  A.fill(0.0);
  B.fill(0.0);
  C.fill(0.0);
  // Flags other than 0 and 1 are refused by the input reader.
  if (LCASEAUX.LCPTFLAG(icase) != 1) return;

  if (ANLFLAGS.NDIM == 2) {
    // Plane: pairs X, Y, rotation about Z; the rotation is DOF 6 of the cap.
    const PointPairs p = flagged_pairs(icase);
    const auto& PTKIND = LCASEAUX.PTKIND;
    const double x = LCASEAUX.PTCOORD(icase, 1), y = LCASEAUX.PTCOORD(icase, 2);
    D(1) = PTKIND(icase, 1);
    D(2) = PTKIND(icase, 2);
    D(6) = PTKIND(icase, 3);
    B(1) = p.disp[1];
    B(2) = p.disp[2];
    B(6) = p.disp[3];
    A(1) = p.load[1];
    A(2) = p.load[2];
    A(3) = p.load[3];
    F(1) = p.load[1];
    F(2) = p.load[2];
    F(6) = x * p.load[2] - y * p.load[1] + p.load[3];
    C(1) = x;
    C(2) = y;
  } else {
    CASEPTDEF6(icase, F, A, B, C, D);
  }

  const double s = LCASEDBL.LCSCALE(icase);
  for (int i = 1; i <= 6; ++i) {
    F(i) *= s;
    A(i) *= s;
    B(i) *= s;
  }
}

// CASEPTDEF6: the space half of CASEPTDEF, unscaled.
void CASEPTDEF6(const int& icase, Vec6& F, Vec6& A, Vec6& B, Vec3& C, IVec6& D) {
  // Input pair k -> solver DOF: 1 X, 2 Y, 3 rot Z -> 6, 4 Z -> 3, 5 rot Y -> 5,
  // 6 rot X -> 4. kSrc(d) is the input pair of solver DOF d.
  static constexpr int kSrc[7] = {0, 1, 2, 4, 6, 5, 3};
  const PointPairs p = flagged_pairs(icase);
  const auto& PTKIND = LCASEAUX.PTKIND;
  for (int d = 1; d <= 6; ++d) {
    D(d) = PTKIND(icase, kSrc[d]);
    B(d) = p.disp[kSrc[d]];
    A(d) = p.load[kSrc[d]];
  }
  const double x = LCASEAUX.PTCOORD(icase, 1), y = LCASEAUX.PTCOORD(icase, 2), z = LCASEAUX.PTCOORD(icase, 3);
  const double fx = A(1), fy = A(2), fz = A(3), mx = A(4), my = A(5), mz = A(6);
  F(1) = fx;
  F(2) = fy;
  F(3) = fz;
  F(4) = mx + y * fz - z * fy;
  F(5) = my + z * fx - x * fz;
  F(6) = mz + x * fy - y * fx;
  C(1) = x;
  C(2) = y;
  C(3) = z;
}

int first_prescribed_pair(int icase) {
  const auto& X = LCASEAUX;
  if (X.LCPTFLAG(icase) != 1) return 0;
  const int used = ANLFLAGS.NDIM == 3 ? 6 : 3;
  for (int k = 1; k <= used; ++k)
    if (X.PTKIND(icase, k) == 0) return k;
  return 0;
}

IdleLoads idle_point_case_loads(int icase) {
  IdleLoads idle;
  if (LCASEAUX.LCPTFLAG(icase) != 1) return idle;
  // Stored order Fx, Fy, Mz, Fz, My, Mx: the plane uses the first three.
  const int used = ANLFLAGS.NDIM == 3 ? 6 : 3;
  for (int j = 1; j <= LCASETAB.LCNLOAD(icase); ++j) {
    bool acts = false;
    for (int c = 1; c <= used; ++c) acts = acts || LOADTAB.LCLOAD(icase, j, c) != 0.0;
    if (!acts) continue;
    ++idle.count;
    if (idle.first == 0) idle.first = j;
  }
  return idle;
}

}  // namespace klova
