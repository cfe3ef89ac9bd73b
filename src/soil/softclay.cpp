// softclay.cpp - the soft clay criteria: PYSCLAY (soil code 1 and every code
// outside 1..14), PYSCLAYJ (code 13, user J) and PYMSCLAYK (code 14, modified
// soft clay with an initial modulus k). All three share one curve and run the
// common frame (pyframe.hpp).
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"
#include "soil/eqdepth.hpp"
#include "soil/lookups.hpp"
#include "soil/pycriteria.hpp"
#include "soil/pyframe.hpp"

namespace klova {

namespace {

// Single-precision constants of the curve.
const double kOneThird = sp(0.33333334f);  // exponent of the parabola, 0.3333333433
const double kTwoThirds = sp(0.6666667f);  // exponent of the small-deflection modulus
const double kCyc = sp(0.72f);             // cyclic share of pu, 0.7200000286102295

// Default strain at 50 percent stress from the cohesion c (force / length^2):
// 0.02, 0.01, 0.005, 0.004 for c below a, 2a, 8a and beyond, a = 3.472222
// psi or 23.94013 kPa; 0.001 in the open unit system.
double default_e50(double c) {
  double a = 0.0;
  if (GRPSCAL.IUNSYS == 1) {
    a = sp(3.472222f);
  } else if (GRPSCAL.IUNSYS == 2) {
    a = sp(23.94013f);
  } else {
    return sp(0.001f);
  }
  if (c < a) return sp(0.02f);
  if (c < 2.0 * a) return sp(0.01f);
  if (c < 8.0 * a) return sp(0.005f);
  return sp(0.004f);
}

// Default initial modulus k of the modified soft clay (force / length^3) by
// the cohesion class (c below a, 2a, 4a, beyond; a = 6.944445 psi or
// 47.88026 kPa) and the loading; in the open unit system or for another
// loading type k keeps the looked-up value.
double default_k(double c, double k) {
  static const double kUS[2][4] = {{sp(100.0f), sp(200.0f), sp(400.0f), sp(800.0f)},
                                   {sp(250.0f), sp(500.0f), sp(1000.0f), sp(2000.0f)}};
  static const double kSI[2][4] = {
      {sp(27144.7109375f), sp(54289.421875f), sp(108578.84375f), sp(217157.6875f)},
      {sp(67861.78125f), sp(135723.5625f), sp(271447.125f), sp(542894.25f)}};
  const int iu = GRPSCAL.IUNSYS;
  const int lt = GRPDATA.ILOADTYP;  // 0 cyclic, 1 static
  if ((iu != 1 && iu != 2) || (lt != 0 && lt != 1)) return k;
  const double a = iu == 1 ? sp(6.944445f) : sp(47.88026f);
  const int cls = c < a ? 0 : c < 2.0 * a ? 1 : c < 4.0 * a ? 2 : 3;
  return iu == 1 ? kUS[lt][cls] : kSI[lt][cls];
}

// Default deflections of a printed curve, as fractions of 8 y50.
const double kDefaultFrac[17] = {0.0,       sp(0.00025f), sp(0.0025f), sp(0.0075f), sp(0.02f), sp(0.04f),
                                 sp(0.06f), sp(0.10f),    sp(0.15f),   sp(0.225f),  sp(0.30f), sp(0.40f),
                                 sp(0.50f), sp(0.65f),    sp(0.80f),   sp(1.0f),    sp(1.2f)};

class SoftClay final : public PyFrame {
 public:
  enum class Kind { Plain, UserJ, InitialK };
  explicit SoftClay(Kind kind) : PyFrame(1), kind_(kind) {}

 protected:
  // c, g (each ends the criterion on a range failure), e50 with its default,
  // J (0.5 or the profile's) and, for the modified soft clay, k with its
  // default.
  bool soil_values(PyArgs& a, const PyNode& nd) override {
    int lc = 0;
    c_ = SOILCOH(nd.x, lc);
    if (lc == 0) g_ = AVGUNITWT(nd.x, lc);
    if (lc != 0) {
      set_code_atomic(a.code, lc);
      return false;
    }
    e50_ = SOILE50(nd.x);
    if (e50_ <= 0.0) e50_ = default_e50(c_);
    J_ = kind_ == Kind::Plain ? 0.5 : SOILJ(nd.x);
    if (kind_ == Kind::InitialK) {
      k_ = SOILK(nd.x);
      if (k_ <= 0.0) k_ = default_k(c_, k_);
    }
    return true;
  }

