// tgtfactor_test.cpp - the load factor of the next target solve from the
// history of (displacement reached, factor used) pairs.
#include "capstiff/tgtfactor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/estctrl.hpp"

namespace klova::test {
namespace {

using Pairs = std::vector<std::pair<double, double>>;  // (displacement, factor)

void set_history(const Pairs& p, double target) {
  auto& T = TGTHIST;
  T = TGTHIST_t{};
  T.TGTCOUNT = static_cast<int>(p.size());
  for (std::size_t k = 0; k < p.size(); ++k) {
    T.TGTDH(static_cast<int>(k + 1)) = p[k].first;
    T.TGTFH(static_cast<int>(k + 1)) = p[k].second;
  }
  T.TGTDISP = target;
  T.TGTFAC = 1.0;  // what the main loop sets before the call
}
Pairs history() {
  Pairs p;
  for (int k = 1; k <= TGTHIST.TGTCOUNT; ++k) p.emplace_back(TGTHIST.TGTDH(k), TGTHIST.TGTFH(k));
  return p;
}

// The newest pair (last) moves before the first pair of a larger factor;
// equal factors stay behind. Displacements travel with their factors.
TEST(Tgtfactor, NewestPairTakesItsPlaceByFactor) {
  struct Case {
    const char* why;
    Pairs in, out;
  };
  const Case cases[] = {
      {"between", {{0, 0}, {5, 0.5}, {10, 1.0}, {7.5, 0.75}}, {{0, 0}, {5, 0.5}, {7.5, 0.75}, {10, 1.0}}},
      {"second", {{0, 0}, {5, 0.5}, {10, 1.0}, {2.5, 0.25}}, {{0, 0}, {2.5, 0.25}, {5, 0.5}, {10, 1.0}}},
      {"equal to the first: behind it",
       {{0, 0}, {5, 0.5}, {10, 1.0}, {0.1, 0.0}},
       {{0, 0}, {0.1, 0.0}, {5, 0.5}, {10, 1.0}}},
      {"largest: stays last", {{0, 0}, {5, 0.5}, {12, 1.2}}, {{0, 0}, {5, 0.5}, {12, 1.2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    set_history(c.in, 6.0);
    TGTFACTOR();
    EXPECT_EQ(history(), c.out);
  }
}

// The factor: no pairs 0; one pair the secant (1.0 when it barely moved);
// two or more the line through the bracketing pairs, in the sense in which
// the displacement grows with the factor; a history and its mirror give the
// same factor.
TEST(Tgtfactor, FactorFromTheBracketingPairs) {
  struct Case {
    const char* why;
    Pairs in;
    double target, factor;
  };
  const Case cases[] = {
      {"no pairs", {}, 3.0, 0.0},
      {"one pair: secant", {{4.0, 2.0}}, 3.0, 1.5},
      {"one pair that barely moved", {{9.0e-5, 2.0}}, 3.0, 1.0},
      {"one pair just beyond 1.0E-4 (single precision)", {{1.0e-4, 2.0}}, 3.0, 60000.0},
      {"origin and the first solve: T / d", {{0.0, 0.0}, {8.0, 1.0}}, 2.0, 0.25},
      {"interpolation", {{0, 0}, {4, 1}, {12, 2}}, 8.0, 1.5},
      {"below the first: extrapolated, negative", {{2, 1}, {4, 2}}, 0.0, 0.0},
      {"below the first", {{2, 1}, {4, 2}, {8, 3}}, 1.0, 0.5},
      {"at the first", {{2, 1}, {4, 2}, {8, 3}}, 2.0, 1.0},
      {"above the last: through the last two", {{2, 1}, {4, 2}, {8, 3}}, 12.0, 4.0},
      {"at the last", {{2, 1}, {4, 2}, {8, 3}}, 8.0, 3.0},
      {"displacements not growing: first k >= 2 with d(k) >= T",
       {{0, 0}, {6, 1}, {5, 2}, {9, 3}},
       5.5,
       11.0 / 12.0},
      {"equal displacements: the later pair's factor", {{0, 0}, {4, 1}, {4, 2}}, 4.0, 2.0},
      {"equal displacements at the bracket", {{3, 1}, {3, 2}}, 5.0, 2.0},
      // Displacements that fall as the factor grows are bracketed in that
      // sense: toward -Y, the group softening as the load grows ...
      {"falling: origin and the first solve", {{0.0, 0.0}, {-0.02, 1.0}}, -0.01, 0.5},
      {"falling: between the second and the third", {{0.0, 0.0}, {-0.01, 0.5}, {-0.03, 1.0}}, -0.02, 0.75},
      {"falling: beyond the last", {{0.0, 0.0}, {-0.01, 0.5}, {-0.03, 1.0}}, -0.05, 1.5},
      {"falling: before the first", {{-0.01, 0.5}, {-0.03, 1.0}, {-0.06, 1.5}}, -0.005, 0.375},
      // ... and a soil movement of 0.1 held back more and more by the load.
      {"falling: a target along the movement", {{0.1, 0.0}, {0.06, 1.0}, {0.0, 2.0}}, 0.04, 4.0 / 3.0},
      {"falling: a target against the movement", {{0.1, 0.0}, {0.06, 1.0}, {0.0, 2.0}}, -0.02, 7.0 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    set_history(c.in, c.target);
    TGTFACTOR();
    EXPECT_DOUBLE_EQ(TGTHIST.TGTFAC, c.factor);
    // The mirror (every displacement and the target negated) takes the
    // same factor, to the last bit.
    const double factor = TGTHIST.TGTFAC;
    Pairs mirror = c.in;
    for (auto& p : mirror) p.first = -p.first;
    set_history(mirror, -c.target);
    TGTFACTOR();
    EXPECT_EQ(TGTHIST.TGTFAC, factor) << "mirror";
  }
  set_history({{2, 1}, {4, 2}}, -2.0);
  TGTFACTOR();
  EXPECT_DOUBLE_EQ(TGTHIST.TGTFAC, -1.0) << "extrapolation may give a negative factor";
}

// On linear data (d = 0.02 f + 0.003) the factor meets the target exactly,
// whatever order the distinct pairs came in.
TEST(Tgtfactor, ExactOnLinearDataInAnyOrder) {
  std::vector<double> f{0.0, 0.4, 1.0, 1.7, 2.5};
  auto d = [](double x) { return 0.02 * x + 0.003; };
  std::sort(f.begin(), f.end());
  int orders = 0;
  do {
    // Pairs appended one by one as the main loop does, each placed by the
    // routine before the next comes.
    TGTHIST = TGTHIST_t{};
    for (std::size_t k = 0; k < f.size(); ++k) {
      TGTHIST.TGTCOUNT = static_cast<int>(k + 1);
      TGTHIST.TGTDH(TGTHIST.TGTCOUNT) = d(f[k]);
      TGTHIST.TGTFH(TGTHIST.TGTCOUNT) = f[k];
      if (k == 0) continue;  // never called with one pair
      for (double target : {0.001, 0.0213, 0.05, 0.09}) {
        TGTHIST.TGTDISP = target;
        TGTFACTOR();
        EXPECT_NEAR(d(TGTHIST.TGTFAC), target, 1e-15);
      }
    }
    const Pairs h = history();
    EXPECT_TRUE(std::is_sorted(h.begin(), h.end(), [](auto& a, auto& b) { return a.second < b.second; }));
    ++orders;
  } while (std::next_permutation(f.begin(), f.end()));
  EXPECT_EQ(orders, 120);
}

}  // namespace
}  // namespace klova::test
