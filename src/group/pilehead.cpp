// pilehead.cpp - PILEHEAD2D and PILEHEAD, the head response of one pile row.
#include "group/pilehead.hpp"

#include <cmath>

#include "core/atomiccode.hpp"
#include "core/matvec.hpp"
#include "group/piletran.hpp"
#include "loadtransfer/tzshapes.hpp"
#include "model/rangefault.hpp"
#include "model/workarrays.hpp"
#include "pile/axhead.hpp"
#include "pile/llpiter.hpp"
#include "pile/node.hpp"
#include "pile/tqhead.hpp"

namespace klova {

namespace {

// A soil lookup of this pile's analysis that left its input curve: the
// completion message names the pile. Kept here, where every caller's
// analysis passes (the group force vectors, the tangents, the plate's heads).
void keep_range(const int pile, const int entry, int& code) {
  if (entry == 0 && is_range_code(get_code_atomic(code))) keep_range_note(pile);
}

}  // namespace

void PILEHEAD2D(const int& pile, const Vec3& u, Vec3& row, int& code) {
  const auto& A = PILEARR;
  const int entry = get_code_atomic(code);
  // 1.-2. Transfer from pile axes at the head to global axes at the origin.
  const double psi = A.BATANG(pile);
  const double s = std::sin(psi), c = std::cos(psi);
  const double x = A.XHEADP(pile), y = A.YHEADP(pile);
  Mat3 T;
  T(1, 1) = c;
  T(2, 1) = s;
  T(3, 1) = x * s - y * c;
  T(1, 2) = -s;
  T(2, 2) = c;
  T(3, 2) = x * c + y * s;
  T(1, 3) = 0.0;
  T(2, 3) = 0.0;
  T(3, 3) = 1.0;

  // 3. Head displacements in pile axes, d = T' u.
  Vec3 d;
  d(1) = c * u(1) + s * u(2) + (x * s - y * c) * u(3);   // axial
  d(2) = -s * u(1) + c * u(2) + (x * c + y * s) * u(3);  // lateral
  d(3) = u(3);                                           // rotation

  // 4. Axial force of the row's pile, factored.
  double N = 0.0, V = 0.0, M = 0.0;
  AxProfile dprof, fprof;
  AXLOAD2D(pile, N, d(1), dprof, fprof, code);
  N *= A.AXLFACT(pile);

  // 5.-6. Nodes, then the lateral analysis; V and M stay 0 without closure.
  int ipile = pile;
  NODE2D(ipile, code);
  LLPITER2D(pile, d(2), d(3), N, V, M, code, d, T, dprof, fprof);
  keep_range(pile, entry, code);

  // 7. The row's n piles, back to global axes at the origin.
  Vec3 head;
  head(1) = N;
  head(2) = V;
  head(3) = M;
  Vec3 r;
  MATVEC3(r, T, head, 1);
  const double n = A.NPILEROW(pile);
  for (int k = 1; k <= 3; ++k) row(k) = n * r(k);
}

void PILEHEAD(const int& pile, Vec6& P, const Vec6& d, int& code) {
  const auto& A = PILEARR;
  const int entry = get_code_atomic(code);
  // 1.-3. Zero forces; head displacements in pile axes, e = D d.
  P.fill(0.0);
  Mat6 TA, TB, C, D;
  PILETRAN(pile, TA, TB, C, D);
  Vec6 e;
  MATVEC6(e, D, d, 1);

  // 4. Axial force, factored.
  double N = 0.0, T = 0.0, Vy = 0.0, Vz = 0.0, Mz = 0.0, My = 0.0;
  AxProfile dprof, fprof;
  AXLOAD(pile, N, e(1), dprof, fprof, code);
  N *= A.AXLFACT(pile);

  // 5. Torque; a pinned head in either direction transmits none (the
  // torsional response still runs for its warnings).
  PILETORS(pile, T, e);
  if (A.ICONNZ(pile) == 1 || A.ICONNY(pile) == 1) T = 0.0;

  // 6.-7. Nodes, then the lateral analysis in both directions; the shears
  // and moments stay 0 without closure.
  int ipile = pile;
  NODE(ipile, code);
  LLPITER(pile, e(2), -e(6), e(3), e(5), N, T, Vy, Vz, Mz, My, code, e, C, dprof, fprof);
  keep_range(pile, entry, code);

  // 8. Forces of the pile on the cap, back to global axes.
  if (get_code_atomic(code) != 0) return;
  const double n = A.NPILEROW(pile);
  Vec6 Q;
  Q(1) = -n * N;
  Q(2) = -n * Vy;
  Q(3) = -n * Vz;
  Q(4) = -n * T;
  Q(5) = n * My;
  Q(6) = -n * Mz;
  MATVEC6(P, C, Q, 1);
}

}  // namespace klova
