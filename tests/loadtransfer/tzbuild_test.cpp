// tzbuild_test.cpp - the axial curves of one pile for its current state:
// nodes, side friction and its estimates, tip capacity and the tip curve.
//
// Base model (US customary): one soft-clay layer from 0 to 600 in with unit
// weight 0.04 lb/in^3 and cohesion 10 psi; a 480 in driven pile in four
// increments (nodes at 0, 120, 240, 360, 480 in), diameter 12 in, area
// 100 in^2, E 4e6 psi, perimeter 37.7 in, its head at the soil surface.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "loadtransfer/ax_fixture.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

using test::Sect;
using test::Soil;

const Sect kSect{480.0, 12.0, 100.0, 4.0e6, 37.7};

class TzBuild : public test::AxModel {
 protected:
  void SetUp() override {
    AxModel::SetUp();
    W_ = std::make_unique<AXWORK_t>();
  }
  // The base model with the soil s and pile type ptype.
  void model(const Soil& s, int ptype = 1, double groundrel = 0.0) {
    layer(1, 0.0, 600.0, s);
    property(1, ptype, 480.0, 4, {kSect});
    pile(1, 1, 0.0, groundrel);
  }
  int build(double disp = 1.0) {
    int code = 0;
    AXWORK_t& W = *W_;
    TZBUILD(1, 1, disp, code, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.AXSECEA, W.AXSECZ, W.AXSECPER, W.AXSECDIA,
            W.TZNPTS, W.AXNODEZ);
    if (code != 0) return code;
    QWBUILD(1, 1, disp, code, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.AXSECEA, W.AXSECZ, W.AXSECPER, W.AXSECDIA,
            W.AXNODEZ, W.QWLOAD, W.QWDISP);
    return code;
  }
  std::unique_ptr<AXWORK_t> W_;
};

TEST_F(TzBuild, NodesAndSectionTables) {
  model(Soil{});
  ASSERT_EQ(build(), 0);
  const AXWORK_t& W = *W_;
  for (int k = 1; k <= 5; ++k) {
    EXPECT_DOUBLE_EQ(W.AXNODEZ(k), 120.0 * (k - 1)) << k;
    EXPECT_EQ(W.TZNPTS(k), 10) << k;
  }
  EXPECT_EQ(W.AXSECZ(1), 0.0);
  EXPECT_EQ(W.AXSECZ(2), 480.0);
  EXPECT_EQ(W.AXSECEA(1), 4.0e8);
  EXPECT_EQ(W.AXSECEA(2), 4.0e8);
  EXPECT_EQ(W.AXSECPER(2), 37.7);
  EXPECT_EQ(W.AXSECDIA(1), 12.0);
}

// A battered pile with depths adjusted: the nodes step by L cos(batter)/n.
TEST_F(TzBuild, BatterShortensTheNodeSpacing) {
  model(Soil{});
  ANLFLAGS.IBATADJ = 1;
  PILEARR.BATANG(1) = std::acos(0.75);
  ASSERT_EQ(build(), 0);
  EXPECT_NEAR(W_->AXNODEZ(5), 360.0, 1e-9);
}

// Driven-pile alpha in clay: psi = c / (zb gamma); alpha = 0.5/sqrt(psi)
// up to 1, 0.5/psi^0.25 above. The head node and the next carry 1.0E-6.
TEST_F(TzBuild, DrivenClayEstimate) {
  model(Soil{});
  ASSERT_EQ(build(), 0);
  const AXWORK_t& W = *W_;
  EXPECT_NEAR(W.TZMAX(1), 1.0e-6, 1e-12);
  EXPECT_NEAR(W.TZMAX(2), 1.0e-6, 1e-12);
  EXPECT_NEAR(W.TZMAX(3), 10.0 * 0.5 / std::pow(10.0 / 240.0 / 0.04, 0.25), 1e-5);  // psi 1.04
  EXPECT_NEAR(W.TZMAX(4), 6.0, 1e-5);                                              // psi 0.694, alpha 0.6
  EXPECT_NEAR(W.TZMAX(5), 10.0 * 0.5 / std::sqrt(10.0 / 480.0 / 0.04), 1e-5);
  // Driven clay shape, absolute movements: t at 0.08 in is tmax.
  EXPECT_NEAR(W.TZLOAD(6, 4), 6.0, 1e-5);
  EXPECT_NEAR(W.TZDISP(6, 4), 0.08, 1e-8);
}

