// soilprops.cpp - soil properties at a depth coordinate x of the soil profile.
//
// The strength profiles of SOILLAYR share one depth column DB = XSTRGTH of
// n = NPTSTR points, two per layer (top, bottom), so a layer boundary is two
// points at one depth; the unit weight has its own column DA = XUNITWT of
// NPTUWT points. All lookups only read SOILLAYR. The range-guarded lookups
// store their fixed run code atomically, since the threads of a per-pile loop
// share the code word; their warning lines are whole write statements. Every
// lookup reads its depth through snap_to_layer_boundary, so a node that lies
// on a layer boundary takes the same side of it in any unit system.
#include <cmath>
#include <string_view>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/rangefault.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"
#include "soil/layerboundary.hpp"
#include "soil/lookups.hpp"

namespace klova {

namespace {

using PK = SOILLAYR_t::PK;

// Tolerances of the lookups, single-precision values widened to double.
const double EPS8 = sp(1.0e-8f);  // slack beyond the last profile depth
const double EPS6 = sp(1.0e-6f);  // shortest segment that counts, shortest averaging depth
constexpr double TINY = 1.0e-20;  // a profile value below it counts as "not given"

// Range warnings of the lookups (unit 16, then unit 10, with X = x).
constexpr std::string_view WCOH =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF X =',E10.3,' IS BEYOND THE EXTENT OF'/5X,"
    "'THE INPUT FOR COHESION')";
constexpr std::string_view WPHI =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF X =',E10.3,' IS BEYOND THE EXTENT OF'/5X,"
    "'THE INPUT PHI CURVE')";
constexpr std::string_view WFMAX =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF X =',E10.3,' IS BEYOND THE EXTENT OF'/5X,"
    "'THE INPUT MAXIMUM SKIN FRICTION')";
constexpr std::string_view WTIP =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF X =',E10.3,'IS BEYOND THE EXTENT OF/',5X,"
    "'THE INPUT MAXIMUM TIP RESISTANCE')";
constexpr std::string_view WBPHI =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF X =',E10.3,'IS BEYOND THE EXTENT OF/',5X,"
    "'THE INPUT STRENGTH CURVE, BPHI')";
constexpr std::string_view WUWT =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF X =',E10.3,'IS BEYOND THE EXTENT OF'/5X,"
    "'THE INPUT CURVE FOR UNIT WEIGHT')";
constexpr std::string_view WAVGCOH =
    "(/29X,'**** WARNING ****'/5X,'THE VALUE OF X =',E10.3,'IS BEYOND THE EXTENT OF THE/',5X,"
    "'INPUT FOR AVERAGE COHESION')";

// The warning on the results report and then on the runtime log.
void warn16_10(std::string_view fmt, const double x) {
  seqio::write(RESFILE, fmt, {x});
  seqio::write(RUNLOG, fmt, {x});
}

// Last depth of the strength profile (0 for an empty profile).
double last_depth(const PK& D, const int n) {
  return n >= 1 ? D(n) : 0.0;
}

// i = the first of 2..n with D(i) >= x; 0 when there is none.
int first_at_or_below(const PK& D, const int n, const double x) {
  for (int i = 2; i <= n; ++i) {
    if (D(i) >= x) return i;
  }
  return 0;
}

// i = the first of 2..n with D(i) > x (strict); 0 when there is none.
int first_below(const PK& D, const int n, const double x) {
  for (int i = 2; i <= n; ++i) {
    if (D(i) > x) return i;
  }
  return 0;
}

// Value between points i-1 and i at x (extrapolating outside them). Two
// points at one depth have no slope: the value of point i.
double linear(const PK& D, const PK& V, const int i, const double x) {
  const double span = D(i) - D(i - 1);
  if (span == 0.0) return V(i);
  return V(i - 1) + (x - D(i - 1)) * (V(i) - V(i - 1)) / span;
}

enum class AtBoundary { Lower, Mean };

// Step 3 of the point rule, with i from the search (D(i) >= x, or i = n
// within the slack beyond the last point):
//   x = D(n): V(i);
//   x between points: linear between i-1 and i;
//   x = D(i) at a layer boundary (D(i+1) = D(i)):
//     Lower: V(i+1), the lower layer's value, unless it is below 1e-20;
//     Mean:  the mean of the two, or the one not below 1e-20;
//   x = D(i) elsewhere: V(i).
double point_value(const PK& D, const PK& V, const int n, const int i, const double x,
                   const AtBoundary rule) {
  if (x == D(n)) return V(i);
  if (x != D(i)) return linear(D, V, i, x);
  if (i < n && D(i + 1) == D(i)) {
    const double a = V(i);
    const double b = V(i + 1);
    if (rule == AtBoundary::Lower) return b >= TINY ? b : a;
    if (a < TINY) return b;
    if (b < TINY) return a;
    return (a + b) / 2.0;
  }
  return V(i);
}

// The plain rule (SOILE50 and its siblings): value(2) for a profile of fewer
// than two points; beyond the last depth value(n+1), the empty slot (0).
double plain_rule(const PK& V, const double xin) {
  const double x = snap_to_layer_boundary(xin);
  const auto& DB = SOILLAYR.XSTRGTH;
  const int n = SOILLAYR.NPTSTR;
  if (n < 2) return V(2);
  const int i = first_at_or_below(DB, n, x);
  if (i == 0) return n < MAXSPOINT ? V(n + 1) : 0.0;
  return point_value(DB, V, n, i, x, AtBoundary::Mean);
}

// The cohesion rule of SOILCOH. Beyond the last depth by more than 1e-8 it
// writes the range warning with its two free-format lines and returns false
// (value 0); the caller decides whether a run code follows.
bool cohesion_rule(const double xin, double& c) {
  const double x = snap_to_layer_boundary(xin);
  const auto& DB = SOILLAYR.XSTRGTH;
  const auto& C = SOILLAYR.COHPRF;
  const int n = SOILLAYR.NPTSTR;
  c = 0.0;
  int i = n >= 2 ? first_at_or_below(DB, n, x) : 0;
  if (i == 0) {
    const double dbn = last_depth(DB, n);
    if (n >= 2 && x <= dbn + EPS8) {
      i = n;
    } else {
      seqio::write_list(RUNLOG, {x, dbn + EPS8});
      warn16_10(WCOH, x);
      seqio::write_list(RUNLOG, {n, dbn});
      return false;
    }
  }
  c = point_value(DB, C, n, i, x, AtBoundary::Lower);
  return true;
}

// The rule of SOILFMAX, SOILTIPMAX and SOILBPHI: strict search; beyond the
// last depth by more than `slack`: warning, code, 0; linear between i-1 and i
// when they are at least 1e-6 apart, else their mean.
double strict_rule(const PK& V, const double xin, const double slack, std::string_view fmt, const int fail_code,
                   int& code) {
  const double x = snap_to_layer_boundary(xin);
  const auto& DB = SOILLAYR.XSTRGTH;
  const int n = SOILLAYR.NPTSTR;
  int i = n >= 2 ? first_below(DB, n, x) : 0;
  if (i == 0) {
    if (n >= 2 && x <= DB(n) + slack) {
      i = n;
    } else {
      warn16_10(fmt, x);
      note_range_fault(x, last_depth(DB, n));
      set_code_atomic(code, fail_code);
      return 0.0;
    }
  }
  if (DB(i) - DB(i - 1) >= EPS6) return linear(DB, V, i, x);
  return (V(i - 1) + V(i)) / 2.0;
}

// Trapezoid integral of the curve (D, V) of m points from D(1) to x, divided
// by the averaging depth h = x - x0 (h >= 1e-6). Whole segments above x add
// their trapezoid; the segment that holds x (the first i with x < D(i)) adds
// its part down to x when it is at least 1e-6 long, and ends the integral.
double trapezoid_mean(const PK& D, const PK& V, const int m, const double x, const double x0) {
  const double h = x - x0;
  double sum = 0.0;
  for (int i = 2; i <= m; ++i) {
    const double seg = D(i) - D(i - 1);
    if (x < D(i)) {
      if (seg >= EPS6) {
        const double dx = x - D(i - 1);
        const double slope = (V(i) - V(i - 1)) / seg;
        sum += dx / h * 0.5 * (2.0 * V(i - 1) + dx * slope);  // area of the part, over h
      }
      return sum;
    }
    sum += (V(i - 1) + V(i)) / 2.0 * seg / h;  // whole segment: mean value x length / h
  }
  return sum;
}

}  // namespace

// Soil code of the layer at x: KSOIL of the first layer L with
// XT(L) <= x <= XB(L); 0 above the soil, below the deepest layer, or in a gap.
int SOILCODE(const double& xin) {
  const double x = snap_to_layer_boundary(xin);
  const auto& XT = SOILLAYR.XT;
  const auto& XB = SOILLAYR.XB;
  const int nl = SOILLAYR.NLAYER;
  if (nl < 1 || x < XT(1) || x > XB(nl)) return 0;
  for (int L = 1; L <= nl; ++L) {
    if (XT(L) <= x && x <= XB(L)) return SOILLAYR.KSOIL(L);
  }
  return 0;
}

// Strain at 50 percent stress (krm of weak rock) at x; boundary: the mean of
// the two layers' values, or the one that is given. 0 beyond the profile.
double SOILE50(const double& x) {
  return plain_rule(SOILLAYR.E50PRF, x);
}

// p-y subgrade modulus k (force / length^3) at x; as SOILE50.
double SOILK(const double& x) {
  return plain_rule(SOILLAYR.KPYPRF, x);
}

// Rock mass modulus Er of weak rock (force / length^2) at x; as SOILE50.
double SOILER(const double& x) {
  return plain_rule(SOILLAYR.ERPRF, x);
}

// RQD of weak rock at x (the JRQDPRF column); as SOILE50.
double SOILRQD(const double& x) {
  return plain_rule(SOILLAYR.JRQDPRF, x);
}

// J of soft clay with user J at x (the JRQDPRF column); as SOILE50.
double SOILJ(const double& x) {
  return plain_rule(SOILLAYR.JRQDPRF, x);
}

// Subgrade modulus k at x with a default: 0 above the first strength depth;
// k by the SOILE50 rule when |k| > 1e-4; otherwise a default by the cohesion
// c at x (SOILCOH rule, its warning lines but no run code), in psi (SI: c /
// 6.895): c <= 3.47 -> 50, <= 6.94 -> 100, <= 13.9 -> 500, <= 27.8 -> 1000,
// else 2000 pounds per cubic inch; in SI times 271.5 (kN per cubic metre).
double SOILKEST(const double& x) {
  if (snap_to_layer_boundary(x) < SOILLAYR.XSTRGTH(1)) return 0.0;
  const double k = plain_rule(SOILLAYR.KPYPRF, x);
  if (std::fabs(k) > sp(1.0e-4f)) return k;
  double c = 0.0;
  cohesion_rule(x, c);
  const bool si = GRPSCAL.IUNSYS == 2;
  if (si) c = c / sp(6.895f);
  double kd = 2000.0;
  if (c <= sp(3.47f)) {
    kd = 50.0;
  } else if (c <= sp(6.94f)) {
    kd = 100.0;
  } else if (c <= sp(13.9f)) {
    kd = 500.0;
  } else if (c <= sp(27.8f)) {
    kd = 1000.0;
  }
  if (si) kd = kd * sp(271.5f);
  return kd;
}

// Cohesion (force / length^2) at x. At a layer boundary the lower layer's
// value unless it is below 1e-20; above the first point it extrapolates from
// points 1 and 2, up to 1e-8 beyond the last from the last two. Further
// beyond: warning, code 23, 0.
double SOILCOH(const double& x, int& code) {
  double c = 0.0;
  if (!cohesion_rule(x, c)) {
    note_range_fault(x, last_depth(SOILLAYR.XSTRGTH, SOILLAYR.NPTSTR));
    set_code_atomic(code, 23);
  }
  return c;
}

// Friction angle (rad) at x; boundary as SOILE50. Up to 1e-8 beyond the last
// depth it extrapolates from the last two points; further beyond: warning,
// code 24, 0.
double SOILPHI(const double& xin, int& code) {
  const double x = snap_to_layer_boundary(xin);
  const auto& DB = SOILLAYR.XSTRGTH;
  const int n = SOILLAYR.NPTSTR;
  int i = n >= 2 ? first_at_or_below(DB, n, x) : 0;
  if (i == 0) {
    if (n >= 2 && x <= DB(n) + EPS8) {
      i = n;
    } else {
      warn16_10(WPHI, x);
      note_range_fault(x, last_depth(DB, n));
      set_code_atomic(code, 24);
      return 0.0;
    }
  }
  return point_value(DB, SOILLAYR.PHIPRF, n, i, x, AtBoundary::Mean);
}

// Ultimate unit side friction (force / length^2) at x: at a boundary the
// lower layer's value (strict search). Beyond the last depth by more than
// 1e-8: warning, code 25, 0.
double SOILFMAX(const double& x, int& code) {
  return strict_rule(SOILLAYR.FSIDEPRF, x, EPS8, WFMAX, 25, code);
}

// Ultimate unit tip resistance (force / length^2) at x; as SOILFMAX, code 26.
double SOILTIPMAX(const double& x, int& code) {
  return strict_rule(SOILLAYR.TIPPRF, x, EPS8, WTIP, 26, code);
}

// Friction angle (rad) for the load-transfer curves at x; as SOILFMAX but
// without slack: beyond the last depth, warning, code 27, 0.
double SOILBPHI(const double& x, int& code) {
  return strict_rule(SOILLAYR.PHIPRF, x, 0.0, WBPHI, 27, code);
}

// Average effective unit weight (force / length^3) from the soil top XT(1)
// down to x: the trapezoid integral of the unit-weight curve over x - XT(1).
// 0 above the soil or for a curve of fewer than two points; within 1e-6 of
// the top, the first positive unit weight (the last one when none is
// positive). Beyond the last point by more than 1e-8: warning, code 22, 0.
double AVGUNITWT(const double& xin, int& code) {
  const double x = snap_to_layer_boundary(xin);
  const auto& DA = SOILLAYR.XUNITWT;
  const auto& W = SOILLAYR.UNITWT;
  const int m = SOILLAYR.NPTUWT;
  const double x0 = SOILLAYR.XT(1);
  if (x < x0 || m < 2) return 0.0;
  if (x - x0 < EPS6) {
    for (int i = 1; i <= m; ++i) {
      if (W(i) > 0.0) return W(i);
    }
    return W(m);
  }
  if (x > DA(m) + EPS8) {
    warn16_10(WUWT, x);
    note_range_fault(x, DA(m));
    set_code_atomic(code, 22);
    return 0.0;
  }
  return trapezoid_mean(DA, W, m, x, x0);
}

// Average cohesion (force / length^2) from the soil top XT(1) down to x: the
// trapezoid mean of the cohesion curve on the strength depths. 0 above the
// soil or for fewer than two points; within 1e-6 of the top the cohesion at
// x (SOILCOH, with its warning and code 23). Beyond the last strength depth
// it writes its warning (results report only, no run code) and returns the
// average down to the last depth, the value at the profile's end.
double AVGCOH(const double& xin, int& code) {
  const double x = snap_to_layer_boundary(xin);
  const auto& DB = SOILLAYR.XSTRGTH;
  const int n = SOILLAYR.NPTSTR;
  const double x0 = SOILLAYR.XT(1);
  if (x < x0 || n < 2) return 0.0;
  double xa = x;
  if (x > DB(n)) {
    seqio::write(RESFILE, WAVGCOH, {x});
    xa = DB(n);
  }
  if (xa - x0 < EPS6) return SOILCOH(xa, code);
  return trapezoid_mean(DB, SOILLAYR.COHPRF, n, xa, x0);
}

}  // namespace klova
