// Coefficient lookups against depth below the ground over the diameter:
// the ten-point tables a criterion passes, and the stiff-clay As and Ac.
#include "soil/coeflookup.hpp"

#include <gtest/gtest.h>

#include "lookup_fixture.hpp"
#include "soil/lookups.hpp"

namespace klova {
namespace {

double sp1(float f) {
  return static_cast<double>(f);
}

XBTAB10 tab(std::initializer_list<double> v) {
  XBTAB10 t;
  int i = 1;
  for (double d : v) t(i++) = d;
  return t;
}

// The sand abscissae and the cyclic sand coefficients (flat beyond x/b 5).
const XBTAB10 kXB = tab({0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0});
const XBTAB10 kAC = tab({0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.9, 0.88, 0.88});

// Pile 1: head at X = 1, ground line at X = 3; property 1 has a uniform
// diameter 2, so a depth coordinate 3 + 2 r reads the tables at r.
class CoefLookup : public test::LookupModel {
 protected:
  void SetUp() override {
    LookupModel::SetUp();
    PILEARR.XHEADP(1) = 1.0;
    CURVARR.GLDEPTH(1) = 3.0;
    section(1, 1, 0.0, 100.0, 2.0, 2.0);
    close_property(1, 100.0);
  }
  static double depth(double r) { return 3.0 + 2.0 * r; }
};

TEST_F(CoefLookup, TenPointTableAgainstDepthOverDiameter) {
  const int pile = 1, prop = 1;
  const struct {
    double r;
    double want;
    const char* why;
  } cases[] = {
      {0.0, 0.75, "at the ground: the first coefficient"},
      {0.25, 0.84, "half way along the first segment"},
      {3.5, 0.92, "between x/b 3 and 4"},
      {5.0, 0.88, "x/b 5"},
      {6.0, 0.88, "the last abscissa"},
      {8.0, 0.88, "beyond: the flat last segment"},
      {-0.5, 0.57, "above the ground: the first segment extrapolated"},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(XBCOEF(pile, prop, depth(c.r), kAC, kXB), c.want, 1e-12) << c.why;
  }
  // The divisor twin: depth 3 + 4 x 1.5 over 4 reads x/b 1.5.
  EXPECT_NEAR(XBCOEFB(pile, prop, 9.0, 4.0, kAC, kXB), 1.11, 1e-12);
}

TEST_F(CoefLookup, SectionDiameterAtTheDepthIsTheDivisor) {
  // Property 2 tapers from 2 to 6 over 40: at the depth coordinate 23 the
  // axis position is 22 below the head and the diameter 4.2.
  section(2, 1, 0.0, 40.0, 2.0, 6.0);
  close_property(2, 40.0);
  const double d = 23.0;
  const double b = SECDIAM(1, 2, d);
  EXPECT_DOUBLE_EQ(b, 4.2);
  EXPECT_DOUBLE_EQ(XBCOEF(1, 2, d, kAC, kXB), XBCOEFB(1, 2, d, b, kAC, kXB));
  const double r = (23.0 - 3.0) / 4.2;
  EXPECT_NEAR(XBCOEF(1, 2, d, kAC, kXB), 0.9 + (r - 4.0) * (0.88 - 0.9), 1e-12);
}

TEST_F(CoefLookup, StiffClayCoefficients) {
  const int pile = 1, prop = 1;
  const double as0 = sp1(0.223f), as1 = sp1(0.46f), as4 = sp1(0.60f);
  const double ac0 = sp1(0.20f), ac1 = sp1(0.29f), ac2 = sp1(0.30f);
  const struct {
    double r;
    double as;
    double ac;
    const char* why;
  } cases[] = {
      {0.0, as0, ac0, "at the ground"},
      {0.5, (as0 + as1) / 2.0, (ac0 + ac1) / 2.0, "first segment"},
      {1.5, (as1 + sp1(0.55f)) / 2.0, (ac1 + ac2) / 2.0, "second segment"},
      {2.0, sp1(0.55f), ac2, "Ac is 0.30 from x/b 2 on"},
      {4.0, as4, ac2, "As is 0.60 from x/b 4 on"},
      {4.5, as4, ac2, "flat"},
      {10.0, as4, ac2, "far below: the flat end segments"},
      {-1.0, as0 - (as1 - as0), ac0 - (ac1 - ac0), "above the ground: extrapolated"},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ASCOEF(pile, prop, depth(c.r)), c.as, 1e-15) << c.why;
    EXPECT_NEAR(ACCOEF(pile, prop, depth(c.r)), c.ac, 1e-15) << c.why;
    // The twins with the divisor 5 at the depth that gives the same r.
    const double d5 = 3.0 + 5.0 * c.r;
    EXPECT_NEAR(ASCOEFB(pile, prop, d5, 5.0), c.as, 1e-15) << c.why;
    EXPECT_NEAR(ACCOEFB(pile, prop, d5, 5.0), c.ac, 1e-15) << c.why;
  }
}

}  // namespace
}  // namespace klova
