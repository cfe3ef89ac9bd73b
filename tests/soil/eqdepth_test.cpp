// Equivalent depth of a layer's top and the p-y modification factors.
//
// The equivalent depth is checked as an inverse: the resistance of the
// layer's own soil integrated from the ground down to a chosen depth z0 is
// put above the layer as F, and the rule must give z0 back. For the clays the
// integral is taken numerically from the criterion's ultimate resistance, a
// route independent of the rule's closed form; for the stepwise soils F is
// the sum of the first k steps, which must give k steps' depth.
#include "soil/eqdepth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "lookup_fixture.hpp"

namespace klova {
namespace {

double sp1(float f) {
  return static_cast<double>(f);
}

XBTAB10 tab(std::initializer_list<double> v) {
  XBTAB10 t;
  int i = 1;
  for (double d : v) t(i++) = d;
  return t;
}

const XBTAB10 kXB = tab({0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0});
const double kSandCyc[10] = {0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.9, 0.88, 0.88};
const double kSandSta[10] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.9, 0.88, 0.88};
const double kXBv[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};

// Piecewise-linear reading of a table at r, flat ends held by the tables
// themselves (as the sand tables are beyond x/b 5); extrapolates the first
// segment above the ground.
double table_at(const double* X, const double* C, int n, double r) {
  int i = n - 1;
  for (int k = 1; k < n; ++k) {
    if (X[k] > r) {
      i = k;
      break;
    }
  }
  return C[i - 1] + (r - X[i - 1]) * (C[i] - C[i - 1]) / (X[i] - X[i - 1]);
}

// Integral of f from 0 to z by the trapezoid rule with n steps.
double integrate(const std::function<double(double)>& f, double z, int n = 200000) {
  const double h = z / n;
  double s = 0.5 * (f(0.0) + f(z));
  for (int i = 1; i < n; ++i) s += f(i * h);
  return s * h;
}

// Pile 1: head at X = 2, ground line 1 below it (GLDEPTH 3); property 1 of
// uniform diameter b = 2. Layer 1 from 3 to 10 gives F (PUSUMLAY(1, 1)) to
// layer 2, 10 to 60, whose code each case sets. The true depth of layer 2's
// top below the ground is 7.
class EqDepth : public test::LookupModel {
 protected:
  static constexpr double kB = 2.0;
  static constexpr double kTrueTop = 7.0;
  void SetUp() override {
    LookupModel::SetUp();
    PILEARR.XHEADP(1) = 2.0;
    PILEARR.GROUNDREL(1) = 1.0;
    CURVARR.GLDEPTH(1) = 3.0;
    section(1, 1, 0.0, 200.0, kB, kB);
    close_property(1, 200.0);
    layer(1, 3.0, 10.0, 1);
    layer(2, 10.0, 60.0, 1);
    GRPDATA.ILOADTYP = 1;
  }
  // EQDEPTH for layer 2 with F above it; returns EQTOPLAY(1, 2).
  double eq(int ksoil, double F, double b, double c, double ca, double g, double phi = 0.0,
            double alpha = 0.0, double beta = 0.0, double K0 = 0.0, double Ka = 0.0, double T = 0.0,
            double zn = 0.0, double J = 0.0) {
    SOILLAYR.KSOIL(2) = ksoil;
    CURVARR.PUSUMLAY(1, 1) = F;
    CURVARR.EQTOPLAY(1, 2) = 0.0;
    EQDEPTH(1, 2, 1, b, c, ca, g, phi, alpha, beta, K0, Ka, T, zn, J, kXB);
    return CURVARR.EQTOPLAY(1, 2);
  }
};

TEST_F(EqDepth, SoftClayGivesBackTheDepthOfTheSameResistance) {
  const double c = 5.0, g = 0.04, b = kB;
  struct Case {
    int ksoil;
    int loadtyp;
    double J;
    double z0;
    const char* why;
  };
  // xr = 6 c b / (J c + g b): 23.26 for J = 0.5, 40.68 for J = 0.25.
  const Case cases[] = {
      {1, 1, 0.5, 0.5, "shallow, static"},
      {1, 1, 0.5, 12.0, "on the parabola"},
      {1, 1, 0.5, 30.0, "beyond xr: on the straight part"},
      {1, 1, 0.5, 80.0, "far beyond xr"},
      {5, 1, 0.5, 30.0, "code 5 falls back to soft clay"},
      {1, 0, 0.5, 30.0, "cyclic beyond xr: 0.72 of the static integral"},
      {1, 0, 0.5, 12.0, "cyclic above 0.72 Fr: the static root of F"},
      {13, 1, 0.5, 30.0, "soft clay with J = 0.5 is soft clay"},
      {14, 1, 0.25, 20.0, "J = 0.25 on the parabola"},
      {14, 1, 0.25, 50.0, "J = 0.25 beyond xr"},
      {13, 0, 0.25, 50.0, "J = 0.25 cyclic beyond xr"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    GRPDATA.ILOADTYP = k.loadtyp;
    // The criterion's ultimate resistance: min(3 + g z / c + J z / b, 9) c b.
    auto pu = [&](double z) { return std::min(3.0 + g * z / c + k.J * z / b, 9.0) * c * b; };
    const double xr = 6.0 * c * b / (k.J * c + g * b);
    const double full = integrate(pu, k.z0);
    // Cyclic loading scales the resistance beyond xr (and Fr) by 0.72; above
    // 0.72 Fr the rule keeps the static root.
    const bool scaled = k.loadtyp == 0 && k.z0 > xr;
    const double F = scaled ? sp1(0.72f) * full : full;
    const double J = k.ksoil >= 13 ? k.J : 0.0;
    EXPECT_NEAR(eq(k.ksoil, F, b, c, 0.0, g, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, J), k.z0, 1e-6 * k.z0);
  }
}

TEST_F(EqDepth, StiffClayWithoutFreeWaterClosedForm) {
  // xr = (9c - 3ca) b / (0.5c + gb) = 36 x 2 / 2.58; below it A z^2 + B z,
  // beyond it Fr + 9cb (z - xr), in both loading types.
  const double c = 5.0, ca = 3.0, g = 0.04, b = kB;
  const double A = 0.25 * c + 0.5 * g * b, B = 3.0 * c * b;
  const double xr = (9.0 * c - 3.0 * ca) * b / (0.5 * c + g * b);
  const double Fr = (A * xr + B) * xr;
  for (int ksoil : {3, 10}) {
    for (int lt : {0, 1}) {
      GRPDATA.ILOADTYP = lt;
      EXPECT_NEAR(eq(ksoil, A * 100.0 + B * 10.0, b, c, ca, g), 10.0, 1e-12);
      EXPECT_NEAR(eq(ksoil, Fr + 9.0 * c * b * 12.0, b, c, ca, g), xr + 12.0, 1e-12);
    }
  }
}

// The stepwise soils: F_k, the sum of the first k steps computed here from
// the soil's resistance per unit depth, must give k steps' depth; half way
// through the next step gives k + 1/2 steps; beyond the last step the tail.
TEST_F(EqDepth, StiffClayWithFreeWaterFollowsItsSteps) {
  const double c = 5.0, ca = 4.0, g = 0.04, b = kB;
  const double gden = g * b + sp1(2.83f) * ca;
  const double zt = (11.0 * c - 2.0 * ca) * b / gden;
  const double AsX[6] = {0, 1, 2, 3, 4, 5};
  const double AsC[6] = {sp1(0.223f), sp1(0.46f), sp1(0.55f), sp1(0.59f), sp1(0.60f), sp1(0.60f)};
  const double AcC[4] = {sp1(0.20f), sp1(0.29f), sp1(0.30f), sp1(0.30f)};
  for (int lt : {1, 0}) {
    SCOPED_TRACE(lt == 1 ? "static" : "cyclic");
    GRPDATA.ILOADTYP = lt;
    auto f = [&](double z) {
      const double as = table_at(AsX, AsC, 6, z / b);
      const double ac = table_at(AsX, AcC, 4, z / b);
      return lt == 1 ? sp1(1.225f) * std::sqrt(as) - 0.75 * as - sp1(0.411f)
                     : sp1(0.936f) * ac - sp1(0.418f) * as;
    };
    const double dz = zt / 40.0;
    std::vector<double> Fk(41, 0.0);
    for (int k = 1; k <= 40; ++k) {
      const double z = k * dz;
      Fk[k] = Fk[k - 1] + dz * f(z) * (gden * z + 2.0 * ca * b);
    }
    for (int k : {1, 9, 23, 39}) {
      EXPECT_NEAR(eq(2, Fk[k], b, c, ca, g), k * dz, 1e-9 * zt) << "k = " << k;
      EXPECT_NEAR(eq(2, 0.5 * (Fk[k] + Fk[k + 1]), b, c, ca, g), (k + 0.5) * dz, 1e-9 * zt);
    }
    // Beyond the 40 steps: the straight tail 11 c f b with the last f.
    const double slope = 11.0 * c * f(40 * dz) * b;
    EXPECT_NEAR(eq(2, Fk[40] + 100.0, b, c, ca, g), zt + 100.0 / slope, 1e-9 * zt);
  }
}

TEST_F(EqDepth, SandSiltAndApiSandFollowTheirSteps) {
  const double phi = 35.0 * M_PI / 180.0;
  const double alpha = phi / 2.0;
  const double beta = M_PI / 4.0 + phi / 2.0;
  const double K0 = 0.4;
  const double Ka = std::pow(std::tan(M_PI / 4.0 - phi / 2.0), 2);
  const double T = std::pow(std::tan(beta), 2);
  const double g = 0.04, b = kB, c = 1.5, zn = 15.0;
  const double tb = std::tan(beta), ta = std::tan(alpha), tp = std::tan(phi);
  const double sb = std::sin(beta), cosa = std::cos(alpha), tbp = std::tan(beta - phi);
  const double C1 = tb * (T * ta + K0 * (tp * sb * (1.0 + 1.0 / cosa) - ta));
  const double C2 = T - Ka;
  const double C3 = T * T * (T + K0 * tp) - Ka;
  const double zt = (C3 - C2) * b / C1;
  ASSERT_GT(zt, 0.0);

  for (int lt : {1, 0}) {
    GRPDATA.ILOADTYP = lt;
    auto A = [&](double z) { return table_at(kXBv, lt == 1 ? kSandSta : kSandCyc, 10, z / b); };
    auto sand = [&](double z) {
      return A(z) * g * z *
             (K0 * z * tp * sb / (tbp * cosa) + tb / tbp * (b + z * tb * ta) + K0 * z * tb * (tp * sb - ta) -
              Ka * b);
    };
    auto wedge = [&](double z) { return g * b * b * (C1 * (z / b) * (z / b) + C2 * z / b); };
    auto api = [&](double z) {
      const double a = lt == 1 ? std::max(3.0 - sp1(0.8f) * z / b, sp1(0.9f)) : sp1(0.9f);
      return a * wedge(z);
    };
    auto silt = [&](double z) { return (3.0 * b + 0.5 * z) * c + A(z) * wedge(z) + g * b * z; };
    const struct {
      const char* name;
      int ksoil;
      std::function<double(double)> q;
      double tail;
    } soils[] = {
        {"sand", 4, sand, sp1(0.88f) * zn * C3 * g * b},
        {"API sand", 8, api, sp1(0.88f) * zn * C3 * g * b},
        {"silt", 7, silt, sp1(0.88f) * zn * C3 * g * b + 9.0 * c * b},
    };
    for (const auto& s : soils) {
      SCOPED_TRACE(std::string(s.name) + (lt == 1 ? " static" : " cyclic"));
      const double dz = zt / 50.0;
      std::vector<double> Fk(51, 0.0);
      for (int k = 1; k <= 50; ++k) Fk[k] = Fk[k - 1] + dz * s.q(k * dz);
      auto run = [&](double F) { return eq(s.ksoil, F, b, c, 0.0, g, phi, alpha, beta, K0, Ka, T, zn); };
      for (int k : {1, 7, 30, 49}) {
        EXPECT_NEAR(run(Fk[k]), k * dz, 1e-9 * zt) << "k = " << k;
        EXPECT_NEAR(run(0.5 * (Fk[k] + Fk[k + 1])), (k + 0.5) * dz, 1e-9 * zt) << "k = " << k;
      }
      EXPECT_NEAR(run(Fk[50] + 250.0), zt + 250.0 / s.tail, 1e-9 * zt);
      EXPECT_EQ(run(0.0), 0.0) << "nothing above: depth 0";
    }
  }
}

TEST_F(EqDepth, UndefinedFormsFallBackToTheTrueDepth) {
  // Each of these leaves the rule without its divisor or tail slope; the
  // layer then keeps the true depth of its top below the ground (7).
  const double phi = 0.6;
  struct Case {
    const char* why;
    std::function<double()> run;
    double want;
  };
  const Case cases[] = {
      {"soft clay, c = 0, resistance above", [&] { return eq(1, 50.0, kB, 0.0, 0.0, 0.04); }, kTrueTop},
      {"soft clay, c = 0, nothing above", [&] { return eq(1, 0.0, kB, 0.0, 0.0, 0.04); }, 0.0},
      {"soft clay, c = 0 and g = 0", [&] { return eq(1, 50.0, kB, 0.0, 0.0, 0.0); }, kTrueTop},
      {"zero diameter", [&] { return eq(1, 50.0, 0.0, 5.0, 0.0, 0.04); }, kTrueTop},
      {"stiff clay, c = ca = 0", [&] { return eq(3, 50.0, kB, 0.0, 0.0, 0.04); }, kTrueTop},
      {"stiff clay in water, c = ca = 0", [&] { return eq(2, 50.0, kB, 0.0, 0.0, 0.04); }, kTrueTop},
      {"stiff clay in water, no unit weight nor ca", [&] { return eq(2, 50.0, kB, 5.0, 0.0, 0.0); },
       kTrueTop},
      {"sand, wedge coefficient C1 = 0 (no friction, no wedge angle)",
       [&] { return eq(4, 50.0, kB, 0.0, 0.0, 0.04, 0.0, 0.0, M_PI / 4.0, 0.4, 1.0, 1.0, 10.0); }, kTrueTop},
      {"sand beyond the steps with zn = 0 (no tail slope)",
       [&] {
         const double beta = M_PI / 4.0 + phi / 2.0;
         return eq(4, 1e12, kB, 0.0, 0.0, 0.04, phi, phi / 2.0, beta, 0.4,
                   std::pow(std::tan(M_PI / 4.0 - phi / 2.0), 2), std::pow(std::tan(beta), 2), 0.0);
       },
       kTrueTop},
  };
  for (const Case& c : cases) {
    const double z = c.run();
    EXPECT_TRUE(std::isfinite(z)) << c.why;
    EXPECT_DOUBLE_EQ(z, c.want) << c.why;
  }
}

TEST_F(EqDepth, WritesOnlyItsPileAndLayer) {
  CURVARR.EQTOPLAY(1, 1) = 55.0;
  CURVARR.EQTOPLAY(1, 3) = 66.0;
  CURVARR.EQTOPLAY(2, 2) = 99.0;
  CURVARR.PUSUMLAY(2, 1) = 1e6;  // another pile's resistance does not count
  const double z = eq(1, 100.0, kB, 5.0, 0.0, 0.04);
  EXPECT_GT(z, 0.0);
  EXPECT_EQ(CURVARR.EQTOPLAY(1, 1), 55.0);
  EXPECT_EQ(CURVARR.EQTOPLAY(1, 3), 66.0);
  EXPECT_EQ(CURVARR.EQTOPLAY(2, 2), 99.0);
  // F sums every layer above: layers 1 and 2 above layer 3.
  layer(3, 60.0, 80.0, 1);
  CURVARR.PUSUMLAY(1, 1) = 60.0;
  CURVARR.PUSUMLAY(1, 2) = 40.0;
  EQDEPTH(1, 3, 1, kB, 5.0, 0.0, 0.04, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, kXB);
  EXPECT_DOUBLE_EQ(CURVARR.EQTOPLAY(1, 3), z);
}

// ---------------------------------------------------------------- PYMODFAC

TEST_F(EqDepth, ModificationFactorsAlongDepth) {
  PYMODTAB.NPYMOD = 2;
  PYMODTAB.PYMNPTS(2) = 3;
  const double D[3] = {0.0, 120.0, 240.0}, P[3] = {0.5, 0.8, 1.0}, Y[3] = {2.0, 1.5, 1.0};
  for (int j = 1; j <= 3; ++j) {
    PYMODTAB.PYMDEPTH(2, j) = D[j - 1];
    PYMODTAB.PYMPFAC(2, j) = P[j - 1];
    PYMODTAB.PYMYFAC(2, j) = Y[j - 1];
  }
  PILEARR.IRFLSET(1) = 2;
  PILEARR.IRFLSET(3) = 0;
  const struct {
    int pile;
    double x;
    int set;
    double fp;
    double fy;
    const char* why;
  } cases[] = {
      {1, -1.0, 2, 1.0, 1.0, "above the set: no factors"},
      {1, 0.0, 2, 0.5, 2.0, "the first depth: its factors"},
      {1, 60.0, 2, 0.65, 1.75, "between points 1 and 2"},
      {1, 120.0, 2, 0.8, 1.5, "an inner point"},
      {1, 200.0, 2, 0.8 + 80.0 / 120.0 * 0.2, 1.5 - 80.0 / 120.0 * 0.5, "between points 2 and 3"},
      {1, 240.0, 2, 1.0, 1.0, "the last depth"},
      {1, 240.5, 2, 1.0, 1.0, "below the set"},
      {3, 60.0, 0, 1.0, 1.0, "no set"},
  };
  for (const auto& c : cases) {
    int set = -7;
    double fp = 0.0, fy = 0.0;
    PYMODFAC(c.pile, set, c.x, fp, fy);
    EXPECT_EQ(set, c.set) << c.why;
    EXPECT_NEAR(fp, c.fp, 1e-15) << c.why;
    EXPECT_NEAR(fy, c.fy, 1e-15) << c.why;
  }
  // The end points' own factors, not 1 and 1, also when they differ from 1.
  PYMODTAB.PYMPFAC(2, 3) = 0.9;
  int set = 0;
  double fp = 0.0, fy = 0.0;
  PYMODFAC(1, set, 240.0, fp, fy);
  EXPECT_EQ(fp, 0.9);
}

}  // namespace
}  // namespace klova
