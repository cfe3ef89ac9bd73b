// axsolve_test.cpp - the load-transfer march and the tip-movement search.
//
// Most cases feed the march linear t-z and q-w curves (made here, not by the
// builders) so that the pile is an elastic bar on elastic springs, whose
// head stiffness has a closed form:
//   K = EA lambda (Omega + tanh(lambda L)) / (1 + Omega tanh(lambda L)),
//   lambda = sqrt(ks p / EA), Omega = kb / (EA lambda),
// with ks the slope of the t-z curves (stress per length), p the perimeter
// and kb the slope of the q-w curve (force per length).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "loadtransfer/ax_fixture.hpp"
#include "loadtransfer/axsolve.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

// The elastic pile: EA = 3e7 lb, p = 40 in, ks = 10 lb/in^3, kb = 2e4 lb/in
// (lambda L = 1.46 for L = 400 in).
struct Elastic {
  double L = 400.0;
  double EA = 3.0e7;
  double p = 40.0;
  double ks = 10.0;
  double kb = 2.0e4;
  double head = 12.5;  // head depth: node depths are not round numbers
  double K() const {
    const double lam = std::sqrt(ks * p / EA);
    const double om = kb / (EA * lam);
    const double th = std::tanh(lam * L);
    return EA * lam * (om + th) / (1.0 + om * th);
  }
};

class AxSolve : public test::AxModel {
 protected:
  void SetUp() override {
    AxModel::SetUp();
    W_ = std::make_unique<AXWORK_t>();
    dprof_.fill(0.0);
    fprof_.fill(0.0);
  }

  // Pile 1 of property 1 as the elastic bar of n increments, with linear
  // t-z curves (20 in per point, 10 points) and a linear q-w curve.
  void elastic(const Elastic& e, int n) {
    property(1, 1, e.L, n, {test::Sect{e.L, 12.0, 1.0, e.EA, e.p}});
    pile(1, 1, e.head);
    AXWORK_t& W = *W_;
    fill_axial_section_tables(1, W.AXSECEA, W.AXSECZ, W.AXSECPER, W.AXSECDIA);
    const double dz = e.L / n;
    W.AXNODEZ(1) = e.head;
    for (int k = 1; k <= n; ++k) W.AXNODEZ(k + 1) = W.AXNODEZ(k) + dz;
    for (int k = 1; k <= n + 1; ++k) {
      W.TZNPTS(k) = 10;
      for (int i = 1; i <= 10; ++i) {
        W.TZDISP(i, k) = 20.0 * (i - 1);
        W.TZLOAD(i, k) = e.ks * W.TZDISP(i, k);
      }
    }
    for (int i = 1; i <= 10; ++i) {
      W.QWDISP(i) = 20.0 * (i - 1);
      W.QWLOAD(i) = e.kb * W.QWDISP(i);
    }
  }

  // March at the tip movement w; returns the head movement.
  double march(double w, int* nstall = nullptr) {
    AXWORK_t& W = *W_;
    double T = 0.0;
    int st = 0;
    march_load_transfer(1, 1, w, W.TZLOAD, W.TZDISP, W.TZNPTS, W.AXNODEZ, W.AXSECEA, W.AXSECZ, W.AXSECPER,
                        W.QWLOAD, W.QWDISP, dprof_, fprof_, T, st);
    if (nstall) *nstall = st;
    return T;
  }

  // The start tables of generated curve 1 for pile 1, as the curve
  // generation leaves them: the march at nine tip movements per branch.
  void start_tables() {
    const double wt[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};
    auto& G = AXGENCURV;
    for (int i = 0; i < 9; ++i) {
      const double T = march(wt[i]);
      G.AXGENWK2(1, 11 + i) = T;
      G.AXGENWK3(1, 11 + i) = wt[i];
      G.AXGENWK2(1, 9 - i) = -T;
      G.AXGENWK3(1, 9 - i) = -wt[i];
    }
    G.AXGENWK2(1, 10) = 0.0;
    G.AXGENWK3(1, 10) = 0.0;
    PILEARR.ILSUSER(1) = -1;
  }

  void solve(double d) {
    dprof_.fill(0.0);
    fprof_.fill(0.0);
    AXWORK_t& W = *W_;
    int code = 0;
    AXSOLVE(1, 1, d, code, 19, dprof_, fprof_, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.AXSECEA, W.AXSECZ,
            W.AXSECPER, W.AXSECDIA, W.TZNPTS, W.AXNODEZ, W.QWLOAD, W.QWDISP);
    EXPECT_EQ(code, 0);
  }

