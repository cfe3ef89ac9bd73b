// silt.cpp - PYSILT, the silt criterion (soil code 7): a soil with both
// cohesion and friction.
//
// The curve follows the shape of the sand criterion: the initial line
// kpy y = k z y, a parabola C y^(1/n) through (ym, pm), a straight segment
// to the ultimate resistance pu at yu = 3b/80, then constant; every piece is
// capped by the initial line. The frictional resistance ps is the sand
// wedge and flow value, the cohesive resistance pc enters the second point:
// pm = 1.5 ps + pc, pu = A ps. Each node gets one of three curve types by
// where the initial line meets the rest of the curve.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/rangefault.hpp"
#include "model/labels.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pycriteria.hpp"
#include "soil/pyframe.hpp"
#include "soil/sandcoef.hpp"
#include "soil/soildefaults.hpp"

namespace klova {

namespace {

const double kTiny = sp(1.0e-10f);  // friction angles and slope terms below it count as zero

constexpr const char* kZeroPhi =
    "(/7X,'--------------------WARNING----------------------'/7X,'THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO "
    "THE INPUT'/7X,'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')";
constexpr const char* kSlope =
    "(//7X,'WARNING-------The Angle of the slope can not'/7X,'              be greater than the internal  '/7X,"
    "'              friction angle of the silt.   '/)";

class Silt final : public PyFrame {
 public:
  Silt(int pile, int iprop) : PyFrame(7), pile_(pile), iprop_(iprop) {}

 protected:
  // The lookups run at every node of the pass, above the ground surface too.
  bool values_before_ground() const override { return true; }

  // g, c, phi (each ends the criterion on a range failure); a zero friction
  // angle stops the run (code 28), as does one whose slope term 1 - cos^2
  // vanishes (code 29); k, or its default from c, phi and the loading.
  bool soil_values(PyArgs& a, const PyNode& nd) override {
    int lc = 0;
    g_ = AVGUNITWT(nd.x, lc);
    if (lc == 0) c_ = SOILCOH(nd.x, lc);
    if (lc == 0) phi_ = SOILPHI(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(a.code, lc);
      return false;
    }
    // A zero angle is reported as such at every node, the layer's first
    // included, before the slope check would take it for a slope.
    if (phi_ < kTiny) {
      seqio::write(ECHOFILE, kZeroPhi);
      seqio::write(RUNLOG, kZeroPhi);
      note_stop_place({28, a.pile, nd.node, a.layer, nd.x});
      set_code_atomic(a.code, 28);
      return false;
    }
    const double cp = std::cos(phi_);
    if (1.0 - cp * cp < kTiny) {
      seqio::write(RUNLOG, kSlope);
      seqio::write(ECHOFILE, kSlope);
      set_code_atomic(a.code, 29);
      return false;
    }
    k_ = SOILK(nd.x);
    if (k_ <= 0.0) KDEFSOIL(g_, c_, phi_, k_, GRPSCAL.IUNSYS, GRPDATA.ILOADTYP);
    w_ = sand_angles(phi_, sp(0.4f));
    return true;
  }

  void eqdepth(PyArgs& a, const PyNode& nd) override {
    const double zero = 0.0;
    EQDEPTH(a.pile, a.layer, a.iprop, nd.b, c_, zero, g_, phi_, w_.alpha, w_.beta, w_.K0, w_.Ka, w_.T, nd.xg,
            zero, SANDXB);
  }

  // The integral takes the trapezoid of pu between the node treated before
  // and this one, whatever the loading.
  bool integral_by_loading() const override { return false; }
  const char* plot_format() const override { return "(1P,2(2X,G15.8))"; }

