// envewr2dp.cpp - ENVEWR2DP, the pile results of a plane pushover step.
#include "reports/envewrp.hpp"

namespace klova {

void ENVEWR2DP() {
  const int half = 3;  // two displacements and the rotation, then two forces and the moment
  run_pushover_writer(half);
}

}  // namespace klova