// A soft clay (c below 3.47 psi) with a small alpha carries its full
// cohesion.
TEST_F(TzBuild, SoftClayTakesAlphaOne) {
  Soil s;
  s.c = 3.0;
  s.gamma = 0.001;  // psi = 3 / (240 x 0.001) = 12.5: alpha 0.27
  model(s);
  ASSERT_EQ(build(), 0);
  EXPECT_NEAR(W_->TZMAX(3), 3.0, 1e-6);
}

TEST_F(TzBuild, DrivenSandEstimateAndHyperbola) {
  Soil s;
  s.code = 4;
  s.c = 0.0;
  s.phi = 30.0;
  model(s);
  ASSERT_EQ(build(), 0);
  const AXWORK_t& W = *W_;
  const double want = 0.8 * 0.04 * 240.0 * std::tan(test::deg(30.0) - 0.087);
  EXPECT_NEAR(W.TZMAX(3), want, 1e-5);
  EXPECT_NEAR(W.TZPHI(3), 30.0, 1e-3);
  // The hyperbola of 30 degrees: E = 6000 + 1333.3 x 2.
  EXPECT_NEAR(W.TZLOAD(10, 3), 2.5 / (2.5 / want + 144.0 / 8666.6), 1e-4);
}

TEST_F(TzBuild, DrilledShaftEstimates) {
  {
    SCOPED_TRACE("clay: 0.55 c");
    model(Soil{}, 2);
    ASSERT_EQ(build(), 0);
    EXPECT_NEAR(W_->TZMAX(3), 5.5, 1e-6);
    EXPECT_NEAR(W_->TZDISP(10, 3), 1.2, 1e-7);  // clay shaft shape, z/D 0.1
  }
  {
    SCOPED_TRACE("sand: gamma zb beta, beta from the depth in feet");
    Soil s;
    s.code = 4;
    s.phi = 34.0;
    model(s, 2);
    ASSERT_EQ(build(), 0);
    const double beta = 1.5 - 0.135 * std::sqrt(20.0);  // 240 in = 20 ft
    EXPECT_NEAR(W_->TZMAX(3), 0.04 * 240.0 * beta, 1e-5);
    const double beta5 = std::max(0.25, 1.5 - 0.135 * std::sqrt(40.0));
    EXPECT_NEAR(W_->TZMAX(5), 0.04 * 480.0 * beta5, 1e-5);
  }
}

TEST_F(TzBuild, InputFrictionIsUsedAsGiven) {
  for (int ptype : {1, 2}) {
    Soil s;
    s.fside = 2.5;
    model(s, ptype);
    ASSERT_EQ(build(), 0);
    EXPECT_NEAR(W_->TZMAX(3), 2.5, 1e-12) << ptype;
  }
}

// Head 150 in above the ground line: nodes 1 and 2 lie above it (no
// friction, soil code 0, no token 1.0E-6); node 3 is 90 in below it.
TEST_F(TzBuild, HeadAboveTheGroundLine) {
  model(Soil{}, 1, 150.0);
  ASSERT_EQ(build(), 0);
  const AXWORK_t& W = *W_;
  EXPECT_EQ(W.TZMAX(1), 0.0);
  EXPECT_EQ(W.TZMAX(2), 0.0);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(W.TZLOAD(i, 2), 0.0);
  EXPECT_NEAR(W.TZMAX(3), 10.0 * 0.5 / std::pow(10.0 / 90.0 / 0.04, 0.25), 1e-5);
}

