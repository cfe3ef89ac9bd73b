// layerboundary.hpp - a depth that lies on a boundary between two layers of
// the soil profile within round-off.
//
// A node's depth is a running sum of the node spacing from the pile head (or
// the head's depth plus the pile length), so a node that lies exactly on the
// boundary of two layers may come out a few units in the last place above or
// below it; which one depends on the numbers, and so on the unit system:
// 16 spacings of 15 in make 240 in exactly, 16 spacings of 0.381 m make
// 6.096000000000002 m. The lookups that put a depth in a layer read it
// through snap_to_layer_boundary, so such a node takes the layer it takes in
// exact arithmetic, in any unit system.
#pragma once

namespace klova {

// Distance from a boundary, as a fraction of its length scale (the larger of
// its depth and the thinner of its two layers), within which a depth lies on
// it. The round-off of a depth summed over at most 201 node spacings is
// below 1E-13 of that scale, and two nodes of a pile lie at least 1/200 of
// its length apart: 1E-9 keeps four orders of magnitude from each.
inline constexpr double kLayerBoundaryRelTol = 1.0e-9;

// The depth x (length) with round-off removed at a boundary between two
// layers: for L = 1..NLAYER-1 in turn, the bottom XB(L) or the top XT(L+1)
// of SOILLAYR when x lies within kLayerBoundaryRelTol of the boundary's scale
// max(|depth|, the thinner of layers L and L+1) of it; else x itself (also
// for a profile of one layer or none). The soil surface XT(1) and the deepest
// bottom XB(NLAYER) are not moved to: the lookups there keep their own slack.
// Reads SOILLAYR only.
double snap_to_layer_boundary(const double& x);

}  // namespace klova
