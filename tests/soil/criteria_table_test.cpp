// criteria_table_test.cpp - the sand, API sand, silt and stiff clay criteria
// reached through PYNODE's soil-code table on a pile set up by the node
// set-up: every node below the ground surface gets a resisting spring, and
// the reaction equals that of the criterion called on its own.
#include <gtest/gtest.h>

#include <numbers>

#include "py_fixture.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using pytest::PyModel;
using pytest::Soil;
using pytest::Springs;

class CriteriaTable : public PyModel {};

TEST_F(CriteriaTable, EachCodeReachesItsCriterion) {
  struct Case {
    int code;
    PyCriterion crit;
  };
  const Case cases[] = {{2, PYSTCLAYW}, {3, PYSTCLAY}, {4, PYSAND}, {7, PYSILT}, {8, PYAPISAND}, {10, PYSTCLAYK}};
  GRPSCAL.PIVAL = std::numbers::pi;
  property(1, 10, 400.0, 24.0);
  pile(1, 1, 0.0, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "soil code " << c.code);
    const Soil s{0.06, 10.0, 0.007, 0.0, 200.0};  // unit weight, c, e50, J, k (lb, in)
    layer(1, 0.0, 1000.0, c.code, s, s);
    SOILLAYR.PHIPRF(1) = SOILLAYR.PHIPRF(2) = 32.0 * std::numbers::pi / 180.0;
    set_up_nodes(1);
    int code = 0;
    const Springs s1 = springs_at(1, 0.5, code);
    ASSERT_EQ(code, 0);
    Springs s2{};
    s2.y.fill(0.5);
    int iprop = 1, layer = 1, pile = 1;
    c.crit(iprop, layer, code, pile, pile, s2.y, s2.E, s2.sy, s2.sz, s2.Es, s2.p, nullptr);
    ASSERT_EQ(code, 0);
    for (int k = 2; k <= 11; ++k) {
      EXPECT_LT(s1.p(k), 0.0) << "node " << k;
      EXPECT_GT(s1.E(k), 0.0) << "node " << k;
      EXPECT_EQ(s1.p(k), s2.p(k)) << "node " << k;
    }
  }
}

}  // namespace
}  // namespace klova
