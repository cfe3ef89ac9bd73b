// runminmax.cpp - RUNMIN, RUNMAX. Strict comparisons, so a tie keeps the
// value stored first (the sign of a zero included).
#include "core/runminmax.hpp"

namespace klova {

void RUNMIN(double& a, const double& b) {
  if (a > b) a = b;
}

void RUNMAX(double& a, const double& b) {
  if (b > a) a = b;
}

}  // namespace klova
