// Default e50 and subgrade-modulus values, and the estimates of the echo.
//
// Worked values are computed by hand from the tables; the cross-checks use
// what holds whatever the table entries: the sand modulus is continuous at
// its branch angles, the SI values are the US values in kN/m^3 (1 lb/in^3 =
// 271.447 kN/m^3) and the SI class boundaries are the US ones in kPa.
#include "soil/soildefaults.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace klova {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kPsiToKpa = 6.894757;   // 1 lb/in^2 in kPa
constexpr double kPciToKnm3 = 271.4471;  // 1 lb/in^3 in kN/m^3
constexpr double kPciUnitWt = 1.0 / 1728.0;  // 1 lb/ft^3 in lb/in^3

double f32(float f) { return static_cast<double>(f); }

double apikphi(double deg, double g, int iu, double kin = -7.0) {
  double k = kin;
  APIKPHI(deg * kRad, g, k, iu);
  return k;
}

TEST(APIKPHI, WorkedValuesAndBranches) {
  struct Case {
    const char* why;
    double deg, g;
    int iu;
    double want, tol;
  };
  const Case cases[] = {
      // (0.4168*30 - 8.1254)*30 - 83.664
      {"dry sand, 30 degrees", 30.0, 0.05, 1, 47.694, 1e-3},
      // ((0.0166*30 - 1.55262)*30 + 58.42955)*30 - 769.18353
      {"submerged sand, 30 degrees", 30.0, 0.04, 1, 34.545, 1e-3},
      {"the boundary weight 0.045 is submerged", 30.0, f32(0.045f), 1, 34.545, 1e-3},
      {"below 27.6423: line, dry", 20.0, 0.05, 1, 10.206787 * 20.0 / 27.6423, 1e-4},
      {"below 27.6423: line, submerged", 20.0, 0.03, 1, 10.206726 * 20.0 / 27.6423, 1e-4},
      {"beyond 45 degrees: constant, dry", 50.0, 0.05, 1, 394.71298, 1e-3},
      {"beyond 45 degrees: constant, submerged", 50.0, 0.03, 1, 228.76556, 1e-3},
      {"SI constant, dry", 46.0, 15.0, 2, 107143.71, 0.01},
      {"SI constant, submerged", 46.0, 10.0, 2, 62097.758, 0.01},
      {"SI polynomial = 271.44714 x US, dry", 30.0, 15.0, 2, 271.44714 * 47.694, 0.5},
  };
  for (const Case& c : cases) EXPECT_NEAR(apikphi(c.deg, c.g, c.iu), c.want, c.tol) << c.why;
}

TEST(APIKPHI, BranchAnglesBelongToThePolynomial) {
  // At exactly 27.6423 degrees the polynomial applies, not the line; at
  // exactly 45 the polynomial still applies (and nearly equals the constant).
  const double d1 = f32(27.6423f);
  double phi = d1 * kRad;
  while (phi * (180.0 / std::numbers::pi) < d1) phi = std::nextafter(phi, 1.0);
  double k = 0.0;
  APIKPHI(phi, 0.03, k, 1);
  const double poly = ((f32(0.0166f) * d1 - f32(1.55262f)) * d1 + f32(58.42955f)) * d1 - f32(769.18353f);
  EXPECT_NEAR(k, poly, 1e-9);
  EXPECT_GT(std::fabs(k - f32(10.206726f)), 1e-5);  // the line would give 10.206726 there

  phi = 45.0 * kRad;
  while (phi * (180.0 / std::numbers::pi) > 45.0) phi = std::nextafter(phi, 0.0);
  APIKPHI(phi, 0.05, k, 1);
  const double d = phi * (180.0 / std::numbers::pi);
  EXPECT_NEAR(k, (f32(0.4168f) * d - f32(8.1254f)) * d - f32(83.664f), 1e-9);
}

