// vuggylime.cpp - PYVUGLIME, the vuggy limestone criterion (soil code 6).
//
// A strong rock with a brittle response: the steep line 2000 c y up to
// y1 = 0.0004 b, the flatter line of slope 100 c up to the strength b c at
// y2 = 0.0024 b, then the small residual 3.38 g b. Static and cyclic loading
// give the same curve.
#include <cmath>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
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

constexpr int kCurveType = 6;  // PYGENFLG of the curve data file (shared with elastic subgrade)

// The curve of one node: b the diameter, c = qu / 2 (force / length^2),
// g the average effective unit weight (force / length^3).
struct Limestone {
  Limestone(double b, double c, double g)
      : c(c), y1(sp(0.0004f) * b), p1(2000.0 * c * y1), pres(sp(3.38f) * g * b) {
    // The model preparation refuses c <= 0, so the division is safe.
    y2 = y1 + (b * c - p1) / (100.0 * c);
  }
  // p at a deflection y >= 0.
  double p(double y) const {
    if (y < y1) return 2000.0 * c * y;
    if (y < y2) return p1 + 100.0 * c * (y - y1);
    return pres;  // the residual after the brittle failure
  }

  double c;     // half the uniaxial compressive strength (force / length^2)
  double y1;    // end of the steep line, 0.0004 b (length)
  double p1;    // resistance at y1, 0.8 b c (force / length)
  double pres;  // residual resistance 3.38 g b (force / length)
  double y2;    // deflection of the strength b c, 0.0024 b (length)
};

// The node's block above its printed curve: depth below the ground,
// diameter and c, then the headings of the Y and P columns.
void print_header(const PyNode& nd, double c) {
  const auto& U = ULABELS;
  seqio::write(ECHOFILE,
               "(/10X,'DEPTH BELOW GS',5X,'DIAM',8X,'C',7X/16X,A2,12X,A2,5X,A3,A1,A2,A2,A1,1X/10X,F10.2,5X,F10.3,"
               "E10.1/38X,'Y',19X,'P'/38X,A2,15X,A3,A1,A2)",
               {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(),
                U.ULPOW.view(), U.ULTWO.view(), CVODEPTH(nd.xg), CVOSECLEN(nd.b), CVOFORCE(c), U.ULLEN2.view(),
                U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
}

}  // namespace

// Vuggy limestone springs of the nodes of pile `pile` in layer `layer`.
// One pass over LAYFLAG1..LAYFLAG2 (no cap pass whatever KPASSIVE holds),
// with the section diameter b at every node, no equivalent depth, and no
// resistance added to the layer's integral (PUSUMLAY stays 0). Per node:
//   qu = SOILCOH(x), c = qu / 2; AVGCOH(x) (range only); g = AVGUNITWT(x);
//   y < y1:        p = 2000 c y
//   y1 <= y < y2:  p = p1 + 100 c (y - y1)
//   y >= y2:       p = 3.38 g b
//   E = p PMULT / y / YMULT for y >= 1e-14, else 2000 c / YMULT; times
//   fp / fy with a modification set; reaction p PMULT (fp) against the
//   relative deflection.
// The deflection is |y0| (|y0 - ym| while analysing with soil movement),
// not scaled by YMULT. CAPPUPILE is not written.
// code: a range failure of SOILCOH or AVGCOH (23) or AVGUNITWT (22) is
// stored and the routine returns, leaving the later nodes untouched.
void PYVUGLIME(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
               NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  PyArgs a{iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z};
  const int L = layer;
  const int first = CURVARR.LAYFLAG1(pile, L);
  const int last = CURVARR.LAYFLAG2(pile, L);
  const bool print = pyparts::print_mode();
  const int npts = pyparts::points();
  const double eps14 = GRPSCAL.EPS14;

  PyNode nd;
  nd.first = first;
  nd.m = pyparts::multiplier_pile(a);
  const double pmul = PILEARR.PMULT(nd.m);
  const double ymul = PILEARR.YMULT(nd.m);

  // Modulus and reaction of node nd.node at its deflection, or at each point
  // of its printed curve.
  const auto respond = [&](const PyNode& nd, const Limestone& ls) {
    const int j = nd.node;
    const pyparts::Motion mv = pyparts::motion(a, j);
    E(j) = 0.0;
    for (int i = 1; i <= npts; ++i) {
      double yy = mv.d.size;
      if (print) yy = pyparts::own_list() ? (i - 1) * ls.y2 / 15.0 : pyparts::listed_deflection(i);
      if (mv.relative) yy = mv.d.size;

      const double pp = ls.p(yy);
      // The secant modulus; below 1e-14 the slope of the steep line.
      double EE = yy >= eps14 ? pp * pmul / yy / ymul : 2000.0 * ls.c / ymul;
      if (nd.modset) EE = EE * nd.fp / nd.fy;
      pyparts::store_node(a, j, EE, pyparts::reaction(pp, nd, mv), mv);

      if (print) {
        double yprt = 0.0;
        double pprt = 0.0;
        pyparts::printed_point(yy, pp, nd, yprt, pprt);
        if (!pyparts::store_point(i, yprt, pprt)) {
          pyparts::echo_row(yprt, pprt);
          seqio::write(PLOTFILE, "(1P,1X,2(G15.8,2X))", {yprt, pprt});
        }
      }
    }
  };

  // The springs of an earlier call of the same solve (pycache.hpp).
  PyLayerKeep keep(L);
  if (keep.replay_as(CURVARR.PUSUMLAY(pile, L), Limestone(1.0, 1.0, 0.0), respond)) return;

  for (int j = first; j <= last; ++j) {
    if (j == first) CURVARR.PUSUMLAY(pile, L) = 0.0;  // the layer adds no resistance
    if (!pyparts::node_start(a, nd, j, kCurveType)) continue;
    nd.b = SECDIAM(pile, iprop, nd.s);

    int lc = 0;
    const double qu = SOILCOH(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
    (void)AVGCOH(nd.x, lc);  // only its range matters
    const double g = AVGUNITWT(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
    nd.z = nd.xg;
    const Limestone ls(nd.b, qu / 2.0, g);

    if (print && CURVOPTS.CURVPHASE != 1) {
      print_header(nd, ls.c);
      seqio::write_list(PLOTFILE, {nd.x});
    }
    if (j <= 0) continue;  // points above the pile head have no spring

    keep.record(nd, ls);
    respond(nd, ls);
  }
  keep.finish(CURVARR.PUSUMLAY(pile, L));
}

}  // namespace klova
