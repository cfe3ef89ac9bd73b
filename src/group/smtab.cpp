#include "group/smtab.hpp"

#include "runctl/blocks.hpp"
#include "runctl/curveblocks.hpp"

namespace klova {

void SMTABSCALE(int& icase) {
  auto& S = SOILMOVE;
  if (S.NMOVE <= 0) return;
  // A load case scales by its own factor; the combination phase (icase 0)
  // applies the profile as read.
  const double f = icase >= 1 ? LCASEDBL.LCSCALE(icase) : 1.0;
  for (int k = 1; k <= S.NMOVE; ++k) {
    S.SMVYCASE(k) = S.SMVYKEEP(k) * f;
    S.SMVZCASE(k) = S.SMVZKEEP(k) * f;
  }
}

}  // namespace klova
