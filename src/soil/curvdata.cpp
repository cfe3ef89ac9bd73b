// curvdata.cpp - PLTPILEPROF and PLTPYSOIL: the section-profile block and
// the nodal p-y spring block of one pile in the curve data file.
#include "soil/curvdata.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "soil/curvrec.hpp"
#include "soil/lookups.hpp"
#include "soil/pynode.hpp"
#include "soil/pyprint.hpp"

namespace klova {

namespace {

// Points of a spring curve when the run gives no deflection list.
constexpr int kDefaultPoints = 17;

// Block kinds of the block heads (third integer).
constexpr int kProfileBlock = 0;
constexpr int kSpringBlock = 1;

// Depth below the ground surface from which a division point carries a spring.
const double kEps6 = sp(1.0e-6f);

// Points of one spring curve: CURVNPY of a given list, else 17.
int spring_points() {
  const auto& K = CURVOPTS;
  return K.CURVKPY >= 1 && K.CURVNPY != 0 ? K.CURVNPY : kDefaultPoints;
}

// Moves node 1 of pile k to the division midpoint m, node 2 kept at its
// distance from node 1, on both coordinates: the criterion then takes its
// soil values at depth m and the diameter of the section at m.
void move_node1(int k, double m) {
  auto& XNODE = PILEARR.XNODE;
  auto& XNODE2 = PILEARR.XNODE2;
  XNODE(k, 2) += m - XNODE(k, 1);
  XNODE(k, 1) = m;
  XNODE2(k, 2) += m - XNODE2(k, 1);
  XNODE2(k, 1) = m;
}

// Layer ranges of pile k so that PYNODE treats node 1 alone, in the layer
// holding m: the first layer whose bottom lies below m gets LAYFLAG1 = 1 and
// it and the deeper layers LAYFLAG2 = 1; every other layer LAYFLAG1 = 0.
// Returns false when m lies at or below the deepest bottom (no layer runs).
bool flag_layer(int k, double m) {
  auto& LAYFLAG1 = CURVARR.LAYFLAG1;
  auto& LAYFLAG2 = CURVARR.LAYFLAG2;
  const int nl = SOILLAYR.NLAYER;
  int L0 = 0;
  for (int L = 1; L <= nl; ++L) {
    if (SOILLAYR.XB(L) > m) {
      L0 = L;
      break;
    }
  }
  for (int L = 1; L <= nl; ++L) LAYFLAG1(k, L) = L == L0 ? 1 : 0;
  if (L0 == 0) return false;
  for (int L = L0; L <= nl; ++L) LAYFLAG2(k, L) = 1;
  return true;
}

// The spring block of pile k on `out` (see PLTPYSOIL). lc: the block's own
// run code, 0 on entry; a lookup that fails inside a criterion stores its
// code there. Returns false when lc is set after a criterion.
bool spring_block(int k, CurvRecords& out, int& lc) {
  auto& P = PYPRINT;
  auto& K = CURVOPTS;
  const int iprop = PILEARR.IPILEPROP(k);
  const int ndiv = K.CURVNDIV;
  const int n = spring_points();
  const double dl = PILESECT.PLEN(iprop) / ndiv;

  // The block head and the start: no carried curve, no point below ground.
  SOILLAYR.NLAYER = std::max(SOILINP.NLAYIN, 0);
  RUNOPTS.IPYPRINT = 1;
  out.ints({k, ndiv + 1, kSpringBlock});
  double s = PILEARR.XHEAD(k);
  PYREQUEST.NPYPTS = K.CURVKPY >= 1 ? K.CURVNPY : 0;
  PYREQUEST.PYRQCUR = k;
  P.PYY2.fill(0.0);
  P.PYP2.fill(0.0);
  P.PYY3.fill(0.0);
  P.PYP3.fill(0.0);
  P.PYDIVLEN = dl;
  K.PYBELOWGS = 0;

  NodeVec y{}, E{}, sy{}, sz{}, Es{}, p{};
  for (int i = 1; i <= ndiv + 1; ++i) {
    // The saved half of the division above becomes the carried curve.
    K.PYPREVGS = K.PYBELOWGS;
    K.PYBELOWGS = 0;
    P.PYY1.fill(0.0);
    P.PYP1.fill(0.0);
    P.PYY2 = P.PYY3;
    P.PYP2 = P.PYP3;
    P.PYY3.fill(0.0);
    P.PYP3.fill(0.0);
    out.point(i, s);
    P.PYDEPTHGS = s;
    double v = s;
    if (i <= ndiv) {
      // The half-division curve of division i at its midpoint.
      const double m = s + dl / 2.0;
      move_node1(k, m);
      if (flag_layer(k, m)) {
        int prop = iprop;
        int pile = k;
        PYNODE(prop, lc, pile, pile, y, E, sy, sz, Es, p);
        if (lc != 0) return false;
      }
      for (int j = 1; j <= n; ++j) P.PYP1(j) *= dl / 2.0;
      P.PYY3 = P.PYY1;
      P.PYP3 = P.PYP1;
      // Add the lower half of the division above, read on the list of the
      // curve that ends at the smaller deflection.
      if (K.PYPREVGS == 0) {
        P.PYY2 = P.PYY1;
        P.PYP2 = P.PYP1;
      } else {
        const bool upper_base = P.PYY1(n) > P.PYY2(n);
        const auto& by = upper_base ? P.PYY2 : P.PYY1;
        const auto& bp = upper_base ? P.PYP2 : P.PYP1;
        const auto& oy = upper_base ? P.PYY1 : P.PYY2;
        const auto& op = upper_base ? P.PYP1 : P.PYP2;
        for (int j = 1; j <= n; ++j) {
          P.PYY4(j) = by(j);
          P.PYP4(j) = bp(j) + interpolate_curve(oy, op, n, by(j));
        }
        P.PYY2 = P.PYY4;
        P.PYP2 = P.PYP4;
      }
      v = P.PYDEPTHGS;
    }
    // The spring of the point, its mirrored branch first.
    const int f = v >= kEps6 ? 1 : 0;
    out.ints({f, f == 1 ? 2 * n - 1 : 0, K.PYGENFLG});
    if (f == 1) {
      for (int j = 1; j <= n - 1; ++j)
        out.pypoint(j, mirrored_value(P.PYY2(n + 1 - j)), mirrored_value(P.PYP2(n + 1 - j)));
      for (int j = n; j <= 2 * n - 1; ++j) out.pypoint(j, P.PYY2(j - n + 1), P.PYP2(j - n + 1));
    }
    s += dl;
  }
  return true;
}

}  // namespace

// Writes the records of the section profile in order: block head (k,
// CURVNDIV, 0); pile length L; head position; the pile axes (plane: first
// (cos f, sin f), second (-sin f, cos f), f = pi/2 - BATANG; space: first
// (sin B, cos B cos A, cos B sin A), second (-cos B, sin B cos A, sin B sin
// A), third (0, -sin A, cos A), B = BETA, A = ALPHA, radians); then for each
// division i its midpoint xm = XHEAD + (i - 0.5) L/CURVNDIV and the section
// values there (plane: diameter, area, Iz, E; space: diameter, area, Iz, Iy,
// E, GJ). The axes use the full double pi. The section lookups cannot fail,
// so the block is always whole.
void PLTPILEPROF(int& pile, int& /*code*/) {
  const int k = pile;
  const int ndiv = CURVOPTS.CURVNDIV;
  if (ndiv < 1) return;  // the reader refuses fewer than one division
  const int iprop = PILEARR.IPILEPROP(k);
  const double L = PILESECT.PLEN(iprop);
  const double dl = L / ndiv;
  const bool plane = ANLFLAGS.NDIM == 2;
  const auto& A = PILEARR;

  CurvRecords out(true);
  out.ints({k, ndiv, kProfileBlock});
  out.reals({L});
  if (plane) {
    const double f = std::numbers::pi / 2.0 - A.BATANG(k);
    out.reals({A.XHEAD(k), A.YHEAD(k)});
    out.reals({std::cos(f), std::sin(f)});
    out.reals({mirrored_value(std::sin(f)), std::cos(f)});
  } else {
    const double B = A.BETA(k);
    const double Al = A.ALPHA(k);
    out.reals({A.XHEAD(k), A.YHEAD(k), A.ZHEAD(k)});
    out.reals({std::sin(B), std::cos(B) * std::cos(Al), std::cos(B) * std::sin(Al)});
    out.reals({mirrored_value(std::cos(B)), std::sin(B) * std::cos(Al), std::sin(B) * std::sin(Al)});
    out.reals({0.0, mirrored_value(std::sin(Al)), std::cos(Al)});
  }
  for (int i = 1; i <= ndiv; ++i) {
    const double xm = A.XHEAD(k) + (i - 0.5) * dl;
    out.point(i, xm);
    const double D = SECDIAM(k, iprop, xm);
    const double area = SECAREA(k, iprop, xm);
    const double iz = SECIZ(k, iprop, xm);
    const double e = SECEMOD(k, iprop, xm);
    if (plane) {
      out.reals({D, area, iz, e});
    } else {
      out.reals({D, area, iz, SECIY(k, iprop, xm), e, SECGJ(k, iprop, xm)});
    }
  }
}

// The nodal springs of pile k at the CURVNDIV + 1 division points s =
// XHEAD + (i - 1) dl, dl = L/CURVNDIV: the p-y curve of each division,
// tabulated at its midpoint in print mode (PYNODE with node 1 moved there)
// and times dl/2, is the half-division curve; a point's spring is the sum of
// the halves of the divisions above and below it (the head and the tip have
// one half each), read on the deflections of the curve that ends at the
// smaller one. Per point: (i, s), the head (f, 2n - 1 or 0, PYGENFLG), and
// with f = 1 the 2n - 1 points from -y(n) to y(n); f = 1 when the midpoint
// lies at least 1e-6 below the ground surface (at the tip: s itself).
// The block is whole or left out: a lookup that fails inside a criterion
// leaves no record of the pile's springs, the failure is reported
// (report_dropped_curve_block) and its code stored in `code`; a code set before the call does
// not affect the block.
void PLTPYSOIL(int& pile, int& code) {
  if (CURVOPTS.CURVNDIV < 1) return;  // the reader refuses fewer than one division
  // The dry run starts from the curve-type word as the live run will.
  const int genflg = CURVOPTS.PYGENFLG;
  CurvRecords dry(false);
  int lc = 0;
  if (!spring_block(pile, dry, lc)) {
    report_dropped_curve_block("P-Y SPRINGS", pile, lc);
    code = lc;
    return;
  }
  CURVOPTS.PYGENFLG = genflg;
  CurvRecords live(true);
  spring_block(pile, live, lc);
}

}  // namespace klova
