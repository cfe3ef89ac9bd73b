// axsolve.cpp - the axial load-transfer solution: perimeter_and_rigidity_at, first_node_below,
// unit_transfer_at, tip_load_at, march_load_transfer, AXSOLVE.
#include "loadtransfer/axsolve.hpp"

#include <algorithm>
#include <cmath>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/inchunits.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// Linear value at u between (u0, v0) and (u1, v1); v1 where the two points
// coincide.
double linear(const double u, const double u0, const double u1, const double v0, const double v1) {
  const double width = u1 - u0;
  if (width == 0.0) return v1;
  return v0 + (u - u0) * (v1 - v0) / width;
}

// t on the curve of node `node` at the movement z.
double tz_on_node(const int node, const double z, const TzTable& TZLOAD, const TzTable& TZDISP,
                  const AxNodeInt& TZNPTS) {
  const int np = std::min(TZNPTS(node), MAXTZPT);
  if (np < 1) return 0.0;
  for (int i = 1; i <= np; ++i) {
    const double zi = TZDISP(i, node);
    if (zi >= z) {
      if (i == 1 || zi == z) return TZLOAD(i, node);
      return linear(z, TZDISP(i - 1, node), zi, TZLOAD(i - 1, node), TZLOAD(i, node));
    }
  }
  return TZLOAD(np, node);  // beyond the last point: the last value holds
}

}  // namespace

void perimeter_and_rigidity_at(const double& s, const int& m, const AxSecTable& AXSECZ,
                               const AxSecTable& AXSECPER, const AxSecTable& AXSECEA, double& p, double& EA) {
  if (m < 1) {
    p = 0.0;
    EA = 0.0;
    return;
  }
  const int last = 2 * std::min(m, MAXAXSEC / 2);
  for (int e = 2; e <= last; ++e) {
    if (AXSECZ(e) >= s) {
      p = linear(s, AXSECZ(e - 1), AXSECZ(e), AXSECPER(e - 1), AXSECPER(e));
      EA = linear(s, AXSECZ(e - 1), AXSECZ(e), AXSECEA(e - 1), AXSECEA(e));
      return;
    }
  }
  // Below the last section (it ends above the tip): its bottom values hold.
  p = AXSECPER(last);
  EA = AXSECEA(last);
}

int first_node_below(const double& x, const int& nn, const AxNodeReal& AXNODEZ, const double& dz) {
  // Estimate from the even spacing: node i lies near AXNODEZ(1) + (i-1) dz.
  int j = 1;
  if (dz > 0.0) {
    const double guess = (x - AXNODEZ(1)) / dz + 2.0;
    if (std::isfinite(guess)) j = static_cast<int>(std::clamp(std::floor(guess), 1.0, static_cast<double>(nn + 1)));
  }
  // Correct against the accumulated depths, which may differ from the
  // estimate in their last bits.
  while (j > 1 && AXNODEZ(j - 1) > x) --j;
  while (j <= nn && AXNODEZ(j) <= x) ++j;
  return j;
}

double unit_transfer_at(const double& x, const double& z, const int& nn, const double& dz,
                        const TzTable& TZLOAD, const TzTable& TZDISP, const AxNodeInt& TZNPTS,
                        const AxNodeReal& AXNODEZ) {
  const int j = first_node_below(x, nn, AXNODEZ, dz);
  if (j <= 1) return tz_on_node(1, z, TZLOAD, TZDISP, TZNPTS);
  if (j > nn) return tz_on_node(nn, z, TZLOAD, TZDISP, TZNPTS);
  const int a = j - 1;
  if (AXNODEZ(a) == x) return tz_on_node(a, z, TZLOAD, TZDISP, TZNPTS);
  const double ta = tz_on_node(a, z, TZLOAD, TZDISP, TZNPTS);
  const double tb = tz_on_node(j, z, TZLOAD, TZDISP, TZNPTS);
  return linear(x, AXNODEZ(a), AXNODEZ(j), ta, tb);
}

