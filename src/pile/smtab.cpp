#include "pile/smtab.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"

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

void scale_soil_movement_table(const double f) {
  auto& S = SOILMOVE;
  for (int k = 1; k <= S.NMOVE; ++k) {
    S.SMVYCASE(k) *= f;
    S.SMVZCASE(k) *= f;
  }
}

void SMTABPILE(int& pile) {
  const auto& S = SOILMOVE;
  auto& SMTABDEP = WRKARR.SMTABDEP;
  auto& SMTABY = WRKARR.SMTABY;
  auto& SMTABZ = WRKARR.SMTABZ;
  assert(S.NMOVE <= wrkext::SMTAB_POINTS && "the input reader keeps the soil-movement table within 25 points");
  // The rows the pile's table has, whatever the count says.
  const int n = std::min(S.NMOVE, wrkext::SMTAB_POINTS);
  if (n <= 0) return;

  if (ANLFLAGS.NDIM == 2) {
    // Plane: the lateral share of a movement along Y on a battered pile.
    const double lat = std::sin(1.5707963267948966 - PILEARR.BATANG(pile));  // sin(pi/2 - batter)
    for (int i = 1; i <= n; ++i) {
      SMTABDEP(pile, i) = S.SMVDEPTH(i);
      SMTABY(pile, i) = S.SMVY(i) * lat;
      SMTABZ(pile, i) = 0.0;
    }
    return;
  }

  // Space: the global (Y, Z) movement in the pile's local y, z axes, without
  // the component along the pile axis.
  const double ca = std::cos(PILEARR.ALPHA(pile));
  const double sa = std::sin(PILEARR.ALPHA(pile));
  const double sb = std::sin(PILEARR.BETA(pile));
  const double ct = std::cos(PILEARR.THETA(pile));
  const double st = std::sin(PILEARR.THETA(pile));
  for (int i = 1; i <= n; ++i) {
    const double y = S.SMVY(i);
    const double z = S.SMVZ(i);
    const double W = y * ca + z * sa;  // horizontal, in the vertical plane of the pile axis
    const double V = z * ca - y * sa;  // horizontal, normal to that plane
    const double U = W * sb;           // the part of W normal to the pile axis
    SMTABDEP(pile, i) = S.SMVDEPTH(i);
    SMTABY(pile, i) = U * ct + V * st;
    SMTABZ(pile, i) = V * ct - U * st;
  }
}

}  // namespace klova
