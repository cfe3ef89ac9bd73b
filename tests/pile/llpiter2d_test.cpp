// llpiter2d_test.cpp - the lateral analysis of a plane pile: the closed-form
// head forces of a long pile on a constant-modulus foundation and their
// second-order convergence, the zero-movement and no-closure paths with
// their warning line, a cantilever under a uniform load without soil, the
// elastic head restraint, piles without a solution, soil movement, a failing
// p-y lookup, and the result and equivalent-stiffness passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "llp_fixture.hpp"
#include "model/estctrl.hpp"

namespace klova {
namespace {

using llptest::kUntouched;
using llptest::LlpModel;
using llptest::Plane;

// The long pile of the closed-form checks: EI = 1e4, k = 4 EI (so beta =
// (k / 4EI)^(1/4) = 1), length 12 (beta L = 12: the far end changes the head
// values by about e^-12), diameter 1, head deflection 0.01, no axial load.
// Pinned head: V = k y0 / (2 beta) = 200; fixed head with zero slope:
// V = k y0 / beta = 400 and M = V / (2 beta) = 200 (the head moment is
// returned as -EI y'', positive here).
constexpr double kEI = 1.0e4;
constexpr double kK = 4.0e4;
constexpr double kL = 12.0;
constexpr double kY0 = 0.01;

class Llp2d : public LlpModel {
 protected:
  // The long pile with n increments and head connection conn.
  void long_pile(int n, int conn, double S = 0.0) {
    subgrade(kK);
    property(n, kL, kEI);
    pile(conn, S);
    nodes();
  }
};

TEST_F(Llp2d, LongPileMatchesTheClosedFormWithSecondOrderError) {
  struct Case {
    int conn;
    double V, M;  // closed form
    const char* why;
  };
  const Case cases[] = {
      {1, 200.0, 0.0, "pinned: V = k y0 / (2 beta), no head moment"},
      {2, 400.0, 200.0, "fixed: V = k y0 / beta, M = V / (2 beta)"},
  };
  for (const Case& c : cases) {
    double errV[2], errM[2];
    const int ns[2] = {48, 96};
    for (int i = 0; i < 2; ++i) {
      long_pile(ns[i], c.conn);
      const auto r = plane(kY0, 0.0);
      ASSERT_EQ(r.code, 0) << c.why;
      ASSERT_EQ(ANLFLAGS.IERRCODE, 0) << c.why;
      errV[i] = std::fabs(r.V - c.V);
      errM[i] = std::fabs(r.M - c.M);
      EXPECT_LT(errV[i], 0.02 * c.V) << c.why << " n = " << ns[i];
      if (c.conn == 1) {
        EXPECT_NEAR(r.M, 0.0, 1.0e-9 * c.V) << c.why;
      } else {
        EXPECT_LT(errM[i], 0.04 * c.M) << c.why << " n = " << ns[i];
      }
    }
    // Halving the increments divides the error by about four.
    EXPECT_NEAR(errV[0] / errV[1], 4.0, 0.5) << c.why;
    if (c.conn == 2) {
      EXPECT_NEAR(errM[0] / errM[1], 4.0, 0.5) << c.why;
    }
  }
}

TEST_F(Llp2d, AxialForceSoftensOrStiffensThePile) {
  // With the axial force Q (compression positive) the pile follows
  // EI y'''' + Q y'' + k y = 0: its deflection decays like
  // e^(-a x) (cos g x + B sin g x), a^2 = beta^2 - q, g^2 = beta^2 + q,
  // q = Q / (4 EI). A pinned head (y'' = 0) gives B = (a^2 - g^2) / (2 a g)
  // and the soil's total reaction V = k y0 (beta^2 - 2q) / (2 a beta^2).
  // Integrating the equation over the pile, the head shear Q y' + EI y'''
  // of the along-pile results equals that reaction too.
  for (double Q : {8000.0, -8000.0, 0.0}) {
    long_pile(96, 1);
    ANLFLAGS.IRESPASS = 1;
    CAPENVS.KSTORE = 1;
    const auto r = plane(kY0, 0.0, Q);
    ASSERT_EQ(ANLFLAGS.IERRCODE, 0) << Q;
    const double q = Q / (4.0 * kEI);
    const double a = std::sqrt(1.0 - q);
    const double V = kK * kY0 * (1.0 - 2.0 * q) / (2.0 * a);
    EXPECT_NEAR(r.V, V, 0.01 * V) << Q;  // discretisation error below 1 %
    // The head shear is differenced one-sidedly, so it stands for the shear
    // half an increment down: the reaction less that of the first half cell.
    const double h = kL / 96;
    EXPECT_NEAR(node_result(1, 12), r.V - kK * kY0 * h / 2.0, 0.005 * V) << Q;
    EXPECT_EQ(node_result(1, 18), Q) << Q;
  }
}

TEST_F(Llp2d, ZeroMovementClosesAtTheSecondSolve) {
  // No head movement, load or soil movement: both solves give zero
  // deflections, so the second one closes; with a single solve allowed the
  // analysis cannot close, since the first solve is never accepted.
  long_pile(20, 2);
  GRPDATA.MAXITLLP = 2;
  const auto r = plane(0.0, 0.0);
  EXPECT_EQ(r.V, 0.0);
  EXPECT_EQ(r.M, 0.0);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);

