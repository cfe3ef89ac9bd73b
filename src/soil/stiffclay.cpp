// stiffclay.cpp - PYSTCLAY and PYSTCLAYK, the stiff clay without free water
// criteria (soil codes 3 and 10).
//
// One curve, the quarter-power parabola p = 0.5 pu (y/y50)^(1/4), which
// reaches pu at 16 y50 under static loading, and at a deflection stretched
// by the number of load cycles N under cyclic loading. PYSTCLAYK caps it by
// an initial line k z y; PYSTCLAY has none and takes the parabola's secant at
// the smallest deflection instead. N is the case's CYCLES, set once before
// the pile loops (complete_cycle_count); the criteria only read it.
#include <algorithm>
#include <cmath>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pycriteria.hpp"
#include "soil/pyframe.hpp"
#include "soil/soildefaults.hpp"

namespace klova {

namespace {

// Default deflections of a printed curve, as fractions of yu.
const double kDefaultFrac[17] = {0.0,       sp(0.00025f), sp(0.0025f), sp(0.0075f), sp(0.02f), sp(0.04f),
                                 sp(0.06f), sp(0.1f),     sp(0.15f),   sp(0.225f),  sp(0.3f),  sp(0.4f),
                                 sp(0.5f),  sp(0.65f),    sp(0.8f),    1.0,         sp(1.2f)};

class StiffClay final : public PyFrame {
 public:
  // withk: PYSTCLAYK, the curve capped by the initial line k z y.
  explicit StiffClay(bool withk) : PyFrame(withk ? 10 : 3), withk_(withk) {}

