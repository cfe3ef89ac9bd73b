// liqsand.cpp - PYLIQSAND, the liquefied sand criterion (soil code 11).
//
// A power law p = A (B y)^C of the deflection, with coefficients that depend
// on an effective depth, scaled by a diameter factor Pd; the deflection is
// capped at 150 mm and at half the diameter, the resistance at 15 kN/m
// before the factor. The coefficients are defined in metres, millimetres
// and kilonewtons per metre: a US customary run (IUNSYS = 1) converts its
// inputs and its resistance; every other unit system is taken as SI. Static
// and cyclic loading give the same curve.
#include <algorithm>
#include <cmath>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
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

constexpr int kCurveType = 11;  // PYGENFLG of the curve data file

// Fractions of ymax of the own deflections of a printed curve.
const double kOwnFrac[17] = {sp(1.0e-4f), sp(0.02f), sp(0.04f), sp(0.08f), sp(0.1f), sp(0.15f),
                             sp(0.2f),    sp(0.25f), sp(0.3f),  sp(0.4f),  sp(0.5f), sp(0.6f),
                             sp(0.7f),    sp(0.8f),  sp(0.9f),  sp(1.0f),  sp(1.1f)};

// The curve of one node. us: IUNSYS = 1 (inch, pound), else SI (metre,
// kilonewton). b the diameter, xg the depth below the ground, g the average
// effective unit weight, layer1: the node lies in the profile's first layer.
//   zeff = xg (SI) or 0.0254 xg (US) in layer 1; g xg / 10 (SI) or
//          0.6894 g xg (US) below it (the overburden in kPa over ten)
//   zz = zeff + 1: C = 2.85 zz^-0.41, B = 2.8 zz^0.11, A = 3.0E-7 zz^6.05
//   bm = b in metres; Pd = bm / 0.3 below 0.3, else 3.81 ln(bm) + 5.6
//   pu = Pd min(15, A (150 B)^C, A (B yh)^C), yh = b / 2 in millimetres,
//        times 5.7143 in US runs (kN/m to lb/in)
struct LiquefiedSand {
  LiquefiedSand(bool us, double b, double xg, double g, bool layer1) : us(us) {
    double zeff = 0.0;
    if (us) {
      zeff = layer1 ? sp(0.0254f) * xg : sp(0.6894f) * g * xg;
    } else {
      zeff = layer1 ? xg : g * xg / 10.0;
    }
    const double zz = zeff + 1.0;
    C = sp(2.85f) * std::pow(zz, sp(-0.41f));
    B = sp(2.8f) * std::pow(zz, sp(0.11f));
    A = sp(3.0e-7f) * std::pow(zz, sp(6.05f));
    const double bm = us ? sp(0.0254f) * b : b;
    Pd = bm < sp(0.3f) ? bm / sp(0.3f) : sp(3.81f) * std::log(bm) + sp(5.6f);
    p150 = A * std::pow(150.0 * B, C);
    const double yh = us ? sp(12.7f) * b : 500.0 * b;
    const double phalf = A * std::pow(B * yh, C);
    pu = Pd * std::min({15.0, p150, phalf});
    if (us) pu = sp(5.7143f) * pu;
  }
  // p at a deflection y >= 0 (internal length): the power law at y in
  // millimetres, capped at 15 kN/m and at p150, times Pd, and at pu.
  double p(double y) const {
    const double ymm = us ? sp(25.4f) * y : 1000.0 * y;
    const double praw = A * std::pow(B * ymm, C);
    const double pcap = std::min({15.0, p150, praw});
    return us ? std::min(pu, sp(5.7143f) * Pd * pcap) : std::min(pu, Pd * pcap);
  }
  // Deflection i (1..17) of the own list of a printed curve: fractions of
  // ymax = min(150, (15 / A)^(1/C) / B) / 1000, where the power law reaches
  // 15 kN/m (metres; inches in US runs).
  double own_deflection(int i) const {
    const double ymax = std::min(150.0, std::pow(15.0 / A, 1.0 / C) / B) / 1000.0;
    const double yi = kOwnFrac[i - 1] * ymax;
    return us ? yi * 1000.0 / sp(25.4f) : yi;
  }

  bool us;
  double A = 0.0, B = 0.0, C = 0.0;  // coefficients of the power law
  double Pd = 0.0;                   // diameter factor
  double p150 = 0.0;                 // the power law at 150 mm (kN/m)
  double pu = 0.0;                   // limiting soil resistance (force / length)
};

// The node's block above its printed curve.
void print_header(const PyNode& nd, double g, double pu) {
  const auto& U = ULABELS;
  const std::string_view three = U.ULTHREE.view().substr(0, 1);
  seqio::write(ECHOFILE,
               "(/9X,'Depth below ground surface       = ',F12.3,1X,A2/9X,'Diameter                         = ',"
               "F12.3,1X,A2/9X,'Gamma Avg                        = ',F12.5,1X,A3,A1,2A2,A1/9X,"
               "'Pu                               = ',F12.3,1X,A3,A1,A2/26X,'         y, ',A2,'            p, ',A3,"
               "A1,A2/30X,'------------       -------------')",
               {CVODEPTH(nd.xg), U.ULDEPTH2.view(), CVOSECLEN(nd.b), U.ULSEC2.view(), CVOFORCE(CVOUNITWT(g)),
                U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(), U.ULPOW.view(), three, CVOFORCE(pu),
                U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(), U.ULLEN2.view(), U.ULFOROUT3.view(),
                U.ULSLASH.view(), U.ULLEN2.view()});
}

}  // namespace