  GRPDATA.MAXITLLP = 1;
  const auto s = plane(0.0, 0.0);
  EXPECT_EQ(s.V, kUntouched);
  EXPECT_EQ(s.M, kUntouched);
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 1);
}

TEST_F(Llp2d, NoClosureWarningGoesToTheReportAndTheLog) {
  // The warning line, written by hand from its layout: 5X, "** WARNING **  ",
  // "NO CLOSURE OF A LLP AFTER ", I5, 2X, "ITERATIONS", 10X, "PILE GROUP", I5.
  const std::vector<std::string> warning = {
      "", "", "     ** WARNING **  NO CLOSURE OF A LLP AFTER     3  ITERATIONS          PILE GROUP    1"};
  struct Case {
    int kfstiff, pushover;
    bool report;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, true, "an ordinary case: results report and runtime log"},
      {1, 0, false, "an estimation case: runtime log only"},
      {0, 1, false, "a pushover case: runtime log only"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // The cut springs need more than three solves to settle.
    subgrade(kK, 50.0);
    property(20, kL, kEI);
    pile(1);
    nodes();
    GRPDATA.MAXITLLP = 3;
    GRPDATA.KFSTIFF = c.kfstiff;
    ESTCTRL.PUSHOVER = c.pushover;
    const auto r = plane(0.05, 0.0);
    EXPECT_EQ(r.V, kUntouched) << c.why;
    EXPECT_EQ(ANLFLAGS.IERRCODE, 1) << c.why;
    EXPECT_EQ(lines_of(RUNLOG), warning) << c.why;
    EXPECT_EQ(lines_of(RESFILE), c.report ? warning : std::vector<std::string>{}) << c.why;
  }
}

