// apisand.cpp - PYAPISAND, the API sand criterion (soil code 8).
//
// p = A pu tanh(k z y / (A pu)): the initial slope is k z and the curve
// tends to A pu. The ultimate resistance pu is the wedge value at shallow
// depth and the flow value below the depth where they meet; A falls from 3
// at the ground surface to 0.9 at z = 2.625 b under static loading and is
// 0.9 under cyclic loading.
#include <algorithm>
#include <cmath>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/rangefault.hpp"
#include "model/labels.hpp"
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

// Friction angles (rad) and working depths below this count as zero.
const double kTiny = sp(1.0e-10f);

constexpr const char* kZeroPhi =
    "(/7X,'--------------------WARNING----------------------'/7X,'THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO "
    "THE INPUT'/7X,'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')";

class ApiSand final : public PyFrame {
 public:
  ApiSand() : PyFrame(8) {}

 protected:
  // g, c (for the equivalent depth only) and phi, each ending the criterion
  // on a range failure; a zero friction angle below the layer's first node
  // stops the run (code 30); k, or its default from the friction angle.
  bool soil_values(PyArgs& a, const PyNode& nd) override {
    int lc = 0;
    g_ = AVGUNITWT(nd.x, lc);
    if (lc == 0) c_ = SOILCOH(nd.x, lc);
    if (lc == 0) phi_ = SOILPHI(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(a.code, lc);
      return false;
    }
    if (nd.node != nd.first && phi_ < kTiny) {
      seqio::write(RUNLOG, kZeroPhi);
      seqio::write(ECHOFILE, kZeroPhi);
      note_stop_place({30, a.pile, nd.node, a.layer, nd.x});
      set_code_atomic(a.code, 30);
      return false;
    }
    k_ = SOILK(nd.x);
    if (k_ <= 0.0) APIKPHI(phi_, g_, k_, GRPSCAL.IUNSYS);
    // Wedge angles and the three coefficients of the friction angle.
    alpha_ = phi_ / 2.0;
    beta_ = GRPSCAL.PIVAL / 4.0 + phi_ / 2.0;
    const double tka = std::tan(GRPSCAL.PIVAL / 4.0 - phi_ / 2.0);
    Ka_ = tka * tka;
    const double tb = std::tan(beta_);
    T_ = tb * tb;
    const double ta = std::tan(alpha_);
    const double tp = std::tan(phi_);
    C1_ = tb * (ta * T_ + kK0 * (std::sin(beta_) * (1.0 + 1.0 / std::cos(alpha_)) * tp - ta));
    C2_ = T_ - Ka_;
    C3_ = kK0 * tp * T_ * T_ + T_ * T_ * T_ - Ka_;
    return true;
  }

  void eqdepth(PyArgs& a, const PyNode& nd) override {
    const double zero = 0.0;
    const double K0 = kK0;
    static const XBTAB10 noxb{};
    EQDEPTH(a.pile, a.layer, a.iprop, nd.b, c_, zero, g_, phi_, alpha_, beta_, K0, Ka_, T_, nd.xg, zero, noxb);
  }

  bool integral_by_loading() const override { return false; }  // the loading acts through A
  const char* plot_format() const override { return "(1P,2(2X,G15.8))"; }

