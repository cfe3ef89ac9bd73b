// reldefl.cpp - relative_deflection, opposing_reaction, reaction_components
// (contracts in reldefl.hpp).
#include "soil/reldefl.hpp"

#include <cmath>

namespace klova {

RelDefl relative_deflection(double y, double z, double sy, double sz, bool space) {
  RelDefl d;
  d.space = space;
  d.dy = y - sy;
  if (!space) {
    // One lateral direction: the difference keeps its sign.
    d.size = std::fabs(d.dy);
    d.move = sy;
    return d;
  }
  // d = (y - sY, z - sZ); the curve is read at its length.
  d.dz = z - sz;
  d.size = std::sqrt(d.dy * d.dy + d.dz * d.dz);
  d.move = std::sqrt(sy * sy + sz * sz);
  return d;
}

double opposing_reaction(double r, const RelDefl& d) {
  // The soil pushes back against the pile's motion through it.
  const double along = d.space ? d.size : d.dy;
  return along > 0.0 ? -r : r;
}

void reaction_components(double p, const RelDefl& d, double& py, double& pz) {
  py = 0.0;
  pz = 0.0;
  if (d.size > 0.0) {
    py = -p * d.dy / d.size;
    pz = -p * d.dz / d.size;
  }
}

}  // namespace klova