TEST_F(Llp2d, CutSpringsCloseOnTheirSecantModuli) {
  // Springs cut at ST b = 50 per length: with a head deflection far beyond
  // yu = ST / k = 1.25e-3 the upper nodes carry the limit, and the head
  // force lies below the elastic value and above the limit over the
  // yielded length.
  subgrade(kK, 50.0);
  property(96, kL, kEI);
  pile(1);
  nodes();
  GRPDATA.TOLLLP = 1.0e-9;
  ANLFLAGS.IRESPASS = 1;
  CAPENVS.KSTORE = 1;
  const auto r = plane(kY0, 0.0);
  ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
  EXPECT_GT(r.V, 0.0);
  EXPECT_LT(r.V, 200.0);
  // Closure puts every node on its curve: the reaction E y of the final
  // moduli is the curve's p at the final deflection, to the tolerance. The
  // curve steps from ST b = 50 up to 1.0001 ST b at yu, so a node that
  // settles at yu may show any reaction of the step.
  const double yu = 50.0 / kK;
  int cut = 0;
  for (int j = 1; j <= 97; ++j) {
    const double y = std::fabs(node_result(j, 2));
    const double pe = std::fabs(node_result(j, 15));
    const double lo = std::min(kK * y, 50.0);
    const double hi = y >= yu - 1.0e-8 ? 50.0 * 1.0001 : kK * y;
    EXPECT_GE(pe, lo - 1.0e-4) << j;
    EXPECT_LE(pe, hi + 1.0e-4) << j;
    cut += y > yu + 1.0e-8;
  }
  EXPECT_GT(cut, 3) << "the upper nodes carry the limit";
}

TEST_F(Llp2d, CantileverUnderAUniformLoadWithoutSoil) {
  // No soil, fixed head without movement, a uniform load w along the whole
  // pile: the head force is minus the load, -w N h by the trapezoidal rule
  // (exact for a constant), and the head moment approaches the cantilever's
  // -w L^2 / 2 (returned as -EI y'').
  const double w = 3.0;
  subgrade(0.0);
  property(48, kL, kEI);
  pile(2);
  nodes();
  PILEARR.NDLPTS(1) = 2;
  PILEARR.DLDEPTH(1, 1) = 0.0;
  PILEARR.DLDEPTH(1, 2) = 2.0 * kL;
  PILEARR.DLOADY(1, 1) = w;
  PILEARR.DLOADY(1, 2) = w;
  const auto r = plane(0.0, 0.0);
  ASSERT_EQ(ANLFLAGS.IERRCODE, 0);
  EXPECT_NEAR(r.V, -w * kL, 1.0e-9 * w * kL);
  EXPECT_NEAR(r.M, -w * kL * kL / 2.0, 0.01 * w * kL * kL / 2.0);
}

TEST_F(Llp2d, PileWithoutASolutionIsReportedNotClosed) {
  // A zero pivot, a tip without rigidity or a restraint that cannot be
  // formed: no deflection to report, so the warning-word path, with the
  // number of solves made.
  struct Case {
    double eitop, eibot, k;
    int conn;
    int solves;
    const char* why;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0, 2, 1, "no rigidity and no soil: the first pivot is 0"},
      {kEI, 0.0, kK, 2, 1, "the rigidity tapers to 0 at the tip (exactly: h = 0.75): the tip condition divides by it"},
      {0.0, kEI, kK, 3, 0, "a restraint with no rigidity and no spring at the head"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    subgrade(c.k);
    property(16, kL, kEI);
    PILESECT.EIZTOP(1, 1) = c.eitop;
    PILESECT.EIZBOT(1, 1) = c.eibot;
    pile(c.conn);
    nodes();
    const auto r = plane(kY0, 0.0);
    EXPECT_EQ(r.V, kUntouched) << c.why;
    EXPECT_EQ(r.M, kUntouched) << c.why;
    EXPECT_EQ(r.code, 0) << c.why;
    EXPECT_EQ(ANLFLAGS.IERRCODE, 1) << c.why;
    const auto log = lines_of(RUNLOG);
    ASSERT_EQ(log.size(), 3u) << c.why;
    EXPECT_EQ(log[2].substr(0, 51), "     ** WARNING **  NO CLOSURE OF A LLP AFTER     " + std::to_string(c.solves))
        << c.why;
  }
}

