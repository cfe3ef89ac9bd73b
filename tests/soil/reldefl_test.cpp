// reldefl_test.cpp - the deflection relative to the moving soil: its sign in
// a plane model, its direction in space, the reaction that opposes it and
// the printed components of a space reaction.
#include "soil/reldefl.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace klova {
namespace {

TEST(RelativeDeflection, SignInThePlaneDirectionInSpace) {
  struct Case {
    bool space;
    double y, z, sy, sz;
    double size, move, reaction;  // reaction stored for a curve reaction of 10
    const char* why;
  };
  const Case cases[] = {
      {false, 0.2, 0.0, 0.5, 0.0, 0.3, 0.5, 10.0, "the soil ahead of the pile drags it along +Y"},
      {false, -0.2, 0.0, -0.5, 0.0, 0.3, -0.5, -10.0, "the mirror: along -Y"},
      {false, 0.7, 0.0, 0.5, 0.0, 0.2, 0.5, -10.0, "the pile ahead of the soil is held back"},
      {false, -0.2, 9.0, 0.5, 9.0, 0.7, 0.5, 10.0, "against the movement; z is not read in the plane"},
      {false, 0.3, 0.0, 0.0, 0.0, 0.3, 0.0, -10.0, "no movement: the deflection itself"},
      {true, 0.0, 0.4, 0.3, 0.0, 0.5, 0.3, -10.0, "across the movement: the full vector"},
      {true, 0.9, 1.2, 0.3, 0.4, 1.0, 0.5, -10.0, "along the movement, ahead of it"},
      {true, -0.2, 0.0, 0.3, 0.0, 0.5, 0.3, -10.0, "against it: the sizes add"},
      {true, 0.3, 0.4, 0.3, 0.4, 0.0, 0.5, 10.0, "with the soil: no relative deflection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RelDefl d = relative_deflection(c.y, c.z, c.sy, c.sz, c.space);
    EXPECT_NEAR(d.size, c.size, 1e-15);
    EXPECT_NEAR(d.move, c.move, 1e-15);
    EXPECT_EQ(opposing_reaction(10.0, d), c.reaction);
  }
}

// The printed reaction of a space node lies along the relative deflection
// with its signs and has the curve's size; none where the pile moves with
// the soil.
TEST(RelativeDeflection, SpaceReactionComponents) {
  const RelDefl d = relative_deflection(0.0, 0.4, 0.3, 0.0, true);  // (-0.3, 0.4)
  double py = 0.0, pz = 0.0;
  reaction_components(opposing_reaction(10.0, d), d, py, pz);
  EXPECT_NEAR(py, -6.0, 1e-14);
  EXPECT_NEAR(pz, 8.0, 1e-14);
  const RelDefl still = relative_deflection(0.3, 0.4, 0.3, 0.4, true);
  reaction_components(opposing_reaction(0.0, still), still, py, pz);
  EXPECT_EQ(py, 0.0);
  EXPECT_EQ(pz, 0.0);
}

}  // namespace
}  // namespace klova