TEST(APIKPHI, ContinuousAndRisingInTheAngle) {
  // Property: over 1..60 degrees in both states and both systems the
  // modulus rises with the angle, and at the two branch angles it jumps by
  // no more than the small mismatch of the submerged branches at 27.6423
  // degrees (about 0.002 lb/in^3).
  for (int iu : {1, 2}) {
    const double scale = iu == 1 ? 1.0 : kPciToKnm3;
    for (double g : {iu == 1 ? 0.03 : 9.0, iu == 1 ? 0.06 : 18.0}) {
      double prev = apikphi(1.0, g, iu);
      for (double d = 1.01; d <= 60.0; d += 0.01) {
        const double k = apikphi(d, g, iu);
        EXPECT_GT(k, prev - 0.003 * scale) << "iu " << iu << " g " << g << " d " << d;
        prev = k;
      }
      for (double db : {f32(27.6423f), 45.0}) {
        const double below = apikphi(db - 1e-9, g, iu);
        const double above = apikphi(db + 1e-9, g, iu);
        EXPECT_NEAR(below, above, 0.003 * scale) << "iu " << iu << " g " << g << " at " << db;
      }
    }
  }
}

TEST(APIKPHI, OpenUnitSystemLeavesK) { EXPECT_EQ(apikphi(30.0, 0.05, 3, -7.0), -7.0); }

TEST(KDEFSOIL, WorkedValues) {
  struct Case {
    const char* why;
    double g, c, deg;
    int iu, lt;
    double kin, want;
  };
  const Case cases[] = {
      {"c = 10 psi (class 2), static, dry, 33 degrees: 500 + 90", 0.05, 10.0, 33.0, 1, 1, 0.0, 590.0},
      {"c = 0, submerged, cyclic, 25 degrees: 100 + 20", 0.04, 0.0, 25.0, 1, 0, 0.0, 120.0},
      {"c >= 4a, static, dry, 40 degrees: 2000 + 225", 0.05, 30.0, 40.0, 1, 1, 0.0, 2225.0},
      {"angle exactly 30 is the first class", 0.05, 0.0, 30.0, 1, 1, 0.0, 275.0},
      {"loading type 2 keeps k and adds the frictional part", 0.05, 10.0, 33.0, 1, 2, -5.0, 85.0},
      {"open system keeps k", 0.05, 10.0, 33.0, 3, 1, -5.0, -5.0},
      {"SI: c = 100 kPa (class 3), cyclic, submerged, 35 degrees", 10.0, 100.0, 35.0, 2, 0, 0.0,
       f32(108578.84f) + f32(16286.83f)},
  };
  for (const Case& c : cases) {
    double k = c.kin;
    KDEFSOIL(c.g, c.c, c.deg * kRad, k, c.iu, c.lt);
    EXPECT_NEAR(k, c.want, 1e-3) << c.why;
  }
}

TEST(StiffClayDefaults, ClassTable) {
  // Class boundaries a, 2a, 4a with a = 6.9444447 psi; each boundary in the upper class.
  const double a = f32(6.9444447f);
  struct Case {
    double c;
    double e50, kstat, kcyc;
  };
  const Case cases[] = {
      {0.0, 0.011, 250.0, 100.0},        {a * 0.999, 0.011, 250.0, 100.0}, {a, 0.007, 500.0, 200.0},
      {10.0, 0.007, 500.0, 200.0},       {2.0 * a, 0.005, 1000.0, 400.0},  {4.0 * a, 0.004, 2000.0, 800.0},
      {30.0, 0.004, 2000.0, 800.0},
  };
  for (const Case& c : cases) {
    double e50 = -1.0, ks = -1.0, kc = -1.0;
    EPS50STIFF(c.c, e50, 1);
    KSTCLAYDEF(c.c, ks, 1, 1);
    KSTCLAYDEF(c.c, kc, 1, 0);
    EXPECT_NEAR(e50, c.e50, 1e-9) << "c " << c.c;
    EXPECT_EQ(ks, c.kstat) << "c " << c.c;
    EXPECT_EQ(kc, c.kcyc) << "c " << c.c;
  }
  // Strains are single-precision constants.
  double e50 = 0.0;
  EPS50STIFF(0.0, e50, 1);
  EXPECT_EQ(e50, 0.010999999940395355);
  // No class in the open system, none for a loading type other than 0 and 1.
  double k = -3.0;
  e50 = -3.0;
  EPS50STIFF(10.0, e50, 3);
  KSTCLAYDEF(10.0, k, 3, 1);
  EXPECT_EQ(e50, -3.0);
  EXPECT_EQ(k, -3.0);
  KSTCLAYDEF(10.0, k, 1, 2);
  EXPECT_EQ(k, -3.0);
  KSTCLAYDEF(50.0, k, 2, 1);  // 50 kPa: class 2 in SI
  EXPECT_EQ(k, 135723.5625);
}

