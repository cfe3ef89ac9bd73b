// Depth lookups: pile sections along the axis, node coordinates above the
// head, the soil code, the point and averaged soil lookups with their layer
// boundaries, extrapolation and range codes 22 to 27, and the warning lines.
// Expected values are worked by hand from the small profiles below; warning
// lines are written from their formats.
#include "soil/lookups.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lookup_fixture.hpp"

namespace klova {
namespace {

using test::LookupModel;

// ---------------------------------------------------------------- sections

// Pile 1 with its head at X = 5, so a section lookup at s sees x = s - 5.
// Property 1: section 1 from 0 to 10 (diameter 2 -> 4), section 2 from 10 to
// 30 (4 -> 6), length 30, closed by the echo at 1.2 x 30.
class LookupSections : public LookupModel {
 protected:
  void SetUp() override {
    LookupModel::SetUp();
    PILEARR.XHEADP(1) = 5.0;
    section(1, 1, 0.0, 10.0, 2.0, 4.0);
    section(1, 2, 10.0, 30.0, 4.0, 6.0);
    PILESECT.EMODTOP(1, 1) = 100.0;
    PILESECT.EMODTOP(1, 2) = 200.0;
    PILESECT.ITAPER(1, 1) = 1;
    PILESECT.ITAPER(1, 2) = 2;
    PILESECT.EIZTOP(1, 1) = 1000.0;
    PILESECT.EIZBOT(1, 1) = 1000.0;
    PILESECT.EIZTOP(1, 2) = 500.0;
    PILESECT.EIZBOT(1, 2) = 300.0;
    PILESECT.HTZTOP(1, 2) = 3.0;
    close_property(1, 30.0);
  }
  static double at(double x) { return x + 5.0; }  // axis coordinate of x below the head
};

TEST_F(LookupSections, InterpolatedAndStepLookupsAlongThePile) {
  const int pile = 1;
  const int prop = 1;
  struct Case {
    double x;
    double diam;
    double emod;
    int taper;
    const char* why;
  };
  const Case cases[] = {
      {-1.0, 2.0, 100.0, 1, "above the pile: section 1's top value, not extrapolated (1.8)"},
      {0.0, 2.0, 100.0, 1, "at XTOP(1): interpolates in section 1"},
      {5.0, 3.0, 100.0, 1, "middle of section 1"},
      {10.0, 4.0, 200.0, 1, "bottom of section 1 by the interpolation, section 2 by the step rule"},
      {20.0, 5.0, 200.0, 2, "middle of section 2"},
      {30.0, 6.0, 200.0, 2, "pile tip"},
      {31.0, 6.0, 200.0, 2, "below the pile: the last bottom value, not extrapolated (6.1)"},
      {36.000001, 6.0, 200.0, 2, "above the closing depth 1.2f x 30 = 36.0000014"},
      {36.000002, 6.0, 0.0, 2, "beyond the closing depth: the empty closing slot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double s = at(c.x);
    EXPECT_NEAR(SECDIAM(pile, prop, s), c.diam, 1e-12);
    EXPECT_EQ(SECEMOD(pile, prop, s), c.emod);
    EXPECT_EQ(SECTAPER(pile, prop, s), c.taper);
  }
  // Other columns go through the same rules.
  EXPECT_DOUBLE_EQ(SECEIZ(pile, prop, at(20.0)), 400.0);
  EXPECT_DOUBLE_EQ(SECEIZ(pile, prop, at(5.0)), 1000.0);
  EXPECT_DOUBLE_EQ(SECHTZ(pile, prop, at(25.0)), 3.0);  // one value per section
  EXPECT_DOUBLE_EQ(SECHTZ(pile, prop, at(5.0)), 0.0);
}

TEST_F(LookupSections, DegenerateSectionsGiveFiniteValues) {
  const int pile = 1;
  // Property 2: one section tapering to nothing; the echo has not closed it,
  // so the step lookups must find the closing depth without the slot.
  section(2, 1, 0.0, 10.0, 0.5, 0.0);
  PILESECT.EMODTOP(2, 1) = 7.0;
  PILESECT.PLEN(2) = 10.0;
  EXPECT_DOUBLE_EQ(SECDIAM(pile, 2, at(5.0)), 0.25);
  EXPECT_DOUBLE_EQ(SECDIAM(pile, 2, at(10.0)), 0.5) << "a zero diameter becomes the last top diameter";
  EXPECT_EQ(SECEMOD(pile, 2, at(11.9)), 7.0);
  EXPECT_EQ(SECEMOD(pile, 2, at(12.5)), 0.0);

  // Property 3: a first section of zero length, selected at x = 0.
  section(3, 1, 0.0, 0.0, 7.0, 9.0);
  section(3, 2, 0.0, 10.0, 8.0, 8.0);
  close_property(3, 10.0);
  const double d = SECDIAM(pile, 3, at(0.0));
  EXPECT_TRUE(std::isfinite(d));
  EXPECT_DOUBLE_EQ(d, 7.0) << "a zero-length section gives its top value";

  // Property 4: no sections at all.
  EXPECT_EQ(SECDIAM(pile, 4, at(1.0)), 0.0);
  EXPECT_EQ(SECEMOD(pile, 4, at(1.0)), 0.0);
  EXPECT_EQ(SECTAPER(pile, 4, at(1.0)), 0);
}

TEST_F(LookupSections, LookupsNeverWriteTheSectionTable) {
  // The parallel pile loops call the lookups on every thread: they must only
  // read PILESECT (its closing slots are written once by the echo).
  std::vector<unsigned char> before(sizeof(PILESECT_t));
  std::memcpy(before.data(), &PILESECT, sizeof(PILESECT_t));
  for (double x = -2.0; x < 40.0; x += 0.5) {
    const double s = at(x);
    (void)SECDIAM(1, 1, s), (void)SECEIZ(1, 1, s), (void)SECEIY(1, 1, s), (void)SECEMOD(1, 1, s);
    (void)SECEIIDXZ(1, 1, s), (void)SECEIIDXY(1, 1, s), (void)SECMNFLAG(1, 1, s);
    (void)SECNONLIN(1, 1, s), (void)SECGJ(1, 1, s), (void)SECAREA(1, 1, s);
  }
  EXPECT_EQ(std::memcmp(before.data(), &PILESECT, sizeof(PILESECT_t)), 0);
}

TEST_F(LookupSections, NodeCoordinatesContinueAboveTheHead) {
  PILEARR.XNODE(1, 1) = 10.0;
  PILEARR.XNODE(1, 2) = 12.0;
  PILEARR.XNODE(1, 3) = 14.0;
  PILEARR.XNODE2(1, 1) = 0.0;
  PILEARR.XNODE2(1, 2) = 2.5;
  EXPECT_DOUBLE_EQ(NODEX(1, 3), 14.0);
  EXPECT_DOUBLE_EQ(NODEX(1, 0), 8.0);
  EXPECT_DOUBLE_EQ(NODEX(1, -2), 4.0) << "three spacings above the head";
  EXPECT_DOUBLE_EQ(NODEAXIS(1, -2), -7.5);
  EXPECT_DOUBLE_EQ(NODEAXIS(1, 2), 2.5);
}

// ---------------------------------------------------------------- soil

// Two layers: 0..10 soft clay (code 1), 10..30 sand (code 4); the strength
// points are at 0, 10, 10, 30, so X = 10 is a layer boundary.
class LookupSoil : public LookupModel {
 protected:
  void SetUp() override {
    LookupModel::SetUp();
    layer(1, 0.0, 10.0, 1);
    layer(2, 10.0, 30.0, 4);
    auto& S = SOILLAYR;
    points(S.COHPRF, 2.0, 4.0, 6.0, 10.0);
    points(S.E50PRF, 0.02, 0.01, 0.005, 0.007);
    points(S.PHIPRF, 0.0, 0.0, 0.5, 0.6);
    points(S.FSIDEPRF, 1.0, 2.0, 3.0, 4.0);
    points(S.TIPPRF, 10.0, 20.0, 30.0, 40.0);
    points(S.KPYPRF, 0.0, 0.0, 90.0, 110.0);
    points(S.JRQDPRF, 0.5, 0.5, 0.25, 0.25);
    points(S.ERPRF, 5.0, 5.0, 7.0, 9.0);
    points(S.UNITWT, 100.0, 100.0, 50.0, 70.0);
  }
};

const double kEps8 = static_cast<double>(1.0e-8f);

TEST_F(LookupSoil, SoilCodeByLayer) {
  const struct {
    double x;
    int code;
  } cases[] = {{-1.0, 0}, {0.0, 1}, {10.0, 1}, {10.5, 4}, {30.0, 4}, {30.5, 0}};
  for (const auto& c : cases) EXPECT_EQ(SOILCODE(c.x), c.code) << "x = " << c.x;
}

TEST_F(LookupSoil, PointLookupsAtBoundariesAndBeyond) {
  int code = 7;  // a code already set stays as it is when nothing fails
  auto g = [&code](double (*f)(const double&, int&)) { return [f, &code](double x) { return f(x, code); }; };
  using Fn = std::function<double(double)>;
  const Fn coh = g(SOILCOH), phi = g(SOILPHI), fmax = g(SOILFMAX), tip = g(SOILTIPMAX), bphi = g(SOILBPHI);
  const Fn e50 = [](double x) { return SOILE50(x); };
  const Fn k = [](double x) { return SOILK(x); };
  const Fn j = [](double x) { return SOILJ(x); };
  const Fn rqd = [](double x) { return SOILRQD(x); };
  const Fn er = [](double x) { return SOILER(x); };
  struct Case {
    const char* name;
    Fn f;
    double x;
    double want;
    const char* why;
  };
  const Case cases[] = {
      {"SOILCOH", coh, -5.0, 1.0, "above the profile: extrapolates points 1 and 2"},
      {"SOILCOH", coh, 5.0, 3.0, "inside layer 1"},
      {"SOILCOH", coh, 10.0, 6.0, "boundary: the lower layer's value"},
      {"SOILCOH", coh, 20.0, 8.0, "inside layer 2"},
      {"SOILCOH", coh, 30.0, 10.0, "last point"},
      {"SOILCOH", coh, 30.0 + 5e-9, 10.0 + 5e-9 * 0.2, "within the 1e-8 slack: extrapolates"},
      {"SOILE50", e50, 10.0, 0.0075, "boundary: mean of 0.01 and 0.005"},
      {"SOILE50", e50, -5.0, 0.025, "above: extrapolates"},
      {"SOILE50", e50, 20.0, 0.006, "inside layer 2"},
      {"SOILE50", e50, 30.0, 0.007, "last point"},
      {"SOILE50", e50, 30.0 + 5e-9, 0.0, "beyond: the empty slot, no slack"},
      {"SOILK", k, 10.0, 90.0, "boundary with a zero upper value: the lower one"},
      {"SOILJ", j, 10.0, 0.375, "boundary mean"},
      {"SOILRQD", rqd, 20.0, 0.25, "same column as SOILJ"},
      {"SOILER", er, 20.0, 8.0, "inside layer 2"},
      {"SOILPHI", phi, 10.0, 0.5, "boundary: the non-zero value"},
      {"SOILPHI", phi, 20.0, 0.55, "inside layer 2"},
      {"SOILPHI", phi, 30.0 + 5e-9, 0.6 + 5e-9 * 0.005, "within the slack: extrapolates"},
      {"SOILFMAX", fmax, -5.0, 0.5, "above: extrapolates"},
      {"SOILFMAX", fmax, 5.0, 1.5, "inside layer 1"},
      {"SOILFMAX", fmax, 10.0, 3.0, "boundary: strict search gives the lower layer"},
      {"SOILFMAX", fmax, 30.0, 4.0, "last point"},
      {"SOILFMAX", fmax, 30.0 + 5e-9, 4.0 + 5e-9 * 0.05, "within the slack"},
      {"SOILTIPMAX", tip, 10.0, 30.0, "boundary: lower layer"},
      {"SOILTIPMAX", tip, 20.0, 35.0, "inside layer 2"},
      {"SOILBPHI", bphi, 10.0, 0.5, "boundary: lower layer"},
      {"SOILBPHI", bphi, 30.0, 0.6, "exactly the last point passes"},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.f(c.x), c.want, 1e-14) << c.name << " at " << c.x << ": " << c.why;
  }
  EXPECT_EQ(code, 7);
  EXPECT_TRUE(res_lines().empty());
}

TEST_F(LookupSoil, BoundaryRulesWhenOneSideIsEmpty) {
  int code = 0;
  SOILLAYR.COHPRF(3) = 0.0;  // lower layer gives no cohesion at its top
  EXPECT_EQ(SOILCOH(10.0, code), 4.0) << "a lower value below 1e-20 is not taken";
  SOILLAYR.E50PRF(2) = 0.0;
  EXPECT_EQ(SOILE50(10.0), 0.005);
  SOILLAYR.E50PRF(2) = 0.01;
  SOILLAYR.E50PRF(3) = 0.0;
  EXPECT_EQ(SOILE50(10.0), 0.01);
  EXPECT_EQ(code, 0);
}

// One range failure: the lookup, its depth, its code and the lines it writes
// to the results report (unit 16); the runtime log gets the same lines. In
// three of the formats the slash stands inside the quoted text: it is printed
// and the 5X after it continues the same line.
struct RangeCase {
  const char* name;
  double (*f)(const double&, int&);
  double x;
  int code;
  std::vector<std::string> lines;
};

const std::string kWarn = std::string(29, ' ') + "**** WARNING ****";

TEST_F(LookupSoil, RangeFailuresSetTheirCodesAndWarn) {
  const RangeCase cases[] = {
      {"AVGUNITWT",
       AVGUNITWT,
       50.0,
       22,
       {"", kWarn, "     THE VALUE OF X = 0.500E+02IS BEYOND THE EXTENT OF",
        "     THE INPUT CURVE FOR UNIT WEIGHT"}},
      {"SOILCOH",
       SOILCOH,
       50.0,
       23,
       {"", kWarn, "     THE VALUE OF X = 0.500E+02 IS BEYOND THE EXTENT OF", "     THE INPUT FOR COHESION"}},
      {"SOILCOH",
       SOILCOH,
       30.0 + 2e-8,
       23,
       {"", kWarn, "     THE VALUE OF X = 0.300E+02 IS BEYOND THE EXTENT OF", "     THE INPUT FOR COHESION"}},
      {"SOILPHI",
       SOILPHI,
       50.0,
       24,
       {"", kWarn, "     THE VALUE OF X = 0.500E+02 IS BEYOND THE EXTENT OF", "     THE INPUT PHI CURVE"}},
      {"SOILPHI",
       SOILPHI,
       30.0 + 2e-8,
       24,
       {"", kWarn, "     THE VALUE OF X = 0.300E+02 IS BEYOND THE EXTENT OF", "     THE INPUT PHI CURVE"}},
      {"SOILFMAX",
       SOILFMAX,
       50.0,
       25,
       {"", kWarn, "     THE VALUE OF X = 0.500E+02 IS BEYOND THE EXTENT OF",
        "     THE INPUT MAXIMUM SKIN FRICTION"}},
      {"SOILTIPMAX",
       SOILTIPMAX,
       50.0,
       26,
       {"", kWarn,
        "     THE VALUE OF X = 0.500E+02IS BEYOND THE EXTENT OF/     THE INPUT MAXIMUM TIP RESISTANCE"}},
      {"SOILBPHI",
       SOILBPHI,
       30.0 + 5e-9,
       27,
       {"", kWarn,
        "     THE VALUE OF X = 0.300E+02IS BEYOND THE EXTENT OF/     THE INPUT STRENGTH CURVE, BPHI"}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x));
    // A fresh pair of files per case.
    seqio::open(RESFILE, res_path_);
    seqio::open(RUNLOG, log_path_);
    int code = 0;
    EXPECT_EQ(c.f(c.x, code), 0.0);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(res_lines(), c.lines);
    std::vector<std::string> log = log_lines();
    if (c.code == 23) {
      // The cohesion warning is framed by two free-format lines: x with the
      // last depth plus the slack, then the point count with the last depth.
      ASSERT_EQ(log.size(), c.lines.size() + 2);
      EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end() - 1), c.lines);
      EXPECT_EQ(log.back(), "            4  3.000000000000000E+001");
    } else {
      EXPECT_EQ(log, c.lines);
    }
  }
}

