// weakrock.cpp - PYWROCK, the weak rock criterion (soil code 9).
//
// The initial line Kir y up to yA, then the quarter-power branch
// (pu / 2) (y / yrm)^(1/4), which reaches the ultimate rock resistance pu at
// 16 yrm and stays there. Static and cyclic loading give the same curve. A
// layer whose strength vanishes below its first node stops the run (21).
#include <algorithm>
#include <cmath>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/rangefault.hpp"
#include "model/curveblocks.hpp"
#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/lookups.hpp"
#include "soil/pycache.hpp"
#include "soil/pycriteria.hpp"
#include "soil/pyparts.hpp"

namespace klova {

namespace {

constexpr int kCurveType = 9;  // PYGENFLG of the curve data file
constexpr int kCodeNoStrength = 21;

// Fractions of 16 yrm - yA of the own deflections 2..15 of a printed curve.
const double kOwnFrac[14] = {sp(0.01f), sp(0.02f), sp(0.04f), sp(0.06f), sp(0.08f), sp(0.1f), sp(0.2f),
                             sp(0.3f),  sp(0.4f),  sp(0.5f),  sp(0.6f),  sp(0.7f),  sp(0.8f), sp(0.9f)};

// The curve of one node.
//   alpha = 1 - RQD / 150 (1/150 single precision)
//   xr = min(xg, x - XT) + 1e-8, the depth into the rock
//   xr <= 3 b: pu = alpha qa (b + 1.4 xr),  Kir = (100 + 400 xr / (3 b)) Er
//   xr >  3 b: pu = 10.4 alpha (qa / 2) b (= 5.2 alpha qa b),  Kir = 500 Er
//   yrm = krm b;  yA = (pu / (2 yrm^(1/4) Kir))^(4/3), where the line meets
//   the quarter-power branch.
struct Rock {
  Rock(double b, double xr, double qa, double rqd, double er, double krm) {
    const double alpha = 1.0 - rqd * sp(1.0f / 150.0f);
    if (xr <= 3.0 * b) {
      pu = alpha * qa * (b + sp(1.4f) * xr);
      Kir = (100.0 + 400.0 * xr / (3.0 * b)) * er;
    } else {
      pu = sp(10.4f) * alpha * (qa / sp(2.0f)) * b;
      Kir = 500.0 * er;
    }
    // The model preparation refuses krm <= 0, so yrm > 0 for a real pile.
    yrm = krm * b;
    yA = std::pow(pu / (2.0 * std::pow(yrm, 0.25) * Kir), 4.0 / 3.0);
  }
  // p at a deflection y >= 0.
  double p(double y) const {
    if (y < yA) return Kir * y;
    return std::min(pu, (pu / 2.0) * std::pow(y / yrm, 0.25));
  }
  // Deflection i (1..17) of the own list of a printed curve.
  double own_deflection(int i) const {
    if (i == 1) return yA;
    if (i <= 15) return yA + kOwnFrac[i - 2] * (16.0 * yrm - yA);
    return i == 16 ? 16.0 * yrm : 20.0 * yrm;
  }

