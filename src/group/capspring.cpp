// capspring.cpp - CAPSPRING, CAPSPRELEM, CAPSPRPY (space), HEADJAC2D,
// CAPSPRPY2D (plane): the passive-resistance springs of an embedded pile
// cap; check_cap_increments, their check when the model is prepared.
#include "group/capspring.hpp"

#include <cmath>
#include <string>

#include "core/matvec.hpp"
#include "group/capmove.hpp"
#include "group/piletran.hpp"
#include "group/profrow.hpp"
#include "group/plenchk.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "soil/pynode.hpp"

namespace klova {

namespace {

// The cap element's index in the per-pile arrays and its property.
int cap_element() {
  return GRPSCAL.NGROUP + 1;
}

// Keeps the first cause: the caller's code unless it is still 0.
void merge_code(int& code, int own) {
  if (code == 0) code = own;
}

// Tributary weight and lever arm (below the head) of node k = 0..N of the
// rigid element with spacing h: the end nodes carry half an increment,
// centred a quarter increment inside the element.
void node_share(int k, int N, double h, double& w, double& arm) {
  if (k == 0) {
    w = h / 2.0;
    arm = h / 4.0;
  } else if (k == N) {
    w = h / 2.0;
    arm = N * h - h / 4.0;
  } else {
    w = h;
    arm = k * h;
  }
}

// Secant moduli K(k+1) of the cap's nodes k = 0..N at the deflections
// R(k+1), from the soil criteria with the cap width as section width.
// Returns the code of the evaluation (0 on success).
int cap_moduli(NodeVec& R, NodeVec& K) {
  // The callers hand the deflections relative to the soil already
  // (face_movement): the criteria see no movement of their own.
  NodeVec sy{}, sz{}, Es{}, p{};
  int iprop = PROPIN.NPROPIN + 1;
  int c = cap_element();
  int m = c;
  int lc = 0;
  CAPOPTS.PYEVALFLG = 1;
  PYNODE(iprop, lc, c, m, R, K, sy, sz, Es, p);
  CAPOPTS.PYEVALFLG = 0;
  return lc;
}

// The soil movement at the cap face (cap_face_movement) in the cap
// element's axes (y, z), as the pile analyses resolve a movement into a
// pile's axes; the springs act on the element's deflection relative to it.
// Exactly 0 without soil movement.
void face_movement(const int c, const bool plane, double& y, double& z) {
  double sy = 0.0, sz = 0.0;
  cap_face_movement(sy, sz);
  y = 0.0;
  z = 0.0;
  if (sy == 0.0 && sz == 0.0) return;
  if (plane) {
    y = sy * std::sin(profrow::HALFPI - PILEARR.BATANG(c));
    return;
  }
  const profrow::Resolved m = profrow::resolve(profrow::space_axes(c), sy, sz);
  y = m.y;
  z = m.z;
}

}  // namespace

void CAPSPRPY(const double& y, const double& rz, const double& z, const double& ry, double& Fy, double& Fz,
              double& Mz, double& My, int& code) {
  const int N = CAPOPTS.CAPNINC;
  const double h = CAPOPTS.CAPTHKCP / N;

  // 1.-2. Deflections of the rigid element, node k in slot k + 1.
  NodeVec Y{}, Z{}, R{}, K{};
  for (int k = 0; k <= N; ++k) {
    const double xk = k * h;
    Y(k + 1) = y + rz * xk;
    Z(k + 1) = z - ry * xk;
    R(k + 1) = std::sqrt(Z(k + 1) * Z(k + 1) + Y(k + 1) * Y(k + 1));
  }

  // 3.-5. Moduli at the resultant deflection.
  const int lc = cap_moduli(R, K);
  if (lc != 0) {
    merge_code(code, lc);
    return;
  }

  // 6.-7. Reactions K Y, K Z integrated in node order.
  double SY = 0.0, SZ = 0.0, TY = 0.0, TZ = 0.0;
  for (int k = 0; k <= N; ++k) {
    double w = 0.0, arm = 0.0;
    node_share(k, N, h, w, arm);
    const double py = K(k + 1) * Y(k + 1);
    const double pz = K(k + 1) * Z(k + 1);
    SY += w * py;
    SZ += w * pz;
    TY += w * py * arm;
    TZ += w * pz * arm;
  }

  // 8. The soil's force and moment on the element, at its head.
  Fy = -SY;
  Fz = -SZ;
  Mz = -TY;
  My = TZ;
}

void CAPSPRELEM(Vec6& G, const Vec6& w, int& code) {
  G.fill(0.0);
  const int c = cap_element();
  Mat6 A, B, C, D;
  PILETRAN(c, A, B, C, D);  // C: element axes -> global, D: global -> element axes

  // 2. Head displacement in the element axes.
  Vec6 d;
  MATVECN6(d, D, w, 1);

  // 3. Nodes and layer ranges; a cap reaching below the profile gives no force.
  int lc = 0;
  PLENCHK(lc);
  if (lc != 0) {
    merge_code(code, lc);
    return;
  }

  // 4. The lateral reaction: y with the rotation about z, z with the
  // rotation about y; the head's deflections relative to the soil at the
  // cap face.
  double sy = 0.0, sz = 0.0;
  face_movement(c, false, sy, sz);
  double Fy = 0.0, Fz = 0.0, Mz = 0.0, My = 0.0;
  CAPSPRPY(d(2) - sy, d(6), d(3) - sz, d(5), Fy, Fz, Mz, My, lc);
  if (lc != 0) {
    merge_code(code, lc);
    return;
  }

  // 5.-6. Back to global axes, times the element's multiplier.
  const double f = PILEARR.NPILEROW(c);
  Vec6 L;
  L(1) = 0.0;
  L(2) = f * Fy;
  L(3) = f * Fz;
  L(4) = 0.0;
  L(5) = f * My;
  L(6) = f * Mz;
  MATVECN6(G, C, L, 1);
}

void CAPSPRING(Vec6& F, const Vec6& u, int& code) {
  F.fill(0.0);
  const int c = cap_element();
  Mat6 A, B, C, D;
  PILETRAN(c, A, B, C, D);  // A: head forces -> origin, B: origin displacements -> head

  // 3. The displacement of the element head.
  Vec6 w;
  MATVECN6(w, B, u, 1);

  // 4. The element's force at its head; none when its evaluation fails.
  Vec6 G;
  int lc = 0;
  CAPSPRELEM(G, w, lc);
  if (lc != 0) {
    merge_code(code, lc);
    return;
  }

  // 5. Moved to the cap origin.
  MATVECN6(F, A, G, 1);
}

void CAPSPRPY2D(const double& y, const double& r, double& Fl, double& M, int& code) {
  const int N = CAPOPTS.CAPNINC;
  const double h = CAPOPTS.CAPTHKCP / N;

  // The signed deflection of each node goes to the criteria, which take its
  // magnitude.
  NodeVec Y{}, K{};
  for (int k = 0; k <= N; ++k) Y(k + 1) = y + r * (k * h);

  const int lc = cap_moduli(Y, K);
  if (lc != 0) {
    merge_code(code, lc);
    return;
  }

  double S = 0.0, T = 0.0;
  for (int k = 0; k <= N; ++k) {
    double w = 0.0, arm = 0.0;
    node_share(k, N, h, w, arm);
    const double p = K(k + 1) * Y(k + 1);
    S += w * p;
    T += w * p * arm;
  }
  Fl = -S;
  M = -T;
}

void HEADJAC2D(Vec3& F, const Vec3& u, int& code) {
  F.fill(0.0);
  const int c = cap_element();
  const auto& A = PILEARR;

  // 2. Transfer between the element axes at its head and the cap origin.
  const double a = A.BATANG(c);
  const double s = std::sin(a), co = std::cos(a);
  const double Xh = A.XHEADP(c), Yh = A.YHEADP(c);
  Mat3 T, Tt;
  T(1, 1) = co;
  T(2, 1) = s;
  T(3, 1) = Xh * s - Yh * co;
  T(1, 2) = -s;
  T(2, 2) = co;
  T(3, 2) = Xh * co + Yh * s;
  T(1, 3) = 0.0;
  T(2, 3) = 0.0;
  T(3, 3) = 1.0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) Tt(i, j) = T(j, i);