// A node exactly at the ground line takes its layer's code; the driven
// estimate there counts one length unit down (psi = c / (1 x gamma)).
TEST_F(TzBuild, NodeAtTheGroundLine) {
  model(Soil{}, 1, 120.0);
  AXWORK_t& W = *W_;
  int code = 0;
  int ks = 1;
  build_tz_node(1, 1, 7, 120.0, 0.0, ks, 0, 12.0, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.TZNPTS, code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(ks, 1);
  EXPECT_NEAR(W.TZMAX(7), 10.0 * 0.5 / std::pow(250.0, 0.25), 1e-6);
  // The same node as node 2 of the pile takes the token friction.
  ASSERT_EQ(build(), 0);
  EXPECT_NEAR(W.TZMAX(2), 1.0e-6, 1e-12);
}

// Without unit weight psi = c / (zb gamma) has no value: its limit gives
// alpha 0 (or 1 for a soft clay), never NaN.
TEST_F(TzBuild, ZeroUnitWeightTakesTheLimit) {
  for (double c : {10.0, 2.0, 0.0}) {
    Soil s;
    s.gamma = 0.0;
    s.c = c;
    model(s);
    AXWORK_t& W = *W_;
    int code = 0;
    int ks = 1;
    build_tz_node(1, 1, 4, 240.0, 0.0, ks, 0, 12.0, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.TZNPTS, code);
    ASSERT_EQ(code, 0);
    const double want = c == 2.0 ? 2.0 : 0.0;
    EXPECT_EQ(W.TZMAX(4), want) << "c " << c;
  }
}

// A lookup beyond the extent of an input curve ends the build with its code.
TEST_F(TzBuild, LookupFailureEndsTheBuild) {
  layer(1, 0.0, 300.0, Soil{});
  property(1, 1, 480.0, 4, {kSect});
  pile(1, 1, 0.0);
  EXPECT_EQ(build(), 25);  // side friction beyond 300 in
}

// Tip of a driven pile in sand at 30 degrees: Nq = 20, Q = Nq Le A gamma,
// and q = Q (w / 0.05 D)^0.5, not capped at Q.
TEST_F(TzBuild, SandTipOfADrivenPile) {
  Soil s;
  s.code = 4;
  s.c = 0.0;
  s.phi = 30.0;
  model(s);
  ASSERT_EQ(build(), 0);
  const AXWORK_t& W = *W_;
  const double Q = 20.0 * 480.0 * 100.0 * 0.04;
  const double wc = 0.6;
  EXPECT_NEAR(W.QWDISP(8), 0.4, 1e-7);
  EXPECT_NEAR(W.QWLOAD(8), Q * std::sqrt(0.4 / wc), 1e-3 * Q);
  EXPECT_NEAR(W.QWLOAD(10), Q * std::sqrt(5.0 / wc), 1e-3 * Q);
  EXPECT_EQ(W.QWLOAD(1), 0.0);
}

TEST_F(TzBuild, BearingFactor) {
  const struct {
    double phi;
    double nq;
  } cases[] = {{15, 8}, {20, 8}, {22.5, 10}, {27.5, 16}, {30, 20}, {32, 28}, {37.5, 45}, {40, 50}, {45, 50}};
  for (const auto& c : cases) EXPECT_NEAR(bearing_factor_nq(test::deg(c.phi)), c.nq, 2e-3) << c.phi;
}

// Cohesive tip of a driven pile: Q = 9 c A; q = a sqrt(w) reaches Q at
// 8 D e50 and holds it to ten times that.
TEST_F(TzBuild, CohesiveTipReachesItsCapacityAtEightDE50) {
  model(Soil{});
  ASSERT_EQ(build(), 0);
  const AXWORK_t& W = *W_;
  const double Q = 9.0 * 10.0 * 100.0;
  const double wmax = 8.0 * 12.0 * 0.01;
  EXPECT_NEAR(W.QWDISP(9), wmax, 1e-12);
  EXPECT_NEAR(W.QWLOAD(9), Q, 1e-9);
  EXPECT_NEAR(W.QWDISP(10), 10.0 * wmax, 1e-11);
  EXPECT_NEAR(W.QWLOAD(10), Q, 1e-9);
  for (int i = 2; i <= 8; ++i) {
    EXPECT_NEAR(W.QWDISP(i), (i - 1) * wmax / 8.0, 1e-12) << i;
    EXPECT_NEAR(W.QWLOAD(i), Q * std::sqrt((i - 1) / 8.0), 1e-8) << i;
  }
}

// A pulled pile has practically no tip: area 1.0E-4.
TEST_F(TzBuild, PulledPileHasATokenTip) {
  model(Soil{});
  ASSERT_EQ(build(-0.5), 0);
  EXPECT_NEAR(W_->QWLOAD(9), 9.0 * 10.0 * 1.0e-4, 1e-8);
}

TEST_F(TzBuild, DrilledShaftTipCurves) {
  model(Soil{}, 2);
  ASSERT_EQ(build(), 0);
  const double Q = 9.0 * 10.0 * 100.0;
  EXPECT_NEAR(W_->QWDISP(5), 0.025 * 12.0, 1e-7);
  EXPECT_NEAR(W_->QWLOAD(5), 0.865 * Q, 1e-3);
  Soil s;
  s.code = 4;
  s.phi = 40.0;
  s.qtip = 50.0;  // given: Q = qmax A
  model(s, 2);
  ASSERT_EQ(build(), 0);
  EXPECT_NEAR(W_->QWLOAD(10), 1.46 * 5000.0, 1e-2);
}

// e50 zero at a cohesive tip without a default (vuggy limestone): code 32
// and its warning on the results report and the runtime log.
TEST_F(TzBuild, ZeroE50AtACohesiveTip) {
  Soil s;
  s.code = 6;
  s.e50 = 0.0;
  model(s);
  EXPECT_EQ(build(), 32);
  const std::vector<std::string> want = {
      "", "                             **** WARNING ****",
      "     THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"};
  EXPECT_EQ(res_lines(), want);
  EXPECT_EQ(log_lines(), want);
}

// Zero tip capacity and zero cohesion: code 33.
TEST_F(TzBuild, ZeroCapacityAtACohesiveTip) {
  Soil s;
  s.c = 0.0;
  model(s);
  EXPECT_EQ(build(), 33);
  const std::vector<std::string> want = {
      "", "                             **** WARNING ****",
      "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"};
  EXPECT_EQ(res_lines(), want);
  EXPECT_EQ(log_lines(), want);
}

// Cohesion with no friction angle makes any tip cohesive (code 3).
TEST_F(TzBuild, CohesionWithoutFrictionMakesTheTipCohesive) {
  model(Soil{});
  SOILLAYR.KSOIL(1) = 8;  // API sand code, but c = 10 and phi = 0
  int code = 0;
  QwTip tip;
  compute_tip_state(1, 1, 1.0, code, tip);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(tip.ksoil, 3);
  EXPECT_NEAR(tip.Q, 9000.0, 1e-9);
}

TEST_F(TzBuild, TipSoilCode) {
  layer(1, 0.0, 100.0, Soil{1});
  layer(2, 100.0, 200.0, Soil{4});
  layer(3, 200.0, 300.0, Soil{7});
  EXPECT_EQ(tip_soil_code(50.0), 1);
  EXPECT_EQ(tip_soil_code(100.0), 4);  // a boundary belongs to the layer below
  EXPECT_EQ(tip_soil_code(250.0), 7);
  EXPECT_EQ(tip_soil_code(400.0), 7);  // below the profile: the deepest layer
}

}  // namespace
}  // namespace klova