double tip_load_at(const double& w, const QwTable& QWLOAD, const QwTable& QWDISP) {
  int i = NTZPT;  // past the last point: the last segment extended
  for (int q = 1; q <= NTZPT; ++q) {
    if (QWDISP(q) >= w) {
      i = q;
      break;
    }
  }
  if (i == 1) return 0.0;
  return linear(w, QWDISP(i - 1), QWDISP(i), QWLOAD(i - 1), QWLOAD(i));
}

void march_load_transfer(const int& pile, const int& iprop, const double& w, const TzTable& TZLOAD,
                         const TzTable& TZDISP, const AxNodeInt& TZNPTS, const AxNodeReal& AXNODEZ,
                         const AxSecTable& AXSECEA, const AxSecTable& AXSECZ, const AxSecTable& AXSECPER,
                         const QwTable& QWLOAD, const QwTable& QWDISP, AxProfile& dprof, AxProfile& fprof,
                         double& T, int& nstall) {
  const int n = PILESECT.NINC(iprop);
  const int m = PILESECT.NSECT(iprop);
  const double L = PILESECT.PLEN(iprop);
  const double Lv = ANLFLAGS.IBATADJ == 1 ? L * std::cos(PILEARR.BATANG(pile)) : L;
  const double ds = L / n;
  const double dz = Lv / n;
  const double head = PILEARR.XHEADP(pile);
  // Movement tolerance of a segment: 1E-4 inch in the model's length unit,
  // so a model gives the same curve in US and SI units.
  const double tol = model_inches(sp(1.0e-4f));
  const int nn = n + 1;
  // A pulled tip runs on |w|; every stored value is negated.
  const double sign = w < 0.0 ? -1.0 : 1.0;
  const double wa = std::fabs(w);
  nstall = 0;

  // Tip.
  double Mb = wa;
  double Pb = tip_load_at(wa, QWLOAD, QWDISP);
  dprof(n + 4) = sign * Mb;
  fprof(n + 4) = sign * Pb;

  for (int k = 1; k <= n; ++k) {
    const double x = head + Lv - (k - 0.5) * dz;
    const double s = L - (k - 0.5) * ds;
    double p = 0.0;
    double EA = 0.0;
    perimeter_and_rigidity_at(s, m, AXSECZ, AXSECPER, AXSECEA, p, EA);
    const double flex = EA > 0.0 ? ds / EA : 0.0;  // shortening per unit force; rigid without EA

    double z = Mb;
    double Pt = Pb;
    double Mt = Mb;
    for (int rep = 1;; ++rep) {
      const double t = unit_transfer_at(x, z, nn, dz, TZLOAD, TZDISP, TZNPTS, AXNODEZ);
      const double dP = t * ds * p;
      Pt = Pb + dP;
      Mt = Mb + (Pb + dP / 2.0) * flex;
      const double zn = Mb + (Pb + (Pb + Pt) / 2.0) * (flex / 4.0);  // movement a quarter segment up
      if (std::fabs(zn - z) <= tol) break;
      if (rep >= AXMAXREP) {
        ++nstall;  // no fixed point within the bound: keep the last pass
        break;
      }
      z = zn;
    }
    dprof(n + 4 - k) = sign * Mt;
    fprof(n + 4 - k) = sign * Pt;
    Mb = Mt;
    Pb = Pt;
  }
  T = sign * Mb;
}

