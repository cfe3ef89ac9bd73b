// tzshapes_test.cpp - the t-z curve shapes and the rule that picks them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "loadtransfer/tzshapes.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"

namespace klova {
namespace {

constexpr double MARK = -7.25;  // what the column held before the shape ran

// A work set whose columns hold the marker, for node k = 3.
struct Tables {
  TzTable load;
  TzTable disp;
  AxNodeReal tmax;
  AxNodeReal phi;
  Tables() {
    load.fill(MARK);
    disp.fill(MARK);
  }
};

class TzShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    renew_block(GRPSCAL);
    GRPSCAL.IUNSYS = 1;
    t_ = std::make_unique<Tables>();
  }
  std::unique_ptr<Tables> t_;
  static constexpr int k = 3;
};

// Each tabulated shape at two of its points, hand-read from the tables:
// D = 2 scales z/D, tmax = 5 scales t/tmax.
struct TabCase {
  const char* name;
  int shape;  // 0 CLAYDS, 1 SANDDS, 2 APICLAY, 3 CLAYDP
  int point;
  double z;
  double t;
};

TEST_F(TzShapes, TabulatedShapesScaleByDiameterAndFriction) {
  const TabCase cases[] = {
      {"clay shaft, its peak", 0, 7, 0.016, 4.775},  // z/D .008, t/tmax .955
      {"clay shaft, falls off", 0, 10, 0.2, 4.175},  // .1, .835
      {"sand shaft, its peak", 1, 8, 0.024, 4.825},  // .012, .965
      {"sand shaft, first point", 1, 2, 0.002, 1.675},
      {"driven, user layer, peak", 2, 6, 0.02, 5.0},  // .01, 1.0
      {"driven, user layer, residual", 2, 9, 0.1, 4.0},
      {"driven clay, inches", 3, 4, 0.04, 3.95},  // not scaled by D
      {"driven clay, last", 3, 10, 10.0, 4.65},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tables& T = *t_;
    T.tmax(k) = 5.0;
    const double D = 2.0;
    switch (c.shape) {
      case 0: TZCLAYDS(k, D, T.load, T.disp, T.tmax); break;
      case 1: TZSANDDS(k, D, T.load, T.disp, T.tmax); break;
      case 2: TZAPICLAY(k, D, T.load, T.disp, T.tmax); break;
      default: TZCLAYDP(k, T.load, T.disp, T.tmax); break;
    }
    EXPECT_NEAR(T.disp(c.point, k), c.z, 1e-7);
    EXPECT_NEAR(T.load(c.point, k), c.t, 1e-6);
    EXPECT_EQ(T.load(1, k), 0.0);
    EXPECT_EQ(T.disp(1, k), 0.0);
    // Only points 1..10 of the node's column are written.
    EXPECT_EQ(T.load(11, k), MARK);
    EXPECT_EQ(T.disp(50, k), MARK);
    EXPECT_EQ(T.load(5, k + 1), MARK);
  }
}

TEST_F(TzShapes, ZeroFrictionGivesZeroLoadsAtTheShapesMovements) {
  Tables& T = *t_;
  T.tmax(k) = 0.0;
  TZSANDDS(k, 1.5, T.load, T.disp, T.tmax);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(T.load(i, k), 0.0) << i;
  EXPECT_NEAR(T.disp(10, k), 0.15, 1e-8);
}

// Absolute movements: inches in US customary units, metres otherwise (SI and
// the open system alike).
TEST_F(TzShapes, DrivenClayMovementsFollowTheUnitSystem) {
  for (int us : {1, 2, 3}) {
    GRPSCAL.IUNSYS = us;
    Tables& T = *t_;
    T.tmax(k) = 1.0;
    TZCLAYDP(k, T.load, T.disp, T.tmax);
    EXPECT_NEAR(T.disp(10, k), us == 1 ? 10.0 : 0.254, 1e-7) << "IUNSYS " << us;
    EXPECT_NEAR(T.disp(2, k), us == 1 ? 0.01 : 0.000254, 1e-9) << "IUNSYS " << us;
  }
}

// The modulus brackets: each bound in the lower range, with the step just
// above 34 degrees.
TEST_F(TzShapes, HyperbolaModulusBrackets) {
  const struct {
    double phi;
    double E;
  } cases[] = {{20.0, 6000.0},   {28.0, 6000.0},  {31.0, 9999.9},  {31.5, 10000.0}, {32.0, 10000.0},
               {34.0, 12666.6},  {34.001, 14000.0}, {35.0, 14000.0}, {38.0, 17999.9}, {38.001, 18000.0},
               {29.5, 7999.95}};
  for (const auto& c : cases) EXPECT_NEAR(hyperbola_modulus(c.phi), c.E, 2e-3) << "phi " << c.phi;
}