  std::unique_ptr<AXWORK_t> W_;
  AxProfile dprof_;
  AxProfile fprof_;
};

// The march on the elastic bar matches the closed form within the
// discretisation error, which falls by about four as the nodes double.
TEST_F(AxSolve, MarchMatchesTheElasticClosedForm) {
  const Elastic e;
  std::vector<double> err;
  for (int n : {4, 8, 16, 32, 64}) {
    elastic(e, n);
    const double w = 5.0;  // far above the 1.0E-4 tolerance of the march
    const double T = march(w);
    EXPECT_EQ(dprof_(n + 4), w);
    EXPECT_NEAR(fprof_(n + 4), e.kb * w, 1e-6);
    EXPECT_EQ(dprof_(4), T);
    err.push_back(std::fabs(fprof_(4) / T / e.K() - 1.0));
  }
  EXPECT_LT(err.back(), 2e-4);
  for (size_t i = 1; i < err.size(); ++i) {
    EXPECT_LT(err[i], err[i - 1] / 3.0) << "refinement " << i;
  }
}

// A pulled tip marches on |w| and returns everything negated.
TEST_F(AxSolve, MarchAtANegativeTipMovementIsMirrored) {
  const Elastic e;
  elastic(e, 8);
  const double T = march(2.0);
  AxProfile d = dprof_, f = fprof_;
  EXPECT_EQ(march(-2.0), -T);
  for (int j = 4; j <= 12; ++j) {
    EXPECT_EQ(dprof_(j), -d(j)) << j;
    EXPECT_EQ(fprof_(j), -f(j)) << j;
  }
  EXPECT_EQ(dprof_(3), 0.0);  // points outside the pile are left alone
  EXPECT_EQ(fprof_(13), 0.0);
}

// One increment: the head force is the tip load plus the side friction of
// the one segment at its fixed-point middle movement z* = (w + Pb ds /
// (2 EA)) / (1 - ks ds^2 p / (8 EA)).
TEST_F(AxSolve, OneIncrement) {
  Elastic e;
  e.L = 100.0;
  elastic(e, 1);
  const double w = 5.0;
  march(w);
  const double Pb = e.kb * w;
  const double b = e.ks * e.L * e.L * e.p / (8.0 * e.EA);
  const double zmid = (w + Pb * e.L / (2.0 * e.EA)) / (1.0 - b);
  const double Pt = Pb + e.ks * zmid * e.L * e.p;
  EXPECT_NEAR(fprof_(5), Pb, 1e-9);
  // The repetition stops once the middle movement changes by 1.0E-4 or
  // less, so z is within about 1.0E-4 of z*.
  EXPECT_NEAR(fprof_(4), Pt, 1.1e-4 * e.ks * e.L * e.p);
  // The head movement: the trapezoid of the segment's end forces.
  EXPECT_NEAR(dprof_(4), w + (Pb + fprof_(4)) / 2.0 * e.L / e.EA, 1e-12);
}

// A segment whose repetition has no fixed point (a t-z curve falling as
// steeply as the march climbs) gives up after the bound and is counted.
TEST_F(AxSolve, SegmentWithoutFixedPointIsBounded) {
  property(1, 1, 1.0, 1, {test::Sect{1.0, 1.0, 1.0, 1.0, 8.0}});  // ds^2 p / (8 EA) = 1
  pile(1, 1, 0.0);
  AXWORK_t& W = *W_;
  fill_axial_section_tables(1, W.AXSECEA, W.AXSECZ, W.AXSECPER, W.AXSECDIA);
  W.AXNODEZ(1) = 0.0;
  W.AXNODEZ(2) = 1.0;
  const double z[4] = {0.0, 0.5, 1.5, 100.0};
  const double t[4] = {0.0, 1.0, 0.0, 0.0};
  for (int k = 1; k <= 2; ++k) {
    W.TZNPTS(k) = 4;
    for (int i = 1; i <= 4; ++i) {
      W.TZDISP(i, k) = z[i - 1];
      W.TZLOAD(i, k) = t[i - 1];
    }
  }
  for (int i = 1; i <= 10; ++i) W.QWDISP(i) = i - 1.0;  // no tip load
  int st = 0;
  const double T = march(0.5, &st);  // z alternates 0.5, 1.5, 0.5, ...
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(std::isfinite(T));

  // In the analysis the search reports it through the warning word.
  auto& G = AXGENCURV;
  for (int r = 1; r <= AXNROWS; ++r) {
    G.AXGENWK2(1, r) = -100.0 + r;
    G.AXGENWK3(1, r) = 0.5;
  }
  PILEARR.ILSUSER(1) = -1;
  ANLFLAGS.IERRCODE = 0;
  solve(1000.0);  // above the table: one iteration at the last tip movement
  EXPECT_EQ(ANLFLAGS.IERRCODE, 4);
}