TEST_F(LookupSoil, CohesionFreeFormatLinesOnTheLog) {
  int code = 0;
  (void)SOILCOH(50.0, code);
  const std::vector<std::string> log = log_lines();
  ASSERT_GE(log.size(), 1u);
  // 30 + 1e-8 (single precision, 9.99999994e-9) in 1PE24.15E3.
  EXPECT_EQ(log.front(), "   5.000000000000000E+001  3.000000001000000E+001");
}

TEST_F(LookupSoil, FrictionAngleStopsJustBeyondTheProfile) {
  // The friction angle used to be extrapolated without limit below the
  // profile; now it fails like its siblings once past the 1e-8 slack.
  int code = 0;
  EXPECT_EQ(SOILPHI(1000.0, code), 0.0);
  EXPECT_EQ(code, 24);
  code = 0;
  EXPECT_NEAR(SOILPHI(30.0 + 0.5 * kEps8, code), 0.6, 1e-9);
  EXPECT_EQ(code, 0);
}

TEST_F(LookupSoil, AverageUnitWeightFromTheSoilTop) {
  int code = 0;
  const struct {
    double x;
    double want;
    const char* why;
  } cases[] = {
      {-1.0, 0.0, "above the soil"},
      {0.0, 100.0, "at the top: the first positive unit weight"},
      {5.0, 100.0, "uniform first layer"},
      {10.0, 100.0, "the boundary's zero-length segment adds nothing"},
      {20.0, 77.5, "(100 x 10 + 55 x 10) / 20"},
      {30.0, 2200.0 / 30.0, "(100 x 10 + 60 x 20) / 30"},
      {30.0 + 5e-9, 2200.0 / (30.0 + 5e-9), "within the slack: no warning"},
  };
  for (const auto& c : cases) EXPECT_NEAR(AVGUNITWT(c.x, code), c.want, 1e-12) << c.why;
  EXPECT_EQ(code, 0);
  SOILLAYR.UNITWT(1) = 0.0;
  EXPECT_EQ(AVGUNITWT(0.0, code), 100.0) << "skips a zero unit weight at the top";
}

