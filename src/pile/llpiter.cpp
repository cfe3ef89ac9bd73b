// llpiter.cpp - LLPITER, the lateral analysis of one pile of a space
// analysis in its two lateral directions (contract in llpiter.hpp; the
// beam-column in llpsolve.hpp). Both directions share one set of secant soil
// moduli, which follow the resultant lateral deflection.
#include "pile/llpiter.hpp"

#include <cmath>

#include "core/atomiccode.hpp"
#include "core/matvec.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/workarrays.hpp"
#include "pile/alongload.hpp"
#include "pile/curvorigin.hpp"
#include "pile/llpsolve.hpp"
#include "pile/nodestore.hpp"
#include "pile/pileei.hpp"
#include "pile/pilestore.hpp"
#include "pile/ptopstore.hpp"
#include "pile/rotvec.hpp"
#include "pile/smtab.hpp"
#include "soil/lookups.hpp"
#include "soil/pynode.hpp"
#include "soil/reldefl.hpp"
#include "soil/samplers.hpp"
#include "soil/userpy.hpp"

namespace klova {

namespace {

// Node arrays exchanged with the samplers and the p-y routines (node j at
// index j, 1..N+1; dy, dz at the working points for PYUSERPILE).
struct NodeLoads {
  NodeVec dy{};  // deflection along y handed to the p-y routines
  NodeVec dz{};  // deflection along z handed to the p-y routines
  NodeVec E{};   // secant modulus returned by PYNODE
  NodeVec sy{};  // soil movement along y
  NodeVec sz{};  // soil movement along z
  NodeVec Es{};  // modulus x movement returned
  NodeVec p{};   // soil reaction returned
  NodeVec wy{};  // distributed load along y
  NodeVec wz{};  // distributed load along z
};

// After-closure quantities of one direction.
struct Along {
  WPtReal S{}, M{}, V{}, PE{};
};

// Step 8: the pile-top rows and the along-pile table of the result pass.
void store_results(const int pile, const int prop, const int N, const double P, const double Tq,
                   const double Vy, const double Vz, const double Mz, const double My, const Vec6& uloc,
                   const Mat6& T, const WPtReal& dprof, const WPtReal& fprof, llp::Beam& by, llp::Beam& bz,
                   const WPtReal& Q, const NodeLoads& nl, const bool move, Along& ay, Along& az) {
  const auto& XA = PILEARR.XNODE2;  // node coordinate along the pile axis
  const double eps = sp(1.0e-14f);
  const double fm = RUNOPTS.BENDRF;   // divisor of the moment ratio
  const double fv = RUNOPTS.SHEARRF;  // divisor of the shear ratio

  // Combined stress and demand-to-capacity ratios at every node; y bends
  // about z (M_z = ay.M), z about y (M_y = az.M).
  WPtReal SIG{}, RM{}, RV{};
  for (int m = 4; m <= N + 4; ++m) {
    const double x = XA(pile, m - 3);
    const double mz = ay.M(m);
    const double my = az.M(m);
    double bend = 0.0;
    if (SECNONLIN(pile, prop, x) == 0) {
      const double iz = SECIZ(pile, prop, x);
      const double iy = SECIY(pile, prop, x);
      if (SECTAPER(pile, prop, x) < 2) {
        const double D = SECDIAM(pile, prop, x);
        bend = std::sqrt(std::pow(mz * D / (2.0 * iz), 2) + std::pow(my * D / (2.0 * iy), 2));
      } else {
        bend = std::fabs(mz * SECHTZ(pile, prop, x) / (2.0 * iz)) + std::fabs(my * SECHTY(pile, prop, x) / (2.0 * iy));
      }
    }
    SIG(m) = bend + std::fabs(Q(m)) / SECAREA(pile, prop, x);
    const double mnz = SECMNZ(pile, prop, x);
    const double mny = SECMNY(pile, prop, x);
    const double vnz = SECVNZ(pile, prop, x);
    const double vny = SECVNY(pile, prop, x);
    RM(m) = (mnz > eps && mny > eps && fm > eps) ? std::sqrt(std::pow(mz / mnz, 2) + std::pow(my / mny, 2)) / fm : 0.0;
    RV(m) = (vnz > eps && vny > eps && fv > eps)
                ? std::sqrt(std::pow(ay.V(m) / vnz, 2) + std::pow(az.V(m) / vny, 2)) / fv
                : 0.0;
  }

  // Head forces in pile axes (axial, y, z, twist, about y, about z) and in
  // structure axes, with the head displacements.
  Vec6 F, Fg, Dg;
  F(1) = P;
  F(2) = Vy;
  F(3) = Vz;
  F(4) = Tq;
  F(5) = -My;
  F(6) = Mz;
  MATVEC6(Fg, T, F, 1);
  MATVEC6(Dg, T, uloc, 1);
  PTOPSTORE(pile, SIG(4), Dg, uloc, Fg, F);

  // Along-pile columns.
  const bool axconst = RUNOPTS.IAXVAR != 1 || PILEARR.ILSUSER(pile) > 0;
  WPtReal DEF{}, MRES{}, VRES{}, PERES{}, AXD{}, AXF{}, XS{}, YS{}, ZS{}, YZ{};
  for (int m = 4; m <= N + 4; ++m) {
    const int j = m - 3;
    ay.M(m) = -ay.M(m);  // stored as +EI y'' and +EI z''
    az.M(m) = -az.M(m);
    if (move) {
      // Where the soil moves, the reaction of the last p-y evaluation acts
      // along the pile's deflection relative to the soil, against it.
      const double sy = nl.sy(j);
      const double sz = nl.sz(j);
      if (sy != 0.0 || sz != 0.0) {
        const RelDefl d = relative_deflection(by.y(m), bz.y(m), sy, sz, true);
        reaction_components(nl.p(j), d, ay.PE(m), az.PE(m));
      }
      by.W(m) = nl.wy(j);
      bz.W(m) = nl.wz(j);
    }
    DEF(m) = VECMAG2(by.y(m), bz.y(m));
    MRES(m) = VECMAG2(ay.M(m), az.M(m));
    VRES(m) = VECMAG2(ay.V(m), az.V(m));
    PERES(m) = VECMAG2(ay.PE(m), az.PE(m));  // the size of the two printed components
    AXF(m) = axconst ? P : fprof(m);
    AXD(m) = axconst ? 0.0 : dprof(m);
    ROTVEC3(pile, AXD(m), by.y(m), bz.y(m), XS(m), YS(m), ZS(m));
    YZ(m) = VECMAG2(YS(m), ZS(m));
    if (RUNOPTS.IRESCASE == 0) {
      RM(m) = 0.0;  // a load case reports no demand ratios
      RV(m) = 0.0;
    }
  }
  NodeTab table;
  NODESTORE(table, by.y, bz.y, ay.M, az.M, ay.V, az.V, ay.PE, az.PE, SIG, by.R, bz.R, DEF, MRES, PERES, VRES, RM,
            RV, AXD, AXF, XS, YS, ZS, YZ, by.W, bz.W, ay.S, az.S, by.hinge, bz.hinge);
  PILESTORE(pile, N + 4, table);
}

// Step 9: the equivalent-stiffness values of the pile.
void store_stiffness(const int pile, const int N, const double h, const double P, const double Tq,
                     const Vec6& uloc, const WPtReal& y, const WPtReal& z, const Along& ay, const Along& az) {
  auto& EQHEAD = WRKARR.PTOPEQST;
  auto& EQSPRING = WRKARR.NODEEQST;
  const double eps = sp(1.0e-14f);
  EQHEAD(pile, 1) = P;
  double slope = 0.0;
  if (std::fabs(uloc(1)) > eps) {
    EQHEAD(pile, 2) = P / uloc(1);
  } else {
    AXORIGIN(pile, 1, slope);  // an unmoved head: the curve's origin slope
    EQHEAD(pile, 2) = slope;
  }
  if (std::fabs(uloc(4)) > eps) {
    EQHEAD(pile, 3) = Tq / uloc(4);
  } else {
    TQORIGIN(pile, 1, slope);
    EQHEAD(pile, 3) = slope;
  }
  EQHEAD(pile, 4) = h;
  for (int m = 4; m <= N + 4; ++m) {
    EQSPRING(pile, m, 1) = (m - 4) * h;
    EQSPRING(pile, m, 2) = std::fabs(y(m)) > eps ? ay.PE(m) / y(m) : 0.0;
    EQSPRING(pile, m, 3) = std::fabs(z(m)) > eps ? az.PE(m) / z(m) : 0.0;
  }
}

}  // namespace

void LLPITER(const int& pile, const double& yT, const double& thY, const double& zT, const double& thZ,
             const double& P, const double& Tq, double& Vy, double& Vz, double& Mz, double& My, int& code,
             const Vec6& uloc, const Mat6& T, const WPtReal& dprof, const WPtReal& fprof) {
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
  const auto& XD = PILEARR.XNODE;

  llp::Beam by, bz;  // y direction (bending about z), z direction (about y)
  WPtReal E{}, Q{};
  NodeLoads nl;

  // 1. Soil movements and distributed loads at the nodes.
  if (SOILMOVE.NMOVE > 0) {
    SMTABPILE(ip);
    ZERONODES(ip, nl.p);
    ZERONODES(ip, nl.sy);
    ZERONODES(ip, nl.sz);
    SMTABNODY(ip, nl.sy);
    SMTABNODZ(ip, nl.sz);
  }
  int idum = 0;
  if (PILEARR.NSMPTS(ip) > 0) {
    ZERONODES(ip, nl.p);
    ZERONODES(ip, nl.sy);
    ZERONODES(ip, nl.sz);
    SMOVENODY(idum, ip, nl.sy);  // the pile's own profile replaces the table
    SMOVENODZ(idum, ip, nl.sz);
  }
  ZERONODES(ip, nl.wy);
  ZERONODES(ip, nl.wz);
  if (PILEARR.NDLPTS(ip) != 0) {
    DLOADNODY(idum, ip, nl.wy);
    DLOADNODZ(idum, ip, nl.wz);
  }
  for (int j = 1; j <= N + 1; ++j) {
    by.W(j + 3) = nl.wy(j);
    bz.W(j + 3) = nl.wz(j);
  }

  // 2. Starting moduli.
  if (userpy) {
    PYUSERPILE(ip, nl.dy, E, nl.sy, nl.sz, nl.Es, nl.p, &nl.dz);  // at zero deflection
  } else {
    // The subgrade modulus times the depth below the pile's ground line, at
    // the nodes in the soil profile.
    const double gl = PILEARR.XHEADP(ip) + PILEARR.GROUNDREL(ip);
    for (int j = 1; j <= N + 1; ++j) {
      const double x = XD(ip, j);
      E(j + 3) = SOILLAYR.XT(1) <= x ? SOILKEST(x) * (x - gl) : 0.0;
    }
  }

  // 3. Axial force along the pile and the two rigidities; the points beyond
  // either end repeat the end node.
  if (RUNOPTS.IAXVAR == 1 && PILEARR.ILSUSER(ip) <= 0) {
    for (int m = 4; m <= N + 4; ++m) Q(m) = fprof(m);
    Q(3) = fprof(4);
    Q(N + 5) = fprof(N + 4);
    Q(N + 6) = fprof(N + 4);
  } else {
    for (int m = 3; m <= N + 6; ++m) Q(m) = P;
  }
  for (int m = 3; m <= N + 6; ++m) {
    const int j = m - 3 < 1 ? 1 : (m - 3 > N + 1 ? N + 1 : m - 3);
    by.R(m) = by.R0(m) = SECEIZ(ip, prop, XA(ip, j));
    bz.R(m) = bz.R0(m) = SECEIY(ip, prop, XA(ip, j));
  }
  const bool nonlin = GRPDATA.KEIOPT > 0;
  if (nonlin) {
    PILEEI(ip, 0, P, by.R, by.y, by.hinge);  // at zero deflection
    PILEEI(ip, 1, P, bz.R, bz.y, bz.hinge);
    by.R0 = by.R;
    bz.R0 = bz.R;
  }

  // 4. Head conditions: the rotation arguments turn into head slopes.
  const double thy = -thY;
  const double thz = -thZ;
  if (!llp::head_rows(PILEARR.ICONNZ(ip), PILEARR.SPRINGZ(ip), yT, thy, h, by) ||
      !llp::head_rows(PILEARR.ICONNY(ip), PILEARR.SPRINGY(ip), zT, thz, h, bz)) {
    llp::no_closure(0, pile);
    return;
  }

  // 5.-6. Solves of both directions on the shared moduli until both settle.
  const int maxit = GRPDATA.MAXITLLP;
  const double tol = GRPDATA.TOLLLP;
  for (int k = 1;; ++k) {
    if (nonlin && RUNOPTS.IEIPREV == 1) {
      PILEEI(ip, 0, P, by.R, by.y, by.hinge);
      PILEEI(ip, 1, P, bz.R, bz.y, bz.hinge);
    }
    if (!llp::solve(N, h, Q, E, by) || !llp::solve(N, h, Q, E, bz)) {
      llp::no_closure(k, pile);  // a mechanism: no deflection to report
      return;
    }
    if (nonlin && RUNOPTS.IEIPREV != 1) {  // any switch but 1 updates after the solve
      PILEEI(ip, 0, P, by.R0, by.y, by.hinge);
      PILEEI(ip, 1, P, bz.R0, bz.y, bz.hinge);
    }
    if (k > 1 && llp::closed(N, tol, by) && llp::closed(N, tol, bz)) break;  // never the first solve
    if (k + 1 > maxit) {
      llp::no_closure(maxit, pile);
      return;
    }

    // New moduli for the deflection (y, z) relative to the soil, read by
    // the p-y routines at its size.
    if (userpy) {
      for (int m = 4; m <= N + 4; ++m) {
        nl.dy(m) = by.y(m);
        nl.dz(m) = bz.y(m);
      }
      PYUSERPILE(ip, nl.dy, E, nl.sy, nl.sz, nl.Es, nl.p, &nl.dz);
    } else {
      for (int j = 1; j <= N + 1; ++j) {
        nl.dy(j) = by.y(j + 3);
        nl.dz(j) = bz.y(j + 3);
      }
      PYNODE(prop, code, ip, ip, nl.dy, nl.E, nl.sy, nl.sz, nl.Es, nl.p, &nl.dz);
      if (get_code_atomic(code) != 0) return;
      for (int j = 1; j <= N + 1; ++j) E(j + 3) = nl.E(j);
    }
    // The soil movement loads the pile through its springs.
    if (move) {
      for (int j = 1; j <= N + 1; ++j) {
        by.W(j + 3) = nl.wy(j) + E(j + 3) * nl.sy(j);
        bz.W(j + 3) = nl.wz(j) + E(j + 3) * nl.sz(j);
      }
    }
    if (nonlin) {
      for (int m = 4; m <= N + 5; ++m) {
        by.R(m) = by.R0(m);
        bz.R(m) = bz.R0(m);
      }
    }
  }

  // 7. Head forces of the closed solution.
  Along ay, az;
  llp::quantities(N, h, by, Q, E, ay.S, ay.M, ay.V, ay.PE);
  llp::quantities(N, h, bz, Q, E, az.S, az.M, az.V, az.PE);
  Vy = llp::head_force(N, h, ay.PE, by.W);
  Vz = llp::head_force(N, h, az.PE, bz.W);
  Mz = ay.M(4);
  My = az.M(4);
  store_along_load(pile, N, h, by.W, bz.W);

  // 8.-9. The storing passes.
  const int pass = ANLFLAGS.IRESPASS;
  if (pass == 1)
    store_results(pile, prop, N, P, Tq, Vy, Vz, Mz, My, uloc, T, dprof, fprof, by, bz, Q, nl, move, ay, az);
  else if (pass == 2)
    store_stiffness(pile, N, h, P, Tq, uloc, by.y, bz.y, ay, az);
}

}  // namespace klova