TEST(StiffClayDefaults, SiIsUsInOtherUnits) {
  // A cohesion in psi and the same cohesion in kPa fall in the same class,
  // and the SI modulus is the US one in kN/m^3.
  for (double cpsi : {1.0, 6.0, 8.0, 13.0, 15.0, 27.0, 29.0, 100.0}) {
    const double ckpa = cpsi * kPsiToKpa;
    for (int lt : {0, 1}) {
      double kus = 0.0, ksi = 0.0;
      KSTCLAYDEF(cpsi, kus, 1, lt);
      KSTCLAYDEF(ckpa, ksi, 2, lt);
      EXPECT_NEAR(ksi / kus, kPciToKnm3, 0.01) << cpsi << " psi, loading " << lt;
    }
    double eus = 0.0, esi = 0.0;
    EPS50STIFF(cpsi, eus, 1);
    EPS50STIFF(ckpa, esi, 2);
    EXPECT_EQ(eus, esi) << cpsi << " psi";
  }
}

TEST(EPS50CLAY, SoftClayClasses) {
  const double a = f32(3.4722223f);
  struct Case {
    const char* why;
    double c;
    int iu;
    double want;
  };
  const Case cases[] = {
      {"no cohesion", 0.0, 1, 0.02},
      {"the boundary a belongs to the upper class", a, 1, 0.01},
      {"c = 20 psi lies in 4a..8a", 20.0, 1, 0.005},
      {"2a..4a", 2.0 * a, 1, 0.005},
      {"c equal to 8a", 8.0 * a, 1, 0.004},
      {"SI: 23.94013 kPa is the boundary", f32(23.94013f), 2, 0.01},
      {"open system, any c", 0.0, 3, 0.001},
      {"open system, large c", 500.0, 3, 0.001},
  };
  for (const Case& c : cases) {
    double e50 = -1.0;
    EPS50CLAY(c.c, e50, c.iu);
    EXPECT_NEAR(e50, c.want, 1e-9) << c.why;
  }
  double e50 = 0.0;
  EPS50CLAY(0.0, e50, 1);
  EXPECT_EQ(e50, 0.019999999552965164);  // the single-precision 0.02
}

TEST(EPS50CODE, ChoosesTheTableBySoilCode) {
  struct Case {
    const char* why;
    double c;
    int ksoil, iu;
    double want;
  };
  const Case cases[] = {
      {"sand keeps e50", 10.0, 4, 1, -2.0},
      {"stiff clay without free water, c = 30 psi >= 4a", 30.0, 3, 1, 0.004},
      {"stiff clay with free water, class 2", 10.0, 2, 1, 0.007},
      {"stiff clay with k, class 1", 1.0, 10, 1, 0.011},
      {"soft clay", 1.0, 1, 1, 0.02},
      {"silt takes the soft-clay table", 10.0, 7, 1, 0.005},
      {"soft clay with J", 30.0, 13, 1, 0.004},
      {"modified soft clay, open system", 30.0, 14, 3, 0.001},
      {"stiff clay, open system: unchanged", 30.0, 3, 3, -2.0},
      {"weak rock keeps e50", 30.0, 9, 1, -2.0},
  };
  for (const Case& c : cases) {
    double e50 = -2.0;
    EPS50CODE(c.c, e50, c.ksoil, c.iu);
    EXPECT_NEAR(e50, c.want, 1e-9) << c.why;
  }
}

