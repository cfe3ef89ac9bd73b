// reldefl.hpp - the deflection of a pile node relative to the moving soil,
// the one rule every p-y routine (the soil criteria, the user curves) and
// the space pile's result pass use for it.
//
// The soil reacts to the pile's motion through it, not to the pile's
// motion alone: where the soil moves by s, the spring acts on the
// difference between the pile's deflection and s. A plane model has one
// lateral direction and keeps the difference's sign; a space model has two
// and keeps its direction, so a movement across the pile's deflection, or
// against it, counts in full.
#pragma once

namespace klova {

// The deflection of one node relative to the soil.
struct RelDefl {
  double dy = 0.0;     // along y: y - sY (length)
  double dz = 0.0;     // along z: z - sZ; 0 in a plane model (length)
  double size = 0.0;   // the size the curve is read at: |dy| in the plane, sqrt(dy^2 + dz^2) in space
  double move = 0.0;   // the movement the modulus multiplies: sY in the plane, sqrt(sY^2 + sZ^2) in space
  bool space = false;  // two lateral directions
};

// The deflection (y, z) of a node relative to the soil movement (sy, sz)
// there, all in length units: d = (y - sy, z - sz). space: false for a plane
// model, whose z and sz are not read. Without soil movement pass sy = sz = 0:
// d is then the deflection itself, and its size |y| or sqrt(y^2 + z^2).
RelDefl relative_deflection(double y, double z, double sy, double sz, bool space);

// The reaction a p-y routine stores for a curve reaction r >= 0 (force per
// length), opposing the relative deflection d. Plane: the reaction along y,
// -r when dy > 0, else r. Space: the reaction along d's own direction, -r
// when d is not zero, else r; reaction_components turns it into the
// printed reactions along y and z.
double opposing_reaction(double r, const RelDefl& d);

// The soil reaction of a space node along y and z (force per length) as the
// along-pile tables print it, from its stored reaction p
// (opposing_reaction): -p dy / size and -p dz / size, the soil's resistance
// with the sign of the relative deflection, as E y and E z print it without
// soil movement; both 0 when the relative deflection is zero.
void reaction_components(double p, const RelDefl& d, double& py, double& pz);

}  // namespace klova
