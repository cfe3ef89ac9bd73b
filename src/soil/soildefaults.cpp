// soildefaults.cpp - default e50 and subgrade-modulus values of the soil
// criteria and the estimates that the input echo prints for zero inputs.
#include "soil/soildefaults.hpp"

#include <numbers>

#include "core/sp.hpp"

namespace klova {

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;  // friction angles are compared in degrees

// Cohesion class boundary a of the stiff-clay and silt tables: 6.9444447 psi
// (1 ksf) or 47.88026 kPa.
double stiff_boundary(int iunsys) { return iunsys == 1 ? sp(6.9444447f) : sp(47.88026f); }

// Class 0..3 of a cohesion against a, 2a and 4a (each boundary in the upper class).
int cohesion_class(double c, double a) {
  if (c < a) return 0;
  if (c < 2.0 * a) return 1;
  if (c < 4.0 * a) return 2;
  return 3;
}

// Cohesive moduli of the stiff clay and of the silt's cohesive part,
// [unit system 1 US / 2 SI][loading 0 cyclic / 1 static][class].
const double kCohesiveK[2][2][4] = {
    {{sp(100.0f), sp(200.0f), sp(400.0f), sp(800.0f)}, {sp(250.0f), sp(500.0f), sp(1000.0f), sp(2000.0f)}},
    {{sp(27144.71f), sp(54289.42f), sp(108578.84f), sp(217157.69f)},
     {sp(67861.78f), sp(135723.56f), sp(271447.12f), sp(542894.25f)}}};

}  // namespace

// Submerged (g <= gamma0) and dry sand: a line below 27.6423 degrees, a
// polynomial from there to 45, a constant beyond.
void APIKPHI(const double& phi, const double& g, double& k, const int& iunsys) {
  if (iunsys != 1 && iunsys != 2) return;
  const double d = phi * kDegPerRad;
  const double f = iunsys == 1 ? 1.0 : sp(271.44714f);
  const double gamma0 = iunsys == 1 ? sp(0.045f) : sp(12.225f);
  const double d1 = sp(27.6423f);
  const double d2 = 45.0;
  if (g <= gamma0) {
    if (d < d1) {
      k = f * sp(10.206726f) * d / d1;
    } else if (d <= d2) {
      k = f * (((sp(0.0166f) * d - sp(1.55262f)) * d + sp(58.42955f)) * d - sp(769.18353f));
    } else {
      k = iunsys == 1 ? sp(228.76556f) : sp(62097.758f);
    }
  } else {
    if (d < d1) {
      k = f * sp(10.206787f) * d / d1;
    } else if (d <= d2) {
      k = f * ((sp(0.4168f) * d - sp(8.1254f)) * d - sp(83.664f));
    } else {
      k = iunsys == 1 ? sp(394.71298f) : sp(107143.71f);
    }
  }
}

// Cohesive part (replaces k) plus frictional part (added).
void KDEFSOIL(const double& g, const double& c, const double& phi, double& k, const int& iunsys,
              const int& iloadtyp) {
  if (iunsys != 1 && iunsys != 2) return;
  if (iloadtyp == 0 || iloadtyp == 1) {
    k = kCohesiveK[iunsys - 1][iloadtyp][cohesion_class(c, stiff_boundary(iunsys))];
  }
  // Frictional part by the angle class and whether the soil is submerged.
  static const double kFricUS[2][3] = {{sp(20.0f), sp(60.0f), sp(125.0f)}, {sp(25.0f), sp(90.0f), sp(225.0f)}};
  static const double kFricSI[2][3] = {{sp(5428.94f), sp(16286.83f), sp(33930.9f)},
                                       {sp(6786.18f), sp(24430.24f), sp(61075.6f)}};
  const double d = phi * kDegPerRad;
  const int ia = d <= 30.0 ? 0 : d <= 36.0 ? 1 : 2;
  const double gamma0 = iunsys == 1 ? sp(0.045f) : sp(12.225f);
  const int dry = g > gamma0 ? 1 : 0;
  k += iunsys == 1 ? kFricUS[dry][ia] : kFricSI[dry][ia];
}

void EPS50STIFF(const double& c, double& e50, const int& iunsys) {
  if (iunsys != 1 && iunsys != 2) return;
  static const double kE50[4] = {sp(0.011f), sp(0.007f), sp(0.005f), sp(0.004f)};
  e50 = kE50[cohesion_class(c, stiff_boundary(iunsys))];
}

void KSTCLAYDEF(const double& c, double& k, const int& iunsys, const int& iloadtyp) {
  if (iunsys != 1 && iunsys != 2) return;
  if (iloadtyp != 0 && iloadtyp != 1) return;
  k = kCohesiveK[iunsys - 1][iloadtyp][cohesion_class(c, stiff_boundary(iunsys))];
}

// Boundaries a, 2a, 4a, 8a in turn; 2a..4a and 4a..8a give the same value.
void EPS50CLAY(const double& c, double& e50, const int& iunsys) {
  if (iunsys != 1 && iunsys != 2) {
    e50 = sp(0.001f);
    return;
  }
  const double a = iunsys == 1 ? sp(3.4722223f) : sp(23.94013f);
  if (c < a) {
    e50 = sp(0.02f);
  } else if (c < 2.0 * a) {
    e50 = sp(0.01f);
  } else if (c < 4.0 * a) {
    e50 = sp(0.005f);
  } else if (c < 8.0 * a) {
    e50 = sp(0.005f);
  } else {
    e50 = sp(0.004f);
  }
}

void EPS50CODE(const double& c, double& e50, const int& ksoil, const int& iunsys) {
  switch (ksoil) {
    case 1:
    case 7:
    case 13:
    case 14:
      EPS50CLAY(c, e50, iunsys);
      break;
    case 2:
    case 3:
    case 10:
      EPS50STIFF(c, e50, iunsys);
      break;
    default:
      break;  // no e50 default for the other criteria
  }
}

void EPS50EST(const double& c, const double& e50in, double& e50out, const int& iunsys, const int& ksoil,
              int& iflag) {
  e50out = e50in;
  if (e50in > 0.0) {
    iflag = 0;
    return;
  }
  iflag = 1;
  EPS50CODE(c, e50out, ksoil, iunsys);
}

void KPYEST(const double& c, const double& phi, const double& g, const double& kin, double& kstat,
            double& kcyc, const int& iunsys, const int& ksoil, int& iflag, int& iflag2) {
  kstat = kin;
  kcyc = kin;
  iflag = 0;
  iflag2 = 0;
  if (kin > 0.0) return;
  iflag = 1;
  const int stat = 1;
  const int cyc = 0;
  switch (ksoil) {
    case 2:
    case 10:
    case 14:
      KSTCLAYDEF(c, kstat, iunsys, stat);
      KSTCLAYDEF(c, kcyc, iunsys, cyc);
      iflag2 = 1;
      break;
    case 4:
    case 8:
      APIKPHI(phi, g, kstat, iunsys);  // one default for both loadings: the cyclic value stays kin
      break;
    case 7:
      KDEFSOIL(g, c, phi, kstat, iunsys, stat);
      KDEFSOIL(g, c, phi, kcyc, iunsys, cyc);
      iflag2 = 1;
      break;
    default:
      break;
  }
}

}  // namespace klova
