// cappasv.cpp - CAPPASV, the passive resistance of an embedded cap in space
// (contract in cappasv.hpp).
//
// The words of the pressure form, by their names in the pressure model:
//   PASSPU      = CURVARR.CAPPUPILE  (per pile row, recorded by the p-y cap pass)
//   GLDEPTH     = CURVARR.GLDEPTH    (per pile row, recorded by the p-y code)
//   ABSCAPY     = CAPOPTS.CAPDISPL   (read by the user p-y cap pass)
// The cap's displacement enters relative to the soil's movement at its face
// (capmove.hpp): without soil movement, the displacement itself.
//   AVGGLDEPTH  = CAPPASS.AVGGLDEPTH
//   AVGPASSPU   = SOILLAYR.AVGPASSPU
//   HEADZ       = PILEARR.XHEAD      (the head X of the space arrangement)
#include "group/cappasv.hpp"

#include <cmath>

#include "core/sp.hpp"
#include "group/capmove.hpp"
#include "group/capterm2d.hpp"
#include "group/fvec.hpp"
#include "model/blocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

bool passive_resistance_applied() {
  // A space solve of a plate cap goes to the plate model, which has no
  // passive-resistance term.
  if (plate_model()) return false;
  const int k = GRPDATA.KPASSIVE;
  const int path = CAPOPTS.STIFFPATH;
  return k > 0 && (path == 1 || (path == 0 && k == 1));
}

void CAPPASV(Vec6& F, const Vec6& u, int& code) {
  // 1. The cap displacement of this evaluation relative to the soil at its
  // face, stored before the pile analyses run: the user p-y cap pass takes
  // its deflection from it, so storing it afterwards would give each
  // evaluation the cap displacement of the one before (and a tangent
  // differenced across two states).
  double my = 0.0, mz = 0.0;
  cap_face_movement(my, mz);
  const double dy = u(2) - my;  // relative displacement along Y
  const double dz = u(3) - mz;  // along Z
  const double abscapy = std::sqrt(dy * dy + dz * dz);
  CAPOPTS.CAPDISPL = abscapy;

  // 2. The group at u: every pile records its ground line and PASSPU.
  Vec6 W;
  FVEC(W, u, code);

  // 3. Means over the pile rows (0 with none).
  double gbar = 0.0, pbar = 0.0;
  passive_means_2d(gbar, pbar);

  // 4. Resultant and moment of the pressure on the cap face; the arm is
  // measured from the head X of the last pile row.
  const int n = GRPSCAL.NGROUP;
  const double z = n >= 1 ? PILEARR.XHEAD(n) : 0.0;
  double R = 0.0, M = 0.0, L = 0.0, p = 0.0;
  passive_resultant(gbar, pbar, z, R, M, L, p);

  // 5.-6. Against the lateral displacement relative to the soil, shared
  // between Y and Z in the ratio of its absolute components; dy = 0 counts
  // as positive. Where the soil moves past the cap, the face is pushed
  // along the movement.
  F.fill(0.0);
  if (std::fabs(abscapy) > sp(1.0e-14f)) {
    const double ay = std::fabs(dy);
    const double r = ay / (std::fabs(dz) + ay);
    const double sy = dy >= 0.0 ? -1.0 : 1.0;
    const double sz = dz >= 0.0 ? -1.0 : 1.0;
    F(2) = sy * R * r;
    F(3) = sz * R * (1.0 - r);
    F(5) = sz * M * (1.0 - r);
    F(6) = -sy * M * r;
  }
}

}  // namespace klova