TEST_F(LookupSoil, AverageUnitWeightOfALinearCurveIsItsMidDepthValue) {
  // One layer 2..32 with w = 60 + 2 (x - 2): the mean from the top to x is
  // the value at the middle depth, 60 + (x - 2).
  renew_block(SOILLAYR);
  layer(1, 2.0, 32.0, 1);
  SOILLAYR.UNITWT(1) = 60.0;
  SOILLAYR.UNITWT(2) = 120.0;
  int code = 0;
  for (double x : {2.5, 7.3, 19.0, 31.99, 32.0}) {
    EXPECT_NEAR(AVGUNITWT(x, code), 60.0 + (x - 2.0), 1e-11) << "x = " << x;
  }
  EXPECT_EQ(code, 0);
}

TEST_F(LookupSoil, AverageCohesionAndBeyondTheProfile) {
  int code = 0;
  EXPECT_DOUBLE_EQ(AVGCOH(0.0, code), 2.0) << "at the top: the cohesion there";
  EXPECT_DOUBLE_EQ(AVGCOH(20.0, code), 5.0) << "(3 x 10 + 7 x 10) / 20";
  EXPECT_DOUBLE_EQ(AVGCOH(30.0, code), 190.0 / 30.0);
  EXPECT_TRUE(res_lines().empty());
  // Beyond the profile: the warning on the results report only, no code,
  // and the average at the profile's end (it used to be undefined).
  seqio::open(RESFILE, res_path_);
  EXPECT_DOUBLE_EQ(AVGCOH(50.0, code), 190.0 / 30.0);
  EXPECT_EQ(code, 0);
  const std::vector<std::string> want = {
      "", kWarn,
      "     THE VALUE OF X = 0.500E+02IS BEYOND THE EXTENT OF THE/     INPUT FOR AVERAGE COHESION"};
  EXPECT_EQ(res_lines(), want);
  EXPECT_TRUE(log_lines().empty());
}

