// sand.cpp - PYSAND, the sand criterion (soil code 4), with the coefficient
// tables and wedge terms it shares with the silt criterion.
//
// The curve rises as the straight line k z y, continues as the parabola
// C y^(1/n), then as a straight line from (ym, pm) to (yu, pu) and stays at
// pu beyond yu; every piece is capped by k z y. pu = A ps and pm = B ps scale
// the frictional resistance ps (the smaller of the wedge and flow values) by
// coefficients read against the depth over the diameter.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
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

XBTAB10 table10(std::initializer_list<float> v) {
  XBTAB10 t;
  int i = 1;
  for (const float f : v) t(i++) = sp(f);
  return t;
}

}  // namespace

const XBTAB10 SANDXB = table10({0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f});
const XBTAB10 SANDAS = table10({2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f});
const XBTAB10 SANDBS = table10({2.14f, 1.83f, 1.54f, 1.27f, 1.05f, 0.86f, 0.71f, 0.53f, 0.50f, 0.50f});
const XBTAB10 SANDAC = table10({0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f});
const XBTAB10 SANDBC = table10({0.53f, 0.72f, 0.83f, 0.86f, 0.82f, 0.77f, 0.70f, 0.55f, 0.55f, 0.55f});

SandAngles sand_angles(double phi, double K0) {
  const double pi4 = GRPSCAL.PIVAL / 4.0;
  SandAngles w;
  w.phi = phi;
  w.alpha = phi / 2.0;
  w.beta = pi4 + phi / 2.0;
  w.K0 = K0;
  const double ta = std::tan(pi4 - phi / 2.0);
  w.Ka = ta * ta;
  const double tb = std::tan(w.beta);
  w.T = tb * tb;
  return w;
}

namespace {

// The trigonometric factors of the wedge bracket, which depend on the
// angles only.
struct WedgeTrig {
  double tp = 0.0;   // tan(phi)
  double ta = 0.0;   // tan(alpha)
  double tb = 0.0;   // tan(beta)
  double sb = 0.0;   // sin(beta)
  double tbp = 0.0;  // tan(beta - phi)
  double ca = 0.0;   // cos(alpha)
};

WedgeTrig wedge_trig(const SandAngles& w) {
  WedgeTrig t;
  t.tp = std::tan(w.phi);
  t.ta = std::tan(w.alpha);
  t.tb = std::tan(w.beta);
  t.sb = std::sin(w.beta);
  t.tbp = std::tan(w.beta - w.phi);
  t.ca = std::cos(w.alpha);
  return t;
}

// The wedge bracket from its factors (the one expression of sand_wedge).
double wedge_bracket(double z, double b, const SandAngles& w, const WedgeTrig& t) {
  return w.K0 * z * t.tp * t.sb / (t.tbp * t.ca) + t.tb * (b + z * t.tb * t.ta) / t.tbp +
         w.K0 * z * t.tb * (t.tp * t.sb - t.ta) - w.Ka * b;
}

}  // namespace

double sand_wedge(double z, double b, const SandAngles& w) {
  return wedge_bracket(z, b, w, wedge_trig(w));
}

double sand_flow(const SandAngles& w) {
  const double t4 = w.T * w.T;
  return w.Ka * (t4 * t4 - 1.0) + w.K0 * std::tan(w.phi) * t4;
}

namespace {

class Sand final : public PyFrame {
 public:
  Sand(int pile, int iprop) : PyFrame(4), pile_(pile), iprop_(iprop) {}

 protected:
  // g and phi (each ends the criterion on a range failure), the wedge angles
  // and k, or its default from the friction angle when k <= 0.
  bool soil_values(PyArgs& a, const PyNode& nd) override {
    int lc = 0;
    g_ = AVGUNITWT(nd.x, lc);
    if (lc == 0) phi_ = SOILPHI(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(a.code, lc);
      return false;
    }
    // The angles, their factors and the flow coefficient depend on phi
    // only: a node with the bit-identical phi of the previous node reuses them.
    if (!have_angles_ || std::bit_cast<std::uint64_t>(phi_) != std::bit_cast<std::uint64_t>(w_.phi)) {
      w_ = sand_angles(phi_, sp(0.4f));
      trig_ = wedge_trig(w_);
      flow_ = sand_flow(w_);
      have_angles_ = true;
    }
    k_ = SOILK(nd.x);
    if (k_ <= 0.0) APIKPHI(phi_, g_, k_, GRPSCAL.IUNSYS);
    return true;
  }

