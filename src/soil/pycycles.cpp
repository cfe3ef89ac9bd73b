// pycycles.cpp - complete_cycle_count: the number of load cycles of the current case for
// the soil criteria (contract in pycycles.hpp).
#include "soil/pycycles.hpp"

#include "model/blocks.hpp"
#include "model/sectsoil.hpp"

namespace klova {

void complete_cycle_count() {
  auto& G = GRPDATA;
  const auto& S = SOILLAYR;
  for (int L = 1; L <= S.NLAYER; ++L) {
    switch (S.KSOIL(L)) {
      case 3:
      case 10:
        if (G.ILOADTYP == 1) G.CYCLES = 1.0;  // static: one cycle
        break;
      case 11:
        if (G.CYCLES <= 0.0) G.CYCLES = 1.0;
        break;
      case 9:
        if (G.CYCLES == 0.0) G.CYCLES = 1.0;
        break;
      default:
        break;
    }
  }
}

}  // namespace klova
