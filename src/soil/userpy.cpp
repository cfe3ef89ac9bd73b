// userpy.cpp - PYUSERPILE and PYUSERNODE: lateral springs interpolated
// between the user-defined p-y curves of a pile's curve set (TABLE G,
// USERPYC).
//
// Both run inside the parallel pile loops. They read USERPYC and the model
// blocks only, write the pile's own rows (GLDEPTH, CAPPUPILE, PUSUMLAY) and
// the caller's node arrays, store the warning word IERRCODE atomically and
// write whole warning lines.
#include "soil/userpy.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pycache.hpp"
#include "soil/pycriteria.hpp"
#include "soil/reldefl.hpp"

namespace klova {

namespace {

// Set s can be interpolated: the run has user curves (KUSERPY = 1), s names
// one of the sets read, and the set has the two curves the depth
// interpolation needs (the reader refuses smaller sets). A pile without a
// usable set (set 0 in a layer of soil code 5, say) has no curve at any
// depth.
bool usable_set(int s) {
  return ANLFLAGS.KUSERPY == 1 && s >= 1 && s <= PYCURVIN.NPYSETS && s <= MAXPYSETS &&
         USERPYC.PYUNCURV(s) >= 2;
}

// p of curve c of set s at deflection y: m = the first point from 2 on with
// Y(m) >= y; P(m) when Y(m) = y, else linear between points m-1 and m (below
// Y(1) the line through points 1 and 2 is extended); the last point's p when
// no point reaches y.
double curve_p(int s, int c, double y) {
  const auto& Y = USERPYC.PYUY;
  const auto& P = USERPYC.PYUP;
  const int n = USERPYC.PYUNPTS(s, c);  // 1..50: the reader refuses a curve without points
  if (n < 1) return 0.0;
  for (int m = 2; m <= n; ++m) {
    if (Y(s, c, m) < y) continue;
    if (Y(s, c, m) == y) return P(s, c, m);
    // P(m-1) + (y - Y(m-1)) (P(m) - P(m-1)) / (Y(m) - Y(m-1))
    return P(s, c, m - 1) +
           (y - Y(s, c, m - 1)) * (P(s, c, m) - P(s, c, m - 1)) / (Y(s, c, m) - Y(s, c, m - 1));
  }
  return P(s, c, n);
}

// The curves of set s that bracket depth x. `next` is the search index: the
// first curve from it on with D(j) >= x is j (the index stays there for the
// next, deeper point); lo = j when D(j) = x, else j - 1. Returns false when
// no curve reaches x (or the set is not usable).
bool bracket(int s, bool usable, double x, int& next, int& lo, int& j) {
  if (!usable) return false;
  const auto& D = USERPYC.PYUDEPTH;
  const int nc = USERPYC.PYUNCURV(s);
  while (next <= nc && D(s, next) < x) ++next;
  if (next > nc) return false;
  j = next;
  lo = D(s, j) == x ? j : j - 1;
  return true;
}

// Value at depth x between vlo (curve lo) and vj (curve j):
// vj - (vj - vlo) (D(j) - x) / (D(j) - D(lo)); vj when lo = j.
double at_depth(int s, int lo, int j, double x, double vlo, double vj) {
  if (lo == j) return vj;
  const auto& D = USERPYC.PYUDEPTH;
  return vj - (vj - vlo) * (D(s, j) - x) / (D(s, j) - D(s, lo));
}

// The curves end above a point of the pile: the warning on the results
// report and the runtime log, and the warning word 5.
void curves_too_short(int pile) {
  static constexpr const char* kFmt =
      "(//'  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE',', PILE GROUP = ',I5)";
  seqio::write(RESFILE, kFmt, {pile});
  seqio::write(RUNLOG, kFmt, {pile});
  set_code_atomic(ANLFLAGS.IERRCODE, 5);
}

// Modification factors of pile `pile` at depth d (fp = fy = 1 and no set
// unless PYMODFLAG = 1 and the pile has a set).
struct Factors {
  double fp = 1.0;
  double fy = 1.0;
  bool set = false;
};
Factors factors(int pile, double d) {
  Factors f;
  if (PYMODTAB.PYMODFLAG == 1) {
    int iset = 0;
    PYMODFAC(pile, iset, d, f.fp, f.fy);
    f.set = iset > 0;
  }
  return f;
}

// Secant modulus of a curve's p at deflection y: p PMULT / (y YMULT), times
// fp / fy with a modification set.
double secant(double pc, double y, double pmul, double ymul, const Factors& f) {
  double e = pmul * pc / (y * ymul);
  if (f.set) e = e * f.fp / f.fy;
  return e;
}

// What a point keeps between the analyses of one solve: its factors and the
// two curves that bracket its depth (lo < 0: no spring).
struct KeptPoint {
  Factors f;
  int lo = 0;
  int j = 0;
};

}  // namespace

// PYUSERPILE: every working point i = 4..N+4 (node i-3) of pile `pile`.
//   Passes: with KPASSIVE >= 1 first the cap pass over points 4 and 5, then
//   the pile pass over 4..N+4.
//   Point i: s = (i-4) HINC below the head, depth x = s + XHEADP, the
//   modification factors at x (the X coordinate, as for every pile and
//   layer); a point with x < 0 gets modulus 0 and nothing else.
//   Deflection: the size of the point's deflection relative to the soil
//   (reldefl.hpp; y(i) - sY in the plane, (y(i) - sY, z(i) - sZ) in space,
//   the movement counting as 0 without soil movement), at least EPS14.
//   The cap pass with KPASSIVE = 1 is the cap's own evaluation: x = 0.99
//   XHEADP and y = |CAPDISPL| (at least EPS14); CAPPUPILE(pile) receives p
//   interpolated in depth between the bracketing curves.
//   E(i) = the secant modulus of the deeper curve j, or its interpolation in
//   depth with curve lo; the reaction of node i-3 is p_j PMULT (fp) opposing
//   the relative deflection (opposing_reaction); Es = E x the movement
//   (sY, or its size in space) while analysing with soil movement.
// A point below the deepest curve: warning 5, and that point and every later
// one get no lateral resistance (E = 0, p = 0, Es = 0).
void PYUSERPILE(int& pile, NodeVec& y, NodeVec& E, NodeVec& sy, NodeVec& sz, NodeVec& Es, NodeVec& p,
                const NodeVec* z) {
  const int prop = PILEARR.IPILEPROP(pile);
  const int N = PILESECT.NINC(prop);
  const double h = PILESECT.HINC(prop);
  const double head = PILEARR.XHEADP(pile);
  const double pmul = PILEARR.PMULT(pile);
  const double ymul = PILEARR.YMULT(pile);
  const double eps14 = GRPSCAL.EPS14;
  const int prntpy = RUNOPTS.PRNTPY;
  const int kpassive = GRPDATA.KPASSIVE;
  const bool moving = SOILMOVE.NMOVE > 0 || PILEARR.NSMPTS(pile) > 0;
  const int s = std::abs(PILEARR.IPYSET(pile));
  const bool usable = usable_set(s);

  if (prntpy == 0 || prntpy == 1) CURVARR.GLDEPTH(pile) = PILEARR.GROUNDREL(pile) + head;

  // Modulus and reaction of point i (pass 1: the cap pass) from the curves
  // lo and j that bracket its depth x; lo < 0: the point lies above the
  // depth origin and has no spring.
  const auto respond = [&](const int i, const int pass, const double x, const Factors& f, const int lo,
                           const int j) {
    if (lo < 0) {
      E(i) = 0.0;
      return;
    }
    const bool cap = pass == 1 && kpassive == 1;
    const int k = i - 3;  // node of the point
    const bool space = z != nullptr;
    const double zi = space ? (*z)(i) : 0.0;
    const RelDefl d = moving ? relative_deflection(y(i), zi, sy(k), sz(k), space)
                             : relative_deflection(y(i), zi, 0.0, 0.0, space);
    double yy = std::max(d.size, eps14);
    if (cap) yy = std::max(std::fabs(CAPOPTS.CAPDISPL), eps14);
    const double pj = curve_p(s, j, yy);
    const double plo = lo == j ? pj : curve_p(s, lo, yy);
    const double ej = secant(pj, yy, pmul, ymul, f);
    const double elo = lo == j ? ej : secant(plo, yy, pmul, ymul, f);
    E(i) = at_depth(s, lo, j, x, elo, ej);
    if (cap) CURVARR.CAPPUPILE(pile) = at_depth(s, lo, j, x, plo, pj);
    if (prntpy == 0 && moving) Es(k) = E(i) * d.move;
    // The reaction follows the deeper curve alone.
    double r = pj * pmul;
    if (f.set) r *= f.fp;
    p(k) = opposing_reaction(r, d);
  };

  // The points of an earlier analysis of the same solve (pycache.hpp),
  // kept in the pile's first layer slot.
  int code = 0;
  const PyCacheCall cached(prop, pile, pile, code, PyCacheCall::kUserPile);
  PyLayerKeep keep(1);
  double pusum = 0.0;  // the routine leaves no integral
  if (keep.replay_as(pusum, KeptPoint{}, [&](const PyNode& nd, const KeptPoint& k) {
        respond(nd.node, nd.pass, nd.x, k.f, k.lo, k.j);
      }))
    return;

  for (int pass = kpassive >= 1 ? 1 : 2; pass <= 2; ++pass) {
    const bool cap = pass == 1 && kpassive == 1;
    const int iend = pass == 1 ? std::min(5, N + 4) : N + 4;
    // Each pass walks down from the head, so its search starts over.
    int next = 2;
    for (int i = 4; i <= iend; ++i) {
      const double sd = (i - 4) * h;
      const Factors f = factors(pile, sd + head);
      const double x = cap ? sp(0.99f) * head : sd + head;
      PyNode nd;
      nd.node = i;
      nd.pass = pass;
      nd.x = x;
      if (x < 0.0) {
        keep.record(nd, KeptPoint{f, -1, 0});
        E(i) = 0.0;  // above the depth origin: no spring
        continue;
      }

      int lo = 0;
      int j = 0;
      if (!bracket(s, usable, x, next, lo, j)) {
        // No resistance where the curves do not reach: this point and all
        // below (in the cap pass the whole pile, which lies deeper still).
        curves_too_short(pile);
        for (int m = pass == 1 ? 4 : i; m <= N + 4; ++m) {
          E(m) = 0.0;
          Es(m - 3) = 0.0;
          p(m - 3) = 0.0;
        }
        return;
      }
      keep.record(nd, KeptPoint{f, lo, j});
      respond(i, pass, x, f, lo, j);
    }
  }
  keep.finish(0.0);
}

// PYUSERNODE: the nodes LAYFLAG1..LAYFLAG2 of pile `pile` in layer `layer`
// (soil code 5), from the user curve set |IPYSET(pile)|.
//   Passes as in the common frame: with KPASSIVE > 0 the cap pass over the
//   layer's nodes numbered 1 and below, then every node of the layer. The
//   layer's resistance integral starts at 0 at its first node.
//   Node j: x = NODEX(pile, j), the modification factors of the pile at x;
//   in the cap pass with KPASSIVE = 1, x = 0.99 XHEADP (CAPPUPILE receives p
//   interpolated in depth). Deflection: the node's own, in the cap pass the
//   head's (node 1); y = the size of its deflection relative to the soil
//   while analysing with soil movement (node_deflection), else of its own
//   deflection, at least EPS14.
//   E(j) = the secant modulus of curve j (PMULT, YMULT of the multiplier
//   pile), or its interpolation in depth with curve lo; PUSUMLAY gains the
//   curves' last p interpolated in depth times HINC; p(j) = p_j PMULT (no
//   modification factor) opposing the relative deflection; Es(j) = E(j) x
//   the movement (sY, or its size in space) while analysing with soil
//   movement. Nodes 0 and below only add to the
//   integral.
// No ground-surface skip: PYNODE zeroes the nodes above the ground. A node
// below the deepest curve: warning 5, and that node and the layer's later
// nodes get no lateral resistance. In print mode (printed curves, curve data
// file) the routine tabulates nothing: a layer of user curves has no printed
// curve. code is not used.
void PYUSERNODE(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
                NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  const int L = layer;
  const int first = CURVARR.LAYFLAG1(pile, L);
  const int last = CURVARR.LAYFLAG2(pile, L);
  const double head = PILEARR.XHEADP(pile);
  const double h = PILESECT.HINC(iprop);
  const double eps14 = GRPSCAL.EPS14;
  const int prntpy = RUNOPTS.PRNTPY;
  const int kpassive = GRPDATA.KPASSIVE;
  const int m = prntpy == 0 ? pile : mpile;  // while analysing, the pile's own multipliers
  const double pmul = PILEARR.PMULT(m);
  const double ymul = PILEARR.YMULT(m);
  const bool moving = SOILMOVE.NMOVE > 0 || PILEARR.NSMPTS(pile) > 0;
  const bool relative = prntpy == 0 && moving;  // deflection measured from the moving soil
  const int s = std::abs(PILEARR.IPYSET(pile));
  const bool usable = usable_set(s);
  const auto& PL = USERPYC.PYUP;
  const auto& NP = USERPYC.PYUNPTS;

  if (prntpy == 0 || prntpy == 1) CURVARR.GLDEPTH(pile) = PILEARR.GROUNDREL(pile) + head;
  if (RUNOPTS.IPYPRINT != 0) return;

  // Modulus and reaction of node j (pass 1: the cap pass) from the curves lo
  // and jc that bracket its depth x; nodes above the head only give the cap
  // its p.
  const auto respond = [&](const int j, const int pass, const double x, const Factors& f, const int lo,
                           const int jc) {
    const bool cap = pass == 1 && kpassive == 1;
    const int k = pass == 1 ? 1 : std::max(j, 1);
    const RelDefl d = node_deflection({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z}, k, relative);
    const double yy = std::max(d.size, eps14);
    const double pj = curve_p(s, jc, yy);
    const double plo = lo == jc ? pj : curve_p(s, lo, yy);
    const double ej = secant(pj, yy, pmul, ymul, f);
    const double elo = lo == jc ? ej : secant(plo, yy, pmul, ymul, f);
    const double e = at_depth(s, lo, jc, x, elo, ej);
    if (cap) CURVARR.CAPPUPILE(pile) = at_depth(s, lo, jc, x, plo, pj);
    if (j <= 0) return;  // points above the pile head have no spring
    E(j) = e;
    if (relative) Es(j) = e * d.move;
    p(j) = opposing_reaction(pj * pmul, d);
  };

  // The nodes of an earlier call of the same solve (pycache.hpp): their
  // depths, factors and bracketing curves.
  PyLayerKeep keep(L);
  if (keep.replay_as(CURVARR.PUSUMLAY(pile, L), KeptPoint{}, [&](const PyNode& nd, const KeptPoint& k) {
        respond(nd.node, nd.pass, nd.x, k.f, k.lo, k.j);
      }))
    return;

  double integral = 0.0;  // running resistance integral of the layer
  for (int pass = kpassive > 0 ? 1 : 2; pass <= 2; ++pass) {
    const bool cap = pass == 1 && kpassive == 1;
    const int jend = pass == 1 ? std::min(last, 1) : last;
    // Each pass walks down from its first node, so its search starts over.
    int next = 2;
    for (int j = first; j <= jend; ++j) {
      if (j == first) {
        integral = 0.0;
        CURVARR.PUSUMLAY(pile, L) = 0.0;
      }
      double x = NODEX(pile, j);
      const Factors f = factors(pile, x);
      if (cap) x = sp(0.99f) * head;
      int lo = 0;
      int jc = 0;
      if (!bracket(s, usable, x, next, lo, jc)) {
        curves_too_short(pile);
        // No resistance where the curves do not reach: this node and the
        // layer's later ones (in the cap pass every node of the layer).
        for (int n = std::max(pass == 1 ? first : j, 1); n <= last; ++n) {
          E(n) = 0.0;
          Es(n) = 0.0;
          p(n) = 0.0;
        }
        return;
      }
      integral += at_depth(s, lo, jc, x, PL(s, lo, NP(s, lo)), PL(s, jc, NP(s, jc))) * h;
      CURVARR.PUSUMLAY(pile, L) = integral;
      // The node whose deflection is used: the head's in the cap pass; points
      // above the head have none of their own (their p serves the cap pass
      // only, their last reaction the integral).
      PyNode nd;
      nd.node = j;
      nd.pass = pass;
      nd.x = x;
      keep.record(nd, KeptPoint{f, lo, jc});
      respond(j, pass, x, f, lo, jc);
    }
  }
  keep.finish(CURVARR.PUSUMLAY(pile, L));
}

}  // namespace klova
