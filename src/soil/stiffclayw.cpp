// stiffclayw.cpp - PYSTCLAYW, the stiff clay with free water criterion
// (soil code 2).
//
// Static loading: a square-root rise 0.5 pc sqrt(y/y50) to As y50, a
// softening power term to 6 As y50, a falling line to 18 As y50 and a
// residual resistance beyond. Cyclic loading: a rounded peak Ac pc at
// 0.45 yp, a falling line from 0.6 yp to 1.8 yp and a constant beyond
// (yp = 4.1 Ac y50). Both are capped by the initial line k z y.
#include <algorithm>
#include <cmath>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/coeflookup.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pycriteria.hpp"
#include "soil/pyframe.hpp"
#include "soil/soildefaults.hpp"

namespace klova {

namespace {

class StiffClayWater final : public PyFrame {
 public:
  StiffClayWater(int pile, int iprop) : PyFrame(2), pile_(pile), iprop_(iprop) {}

 protected:
  // c; the average cohesion ca; g; e50 and k with their class defaults.
  // ca: from the soil top in the first layer (AVGCOH); below it the running
  // trapezoid average of c from the layer's first node, or in print mode the
  // mean of c at the layer top and at the node. A range failure of a lookup
  // ends the criterion (one of AVGCOH after the unit-weight lookup).
  bool soil_values(PyArgs& a, const PyNode& nd) override {
    int lc = 0;
    c_ = SOILCOH(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(a.code, lc);
      return false;
    }
    if (a.layer == 1) {
      ca_ = AVGCOH(nd.x, lc);
    } else {
      if (nd.node == nd.first) {
        ca_ = c_;
        cint_ = 0.0;
      } else {
        cint_ += (cprev_ + c_) / 2.0 * (nd.x - NODEX(a.pile, nd.node - 1));
        ca_ = cint_ / (nd.x - NODEX(a.pile, nd.first));
      }
      cprev_ = c_;
      if (RUNOPTS.IPYPRINT != 0) {
        const double ctop = SOILCOH(SOILLAYR.XT(a.layer), lc);
        if (lc != 0) {
          set_code_atomic(a.code, lc);
          return false;
        }
        ca_ = (c_ + ctop) / 2.0;
      }
    }
    g_ = AVGUNITWT(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(a.code, lc);
      return false;
    }
    e50_ = SOILE50(nd.x);
    if (e50_ <= 0.0) EPS50STIFF(c_, e50_, GRPSCAL.IUNSYS);
    k_ = SOILK(nd.x);
    if (k_ <= 0.0) KSTCLAYDEF(c_, k_, GRPSCAL.IUNSYS, GRPDATA.ILOADTYP);
    return true;
  }

  void eqdepth(PyArgs& a, const PyNode& nd) override {
    const double zero = 0.0;
    static const XBTAB10 noxb{};
    EQDEPTH(a.pile, a.layer, a.iprop, nd.b, c_, ca_, g_, zero, zero, zero, zero, zero, zero, nd.xg, zero, noxb);
  }