TEST_F(AxSolve, ZeroHeadDisplacement) {
  const Elastic e;
  elastic(e, 10);
  start_tables();
  solve(0.0);
  for (int j = 1; j <= AXPROFPTS; ++j) {
    EXPECT_EQ(dprof_(j), 0.0) << j;
    EXPECT_EQ(fprof_(j), 0.0) << j;
  }
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
}

// Within the table the search meets the head displacement to 1.0E-4 and,
// for movements far above the march tolerance, the head force follows the
// closed-form stiffness.
TEST_F(AxSolve, SearchMeetsTheHeadDisplacement) {
  const Elastic e;
  const int n = 40;
  elastic(e, n);
  start_tables();
  for (double d : {1.0e-5, 0.003, 0.3, 1.7, -0.02, -1.2}) {
    SCOPED_TRACE(testing::Message() << "d " << d);
    ANLFLAGS.IERRCODE = 0;
    solve(d);
    EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
    EXPECT_NEAR(dprof_(4), d, 1.0e-4 * std::fabs(d));
    // Movements far above the 1.0E-4 tolerance of the march: elastic.
    if (std::fabs(d) >= 0.3) {
      EXPECT_NEAR(fprof_(4), e.K() * dprof_(4), 2e-3 * std::fabs(fprof_(4)));
    }
    // Movement and force keep the sign of d from head to tip.
    for (int j = 4; j <= n + 4; ++j) {
      EXPECT_GT(dprof_(j) * d, 0.0) << j;
      EXPECT_GT(fprof_(j) * d, 0.0) << j;
    }
  }
}

// A head displacement equal to the last head movement of the table is
// inside it (bracket of the last two rows): it converges, finite.
TEST_F(AxSolve, DisplacementAtTheTablesEnd) {
  const Elastic e;
  elastic(e, 10);
  start_tables();
  const double d = AXGENCURV.AXGENWK2(1, AXNROWS);
  solve(d);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
  EXPECT_NEAR(dprof_(4), d, 1.0e-4 * d);
  EXPECT_NEAR(dprof_(14), AXGENCURV.AXGENWK3(1, AXNROWS), 1e-6);
}

// Beyond the table the profile is that of the table's end tip movement,
// whatever its head movement.
TEST_F(AxSolve, DisplacementBeyondTheTable) {
  const Elastic e;
  elastic(e, 10);
  start_tables();
  solve(50.0);
  EXPECT_EQ(dprof_(14), 2.0);
  EXPECT_LT(dprof_(4), 50.0);
  solve(-50.0);
  EXPECT_EQ(dprof_(14), -2.0);
  EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
}

// A pile without a generated curve has no start tables: nothing is done.
TEST_F(AxSolve, PileWithoutGeneratedCurve) {
  const Elastic e;
  elastic(e, 10);
  PILEARR.ILSUSER(1) = 3;
  dprof_.fill(0.0);
  solve(0.5);
  EXPECT_EQ(dprof_(4), 0.0);
}

// The bracket from the even spacing equals the search from node 1, at node
// depths, just above and below them, between them and beyond both ends.
TEST_F(AxSolve, DirectBracketEqualsTheSearchFromTheHead) {
  AxNodeReal z;
  auto search = [&](double x, int nn) {
    for (int j = 1; j <= nn; ++j)
      if (z(j) > x) return j;
    return nn + 1;
  };
  const double spacings[] = {1.0 / 3.0, 0.1, 7.0};
  for (double dz : spacings) {
    const int nn = 201;
    z(1) = 0.1;
    for (int k = 1; k < nn; ++k) z(k + 1) = z(k) + dz;
    std::vector<double> xs = {-5.0, z(1) - dz, z(nn) + dz, 1e9};
    for (int j = 1; j <= nn; ++j) {
      xs.push_back(z(j));
      xs.push_back(std::nextafter(z(j), -1e300));
      xs.push_back(std::nextafter(z(j), 1e300));
      xs.push_back(z(1) + (j - 0.5) * dz);
      xs.push_back(z(1) + (j - 1) * dz);  // the even-spacing depth, not the accumulated one
    }
    for (double x : xs) ASSERT_EQ(first_node_below(x, nn, z, dz), search(x, nn)) << "dz " << dz << " x " << x;
  }
  // No usable spacing: the search itself.
  for (int k = 1; k <= 5; ++k) z(k) = 3.0;
  for (double x : {2.0, 3.0, 4.0}) EXPECT_EQ(first_node_below(x, 5, z, 0.0), search(x, 5)) << x;
  for (int k = 1; k <= 5; ++k) z(k) = 10.0 - k;
  for (double x : {0.0, 7.5, 20.0}) EXPECT_EQ(first_node_below(x, 5, z, -1.0), search(x, 5)) << x;
}