// Liquefied sand springs of the nodes of pile `pile` in layer `layer`.
// Both passes of the frame: the cap pass (KPASSIVE > 0, nodes 1 and below,
// the cap width as diameter) and the layer pass; the print-mode cap filter;
// the diameter CAPWIDTH while PYEVALFLG = 1. Per node:
//   SOILCOH(x), AVGCOH(x) (their ranges only), g = AVGUNITWT(x);
//   the curve of LiquefiedSand above;
//   the deflection: |y0| / YMULT, or |y0 - ym| (not divided) while
//   analysing with soil movement; in print mode the listed deflection;
//   E = p PMULT / y / YMULT times fp / fy with a modification set, 0 at
//   y = 0; reaction p PMULT (fp) against the relative deflection.
// The layer's resistance integral PUSUMLAY(pile, layer), rebuilt in each
// pass: the trapezoid h (pu_prev + pu) / 2 for every node after the
// layer's first, and pu (XB - x) for the layer's last node when it is not
// also its first. A printed point is (y YMULT fy, p PMULT fp), in the cap
// pass too. CAPPUPILE is not written. The number of load cycles is not
// consulted (complete_cycle_count sets it before the pile loops).
// code: a range failure of SOILCOH, AVGCOH (23) or AVGUNITWT (22) is
// stored and the routine returns, leaving the later nodes untouched.
void PYLIQSAND(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
               NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  PyArgs a{iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z};
  const int L = layer;
  const int first = CURVARR.LAYFLAG1(pile, L);
  const int last = CURVARR.LAYFLAG2(pile, L);
  const bool print = pyparts::print_mode();
  const int npts = pyparts::points();
  const bool us = GRPSCAL.IUNSYS == 1;
  const double XB = SOILLAYR.XB(L);

  PyNode nd;
  nd.first = first;
  nd.m = pyparts::multiplier_pile(a);
  nd.h = pyparts::first_spacing(pile, first, PILESECT.NINC(iprop));
  const double pmul = PILEARR.PMULT(nd.m);
  const double ymul = PILEARR.YMULT(nd.m);

  // Modulus and reaction of node nd.node at its deflection, or at each point
  // of its printed curve.
  const auto respond = [&](const PyNode& nd, const LiquefiedSand& ls) {
    const int j = nd.node;
    const pyparts::Motion mv = pyparts::motion(a, j);
    E(j) = 0.0;
    for (int i = 1; i <= npts; ++i) {
      // Without soil movement the deflection is brought back to the
      // soil's scale by the y-multiplier.
      double yy = mv.d.size / ymul;
      if (print) yy = pyparts::own_list() ? ls.own_deflection(i) : pyparts::listed_deflection(i);
      if (mv.relative) yy = mv.d.size;

      const double pp = ls.p(yy);
      double EE = 0.0;
      if (yy > 0.0) {
        EE = pp * pmul / yy / ymul;
        if (nd.modset) EE = EE * nd.fp / nd.fy;
      }
      pyparts::store_node(a, j, EE, pyparts::reaction(pp, nd, mv), mv);

      if (print) {
        double yprt = 0.0;
        double pprt = 0.0;
        pyparts::printed_point(yy, pp, nd, yprt, pprt);
        if (!pyparts::store_point(i, yprt, pprt)) {
          WRBLANKS(ECHOFILE, 27);
          WRREALG(ECHOFILE, 14, 5, yprt);
          WRREALG(ECHOFILE, 20, 5, CVOFORCE(pprt));
          WREOL(ECHOFILE);
          seqio::write(PLOTFILE, "(7X,1P,2G20.8)", {yprt, pprt});
        }
      }
    }
  };

  // The springs of an earlier call of the same solve (pycache.hpp).
  PyLayerKeep keep(L);
  if (keep.replay_as(CURVARR.PUSUMLAY(pile, L), LiquefiedSand(us, 1.0, 0.0, 0.0, true), respond)) return;

  for (int pass = GRPDATA.KPASSIVE > 0 ? 1 : 2; pass <= 2; ++pass) {
    nd.pass = pass;
    const int jend = pass == 1 ? std::min(last, 1) : last;
    double integral = 0.0;  // running resistance integral of the layer
    double puprev = 0.0;    // pu of the previous node of the integral
    for (int j = first; j <= jend; ++j) {
      if (j == first) {
        integral = 0.0;
        CURVARR.PUSUMLAY(pile, L) = 0.0;
      }
      if (!pyparts::node_start(a, nd, j, kCurveType)) continue;
      const pyparts::Filter f = pyparts::cap_filter(a, nd);
      if (f == pyparts::Filter::EndPass) break;
      if (f == pyparts::Filter::Skip) continue;
      nd.b = pass == 1 || CAPOPTS.PYEVALFLG == 1 ? GRPDATA.CAPWIDTH : SECDIAM(pile, iprop, nd.s);

      int lc = 0;
      (void)SOILCOH(nd.x, lc);  // only its range matters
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
      const LiquefiedSand ls(us, nd.b, nd.xg, g, L == 1);

      if (print && CURVOPTS.CURVPHASE != 1) {
        print_header(nd, g, ls.pu);
        seqio::write_list(PLOTFILE, {nd.x});
      }

      // The layer's resistance by the trapezoid rule over the node depths,
      // and the piece from the last node down to the layer's bottom.
      if (j != first) integral += nd.h * (puprev + ls.pu) / 2.0;
      if (j == last && j != first) integral += ls.pu * (XB - nd.x);
      puprev = ls.pu;
      CURVARR.PUSUMLAY(pile, L) = integral;
      if (j <= 0) continue;  // points above the pile head only add to the integral

      keep.record(nd, ls);
      respond(nd, ls);
    }
  }
  keep.finish(CURVARR.PUSUMLAY(pile, L));
}

}  // namespace klova