TEST_F(LookupSoil, SubgradeModulusEstimateFromCohesion) {
  struct Case {
    int unsys;
    double c;
    double k;
    double want;
    const char* why;
  };
  const Case cases[] = {
      {1, 2.0, 0.0, 50.0, "soft: c <= 3.47 psi"},
      {1, 3.47000002, 0.0, 50.0, "the threshold is single precision 3.4700000286"},
      {1, 3.47000003, 0.0, 100.0, "just above it"},
      {1, 5.0, 0.0, 100.0, "5 psi: c <= 6.94"},
      {1, 10.0, 0.0, 500.0, "c <= 13.9"},
      {1, 20.0, 0.0, 1000.0, "c <= 27.8"},
      {1, 30.0, 0.0, 2000.0, "stiff"},
      {1, 5.0, 5e-5, 100.0, "|k| <= 1e-4 counts as not given"},
      {1, 5.0, 250.0, 250.0, "a given k is the result"},
      {2, 40.0, 0.0, 27150.0, "SI: 40 kPa is 5.8 psi, 100 x 271.5"},
      {2, 20.0, 0.0, 13575.0, "SI: 20 kPa is 2.9 psi, 50 x 271.5"},
  };
  for (const Case& c : cases) {
    GRPSCAL.IUNSYS = c.unsys;
    points(SOILLAYR.COHPRF, c.c, c.c, c.c, c.c);
    points(SOILLAYR.KPYPRF, c.k, c.k, c.k, c.k);
    EXPECT_DOUBLE_EQ(SOILKEST(15.0), c.want) << c.why;
  }
  EXPECT_EQ(SOILKEST(-1.0), 0.0) << "above the first strength point";
}

TEST_F(LookupSoil, ConcurrentLookupsMatchSerialAndKeepOneCode) {
  // The per-pile loops call the lookups from many threads at once, some of
  // them failing: results must not depend on the threads, and the shared
  // code must end as a failing lookup's code.
  const int n = 2000;
  std::vector<double> serial(n), parallel(n);
  auto depth = [](int i) { return -5.0 + 0.03 * i; };  // -5 .. 55: passes the last point
  int code = 0;
  for (int i = 0; i < n; ++i) serial[i] = SOILCOH(depth(i), code) + AVGUNITWT(depth(i), code);
  int shared_code = 0;
#pragma omp parallel for num_threads(8) schedule(static, 7)
  for (int i = 0; i < n; ++i) {
    parallel[i] = SOILCOH(depth(i), shared_code) + AVGUNITWT(depth(i), shared_code);
  }
  EXPECT_EQ(serial, parallel);
  EXPECT_TRUE(shared_code == 22 || shared_code == 23) << shared_code;
}

}  // namespace
}  // namespace klova
