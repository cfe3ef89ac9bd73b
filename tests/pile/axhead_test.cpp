// axhead_test.cpp - the axial head response: the force from the pile's
// load-settlement curve, the warning records beyond its ends, the rebuild
// for the current axial state, and whole, counted records from many threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "loadtransfer/ax_fixture.hpp"
#include "loadtransfer/axsolve.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "pile/axhead.hpp"
#include "pile/tqhead.hpp"

namespace klova {
namespace {

// User curve 1, not through the origin: D = -1, 0.5, 1, 2; F = -50, 10,
// 100, 150.
void user_curve() {
  auto& T = AXTABLES;
  const double d[4] = {-1.0, 0.5, 1.0, 2.0};
  const double f[4] = {-50.0, 10.0, 100.0, 150.0};
  T.AXWNPTS(1) = 4;
  for (int p = 1; p <= 4; ++p) {
    T.AXWDISP(1, p) = d[p - 1];
    T.AXWLOAD(1, p) = f[p - 1];
  }
}

class AxHead : public test::AxModel {
 protected:
  void SetUp() override {
    AxModel::SetUp();
    user_curve();
    for (int i = 1; i <= 3; ++i) {
      PILEARR.ILSUSER(i) = 1;
      PILEARR.AXLFACT(i) = 1.0;
    }
    GRPSCAL.NGROUP = 3;
  }
  double axload(bool space, int pile, double u, int& code) {
    double force = -999.0;
    d_.fill(7.0);
    f_.fill(7.0);
    if (space)
      AXLOAD(pile, force, u, d_, f_, code);
    else
      AXLOAD2D(pile, force, u, d_, f_, code);
    return force;
  }
  AxProfile d_;
  AxProfile f_;
};

std::string rec2(const std::string& text, int pile) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%5d", pile);
  return "     ** WARNING **  " + text + "  PILE GROUP" + buf;
}

TEST_F(AxHead, ForceAndRecordsAlongAndBeyondTheCurve) {
  const std::string l3bh = "                    AX. DISP.=  0.2200E+01 >   0.2000E+01     AX. FORCE=  0.1500E+03";
  const std::string l3bf = "                    AX. DISP.=  0.2200E+01 >   0.2000E+01     AX. FORCE=  0.0000E+00";
  const std::string l3ph = "                    AX. DISP.= -0.1100E+01 >  -0.1000E+01     AX. FORCE= -0.5000E+02";
  const std::string l3pf = "                    AX. DISP.= -0.1100E+01 >  -0.1000E+01     AX. FORCE=  0.0000E+00";
  const struct {
    const char* name;
    bool space;
    int kext;
    double u;
    double force;
    std::vector<std::string> lines;  // the record, empty when none
    int brg, pul;
  } cases[] = {
      {"zero displacement, whatever the curve gives there", false, 1, 0.0, 0.0, {}, 0, 0},
      {"on a point", false, 0, 1.0, 100.0, {}, 0, 0},
      {"between points", true, 0, 0.75, 55.0, {}, 0, 0},
      {"the first point is inside", false, 0, -1.0, -50.0, {}, 0, 0},
      {"plane, bearing held", false, 1, 2.2, 150.0, {"", rec2("MAXIMUM LOAD REACHED IN BEARING  ", 3), l3bh}, 1, 0},
      {"plane, bearing failed", false, 0, 2.2, 0.0, {"", rec2("APPARENT FAILURE IN BEARING     ", 3), l3bf}, 1, 0},
      {"plane, pull-out held", false, 1, -1.1, -50.0, {"", rec2("MAXIMUM LOAD REACHED IN PULLOUT  ", 3), l3ph}, 0, 1},
      {"plane, pull-out failed", false, 0, -1.1, 0.0, {"", rec2("APPARENT FAILURE IN PULL OUT    ", 3), l3pf}, 0, 1},
      {"space, bearing held", true, 1, 2.2, 150.0, {"", rec2("REACHED MAXIMUM LOAD IN BEARING  ", 3), l3bh}, 1, 0},
      {"space, bearing failed", true, 0, 2.2, 0.0, {"", rec2("APPARENT FAILURE IN BEARING    ,", 3), l3bf}, 1, 0},
      {"space, pull-out held", true, 1, -1.1, -50.0, {"", rec2("REACHED MAXIMUM LOAD IN PULLOUT  ", 3), l3ph}, 0, 1},
      {"space, pull-out failed", true, 0, -1.1, 0.0, {"", rec2("APPARENT FAILURE IN PULL OUT    ", 3), l3pf}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int krec : {1, 0}) {
      reopen_warn();
      ANLFLAGS.KEXTCURV = c.kext;
      ANLFLAGS.KWARNREC = krec;
      ANLFLAGS.NWARNBRG = ANLFLAGS.NWARNPUL = 0;
      int code = 0;
      EXPECT_NEAR(axload(c.space, 3, c.u, code), c.force, 1e-12);
      EXPECT_EQ(code, 0);
      EXPECT_EQ(d_(4), 0.0);
      EXPECT_EQ(f_(207), 0.0);
      // Without KWARNREC the same force and no record, no count.
      EXPECT_EQ(warn_lines(), krec ? c.lines : std::vector<std::string>{}) << "KWARNREC " << krec;
      EXPECT_EQ(ANLFLAGS.NWARNBRG, krec ? c.brg : 0);
      EXPECT_EQ(ANLFLAGS.NWARNPUL, krec ? c.pul : 0);
    }
  }
}

// A pile on a user curve is never rebuilt.
TEST_F(AxHead, UserCurveIsNotRebuilt) {
  RUNOPTS.IAXVAR = 1;
  int code = 0;
  EXPECT_DOUBLE_EQ(axload(false, 1, 0.75, code), 55.0);
  for (int j = 1; j <= AXPROFPTS; ++j) {
    EXPECT_EQ(d_(j), 0.0);
    EXPECT_EQ(f_(j), 0.0);
  }
}

// A pile without a curve carries no axial force (such a model is refused
// before the analysis; the response stays defined).
TEST_F(AxHead, PileWithoutCurve) {
  PILEARR.ILSUSER(2) = 0;
  int code = 0;
  EXPECT_EQ(axload(true, 2, 0.5, code), 0.0);
}

// The clay model of the builders' tests with its curve generated as the
// echo generates it: nine tip movements per branch, the pull-out branch on
// a token tip.
class AxRebuild : public test::AxModel {
 protected:
  void SetUp() override {
    AxModel::SetUp();
    layer(1, 0.0, 600.0, test::Soil{});
    property(1, 1, 480.0, 20, {test::Sect{480.0, 12.0, 100.0, 4.0e6, 37.7}});
    pile(1, 1, 0.0);
    PILEARR.ILSUSER(1) = -1;
    generate();
  }
  void generate() {
    auto W = std::make_unique<AXWORK_t>();
    auto& G = AXGENCURV;
    const double wt[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};
    AxProfile d, f;
    for (int branch : {1, 2}) {
      const double sgn = branch == 1 ? -1.0 : 1.0;
      int code = 0;
      TZBUILD(1, 1, sgn, code, W->TZLOAD, W->TZDISP, W->TZMAX, W->TZPHI, W->AXSECEA, W->AXSECZ, W->AXSECPER,
              W->AXSECDIA, W->TZNPTS, W->AXNODEZ);
      QWBUILD(1, 1, sgn, code, W->TZLOAD, W->TZDISP, W->TZMAX, W->TZPHI, W->AXSECEA, W->AXSECZ, W->AXSECPER,
              W->AXSECDIA, W->AXNODEZ, W->QWLOAD, W->QWDISP);
      ASSERT_EQ(code, 0);
      for (int i = 0; i < 9; ++i) {
        double T = 0.0;
        int st = 0;
        march_load_transfer(1, 1, wt[i], W->TZLOAD, W->TZDISP, W->TZNPTS, W->AXNODEZ, W->AXSECEA, W->AXSECZ,
                            W->AXSECPER, W->QWLOAD, W->QWDISP, d, f, T, st);
        const int r = branch == 1 ? 9 - i : 11 + i;
        G.AXGENWK2(1, r) = sgn * T;
        G.AXGENWK3(1, r) = sgn * wt[i];
        G.AXGENDISP(1, r) = sgn * T;
        G.AXGENLOAD(1, r) = sgn * f(4);
      }
    }
    G.AXGENNPT(1) = 19;
  }
};

// The rebuilt force: the head force of the solution, not factored, while the
// force profile is. At a head movement of the stored curve the solution
// finds that point's load again (the curve came from the same model).
TEST_F(AxRebuild, RebuiltForceIsTheHeadForceOfTheSolution) {
  RUNOPTS.IAXVAR = 1;
  PILEARR.AXLFACT(1) = 2.0;
  for (int r : {12, 15, 17, 8, 5}) {
    const double u = AXGENCURV.AXGENDISP(1, r);
    SCOPED_TRACE(testing::Message() << "u " << u);
    AxProfile d, f;
    double force = 0.0;
    int code = 0;
    ANLFLAGS.IERRCODE = 0;
    AXLOAD2D(1, force, u, d, f, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ANLFLAGS.IERRCODE, 0);
    EXPECT_NEAR(d(4), u, 1e-4 * std::fabs(u));
    EXPECT_DOUBLE_EQ(f(4), 2.0 * force);
    // The stored curve, read without the rebuild.
    RUNOPTS.IAXVAR = 0;
    double curve = 0.0;
    AXLOAD2D(1, curve, u, d, f, code);
    RUNOPTS.IAXVAR = 1;
    EXPECT_NEAR(curve, AXGENCURV.AXGENLOAD(1, r), 1e-12 * std::fabs(curve));
    EXPECT_NEAR(force, curve, 1e-3 * std::fabs(curve));
  }
}

// A rebuild whose lookups fail (the tip lies below the soil curves) ends
// the run on the lookup's code; the force stays that of the curve and the
// profiles zero.
TEST_F(AxRebuild, FailedRebuildKeepsTheCurveForce) {
  layer(1, 0.0, 300.0, test::Soil{});
  RUNOPTS.IAXVAR = 1;
  AxProfile d, f;
  double force = 0.0;
  int code = 0;
  AXLOAD2D(1, force, 0.2, d, f, code);
  EXPECT_EQ(code, 25);
  RUNOPTS.IAXVAR = 0;
  double curve = 0.0;
  int code2 = 0;
  AXLOAD2D(1, curve, 0.2, d, f, code2);
  EXPECT_EQ(force, curve);
  for (int j = 1; j <= AXPROFPTS; ++j) EXPECT_EQ(f(j), 0.0);
}

// Records from a pile loop on 1 and on 8 threads: the same multiset of
// whole records, and counters equal to the records written.
class ThreadedRecords : public test::AxModel {};

std::vector<std::string> records_of(const std::vector<std::string>& lines) {
  std::vector<std::string> recs;
  EXPECT_EQ(lines.size() % 3, 0u);
  for (size_t i = 0; i + 2 < lines.size(); i += 3) {
    EXPECT_EQ(lines[i], "") << "record at line " << i << " is not whole";
    recs.push_back(lines[i + 1] + "|" + lines[i + 2]);
  }
  std::sort(recs.begin(), recs.end());
  return recs;
}

TEST_F(ThreadedRecords, SameRecordsOnOneAndEightThreads) {
  user_curve();
  auto& T = TQTABLES;
  T.TQWNPTS(1) = 3;
  const double r[3] = {-0.01, 0.0, 0.01};
  const double t[3] = {-100.0, 0.0, 100.0};
  for (int p = 1; p <= 3; ++p) {
    T.TQWROT(1, p) = r[p - 1];
    T.TQWTORQ(1, p) = t[p - 1];
  }
  const int np = 400;
  for (int i = 1; i <= np; ++i) {
    PILEARR.ILSUSER(i) = 1;
    PILEARR.ITRUSER(i) = 1;
  }
  GRPSCAL.NGROUP = np;
  ANLFLAGS.KWARNREC = 1;
  auto u_of = [](int i) { return -1.5 + 4.0 * i / 400.0; };        // beyond both ends of the axial curve
  auto tw_of = [](int i) { return -0.02 + 0.04 * i / 400.0; };     // and of the torque curve
  int want_records = 0;
  for (int i = 1; i <= np; ++i) {
    if (u_of(i) < -1.0 || u_of(i) > 2.0) ++want_records;
    if (tw_of(i) < -0.01 || tw_of(i) > 0.01) ++want_records;
  }

  std::vector<std::vector<std::string>> runs;
  for (int kext : {1, 0}) {
    for (int nt : {1, 8}) {
      reopen_warn();
      ANLFLAGS.KEXTCURV = kext;
      ANLFLAGS.NWARNBRG = ANLFLAGS.NWARNPUL = ANLFLAGS.NWARNTOR = 0;
      std::vector<double> forces(np + 1, 0.0);
#pragma omp parallel for num_threads(nt) schedule(static, 1)
      for (int i = 1; i <= np; ++i) {
        AxProfile d, f;
        int code = 0;
        double force = 0.0;
        AXLOAD(i, force, u_of(i), d, f, code);
        Vec6 h;
        h.fill(0.0);
        h(4) = tw_of(i);
        double torque = 0.0;
        PILETORS(i, torque, h);
        forces[static_cast<size_t>(i)] = force + torque;
      }
      const auto recs = records_of(warn_lines());
      EXPECT_EQ(static_cast<int>(recs.size()), want_records) << "threads " << nt;
      EXPECT_EQ(ANLFLAGS.NWARNBRG + ANLFLAGS.NWARNPUL + ANLFLAGS.NWARNTOR, want_records) << "threads " << nt;
      runs.push_back(recs);
    }
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[2], runs[3]);
  EXPECT_NE(runs[0], runs[2]);  // held and failed records differ
}

}  // namespace
}  // namespace klova
