// tzshapes.cpp - the t-z curve shapes TZCLAYDS, TZSANDDS, TZAPICLAY,
// TZCLAYDP, TZSANDHYP, the hyperbola modulus hyperbola_modulus and the shape rule
// shape_tz_node.
#include "loadtransfer/tzshapes.hpp"

#include "core/sp.hpp"
#include "model/blocks.hpp"

namespace klova {

namespace {

// One tabulated shape: ten movements (z/D, or inches) and ten ratios t/tmax,
// all single-precision constants.
struct Shape {
  float z[NTZPT];
  float r[NTZPT];
};

constexpr Shape kClayDS{{0.0f, 0.001f, 0.002f, 0.003f, 0.005f, 0.006f, 0.008f, 0.012f, 0.016f, 0.1f},
                        {0.0f, 0.51f, 0.72f, 0.9f, 0.925f, 0.945f, 0.955f, 0.925f, 0.9f, 0.835f}};
constexpr Shape kSandDS{{0.0f, 0.001f, 0.002f, 0.003f, 0.005f, 0.006f, 0.008f, 0.012f, 0.016f, 0.1f},
                        {0.0f, 0.335f, 0.58f, 0.72f, 0.86f, 0.91f, 0.95f, 0.965f, 0.96f, 0.95f}};
constexpr Shape kApiClay{{0.0f, 0.0016f, 0.0031f, 0.0057f, 0.008f, 0.01f, 0.02f, 0.03f, 0.05f, 0.1f},
                         {0.0f, 0.3f, 0.5f, 0.75f, 0.9f, 1.0f, 0.8f, 0.8f, 0.8f, 0.8f}};
constexpr Shape kClayDP{{0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 10.0f},
                        {0.0f, 0.18f, 0.38f, 0.79f, 0.97f, 1.0f, 0.97f, 0.93f, 0.93f, 0.93f}};

// Movements of the hyperbola, inches.
constexpr float kHypZ[NTZPT] = {0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 2.5f};

// Metres per inch (single precision).
constexpr float kInch = 0.0254f;

// t(i) = r(i) tmax(k), z(i) = zscale x tabulated movement.
void tabulated(const Shape& s, const int k, const double zscale, TzTable& TZLOAD, TzTable& TZDISP,
               const double tmax) {
  for (int i = 1; i <= NTZPT; ++i) {
    TZLOAD(i, k) = sp(s.r[i - 1]) * tmax;
    TZDISP(i, k) = zscale * sp(s.z[i - 1]);
  }
}

}  // namespace

void TZCLAYDS(const int& k, const double& D, TzTable& TZLOAD, TzTable& TZDISP, const AxNodeReal& TZMAX) {
  tabulated(kClayDS, k, D, TZLOAD, TZDISP, TZMAX(k));
}

void TZSANDDS(const int& k, const double& D, TzTable& TZLOAD, TzTable& TZDISP, const AxNodeReal& TZMAX) {
  tabulated(kSandDS, k, D, TZLOAD, TZDISP, TZMAX(k));
}

void TZAPICLAY(const int& k, const double& D, TzTable& TZLOAD, TzTable& TZDISP, const AxNodeReal& TZMAX) {
  tabulated(kApiClay, k, D, TZLOAD, TZDISP, TZMAX(k));
}

void TZCLAYDP(const int& k, TzTable& TZLOAD, TzTable& TZDISP, const AxNodeReal& TZMAX) {
  // Inch movements in US customary units; every other system takes metres.
  const double zscale = GRPSCAL.IUNSYS == 1 ? 1.0 : sp(kInch);
  tabulated(kClayDP, k, zscale, TZLOAD, TZDISP, TZMAX(k));
}

double hyperbola_modulus(const double& phi) {
  const double slope = sp(1333.3f);
  // The ranges are disjoint: the one that holds is the last that holds.
  if (phi <= 28.0) return 6000.0;
  if (phi <= 31.0) return 6000.0 + slope * (phi - 28.0);
  if (phi <= 32.0) return 10000.0;
  if (phi <= 34.0) return 10000.0 + slope * (phi - 32.0);
  if (phi <= 35.0) return 14000.0;
  if (phi <= 38.0) return 14000.0 + slope * (phi - 35.0);
  return 18000.0;
}

void TZSANDHYP(const int& k, TzTable& TZLOAD, TzTable& TZDISP, AxNodeReal& TZMAX, const AxNodeReal& TZPHI) {
  // 1. A node without side friction gets a token 0.001, so the hyperbola
  //    exists; later users of the node's maximum see the same value.
  if (TZMAX(k) <= sp(1.0e-15f)) TZMAX(k) = sp(0.001f);
  const double tmax = TZMAX(k);
  // 2. Initial modulus by the friction angle.
  const double E = hyperbola_modulus(TZPHI(k));

  TZLOAD(1, k) = 0.0;
  TZDISP(1, k) = 0.0;
  if (GRPSCAL.IUNSYS == 1) {
    // 4. Inches and lb/in^2: 144 turns the modulus from lb/ft^2 into lb/in^2.
    for (int i = 2; i <= NTZPT; ++i) {
      const double z = sp(kHypZ[i - 1]);
      TZLOAD(i, k) = z / (z / tmax + 144.0 / E);
      TZDISP(i, k) = z;
    }
    return;
  }
  // 5. The hyperbola in lb/ft^2 against inches, converted to kN/m^2 by F;
  //    movements stored in metres.
  const double F = sp(20.88f);
  for (int i = 2; i <= NTZPT; ++i) {
    const double z = sp(kHypZ[i - 1]);
    TZLOAD(i, k) = (z / (z / (F * tmax) + 1.0 / E)) / F;
    TZDISP(i, k) = z * sp(kInch);
  }
  TZDISP(NTZPT, k) = sp(0.0635f);
}

void shape_tz_node(const int& k, const int& ptype, const int& ksoil, const double& D, TzTable& TZLOAD,
                   TzTable& TZDISP, AxNodeReal& TZMAX, const AxNodeReal& TZPHI) {
  if (ptype == 1) {
    switch (ksoil) {
      case 4:
      case 7:
      case 8:
        TZSANDHYP(k, TZLOAD, TZDISP, TZMAX, TZPHI);
        return;
      case 5:
      case 12:
        TZAPICLAY(k, D, TZLOAD, TZDISP, TZMAX);
        return;
      case 0: case 1: case 2: case 3: case 6: case 9: case 10: case 11: case 13: case 14:
        TZCLAYDP(k, TZLOAD, TZDISP, TZMAX);
        return;
      default:
        return;
    }
  }
  if (ptype == 2) {
    switch (ksoil) {
      case 4:
      case 7:
      case 8:
        TZSANDDS(k, D, TZLOAD, TZDISP, TZMAX);
        return;
      case 5:
        // A user-curve layer is frictional above 1 degree; at exactly 1
        // degree the node takes the cohesive shape, so no node is left
        // without a curve.
        if (TZPHI(k) > 1.0)
          TZSANDDS(k, D, TZLOAD, TZDISP, TZMAX);
        else
          TZCLAYDS(k, D, TZLOAD, TZDISP, TZMAX);
        return;
      case 0: case 1: case 2: case 3: case 6: case 9: case 10: case 11: case 12: case 13: case 14:
        TZCLAYDS(k, D, TZLOAD, TZDISP, TZMAX);
        return;
      default:
        return;
    }
  }
  // Any other pile type: no shape.
}

}  // namespace klova