void AXSOLVE(const int& pile, const int& iprop, const double& d, int& /*code*/, const int& /*npts*/,
             AxProfile& dprof, AxProfile& fprof, const TzTable& TZLOAD, const TzTable& TZDISP,
             const AxNodeReal& /*TZMAX*/, const AxNodeReal& /*TZPHI*/, const AxSecTable& AXSECEA,
             const AxSecTable& AXSECZ, const AxSecTable& AXSECPER, const AxSecTable& /*AXSECDIA*/,
             const AxNodeInt& TZNPTS, const AxNodeReal& AXNODEZ, const QwTable& QWLOAD, const QwTable& QWDISP) {
  // The start tables of the pile's generated curve.
  const int c = PILEARR.ILSUSER(pile);
  const auto& TMOVE = AXGENCURV.AXGENWK2;  // head movement
  const auto& WMOVE = AXGENCURV.AXGENWK3;  // tip movement
  if (c >= 0 || -c > TMOVE.ubound(1)) return;
  const int kc = -c;
  auto TM = [&](int r) { return TMOVE(kc, r); };
  auto TW = [&](int r) { return WMOVE(kc, r); };

  // Starting tip movement and bracket.
  bool outside = false;
  double w = 0.0;
  double Tlo = 0.0, Thi = 0.0, Wlo = 0.0, Whi = 0.0;
  if (d < TM(1)) {
    w = TW(1);
    outside = true;
  } else if (d > TM(AXNROWS)) {
    w = TW(AXNROWS);
    outside = true;
  } else {
    int j = AXNROWS;  // d equal to the last head movement: the last row pair
    for (int r = 2; r <= AXNROWS; ++r) {
      if (TM(r) > d) {
        j = r;
        break;
      }
    }
    Tlo = TM(j - 1);
    Thi = TM(j);
    Wlo = TW(j - 1);
    Whi = TW(j);
    w = linear(d, Tlo, Thi, Wlo, Whi);
  }

  const double small = sp(1.0e-6f);
  const double tol = sp(1.0e-4f);
  const double tol10 = sp(0.001f);
  int stalled = 0;
  for (int it = 0;;) {
    const double dw = std::fabs(w) < small ? std::fabs(w) / 2.0 : small;
    double Tm = 0.0, Tp = 0.0, T = 0.0;
    int st = 0;
    march_load_transfer(pile, iprop, std::fabs(w) - dw, TZLOAD, TZDISP, TZNPTS, AXNODEZ, AXSECEA, AXSECZ,
                        AXSECPER, QWLOAD, QWDISP, dprof, fprof, Tm, st);
    stalled += st;
    march_load_transfer(pile, iprop, std::fabs(w) + dw, TZLOAD, TZDISP, TZNPTS, AXNODEZ, AXSECEA, AXSECZ,
                        AXSECPER, QWLOAD, QWDISP, dprof, fprof, Tp, st);
    stalled += st;
    march_load_transfer(pile, iprop, w, TZLOAD, TZDISP, TZNPTS, AXNODEZ, AXSECEA, AXSECZ, AXSECPER, QWLOAD,
                        QWDISP, dprof, fprof, T, st);
    stalled += st;
    if (outside) break;  // beyond the curve: the end row's profile as it is

    // Convergence of the head movement.
    bool done = false;
    if (std::fabs(d) < sp(1.0e-14f)) {
      done = std::fabs(d - T) <= tol;
    } else {
      const double r = std::fabs((d - T) / d);
      done = r <= tol || (it > 10 && r <= tol10);
    }
    if (done) break;
    if (++it > AXMAXIT) {
      set_code_atomic(ANLFLAGS.IERRCODE, 4);
      break;
    }

    // Bracket, regula falsi, Newton within the bracket.
    if (T > d) {
      Thi = T;
      Whi = w;
    } else {
      Tlo = T;
      Wlo = w;
    }
    // The bracket keeps Tlo <= d < Thi, so its width is not zero; should it
    // be, its lower end is taken.
    const double wr = Thi != Tlo ? Wlo + (d - Tlo) * (Whi - Wlo) / (Thi - Tlo) : Wlo;
    if (Tp == Tm) {
      w = wr;
    } else {
      const double slope = 2.0 * dw / (Tp - Tm);
      const double wn = d >= 0.0 ? std::fabs(w) + slope * (d - T) : -std::fabs(w) - slope * (d - T);
      w = (Wlo <= wn && wn <= Whi) ? wn : wr;
    }
  }
  if (stalled > 0) set_code_atomic(ANLFLAGS.IERRCODE, 4);
}

}  // namespace klova
