// eqdepth.cpp - equivalent depth of a layer's top in layered soil, and the
// p-y modification factors of a pile at a depth.
//
// The equivalent depth lets a deeper layer feel the soil above it: the
// criterion of layer L uses, in place of the true depth of the layer top, the
// depth z at which a pile in a uniform soil of layer L's kind would have built
// up the ultimate lateral resistance F that the layers above have built up
// (F = the sum of PUSUMLAY over the layers above). Soft and stiff clays
// integrate in closed form; stiff clay with free water, sand, API sand and
// silt step through 40 or 50 depth increments and continue on a straight
// tail beyond.
#include "soil/eqdepth.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "soil/coeflookup.hpp"

namespace klova {

namespace {

XBTAB10 table10(std::initializer_list<double> v) {
  XBTAB10 t;
  int i = 1;
  for (const double d : v) t(i++) = d;
  return t;
}

// Sand coefficient A against x/b (the sand criterion's values, held here as
// doubles of these decimals).
const XBTAB10 EQSANDAC = table10({0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.9, 0.88, 0.88});
const XBTAB10 EQSANDAS = table10({2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.9, 0.88, 0.88});

// Closed form: the integral is A z^2 + B z down to xr (times frfac, the
// cyclic factor on Fr), and grows by `slope` per unit depth beyond xr.
// Returns false when the form has no root (a zero slope beyond xr that F
// still lies beyond, or no parabola and no line).
bool closed_form(const double F, const double A, const double B, const double xr, const double slope,
                 const double frfac, double& z) {
  const double Fr = frfac * (A * xr + B) * xr;
  if (Fr < F) {
    if (!(slope > 0.0)) return false;
    z = xr + (F - Fr) / slope;  // on the straight part
    return true;
  }
  if (A != 0.0) {
    const double disc = B * B + 4.0 * A * F;
    if (disc < 0.0) return false;
    z = (std::sqrt(disc) - B) / (2.0 * A);  // root of A z^2 + B z = F
    return true;
  }
  if (B != 0.0) {
    z = F / B;
    return true;
  }
  z = 0.0;
  return F == 0.0;
}

// x over a denominator that vanishes only with its numerator: 0 then.
double ratio_or_zero(const double num, const double den) {
  return den != 0.0 ? num / den : 0.0;
}

// Position of F within step k, whose integral went from Fprev (<= F) to Fk (> F).
double within_step(const int k, const double dz, const double Fk, const double Fprev, const double F) {
  const double dF = Fk - Fprev;
  if (!(dF > 0.0)) return (k - 1) * dz;
  return k * dz - dz * (Fk - F) / dF;
}

// Stiff clay with free water: 40 steps down to zt = (11 c - 2 ca) b /
// (g b + 2.83 ca), with the factor f of As (static) or As and Ac (cyclic);
// beyond zt the resistance grows by 11 c f b per unit depth.
bool stiff_clay_water(const int& pile, const int& iprop, const double F, const double b, const double c,
                      const double ca, const double g, double& z) {
  const double gden = g * b + sp(2.83f) * ca;
  if (gden == 0.0) return false;
  const double zt = (11.0 * c - 2.0 * ca) * b / gden;
  if (!(zt > 0.0)) return false;  // no depth range to integrate over
  const double dz = zt / 40.0;
  const double gl = CURVARR.GLDEPTH(pile);
  const int ltype = GRPDATA.ILOADTYP;
  double f = 0.0;
  double Fk = 0.0;
  for (int k = 1; k <= 40; ++k) {
    const double zk = k * dz;
    const double As = ASCOEF(pile, iprop, gl + zk);
    const double Ac = ACCOEF(pile, iprop, gl + zk);
    if (ltype == 1) {
      f = sp(1.225f) * std::sqrt(As) - 0.75 * As - sp(0.411f);
    } else if (ltype == 0) {
      f = sp(0.936f) * Ac - sp(0.418f) * As;
    }
    const double Fprev = Fk;
    Fk = Fprev + dz * f * (gden * zk + 2.0 * ca * b);
    if (Fk > F) {
      z = within_step(k, dz, Fk, Fprev, F);
      return true;
    }
  }
  const double slope = 11.0 * c * f * b;
  if (!(slope > 0.0)) return false;
  z = zt + (F - Fk) / slope;
  return true;
}

// Sand (4), API sand (8) and silt (7): 50 steps down to zt = (C3 - C2) b /
// C1, where the wedge and flow resistances meet; beyond zt the tail slope S.
bool wedge_soils(const int& pile, const int& iprop, const int ksoil, const double F, const double b,
                 const double c, const double g, const double phi, const double alpha, const double beta,
                 const double K0, const double Ka, const double T, const double zn, const XBTAB10& xb,
                 double& z) {
  const double tb = std::tan(beta);
  const double ta = std::tan(alpha);
  const double tp = std::tan(phi);
  const double sb = std::sin(beta);
  const double ca = std::cos(alpha);
  const double tbp = std::tan(beta - phi);
  const double C1 = tb * (T * ta + K0 * (tp * sb * (1.0 + 1.0 / ca) - ta));
  const double C2 = T - Ka;
  const double C3 = T * T * (T + K0 * tp) - Ka;
  if (C1 == 0.0) return false;
  const double zt = (C3 - C2) * b / C1;
  if (!(zt > 0.0)) return false;
  const double dz = zt / 50.0;
  const double gl = CURVARR.GLDEPTH(pile);
  const bool stat = GRPDATA.ILOADTYP == 1;

  // Sand coefficient A at depth zk below the ground (sand and silt).
  auto sand_a = [&](const double zk) {
    const double d = gl + zk;
    return stat ? XBCOEF(pile, iprop, d, EQSANDAS, xb) : XBCOEF(pile, iprop, d, EQSANDAC, xb);
  };

  double Fk = 0.0;
  for (int k = 1; k <= 50; ++k) {
    const double zk = k * dz;
    const double r = zk / b;
    double q = 0.0;
    if (ksoil == 4) {
      // Wedge resistance of the sand criterion.
      const double bracket = K0 * zk * tp * sb / (tbp * ca) + tb / tbp * (b + zk * tb * ta) +
                             K0 * zk * tb * (tp * sb - ta) - Ka * b;
      q = sand_a(zk) * g * zk * bracket;
    } else if (ksoil == 8) {
      const double A = stat ? std::max(3.0 - sp(0.8f) * r, sp(0.9f)) : sp(0.9f);
      q = A * g * b * b * (C1 * r * r + C2 * r);
    } else {
      q = (3.0 * b + 0.5 * zk) * c + sand_a(zk) * g * b * b * (C1 * r * r + C2 * r) + g * b * zk;
    }
    const double Fprev = Fk;
    Fk = Fprev + dz * q;
    if (Fk > F) {
      z = within_step(k, dz, Fk, Fprev, F);
      return true;
    }
  }
  double S = sp(0.88f) * zn * C3 * g * b;
  if (ksoil == 7) S += 9.0 * c * b;
  if (!(S > 0.0)) return false;
  z = zt + (F - Fk) / S;
  return true;
}

}  // namespace

// Equivalent depth of the top of layer L: z with integral_0^z pu = F, the
// form by KSOIL(L) (ILOADTYP 1 static, 0 cyclic):
//   1 soft clay (and 5, 6, 9, 11, 12): xr = 6cb/(0.5c + gb), A = 0.25c +
//     0.5gb, B = 3cb; beyond xr slope 9cb; cyclic: Fr and the slope x 0.72;
//   13, 14 soft clay with J: xr = 6cb/(Jc + gb), A = 0.5Jc + 0.5gb;
//   3, 10 stiff clay without free water: xr = (9c - 3ca)b/(0.5c + gb);
//   2 stiff clay with free water, 4 sand, 8 API sand, 7 silt: stepwise.
// F <= 0 gives z = 0. Where the layer's values leave the form without a
// root (a zero diameter, a cohesion or wedge coefficient that removes the
// divisor or the tail slope), z is the true depth of the layer top below the
// ground line: such a layer feels the layers above as without the rule.
// Writes EQTOPLAY(pile, L) only.
void EQDEPTH(const int& pile, const int& layer, const int& iprop, const double& b, const double& c,
             const double& ca, const double& g, const double& phi, const double& alpha, const double& beta,
             const double& K0, const double& Ka, const double& T, const double& zn, const double& J,
             const XBTAB10& xb) {
  auto& EQTOPLAY = CURVARR.EQTOPLAY;
  const auto& PUSUMLAY = CURVARR.PUSUMLAY;
  const int L = layer;

  double F = 0.0;
  for (int i = 1; i <= L - 1; ++i) F += PUSUMLAY(pile, i);

  const int ksoil = SOILLAYR.KSOIL(L);
  const bool cyclic = GRPDATA.ILOADTYP == 0;
  const double cyc = sp(0.72f);
  double z = 0.0;
  bool ok = true;
  if (F <= 0.0) {
    z = 0.0;  // nothing above to match
  } else if (!(b > 0.0)) {
    ok = false;
  } else {
    switch (ksoil) {
      case 2:
        ok = stiff_clay_water(pile, iprop, F, b, c, ca, g, z);
        break;
      case 3:
      case 10: {
        const double xr = ratio_or_zero((9.0 * c - 3.0 * ca) * b, 0.5 * c + g * b);
        ok = closed_form(F, 0.25 * c + 0.5 * g * b, 3.0 * c * b, xr, 9.0 * c * b, 1.0, z);
        break;
      }
      case 4:
      case 7:
      case 8:
        ok = wedge_soils(pile, iprop, ksoil, F, b, c, g, phi, alpha, beta, K0, Ka, T, zn, xb, z);
        break;
      case 13:
      case 14: {
        const double xr = ratio_or_zero(6.0 * c * b, J * c + g * b);
        const double f = cyclic ? cyc : 1.0;
        ok = closed_form(F, 0.5 * J * c + 0.5 * g * b, 3.0 * c * b, xr, f * 9.0 * c * b, f, z);
        break;
      }
      default: {
        const double xr = ratio_or_zero(6.0 * c * b, 0.5 * c + g * b);
        const double f = cyclic ? cyc : 1.0;
        ok = closed_form(F, 0.25 * c + 0.5 * g * b, 3.0 * c * b, xr, f * 9.0 * c * b, f, z);
        break;
      }
    }
  }
  if (!ok || !std::isfinite(z)) {
    z = SOILLAYR.XT(L) - (PILEARR.GROUNDREL(pile) + PILEARR.XHEADP(pile));
  }
  EQTOPLAY(pile, L) = z;
}

// p- and y-factor of pile `pile` at depth x from its modification set
// iset = IRFLSET(pile): 1 and 1 without a set (iset < 1) or outside the
// set's depth range; the end point's factors at the first and last depths;
// linear between the bracketing points (the first j >= 2 with x <=
// PYMDEPTH(iset, j)) elsewhere. A set number beyond the table, or a set
// without points, acts as no set.
void PYMODFAC(const int& pile, int& iset, const double& x, double& fp, double& fy) {
  const auto& D = PYMODTAB.PYMDEPTH;
  const auto& P = PYMODTAB.PYMPFAC;
  const auto& Y = PYMODTAB.PYMYFAC;
  iset = PILEARR.IRFLSET(pile);
  fp = 1.0;
  fy = 1.0;
  if (iset < 1 || iset > PYMODTAB.PYMNPTS.ubound(1)) return;
  const int np = PYMODTAB.PYMNPTS(iset);
  if (np < 1) return;
  if (x < D(iset, 1) || x > D(iset, np)) return;
  if (x == D(iset, 1)) {
    fp = P(iset, 1);
    fy = Y(iset, 1);
    return;
  }
  if (x == D(iset, np)) {
    fp = P(iset, np);
    fy = Y(iset, np);
    return;
  }
  for (int j = 2; j <= np; ++j) {
    if (x <= D(iset, j)) {
      const double dx = x - D(iset, j - 1);
      const double dd = D(iset, j) - D(iset, j - 1);
      fp = P(iset, j - 1) + dx * (P(iset, j) - P(iset, j - 1)) / dd;
      fy = Y(iset, j - 1) + dx * (Y(iset, j) - Y(iset, j - 1)) / dd;
      return;
    }
  }
}

}  // namespace klova
