// capmove.cpp - cap_face_movement (contract in capmove.hpp).
#include "group/capmove.hpp"

#include <cmath>

#include "group/profrow.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "pile/smtab.hpp"
#include "soil/pynode.hpp"
#include "soil/samplers.hpp"

namespace klova {

namespace {

// Below this the pile's axis counts as horizontal: no horizontal movement
// has a part normal to it along the axis' own vertical plane.
constexpr double kFlat = 1.0e-6;

// The movement (y, z) at the head of pile p, in its axes, as the pile
// analyses sample it.
void head_movement(int p, bool plane, double& y, double& z) {
  NodeVec my{}, mz{};
  int idum = 0;
  if (SOILMOVE.NMOVE > 0) {
    SMTABPILE(p);
    SMTABNODY(p, my);
    if (!plane) SMTABNODZ(p, mz);
  }
  if (PILEARR.NSMPTS(p) > 0) {
    ZERONODES(p, my);
    ZERONODES(p, mz);
    SMOVENODY(idum, p, my);  // the pile's own profile replaces the table
    if (!plane) SMOVENODZ(idum, p, mz);
  }
  y = my(1);
  z = plane ? 0.0 : mz(1);
}

}  // namespace

void cap_face_movement(double& sy, double& sz) {
  sy = 0.0;
  sz = 0.0;
  const int n = GRPSCAL.NGROUP;
  bool moving = SOILMOVE.NMOVE > 0;
  for (int p = 1; p <= n && !moving; ++p) moving = PILEARR.NSMPTS(p) > 0;
  if (!moving || n < 1) return;

  const bool plane = ANLFLAGS.NDIM == 2;
  for (int p = 1; p <= n; ++p) {
    double y = 0.0, z = 0.0;
    head_movement(p, plane, y, z);
    if (plane) {
      // The piles take the lateral part y = sY sin(pi/2 - b) of a movement sY.
      const double lat = std::sin(profrow::HALFPI - PILEARR.BATANG(p));
      sy += std::fabs(lat) > kFlat ? y / lat : 0.0;
      continue;
    }
    // The inverse of the resolution into the pile's axes (profrow::resolve),
    // the part along the axis left out.
    const profrow::SpaceAxes t = profrow::space_axes(p);
    const double U = y * t.ct - z * t.st;
    const double V = y * t.st + z * t.ct;
    const double W = std::fabs(t.sb) > kFlat ? U / t.sb : 0.0;
    sy += W * t.ca - V * t.sa;
    sz += W * t.sa + V * t.ca;
  }
  sy /= n;
  sz /= n;
}

}  // namespace klova
