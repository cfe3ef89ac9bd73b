// trcurvgen.cpp - TRCURVGEN: one branch of a generated torque-rotation
// curve, by a torsional load-transfer analysis of the pile from the tip up.
#include "loadtransfer/trcurvgen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/sp.hpp"
#include "loadtransfer/axsolve.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "loadtransfer/tzshapes.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/layerboundary.hpp"
#include "soil/lookups.hpp"
#include "soil/soildefaults.hpp"

namespace klova {

namespace {

using seqio::write;

const double EPS10 = sp(1.0e-10f);  // a tip capacity below it takes the cohesive default
const double TOLROT = sp(1.0e-4f);  // convergence of an element's mid-length rotation (rad)
constexpr double GJMIN = 1.0e-6;    // smallest torsional rigidity the generation divides by

// Assumed tip movements r x rotation (inch; x 0.0254 in SI).
constexpr float kTipU[9] = {0.0001f, 0.001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.5f, 1.0f, 2.0f};

// The t-z curves of one node set (the listing nodes or the generation nodes).
struct NodeSet {
  TzTable TZLOAD;
  TzTable TZDISP;
  AxNodeReal TZMAX;
  AxNodeReal TZPHI;
  AxNodeInt TZNPTS;
  AxNodeReal Z;  // depth of node j in the soil profile
  int n = 0;     // nodes of the set
};

// What the generation reads of the pile and its property.
struct PileData {
  int p = 0;            // pile property
  int i = 0;            // pile
  int k = 0;            // curve number (messages)
  int ptype = 0;        // 1 driven pile, 2 drilled shaft
  double head = 0.0;    // head depth in the soil profile
  double ground = 0.0;  // ground line of the pile in the soil profile
  double D = 0.0;       // head diameter (section 1, top)
  double r = 0.0;       // head radius D / 2
};

// A value for a message, in the shortest exact-enough form.
std::string num(const double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

[[noreturn]] void refuse(const PileData& pd, const std::string& expected, const std::string& found) {
  ModelRefused e(run_file_name(INPFILE), 0, 0, expected, found);
  e.set_context("torque-rotation curve " + std::to_string(pd.k) + " (pile " + std::to_string(pd.i) +
                ", pile property " + std::to_string(pd.p) + ")");
  throw e;
}

// The head radius; the curve's rotations are movements divided by it.
double radius(const PileData& pd) {
  if (!(pd.r > 0.0)) refuse(pd, "a positive head diameter (top of section 1)", "diameter " + num(pd.D));
  return pd.r;
}

// Node j of set S at depth z with soil code ks: its maximum unit side
// friction (the input value, or the estimate of the pile type), friction
// angle and t-z curve, by the node rules of the axial curves; only node 1
// takes the fixed 1.0E-6 (below the ground line). zfirst: depth of the
// set's first node. False when a soil lookup stored a run code.
bool node_curve(NodeSet& S, const int j, const double z, int ks, const double zfirst, const PileData& pd,
                int& runcode) {
  S.Z(j) = z;
  int lc = 0;
  build_tz_node(pd.i, pd.p, j, z, zfirst, ks, 0, pd.D, S.TZLOAD, S.TZDISP, S.TZMAX, S.TZPHI, S.TZNPTS, lc);
  if (lc != 0) {
    runcode = lc;
    return false;
  }
  // ks is 0 now where the node lies above the ground line or outside the soil.
  if (j == 1 && ks != 0) {
    S.TZMAX(1) = sp(1.0e-6f);
    shape_tz_node(1, pd.ptype, ks, pd.D, S.TZLOAD, S.TZDISP, S.TZMAX, S.TZPHI);
  }
  return true;
}

// The t-z curves of the listing nodes on AXDIAG, as torsional curves: t r
// against z / r.
void list_nodes(const NodeSet& S, const PileData& pd) {
  const auto& LB = ULABELS;
  const double r = radius(pd);
  write(AXDIAG, "(//5X,'T-q CURVES, PILE PROPERTY:',I3/)", {pd.k});
  write(AXDIAG, "(10X,'CURVE',3X,'N. POINTS',5X,'DEPTH',11X,'T Value',9X,'q Value')");
  write(AXDIAG, "(32X,'(',A3,')',10X,'(',A3,'/',A3,')',9X,'(','RAD',')')",
        {LB.ULDEPTH3.view(), LB.ULFOR3.view(), LB.ULLEN3.view()});
  for (int j = 1; j <= S.n; ++j) {
    write(AXDIAG, "(8X,I5,I11,E16.4)", {j, NTZPT, CVODEPTH(S.Z(j))});
    for (int q = 1; q <= NTZPT; ++q)
      write(AXDIAG, "(40X,E17.4,E16.4)", {S.TZLOAD(q, j) * r, S.TZDISP(q, j) / r});
  }
}

// Perimeter and GJ at x along the pile: linear between the top and bottom
// values of the section whose range (bottom of the section above, own
// bottom] holds x; below the last section its bottom values.
void section_at(const PileData& pd, const double x, double& per, double& gj) {
  const auto& PS = PILESECT;
  const int p = pd.p;
  const int m = PS.NSECT(p);
  per = gj = 0.0;
  if (m < 1) return;
  double top = 0.0;
  for (int s = 1; s <= m; ++s) {
    const double bot = PS.XBOT(p, s);
    if (x <= bot || s == m) {
      double f = bot > top ? (x - top) / (bot - top) : 0.0;
      f = std::min(f, 1.0);
      per = PS.PERIMTOP(p, s) + f * (PS.PERIMBOT(p, s) - PS.PERIMTOP(p, s));
      gj = PS.GJTOP(p, s) + f * (PS.GJBOT(p, s) - PS.GJTOP(p, s));
      return;
    }
    top = bot;
  }
}

// A warning of the curve routines on the results report and the runtime log.
void warn(const char* text) {
  const std::string fmt = std::string("(/29X,'**** WARNING ****'/5X,'") + text + "')";
  write(RESFILE, fmt);
  write(RUNLOG, fmt);
}

// Tip checks of a driven pile in cohesive soil or rock: e50 (code 34) and
// the tip capacity (code 35). False when the call must return.
bool tip_checks(const PileData& pd, const int branch, const double Lv, int& runcode) {
  const auto& S = SOILLAYR;
  const int last = PILESECT.NSECT(pd.p);
  const double zt = pd.head + Lv;                  // tip depth
  const double Le = Lv - PILEARR.GROUNDREL(pd.i);  // embedded length
  const double A = branch == 2 && last >= 1 ? PILESECT.AREABOT(pd.p, last) : sp(1.0e-4f);
  int kt = 0;
  if (S.NLAYER >= 1) {
    kt = S.KSOIL(S.NLAYER);
    for (int L = 1; L <= S.NLAYER; ++L) {
      if (S.XB(L) > snap_to_layer_boundary(zt)) {
        kt = S.KSOIL(L);
        break;
      }
    }
  }

  double e50 = SOILE50(zt);
  const double c = SOILCOH(zt, runcode);
  if (runcode != 0) return false;
  if (e50 <= 0.0) EPS50CODE(c, e50, kt, GRPSCAL.IUNSYS);

  const bool cohesive = kt < 4 || kt == 10 || kt == 13 || kt == 14;
  double Q = 0.0;
  if (cohesive) {
    Q = 9.0 * c * A;
  } else {
    const double phi = SOILPHI(zt, runcode);
    if (runcode != 0) return false;
    const double g = AVGUNITWT(zt, runcode);
    if (runcode != 0) return false;
    const double kp = std::tan(phi / 2.0 + sp(0.7854f));
    Q = g * Le * A * kp * kp * std::exp(sp(3.1416f) * std::tan(phi));
    if (kt == 6 || kt == 9) {
      Q = SOILTIPMAX(zt, runcode) * A;
      if (runcode != 0) return false;
    }
  }
  if (Q < EPS10) Q = 9.0 * c * A;

  if (pd.ptype == 1 && (cohesive || kt == 6)) {
    if (std::fabs(e50) < 1.0e-14) {
      runcode = 34;
      warn("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE");
      return false;
    }
    if (std::fabs(Q) < 1.0e-14) {
      runcode = 35;
      warn("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE");
      return false;
    }
  }
  return true;
}

}  // namespace

void TRCURVGEN(const int& p, const int& branch, const int& k, const int& i, int& runcode, int& n,
               GenBranch& torque, GenBranch& rotation) {
  const auto& PS = PILESECT;
  const auto& S = SOILLAYR;
  PileData pd;
  pd.p = p;
  pd.i = i;
  pd.k = k;
  pd.ptype = PS.IPTYPE(p);
  pd.head = PILEARR.XHEADP(i);
  pd.ground = pd.head + PILEARR.GROUNDREL(i);
  pd.D = PS.DIAMTOP(p, 1);
  pd.r = pd.D / 2.0;
  const double d = GRPSCAL.IUNSYS == 2 ? sp(0.00254f) : sp(0.1f);  // offset of the listing nodes

  auto work = std::make_unique<NodeSet>();
  NodeSet& N = *work;

  // Step 1: three listing nodes per layer (top + d, middle, bottom - d).
  N.n = 3 * S.NLAYER;
  for (int L = 1; L <= S.NLAYER; ++L) {
    const double ztop = (L == 1 ? pd.ground : S.XT(L)) + d;
    const double zs[3] = {ztop, (ztop + S.XB(L)) / 2.0, S.XB(L) - d};
    for (int m = 0; m < 3; ++m) {
      const int j = 3 * (L - 1) + m + 1;
      const double zfirst = j == 1 ? zs[0] : N.Z(1);
      if (!node_curve(N, j, zs[m], S.KSOIL(L), zfirst, pd, runcode)) return;
    }
  }
  if (branch == 1) list_nodes(N, pd);

  // Step 2: generation nodes from the head at the vertical spacing dzv.
  const int ninc = PS.NINC(p);
  const double L = PS.PLEN(p);
  const double Lv = ANLFLAGS.IBATADJ == 1 ? L * std::cos(PILEARR.BATANG(i)) : L;
  const double dzv = Lv / ninc;
  N.n = ninc + 1;
  double z = pd.head;
  for (int j = 1; j <= N.n; ++j) {
    if (!node_curve(N, j, z, SOILCODE(z), pd.head, pd, runcode)) return;
    z += dzv;
  }

  // Step 4: the sections; a section without torsional rigidity is reported.
  for (int s = 1; s <= PS.NSECT(p); ++s) {
    if (PS.GJTOP(p, s) <= GJMIN) {
      constexpr const char* kGJ = "(//'       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO'//)";
      write(RESFILE, kGJ);
      write(RUNLOG, kGJ);
    }
  }

  // Step 5: the tip checks of the completion codes 34 and 35.
  if (!tip_checks(pd, branch, Lv, runcode)) return;

  // Step 6: nine tip rotations, each integrated from the tip to the head.
  const double r = radius(pd);
  const double dzL = L / ninc;
  const double x0 = L - dzL / 2.0;
  const double zc0 = pd.head + Lv - dzv / 2.0;
  GenBranch tiprot;
  int nfail = 0;  // elements left at the repetition bound
  for (int lev = 1; lev <= 9; ++lev) {
    double u = sp(kTipU[lev - 1]);
    if (GRPSCAL.IUNSYS == 2) u = sp(kTipU[lev - 1]) * sp(0.0254f);
    tiprot(lev) = u / r;
    double T = 0.0;
    double theta = tiprot(lev);
    for (int m = 1; m <= ninc; ++m) {
      const double x = x0 - (m - 1) * dzL;
      const double zc = zc0 - (m - 1) * dzv;
      double per = 0.0, gj = 0.0;
      section_at(pd, x, per, gj);
      if (!(gj > GJMIN))
        refuse(pd, "a torsional rigidity GJ above 1e-06 along the pile",
               "GJ = " + num(gj) + " at " + num(x) + " below the head");
      double th = theta;
      double Tup = T;
      double thup = theta;
      int rep = 0;
      for (;;) {
        // zc never lies above node 1 (the first element's middle is half an
        // element below the head), so the shaft lookup of the march applies.
        const double t = unit_transfer_at(zc, r * th, N.n, dzv, N.TZLOAD, N.TZDISP, N.TZNPTS, N.Z);
        const double dT = t * per * r * dzL;
        Tup = T + dT;
        thup = theta + (T + dT / 2.0) * dzL / gj;
        const double thmid = theta + (T + (T + Tup) / 2.0) * 0.25 * dzL / gj;
        if (std::fabs(thmid - th) <= TOLROT) break;
        if (++rep >= TRMAXREP) {
          ++nfail;  // keep the last iterate
          break;
        }
        th = thmid;
      }
      T = Tup;
      theta = thup;
    }
    torque(lev) = T;
    rotation(lev) = theta;
  }
  n = 9;

  if (nfail > 0) {
    constexpr const char* kRep =
        "(/29X,'**** WARNING ****'/5X,'TORQUE-ROTATION CURVE',I5,':',I6,' ELEMENT(S) NOT CONVERGED IN',I6,"
        "' REPETITIONS;'/5X,'THE LAST ITERATE IS USED')";
    write(ECHOFILE, kRep, {k, nfail, TRMAXREP});
    write(RUNLOG, kRep, {k, nfail, TRMAXREP});
  }

  // Step 7: the point table (branch 1 negated, as stored on the pull side).
  const auto& LB = ULABELS;
  const double sg = branch == 1 ? -1.0 : 1.0;
  write(AXDIAG, "(///8X,'TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT',5X,'TIP  MOM.')");
  write(AXDIAG, "(9X,A3,'-',A3,11X,'RAD',14X,'RAD',9X,A3,'-',A3)",
        {LB.ULFOR3.view(), LB.ULLEN3.view(), LB.ULLEN3.view(), LB.ULFOR3.view()});
  for (int lev = 1; lev <= 9; ++lev) {
    // 0.0 + sg v: a zero prints without a sign.
    write(AXDIAG, "(E17.4,3E16.4)",
          {0.0 + sg * torque(lev), 0.0 + sg * rotation(lev), 0.0 + sg * tiprot(lev), 0.0});
  }
}

}  // namespace klova
