// Tests of TRCURVGEN: generated torque-rotation curves by the torsional
// load-transfer analysis of a pile.
#include "loadtransfer/trcurvgen.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "loadtransfer/gen_fixture.hpp"
#include "model/runstate.hpp"

namespace klova::test {
namespace {

std::string b(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

class TrGen : public GenModel {
 protected:
  // A driven pile (or drilled shaft) 240 in long in 10 increments, D = 12 in
  // (r = 6), perimeter 37.7 in, GJ = 1e9 lb in^2, head at the soil surface,
  // in clay of cohesion 10 psi with an input side friction of 10 psi.
  void model(int ptype = 1, Soil s = {1, 0.04, 10.0, 0.0, 0.01, 10.0, 100.0}) {
    layer(1, 0.0, 600.0, s);
    property(1, ptype, 240.0, 10, {{240.0, 12.0, 113.0, 4.0e6, 37.7}});
    gj(1, 1.0e9);
    pile(1, 1, 0.0);
  }

  struct Res {
    int code = 0;
    int n = 0;
    GenBranch torque, rot;
  };
  static Res run(int branch) {
    Res r;
    TRCURVGEN(1, branch, 1, 1, r.code, r.n, r.torque, r.rot);
    return r;
  }
};

// Tip rotation 0.5 in / r lies on the plateau of the driven clay curve
// (t = 0.93 tmax from 0.16 in on), and the rotation only grows towards the
// head, so t is constant along the shaft: the torque grows linearly from 0
// at the tip, and the rotation by the integral of T / GJ. Node 1 holds the
// fixed 1e-6, so the top element carries the mean of nodes 1 and 2:
//   T_head = dzL (9 q + q'),  q = t P r, q' = (t + t1)/2 P r;
//   theta_head = theta_tip + dzL^2/GJ (q 9^2/2 + 9 q + q'/2).
TEST_F(TrGen, ConstantFrictionMatchesTheIntegral) {
  model();
  const Res r = run(2);
  ASSERT_EQ(r.code, 0);
  ASSERT_EQ(r.n, 9);
  const double t = sp(0.93f) * 10.0;
  const double t1 = sp(0.93f) * sp(1.0e-6f);
  const double P = 37.7, rad = 6.0, dzL = 24.0, GJ = 1.0e9;
  const double q = t * P * rad;
  const double qh = (t + t1) / 2.0 * P * rad;
  EXPECT_NEAR(r.torque(7), dzL * (9.0 * q + qh), 1e-9 * r.torque(7));
  const double theta = 0.5 / rad + dzL * dzL / GJ * (q * 81.0 / 2.0 + 9.0 * q + qh / 2.0);
  EXPECT_NEAR(r.rot(7), theta, 1e-12);
}

// Both branches compute the same nine points; the rotations grow with the
// tip rotation, the torques stay positive (the clay curve softens past its
// peak, so the torque need not grow).
TEST_F(TrGen, BranchesAgreeAndPointsAscend) {
  model();
  const Res a = run(1);
  const Res b = run(2);
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(a.torque(j), b.torque(j));
    EXPECT_EQ(a.rot(j), b.rot(j));
    EXPECT_GT(b.torque(j), 0.0);
    if (j > 1) {
      EXPECT_GT(b.rot(j), b.rot(j - 1));
    }
  }
}

// Every node above the ground line transfers nothing: torque 0 and a head
// rotation equal to the tip rotation; in SI the first is 0.0001 x 0.0254 / r.
TEST_F(TrGen, PileAboveTheGroundTransfersNoTorque) {
  set_units(2);
  layer(1, 0.0, 60.0, {1, 10.0, 50.0, 0.0, 0.01, 0.0, 0.0});
  property(1, 1, 6.0, 10, {{6.0, 0.3, 0.07, 2.0e7, 0.94}});
  gj(1, 1.0e5);
  pile(1, 1, 0.0, 10.0);  // ground line 10 m below the head, the tip at 6 m
  const Res r = run(2);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.rot(1), sp(0.0001f) * sp(0.0254f) / 0.15);
  for (int j = 1; j <= 9; ++j) EXPECT_EQ(r.torque(j), 0.0);
  EXPECT_EQ(r.rot(9), sp(2.0f) * sp(0.0254f) / 0.15);
}

// The tip checks: only a driven pile in cohesive soil or rock stops, with
// 34 (e50 zero after the defaults) or 35 (tip capacity zero).
TEST_F(TrGen, TipChecks) {
  const struct {
    const char* name;
    int ptype;
    Soil soil;
    int code;
    const char* text;
  } cases[] = {
      {"vuggy limestone, no e50",
       1,
       {6, 0.04, 10.0, 0.0, 0.0, 10.0, 100.0},
       34,
       "     THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"},
      {"soft clay, default e50", 1, {1, 0.04, 10.0, 0.0, 0.0, 10.0, 0.0}, 0, nullptr},
      {"clay without cohesion",
       1,
       {1, 0.04, 0.0, 0.0, 0.01, 10.0, 0.0},
       35,
       "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"},
      {"drilled shaft, limestone", 2, {6, 0.04, 10.0, 0.0, 0.0, 10.0, 100.0}, 0, nullptr},
      {"drilled shaft, no cohesion", 2, {1, 0.04, 0.0, 0.0, 0.01, 10.0, 0.0}, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_blocks();
    set_units(1);
    model(c.ptype, c.soil);
    const Res r = run(2);
    EXPECT_EQ(r.code, c.code);
    const auto res = lines(RESFILE);
    const auto diag = lines(AXDIAG);
    const bool table = find(diag, "        TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT     TIP  MOM.") >= 0;
    if (c.text != nullptr) {
      const std::vector<std::string> want = {"", "                             **** WARNING ****", c.text};
      EXPECT_EQ(res, want);
      EXPECT_EQ(lines(RUNLOG), want);
      EXPECT_FALSE(table);  // no point table for a stopped call
    } else {
      EXPECT_TRUE(res.empty());
      EXPECT_TRUE(table);
    }
  }
}

// A section without torsional rigidity is reported (GJ 1e-6 or less) and,
// where an element would divide by it, the model is refused.
TEST_F(TrGen, NoTorsionalRigidityRefusesTheModel) {
  for (double g : {0.0, 1.0e-6, -5.0}) {
    SCOPED_TRACE(g);
    reset_blocks();
    set_units(1);
    model();
    gj(1, g);
    int code = 0, n = 0;
    GenBranch t, r;
    EXPECT_THROW(TRCURVGEN(1, 2, 1, 1, code, n, t, r), ModelRefused);
    const std::vector<std::string> msg = {"", "", "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO", "",
                                          ""};
    EXPECT_EQ(lines(RESFILE), msg);
    EXPECT_EQ(lines(RUNLOG), msg);
  }
}

TEST_F(TrGen, ZeroHeadDiameterRefusesTheModel) {
  model();
  PILESECT.DIAMTOP(1, 1) = 0.0;
  int code = 0, n = 0;
  GenBranch t, r;
  try {
    TRCURVGEN(1, 1, 1, 1, code, n, t, r);
    FAIL() << "no refusal";
  } catch (const ModelRefused& e) {
    EXPECT_NE(std::string(e.what()).find("positive head diameter"), std::string::npos) << e.what();
  }
}

// An element whose rotation estimate never settles (here a soil of negative
// cohesion: the friction pushes the estimate back and forth across zero)
// stops at the bound, keeps its last iterate and warns in the echo and the
// runtime log; the curve stays finite and the run goes on.
TEST_F(TrGen, UnsettledElementStopsAtTheBoundWithAWarning) {
  model(1, {1, 0.04, -1.0, 0.0, 0.01, 0.0, 100.0});
  const Res r = run(2);
  EXPECT_EQ(r.code, 0);
  ASSERT_EQ(r.n, 9);
  for (int j = 1; j <= 9; ++j) {
    EXPECT_TRUE(std::isfinite(r.torque(j)));
    EXPECT_TRUE(std::isfinite(r.rot(j)));
  }
  for (int u : {ECHOFILE, RUNLOG}) {
    const auto v = lines(u);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1], "                             **** WARNING ****");
    EXPECT_EQ(v[2].substr(0, 36), "     TORQUE-ROTATION CURVE    1:    ");
    EXPECT_NE(v[2].find(" ELEMENT(S) NOT CONVERGED IN 10000 REPETITIONS;"), std::string::npos);
    EXPECT_EQ(v[3], "     THE LAST ITERATE IS USED");
  }
}

