// eqstfwr2d.cpp - EQSTFWR2D (see eqstfwr.hpp).
#include "reports/eqstfwr.hpp"

namespace klova {

void EQSTFWR2D() {
  write_pile_stiffnesses(2, 1);
}

}  // namespace klova