  void eqdepth(PyArgs& a, const PyNode& nd) override {
    const double zero = 0.0;
    static const XBTAB10 noxb{};
    EQDEPTH(a.pile, a.layer, a.iprop, nd.b, c_, zero, g_, zero, zero, zero, zero, zero, zero, zero, J_, noxb);
  }

  // Np = 3 + g z / c + J z / b (0 without cohesion), pu = min(Np, 9) c b;
  // y50 = 2.5 e50 b; xr = 6 c b / (g b + J c), xr' = xr or b below 1e-6;
  // p15 = 0.72 pu z / xr'. The integral takes pu (static) or 0.72 pu (cyclic).
  void ultimate(const PyNode& nd, double& pu_static, double& pu_cyclic) override {
    const double b = nd.b;
    const double z = nd.z;
    z_ = z;
    // A node without a positive diameter (no section data) has no resistance.
    const double np = c_ > 0.0 && b > 0.0 ? 3.0 + g_ * z / c_ + J_ * z / b : 0.0;
    pu_ = std::min(np, 9.0) * c_ * b;
    y50_ = 2.5 * e50_ * b;
    const double num = 6.0 * c_ * b;
    const double den = g_ * b + J_ * c_;
    // Without weight and J the depth of the change is unbounded; 0/0 has none.
    const double xr = den != 0.0 ? num / den : (num > 0.0 ? std::numeric_limits<double>::infinity() : 0.0);
    xrp_ = xr >= sp(1.0e-6f) ? xr : b;
    p15_ = kCyc * pu_ * z / xrp_;
    kz_ = k_ * z;
    pu_static = pu_;
    pu_cyclic = kCyc * pu_;
  }

  double default_deflection(int i, const PyNode& /*nd*/) const override {
    return kDefaultFrac[i - 1] * (8.0 * y50_);
  }

  double curve(double y, const PyNode& /*nd*/) const override {
    double p = soft_clay_curve(y);
    if (kind_ == Kind::InitialK) p = std::min(p, kz_ * y);
    return p;
  }

  void small_deflection(double y, const PyNode& /*nd*/, double& p, double& E0) const override {
    if (kind_ == Kind::InitialK) {
      p = std::min(soft_clay_curve(y), kz_ * y);
      E0 = kz_;
    } else {
      E0 = small_modulus();
      p = y * E0;
    }
  }

  void print_header(const PyArgs& /*a*/, const PyNode& nd) const override {
    const auto& U = ULABELS;
    const std::string_view three = U.ULTHREE.view().substr(0, 1);
    const double cpr = CVOFORCE(CVOSTRESS(c_));
    const double gpr = CVOFORCE(CVOUNITWT(g_));
    if (kind_ == Kind::Plain) {
      seqio::write(
          ECHOFILE,
          "(/9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50'/15X,A2,13X,A2,7X,A3,A1,A2,A2,A1,4X,"
          "A3,A1,A2,A2,A1)",
          {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
           U.ULPOW.view(), U.ULTWO.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
           U.ULPOW.view(), three});
      seqio::write(ECHOFILE, "(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4)",
                   {CVODEPTH(nd.xg), CVOSECLEN(nd.b), cpr, gpr, e50_});
    } else {
      seqio::write(
          ECHOFILE,
          "(/9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50',11X,'J'/15X,A2,13X,A2,7X,A3,A1,A2,"
          "A2,A1,4X,A3,A1,A2,A2,A1)",
          {U.ULDEPTH2.view(), U.ULSEC2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
           U.ULPOW.view(), U.ULTWO.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULDEPTH2.view(),
           U.ULPOW.view(), three});
      seqio::write(ECHOFILE, "(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4,E12.4)",
                   {CVODEPTH(nd.xg), CVOSECLEN(nd.b), cpr, gpr, e50_, J_});
    }
    seqio::write(ECHOFILE, "(13X,'EQ. DEPTH =',F8.2,1X,A2)", {CVODEPTH(nd.z), U.ULDEPTH2.view()});
    seqio::write(ECHOFILE, "(/37X,'Y,',A2,13X,'P,',A3,A1,A2)",
                 {U.ULLEN2.view(), U.ULFOROUT3.view(), U.ULSLASH.view(), U.ULLEN2.view()});
  }