  double pu = 0.0;   // ultimate rock resistance (force / length)
  double Kir = 0.0;  // initial modulus (force / length^2)
  double yrm = 0.0;  // reference deflection krm b (length)
  double yA = 0.0;   // end of the initial line (length)
};

// The warning of a vanishing strength, on the echo report and the runtime log.
void warn_no_strength() {
  static constexpr std::string_view kWarn =
      "(/7X,'--------------------WARNING----------------------'/7X,'THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR "
      "WEAK ROCK '/7X,'ACCORDING TO THE INPUT DATA.'/7X,'PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')";
  seqio::write(ECHOFILE, kWarn);
  seqio::write(RUNLOG, kWarn);
}

// The node's block above its printed curve.
void print_header(const PyNode& nd, double c, const Rock& rk, double g, double krm) {
  const auto& U = ULABELS;
  const std::string_view three = U.ULTHREE.view().substr(0, 1);
  seqio::write(ECHOFILE,
               "(//14X,'DEPTH',5X,'DIAM',7X,'C',8X,' PU ',3X,'GAMMA AVG',6X,'KRM'/16X,A2,7X,A2,4X,3(A3,A1,A2,A2,A1,"
               "1X)/10X,F10.2,F10.3,3E10.2,E12.3/37X,'Y',19X,'P'/37X,A2,16X,A3,A1,A2)",
               {U.ULDEPTH2.view(), U.ULSEC2.view(),
                // C: force / length**2
                U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(), U.ULPOW.view(), U.ULTWO.view(),
                // PU: force / length**3, as the report has always labelled it
                U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(), U.ULPOW.view(), three,
                // GAMMA AVG: force / depth unit**3
                U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(), U.ULPOW.view(), three,
                CVODEPTH(nd.xg), CVOSECLEN(nd.b), CVOFORCE(c), CVOFORCE(rk.pu), CVOFORCE(CVOUNITWT(g)), krm,
                U.ULLEN2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
}

}  // namespace

// Weak rock springs of the nodes of pile `pile` in layer `layer`.
// One pass over LAYFLAG1..LAYFLAG2 (no cap pass whatever KPASSIVE holds),
// with the section diameter b at every node and no equivalent depth. Per
// node, at its depth x (xg below the ground):
//   qu = SOILCOH(x); below the layer's first node qu / 2 < 1e-10 ends the
//   run with code 21 and the warning on the echo report and the runtime log;
//   qa, the average uniaxial strength: qu at the first node treated, then
//   2 I / (x - x1) with I the trapezoid integral of qu / 2 over the node
//   depths from that node (x1); in print mode the mean of qu at the layer
//   top and at x; in layer 1 the average cohesion AVGCOH(x) from the soil top;
//   g = AVGUNITWT(x) (printed only), krm = SOILE50, Er = SOILER, RQD = SOILRQD;
//   the curve of Rock above; E = Kir for y < yA (also y = 0) with no
//   multiplier, else p PMULT / y / YMULT times fp / fy with a modification
//   set; reaction p PMULT (fp) against the relative deflection.
// The layer's resistance integral PUSUMLAY(pile, layer), read by the
// equivalent depth of the layers below: pu h for every node after the
// layer's first (h the node spacing), and pu (XB - x) for the layer's last
// node when it is not also its first.
// The deflection is |y0| (|y0 - ym| while analysing with soil movement),
// not scaled by YMULT. CAPPUPILE is not written.
// code: 21 as above; a range failure of SOILCOH, AVGCOH (23) or AVGUNITWT
// (22) is stored and the routine returns, leaving the later nodes untouched.
void PYWROCK(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
             NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  PyArgs a{iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z};
  const int L = layer;
  const int first = CURVARR.LAYFLAG1(pile, L);
  const int last = CURVARR.LAYFLAG2(pile, L);
  const bool print = pyparts::print_mode();
  const int npts = pyparts::points();
  const double tiny = sp(1.0e-10f);
  const double XT = SOILLAYR.XT(L);
  const double XB = SOILLAYR.XB(L);

  PyNode nd;
  nd.first = first;
  nd.m = pyparts::multiplier_pile(a);
  nd.h = pyparts::first_spacing(pile, first, PILESECT.NINC(iprop));
  const double pmul = PILEARR.PMULT(nd.m);
  const double ymul = PILEARR.YMULT(nd.m);

  // Modulus and reaction of node nd.node at its deflection, or at each point
  // of its printed curve.
  const auto respond = [&](const PyNode& nd, const Rock& rk) {
    const int j = nd.node;
    const pyparts::Motion mv = pyparts::motion(a, j);
    E(j) = 0.0;
    for (int i = 1; i <= npts; ++i) {
      double yy = mv.d.size;
      if (print) yy = pyparts::own_list() ? rk.own_deflection(i) : pyparts::listed_deflection(i);
      if (mv.relative) yy = mv.d.size;

      const double pp = rk.p(yy);
      // On the initial line (and at y = 0, where yA may be 0) the modulus is
      // Kir itself, without multipliers.
      double EE = rk.Kir;
      if (yy >= rk.yA && yy > 0.0) {
        EE = pp * pmul / yy / ymul;
        if (nd.modset) EE = EE * nd.fp / nd.fy;
      }
      pyparts::store_node(a, j, EE, pyparts::reaction(pp, nd, mv), mv);

      if (print) {
        double yprt = 0.0;
        double pprt = 0.0;
        pyparts::printed_point(yy, pp, nd, yprt, pprt);
        if (!pyparts::store_point(i, yprt, pprt)) {
          seqio::write(ECHOFILE, "(21X,2E20.3)", {yprt, CVOFORCE(pprt)});
          seqio::write(PLOTFILE, "(1P,2(2X,G15.8))", {yprt, pprt});
        }
      }
    }
  };

  // The springs of an earlier call of the same solve (pycache.hpp).
  PyLayerKeep keep(L);
  if (keep.replay_as(CURVARR.PUSUMLAY(pile, L), Rock(1.0, 1.0, 1.0, 0.0, 1.0, 1.0), respond)) return;

  double integral = 0.0;  // running resistance integral of the layer
  bool started = false;   // the strength average has its first node
  double x1 = 0.0;        // depth of that node
  double area = 0.0;      // trapezoid integral of qu / 2 from x1 to the last node treated
  double xprev = 0.0;     // depth and qu / 2 of the last node treated
  double cprev = 0.0;

  for (int j = first; j <= last; ++j) {
    if (j == first) {
      integral = 0.0;
      CURVARR.PUSUMLAY(pile, L) = 0.0;
    }
    if (!pyparts::node_start(a, nd, j, kCurveType)) continue;
    nd.b = SECDIAM(pile, iprop, nd.s);

    // Strength; a rock without strength below its top cannot be analysed.
    int lc = 0;
    const double qu = SOILCOH(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
    const double c = qu / 2.0;
    if (j != first && c < tiny) {
      warn_no_strength();
      note_stop_place({kCodeNoStrength, pile, j, L, nd.x});
      set_code_atomic(code, kCodeNoStrength);
      return;
    }
    double qa = qu;
    if (!started) {
      started = true;
      x1 = nd.x;
      area = 0.0;
    } else {
      area += (nd.x - xprev) * (cprev + c) / 2.0;
      qa = 2.0 * area / (nd.x - x1);
    }
    xprev = nd.x;
    cprev = c;
    if (print) {
      const double qtop = SOILCOH(XT, lc);
      if (lc != 0) {
        set_code_atomic(code, lc);
        return;
      }
      qa = (qtop + qu) / 2.0;
    }
    if (L == 1) qa = AVGCOH(nd.x, lc);
    const double g = AVGUNITWT(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
    const double krm = SOILE50(nd.x);
    const double er = SOILER(nd.x);
    const double rqd = SOILRQD(nd.x);

    nd.z = nd.xg;
    const double xr = std::min(nd.xg, nd.x - XT) + sp(1.0e-8f);
    const Rock rk(nd.b, xr, qa, rqd, er, krm);

    if (print && CURVOPTS.CURVPHASE != 1) {
      seqio::write_list(PLOTFILE, {nd.x});
      print_header(nd, c, rk, g, krm);
    }

    // The layer's resistance: pu over each node interval, once, and the
    // piece from the last node down to the layer's bottom.
    if (j != first) integral += rk.pu * nd.h;
    if (j == last && j != first) integral += rk.pu * (XB - nd.x);
    CURVARR.PUSUMLAY(pile, L) = integral;
    if (j <= 0) continue;  // points above the pile head only add to the integral

    keep.record(nd, rk);
    respond(nd, rk);
  }
  keep.finish(CURVARR.PUSUMLAY(pile, L));
}

}  // namespace klova
