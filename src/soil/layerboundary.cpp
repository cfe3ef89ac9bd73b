// layerboundary.cpp - snap_to_layer_boundary.
#include "soil/layerboundary.hpp"

#include <algorithm>
#include <cmath>

#include "model/sectsoil.hpp"

namespace klova {

double snap_to_layer_boundary(const double& x) {
  const auto& XT = SOILLAYR.XT;
  const auto& XB = SOILLAYR.XB;
  const int nl = SOILLAYR.NLAYER;
  for (int L = 1; L < nl; ++L) {
    // The thinner layer, not the profile's extent: a profile may start far
    // above the piles.
    const double thin = std::min(std::fabs(XB(L) - XT(L)), std::fabs(XB(L + 1) - XT(L + 1)));
    for (const double b : {XB(L), XT(L + 1)}) {
      if (std::fabs(x - b) <= kLayerBoundaryRelTol * std::max(std::fabs(b), thin)) return b;
    }
  }
  return x;
}

}  // namespace klova
