// elasticsub.cpp - PYELASUB, the elastic subgrade criterion (soil code 12).
//
// An elastic-perfectly plastic spring: the line k b y up to the deflection
// yu = ST / k at which the soil pressure reaches the layer's limit ST, then
// the constant ST b; without a limit (ST <= 0) the line throughout. Static
// and cyclic loading give the same curve.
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

constexpr int kCurveType = 6;  // PYGENFLG of the curve data file (shared with vuggy limestone)

// The spring of one node: b the diameter, ST the limiting pressure (force /
// length^2), k the subgrade modulus (force / length^3).
struct Subgrade {
  Subgrade(double b, double st, double k) : pk(k * b), pu(st * b), limited(st > 0.0 && k > 0.0) {
    // The model preparation refuses k <= 0 wherever ST > 0, so a node with a
    // limit has a finite yu; without one the line is never cut.
    yu = limited ? st / k : 0.0;
  }
  // p at a deflection y >= 0: pk y below yu, pu from yu on.
  double p(double y) const { return limited && y >= yu ? pu : pk * y; }

  double pk;     // initial modulus k b (force / length^2)
  double pu;     // limiting resistance ST b (force / length)
  bool limited;  // the curve has its limit
  double yu;     // deflection at which the limit is reached (length)
};

// Deflection i (1..17) of the own list of a printed curve: (i - 1) dy, with
// dy = yu / 10 with a limit and 0.003125 b without one.
double own_deflection(int i, const Subgrade& sg, double b) {
  const double dy = sg.limited ? sg.yu / 10.0 : sp(0.003125f) * b;
  return (i - 1) * dy;
}

// The node's block above its printed curve: depth below the ground, diameter,
// ST and k, then the headings of the Y and P columns.
void print_header(const PyNode& nd, double st, double k) {
  const auto& U = ULABELS;
  const std::string_view three = U.ULTHREE.view().substr(0, 1);
  seqio::write(ECHOFILE,
               "(/10X,'DEPTH BELOW GS',5X,'DIAM',8X,'ST',11X,'ES'/16X,A2,12X,A2,6X,A3,A1,A2,A2,A1,5X,A3,A1,A2,A2,"
               "A1,1X/10X,F10.2,5X,F10.3,E11.2,3X,E11.2//38X,'Y',19X,'P'/38X,A2,15X,A3,A1,A2)",
               {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(),
                U.ULPOW.view(), U.ULTWO.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(),
                U.ULPOW.view(), three, CVODEPTH(nd.xg), CVOSECLEN(nd.b), CVOFORCE(st), CVOFORCE(k),
                U.ULLEN2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
}

}  // namespace

// Elastic subgrade springs of the nodes of pile `pile` in layer `layer`.
// One pass over LAYFLAG1..LAYFLAG2 (no cap pass whatever KPASSIVE holds),
// with the section diameter b at every node, no equivalent depth, and no
// resistance added to the layer's integral (PUSUMLAY stays 0). Per node:
//   ST = SOILCOH(x), k = SOILK(x) (AVGUNITWT is checked for its range only);
//   p(y) = k b y, cut at ST b from y = ST / k on when ST > 0;
//   E = p PMULT / y / YMULT, at y = 0 k b / YMULT, times fp / fy with a
//   modification set; reaction p PMULT (fp) against the relative deflection.
// The deflection is |y0| (|y0 - ym| while analysing with soil movement),
// not scaled by YMULT. A printed point carries the y-multiplier on both
// values: (y YMULT fy, p PMULT YMULT fp). CAPPUPILE is not written.
// code: a range failure of SOILCOH (23) or AVGUNITWT (22) is stored and the
// routine returns, leaving the later nodes of the layer untouched.
void PYELASUB(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
              NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  PyArgs a{iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z};
  const int L = layer;
  const int first = CURVARR.LAYFLAG1(pile, L);
  const int last = CURVARR.LAYFLAG2(pile, L);
  const bool print = pyparts::print_mode();
  const int npts = pyparts::points();

  PyNode nd;
  nd.first = first;
  nd.m = pyparts::multiplier_pile(a);
  const double pmul = PILEARR.PMULT(nd.m);
  const double ymul = PILEARR.YMULT(nd.m);

  // Modulus and reaction of node nd.node at its deflection, or at each point
  // of its printed curve.
  const auto respond = [&](const PyNode& nd, const Subgrade& sg) {
    const int j = nd.node;
    const pyparts::Motion mv = pyparts::motion(a, j);
    E(j) = 0.0;
    for (int i = 1; i <= npts; ++i) {
      double yy = mv.d.size;
      if (print) yy = pyparts::own_list() ? own_deflection(i, sg, nd.b) : pyparts::listed_deflection(i);
      if (mv.relative) yy = mv.d.size;

      const double pp = sg.p(yy);
      // The secant modulus; at y = 0 the initial slope.
      double EE = yy > 0.0 ? pp * pmul / yy / ymul : sg.pk / ymul;
      if (nd.modset) EE = EE * nd.fp / nd.fy;
      pyparts::store_node(a, j, EE, pyparts::reaction(pp, nd, mv), mv);

      if (print) {
        // The printed reaction carries the y-multiplier as well.
        double yprt = yy * ymul;
        double pprt = pp * pmul * ymul;
        if (nd.modset) {
          yprt *= nd.fy;
          pprt *= nd.fp;
        }
        if (!pyparts::store_point(i, yprt, pprt)) {
          pyparts::echo_row(yprt, pprt);
          seqio::write(PLOTFILE, "(1P,1X,2(G15.8,2X))", {yprt, pprt});
        }
      }
    }
  };

  // The springs of an earlier call of the same solve (pycache.hpp).
  PyLayerKeep keep(L);
  if (keep.replay_as(CURVARR.PUSUMLAY(pile, L), Subgrade(0.0, 0.0, 0.0), respond)) return;

  for (int j = first; j <= last; ++j) {
    if (j == first) CURVARR.PUSUMLAY(pile, L) = 0.0;  // the layer adds no resistance
    if (!pyparts::node_start(a, nd, j, kCurveType)) continue;
    nd.b = SECDIAM(pile, iprop, nd.s);

    int lc = 0;
    const double st = SOILCOH(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
    const double k = SOILK(nd.x);
    (void)AVGUNITWT(nd.x, lc);  // only its range matters
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
    nd.z = nd.xg;
    const Subgrade sg(nd.b, st, k);

    if (print && CURVOPTS.CURVPHASE != 1) {
      print_header(nd, st, k);
      seqio::write_list(PLOTFILE, {nd.x});
    }
    if (j <= 0) continue;  // points above the pile head have no spring

    keep.record(nd, sg);
    respond(nd, sg);
  }
  keep.finish(CURVARR.PUSUMLAY(pile, L));
}

}  // namespace klova