  // The deep tail of the rule grows with the node's true depth.
  void eqdepth(PyArgs& a, const PyNode& nd) override {
    const double zero = 0.0;
    EQDEPTH(a.pile, a.layer, a.iprop, nd.b, zero, zero, g_, phi_, w_.alpha, w_.beta, w_.K0, w_.Ka, w_.T, nd.xg,
            zero, SANDXB);
  }

  bool integral_by_loading() const override { return false; }  // the loading acts through A
  bool header_above_head() const override { return false; }

  void print_header(const PyArgs& /*a*/, const PyNode& nd) const override {
    const Node v = values(nd);
    const auto& U = ULABELS;
    seqio::write(ECHOFILE,
                 "(/11X,'DEPTH BELOW GS',6X,'DIAM',6X,'PHI',5X,'GAMMA',10X,'A',9X,'B',15X,'PCT',7X,'PCD'/17X,A2,"
                 "13X,A2,13X,A3,A1,A2,A2,A1/10X,F10.2,5X,2F10.2,E10.2,2F10.2,10X,2E10.2)",
                 {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTHREE.view(), CVODEPTH(nd.xg), CVOSECLEN(nd.b),
                  phi_ * 180.0 / GRPSCAL.PIVAL, CVOFORCE(CVOUNITWT(g_)), v.A, v.B, CVOFORCE(v.pst),
                  CVOFORCE(v.psd)});
    seqio::write(ECHOFILE, "(13X,'EQ. DEPTH =',F8.2,1X,A2)", {CVODEPTH(nd.z), U.ULDEPTH2.view()});
    seqio::write(ECHOFILE, "(/38X,'Y',19X,'P'/38X,A2,15X,A3,A1,A2)",
                 {U.ULLEN2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
  }

  void ultimate(const PyNode& nd, double& pu_static, double& pu_cyclic) override {
    v_ = values(nd);
    pu_static = v_.pu;
    pu_cyclic = v_.pu;
  }

  // 0, y1/2, y1, nine steps to ym, ym, thirds to yu, yu, 1.2 yu; y1 = yk, or
  // ym/10 when the curve has no parabola (yk beyond ym).
  double default_deflection(int i, const PyNode& /*nd*/) const override {
    const double y1 = v_.yk > v_.ym ? v_.ym / 10.0 : v_.yk;
    if (i == 1) return 0.0;
    if (i == 2) return y1 / 2.0;
    if (i <= 12) return y1 + (i - 3) * (v_.ym - y1) / 10.0;
    if (i == 13) return v_.ym;
    if (i == 14) return (v_.yu + 2.0 * v_.ym) / 3.0;
    if (i == 15) return (2.0 * v_.yu + v_.ym) / 3.0;
    if (i == 16) return v_.yu;
    return sp(1.2f) * v_.yu;
  }

  double curve(double y, const PyNode& /*nd*/) const override {
    double p = 0.0;
    if (y >= v_.ym) {
      p = y < v_.yu ? v_.pm + v_.m * (y - v_.ym) : v_.pu;
    } else if (y <= v_.yk) {
      p = v_.kz * y;
    } else {
      p = v_.C * std::pow(y, v_.invn);
    }
    return std::min(p, v_.kz * y);
  }

  void small_deflection(double y, const PyNode& /*nd*/, double& p, double& E0) const override {
    E0 = v_.kz;
    p = y * E0;
  }

  void save(PyState& s) const override { s.put(v_); }
  void load(const PyState& s) override { s.get(v_); }

 private:
  // The values of a node at its working depth.
  struct Node {
    double pst = 0.0;  // wedge resistance (force / length)
    double psd = 0.0;  // flow resistance (force / length)
    double A = 0.0;    // coefficient of pu
    double B = 0.0;    // coefficient of pm
    double ym = 0.0;   // b/60 (length)
    double yu = 0.0;   // 3b/80 (length)
    double pm = 0.0;   // B ps (force / length)
    double pu = 0.0;   // A ps (force / length)
    double kz = 0.0;   // initial slope k z (force / length^2)
    double m = 0.0;    // slope of the straight line from ym to yu (force / length^2)
    double invn = 0.0; // 1/n, exponent of the parabola
    double C = 0.0;    // factor of the parabola
    double yk = 0.0;   // end of the initial line (length); 2b: no parabola
  };

  // pst = g z [wedge bracket at z], psd = [flow coefficient] b g xg,
  // ps = min(pst, psd); A, B by the loading at GLDEPTH + z over b (over the
  // cap width in the cap pass); ym = b/60, yu = 3b/80, pu = A ps, pm = B ps;
  // when z > 0: m = (pu - pm)/(yu - ym), n = pm/(m ym), C = pm/ym^(1/n),
  // yk = (C/kz)^(n/(n-1)); yk = 2b (no parabola) otherwise.
  Node values(const PyNode& nd) const {
    Node v;
    const double b = nd.b;
    const double z = nd.z;
    v.pst = g_ * z * wedge_bracket(z, b, w_, trig_);
    v.psd = flow_ * b * g_ * nd.xg;
    const double ps = v.pst < v.psd ? v.pst : v.psd;
    const bool stat = GRPDATA.ILOADTYP == 1;
    const XBTAB10& ta = stat ? SANDAS : SANDAC;
    const XBTAB10& tb = stat ? SANDBS : SANDBC;
    const double depth = CURVARR.GLDEPTH(pile_) + z;
    if (nd.pass == 1) {
      v.A = XBCOEFB(pile_, iprop_, depth, b, ta, SANDXB);
      v.B = XBCOEFB(pile_, iprop_, depth, b, tb, SANDXB);
    } else {
      // XBCOEF of A and of B, with the diameter at the depth looked up once.
      const double d = SECDIAM(pile_, iprop_, depth);
      v.A = XBCOEFB(pile_, iprop_, depth, d, ta, SANDXB);
      v.B = XBCOEFB(pile_, iprop_, depth, d, tb, SANDXB);
    }
    v.ym = b / 60.0;
    v.yu = 3.0 * b / 80.0;
    v.pu = v.A * ps;
    v.pm = v.B * ps;
    v.kz = k_ * z;
    v.yk = 2.0 * b;
    if (!(b > 0.0)) return v;  // no section: no resistance
    v.m = (v.pu - v.pm) / (v.yu - v.ym);
    // The parabola exists where the curve has resistance and an initial
    // line (z > 0, k > 0) and rises from pm (A > B, so n > 1 in the tables).
    if (z > 0.0 && v.pm > 0.0 && v.m > 0.0 && v.kz > 0.0) {
      const double n = v.pm / (v.m * v.ym);
      if (n > 1.0) {
        v.invn = 1.0 / n;
        v.C = v.pm / std::pow(v.ym, v.invn);
        v.yk = std::pow(v.C / v.kz, n / (n - 1.0));
      }
    }
    return v;
  }

  int pile_;
  int iprop_;
  double g_ = 0.0;    // average effective unit weight (force / length^3)
  double phi_ = 0.0;  // friction angle (rad)
  double k_ = 0.0;    // initial subgrade modulus (force / length^3)
  SandAngles w_;      // wedge angles and earth-pressure coefficients of phi
  WedgeTrig trig_;    // trigonometric factors of w_'s wedge bracket
  double flow_ = 0.0; // sand_flow(w_)
  bool have_angles_ = false;  // w_, trig_ and flow_ hold the values of w_.phi
  Node v_;            // the node being treated
};

}  // namespace

// Sand (soil code 4): the frame with the curve above.
void PYSAND(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
            NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  Sand crit(pile, iprop);
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

}  // namespace klova
