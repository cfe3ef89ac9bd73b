// llpiter2d.cpp - LLPITER2D, the lateral analysis of one pile of a plane
// analysis (contract in llpiter.hpp; the beam-column in llpsolve.hpp).
#include "pile/llpiter.hpp"

#include <cmath>

#include "core/atomiccode.hpp"
#include "core/matvec.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "pile/alongload.hpp"
#include "pile/llpsolve.hpp"
#include "pile/nodestore.hpp"
#include "pile/pileei.hpp"
#include "pile/pilestore.hpp"
#include "pile/ptopstore.hpp"
#include "pile/rotvec.hpp"
#include "pile/smtab.hpp"
#include "soil/lookups.hpp"
#include "soil/pynode.hpp"
#include "soil/samplers.hpp"
#include "soil/userpy.hpp"

namespace klova {

namespace {

// Node arrays exchanged with the samplers and the p-y routines (node j at
// index j, 1..N+1).
struct NodeLoads {
  NodeVec y{};   // deflection handed to PYNODE
  NodeVec E{};   // secant modulus returned by PYNODE
  NodeVec sy{};  // soil movement along y
  NodeVec sz{};  // soil movement along z (stays 0 in the plane)
  NodeVec Es{};  // modulus x movement returned
  NodeVec p{};   // soil reaction returned
  NodeVec w{};   // distributed load
};

// Step 9: the pile-top row and the along-pile table of the result pass.
void store_results(const int pile, const int prop, const int N, const double P, const double yT0,
                   const double thT, const double V0, const double M0, const Vec3& uloc, const Mat3& T,
                   const WPtReal& dprof, const WPtReal& fprof, llp::Beam& b, const WPtReal& Q,
                   const NodeLoads& nl, const bool move, WPtReal& S, WPtReal& M, WPtReal& V, WPtReal& PE) {
  const auto& XA = PILEARR.XNODE2;  // node coordinate along the pile axis
  const double eps = sp(1.0e-14f);
  const double fm = RUNOPTS.BENDRF;   // divisor of the moment ratio
  const double fv = RUNOPTS.SHEARRF;  // divisor of the shear ratio

  // Combined stress and demand-to-capacity ratios at every node.
  WPtReal SIG{}, RM{}, RV{};
  for (int m = 4; m <= N + 4; ++m) {
    const double x = XA(pile, m - 3);
    double bend = 0.0;
    if (SECNONLIN(pile, prop, x) == 0) {
      const double c = SECTAPER(pile, prop, x) < 2 ? SECDIAM(pile, prop, x) / 2.0 : SECHTZ(pile, prop, x) / 2.0;
      bend = std::fabs(M(m)) * c / SECIZ(pile, prop, x);
    }
    SIG(m) = bend + std::fabs(Q(m)) / SECAREA(pile, prop, x);
    const double mcap = SECMCAP(pile, prop, x);
    const double vcap = SECVCAP(pile, prop, x);
    RM(m) = (mcap > eps && fm > eps) ? std::fabs(M(m)) / mcap / fm : 0.0;
    RV(m) = (vcap > eps && fv > eps) ? std::fabs(V(m)) / vcap / fv : 0.0;
  }

  // Head forces and displacements in structure axes.
  Vec3 Floc, F;
  Floc(1) = P;
  Floc(2) = V0;
  Floc(3) = M0;
  MATVEC3(F, T, Floc, 1);
  const double u = uloc(1);
  const double beta = PILEARR.BATANG(pile);
  const double X = u * std::cos(beta) - yT0 * std::sin(beta);
  const double Y = u * std::sin(beta) + yT0 * std::cos(beta);
  PTOPSTORE2D(pile, X, Y, thT, u, yT0, thT, F(1), F(2), M0, P, V0, M0, SIG(4));

  // Along-pile columns.
  const bool axconst = RUNOPTS.IAXVAR != 1 || PILEARR.ILSUSER(pile) > 0;
  WPtReal AXD{}, AXF{}, XS{}, YS{};
  for (int m = 4; m <= N + 4; ++m) {
    M(m) = -M(m);  // stored as +EI y''
    if (move) {
      // Where the soil moves, the reaction of the last p-y evaluation
      // (opposing the deflection relative to the soil) prints with the sign
      // of that relative deflection, as E y prints without movement; a node
      // the soil leaves in place keeps E y.
      if (nl.sy(m - 3) != 0.0) PE(m) = -nl.p(m - 3);
      b.W(m) = nl.w(m - 3);
    }
    AXF(m) = axconst ? P : fprof(m);
    AXD(m) = axconst ? 0.0 : dprof(m);
    ROTVEC2(pile, AXD(m), b.y(m), XS(m), YS(m));
    if (RUNOPTS.IRESCASE == 0) {
      RM(m) = 0.0;  // a load case reports no demand ratios
      RV(m) = 0.0;
    }
  }
  NodeTab table;
  PILESTORE2D(table, b.y, M, V, PE, SIG, b.R, RM, RV, AXD, AXF, XS, YS, b.W, S, b.hinge);
  PILESTORE(pile, N + 4, table);
}

// Step 10: the equivalent-stiffness values of the pile.
void store_stiffness(const int pile, const int N, const double h, const double P, const Vec3& uloc,
                     const WPtReal& y, const WPtReal& PE) {
  auto& EQHEAD = WRKARR.PTOPEQST;
  auto& EQSPRING = WRKARR.NODEEQST;
  const double eps = sp(1.0e-14f);
  const double u = uloc(1);
  EQHEAD(pile, 1) = P;
  EQHEAD(pile, 2) = std::fabs(u) > eps ? P / u : 0.0;
  EQHEAD(pile, 3) = h;
  for (int m = 4; m <= N + 4; ++m) {
    EQSPRING(pile, m, 1) = (m - 4) * h;
    EQSPRING(pile, m, 2) = std::fabs(y(m)) > eps ? PE(m) / y(m) : 0.0;
  }
}

}  // namespace

void LLPITER2D(const int& pile, const double& yT, const double& thT, const double& P, double& Vout, double& Mout,
               int& code, const Vec3& uloc, const Mat3& T, const WPtReal& dprof, const WPtReal& fprof) {
  // A run that is already ending (a failed node set-up, say) analyses nothing.
  if (get_code_atomic(code) != 0) return;

  int ip = pile;  // the samplers and p-y routines take the pile by reference
  int prop = PILEARR.IPILEPROP(ip);
  const int N = PILESECT.NINC(prop);
  const double h = PILESECT.HINC(prop);
  if (N < 1 || N > MAXNINC) {
    llp::no_closure(0, pile);  // the model preparation admits no such pile
    return;
  }
  const bool userpy = ANLFLAGS.KUSERPY == 1 && PILEARR.IPYSET(ip) > 0;
  const bool move = SOILMOVE.NMOVE > 0 || PILEARR.NSMPTS(ip) > 0;
  const auto& XA = PILEARR.XNODE2;

  llp::Beam b;
  WPtReal E{}, Q{};
  NodeLoads nl;

  // 1. Soil movement and distributed load at the nodes.
  if (SOILMOVE.NMOVE > 0) {
    SMTABPILE(ip);
    ZERONODES(ip, nl.p);
    ZERONODES(ip, nl.sy);
    ZERONODES(ip, nl.sz);
    SMTABNODY(ip, nl.sy);
  }
  int idum = 0;
  if (PILEARR.NSMPTS(ip) > 0) {
    ZERONODES(ip, nl.p);
    ZERONODES(ip, nl.sy);
    ZERONODES(ip, nl.sz);
    SMOVENODY(idum, ip, nl.sy);  // the pile's own profile replaces the table
  }
  ZERONODES(ip, nl.w);
  if (PILEARR.NDLPTS(ip) != 0) DLOADNODY(idum, ip, nl.w);
  for (int j = 1; j <= N + 1; ++j) b.W(j + 3) = nl.w(j);

  // 2. Starting moduli.
  if (userpy) {
    // The node's distance below the head stands in for a modulus until the
    // user curves are evaluated after the first solve.
    for (int j = 1; j <= N + 1; ++j) E(j + 3) = (j - 1) * h;
  } else {
    // A straight line from the head deflection to zero at the tip.
    for (int j = 1; j <= N + 1; ++j) {
      const double frac = static_cast<double>(static_cast<float>(j - 1) / static_cast<float>(N));
      nl.y(j) = yT * (1.0 - frac);
    }
    PYNODE(prop, code, ip, ip, nl.y, nl.E, nl.sy, nl.sz, nl.Es, nl.p);
    if (get_code_atomic(code) != 0) return;
    for (int j = 1; j <= N + 1; ++j) E(j + 3) = nl.E(j);
  }

  // 3. Axial force along the pile.
  if (RUNOPTS.IAXVAR == 1 && PILEARR.ILSUSER(ip) <= 0) {
    for (int m = 4; m <= N + 4; ++m) Q(m) = fprof(m);
    Q(3) = fprof(4);
    Q(N + 5) = fprof(N + 4);
    Q(N + 6) = fprof(N + 4);
  } else {
    for (int m = 3; m <= N + 6; ++m) Q(m) = P;
  }

  // 4. Flexural rigidity; the points beyond either end repeat the end node.
  for (int m = 3; m <= N + 6; ++m) {
    const int j = m - 3 < 1 ? 1 : (m - 3 > N + 1 ? N + 1 : m - 3);
    b.R(m) = b.R0(m) = SECEIZ(ip, prop, XA(ip, j));
  }
  const bool nonlin = GRPDATA.KEIOPT > 0;
  if (nonlin) PILEEI(ip, 0, P, b.R, b.y, b.hinge);  // at zero deflection

  // 5. Head condition.
  if (!llp::head_rows(PILEARR.ICONNZ(ip), PILEARR.SPRINGZ(ip), yT, thT, h, b)) {
    llp::no_closure(0, pile);
    return;
  }

  // 6.-7. Solves on the secant moduli until the deflections settle.
  const int maxit = GRPDATA.MAXITLLP;
  const double tol = GRPDATA.TOLLLP;
  for (int k = 1;; ++k) {
    if (nonlin && RUNOPTS.IEIPREV == 1) PILEEI(ip, 0, P, b.R, b.y, b.hinge);
    if (!llp::solve(N, h, Q, E, b)) {
      llp::no_closure(k, pile);  // a mechanism: no deflection to report
      return;
    }
    // Any switch but 1 updates the rigidity after the solve.
    if (nonlin && RUNOPTS.IEIPREV != 1) PILEEI(ip, 0, P, b.R0, b.y, b.hinge);
    if (k > 1 && llp::closed(N, tol, b)) break;  // the first solve is never accepted
    if (k + 1 > maxit) {
      llp::no_closure(maxit, pile);
      return;
    }

    // New moduli for the deflections just found.
    if (userpy) {
      PYUSERPILE(ip, b.y, E, nl.sy, nl.sz, nl.Es, nl.p);
    } else {
      for (int j = 1; j <= N + 1; ++j) nl.y(j) = b.y(j + 3);
      PYNODE(prop, code, ip, ip, nl.y, nl.E, nl.sy, nl.sz, nl.Es, nl.p);
      if (get_code_atomic(code) != 0) return;
      for (int j = 1; j <= N + 1; ++j) E(j + 3) = nl.E(j);
    }
    // The soil movement loads the pile through its springs.
    if (move)
      for (int j = 1; j <= N + 1; ++j) b.W(j + 3) = nl.w(j) + E(j + 3) * nl.sy(j);
    for (int m = 4; m <= N + 5; ++m) b.R(m) = b.R0(m);
  }

  // 8. Head forces of the closed solution.
  WPtReal S{}, M{}, V{}, PE{};
  llp::quantities(N, h, b, Q, E, S, M, V, PE);
  Vout = llp::head_force(N, h, PE, b.W);
  Mout = M(4);
  static const WPtReal kNone{};
  store_along_load(pile, N, h, b.W, kNone);

  // 9.-10. The storing passes.
  const int pass = ANLFLAGS.IRESPASS;
  if (pass == 1)
    store_results(pile, prop, N, P, b.y(4), thT, Vout, Mout, uloc, T, dprof, fprof, b, Q, nl, move, S, M, V,
                  PE);
  else if (pass == 2)
    store_stiffness(pile, N, h, P, uloc, b.y, PE);
}

}  // namespace klova
