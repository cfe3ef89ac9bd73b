// A depth within round-off of a layer boundary: snap_to_layer_boundary puts
// it on the boundary, and the soil lookups then read the same layer as at
// the boundary itself. The profile is in metres, where node depths summed
// from 0.3048 m steps miss a boundary such as 20 ft = 6.096 m by a few units
// in the last place.
#include "soil/layerboundary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "lookup_fixture.hpp"
#include "soil/lookups.hpp"

namespace klova {
namespace {

using test::LookupModel;

// Two layers: 0..6.096 m stiff clay (code 3), 6.096..24.384 m sand (code 4).
class LayerBoundary : public LookupModel {
 protected:
  void SetUp() override {
    LookupModel::SetUp();
    GRPSCAL.IUNSYS = 2;
    layer(1, 0.0, kBottom, 3);
    layer(2, kBottom, 24.384, 4);
    auto& S = SOILLAYR;
    points(S.COHPRF, 70.0, 95.0, 0.0, 0.0);
    points(S.PHIPRF, 0.0, 0.0, 0.59, 0.59);
    points(S.E50PRF, 0.007, 0.007, 0.0, 0.0);
    points(S.KPYPRF, 0.0, 0.0, 24000.0, 24000.0);
    points(S.FSIDEPRF, 10.0, 20.0, 30.0, 40.0);
    points(S.TIPPRF, 100.0, 200.0, 300.0, 400.0);
    points(S.UNITWT, 9.4, 9.4, 9.7, 9.7);
  }
  static constexpr double kBottom = 6.096;
};

// The depth x moved by n units in the last place.
double ulps(double x, int n) {
  for (; n > 0; --n) x = std::nextafter(x, INFINITY);
  for (; n < 0; ++n) x = std::nextafter(x, -INFINITY);
  return x;
}

TEST_F(LayerBoundary, DepthWithinRoundOffOfABoundaryLiesOnIt) {
  // 1E-9 of the boundary's depth, 6.096 m, the clay being no thinner: 6.1E-9 m.
  const double tol = kLayerBoundaryRelTol * kBottom;
  const struct {
    const char* name;
    double x;
    double want;
  } cases[] = {
      {"exactly on the boundary", kBottom, kBottom},
      {"just above it by round-off", ulps(kBottom, 3), kBottom},
      {"just below it by round-off", ulps(kBottom, -3), kBottom},
      {"the sum of twenty 0.3048 m steps", [] {
         double d = 0.0;
         for (int i = 0; i < 20; ++i) d += 0.3048;
         return d;
       }(), kBottom},
      {"below it by half the tolerance", kBottom - 0.5 * tol, kBottom},
      {"below it by twice the tolerance", kBottom - 2.0 * tol, kBottom - 2.0 * tol},
      {"clearly below it, half an inch", kBottom - 0.0127, kBottom - 0.0127},
      {"the surface keeps its own slack", 1.0e-15, 1.0e-15},
      {"the profile's bottom keeps its own slack", ulps(24.384, 2), ulps(24.384, 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(snap_to_layer_boundary(c.x), c.want) << c.name;
}

// The scale of a boundary at depth 0 is the thinner of its layers, and a
// profile that starts far above the piles does not widen it.
TEST_F(LayerBoundary, BoundaryScaleIsItsDepthOrItsThinnerLayer) {
  layer(1, -1.0e30, 0.0, 3);
  layer(2, 0.0, 10.0, 4);
  EXPECT_EQ(snap_to_layer_boundary(1.0e-15), 0.0) << "at depth 0 by round-off";
  // 1E-9 of the 10 m layer: 1E-8 m.
  EXPECT_EQ(snap_to_layer_boundary(-5.0e-9), 0.0) << "half the tolerance above";
  EXPECT_EQ(snap_to_layer_boundary(-2.0e-8), -2.0e-8) << "twice the tolerance above";
  EXPECT_EQ(snap_to_layer_boundary(1.0), 1.0) << "a node a metre below";
}

TEST_F(LayerBoundary, ProfileOfOneLayerOrNoneKeepsTheDepth) {
  SOILLAYR.NLAYER = 1;
  EXPECT_EQ(snap_to_layer_boundary(ulps(kBottom, 3)), ulps(kBottom, 3));
  SOILLAYR.NLAYER = 0;
  EXPECT_EQ(snap_to_layer_boundary(ulps(kBottom, 3)), ulps(kBottom, 3));
}

// Every soil lookup reads a depth a few units in the last place off the
// boundary, on either side, as the boundary itself: the clay's soil code
// and its bottom values where the lookup takes the upper layer, the sand's
// where it takes the lower one.
TEST_F(LayerBoundary, LookupsReadTheBoundaryWithinRoundOff) {
  int code = 0;
  using Fn = std::function<double(double)>;
  auto g = [&code](double (*f)(const double&, int&)) { return Fn([f, &code](double x) { return f(x, code); }); };
  const struct {
    const char* name;
    Fn f;
  } lookups[] = {
      {"SOILCODE", [](double x) { return static_cast<double>(SOILCODE(x)); }},
      {"SOILCOH", g(SOILCOH)},
      {"SOILPHI", g(SOILPHI)},
      {"SOILFMAX", g(SOILFMAX)},
      {"SOILTIPMAX", g(SOILTIPMAX)},
      {"SOILBPHI", g(SOILBPHI)},
      {"SOILE50", [](double x) { return SOILE50(x); }},
      {"SOILK", [](double x) { return SOILK(x); }},
      {"SOILKEST", [](double x) { return SOILKEST(x); }},
      {"AVGUNITWT", g(AVGUNITWT)},
      {"AVGCOH", g(AVGCOH)},
  };
  for (const auto& l : lookups) {
    const double at = l.f(kBottom);
    EXPECT_EQ(l.f(ulps(kBottom, 3)), at) << l.name << " just above the boundary";
    EXPECT_EQ(l.f(ulps(kBottom, -3)), at) << l.name << " just below the boundary";
  }
  EXPECT_EQ(code, 0);
  // The clay's code and cohesion at its bottom, where the sand gives none.
  EXPECT_EQ(SOILCODE(ulps(kBottom, 3)), 3);
  EXPECT_EQ(SOILCOH(ulps(kBottom, 3), code), 95.0);
  // The sand's side friction below the boundary, the clay's above it.
  EXPECT_EQ(SOILFMAX(ulps(kBottom, -3), code), 30.0);
  EXPECT_NEAR(SOILFMAX(kBottom - 0.0127, code), 20.0, 0.1);
}

}  // namespace
}  // namespace klova
