// pyframe.cpp - the common frame of the soil criteria (PyFrame::run).
#include "soil/pyframe.hpp"

#include <algorithm>
#include <cmath>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/eqdepth.hpp"
#include "soil/layerboundary.hpp"
#include "soil/lookups.hpp"
#include "soil/pycache.hpp"
#include "soil/pyprint.hpp"

namespace klova {

namespace {

// The frame's depth thresholds are the single-precision 1.0E-6.
const double kEps6 = sp(1.0e-6f);

// Points of a printed curve when the request gives none.
constexpr int kDefaultPoints = 17;

}  // namespace

RelDefl node_deflection(const PyArgs& a, const int j, const bool relative) {
  const bool space = a.z != nullptr;
  const double z = space ? (*a.z)(j) : 0.0;
  if (!relative) return relative_deflection(a.y(j), z, 0.0, 0.0, space);
  return relative_deflection(a.y(j), z, a.sy(j), a.sz(j), space);
}

double PyFrame::diameter(const PyArgs& a, const PyNode& nd) const {
  if (nd.pass == 1 || CAPOPTS.PYEVALFLG == 1) return GRPDATA.CAPWIDTH;
  return SECDIAM(a.pile, a.iprop, nd.s);
}

// Frame steps 1 to 13 over the nodes of one layer of one pile.
//   Pass 1 (the cap pass, only with KPASSIVE > 0): the layer's nodes numbered
//   1 and below, with the cap width as diameter. Pass 2: every node from
//   LAYFLAG1 to LAYFLAG2. Each pass rebuilds the layer's resistance integral
//   PUSUMLAY from the layer's first node.
//   Per node: coordinates, modification factors, the ground-surface skip,
//   the print-mode cap filter, diameter, soil values, working depth, print
//   header, ultimate resistance and the integral; nodes 0 and below stop
//   there, the others get their modulus and reaction at their deflection
//   (outside print mode) or at each point of the printed curve.
void PyFrame::run(PyArgs a) {
  auto& LAYFLAG1 = CURVARR.LAYFLAG1;
  auto& LAYFLAG2 = CURVARR.LAYFLAG2;
  auto& PUSUMLAY = CURVARR.PUSUMLAY;
  auto& EQTOPLAY = CURVARR.EQTOPLAY;
  auto& GLDEPTH = CURVARR.GLDEPTH;
  const auto& GROUNDREL = PILEARR.GROUNDREL;
  const auto& XHEADP = PILEARR.XHEADP;
  const auto& NSMPTS = PILEARR.NSMPTS;
  const auto& XT = SOILLAYR.XT;
  const auto& XB = SOILLAYR.XB;
  const auto& KSOIL = SOILLAYR.KSOIL;

  const int pile = a.pile;
  const int L = a.layer;
  const int N = PILESECT.NINC(a.iprop);
  const int first = LAYFLAG1(pile, L);
  const int last = LAYFLAG2(pile, L);
  const int prntpy = RUNOPTS.PRNTPY;
  const bool print = RUNOPTS.IPYPRINT != 0;
  const int kpassive = GRPDATA.KPASSIVE;
  const double ground = GROUNDREL(pile) + XHEADP(pile);  // depth coordinate of the ground surface

  PyNode nd;
  nd.first = first;
  nd.m = prntpy == 0 ? pile : a.mpile;  // while analysing, the pile's own multipliers
  const int m = nd.m;

  // Step 3: the vertical node spacing at the layer's first node. The nodes
  // are equally spaced; a layer whose first node is the tip takes the pair
  // above it, since nothing lies beyond the tip.
  nd.h = first + 1 <= N + 1 ? NODEX(pile, first + 1) - NODEX(pile, first)
                            : NODEX(pile, first) - NODEX(pile, first - 1);

  // Soil movement acts when the run has a movement table or the pile a
  // movement profile of the current load.
  const bool moving = SOILMOVE.NMOVE > 0 || NSMPTS(pile) > 0;

  // A call that may reuse the node values of an earlier one (pycache.hpp):
  // step 12 of the kept nodes, with the criterion's values of each node put
  // back before its curve; or the layer in full, its nodes recorded.
  const Step12 s12 = step12(a, m, moving);
  PyLayerKeep keep(L);
  if (keep.replaying()) {
    keep.replay(PUSUMLAY(pile, L), [&](const PyNode& knd, const PyState& s) {
      load(s);
      respond(a, knd, s12);
    });
    return;
  }

  for (int pass = kpassive > 0 ? 1 : 2; pass <= 2; ++pass) {
    nd.pass = pass;
    const int jend = pass == 1 ? std::min(last, 1) : last;
    double integral = 0.0;  // running resistance integral of the layer
    for (int j = first; j <= jend; ++j) {
      nd.node = j;
      // Step 2.
      if (j == first) {
        integral = 0.0;
        PUSUMLAY(pile, L) = 0.0;
      }
      // Step 3.
      nd.x = NODEX(pile, j);
      nd.s = NODEAXIS(pile, j);
      // Step 4: the factors act only with PYMODFLAG = 1 and a set for the pile.
      nd.fp = 1.0;
      nd.fy = 1.0;
      nd.modset = false;
      if (PYMODTAB.PYMODFLAG == 1) {
        int iset = 0;
        PYMODFAC(m, iset, nd.x, nd.fp, nd.fy);
        nd.modset = iset > 0;
      }
      // Step 5: no spring above the ground surface.
      if (prntpy == 0 || prntpy == 1) GLDEPTH(pile) = ground;
      nd.xg = nd.x - GROUNDREL(pile) - XHEADP(pile);
      if (CURVOPTS.CURVPHASE == 1) {
        CURVOPTS.PYGENFLG = curvetype_;
        CURVOPTS.PYBELOWGS = nd.xg >= kEps6 ? 1 : 0;
        PYPRINT.PYDEPTHGS = nd.xg;
      }
      if (values_before_ground() && !soil_values(a, nd)) return;
      if (nd.xg < kEps6) continue;
      // Step 6: a printed curve inside the cap belongs to the cap pass only.
      if (print && kpassive > 0) {
        const bool incap = XHEADP(pile) - GRPDATA.CAPTHICK <= nd.x && nd.x <= XHEADP(pile);
        if (pass == 1 && !incap) break;
        if (pass == 2 && incap) continue;
      }
      // Step 7.
      nd.b = diameter(a, nd);
      // Step 8.
      if (!values_before_ground() && !soil_values(a, nd)) return;
      // Step 9: the working depth; a deeper layer starts at the equivalent
      // depth of its top, computed once per run at its first node.
      if (L == 1 || !uses_eqdepth()) {
        nd.z = nd.xg;
      } else {
        if (j == first && prntpy == 0 && EQTOPLAY(pile, L) < kEps6) {
          if (ANLFLAGS.KEQDEPTH == 0 || (ANLFLAGS.KEQDSAME == 1 && KSOIL(L - 1) == KSOIL(L))) {
            EQTOPLAY(pile, L) = XT(L) - GROUNDREL(pile) - XHEADP(pile);
          } else {
            eqdepth(a, nd);
          }
        }
        nd.z = nd.x - XT(L) + EQTOPLAY(pile, L);
      }
      // Step 10.
      if (print && CURVOPTS.CURVPHASE != 1 && (j >= 1 || header_above_head())) {
        print_header(a, nd);
        seqio::write_list(PLOTFILE, {nd.x});
      }
      // Step 11: the node's share t of the layer: h, cut at the layer's top
      // and extended to its bottom.
      double pu_static = 0.0;
      double pu_cyclic = 0.0;
      ultimate(nd, pu_static, pu_cyclic);
      double t = XT(L) > nd.x - nd.h ? nd.x - XT(L) : nd.h;
      if (snap_to_layer_boundary(nd.x + nd.h) > XB(L)) t += XB(L) - nd.x;
      if (!integral_by_loading() || GRPDATA.ILOADTYP == 1) {
        integral += t * pu_static;
      } else if (GRPDATA.ILOADTYP == 0) {
        integral += t * pu_cyclic;
      }
      PUSUMLAY(pile, L) = integral;
      if (j <= 0) continue;  // points above the pile head only add to the integral

      if (keep.recording()) save(keep.record_node(nd));
      respond(a, nd, s12);
    }
  }
  keep.finish(PUSUMLAY(pile, L));
}

PyFrame::Step12 PyFrame::step12(const PyArgs& /*a*/, const int m, const bool moving) {
  Step12 s;
  s.prntpy = RUNOPTS.PRNTPY;
  s.print = RUNOPTS.IPYPRINT != 0;
  s.capvalue = GRPDATA.KPASSIVE == 1;
  s.moving = moving;
  s.npyp = PYREQUEST.NPYPTS;
  s.npts = s.print ? (s.npyp == 0 ? kDefaultPoints : s.npyp) : 1;
  s.eps14 = GRPSCAL.EPS14;
  s.pmul = PILEARR.PMULT(m);
  s.ymul = PILEARR.YMULT(m);
  return s;
}

// Step 12: modulus and reaction at the deflection relative to the soil.
void PyFrame::respond(PyArgs& a, const PyNode& nd, const Step12& s) {
  const int j = nd.node;
  const bool relative = s.prntpy == 0 && s.moving;

  a.E(j) = 0.0;
  const RelDefl d = node_deflection(a, j, relative);
  for (int i = 1; i <= s.npts; ++i) {
    double yy = d.size;
    if (s.print) {
      if (s.npyp == 0) {
        yy = default_deflection(i, nd);
      } else if (CURVOPTS.CURVPHASE == 1) {
        yy = CURVOPTS.CURVYLIST(i);
      } else {
        yy = PYREQUEST.PYRQY(PYREQUEST.PYRQCUR, i);
      }
    }
    if (relative) yy = d.size;

    double pp = 0.0;
    double EE = 0.0;
    if (yy >= s.eps14) {
      pp = curve(yy, nd);
      // E = p PMULT / y / YMULT, times fp / fy with a modification set.
      EE = pp * s.pmul / yy / s.ymul;
      if (nd.modset) EE = EE * nd.fp / nd.fy;
    } else {
      small_deflection(yy, nd, pp, EE);
    }
    a.E(j) = EE;
    if (nd.pass == 1 && s.capvalue) CURVARR.CAPPUPILE(a.pile) = pp;
    if (relative) a.Es(j) = EE * d.move;
    double r = pp * s.pmul;
    if (nd.modset) r *= nd.fp;
    a.p(j) = opposing_reaction(r, d);
    if (s.print) print_point(i, yy, pp, nd);
  }
}

// Step 13: point i of a printed curve, as printed: y YMULT fy and p PMULT fp
// (in the cap pass with KPASSIVE = 1, y and p as computed). In the curve-file
// phase the point is stored in PYPRINT; otherwise it is an echo row and a
// plot record.
void PyFrame::print_point(int i, double y, double p, const PyNode& nd) const {
  double yprt = y;
  double pprt = p;
  if (!(nd.pass == 1 && GRPDATA.KPASSIVE == 1)) {
    yprt = y * PILEARR.YMULT(nd.m);
    pprt = p * PILEARR.PMULT(nd.m);
    if (nd.modset) {
      yprt *= nd.fy;
      pprt *= nd.fp;
    }
  }
  if (CURVOPTS.CURVPHASE == 1) {
    PYPRINT.PYY1(i) = yprt;
    PYPRINT.PYP1(i) = pprt;
    return;
  }
  WRBLANKS(ECHOFILE, 21);
  WRREALG(ECHOFILE, 20, 5, yprt);
  WRREALG(ECHOFILE, 20, 5, CVOFORCE(pprt));
  WREOL(ECHOFILE);
  seqio::write(PLOTFILE, plot_format(), {yprt, pprt});
  after_row(i, yprt, nd);
}

}  // namespace klova