 protected:
  // c; the first layer's average cohesion from the soil top; g; e50 with
  // its class default; below the first layer the running trapezoid average
  // of c from the layer's first node (in print mode the mean of c at the
  // layer top and at the node); k with its class default (PYSTCLAYK). A
  // range failure ends the criterion, one of AVGCOH after the unit weight.
  bool soil_values(PyArgs& a, const PyNode& nd) override {
    int lc = 0;
    c_ = SOILCOH(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(a.code, lc);
      return false;
    }
    if (a.layer == 1) ca_ = AVGCOH(nd.x, lc);
    g_ = AVGUNITWT(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(a.code, lc);
      return false;
    }
    e50_ = SOILE50(nd.x);
    if (e50_ <= 0.0) EPS50STIFF(c_, e50_, GRPSCAL.IUNSYS);
    if (a.layer != 1) {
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
    if (withk_) {
      k_ = SOILK(nd.x);
      if (k_ <= 0.0) KSTCLAYDEF(c_, k_, GRPSCAL.IUNSYS, GRPDATA.ILOADTYP);
    }
    return true;
  }

  void eqdepth(PyArgs& a, const PyNode& nd) override {
    const double zero = 0.0;
    static const XBTAB10 noxb{};
    EQDEPTH(a.pile, a.layer, a.iprop, nd.b, c_, ca_, g_, zero, zero, zero, zero, zero, zero, nd.xg, zero, noxb);
  }

  bool integral_by_loading() const override { return false; }  // t pu whatever the loading

  void print_header(const PyArgs& /*a*/, const PyNode& nd) const override {
    const auto& U = ULABELS;
    seqio::write(ECHOFILE,
                 "(/10X,'DEPTH BELOW GS',5X,'DIAM',8X,'C',7X,'CAVG',6X,'GAMMA',7X,'E50'/16X,A2,12X,A2,5X,3(A3,A1,"
                 "A2,A2,A1,1X)/10X,F10.2,5X,F10.3,3E10.2,E12.4)",
                 {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTWO.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTWO.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTHREE.view(), CVODEPTH(nd.xg), CVOSECLEN(nd.b), CVOFORCE(CVOSTRESS(c_)),
                  CVOFORCE(CVOSTRESS(ca_)), CVOFORCE(CVOUNITWT(g_)), e50_});
    seqio::write(ECHOFILE, "(13X,'EQ. DEPTH =',F8.2,1X,A2)", {CVODEPTH(nd.z), U.ULDEPTH2.view()});
    seqio::write(ECHOFILE, "(/38X,'Y',19X,'P'/38X,A2,15X,A3,A1,A2)",
                 {U.ULLEN2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
  }

  // pu = min((g b + 0.5 ca) z + 3 b ca, 9 c b); y50 = 2.5 e50 b; yu = 16 y50,
  // under cyclic loading (9.6 log10 N + 16) y50; kz = k z.
  void ultimate(const PyNode& nd, double& pu_static, double& pu_cyclic) override {
    const double b = nd.b;
    const double z = nd.z;
    const double wedge = (g_ * b + 0.5 * ca_) * z + 3.0 * b * ca_;
    const double flow = 9.0 * c_ * b;
    pu_ = wedge < flow ? wedge : flow;
    y50_ = 2.5 * e50_ * b;
    yu_ = GRPDATA.ILOADTYP == 0 ? (sp(9.6f) * std::log10(cycles()) + 16.0) * y50_ : 16.0 * y50_;
    kz_ = k_ * z;
    pu_static = pu_;
    pu_cyclic = pu_;
  }

  double default_deflection(int i, const PyNode& /*nd*/) const override { return kDefaultFrac[i - 1] * yu_; }

  double curve(double y, const PyNode& /*nd*/) const override {
    double p = 0.0;
    if (y50_ > 0.0) {  // no diameter or strain: no resistance
      if (GRPDATA.ILOADTYP == 0) {
        const double stretch = 1.0 + sp(0.6f) * std::log10(cycles());
        p = std::min(0.5 * pu_ * std::pow(y / (stretch * y50_), 0.25), pu_);
      } else {
        p = y > yu_ ? pu_ : 0.5 * pu_ * std::pow(y / y50_, 0.25);
      }
    }
    if (withk_) p = std::min(p, kz_ * y);
    return p;
  }

  // PYSTCLAYK: the initial line. PYSTCLAY: the secant of the static parabola
  // at y = 1e-14, 0.5 pu (y50/1e-14)^0.75 / y50, with the curve's own p.
  void small_deflection(double y, const PyNode& nd, double& p, double& E0) const override {
    if (withk_) {
      E0 = kz_;
      p = y * E0;
      return;
    }
    E0 = y50_ > 0.0 ? 0.5 * pu_ / y50_ * std::pow(y50_ / 1.0e-14, 0.75) : 0.0;
    p = curve(y, nd);
  }

  void save(PyState& s) const override { s.put(pu_, y50_, yu_, kz_); }
  void load(const PyState& s) override { s.get(pu_, y50_, yu_, kz_); }

 private:
  // N of the case. A cyclic case without cycles is refused when the model is
  // prepared (check_soil_criteria); one cycle keeps the curve defined should one
  // reach here all the same.
  static double cycles() { return GRPDATA.CYCLES > 0.0 ? GRPDATA.CYCLES : 1.0; }

  bool withk_;
  double c_ = 0.0;      // cohesion at the node (force / length^2)
  double ca_ = 0.0;     // average cohesion (force / length^2)
  double cprev_ = 0.0;  // cohesion of the previous node, for the running average
  double cint_ = 0.0;   // running integral of c over the layer (force / length)
  double g_ = 0.0;      // average effective unit weight (force / length^3)
  double e50_ = 0.0;    // strain at 50 percent stress
  double k_ = 0.0;      // initial subgrade modulus, PYSTCLAYK (force / length^3)
  double pu_ = 0.0;     // ultimate resistance (force / length)
  double y50_ = 0.0;    // 2.5 e50 b (length)
  double yu_ = 0.0;     // deflection at which pu is reached (length)
  double kz_ = 0.0;     // initial slope k z, PYSTCLAYK (force / length^2)
};

}  // namespace

// Stiff clay without free water (soil code 3).
void PYSTCLAY(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
              NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  StiffClay crit(false);
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

// Stiff clay without free water with an initial modulus k (soil code 10).
void PYSTCLAYK(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
               NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  StiffClay crit(true);
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

}  // namespace klova