  // 3. Axial, lateral displacement and rotation of the element head.
  Vec3 d;
  MATVECN3(d, Tt, u, 1);

  // 4.-5. Nodes, depth check, lateral reaction.
  int lc = 0;
  PLENCHK2D(lc);
  // The lateral deflection relative to the soil at the cap face.
  double sy = 0.0, sz = 0.0;
  if (lc == 0) face_movement(c, true, sy, sz);
  double Fl = 0.0, M = 0.0;
  if (lc == 0) CAPSPRPY2D(d(2) - sy, d(3), Fl, M, lc);
  if (lc != 0) {
    merge_code(code, lc);
    return;
  }

  // 6.-7. Back to the cap origin, times the element's multiplier.
  const double f = A.NPILEROW(c);
  Vec3 L;
  L(1) = 0.0;
  L(2) = f * Fl;
  L(3) = f * M;
  MATVECN3(F, T, L, 1);
}

void check_cap_increments() {
  const auto& C = CAPOPTS;
  if (GRPDATA.KPASSIVE <= 0) return;
  const int n = C.CAPNINC;
  if (n >= 1 && n <= MAXNINC) return;
  // The count is read in group 2.5 (item 2) for KPASSIVE 2, in group 2.6
  // (item 3) above; KPASSIVE 1 keeps the default.
  const std::string where = GRPDATA.KPASSIVE == 2  ? ", group 2.5 item 2"
                            : GRPDATA.KPASSIVE > 2 ? ", group 2.6 item 3"
                                                   : "";
  ModelRefused e(run_file_name(INPFILE), 0, 0,
                 "an increment count in 1.." + std::to_string(MAXNINC) +
                     " (the springs of the embedded cap divide its thickness into that many increments)",
                 std::to_string(n));
  e.set_context("section 2 (pile cap)" + where + " (CAPNINC)");
  throw e;
}

}  // namespace klova
