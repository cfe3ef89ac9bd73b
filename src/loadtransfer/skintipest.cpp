// skintipest.cpp - SKINTIPEST, the side-friction and tip-resistance
// estimates of one depth.
#include "loadtransfer/skintipest.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/sp.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/inchunits.hpp"
#include "model/sectsoil.hpp"
#include "soil/lookups.hpp"

namespace klova {

namespace {

// Thresholds and factors of the rules, single-precision values widened.
const double EPS10 = sp(1.0e-10f);  // an input value below it counts as not given
const double EPS7 = sp(1.0e-7f);    // smallest depth of the beta rule (ft)
const double EPS4 = sp(1.0e-4f);    // a friction angle below it counts as none
const double PHIOFF = sp(0.087f);   // interface angle offset of the sand rule (rad)

// Adhesion factor of a cohesive soil under a driven pile at depth zb (>= the
// 1e-10 floor) with cohesion c and average unit weight g:
// psi = max(1e-10, c / zb / g); alpha = 0.5 / psi^0.25 for psi > 1, else
// 0.5 / sqrt(psi); a soft soil (alpha < 0.5, c < 3.47 psi, in SI that stress
// in kPa, 23.925) takes 1; the open system has no such rule.
// A weightless soil (g = 0, above the soil or an all-zero profile) is the
// limit g -> 0: psi grows without bound for c > 0 (alpha -> 0), while c = 0
// keeps the 1e-10 floor.
double adhesion(const double c, const double zb, const double g) {
  double psi = 0.0;
  if (g != 0.0) {
    psi = std::max(EPS10, c / zb / g);
  } else {
    psi = c > 0.0 ? std::numeric_limits<double>::infinity() : EPS10;
  }
  double alpha = psi > 1.0 ? 0.5 / std::pow(psi, 0.25) : 0.5 / std::sqrt(psi);
  const int iu = GRPSCAL.IUNSYS;
  if ((iu == 1 || iu == 2) && alpha < 0.5 && c < model_psi(sp(3.47f))) alpha = 1.0;
  return alpha;
}

// Beta factor of cohesionless soil under a drilled shaft at the depth zft
// (feet): 1.5 - 0.135 sqrt(max(1e-7, zft)), at most 1.2, at least 0.25.
double beta_factor(const double zft) {
  double beta = 1.5 - sp(0.135f) * std::sqrt(std::max(EPS7, zft));
  beta = std::min(beta, sp(1.2f));
  return std::max(beta, 0.25);
}

// Depth zb (length) in feet for the beta rule: /12 (US), /0.3048 (SI), 0 in
// the open system (beta 1.2).
double depth_ft(const double zb) {
  if (GRPSCAL.IUNSYS == 1) return zb / 12.0;
  if (GRPSCAL.IUNSYS == 2) return zb / sp(0.3048f);
  return 0.0;
}

// Limit tip resistance of a drilled shaft in sand by the friction angle phi
// (rad): 0.1 below 30 degrees, 222.2 psi / 1530 kPa up to 36 degrees,
// 555.56 psi / 3830 kPa beyond; the open system keeps q from 30 degrees.
double drilled_tip_limit(const double phi, const double q) {
  if (phi < sp(0.5236f)) return sp(0.1f);
  const int iu = GRPSCAL.IUNSYS;
  const bool mid = phi < sp(0.628f);
  if (iu == 1) return mid ? sp(222.2f) : sp(555.56f);
  if (iu == 2) return mid ? 1530.0 : 3830.0;
  return q;
}

// Codes whose side friction follows the alpha rule (clays and the codes the
// rules treat as clays).
bool alpha_code(const int k) {
  return k < 4 || k == 10 || k == 11 || k == 13 || k == 14;
}

}  // namespace

void SKINTIPEST(const int& code, const double& z, int& sideflag, double& fside_p, double& fside_s,
                int& tipflag, double& qtip_p, double& qtip_s, int& runcode) {
  sideflag = 0;
  tipflag = 0;
  fside_p = fside_s = qtip_p = qtip_s = 0.0;
  double zb = z - SOILLAYR.XT(1);  // depth below the soil surface

  // ---- Side friction.
  const double fmax = SOILFMAX(z, runcode);
  if (runcode != 0) return;
  if (fmax < EPS10) {
    sideflag = 1;
    const double g = AVGUNITWT(z, runcode);
    if (runcode != 0) return;
    const double phi = SOILPHI(z, runcode);
    if (runcode != 0) return;
    if (zb < EPS10) zb = model_inches(1.0);  // one inch down; kept for the tip step too
    const double c = SOILCOH(z, runcode);
    if (runcode != 0) return;

    const double alpha = adhesion(c, zb, g);
    const double beta = beta_factor(depth_ft(zb));
    const double sand = sp(0.8f) * g * zb * std::tan(phi - PHIOFF);  // 0.8 g zb tan(phi - 0.087)
    if (alpha_code(code)) {
      fside_p = alpha * c;
      fside_s = sp(0.55f) * c;
    } else if (code == 6 || code == 9) {
      fside_p = fside_s = sp(0.1f) * c;
    } else if (code == 4 || code == 8) {
      fside_p = sand;
      fside_s = beta * g * zb;
    } else if (code == 7) {
      fside_p = sand + alpha * c;
      fside_s = sp(0.55f) * c + beta * g * zb;
    } else {
      // 5, 12 and codes without a rule: the input value as read.
      fside_p = fside_s = fmax;
    }
  }

  // ---- Tip resistance (the lookups' codes are tested where the rules say).
  const double qmax = SOILTIPMAX(z, runcode);
  if (qmax >= EPS10) return;
  const double c = SOILCOH(z, runcode);
  const double phi0 = SOILPHI(z, runcode);
  int k = code;
  if (c > sp(0.1f) && phi0 < EPS4) k = 3;  // a cohesive soil without friction is a clay

  if (k < 4 || k == 10 || k == 13 || k == 14 || k == 5 || k == 6 || k == 9 || k == 11) {
    qtip_p = qtip_s = 9.0 * c;
  } else if (k == 4 || k == 7 || k == 8) {
    const double phi = SOILPHI(z, runcode);
    if (runcode != 0) return;
    (void)SOILPHI(z, runcode);  // the degrees of the bearing factor: the same lookup again
    if (runcode != 0) return;
    const double nq = bearing_factor_nq(phi);
    const double g = AVGUNITWT(z, runcode);
    if (runcode != 0) return;
    const double q = g * zb * nq;
    const double qlim = drilled_tip_limit(phi, q);
    if (k == 7) {
      qtip_p = q + 9.0 * c;
      qtip_s = 9.0 * c + qlim;
    } else {
      qtip_p = q;
      qtip_s = qlim;
    }
  }
  tipflag = 1;  // also for a code without a rule (values 0)
}

}  // namespace klova