TEST(EPS50EST, CopiesGivenValuesAndFlagsEstimates) {
  struct Case {
    const char* why;
    double c, e50in;
    int iu, ksoil;
    double want;
    int flag;
  };
  const Case cases[] = {
      {"a given e50 is kept whatever the code", 10.0, 0.007, 1, 1, 0.007, 0},
      {"given e50 with code 12", 10.0, 0.003, 1, 12, 0.003, 0},
      {"zero with code 12 stays 0, flagged", 10.0, 0.0, 1, 12, 0.0, 1},
      {"zero in soft clay", 10.0, 0.0, 1, 1, 0.005, 1},
      {"negative in stiff clay", 10.0, -1.0, 1, 2, 0.007, 1},
      {"zero in stiff clay, open system: stays 0", 10.0, 0.0, 3, 3, 0.0, 1},
  };
  for (const Case& c : cases) {
    double out = 99.0;
    int flag = -1;
    EPS50EST(c.c, c.e50in, out, c.iu, c.ksoil, flag);
    EXPECT_NEAR(out, c.want, 1e-9) << c.why;
    EXPECT_EQ(flag, c.flag) << c.why;
  }
}

TEST(KPYEST, EstimatesBySoilCode) {
  struct Case {
    const char* why;
    double c, deg, g, kin;
    int iu, ksoil;
    double kstat, kcyc;
    int flag, flag2;
  };
  const Case cases[] = {
      {"given k is copied to both", 10.0, 30.0, 0.05, 123.0, 1, 2, 123.0, 123.0, 0, 0},
      {"stiff clay with free water, c = 10 psi", 10.0, 0.0, 0.05, 0.0, 1, 2, 500.0, 200.0, 1, 1},
      {"stiff clay with k", 30.0, 0.0, 0.05, 0.0, 1, 10, 2000.0, 800.0, 1, 1},
      {"modified soft clay uses the stiff-clay classes", 1.0, 0.0, 0.05, 0.0, 1, 14, 250.0, 100.0, 1, 1},
      {"sand: static from the angle, cyclic stays 0", 0.0, 30.0, 0.05, 0.0, 1, 4, 47.694, 0.0, 1, 0},
      {"API sand, submerged", 0.0, 30.0, 0.04, 0.0, 1, 8, 34.545, 0.0, 1, 0},
      {"silt", 10.0, 33.0, 0.05, 0.0, 1, 7, 590.0, 290.0, 1, 1},
      {"soft clay: no k default, both stay 0", 10.0, 0.0, 0.05, 0.0, 1, 1, 0.0, 0.0, 1, 0},
      {"open system: both stay k in", 10.0, 30.0, 0.05, -1.0, 3, 7, -1.0, -1.0, 1, 1},
  };
  for (const Case& c : cases) {
    double ks = 99.0, kc = 99.0;
    int f1 = -1, f2 = -1;
    KPYEST(c.c, c.deg * kRad, c.g, c.kin, ks, kc, c.iu, c.ksoil, f1, f2);
    EXPECT_NEAR(ks, c.kstat, 1e-3) << c.why;
    EXPECT_NEAR(kc, c.kcyc, 1e-3) << c.why;
    EXPECT_EQ(f1, c.flag) << c.why;
    EXPECT_EQ(f2, c.flag2) << c.why;
  }
}

TEST(KPYEST, SandEstimateDoesNotDependOnTheUnitsOfTheInput) {
  // The same dry sand of 110 lb/ft^3 (17.28 kN/m^3) at 36 degrees in both
  // systems: the SI estimate is the US estimate in kN/m^3.
  double kus = 0.0, ksi = 0.0, dummy = 0.0;
  int f1 = 0, f2 = 0;
  KPYEST(0.0, 36.0 * kRad, 110.0 * kPciUnitWt, 0.0, kus, dummy, 1, 4, f1, f2);
  KPYEST(0.0, 36.0 * kRad, 17.28, 0.0, ksi, dummy, 2, 4, f1, f2);
  EXPECT_NEAR(ksi / kus, kPciToKnm3, 0.01);
}

}  // namespace
}  // namespace klova
