// sandcoef.hpp - what the sand criterion shares with the silt criterion: the
// coefficient tables read against the depth below the ground surface over
// the diameter (x/b) by XBCOEF, and the wedge and flow terms of the
// frictional resistance.
//
// SANDXB holds the exact abscissae 0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6; the
// coefficients are single-precision constants held as doubles (0.93 is
// 0.9300000071525574). A and B scale the frictional resistance to the
// ultimate and to the second characteristic point of the curve. Constant
// after static initialisation: safe to read in the per-pile parallel loops.
#pragma once

#include "soil/coeflookup.hpp"

namespace klova {

extern const XBTAB10 SANDXB;  // x/b
extern const XBTAB10 SANDAS;  // A, static loading
extern const XBTAB10 SANDBS;  // B, static loading
extern const XBTAB10 SANDAC;  // A, cyclic loading
extern const XBTAB10 SANDBC;  // B, cyclic loading

// The wedge angles of a friction angle phi (rad): alpha = phi/2, beta =
// PIVAL/4 + phi/2, the earth-pressure coefficients K0 (given) and Ka =
// tan^2(PIVAL/4 - phi/2), and T = tan^2(beta).
struct SandAngles {
  double phi = 0.0;
  double alpha = 0.0;
  double beta = 0.0;
  double K0 = 0.0;
  double Ka = 0.0;
  double T = 0.0;
};
SandAngles sand_angles(double phi, double K0);

// Wedge bracket at the working depth z (length) for the diameter b:
//   K0 z tan(phi) sin(beta) / (tan(beta - phi) cos(alpha))
//   + tan(beta) (b + z tan(beta) tan(alpha)) / tan(beta - phi)
//   + K0 z tan(beta) (tan(phi) sin(beta) - tan(alpha)) - Ka b   (length)
// The wedge resistance is g x depth x the bracket.
double sand_wedge(double z, double b, const SandAngles& w);

// Flow coefficient Ka (tan^8(beta) - 1) + K0 tan(phi) tan^4(beta); the flow
// resistance is the coefficient x b x g x depth.
double sand_flow(const SandAngles& w);

}  // namespace klova
