// rotvec.hpp - rotations of pile-axis displacements of a node into the
// structure axes (X vertical, Y and Z horizontal), with the pile's angles in
// radians from PILEARR: ALPHA (plane: the batter angle; space: direction of
// the axis about X), BETA (space: inclination of the axis from the
// horizontal Y-Z plane) and THETA (space: rotation about the pile's own
// axis). Both read only; the outputs may share storage with the inputs.
#pragma once

namespace klova {

// ROTVEC2: plane rotation by alpha = ALPHA(pile) of the axial displacement a
// and lateral deflection b:
//   out1 = a cos(alpha) - b sin(alpha)   (along X)
//   out2 = a sin(alpha) + b cos(alpha)   (along Y)
void ROTVEC2(const int& pile, const double& a, const double& b, double& out1, double& out2);

// ROTVEC3: space rotation of the axial displacement a and the y and z
// deflections b, c, with gamma = THETA, beta = BETA, alpha = ALPHA of the pile:
//   b' = b cos(gamma) - c sin(gamma),  c' = b sin(gamma) + c cos(gamma)
//   out1 = a sin(beta) - b' cos(beta)  (along X)
//   r    = a cos(beta) + b' sin(beta)
//   out2 = r cos(alpha) - c' sin(alpha)  (along Y)
//   out3 = r sin(alpha) + c' cos(alpha)  (along Z)
void ROTVEC3(const int& pile, const double& a, const double& b, const double& c, double& out1, double& out2,
             double& out3);

}  // namespace klova
