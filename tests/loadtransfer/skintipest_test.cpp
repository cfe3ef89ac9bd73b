// Tests of SKINTIPEST: the side-friction and tip-resistance estimates that
// TABLE F shows where the soil table leaves them at zero.
#include "loadtransfer/skintipest.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "loadtransfer/ax_fixture.hpp"

namespace klova::test {
namespace {

class Est : public AxModel {
 protected:
  // One layer from xt to 600 with the soil s.
  static void one_layer(double xt, const Soil& s) { layer(1, xt, 600.0, s); }
};

struct Out {
  int side = -1, tip = -1, code = 0;
  double fp = -1, fs = -1, qp = -1, qs = -1;
};

Out estimate(int code, double z) {
  Out o;
  SKINTIPEST(code, z, o.side, o.fp, o.fs, o.tip, o.qp, o.qs, o.code);
  return o;
}

// The worked values, US customary unless the case says otherwise. The soil
// starts at xt; z is the depth of the estimate. Expected values by hand:
//   clay at the surface: zb = 1, psi = c/g = 250, alpha = 0.5/250^0.25;
//   sand at 32 degrees, 120 in below the surface: Nq = 20 + 2 x 4 = 28,
//     qtip_p = 28 g zb, drilled limit 222.2 psi (1530 kPa), beta = 1.5 -
//     0.135 sqrt(10 ft);
//   small cohesion (c = 2 psi < 3.47, alpha 0.188 < 0.5): alpha = 1 in US,
//     but never in the open system;
//   a sand below 30 degrees: drilled tip 0.1 in every unit system.
struct Case {
  const char* name;
  int iunsys;
  Soil soil;
  double xt, z;
  double fp, fs, qp, qs;
  double tol;
};

TEST_F(Est, WorkedValues) {
  const double p32 = 1.9578668023025545;                 // 0.8 g zb tan(32 deg - 0.087)
  const double s32 = 1.0730924989134896 * 0.04 * 120.0;  // beta g zb
  const std::vector<Case> cases = {
      {"clay at the surface",
       1,
       {1, 0.04, 10.0, 0.0, 0.01, 0, 0},
       0.0,
       0.0,
       1.2574334296829353,
       5.5000001192092896,
       90.0,
       90.0,
       1e-12},
      {"sand 32 deg US",
       1,
       {4, 0.04, 0.0, 32.0, 0, 0, 0},
       60.0,
       180.0,
       p32,
       s32,
       28.0 * 0.04 * 120.0,
       static_cast<double>(222.2f),
       0.01},
      // SI: 120 m is 394 ft, so beta reaches its floor 0.25.
      {"sand 32 deg SI",
       2,
       {4, 0.04, 0.0, 32.0, 0, 0, 0},
       60.0,
       180.0,
       p32,
       0.25 * 0.04 * 120.0,
       28.0 * 0.04 * 120.0,
       1530.0,
       0.01},
      {"sand 28 deg US",
       1,
       {4, 0.04, 0.0, 28.0, 0, 0, 0},
       0.0,
       120.0,
       -1,
       -1,
       -1,
       static_cast<double>(0.1f),
       0},
      {"sand 28 deg SI",
       2,
       {4, 0.04, 0.0, 28.0, 0, 0, 0},
       0.0,
       120.0,
       -1,
       -1,
       -1,
       static_cast<double>(0.1f),
       0},
      {"sand 28 deg open",
       3,
       {4, 0.04, 0.0, 28.0, 0, 0, 0},
       0.0,
       120.0,
       -1,
       -1,
       -1,
       static_cast<double>(0.1f),
       0},
      {"small cohesion US",
       1,
       {1, 0.04, 2.0, 0.0, 0.01, 0, 0},
       0.0,
       0.0,
       2.0,
       1.1000000238418579,
       18.0,
       18.0,
       1e-12},
      {"small cohesion open",
       3,
       {1, 0.04, 2.0, 0.0, 0.01, 0, 0},
       0.0,
       0.0,
       0.3760603093086394,
       1.1000000238418579,
       18.0,
       18.0,
       1e-12},
      // Open system: beta 1.2 (the single-precision bound) at every depth.
      {"sand open beta",
       3,
       {4, 0.04, 0.0, 32.0, 0, 0, 0},
       60.0,
       180.0,
       p32,
       static_cast<double>(1.2f) * 0.04 * 120.0,
       -1,
       -1,
       1e-12},
      // A sand with cohesion and no friction is a clay at the tip.
      {"cohesive sand", 1, {4, 0.04, 5.0, 0.0, 0, 0, 0}, 0.0, 120.0, -1, -1, 45.0, 45.0, 1e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GRPSCAL.IUNSYS = c.iunsys;
    one_layer(c.xt, c.soil);
    const Out o = estimate(c.soil.code, c.z);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.side, 1);
    EXPECT_EQ(o.tip, 1);
    auto near = [&](double got, double want) {
      if (want >= 0.0) {
        EXPECT_NEAR(got, want, c.tol);
      }
    };
    near(o.fp, c.fp);
    near(o.fs, c.fs);
    near(o.qp, c.qp);
    near(o.qs, c.qs);
  }
}

TEST_F(Est, SandThirtyTwoDegreesGivesNqTwentyEight) {
  // qtip_p / (g zb) is the bearing factor itself.
  one_layer(0.0, {4, 0.04, 0.0, 32.0, 0, 0, 0});
  const Out o = estimate(4, 240.0);
  EXPECT_NEAR(o.qp / (0.04 * 240.0), 28.0, 1e-3);
}

TEST_F(Est, InputValuesGivenNoEstimate) {
  one_layer(0.0, {1, 0.04, 10.0, 0.0, 0.01, 5.0, 50.0});
  const Out o = estimate(1, 100.0);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.side, 0);
  EXPECT_EQ(o.tip, 0);
  EXPECT_EQ(o.fp, 0.0);
  EXPECT_EQ(o.fs, 0.0);
  EXPECT_EQ(o.qp, 0.0);
  EXPECT_EQ(o.qs, 0.0);
}

TEST_F(Est, ElasticSubgradeKeepsInputSideAndZeroTip) {
  one_layer(0.0, {12, 0.04, 0.0, 0.0, 0, 0, 0});
  const Out o = estimate(12, 100.0);
  EXPECT_EQ(o.side, 1);
  EXPECT_EQ(o.tip, 1);
  EXPECT_EQ(o.fp, 0.0);
  EXPECT_EQ(o.fs, 0.0);
  EXPECT_EQ(o.qp, 0.0);
  EXPECT_EQ(o.qs, 0.0);
}

// A weightless soil (unit weight 0) divides c / zb / g by zero: the limit
// g -> 0 gives alpha -> 0 (then 1.0 below the small-cohesion bound), never NaN.
TEST_F(Est, WeightlessSoilTakesTheLimit) {
  const struct { double c, fp; } cases[] = {{10.0, 0.0}, {2.0, 2.0}, {0.0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c);
    one_layer(0.0, {1, 0.0, c.c, 0.0, 0.01, 0, 0});
    const Out o = estimate(1, 120.0);
    EXPECT_EQ(o.code, 0);
    EXPECT_FALSE(std::isnan(o.fp));
    EXPECT_DOUBLE_EQ(o.fp, c.fp);
  }
}

TEST_F(Est, DepthBeyondTheProfileStopsWithTheLookupCode) {
  one_layer(0.0, {1, 0.04, 10.0, 0.0, 0.01, 0, 0});
  const Out o = estimate(1, 700.0);
  EXPECT_EQ(o.code, 25);  // the input maximum skin friction ends at 600
  EXPECT_EQ(o.side, 0);
  EXPECT_EQ(o.tip, 0);
  const auto res = res_lines();
  ASSERT_GE(res.size(), 4u);
  EXPECT_EQ(res[3], "     THE INPUT MAXIMUM SKIN FRICTION");
}

// The same sand in US customary and SI units gives the same stresses
// (psi x 6.894757 = kPa): the rules are unit-consistent.
TEST_F(Est, SandEstimatesAgreeAcrossUnitSystems) {
  const double psi_kpa = 6.894757293168361;
  const double pci_kncm = 4.4482216152605e-3 / (0.0254 * 0.0254 * 0.0254);  // lbf/in^3 -> kN/m^3
  GRPSCAL.IUNSYS = 1;
  one_layer(0.0, {8, 0.04, 0.0, 33.0, 0, 0, 0});
  const Out us = estimate(8, 120.0);
  GRPSCAL.IUNSYS = 2;
  one_layer(0.0, {8, 0.04 * pci_kncm, 0.0, 33.0, 0, 0, 0});
  const Out si = estimate(8, 120.0 * 0.0254);
  EXPECT_NEAR(si.fp / (us.fp * psi_kpa), 1.0, 1e-6);
  EXPECT_NEAR(si.fs / (us.fs * psi_kpa), 1.0, 1e-6);
  EXPECT_NEAR(si.qp / (us.qp * psi_kpa), 1.0, 1e-6);
}

// A clay and a sand in US customary and SI units give the same estimates
// where a rule holds a length or a stress of its own: the soil surface
// counts one inch down (0.0254 m), and the adhesion factor is 1 below
// 3.47 lb/in^2 (23.925 kN/m^2). Cohesions by the threshold, just below,
// between 3.47 lb/in^2 and 24 kN/m^2, and just above; depths at the surface
// and 40 in below it.
TEST_F(Est, ClayAndSandAtTheSurfaceAgreeAcrossUnitSystems) {
  const double psi_kpa = 6.894757293168361;
  const double pci_kncm = 4.4482216152605e-3 / (0.0254 * 0.0254 * 0.0254);  // lbf/in^3 -> kN/m^3
  struct Row {
    const char* name;
    int code;
    double c;    // cohesion, lb/in^2
    double phi;  // friction angle, degrees
    double z;    // depth below the surface, in
  };
  const std::vector<Row> rows = {
      {"clay below 3.47 psi at the surface", 1, 3.46, 0.0, 0.0},
      {"clay between 3.47 psi and 24 kPa at the surface", 1, 3.475, 0.0, 0.0},
      {"clay between 3.47 psi and 24 kPa below the surface", 1, 3.475, 0.0, 40.0},
      {"clay above 24 kPa at the surface", 1, 3.49, 0.0, 0.0},
      {"sand at the surface", 4, 0.0, 34.0, 0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GRPSCAL.IUNSYS = 1;
    one_layer(0.0, {r.code, 0.04, r.c, r.phi, 0.01, 0, 0});
    const Out us = estimate(r.code, r.z);
    GRPSCAL.IUNSYS = 2;
    one_layer(0.0, {r.code, 0.04 * pci_kncm, r.c * psi_kpa, r.phi, 0.01, 0, 0});
    const Out si = estimate(r.code, r.z * 0.0254);
    ASSERT_GT(us.fp, 0.0);
    ASSERT_GT(us.qp, 0.0);
    EXPECT_NEAR(si.fp / (us.fp * psi_kpa), 1.0, 1e-6);
    EXPECT_NEAR(si.qp / (us.qp * psi_kpa), 1.0, 1e-6);
  }
}

}  // namespace
}  // namespace klova::test