// t is linear in depth between the two nodes around x, a node's own curve
// at its depth and below the last node.
TEST_F(AxSolve, LoadTransferBetweenNodes) {
  AXWORK_t& W = *W_;
  W.AXNODEZ(1) = 10.0;
  W.AXNODEZ(2) = 20.0;
  for (int k = 1; k <= 2; ++k) {
    W.TZNPTS(k) = 3;
    W.TZDISP(1, k) = 0.0;
    W.TZDISP(2, k) = 1.0;
    W.TZDISP(3, k) = 2.0;
    W.TZLOAD(1, k) = 0.0;
    W.TZLOAD(2, k) = 4.0 * k;  // node 1: 4, node 2: 8
    W.TZLOAD(3, k) = 5.0 * k;
  }
  auto t = [&](double x, double zz) {
    return unit_transfer_at(x, zz, 2, 10.0, W.TZLOAD, W.TZDISP, W.TZNPTS, W.AXNODEZ);
  };
  EXPECT_DOUBLE_EQ(t(12.5, 1.0), 5.0);   // a quarter of the way from 4 to 8
  EXPECT_DOUBLE_EQ(t(10.0, 0.5), 2.0);   // node 1 alone, halfway up its first segment
  EXPECT_DOUBLE_EQ(t(25.0, 1.5), 9.0);   // below the last node: node 2 alone
  EXPECT_DOUBLE_EQ(t(20.0, 7.0), 10.0);  // beyond the last point: the last value
  EXPECT_DOUBLE_EQ(t(15.0, -1.0), 0.0);  // below the first point: the first value
}

TEST_F(AxSolve, TipLoadFromTheQwCurve) {
  QwTable load, disp;
  for (int i = 1; i <= 10; ++i) {
    disp(i) = i - 1.0;
    load(i) = i <= 5 ? 10.0 * (i - 1) : 40.0 + (i - 5);
  }
  EXPECT_EQ(tip_load_at(0.0, load, disp), 0.0);
  EXPECT_DOUBLE_EQ(tip_load_at(2.5, load, disp), 25.0);
  EXPECT_DOUBLE_EQ(tip_load_at(4.0, load, disp), 40.0);
  EXPECT_DOUBLE_EQ(tip_load_at(11.0, load, disp), 47.0);  // the last segment extended
}

// The section search stops at the last section: below its bottom the
// bottom values hold, and nothing past its entries is read.
TEST_F(AxSolve, SectionSearchStaysInTheTable) {
  AxSecTable z, per, ea;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  z.fill(nan);
  per.fill(nan);
  ea.fill(nan);
  const double zz[4] = {0.0, 10.0, 10.0, 30.0};
  const double pp[4] = {4.0, 4.0, 6.0, 8.0};
  const double ee[4] = {100.0, 100.0, 300.0, 500.0};
  for (int e = 1; e <= 4; ++e) {
    z(e) = zz[e - 1];
    per(e) = pp[e - 1];
    ea(e) = ee[e - 1];
  }
  double p = 0.0, EA = 0.0;
  perimeter_and_rigidity_at(20.0, 2, z, per, ea, p, EA);
  EXPECT_DOUBLE_EQ(p, 7.0);
  EXPECT_DOUBLE_EQ(EA, 400.0);
  perimeter_and_rigidity_at(10.0, 2, z, per, ea, p, EA);  // at the boundary: the upper section's bottom
  EXPECT_DOUBLE_EQ(EA, 100.0);
  perimeter_and_rigidity_at(45.0, 2, z, per, ea, p, EA);  // the sections end above the tip
  EXPECT_DOUBLE_EQ(p, 8.0);
  EXPECT_DOUBLE_EQ(EA, 500.0);
}

}  // namespace
}  // namespace klova