TEST_F(Llp2d, ElasticRestraintHoldsItsMomentRotationLaw) {
  // The restraint row makes the head moment M = -EI y'' equal to
  // -S (slope - thT): checked on the head slope of the result pass. A spring
  // of 0 is the pinned head exactly; a stiff spring approaches the fixed one.
  const double thT = 1.0e-3;
  long_pile(48, 1);
  const double pinned = plane(kY0, thT).V;
  long_pile(48, 2);
  const double fixed = plane(kY0, thT).V;
  double last = pinned;
  for (double S : {0.0, 1.0e3, 1.0e4, 1.0e5, 1.0e9}) {
    long_pile(48, 3, S);
    ANLFLAGS.IRESPASS = 1;
    const auto r = plane(kY0, thT);
    ASSERT_EQ(ANLFLAGS.IERRCODE, 0) << S;
    const double slope = node_result(1, 26);
    EXPECT_NEAR(r.M, -S * (slope - thT), 1.0e-9 * (std::fabs(r.M) + 1.0)) << S;
    if (S == 0.0) {
      EXPECT_EQ(r.V, pinned);
    }
    EXPECT_GE(r.V, last) << "a stiffer restraint carries more shear " << S;
    last = r.V;
  }
  EXPECT_NEAR(last, fixed, 1.0e-3 * fixed);
}

TEST_F(Llp2d, SoilMovingWithThePileLeavesNoForce) {
  // A pinned head moved by s in soil that moves by s all along: the pile
  // translates with the soil, so no spring is stretched. The first solve runs
  // without the movement term; the next ones settle on y = s. Both sources
  // of soil movement: the pile's own profile and the movement table.
  const double s = 0.004;
  for (bool table : {false, true}) {
    TearDown();
    SetUp();
    long_pile(40, 1);
    if (table) {
      SOILMOVE.NMOVE = 2;
      SOILMOVE.SMVDEPTH(1) = 0.0;
      SOILMOVE.SMVDEPTH(2) = 100.0;
      SOILMOVE.SMVY(1) = SOILMOVE.SMVY(2) = s;
      SOILMOVE.MOVFAC = 1.0;
    } else {
      PILEARR.NSMPTS(1) = 2;
      PILEARR.SMDEPTH(1, 1) = 0.0;
      PILEARR.SMDEPTH(1, 2) = 2.0 * kL;
      PILEARR.SMOVEY(1, 1) = PILEARR.SMOVEY(1, 2) = s;
    }
    ANLFLAGS.IRESPASS = 1;
    const auto r = plane(s, 0.0);
    ASSERT_EQ(ANLFLAGS.IERRCODE, 0) << table;
    EXPECT_NEAR(r.V, 0.0, 1.0e-9) << table;
    EXPECT_NEAR(r.M, 0.0, 1.0e-9) << table;
    for (int j = 1; j <= 41; ++j) EXPECT_NEAR(node_result(j, 2), s, 1.0e-12) << table << " node " << j;
  }
}

TEST_F(Llp2d, RunCodeOfAPyLookupEndsTheAnalysis) {
  // The strength profile ends at X = 5 while the pile reaches X = 13: the
  // cohesion lookup of the deeper nodes stores its code 23, and the analysis
  // returns at once without a warning and without head forces.
  long_pile(20, 1);
  SOILLAYR.XSTRGTH(2) = 5.0;
  const auto r = plane(kY0, 0.0);
  EXPECT_EQ(r.code, 23);
  EXPECT_EQ(r.V, kUntouched);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
  for (const std::string& line : lines_of(RUNLOG))
    EXPECT_EQ(line.find("NO CLOSURE"), std::string::npos) << "only the lookup's own warning: " << line;

  // A run code already set (a failed node set-up, say) analyses nothing.
  Plane q{kUntouched, kUntouched, 13};
  Vec3 u{};
  Mat3 T{};
  WPtReal d{}, f{};
  SOILLAYR.XSTRGTH(2) = 1000.0;
  LLPITER2D(1, kY0, 0.0, 0.0, q.V, q.M, q.code, u, T, d, f);
  EXPECT_EQ(q.code, 13);
  EXPECT_EQ(q.V, kUntouched);
}