  // Small-deflection warning after every row but the first whose printed
  // deflection is below EPS14, with the modulus used there.
  void after_row(int i, double yprt, const PyNode& /*nd*/) const override {
    if (i == 1 || !(yprt < GRPSCAL.EPS14)) return;
    const double e = kind_ == Kind::InitialK ? kz_ : small_modulus();
    seqio::write(
        ECHOFILE,
        "(/29X,'**** WARNING ****'/5X,'DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM'/5X,'USED A SOIL "
        "MODULUS OF ',E12.4)",
        {e});
  }

  void save(PyState& s) const override { s.put(pu_, y50_, xrp_, p15_, kz_, z_); }
  void load(const PyState& s) override { s.get(pu_, y50_, xrp_, p15_, kz_, z_); }

 private:
  // The soft clay curve at y >= 0:
  //   y <= 3 y50                  p = 0.5 pu (y/y50)^(1/3)
  //   static, y <= 8 y50          the same; pu beyond
  //   cyclic, z < xr', y <= 15 y50  from 0.72 pu at 3 y50 down to p15 at 15 y50; p15 beyond
  //   cyclic, z >= xr'            0.72 pu
  // Secant modulus at y = 1e-14: 0.5 pu (y50 / 1e-14)^(2/3) / y50 (force /
  // length^2). Evaluated only where a node needs it, not at every node.
  double small_modulus() const {
    return y50_ > 0.0 ? 0.5 * pu_ * std::pow(y50_ / 1.0e-14, kTwoThirds) / y50_ : 0.0;
  }

  double soft_clay_curve(double y) const {
    if (!(y50_ > 0.0)) return 0.0;  // no diameter: pu is 0 and so is the curve
    const double parab = 0.5 * pu_ * std::pow(y / y50_, kOneThird);
    if (y <= 3.0 * y50_) return parab;
    if (GRPDATA.ILOADTYP == 1) return y <= 8.0 * y50_ ? parab : pu_;
    const double pc = kCyc * pu_;
    if (z_ < xrp_) {
      if (y <= 15.0 * y50_) return pc + (y - 3.0 * y50_) * (p15_ - pc) / (15.0 * y50_ - 3.0 * y50_);
      return p15_;
    }
    return pc;
  }

  Kind kind_;
  double c_ = 0.0;    // undrained cohesion (force / length^2)
  double g_ = 0.0;    // average effective unit weight (force / length^3)
  double e50_ = 0.0;  // strain at 50 percent stress
  double J_ = 0.5;    // coefficient of the depth term
  double k_ = 0.0;    // initial modulus of the modified soft clay (force / length^3)
  double z_ = 0.0;    // working depth (length)
  double pu_ = 0.0;   // ultimate resistance (force / length)
  double y50_ = 0.0;  // deflection at half the ultimate resistance (length)
  double xrp_ = 0.0;  // depth of the change of cyclic behaviour, xr' (length)
  double p15_ = 0.0;  // cyclic resistance beyond 15 y50 at a shallow node (force / length)
  double kz_ = 0.0;   // initial line k z of the modified soft clay (force / length^2)
};

}  // namespace

// Soft clay, J = 0.5 (soil code 1 and any code outside 1..14).
void PYSCLAY(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
             NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  SoftClay crit(SoftClay::Kind::Plain);
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

// Soft clay with the user's J of the soil profile (soil code 13).
void PYSCLAYJ(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
              NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  SoftClay crit(SoftClay::Kind::UserJ);
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

// Modified soft clay: the soft clay curve with the user's J, capped by the
// initial line k z y (soil code 14).
void PYMSCLAYK(int& iprop, int& layer, int& code, int& pile, int& mpile, NodeVec& y, NodeVec& E, NodeVec& sy,
               NodeVec& sz, NodeVec& Es, NodeVec& p, const NodeVec* z) {
  SoftClay crit(SoftClay::Kind::InitialK);
  crit.run({iprop, layer, code, pile, mpile, y, E, sy, sz, Es, p, z});
}

}  // namespace klova
