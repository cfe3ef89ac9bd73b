// pileei.cpp - PILEEI, MCURVEI and the rules they share (contracts in
// pileei.hpp).
#include "pile/pileei.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/mctables.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "soil/lookups.hpp"

namespace klova {

namespace {

// Number for a message: six significant digits.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Curve of set s for axial force p: the first curve at or below the first
// load, the last at or above the last load, else the first c with
// MCAXLOAD(s,c) <= p < MCAXLOAD(s,c+1). Set s has nc >= 1 curves.
int choose_curve(int s, int nc, double p) {
  const auto& AX = MCTABLES.MCAXLOAD;
  if (nc == 1 || p <= AX(s, 1)) return 1;
  if (p >= AX(s, nc)) return nc;
  // AX(s,1) < p < AX(s,nc): some pair of neighbours brackets p.
  for (int c = 1; c < nc; ++c)
    if (AX(s, c) <= p && p < AX(s, c + 1)) return c;
  return 1;  // not reached
}

// EI of table set s at curvature phi for axial force p; `given` is the
// node's incoming EI, kept by a curve without points.
double table_ei(int s, double p, double phi, double given) {
  const auto& T = MCTABLES;
  const auto& AX = T.MCAXLOAD;
  const int nc = T.MCNCURV(s);
  if (nc < 1) return given;  // refused by the echo when the run uses it
  const int c = choose_curve(s, nc, p);
  const double e1 = T.MCNPTS(s, c) < 1 ? given : mc_curve_ei(s, c, phi);
  if (c < nc && p > AX(s, c)) {
    // Linear in the axial force between curves c and c+1 at the same
    // curvature: the loads bracket p, so their difference is positive.
    const double e2 = T.MCNPTS(s, c + 1) < 1 ? e1 : mc_curve_ei(s, c + 1, phi);
    return e2 - (AX(s, c + 1) - p) * (e2 - e1) / (AX(s, c + 1) - AX(s, c));
  }
  return e1;
}

}  // namespace

// mc_curve_ei: see pileei.hpp.
double mc_curve_ei(int s, int c, double phi) {
  const auto& K = MCTABLES.MCCURV;
  const auto& M = MCTABLES.MCMOM;
  const int n = MCTABLES.MCNPTS(s, c);

  // At or below the first point.
  const double k1 = K(s, c, 1);
  if (phi <= k1) {
    if (k1 == 0.0) return M(s, c, 2) / K(s, c, 2);  // slope of the first segment
    if (k1 > 0.0) return M(s, c, 1) / k1;
    return M(s, c, 1) / phi;  // phi <= k1 < 0
  }

  // Inside the curve: the first point at or beyond phi. K(k-1) < phi <= K(k),
  // so the segment's curvature difference is positive.
  for (int k = 2; k <= n; ++k) {
    const double kk = K(s, c, k);
    if (phi > kk) continue;
    if (phi == 0.0) return kk == 0.0 ? M(s, c, k - 1) / K(s, c, k - 1) : M(s, c, k) / kk;
    const double k0 = K(s, c, k - 1);
    const double m = M(s, c, k - 1) + (phi - k0) * (M(s, c, k) - M(s, c, k - 1)) / (kk - k0);
    return m / phi;
  }

  // Beyond the last point the moment stays at the last moment.
  return M(s, c, n) / phi;
}

// mc_capacity: see pileei.hpp.
bool mc_capacity(int s, int side, double& cv, double& cm) {
  const auto& T = MCTABLES;
  const auto& AX = T.MCAXLOAD;
  const int nc = T.MCNCURV(s);
  if (nc < 1) return false;

  // 1. The curves around zero axial load.
  int i1 = 1;
  int i2 = 1;
  if (nc == 1 || AX(s, 1) >= 0.0) {
    i1 = i2 = 1;
  } else if (AX(s, nc) <= 0.0) {
    i1 = i2 = nc;
  } else {
    for (int c = 1; c < nc; ++c)
      if (AX(s, c) <= 0.0 && 0.0 < AX(s, c + 1)) {
        i1 = c;
        i2 = c + 1;
        break;
      }
  }

  // 2. Their capacity values, linear in the axial load to zero load.
  const auto& CV = side == 1 ? T.MCCAPCV1 : T.MCCAPCV2;
  const auto& CM = side == 1 ? T.MCCAPM1 : T.MCCAPM2;
  cv = CV(s, i1);
  cm = CM(s, i1);
  if (i2 != i1) {
    const double w = (0.0 - AX(s, i1)) / (AX(s, i2) - AX(s, i1));  // v = v1 + w (v2 - v1)
    cv = cv + w * (CV(s, i2) - cv);
    cm = cm + w * (CM(s, i2) - cm);
  }
  return true;
}

// MCURVEI: see pileei.hpp.
void MCURVEI(const int& /*pile*/, const int& set, const double& /*axload*/, const double& curv, double& ei,
             int& flag) {
  // Only KNONSYM 1 makes the sections non-symmetric; any other value acts
  // as 0. Negative curvature of a non-symmetric section uses the first pair.
  const bool nonsym = GRPDATA.KNONSYM == 1;
  const bool negside = nonsym && curv < 0.0;
  double cv = 0.0;
  double cm = 0.0;
  if (!mc_capacity(set, negside || !nonsym ? 1 : 2, cv, cm)) {
    flag = 0;
    return;
  }
  // Elastic up to the capacity curvature, then the moment stays at capacity.
  const bool elastic = negside ? curv > cv : cv > curv;
  if (elastic) {
    ei = cm / cv;
    flag = 0;
  } else {
    ei = cm / curv;
    flag = 1;
  }
}

// PILEEI: see pileei.hpp.
void PILEEI(const int& pile, const int& dir, const double& axload, WPtReal& ei, const WPtReal& y,
            WPtInt& hinge) {
  const int prop = PILEARR.IPILEPROP(pile);
  const int n = PILESECT.NINC(prop);
  const double h = PILESECT.HINC(prop);
  const bool keepsign = GRPDATA.KNONSYM == 1;
  const auto& XA = PILEARR.XNODE2;  // node coordinate along the pile axis

  for (int i = 4; i <= n + 4; ++i) {
    // 1. Curvature by the central difference of the deflections.
    double phi = (y(i + 1) - 2.0 * y(i) + y(i - 1)) / (h * h);
    if (!keepsign) phi = std::abs(phi);
    if (std::abs(phi) < sp(1.0e-15f)) phi = 0.0;

    // 2. The node's section.
    const double x = XA(pile, i - 3);
    const int s = dir == 1 ? SECEIIDXY(pile, prop, x) : SECEIIDXZ(pile, prop, x);

    if (s <= 0) {
      // 3. No moment-curvature set: an elastic section with a specified
      // moment capacity (flag above 0; 0 or below is none) is bilinear on
      // the absolute curvature.
      if (SECMNFLAG(pile, prop, x) <= 0) {
        hinge(i) = 0;
        continue;
      }
      const double phicap = dir == 0 ? SECCURVZ(pile, prop, x) : SECCURVY(pile, prop, x);
      const double mcap = dir == 0 ? SECMNZ(pile, prop, x) : SECMNY(pile, prop, x);
      const double aphi = std::abs(phi);
      if (phicap > aphi) {
        hinge(i) = 0;
        if (phicap > 0.0) ei(i) = mcap / phicap;
      } else {
        hinge(i) = 1;
        if (aphi > 0.0) ei(i) = mcap / aphi;  // a divisor of 0 keeps the given EI
      }
    } else if (MCTABLES.MCCAPSET(s) == 1) {
      // 4. A set evaluated from its capacity values.
      MCURVEI(pile, s, axload, phi, ei(i), hinge(i));
    } else {
      // 5. Table curves; the hinge mark is left as given.
      ei(i) = table_ei(s, axload, phi, ei(i));
    }
  }
}

// mc_set_fault: see pileei.hpp.
std::optional<McSetFault> mc_set_fault(int s) {
  const auto& T = MCTABLES;
  const int nc = T.MCNCURV(s);
  if (nc < 1) return McSetFault{0, "at least one moment-curvature curve", std::to_string(nc) + " curves"};

  if (T.MCCAPSET(s) == 1) {
    // An unbent node (curvature 0) is evaluated on side 2 with KNONSYM = 1
    // and on side 1 otherwise; it is elastic only below a positive capacity
    // curvature and otherwise divides by the curvature, 0. The negative side
    // of a non-symmetric set never divides by zero.
    const int side = GRPDATA.KNONSYM == 1 ? 2 : 1;
    double cv = 0.0;
    double cm = 0.0;
    mc_capacity(s, side, cv, cm);
    if (!(cv > 0.0))
      return McSetFault{0,
                        side == 1
                            ? "a positive yield curvature at zero axial load (point 2 of the bilinear form)"
                            : "a positive yield curvature at zero axial load (point 4 of the bilinear form)",
                        num(cv)};
    return std::nullopt;
  }

  for (int c = 1; c <= nc; ++c) {
    const int n = T.MCNPTS(s, c);
    if (n < 1) continue;  // the node keeps its given EI
    const double k1 = T.MCCURV(s, c, 1);
    // Zero curvature at or below a first point at 0 takes the slope M(2)/K(2).
    if (k1 == 0.0 && n < 2)
      return McSetFault{c, "a second point after a first point at curvature 0",
                        "a single point at curvature 0"};
    if (k1 == 0.0 && T.MCCURV(s, c, 2) == 0.0)
      return McSetFault{c, "a non-zero curvature at point 2 after a first point at curvature 0", "0"};
    // Zero curvature beyond the last point takes M(n)/0.
    if (k1 < 0.0) {
      double kmax = k1;
      for (int k = 2; k <= n; ++k) kmax = std::max(kmax, T.MCCURV(s, c, k));
      if (kmax < 0.0)
        return McSetFault{c, "a point at zero or positive curvature", "largest curvature " + num(kmax)};
    }
  }
  return std::nullopt;
}

}  // namespace klova
