// tzbuild.cpp - the axial curves of one pile: fill_axial_section_tables, build_tz_node, build_layer_nodes,
// TZBUILD, tip_layer, tip_soil_code, bearing_factor_nq, compute_tip_state, build_tip_curve, QWBUILD.
#include "loadtransfer/tzbuild.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/inchunits.hpp"
#include "model/rangefault.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/layerboundary.hpp"
#include "soil/lookups.hpp"
#include "soil/soildefaults.hpp"

namespace klova {

namespace {

const double kTiny10 = sp(1.0e-10f);  // side friction or capacity below it counts as not given
constexpr double kTiny14 = 1.0e-14;   // e50 or capacity below it counts as zero

// Warnings of the cohesive tip curve, on the results report and then the
// runtime log.
constexpr std::string_view kWarnE50 =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE')";
constexpr std::string_view kWarnCoh =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE')";

void warn16_10(std::string_view fmt) {
  seqio::write(RESFILE, fmt);
  seqio::write(RUNLOG, fmt);
}

// Length of the pile in the depth frame: PLEN cos(batter) when depths are
// adjusted for batter, else PLEN.
double vertical_length(const int pile, const int iprop) {
  const double plen = PILESECT.PLEN(iprop);
  return ANLFLAGS.IBATADJ == 1 ? plen * std::cos(PILEARR.BATANG(pile)) : plen;
}

// Codes whose side friction follows the cohesion alone (clays, rock-like
// liquefied sand with its residual strength).
bool clay_friction(const int ksoil) {
  switch (ksoil) {
    case 1: case 2: case 3: case 10: case 11: case 13: case 14:
      return true;
    default:
      return false;
  }
}

// Driven-pile estimate of the maximum unit side friction at depth x, zb
// below the ground line (>= 0). Returns false on a lookup failure (lc set).
bool driven_estimate(const int pile, const int ksoil, const double x, double zb, double& tmax, int& lc) {
  const double gamma = AVGUNITWT(x, lc);
  if (lc != 0) return false;
  const double phi = SOILPHI(x, lc);
  if (lc != 0) return false;
  if (zb < kTiny10) zb = model_inches(1.0);  // a node at the ground line counts one inch down
  const double c = SOILCOH(x, lc);
  if (lc != 0) return false;

  // Adhesion factor from psi = c / (zb gamma). Without unit weight (a node
  // above the soil) psi takes its limit: infinite for c > 0 (alpha 0), and
  // for c <= 0 the floor 1.0E-10 that any positive unit weight gives.
  double psi = 0.0;
  if (gamma != 0.0)
    psi = std::max(c / zb / gamma, kTiny10);
  else
    psi = c > 0.0 ? std::numeric_limits<double>::infinity() : kTiny10;
  double alpha = 0.0;
  if (psi <= 1.0)
    alpha = 0.5 / std::sqrt(psi);
  else if (!std::isinf(psi))
    alpha = 0.5 / std::pow(psi, 0.25);
  // Soft clays (below 3.47 lb/in^2, in SI that stress in kN/m^2) carry their
  // full cohesion; the open system has no such rule.
  const bool us_or_si = GRPSCAL.IUNSYS == 1 || GRPSCAL.IUNSYS == 2;
  if (us_or_si && alpha < 0.5 && c < model_psi(sp(3.47f))) alpha = 1.0;

  // Sand: 0.8 gamma zb tan(phi - 5 degrees), with the batter term when
  // depths are adjusted for batter.
  const double tanp = std::tan(phi - sp(0.087f));
  double sand = sp(0.8f) * gamma * zb * tanp;
  if (ANLFLAGS.IBATADJ == 1) {
    const double th = PILEARR.BATANG(pile);
    sand = sp(0.8f) * gamma * zb * tanp * std::cos(th) + gamma * zb * tanp * std::sin(th);
  }
  if (clay_friction(ksoil)) {
    tmax = alpha * c;
  } else if (ksoil == 6 || ksoil == 9) {
    tmax = sp(0.1f) * c;
  } else if (ksoil == 4 || ksoil == 8) {
    tmax = sand;
  } else if (ksoil == 7) {
    tmax = sp(0.8f) * gamma * zb * tanp + alpha * c;
  }
  // 5 (user curves) and 12 (elastic subgrade): no estimate.
  return true;
}

// Drilled-shaft estimate at depth x, zb below the ground line, x1 the depth
// of node 1 of the set. Returns false on a lookup failure (lc set).
bool drilled_estimate(const int ksoil, const double x, const double x1, const double zb, double& tmax, int& lc) {
  if (ksoil == 5 || ksoil == 12) return true;  // no estimate
  const double c = SOILCOH(x, lc);
  if (lc != 0) return false;
  const double gamma = AVGUNITWT(x, lc);
  if (lc != 0) return false;
  // Depth below the head in feet.
  const double zmin = sp(1.0e-7f);
  double z = zmin;
  if (GRPSCAL.IUNSYS == 1) z = std::max((x - x1) / 12.0, zmin);
  if (GRPSCAL.IUNSYS == 2) z = std::max((x - x1) / sp(0.3048f), zmin);
  const double beta = std::clamp(sp(1.5f) - sp(0.135f) * std::sqrt(z), sp(0.25f), sp(1.2f));
  if (clay_friction(ksoil)) {
    tmax = sp(0.55f) * c;
  } else if (ksoil == 6 || ksoil == 9) {
    tmax = sp(0.1f) * c;
  } else if (ksoil == 4 || ksoil == 8) {
    tmax = gamma * zb * beta;
  } else if (ksoil == 7) {
    tmax = sp(0.55f) * c + gamma * zb * beta;
  }
  return true;
}

// What the per-node steps 1 to 5 find at one node.
struct NodeVal {
  double tmax = 0.0;    // maximum unit side friction
  double phi = 0.0;     // friction angle (degrees), when has_phi
  bool has_phi = false; // the node lies in the soil and its angle was looked up
};

// Steps 1 to 5 of a node (see build_tz_node). ksoil in/out. Returns false on a
// lookup failure (lc set; v.tmax holds what step 1 returned).
bool node_values(const int pile, const int ptype, const int k, const double x, const double x1, int& ksoil,
                 const int kfix, NodeVal& v, int& lc) {
  const double zb = x - PILEARR.GROUNDREL(pile) - PILEARR.XHEADP(pile);
  // 1. Input side friction.
  const double tmax = SOILFMAX(x, lc);
  v.tmax = tmax;
  if (lc != 0) return false;
  // 2.-3. Above the ground line or outside the layers: no friction.
  if (zb < 0.0) ksoil = 0;
  if (ksoil == 0) {
    v.tmax = 0.0;
    return true;
  }
  // 4. Estimates when the input gives none.
  if (v.tmax < kTiny10 && ptype == 1 && !driven_estimate(pile, ksoil, x, zb, v.tmax, lc)) return false;
  if (v.tmax < kTiny10 && ptype == 2 && !drilled_estimate(ksoil, x, x1, zb, v.tmax, lc)) return false;
  // 5. The head node and the node below it carry a token friction only.
  if (kfix == 1 && (k == 1 || k == 2)) v.tmax = sp(1.0e-6f);
  const double bphi = SOILBPHI(x, lc);
  if (lc != 0) return false;
  v.phi = bphi * 180.0 / sp(3.1416f);
  v.has_phi = true;
  return true;
}

// Depths and soil codes of the layer nodes (see build_layer_nodes); returns the count.
int layer_nodes(const int pile, AxNodeReal& depth, AxNodeInt& code) {
  const auto& XT = SOILLAYR.XT;
  const auto& XB = SOILLAYR.XB;
  const auto& KSOIL = SOILLAYR.KSOIL;
  const int nl = SOILLAYR.NLAYER;
  const double g = PILEARR.XHEADP(pile) + PILEARR.GROUNDREL(pile);
  const double e = GRPSCAL.IUNSYS == 2 ? sp(0.00254f) : sp(0.1f);
  const int k1 = nl >= 1 ? KSOIL(1) : 0;
  depth(1) = g;
  depth(2) = g;
  code(1) = k1;
  code(2) = k1;
  int m = 2;
  for (int i = 1; i <= nl; ++i) {
    const double top = i == 1 ? g : XT(i);
    const double bot = XB(i);
    const double xs[3] = {top + e, (top + e + bot) / 2.0, bot - e};
    for (double xv : xs) {
      ++m;
      depth(m) = xv;
      code(m) = KSOIL(i);
    }
  }
  return m;
}

// Default tip movements, inches.
constexpr float kQwDefault[NTZPT] = {0.0f, 0.0001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.2f, 0.4f, 0.8f, 5.0f};

// The ratio tables of the tip curves.
constexpr float kWdUser[NTZPT] = {0.0f, 0.002f, 0.013f, 0.042f, 0.073f, 0.1f, 0.12f, 0.15f, 0.18f, 0.2f};
constexpr float kQqUser[NTZPT] = {0.0f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kWdDrilled[NTZPT] = {0.0f, 0.005f, 0.01f, 0.015f, 0.025f, 0.03f, 0.04f, 0.05f, 0.07f, 0.1f};
constexpr float kQqDrilledClay[NTZPT] = {0.0f, 0.395f, 0.56f, 0.7f, 0.865f, 0.9f, 0.95f, 0.97f, 0.98f, 0.99f};
constexpr float kQqDrilledSand[NTZPT] = {0.0f, 0.175f, 0.345f, 0.485f, 0.65f, 0.73f, 0.88f, 1.015f, 1.195f, 1.46f};

// Cohesive tip of a driven pile or the tip rows that go with it.
bool cohesive_curve(const int ksoil) {
  switch (ksoil) {
    case 0: case 1: case 2: case 3: case 6: case 10: case 13: case 14:
      return true;
    default:
      return false;
  }
}

// Cohesive tip capacity rule (steps 7 and 9): codes 0 to 3, 10, 13, 14.
bool cohesive_capacity(const int ksoil) {
  switch (ksoil) {
    case 0: case 1: case 2: case 3: case 10: case 13: case 14:
      return true;
    default:
      return false;
  }
}

// q = r(i) Q at w = wd(i) D.
void ratio_curve(const float* wd, const float* qq, const double D, const double Q, QwTable& QWLOAD,
                 QwTable& QWDISP) {
  for (int i = 1; i <= NTZPT; ++i) {
    QWDISP(i) = sp(wd[i - 1]) * D;
    QWLOAD(i) = sp(qq[i - 1]) * Q;
  }
}

}  // namespace

void fill_axial_section_tables(const int& iprop, AxSecTable& AXSECEA, AxSecTable& AXSECZ,
                               AxSecTable& AXSECPER, AxSecTable& AXSECDIA) {
  const auto& S = PILESECT;
  const int m = std::min(S.NSECT(iprop), MAXSSLOT - 1);
  for (int j = 1; j <= m; ++j) {
    AXSECEA(2 * j - 1) = S.AREATOP(iprop, j) * S.EMODTOP(iprop, j);
    AXSECEA(2 * j) = S.AREABOT(iprop, j) * S.EMODBOT(iprop, j);
    AXSECPER(2 * j - 1) = S.PERIMTOP(iprop, j);
    AXSECPER(2 * j) = S.PERIMBOT(iprop, j);
    AXSECDIA(2 * j - 1) = S.DIAMTOP(iprop, j);
    AXSECDIA(2 * j) = S.DIAMBOT(iprop, j);
    AXSECZ(2 * j - 1) = j == 1 ? 0.0 : S.XBOT(iprop, j - 1);
    AXSECZ(2 * j) = S.XBOT(iprop, j);
  }
}

void build_tz_node(const int& pile, const int& iprop, const int& k, const double& x, const double& x1,
                   int& ksoil, const int& kfix, const double& D, TzTable& TZLOAD, TzTable& TZDISP,
                   AxNodeReal& TZMAX, AxNodeReal& TZPHI, AxNodeInt& TZNPTS, int& code) {
  const int ptype = PILESECT.IPTYPE(iprop);
  NodeVal v;
  int lc = 0;
  const bool ok = node_values(pile, ptype, k, x, x1, ksoil, kfix, v, lc);
  TZMAX(k) = v.tmax;
  if (!ok) {
    set_code_atomic(code, lc);
    return;
  }
  if (v.has_phi) TZPHI(k) = v.phi;  // a node above the ground line keeps its angle
  // 6. The node's curve.
  TZNPTS(k) = NTZPT;
  shape_tz_node(k, ptype, ksoil, D, TZLOAD, TZDISP, TZMAX, TZPHI);
}

void build_layer_nodes(const int& pile, const int& iprop, int& code, TzTable& TZLOAD, TzTable& TZDISP,
                       AxNodeReal& TZMAX, AxNodeReal& TZPHI, AxNodeInt& TZNPTS, AxNodeReal& AXNODEZ,
                       int& nnodes) {
  AxNodeInt kcode;
  nnodes = layer_nodes(pile, AXNODEZ, kcode);
  const double D = PILESECT.DIAMTOP(iprop, 1);
  const double g = AXNODEZ(1);
  for (int k = 1; k <= nnodes; ++k) {
    int lc = 0;
    build_tz_node(pile, iprop, k, AXNODEZ(k), g, kcode(k), 1, D, TZLOAD, TZDISP, TZMAX, TZPHI, TZNPTS, lc);
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
  }
}

void TZBUILD(const int& pile, const int& iprop, const double& /*disp*/, int& code, TzTable& TZLOAD, TzTable& TZDISP,
             AxNodeReal& TZMAX, AxNodeReal& TZPHI, AxSecTable& AXSECEA, AxSecTable& AXSECZ, AxSecTable& AXSECPER,
             AxSecTable& AXSECDIA, AxNodeInt& TZNPTS, AxNodeReal& AXNODEZ) {
  fill_axial_section_tables(iprop, AXSECEA, AXSECZ, AXSECPER, AXSECDIA);
  const int ptype = PILESECT.IPTYPE(iprop);

  // The layer nodes of the generation listing: only their lookups matter
  // here (a depth beyond an input curve ends the call), so their values are
  // computed and dropped.
  {
    AxNodeReal depth;
    AxNodeInt kcode;
    const int m = layer_nodes(pile, depth, kcode);
    for (int k = 1; k <= m; ++k) {
      NodeVal v;
      int lc = 0;
      if (!node_values(pile, ptype, k, depth(k), depth(1), kcode(k), 1, v, lc)) {
        set_code_atomic(code, lc);
        return;
      }
    }
  }

  // The pile nodes, evenly spaced in depth from the head.
  const int n = PILESECT.NINC(iprop);
  const double dz = vertical_length(pile, iprop) / n;
  AXNODEZ(1) = PILEARR.XHEADP(pile);
  for (int k = 1; k <= n; ++k) AXNODEZ(k + 1) = AXNODEZ(k) + dz;

  const double D = PILESECT.DIAMTOP(iprop, 1);
  for (int k = 1; k <= n + 1; ++k) {
    int ksoil = SOILCODE(AXNODEZ(k));
    int lc = 0;
    build_tz_node(pile, iprop, k, AXNODEZ(k), AXNODEZ(1), ksoil, 1, D, TZLOAD, TZDISP, TZMAX, TZPHI, TZNPTS,
                  lc);
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
  }
}

int tip_layer(const double& xtipin) {
  const double xtip = snap_to_layer_boundary(xtipin);
  const auto& XB = SOILLAYR.XB;
  const int nl = SOILLAYR.NLAYER;
  if (nl < 1) return 0;
  if (xtip < XB(1)) return 1;
  for (int i = 2; i <= nl; ++i) {
    if (XB(i) > xtip) return i;
  }
  return nl;
}

int tip_soil_code(const double& xtip) {
  const int layer = tip_layer(xtip);
  return layer >= 1 ? SOILLAYR.KSOIL(layer) : 0;
}

double bearing_factor_nq(const double& phi) {
  const double d = sp(57.296f) * phi;
  if (d <= 20.0) return 8.0;
  if (d <= 25.0) return 8.0 + 4.0 * (d - 20.0) / 5.0;
  if (d <= 30.0) return 12.0 + 8.0 * (d - 25.0) / 5.0;
  if (d <= 35.0) return 20.0 + 20.0 * (d - 30.0) / 5.0;
  if (d <= 40.0) return 40.0 + 10.0 * (d - 35.0) / 5.0;
  return 50.0;
}

void compute_tip_state(const int& pile, const int& iprop, const double& disp, int& code, QwTip& tip) {
  const int m = PILESECT.NSECT(iprop);
  // 1. A pulled pile has practically no tip area: 1E-4 in^2 in the model's
  //    units.
  tip.atip = disp >= 0.0 && m >= 1 ? PILESECT.AREABOT(iprop, m) : model_square_inches(sp(1.0e-4f));
  // 2. Tip depth and embedded length.
  const double lv = vertical_length(pile, iprop);
  tip.xtip = PILEARR.XHEADP(pile) + lv;
  tip.le = lv - PILEARR.GROUNDREL(pile);
  // 3. Tip soil code.
  tip.ksoil = tip_soil_code(tip.xtip);
  // 4. Strain at 50 percent stress, with the default of the soil code.
  int lc = 0;
  tip.e50 = SOILE50(tip.xtip);
  tip.c = SOILCOH(tip.xtip, lc);
  if (lc != 0) {
    set_code_atomic(code, lc);
    return;
  }
  if (tip.e50 <= 0.0) EPS50CODE(tip.c, tip.e50, tip.ksoil, GRPSCAL.IUNSYS);
  // 5. Input tip resistance and friction angle.
  tip.qmax = SOILTIPMAX(tip.xtip, lc);
  if (lc != 0) {
    set_code_atomic(code, lc);
    return;
  }
  tip.Q = tip.qmax * tip.atip;
  tip.phi = SOILPHI(tip.xtip, lc);
  if (lc != 0) {
    set_code_atomic(code, lc);
    return;
  }
  // 6. Cohesion without friction makes the tip cohesive.
  if (tip.c > sp(0.1f) && tip.phi < sp(1.0e-4f)) tip.ksoil = 3;

  const double A = tip.atip;
  if (cohesive_capacity(tip.ksoil)) {
    // 7. Nine times the cohesion over the tip area.
    if (tip.Q < kTiny10) tip.Q = 9.0 * tip.c * A;
  } else {
    // 8. Bearing capacity from the friction angle.
    const double nq = bearing_factor_nq(tip.phi);
    const double gamma = AVGUNITWT(tip.xtip, lc);
    if (lc != 0) {
      set_code_atomic(code, lc);
      return;
    }
    if (tip.Q < kTiny10) {
      const int ptype = PILESECT.IPTYPE(iprop);
      const int us = GRPSCAL.IUNSYS;
      if (ptype == 1) {
        tip.Q = nq * tip.le * A * gamma;
      } else if (ptype == 2) {
        if (tip.phi < sp(0.5236f)) {
          tip.Q = sp(0.1f);
        } else if (tip.phi < sp(0.628f)) {
          if (us == 1) tip.Q = sp(222.2f) * A;
          if (us == 2) tip.Q = sp(1530.0f) * A;
        } else {
          if (us == 1) tip.Q = sp(555.56f) * A;
          if (us == 2) tip.Q = sp(3830.0f) * A;
        }
      }
    }
  }
  // 9. Rock-like and user-curve tips: the input resistance, else 9 c A.
  switch (tip.ksoil) {
    case 5: case 6: case 9: case 11:
      tip.Q = tip.qmax * A;
      if (tip.Q < kTiny10) tip.Q = 9.0 * tip.c * A;
      break;
    default:
      break;
  }
}

void build_tip_curve(const int& pile, const int& ptype, const QwTip& tip, const double& D, const double& dtip,
                     const double& phitip, QwTable& QWLOAD, QwTable& QWDISP, int& code) {
  // 10. Default movements (metres in SI).
  const double wscale = GRPSCAL.IUNSYS == 2 ? sp(0.0254f) : 1.0;
  for (int i = 1; i <= NTZPT; ++i) QWDISP(i) = sp(kQwDefault[i - 1]) * wscale;

  const double Q = tip.Q;
  const int ks = tip.ksoil;
  QWLOAD(1) = 0.0;
  if (ptype == 2) {
    // 11. Drilled shafts: w/D tables; a user-curve tip takes the cohesive row.
    if (cohesive_curve(ks) || ks == 5)
      ratio_curve(kWdDrilled, kQqDrilledClay, D, Q, QWLOAD, QWDISP);
    else
      ratio_curve(kWdDrilled, kQqDrilledSand, D, Q, QWLOAD, QWDISP);
    return;
  }
  if (ptype != 1) return;  // no curve beyond q = 0 at point 1

  if (ks == 5) {
    ratio_curve(kWdUser, kQqUser, D, Q, QWLOAD, QWDISP);
    return;
  }
  if (cohesive_curve(ks)) {
    // Cohesive tip: q = a sqrt(w), reaching Q at w_max = 8 dtip e50.
    if (std::fabs(tip.e50) < kTiny14) {
      warn16_10(kWarnE50);
      set_code_atomic(code, 32);
      return;
    }
    if (std::fabs(Q) < kTiny14) {
      warn16_10(kWarnCoh);
      note_stop_place({33, pile, 0, tip_layer(tip.xtip), tip.xtip});
      set_code_atomic(code, 33);
      return;
    }
    const double r = 2.0 * dtip * tip.e50;
    double a = 0.0;
    double wmax = 0.0;
    if (r > 0.0) {
      a = 0.5 * Q / std::sqrt(r);
      wmax = (Q / a) * (Q / a);
    }
    QWDISP(1) = 0.0;
    for (int i = 2; i <= 8; ++i) {
      const double w = (i - 1) * wmax / 8.0;
      QWDISP(i) = w;
      // The limit of a vanishing tip diameter (refused when the model is
      // prepared, kept finite here): the load steps up at once.
      QWLOAD(i) = r > 0.0 ? a * std::sqrt(w) : Q * std::sqrt((i - 1) / 8.0);
    }
    QWDISP(9) = wmax;
    QWLOAD(9) = Q;
    QWDISP(10) = 10.0 * wmax;
    QWLOAD(10) = Q;
    return;
  }
  // Sand-like tip: q = Q (w / wc)^e at the default movements, not capped.
  const double wc = sp(0.05f) * D;
  double e = sp(0.25f);
  if (phitip <= 31.0) {
    e = 0.5;
  } else if (phitip <= 38.0) {
    e = sp(0.333f);
  }
  for (int i = 2; i <= NTZPT; ++i) {
    // wc = 0 (no diameter) is refused when the model is prepared.
    QWLOAD(i) = wc > 0.0 ? Q * std::pow(QWDISP(i) / wc, e) : Q;
  }
}

void QWBUILD(const int& pile, const int& iprop, const double& disp, int& code, TzTable& /*TZLOAD*/,
             TzTable& /*TZDISP*/, AxNodeReal& /*TZMAX*/, AxNodeReal& TZPHI, AxSecTable& AXSECEA, AxSecTable& AXSECZ,
             AxSecTable& AXSECPER, AxSecTable& AXSECDIA, AxNodeReal& /*AXNODEZ*/, QwTable& QWLOAD,
             QwTable& QWDISP) {
  fill_axial_section_tables(iprop, AXSECEA, AXSECZ, AXSECPER, AXSECDIA);
  QwTip tip;
  int lc = 0;
  compute_tip_state(pile, iprop, disp, lc, tip);
  if (lc != 0) {
    set_code_atomic(code, lc);
    return;
  }
  const int m = PILESECT.NSECT(iprop);
  const double D = PILESECT.DIAMTOP(iprop, 1);
  const double dtip = m >= 1 ? PILESECT.DIAMTOP(iprop, m) : 0.0;
  const int n = PILESECT.NINC(iprop);
  build_tip_curve(pile, PILESECT.IPTYPE(iprop), tip, D, dtip, TZPHI(n + 1), QWLOAD, QWDISP, lc);
  if (lc != 0) set_code_atomic(code, lc);
}

}  // namespace klova