class Llp2dPasses : public Llp2d {
 protected:
  // A fixed head with rotation thT under the axial force P = 100; section of
  // area 2, second moment 0.5, diameter 1 and capacities 1e3 (moment) and
  // 50 (shear); head displacement along the axis u.
  static constexpr double kP = 100.0, kA = 2.0, kI = 0.5, kMcap = 1.0e3, kVcap = 50.0;
  void model() {
    subgrade(kK);
    property(48, kL, kEI, 1.0, kA, kI);
    PILESECT.MCAPTOP(1, 1) = PILESECT.MCAPBOT(1, 1) = kMcap;
    PILESECT.VCAPTOP(1, 1) = PILESECT.VCAPBOT(1, 1) = kVcap;
    pile(2);
    nodes();
  }
};

TEST_F(Llp2dPasses, ResultPassStoresTheHeadRowAndTheColumnsAlongThePile) {
  model();
  const double thT = 2.0e-3, u = 1.0e-3;
  const auto it = plane(kY0, thT, kP, u);  // the iteration pass stores nothing
  EXPECT_EQ(WRKARR.PTOPRES2(1, 2), 0.0);
  ANLFLAGS.IRESPASS = 1;
  CAPENVS.KSTORE = 1;
  const auto r = plane(kY0, thT, kP, u);
  EXPECT_EQ(r.V, it.V);
  EXPECT_EQ(r.M, it.M);

  // Pile axes: u, y, rotation, P, V, M, stress; structure axes of a vertical
  // pile with T the identity: the same displacements and forces.
  const double head_stress = std::fabs(r.M) * 0.5 / kI + kP / kA;
  const double loc[7] = {u, kY0, thT, kP, r.V, r.M, head_stress};
  for (int q = 1; q <= 7; ++q) {
    EXPECT_DOUBLE_EQ(WRKARR.PTOPRES2(1, q), loc[q - 1]) << q;
    EXPECT_DOUBLE_EQ(WRKARR.PTOPRES1(1, q), loc[q - 1]) << q;
  }

  // Along the pile.
  for (int j = 1; j <= 49; ++j) {
    const double M = node_result(j, 9);
    EXPECT_EQ(node_result(j, 1), 0.0) << j;                  // no axial displacement profile
    EXPECT_EQ(node_result(j, 18), kP) << j;                  // constant axial force
    EXPECT_EQ(node_result(j, 20), kEI) << j;                 // rigidity
    EXPECT_NEAR(node_result(j, 15), kK * node_result(j, 2), 1.0e-9) << j;  // E y
    EXPECT_DOUBLE_EQ(node_result(j, 19), std::fabs(M) * 0.5 / kI + kP / kA) << j;
    EXPECT_EQ(node_result(j, 24), 0.0) << "a load case stores no ratios " << j;
    EXPECT_EQ(node_result(j, 25), 0.0) << j;
    EXPECT_EQ(node_result(j, 5), 0.0) << j;                                  // X of a vertical pile
    EXPECT_DOUBLE_EQ(node_result(j, 6), node_result(j, 2)) << j;             // Y = y
  }
  // The stored moment is +EI y'': the head value is minus the returned one.
  EXPECT_DOUBLE_EQ(node_result(1, 9), -r.M);
  // The fixed head's slope is the head rotation.
  EXPECT_NEAR(node_result(1, 26), thT, 1.0e-12);
}