  void print_header(const PyArgs& /*a*/, const PyNode& nd) const override {
    const Node v = values(nd);
    const auto& U = ULABELS;
    seqio::write(ECHOFILE,
                 "(/9X,'DEPTH BELOW GS',6X,'DIAM',8X,'C',9X,'CAVG',6X,'GAMMA',8X,'E50'/15X,A2,13X,A2,5X,2(A3,A1,"
                 "2A2,A1,2X),A3,A1,2A2,A1/9X,F10.2,5X,F10.3,3(1X,E10.2),E12.4)",
                 {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTWO.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTWO.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTHREE.view(), CVODEPTH(nd.xg), CVOSECLEN(nd.b), CVOFORCE(CVOSTRESS(c_)),
                  CVOFORCE(CVOSTRESS(ca_)), CVOFORCE(CVOUNITWT(g_)), e50_});
    seqio::write(ECHOFILE, "(9X,'AS =',F5.2,',',4X,'AC =',F5.2,',',4X,'EQ. DEPTH =',F8.2,1X,A2)",
                 {v.As, v.Ac, CVODEPTH(v.z), U.ULDEPTH2.view()});
    seqio::write(ECHOFILE, "(/37X,'Y,',A2,13X,'P,',A3,A1,A2)",
                 {U.ULLEN2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
  }

  // The integral gains t F (pc_prev + pc)/2, F = 1.225 sqrt(As) - 0.411 -
  // 0.75 As (static) or 0.936 Ac - 0.418 As (cyclic), the residual share of
  // pc of each curve; F keeps its value (0 at the start of the call) for
  // another loading value, which the frame leaves out of the integral.
  // pc_prev is the pc of the last node numbered 1 or more in this call.
  void ultimate(const PyNode& nd, double& pu_static, double& pu_cyclic) override {
    v_ = values(nd);
    if (GRPDATA.ILOADTYP == 1) {
      F_ = sp(1.225f) * std::sqrt(v_.As) - sp(0.411f) - 0.75 * v_.As;
    } else if (GRPDATA.ILOADTYP == 0) {
      F_ = sp(0.936f) * v_.Ac - sp(0.418f) * v_.As;
    }
    pu_static = F_ * (pcprev_ + v_.pc) / 2.0;
    pu_cyclic = pu_static;
    if (nd.node >= 1) pcprev_ = v_.pc;
  }

  // Static: 0, 0.5 .. 6 Ay by 0.5 Ay, 10, 14, 18, 26 Ay. Cyclic: 0, 0.05 ..
  // 0.6 yp by 0.05 yp, 1.0, 1.4, 1.8 and 10 yp.
  double default_deflection(int i, const PyNode& /*nd*/) const override {
    if (i == 1) return 0.0;
    if (GRPDATA.ILOADTYP == 1) {
      static const double kTail[4] = {10.0, 14.0, 18.0, 26.0};
      return (i <= 13 ? 0.5 * (i - 1) : kTail[i - 14]) * v_.Ay;
    }
    static const double kTail[4] = {1.0, sp(1.4f), sp(1.8f), 10.0};
    return (i <= 13 ? (i - 1) * sp(0.05f) : kTail[i - 14]) * v_.yp;
  }

  double curve(double y, const PyNode& /*nd*/) const override {
    const Node& v = v_;
    const double y50 = v.y50;
    if (!(y50 > 0.0)) return 0.0;  // no diameter or strain: no resistance
    const double pc = v.pc;
    double p = 0.0;
    if (GRPDATA.ILOADTYP == 1) {
      const double Ay = v.Ay;
      const double top = 0.5 * pc * std::sqrt(6.0 * v.As) - sp(0.411f) * pc;
      if (y <= Ay) {
        p = 0.5 * pc * std::sqrt(y / y50);
      } else if (y <= 6.0 * Ay) {
        p = 0.5 * pc * std::sqrt(y / y50) - sp(0.055f) * pc * std::pow(y / Ay - 1.0, 1.25);
      } else if (y <= 18.0 * Ay) {
        p = top - 0.0625 * pc * (y - 6.0 * Ay) / y50;
      } else {
        p = top - 0.75 * v.As * pc;
      }
    } else {
      const double yp = v.yp;
      const double Acpc = v.Ac * pc;
      if (y <= sp(0.6f) * yp) {
        const double r = (y - sp(0.45f) * yp) / (sp(0.45f) * yp);
        p = Acpc * (1.0 - std::pow(std::fabs(r), 2.5));
      } else if (y <= sp(1.8f) * yp) {
        p = sp(0.936f) * Acpc - sp(0.085f) * pc * (y - sp(0.6f) * yp) / y50;
      } else {
        p = sp(0.936f) * Acpc - sp(0.102f) * pc * yp / y50;
      }
    }
    return std::min(p, v.kz * y);
  }

  void small_deflection(double y, const PyNode& /*nd*/, double& p, double& E0) const override {
    E0 = v_.kz;
    p = y * E0;
  }

  void save(PyState& s) const override { s.put(v_); }
  void load(const PyState& s) override { s.get(v_); }

 private:
  struct Node {
    double z = 0.0;    // working depth, 0 below 1e-6 (length)
    double As = 0.0;   // static coefficient
    double Ac = 0.0;   // cyclic coefficient
    double pc = 0.0;   // ultimate resistance, min(wedge, flow) (force / length)
    double kz = 0.0;   // initial slope k z (force / length^2)
    double y50 = 0.0;  // e50 b (length)
    double Ay = 0.0;   // As y50 (length)
    double yp = 0.0;   // 4.1 Ac y50 (length)
  };

  // As, Ac at GLDEPTH + z over the diameter (the cap width in the cap pass);
  // pct = (2 ca + g z) b + 2.83 ca z, pcd = 11 c b, pc the smaller.
  Node values(const PyNode& nd) const {
    Node v;
    const double b = nd.b;
    v.z = nd.z < sp(1.0e-6f) ? 0.0 : nd.z;
    const double depth = CURVARR.GLDEPTH(pile_) + v.z;
    if (nd.pass == 1) {
      v.As = ASCOEFB(pile_, iprop_, depth, b);
      v.Ac = ACCOEFB(pile_, iprop_, depth, b);
    } else {
      v.As = ASCOEF(pile_, iprop_, depth);
      v.Ac = ACCOEF(pile_, iprop_, depth);
    }
    const double pct = (2.0 * ca_ + g_ * v.z) * b + sp(2.83f) * ca_ * v.z;
    const double pcd = 11.0 * c_ * b;
    v.pc = pct < pcd ? pct : pcd;
    v.kz = k_ * v.z;
    v.y50 = e50_ * b;
    v.Ay = v.As * v.y50;
    v.yp = sp(4.1f) * v.Ac * v.y50;
    return v;
  }

  int pile_;
  int iprop_;
  double c_ = 0.0;       // cohesion at the node (force / length^2)
  double ca_ = 0.0;      // average cohesion (force / length^2)
  double cprev_ = 0.0;   // cohesion of the previous node, for the running average
  double cint_ = 0.0;    // running integral of c over the layer (force / length)
  double g_ = 0.0;       // average effective unit weight (force / length^3)
  double e50_ = 0.0;     // strain at 50 percent stress
  double k_ = 0.0;       // initial subgrade modulus (force / length^3)
  double F_ = 0.0;       // share of pc of the resistance integral
  double pcprev_ = 0.0;  // pc of the last node numbered 1 or more (force / length)
  Node v_;               // the node being treated
};

}  // namespace

// Stiff clay with free water (soil code 2): the frame with the curves above.
void PYSTCLAYW(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
               NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  StiffClayWater crit(pile, iprop);
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

}  // namespace klova