  void print_header(const PyArgs& /*a*/, const PyNode& nd) const override {
    const Node v = values(nd);
    const auto& U = ULABELS;
    seqio::write(ECHOFILE,
                 "(//5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'Puc',7X,'Puf'/7X,A2,8X,A2,"
                 "12X,A3,A1,A2,A2,A1,22X,A3,A1,A2,4X,A3,A1,A2/2F10.2,F10.1,E10.3,2F10.2,2E10.3)",
                 {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTHREE.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(),
                  U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view(), CVODEPTH(nd.xg), CVOSECLEN(nd.b),
                  phi_ * 180.0 / GRPSCAL.PIVAL, CVOFORCE(CVOUNITWT(g_)), v.A, v.B, CVOFORCE(v.pc),
                  CVOFORCE(v.ps)});
    seqio::write(ECHOFILE, "(13X,'EQ. DEPTH =',F8.2,1X,A2)", {CVODEPTH(nd.z), U.ULDEPTH2.view()});
    seqio::write(ECHOFILE, "(/37X,'Y',19X,'P'/37X,A2,16X,A3,A1,A2)",
                 {U.ULLEN2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
  }

  void ultimate(const PyNode& nd, double& pu_static, double& pu_cyclic) override {
    v_ = values(nd);
    pu_static = (pu_prev_ + v_.pu) / 2.0;
    pu_cyclic = pu_static;
    pu_prev_ = v_.pu;
  }

  double default_deflection(int i, const PyNode& /*nd*/) const override {
    const Node& v = v_;
    if (i == 1) return 0.0;
    if (v.type == 2) {
      static const double kFrac[6] = {0.125, 0.25, 0.375, 0.5, 0.625, 0.875};
      if (i <= 7) return kFrac[i - 2] * v.y2;
      if (i <= 9) return v.y2;  // printed twice
      if (i <= 14) return v.y2 + (i - 9) * (v.yu - v.y2) / 6.0;
      if (i == 15) return v.yu;
      if (i == 16) return sp(1.1f) * v.yu;
      return sp(1.2f) * v.yu;
    }
    if (v.type == 3) {
      static const float kTail[5] = {1.0f, 1.05f, 1.1f, 1.15f, 1.2f};
      if (i <= 12) return (i - 1) * v.y3 / 12.0;
      return sp(kTail[i - 13]) * v.y3;
    }
    // Type 1: closer points along a short initial line (yk <= 0.75 ym).
    if (i <= 12) {
      if (v.yk <= 0.75 * v.ym) {
        if (i == 2) return v.yk / 2.0;
        return v.yk + (i - 3) * (v.ym - v.yk) / 10.0;
      }
      if (i <= 7) return (i - 1) * v.yk / 6.0;
      return v.yk + (i - 7) * (v.ym - v.yk) / 6.0;
    }
    if (i == 13) return v.ym;
    if (i == 14) return (v.yu + 2.0 * v.ym) / 3.0;
    if (i == 15) return (2.0 * v.yu + v.ym) / 3.0;
    if (i == 16) return v.yu;
    return sp(1.2f) * v.yu;
  }

  double curve(double y, const PyNode& /*nd*/) const override {
    const Node& v = v_;
    double p = 0.0;
    if (v.type == 1) {
      if (y <= v.yk) {
        p = v.kpy * y;
      } else if (y <= v.ym) {
        p = v.C * std::pow(y, v.invn);
      } else if (y <= v.yu) {
        p = v.pm + v.m * (y - v.ym);
      } else {
        p = v.pu;
      }
    } else if (v.type == 2) {
      if (y <= v.y2) {
        p = v.kpy * y;
      } else if (y <= v.yu) {
        p = v.kpy * v.y2 + v.m * (y - v.y2);
      } else {
        p = v.pu;
      }
    } else {
      p = y <= v.y3 ? v.kpy * y : v.pu;
    }
    return std::min(p, v.kpy * y);
  }

  void small_deflection(double y, const PyNode& /*nd*/, double& p, double& E0) const override {
    E0 = v_.kpy;
    p = y * E0;
  }

  void save(PyState& s) const override { s.put(v_); }
  void load(const PyState& s) override { s.get(v_); }

 private:
  struct Node {
    double ps = 0.0;    // frictional resistance, min(pst, psd) (force / length)
    double pc = 0.0;    // cohesive resistance (force / length)
    double A = 0.0;     // sand coefficient of pu
    double B = 0.0;     // sand coefficient B (printed only)
    double kpy = 0.0;   // initial slope k z (force / length^2)
    double ym = 0.0;    // b/60 (length)
    double yu = 0.0;    // 3b/80 (length)
    double pm = 0.0;    // 1.5 ps + pc (force / length)
    double pu = 0.0;    // A ps (force / length)
    double m = 0.0;     // slope of the segment from ym to yu (force / length^2)
    double invn = 0.0;  // 1/n = |m| ym / pm, exponent of the parabola
    double C = 0.0;     // factor of the parabola
    double yk = 0.0;    // where the initial line meets the parabola (length)
    double y2 = 0.0;    // where it meets the segment (type 2) (length)
    double y3 = 0.0;    // where it reaches pu (type 3) (length)
    int type = 3;       // curve type 1, 2 or 3
  };

  // pst = g xg [wedge bracket at z], psd = b xg g [flow coefficient], ps the
  // smaller; pc = min(3 + g z/c + 0.5 z/b, 9) c b (0 without cohesion); A, B
  // of the sand tables by the loading at GLDEPTH + z; ym = b/60, yu = 3b/80,
  // pm = 1.5 ps + pc, pu = A ps, kpy = k z; then the curve type.
  Node values(const PyNode& nd) const {
    Node v;
    const double b = nd.b;
    const double z = nd.z;
    const double pst = g_ * nd.xg * sand_wedge(z, b, w_);
    const double psd = b * nd.xg * g_ * sand_flow(w_);
    v.ps = std::min(pst, psd);
    // A silt without cohesion is a real soil: it has no cohesive part.
    if (c_ > 0.0 && b > 0.0) v.pc = std::min(3.0 + g_ * z / c_ + 0.5 * z / b, 9.0) * c_ * b;
    const bool stat = GRPDATA.ILOADTYP == 1;
    const XBTAB10& ta = stat ? SANDAS : SANDAC;
    const XBTAB10& tb = stat ? SANDBS : SANDBC;
    const double depth = CURVARR.GLDEPTH(pile_) + z;
    if (nd.pass == 1) {
      v.A = XBCOEFB(pile_, iprop_, depth, b, ta, SANDXB);
      v.B = XBCOEFB(pile_, iprop_, depth, b, tb, SANDXB);
    } else {
      v.A = XBCOEF(pile_, iprop_, depth, ta, SANDXB);
      v.B = XBCOEF(pile_, iprop_, depth, tb, SANDXB);
    }
    v.ym = b / 60.0;
    v.yu = 3.0 * b / 80.0;
    v.pm = 1.5 * v.ps + v.pc;
    v.pu = v.A * v.ps;
    v.kpy = k_ * z;
    curve_type(v, b);
    return v;
  }

  // Curve type of a node with z > 0:
  //   m = (pu - pm)/(yu - ym); n = pm/(|m| ym); C = pm/ym^(1/n);
  //   yk = (C/kpy)^(n/(n-1)): type 1 when 0 <= yk < ym;
  //   y2 = (pm - ym m)/(kpy - m): type 2 when ym <= y2 < yu;
  //   y3 = pu/kpy: type 3 when y3 >= yu, else type 1.
  // Without an initial line (kpy = 0 at a working depth of 0) or without
  // resistance (pm = 0) every piece is capped to nothing or holds nothing:
  // type 3 with y3 = pu/kpy, or yu where kpy is 0, gives p = 0 throughout.
  static void curve_type(Node& v, double b) {
    v.yk = 2.0 * b;
    v.type = 3;
    if (!(v.kpy > 0.0) || !(b > 0.0)) {
      v.y3 = v.yu;
      return;
    }
    v.y3 = std::max(v.pu, 0.0) / v.kpy;
    if (!(v.pm > 0.0)) return;
    v.m = (v.pu - v.pm) / (v.yu - v.ym);
    // 1/n is 0 for a level segment (the parabola is then the level pm) and
    // the exponent n/(n-1) = 1/(1 - 1/n) infinite for n = 1.
    v.invn = std::fabs(v.m) * v.ym / v.pm;
    v.C = v.pm / std::pow(v.ym, v.invn);
    const double e = v.invn == 1.0 ? std::numeric_limits<double>::infinity() : 1.0 / (1.0 - v.invn);
    v.yk = std::pow(v.C / v.kpy, e);
    if (v.yk >= 0.0 && v.yk < v.ym) {
      v.type = 1;
      return;
    }
    if (v.kpy != v.m) {
      v.y2 = (v.pm - v.ym * v.m) / (v.kpy - v.m);
      if (v.y2 >= v.ym && v.y2 < v.yu) {
        v.type = 2;
        return;
      }
    }
    v.type = v.y3 >= v.yu ? 3 : 1;
  }

  int pile_;
  int iprop_;
  double g_ = 0.0;        // average effective unit weight (force / length^3)
  double c_ = 0.0;        // cohesion (force / length^2)
  double phi_ = 0.0;      // friction angle (rad)
  double k_ = 0.0;        // initial subgrade modulus (force / length^3)
  SandAngles w_;          // wedge angles and earth-pressure coefficients of phi
  double pu_prev_ = 0.0;  // pu of the node treated before in this call (force / length)
  Node v_;                // the node being treated
};

}  // namespace

// Silt (soil code 7): the frame with the curve above.
void PYSILT(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
            NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  Silt crit(pile, iprop);
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

}  // namespace klova
