// rotvec.cpp - ROTVEC2, ROTVEC3.
#include "pile/rotvec.hpp"

#include <cmath>

#include "model/workarrays.hpp"

namespace klova {

void ROTVEC2(const int& pile, const double& a, const double& b, double& out1, double& out2) {
  const double alpha = PILEARR.ALPHA(pile);
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  const double x = a * ca - b * sa;
  const double y = a * sa + b * ca;
  out1 = x;
  out2 = y;
}

void ROTVEC3(const int& pile, const double& a, const double& b, const double& c, double& out1, double& out2,
             double& out3) {
  const double gamma = PILEARR.THETA(pile);
  const double beta = PILEARR.BETA(pile);
  const double alpha = PILEARR.ALPHA(pile);
  // Turn the section axes about the pile axis.
  const double b1 = b * std::cos(gamma) - c * std::sin(gamma);
  const double c1 = b * std::sin(gamma) + c * std::cos(gamma);
  // Tilt the axis out of the horizontal plane: X part and horizontal part r.
  const double x = a * std::sin(beta) - b1 * std::cos(beta);
  const double r = a * std::cos(beta) + b1 * std::sin(beta);
  // Turn the horizontal part about X.
  const double y = r * std::cos(alpha) - c1 * std::sin(alpha);
  const double z = r * std::sin(alpha) + c1 * std::cos(alpha);
  out1 = x;
  out2 = y;
  out3 = z;
}

}  // namespace klova