// The listing of branch 1 (written by hand from the layouts): the T-q
// curves of the three nodes of the one layer, then the point table, negated.
TEST_F(TrGen, ListingOfBranchOne) {
  model();
  ASSERT_EQ(run(1).code, 0);
  const auto v = lines(AXDIAG);
  const std::vector<std::string> head = {
      "",
      "",
      b(5) + "T-q CURVES, PILE PROPERTY:  1",
      "",
      b(10) + "CURVE" + b(3) + "N. POINTS" + b(5) + "DEPTH" + b(11) + "T Value" + b(9) + "q Value",
      b(32) + "( FT)" + b(10) + "(LBS/ IN)" + b(9) + "(RAD)",
      // Node 1 at 0.1 in (0.8333E-02 ft), tmax 1e-6: t r and z / r.
      b(8) + "    1" + "         10" + "      0.8333E-02",
      b(40) + "       0.0000E+00" + "      0.0000E+00",
      b(40) + "       0.1080E-05" + "      0.1667E-02",
  };
  ASSERT_GE(v.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(count(v, b(8) + "    2" + "         10" + "      0.2500E+02"), 1);  // (0.1 + 600)/2 in
  EXPECT_EQ(count(v, b(8) + "    3" + "         10" + "      0.4999E+02"), 1);  // 599.9 in
  const int t = find(v, b(8) + "TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT" + b(5) + "TIP  MOM.");
  ASSERT_GE(t, 0);
  EXPECT_EQ(v[static_cast<size_t>(t - 1)], "");
  EXPECT_EQ(v[static_cast<size_t>(t + 1)],
            b(9) + "LBS- IN" + b(11) + "RAD" + b(14) + "RAD" + b(9) + " IN-LBS");
  ASSERT_EQ(v.size(), static_cast<size_t>(t + 11));
  const std::string& row = v[static_cast<size_t>(t + 2)];
  EXPECT_EQ(row.substr(6, 2), "-0");                  // negated head torque
  EXPECT_EQ(row.substr(49, 16), "      0.0000E+00");  // the tip torque, unsigned
  // Branch 2 lists no curves: only its point table.
  ASSERT_EQ(run(2).code, 0);
  const auto w = lines(AXDIAG);
  EXPECT_EQ(w.size(), 14u);
}

}  // namespace
}  // namespace klova::test