TEST_F(Llp2dPasses, RatiosOfACombinationAndTheStressOfANonlinearSection) {
  model();
  ANLFLAGS.IRESPASS = 1;
  CAPENVS.KSTORE = 1;
  RUNOPTS.IRESCASE = 1;
  RUNOPTS.BENDRF = 2.0;
  RUNOPTS.SHEARRF = 4.0;
  plane(kY0, 0.0, kP);
  for (int j = 1; j <= 49; ++j) {
    EXPECT_DOUBLE_EQ(node_result(j, 24), std::fabs(node_result(j, 9)) / kMcap / 2.0) << j;
    EXPECT_DOUBLE_EQ(node_result(j, 25), std::fabs(node_result(j, 12)) / kVcap / 4.0) << j;
  }

  // A section with moment-curvature tables: only the axial part |Q| / A.
  PILESECT.INONLIN(1, 1) = 1;
  plane(kY0, 0.0, -kP);
  for (int j = 1; j <= 49; ++j) EXPECT_EQ(node_result(j, 19), kP / kA) << j;
}

TEST_F(Llp2dPasses, EquivalentStiffnessPassStoresTheSpringsOnly) {
  model();
  ANLFLAGS.IRESPASS = 2;
  const double h = kL / 48;
  struct Case {
    double u, axial;
    const char* why;
  };
  const Case cases[] = {
      {2.0e-3, kP / 2.0e-3, "P / u"},
      {0.0, 0.0, "an unmoved head: 0"},
  };
  for (const Case& c : cases) {
    plane(kY0, 0.0, kP, c.u);
    EXPECT_EQ(WRKARR.PTOPEQST(1, 1), kP) << c.why;
    EXPECT_DOUBLE_EQ(WRKARR.PTOPEQST(1, 2), c.axial) << c.why;
    EXPECT_EQ(WRKARR.PTOPEQST(1, 3), h) << c.why;
  }
  for (int m = 4; m <= 52; ++m) {
    EXPECT_DOUBLE_EQ(WRKARR.NODEEQST(1, m, 1), (m - 4) * h) << m;
    EXPECT_NEAR(WRKARR.NODEEQST(1, m, 2), kK, 1.0e-9 * kK) << "the linear spring's modulus " << m;
  }
  EXPECT_EQ(WRKARR.PTOPRES2(1, 2), 0.0) << "no result row in this pass";
}

}  // namespace
}  // namespace klova

namespace klova {
namespace {

TEST_F(Llp2d, PilesAnalysedOnSeveralThreadsMatchOneThread) {
  // Eight piles of the long-pile property on cut springs, each with its own
  // head deflection, analysed in a parallel loop and one by one: a call
  // shares nothing with another, so the results agree bit for bit.
  constexpr int n = 8;
  subgrade(kK, 50.0);
  property(48, kL, kEI);
  pile(2);
  for (int i = 2; i <= n; ++i) {
    auto& A = PILEARR;
    A.IPILEPROP(i) = 1;
    A.XHEAD(i) = A.XHEADP(i) = kHead;
    A.GROUNDREL(i) = -kHead;
    A.PMULT(i) = A.YMULT(i) = 1.0;
    A.ICONNZ(i) = 2;
  }
  GRPSCAL.NGROUP = n;
  nodes();
  for (int i = 2; i <= n; ++i) {
    int code = 0;
    NODE2D(i, code);
    ASSERT_EQ(code, 0);
  }
  double serial[n + 1][2], parallel[n + 1][2];
  const auto run = [](int i, double (&out)[2]) {
    Vec3 u{};
    Mat3 T{};
    WPtReal d{}, f{};
    int code = 0;
    out[0] = out[1] = kUntouched;
    LLPITER2D(i, 0.002 * i, 0.0, 0.0, out[0], out[1], code, u, T, d, f);
  };
  for (int i = 1; i <= n; ++i) run(i, serial[i]);
#pragma omp parallel for schedule(static) num_threads(4)
  for (int i = 1; i <= n; ++i) run(i, parallel[i]);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
  for (int i = 1; i <= n; ++i) {
    EXPECT_NE(serial[i][0], kUntouched) << i;
    EXPECT_EQ(parallel[i][0], serial[i][0]) << i;
    EXPECT_EQ(parallel[i][1], serial[i][1]) << i;
  }
}

}  // namespace
}  // namespace klova
