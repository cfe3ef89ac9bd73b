// eqstfwr2d.cpp - EQSTFWR2D (see eqstfwr.hpp).
#include "reports/eqstfwr.hpp"

namespace klova {

void EQSTFWR2D() {
  EQSTFPILES(2, 1);
}

}  // namespace klova