  void print_header(const PyArgs& /*a*/, const PyNode& nd) const override {
    const Node v = values(nd);
    const auto& U = ULABELS;
    const double zero = 0.0;
    seqio::write(ECHOFILE,
                 "(//5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'PCT',7X,'PCD'/7X,A2,8X,A2,"
                 "12X,A3,A1,A2,A2,A1/2F10.2,F10.1,E10.3,2F10.2,2E10.3)",
                 {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
                  U.ULPOW.view(), U.ULTHREE.view(), CVODEPTH(nd.xg), CVOSECLEN(nd.b),
                  phi_ * 180.0 / GRPSCAL.PIVAL, CVOFORCE(CVOUNITWT(g_)), v.A, zero, CVOFORCE(v.pus),
                  CVOFORCE(v.pud)});
    seqio::write(ECHOFILE, "(13X,'EQ. DEPTH =',F8.2,1X,A2)", {CVODEPTH(nd.z), U.ULDEPTH2.view()});
    seqio::write(ECHOFILE, "(/37X,'Y',19X,'P'/37X,A2,16X,A3,A1,A2)",
                 {U.ULLEN2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
  }

  void ultimate(const PyNode& nd, double& pu_static, double& pu_cyclic) override {
    v_ = values(nd);
    pu_static = v_.A * v_.pu;
    pu_cyclic = pu_static;
  }

  // 0, tenths of y95, y95, y99 and y9999 with the points between, 1.2 y9999.
  double default_deflection(int i, const PyNode& /*nd*/) const override {
    const double y95 = sp(1.8317807f) * v_.yref;
    const double y99 = sp(2.6466529f) * v_.yref;
    const double y9999 = sp(4.951636f) * v_.yref;
    if (i <= 10) return (i - 1) * y95 / 10.0;
    switch (i) {
      case 11: return y95;
      case 12: return (y95 + y99) / 2.0;
      case 13: return y99;
      case 14: return (y9999 + 2.0 * y99) / 3.0;
      case 15: return (2.0 * y9999 + y99) / 3.0;
      case 16: return y9999;
      default: return sp(1.2f) * y9999;
    }
  }

  // p = A pu tanh(y / yref); none at a working depth of zero or without
  // resistance.
  double curve(double y, const PyNode& nd) const override {
    if (nd.z < kTiny || !(v_.yref > 0.0)) return 0.0;
    return v_.A * v_.pu * std::tanh(y / v_.yref);
  }

  void small_deflection(double y, const PyNode& nd, double& p, double& E0) const override {
    E0 = k_ * nd.z;
    p = y * E0;
  }

  void save(PyState& s) const override { s.put(v_, k_); }
  void load(const PyState& s) override { s.get(v_, k_); }

 private:
  static constexpr double kK0 = 0.4;  // earth pressure at rest

  struct Node {
    double pus = 0.0;   // wedge resistance (force / length)
    double pud = 0.0;   // flow resistance (force / length)
    double pu = 0.0;    // ultimate resistance (force / length)
    double A = 0.0;     // loading factor
    double yref = 0.0;  // A pu / (k z) (length)
  };

  // pus = g xg (C1 z + C2 b), pud = C3 b g xg; pu = pus down to zt = (C3 -
  // C2) b / C1, pud below (the smaller of the two where C1 leaves zt
  // undefined); A = max(0.9, 3 - 0.8 z/b) static, 0.9 otherwise;
  // yref = A pu / (k z) for z >= 1e-10.
  Node values(const PyNode& nd) const {
    Node v;
    const double b = nd.b;
    const double z = nd.z;
    v.pus = g_ * nd.xg * (C1_ * z + C2_ * b);
    v.pud = C3_ * b * g_ * nd.xg;
    if (C1_ > 0.0) {
      const double zt = (C3_ - C2_) * b / C1_;
      v.pu = z <= zt ? v.pus : v.pud;
    } else {
      v.pu = std::min(v.pus, v.pud);
    }
    if (GRPDATA.ILOADTYP == 1) {
      v.A = b > 0.0 ? std::max(sp(0.9f), 3.0 - sp(0.8f) * z / b) : sp(0.9f);
    } else {
      v.A = sp(0.9f);
    }
    const double kz = k_ * z;
    if (z >= kTiny && kz > 0.0) v.yref = v.A * v.pu / kz;
    return v;
  }

  double g_ = 0.0;      // average effective unit weight (force / length^3)
  double c_ = 0.0;      // cohesion, for the equivalent depth (force / length^2)
  double phi_ = 0.0;    // friction angle (rad)
  double k_ = 0.0;      // initial subgrade modulus (force / length^3)
  double alpha_ = 0.0;  // phi/2
  double beta_ = 0.0;   // pi/4 + phi/2
  double Ka_ = 0.0;     // tan^2(pi/4 - phi/2)
  double T_ = 0.0;      // tan^2(beta)
  double C1_ = 0.0;     // wedge coefficient of z
  double C2_ = 0.0;     // wedge coefficient of b
  double C3_ = 0.0;     // flow coefficient
  Node v_;              // the node being treated
};

}  // namespace

// API sand (soil code 8): the frame with the curve above.
void PYAPISAND(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
               NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  ApiSand crit;
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

}  // namespace klova
