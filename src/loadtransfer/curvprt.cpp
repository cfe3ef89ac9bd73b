// curvprt.cpp - LSCURVPRT and TRCURVPRT: the axial (t-z with the tip q-w
// curve) and torque-rotation curve blocks of one pile in the curve data file.
#include "loadtransfer/curvprt.hpp"

#include <memory>

#include "core/farray.hpp"
#include "core/sp.hpp"
#include "loadtransfer/axsolve.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "soil/curvrec.hpp"
#include "soil/lookups.hpp"
#include "soil/soildefaults.hpp"

namespace klova {

namespace {

// Curve kinds of the block heads (third integer).
enum class Kind : int { Axial = 2, Torque = 3 };

// Points of a segment curve (the t-z shapes) and records of a point (the
// mirrored branch, the origin, the pushing branch).
constexpr int kPts = NTZPT;
constexpr int kRecs = 2 * kPts - 1;

// The pi of the load-transfer ordinates: the single-precision 3.1415927.
// A local value: the run-wide PIVAL keeps the full double pi.
const double kPiSp = sp(3.14159265f);

// Thresholds: a segment middle at least 1.0E-6 below the ground line carries
// a curve; a tip capacity below 1.0E-10 is not given.
const double kEps6 = sp(1.0e-6f);
const double kTiny10 = sp(1.0e-10f);

using Pts = FArray<double, E1<kPts>>;

// A segment or point curve: movement (or rotation) X(k) and force (or
// torque) Y(k), k = 1..10, point 1 the origin.
struct Curve {
  Pts X{};
  Pts Y{};
};

// What the half curve of a segment leaves for the tip curve.
struct Segment {
  int ksoil = 0;     // soil code of the segment
  double phi = 0.0;  // friction angle of the segment middle (degrees)
};

// Everything the block of one pile needs, fixed for the call.
struct Pile {
  int pile = 0;
  int iprop = 0;
  int nseg = 0;        // segments (CURVNDIV)
  double h = 0.0;      // segment length along the pile
  double head = 0.0;   // depth of the pile head
  double gl = 0.0;     // depth of the pile's ground line
  double dhead = 0.0;  // top diameter of the first section
  Kind kind = Kind::Axial;
};

// Soil code of a segment middle zm: the first layer from the top whose
// bottom lies deeper than zm; layer 1's when none does.
int segment_code(double zm) {
  const int nl = SOILLAYR.NLAYER;
  for (int L = 1; L <= nl; ++L) {
    if (SOILLAYR.XB(L) > zm) return SOILLAYR.KSOIL(L);
  }
  return SOILLAYR.KSOIL(1);
}

// Half curve of the segment with middle zm: the t-z curve there (input side
// friction or the estimate for the pile type, the shape by pile type and
// soil code on the head diameter) turned into the load transfer of half a
// segment: axial X = z, Y = t pi D h/2; torque X = z/r, Y = t pi D h r/2,
// r = D/2, D the diameter at zm. Returns false when a lookup failed (lc).
bool half_curve(const Pile& P, AXWORK_t& W, double zm, Curve& H, Segment& seg, int& lc) {
  seg.ksoil = segment_code(zm);
  const double D = SECDIAM(P.pile, P.iprop, zm);
  // A pile type without a shape leaves the ten zero points.
  for (int k = 1; k <= kPts; ++k) {
    W.TZLOAD(k, 1) = 0.0;
    W.TZDISP(k, 1) = 0.0;
  }
  W.TZPHI(1) = 0.0;
  int ks = seg.ksoil;
  const int node = 1;
  const int kfix = 0;
  // The drilled-shaft beta takes its depth below the ground line.
  build_tz_node(P.pile, P.iprop, node, zm, P.gl, ks, kfix, P.dhead, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI,
                W.TZNPTS, lc);
  if (lc != 0) return false;
  seg.phi = W.TZPHI(1);
  const double r = D / 2.0;
  for (int k = 1; k <= kPts; ++k) {
    const double z = W.TZDISP(k, 1);
    const double t = W.TZLOAD(k, 1);
    if (P.kind == Kind::Axial) {
      H.X(k) = z;
      H.Y(k) = t * kPiSp * D * P.h / 2.0;
    } else {
      // A section without diameter has no rotation to show.
      H.X(k) = r > 0.0 ? z / r : 0.0;
      H.Y(k) = t * kPiSp * D * P.h * r / 2.0;
    }
  }
  return true;
}

// The sum of two half curves on the movements of the one that ends at the
// smaller movement (the current segment's B on a tie), the other read
// linearly there.
Curve combine(const Curve& A, const Curve& B) {
  const bool b_base = B.X(kPts) <= A.X(kPts);
  const Curve& base = b_base ? B : A;
  const Curve& other = b_base ? A : B;
  Curve C;
  for (int k = 1; k <= kPts; ++k) {
    C.X(k) = base.X(k);
    C.Y(k) = base.Y(k) + interpolate_curve(other.X, other.Y, kPts, base.X(k));
  }
  return C;
}

// The tip q-w curve of the axial block at the tip x_tip = head + PLEN: the
// tip state of the last segment's soil code (cohesive by c > 0.1 and phi <
// 1.0E-4), the capacity Q by the rules of the tip soil and the pile type
// on the bottom area of the last section, then build_tip_curve on the head diameter
// (the cohesive driven curve on the bottom diameter of the last section and
// the exponent by the last segment's friction angle). A missing e50 or
// capacity of a cohesive driven tip writes its warning and stores 32 or 33.
// Returns false when lc is set.
bool tip_curve(const Pile& P, const Segment& last, QwTable& QWLOAD, QwTable& QWDISP, int& lc) {
  const int m = PILESECT.NSECT(P.iprop);
  QwTip tip;
  tip.atip = m >= 1 ? PILESECT.AREABOT(P.iprop, m) : 0.0;
  tip.xtip = P.head + PILESECT.PLEN(P.iprop);
  tip.le = tip.xtip - P.gl;
  tip.ksoil = last.ksoil;
  tip.e50 = SOILE50(tip.xtip);
  tip.c = SOILCOH(tip.xtip, lc);
  if (lc != 0) return false;
  if (tip.e50 <= 0.0) EPS50CODE(tip.c, tip.e50, tip.ksoil, GRPSCAL.IUNSYS);
  tip.qmax = SOILTIPMAX(tip.xtip, lc);
  if (lc != 0) return false;
  tip.Q = tip.qmax * tip.atip;
  tip.phi = SOILPHI(tip.xtip, lc);
  if (lc != 0) return false;
  if (tip.c > sp(0.1f) && tip.phi < sp(1.0e-4f)) tip.ksoil = 3;

  const double A = tip.atip;
  switch (tip.ksoil) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 10:
    case 13:
    case 14:
      // Cohesive tip: nine times the cohesion when no resistance is given.
      if (tip.Q < kTiny10) tip.Q = 9.0 * tip.c * A;
      break;
    default: {
      // Bearing capacity from the friction angle.
      const double nq = bearing_factor_nq(tip.phi);
      const double gamma = AVGUNITWT(tip.xtip, lc);
      if (lc != 0) return false;
      if (tip.Q < kTiny10) {
        const int ptype = PILESECT.IPTYPE(P.iprop);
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
      break;
    }
  }
  // Rock-like and user-curve tips: the input resistance, else 9 c A.
  switch (tip.ksoil) {
    case 5:
    case 6:
    case 9:
    case 11:
      tip.Q = tip.qmax * A;
      if (tip.Q < kTiny10) tip.Q = 9.0 * tip.c * A;
      break;
    default:
      break;
  }
  const double dtip = m >= 1 ? PILESECT.DIAMBOT(P.iprop, m) : 0.0;
  build_tip_curve(P.pile, PILESECT.IPTYPE(P.iprop), tip, P.dhead, dtip, last.phi, QWLOAD, QWDISP, lc);
  return lc == 0;
}

// The 19 records of a point from its curve C: the pulling branch (points 10
// down to 2 negated), then the origin and the pushing branch. With a tip
// curve (QWLOAD, QWDISP not null) each point of the pushing branch gains the
// tip load at its movement.
void point_records(CurvRecords& out, const Curve& C, const QwTable* QWLOAD, const QwTable* QWDISP) {
  for (int m = 1; m <= kPts - 1; ++m)
    out.ltpoint(m, mirrored_value(C.X(kPts + 1 - m)), mirrored_value(C.Y(kPts + 1 - m)));
  for (int m = kPts; m <= kRecs; ++m) {
    const int k = m - kPts + 1;
    double y = C.Y(k);
    if (QWLOAD != nullptr) y += tip_load_at(C.X(k), *QWLOAD, *QWDISP);
    out.ltpoint(m, C.X(k), y);
  }
}

// The block of one pile on `out` (see LSCURVPRT). lc: the block's own run
// code, 0 on entry. Returns false when a lookup or the tip check failed.
bool curve_block(const Pile& P, AXWORK_t& W, CurvRecords& out, int& lc) {
  const int N = P.nseg + 1;
  out.ints({P.pile, N, static_cast<int>(P.kind)});
  Curve Hprev;            // half curve of the segment above the point
  Segment last;           // the last segment built
  bool gprev = false;     // the point above carries a curve
  bool have_tip = false;  // the tip q-w curve is built
  for (int j = 1; j <= N; ++j) {
    const double zp = P.head + (j - 1) * P.h;
    const double zm = P.head + (j - 0.5) * P.h;
    const bool g = zm - P.gl >= kEps6;
    out.point(j, zp);
    out.ints({g ? 1 : 0, g ? kRecs : 0});
    if (!g) {
      gprev = false;
      continue;
    }
    if (j <= P.nseg) {
      Curve H;
      if (!half_curve(P, W, zm, H, last, lc)) return false;
      if (P.kind == Kind::Axial && j == P.nseg) {
        if (!tip_curve(P, last, W.QWLOAD, W.QWDISP, lc)) return false;
        have_tip = true;
      }
      point_records(out, gprev ? combine(Hprev, H) : H, nullptr, nullptr);
      Hprev = H;
    } else {
      // The tip point: the lower half of the last segment (none when that
      // segment's middle lies above the ground line), the axial block with
      // the tip load on its pushing branch.
      const Curve C = gprev ? Hprev : Curve{};
      if (have_tip) {
        point_records(out, C, &W.QWLOAD, &W.QWDISP);
      } else {
        point_records(out, C, nullptr, nullptr);
      }
    }
    gprev = true;
  }
  return true;
}

// Dry run, then the live block; a failed dry run leaves the block out,
// reports it and stores its code.
void write_block(int pile, Kind kind, int& code) {
  const int nseg = CURVOPTS.CURVNDIV;
  if (nseg < 1) return;  // the reader refuses fewer than one division
  Pile P;
  P.pile = pile;
  P.iprop = PILEARR.IPILEPROP(pile);
  P.nseg = nseg;
  P.h = PILESECT.PLEN(P.iprop) / nseg;
  P.head = PILEARR.XHEADP(pile);
  P.gl = P.head + PILEARR.GROUNDREL(pile);
  P.dhead = PILESECT.NSECT(P.iprop) >= 1 ? PILESECT.DIAMTOP(P.iprop, 1) : 0.0;
  P.kind = kind;

  const auto W = std::make_unique<AXWORK_t>();
  CurvRecords dry(false);
  int lc = 0;
  if (!curve_block(P, *W, dry, lc)) {
    report_dropped_curve_block(kind == Kind::Axial ? "AXIAL CURVES" : "TORQUE CURVES", pile, lc);
    code = lc;
    return;
  }
  CurvRecords live(true);
  curve_block(P, *W, live, lc);
}

}  // namespace

void LSCURVPRT(int& pile, int& code) {
  write_block(pile, Kind::Axial, code);
}

void TRCURVPRT(int& pile, int& code) {
  write_block(pile, Kind::Torque, code);
}

}  // namespace klova