// The hyperbola at each bracket, read back: E = 144 / (z/t - z/tmax).
TEST_F(TzShapes, HyperbolaCarriesTheModulusOfItsAngle) {
  for (double phi : {31.0, 32.0, 34.0, 35.0, 38.0}) {
    Tables& T = *t_;
    T.tmax(k) = 2.0;
    T.phi(k) = phi;
    TZSANDHYP(k, T.load, T.disp, T.tmax, T.phi);
    const double z = T.disp(2, k);
    const double t = T.load(2, k);
    EXPECT_NEAR(z, 0.01, 1e-9);
    EXPECT_NEAR(144.0 / (z / t - z / 2.0), hyperbola_modulus(phi), 1e-4 * hyperbola_modulus(phi))
        << "phi " << phi;
    // Far along the hyperbola the load tends to tmax from below.
    EXPECT_LT(T.load(10, k), 2.0);
    EXPECT_GT(T.load(10, k), 0.95 * 2.0);
  }
}

TEST_F(TzShapes, HyperbolaWithoutFrictionWritesItsToken) {
  Tables& T = *t_;
  T.tmax(k) = 0.0;
  T.phi(k) = 30.0;
  TZSANDHYP(k, T.load, T.disp, T.tmax, T.phi);
  EXPECT_NEAR(T.tmax(k), 0.001, 1e-10);
  const double E = hyperbola_modulus(30.0);
  EXPECT_NEAR(T.load(10, k), 2.5 / (2.5 / T.tmax(k) + 144.0 / E), 1e-15);
  EXPECT_GT(T.load(10, k), 0.0);
}

// The same soil in psi and in kPa gives the same curve within the rounding
// of the conversion factor 20.88 lb/ft^2 per kN/m^2.
TEST_F(TzShapes, HyperbolaIsTheSameInBothUnitSystems) {
  const double psi_per_kpa = 0.145037738;
  Tables us;
  Tables si;
  us.tmax(k) = 3.0;
  us.phi(k) = 33.0;
  si.tmax(k) = 3.0 / psi_per_kpa;
  si.phi(k) = 33.0;
  GRPSCAL.IUNSYS = 1;
  TZSANDHYP(k, us.load, us.disp, us.tmax, us.phi);
  GRPSCAL.IUNSYS = 2;
  TZSANDHYP(k, si.load, si.disp, si.tmax, si.phi);
  for (int i = 2; i <= 10; ++i) {
    EXPECT_NEAR(si.load(i, k) * psi_per_kpa, us.load(i, k), 1e-3 * us.load(i, k)) << i;
    EXPECT_NEAR(si.disp(i, k), us.disp(i, k) * 0.0254, 1e-8) << i;
  }
  EXPECT_NEAR(si.disp(10, k), 0.0635, 1e-8);
}

// The selection rule, each shape known by its signature: the movement of
// point 10 and the ratio of point 2 (D = 1, tmax = 1, inches).
TEST_F(TzShapes, ShapeRuleByPileTypeAndSoilCode) {
  struct Sig {
    double z10;
    double t2;
  };
  const Sig CLAYDS{0.1, 0.51}, SANDDS{0.1, 0.335}, APICLAY{0.1, 0.3}, CLAYDP{10.0, 0.18},
      SANDHYP{2.5, 0.01 / (0.01 + 144.0 / 6000.0)};
  const struct {
    int ptype;
    int ksoil;
    double phi;
    Sig want;
  } cases[] = {
      {1, 0, 0, CLAYDP},   {1, 1, 0, CLAYDP},  {1, 3, 0, CLAYDP},   {1, 4, 25, SANDHYP}, {1, 5, 0, APICLAY},
      {1, 6, 0, CLAYDP},   {1, 7, 25, SANDHYP}, {1, 8, 25, SANDHYP}, {1, 9, 0, CLAYDP},   {1, 11, 0, CLAYDP},
      {1, 12, 0, APICLAY}, {1, 14, 0, CLAYDP}, {2, 0, 0, CLAYDS},   {2, 2, 0, CLAYDS},   {2, 4, 0, SANDDS},
      {2, 5, 1.5, SANDDS}, {2, 5, 0.5, CLAYDS}, {2, 5, 1.0, CLAYDS}, {2, 7, 0, SANDDS},   {2, 10, 0, CLAYDS},
      {2, 12, 0, CLAYDS},  {2, 13, 0, CLAYDS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.ptype << " code " << c.ksoil << " phi " << c.phi);
    auto T = std::make_unique<Tables>();
    T->tmax(k) = 1.0;
    T->phi(k) = c.phi;
    shape_tz_node(k, c.ptype, c.ksoil, 1.0, T->load, T->disp, T->tmax, T->phi);
    EXPECT_NEAR(T->disp(10, k), c.want.z10, 1e-7);
    EXPECT_NEAR(T->load(2, k), c.want.t2, 1e-6);
  }
}

TEST_F(TzShapes, OtherPileTypesGetNoShape) {
  Tables& T = *t_;
  T.tmax(k) = 1.0;
  shape_tz_node(k, 3, 1, 1.0, T.load, T.disp, T.tmax, T.phi);
  EXPECT_EQ(T.load(2, k), MARK);
  EXPECT_EQ(T.disp(10, k), MARK);
}

}  // namespace
}  // namespace klova
