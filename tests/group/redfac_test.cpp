// redfac_test.cpp - reduction factors of closely-spaced piles: the worked
// pairs and plane groups, the neutral distances, the pair diameter, rows of
// no piles, arrangements beyond 2,000 piles, the invariants (range, rigid
// translation, common scaling of positions and diameters, mirror and Y/Z
// exchange), the model check and the direction combination GFACTYZ.
#include "group/redfac.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

// Closed forms of the pair factors at ratio x (widened constants), unclipped.
double side(double x) { return sp(0.64f) * std::pow(x, sp(0.34f)); }
double lead(double x) { return sp(0.70f) * std::pow(x, sp(0.26f)); }
double trail(double x) { return sp(0.48f) * std::pow(x, sp(0.38f)); }

constexpr double kSentinel = -7.0;  // written into the outputs beforehand

class RedFac : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    int code = 0;
    FREEWRK(code);
    code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    FILENAMES.INPFILE.assign("piles.inp");
    prop(1, 1.0);
  }
  void TearDown() override {
    int code = 0;
    FREEWRK(code);
  }

  // Property p with head diameter d.
  static void prop(int p, double d) {
    PILESECT.NSECT(p) = 1;
    PILESECT.DIAMTOP(p, 1) = d;
  }
  static void row(int g, int p, double piles) {
    auto& A = PILEARR;
    GRPSCAL.NGROUP = std::max(GRPSCAL.NGROUP, g);
    A.IPILEPROP(g) = p;
    A.NPILEROW(g) = piles;
    A.PMULT(g) = A.YMULT(g) = A.PMULTZ(g) = A.YMULTZ(g) = kSentinel;
  }
  // Space pile g at (y, z) of property p.
  static void pile3(int g, double y, double z, int p = 1) {
    ANLFLAGS.NDIM = 3;
    row(g, p, 1.0);
    PILEARR.YHEAD(g) = y;
    PILEARR.ZHEAD(g) = z;
  }
  // Plane row g at y: m piles spaced s, property p.
  static void row2(int g, double y, double m, double s, int p = 1) {
    ANLFLAGS.NDIM = 2;
    row(g, p, m);
    PILEARR.YHEAD(g) = y;
    PILEARR.SPACING(g) = s;
  }
  static std::vector<double> pmult(int n) {
    std::vector<double> v;
    for (int g = 1; g <= n; ++g) v.push_back(PILEARR.PMULT(g));
    return v;
  }
  static std::vector<double> pmultz(int n) {
    std::vector<double> v;
    for (int g = 1; g <= n; ++g) v.push_back(PILEARR.PMULTZ(g));
    return v;
  }
};

// ---------------------------------------------------------------- worked pairs

// Two space piles one diameter wide: the worked values of each classification
// and sense, checked to the four printed digits and against the closed form.
TEST_F(RedFac, WorkedPairsOfTwoPiles) {
  const double r45 = 3.0 / std::sqrt(2.0);
  const double r = std::sqrt(r45 * r45 + r45 * r45);  // 3 up to rounding
  const double c45 = std::cos(std::atan(1.0)), s45 = std::sin(std::atan(1.0));
  auto skew = [&](double fl) { return std::hypot(side(r) * s45, fl * c45); };
  struct Case {
    const char* why;
    double y2, z2;  // pile 1 at the origin
    bool zdir;      // REDFACZ instead of REDFACY
    double sign;
    double worked1, worked2;  // the four-digit values
    double exact1, exact2;
  };
  const Case cases[] = {
      {"side by side 3 diameters along Z, movement along Y", 0.0, 3.0, false, 1.0, 0.9298, 0.9298, side(3.0),
       side(3.0)},
      {"the same pair moving along Z is in line: pile 2 (larger Z) leads", 0.0, 3.0, true, 1.0, 0.7287, 0.9314,
       trail(3.0), lead(3.0)},
      {"in line along Y, +Y: the larger Y leads", 3.0, 0.0, false, 1.0, 0.7287, 0.9314, trail(3.0), lead(3.0)},
      {"in line along Y, -Y: the values change places", 3.0, 0.0, false, -1.0, 0.9314, 0.7287, lead(3.0),
       trail(3.0)},
      {"45 degrees, 3 diameters, +Y", r45, r45, false, 1.0, 0.8353, 0.9306, skew(trail(r)), skew(lead(r))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    pile3(1, 0.0, 0.0);
    pile3(2, c.y2, c.z2);
    const auto& P = c.zdir ? PILEARR.PMULTZ : PILEARR.PMULT;
    const auto& Y = c.zdir ? PILEARR.YMULTZ : PILEARR.YMULT;
    if (c.zdir)
      REDFACZ(c.sign);
    else
      REDFACY(c.sign);
    EXPECT_NEAR(P(1), c.worked1, 5e-5);
    EXPECT_NEAR(P(2), c.worked2, 5e-5);
    EXPECT_NEAR(P(1), c.exact1, 1e-15);
    EXPECT_NEAR(P(2), c.exact2, 1e-15);
    EXPECT_EQ(Y(1), 1.0);
    EXPECT_EQ(Y(2), 1.0);
  }
}

// A plane row stands for a line of piles at right angles to the plane,
// centred on it: 3 piles at 0, +3D, -3D (middle 0.9298^2, outer piles 0.9298
// each, the pair at 6D neutral); 2 piles at +-1.5D.
TEST_F(RedFac, PlaneRowsOfSeveralPiles) {
  row2(1, 0.0, 3.0, 3.0);
  REDFACY(1.0);
  EXPECT_NEAR(side(3.0) * side(3.0), 0.8646, 5e-5);
  EXPECT_NEAR(PILEARR.PMULT(1), 0.9081, 5e-5);
  EXPECT_NEAR(PILEARR.PMULT(1), (side(3.0) * side(3.0) + 2.0 * side(3.0)) / 3.0, 1e-15);
  EXPECT_EQ(PILEARR.YMULT(1), 1.0);

  row2(1, 0.0, 2.0, 3.0);
  REDFACY(-1.0);
  EXPECT_NEAR(PILEARR.PMULT(1), 0.9298, 5e-5);
  EXPECT_NEAR(PILEARR.PMULT(1), side(3.0), 1e-15);

  // 4 piles spaced 2D stand at +-1D and +-3D: the inner two have two
  // neighbours at 2D and one at 4D, the outer two one at 2D, one at 4D and
  // one at 6D (neutral).
  row2(1, 0.0, 4.0, 2.0);
  REDFACY(1.0);
  const double inner = side(2.0) * side(2.0) * std::min(1.0, side(4.0));
  const double outer = side(2.0) * std::min(1.0, side(4.0));
  EXPECT_NEAR(PILEARR.PMULT(1), (2.0 * inner + 2.0 * outer) / 4.0, 1e-15);
}

// Two plane rows of one pile each 3D apart along Y stand in line; the
// sense decides which one leads.
TEST_F(RedFac, PlaneRowsInLine) {
  row2(1, 0.0, 1.0, 0.0);
  row2(2, 3.0, 1.0, 0.0);
  REDFACY(1.0);
  EXPECT_NEAR(PILEARR.PMULT(1), trail(3.0), 1e-15);
  EXPECT_NEAR(PILEARR.PMULT(2), lead(3.0), 1e-15);
}

// The factor is neutral from 5 diameters side by side and 8 in line, clips
// at 1.0 before that, and a trailing pile is still reduced at 6.5 diameters.
TEST_F(RedFac, NeutralDistances) {
  struct Case {
    const char* why;
    double y2, z2;
    double want1;  // pile 1 at the origin, movement +Y
  };
  const Case cases[] = {
      {"side by side at 5 diameters", 0.0, 5.0, 1.0},
      {"side by side at 4 diameters: clipped", 0.0, 4.0, 1.0},
      {"side by side at 3.5 diameters", 0.0, 3.5, side(3.5)},
      {"trailing at 8 diameters", 8.0, 0.0, 1.0},
      {"trailing at 6.5 diameters", 6.5, 0.0, trail(6.5)},
      {"leading at 6.5 diameters: clipped", -6.5, 0.0, 1.0},
      {"skewed beyond 8 diameters", 6.0, 5.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    pile3(1, 0.0, 0.0);
    pile3(2, c.y2, c.z2);
    REDFACY(1.0);
    EXPECT_NEAR(PILEARR.PMULT(1), c.want1, 1e-15);
    EXPECT_LE(PILEARR.PMULT(1), 1.0);
  }
  EXPECT_LT(trail(6.5), 1.0);
}

// Pair diameter: with IAVGDIAM 1 the mean of the two head diameters (0.5 and
// 1.5 give 1.0, ratio 3); with any other value every pair is measured in row
// 1's head diameter (3 / 0.5 = 6: neutral; 3 / 1.5 = 2).
TEST_F(RedFac, PairDiameter) {
  prop(2, 0.5);
  prop(3, 1.5);
  struct Case {
    int iavg;
    int p1, p2;
    double want;
  };
  const Case cases[] = {
      {1, 2, 3, side(3.0)}, {1, 3, 2, side(3.0)}, {0, 2, 3, 1.0},
      {0, 3, 2, side(2.0)}, {2, 3, 2, side(2.0)}, {-1, 2, 3, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("IAVGDIAM " + std::to_string(c.iavg) + ", properties " + std::to_string(c.p1) + " " +
                 std::to_string(c.p2));
    PYMODTAB.IAVGDIAM = c.iavg;
    pile3(1, 0.0, 0.0, c.p1);
    pile3(2, 0.0, 3.0, c.p2);
    REDFACY(1.0);
    EXPECT_NEAR(PILEARR.PMULT(1), c.want, 1e-15);
    EXPECT_NEAR(PILEARR.PMULT(2), c.want, 1e-15);
  }
}

// A single pile is not reduced; a row of no piles adds no pile (row 2 would
// stand on row 1's pile) and, like every row, ends with y-multiplier 1.0.
TEST_F(RedFac, SinglePileAndEmptyRows) {
  pile3(1, 4.0, -2.0);
  REDFACY(1.0);
  REDFACZ(-1.0);
  EXPECT_EQ(PILEARR.PMULT(1), 1.0);
  EXPECT_EQ(PILEARR.YMULT(1), 1.0);
  EXPECT_EQ(PILEARR.PMULTZ(1), 1.0);
  EXPECT_EQ(PILEARR.YMULTZ(1), 1.0);

  row2(1, 0.0, 1.0, 0.0);
  row2(2, 0.0, 0.0, 0.0);
  row2(3, 3.0, 1.0, 0.0);
  row2(4, 0.0, -2.0, 0.0);
  REDFACY(1.0);
  EXPECT_NEAR(PILEARR.PMULT(1), trail(3.0), 1e-15);
  EXPECT_NEAR(PILEARR.PMULT(3), lead(3.0), 1e-15);
  EXPECT_EQ(PILEARR.PMULT(2), 1.0);
  EXPECT_EQ(PILEARR.PMULT(4), 1.0);
  for (int g = 1; g <= 4; ++g) EXPECT_EQ(PILEARR.YMULT(g), 1.0) << "row " << g;
}

// Beyond 2,000 piles in total: three plane rows of 800 piles spaced 3D,
// 100D apart along Y. Within a row only the neighbours at 3D reduce (the
// next at 6D is neutral): 798 piles with two, the 2 end piles with one; rows
// are too far apart to matter. The work arrays follow the pile count.
TEST_F(RedFac, ArrangementsBeyondTwoThousandPiles) {
  for (int g = 1; g <= 3; ++g) row2(g, 100.0 * g, 800.0, 3.0);
  check_reduction_estimate();
  REDFACY(1.0);
  const double f = side(3.0);
  double sum = 0.0;
  for (int q = 0; q < 800; ++q) sum += (q < 798 ? f * f : f);  // the end piles are the last two placed
  for (int g = 1; g <= 3; ++g) {
    EXPECT_NEAR(PILEARR.PMULT(g), sum / 800.0, 1e-14) << "row " << g;
    EXPECT_EQ(PILEARR.YMULT(g), 1.0);
  }
  // Without the check first (a caller that skipped it): the same values.
  row2(4, 400.0, 800.0, 3.0);
  REDFACY(1.0);
  EXPECT_NEAR(PILEARR.PMULT(4), sum / 800.0, 1e-14);
}

// ---------------------------------------------------------------- invariants

// A deterministic space arrangement: a 4 x 4 grid at 2.5D with exact
// alignments (side-by-side and in-line pairs), a few off-grid piles
// (skewed pairs) at distinct positions, and two head diameters.
struct Pile {
  double y, z;
  int p;
};
std::vector<Pile> grid_with_strays() {
  std::vector<Pile> v;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) v.push_back({2.5 * i, 2.5 * j, (i + j) % 2 == 0 ? 1 : 2});
  unsigned s = 12345u;
  auto next = [&s] {
    s = s * 1103515245u + 12345u;
    return static_cast<double>((s >> 8) & 0xFFFF) / 65536.0;
  };
  for (int k = 0; k < 6; ++k) v.push_back({1.25 + 5.0 * next(), 1.1 + 5.0 * next(), k % 2 == 0 ? 2 : 1});
  return v;
}

class RedFacInvariants : public RedFac {
 protected:
  // Places the arrangement with offsets (ty, tz), every length times k.
  void place(const std::vector<Pile>& v, double ty, double tz, double k, bool swap = false, bool mirror = false) {
    GRPSCAL.NGROUP = 0;
    prop(1, 1.0 * k);
    prop(2, 1.4 * k);
    for (std::size_t i = 0; i < v.size(); ++i) {
      double y = (mirror ? -v[i].y : v[i].y) * k + ty;
      double z = v[i].z * k + tz;
      if (swap) std::swap(y, z);
      pile3(static_cast<int>(i) + 1, y, z, v[i].p);
    }
  }
  static void expect_close(const std::vector<double>& a, const std::vector<double>& b, double tol, const char* why) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << why << ", pile " << i + 1;
  }
};

// Every multiplier stays in (0, 1], for both senses, both directions and
// both pair diameters; the y-multipliers are 1.
TEST_F(RedFacInvariants, MultipliersStayInTheUnitInterval) {
  const auto v = grid_with_strays();
  const int n = static_cast<int>(v.size());
  for (int iavg : {0, 1}) {
    PYMODTAB.IAVGDIAM = iavg;
    place(v, 0.0, 0.0, 1.0);
    check_reduction_estimate();
    for (double s : {1.0, -1.0}) {
      REDFACY(s);
      REDFACZ(s);
      bool reduced = false;
      for (int g = 1; g <= n; ++g) {
        for (double f : {PILEARR.PMULT(g), PILEARR.PMULTZ(g)}) {
          EXPECT_GT(f, 0.0) << "pile " << g;
          EXPECT_LE(f, 1.0) << "pile " << g;
          reduced = reduced || f < 0.9;
        }
        EXPECT_EQ(PILEARR.YMULT(g), 1.0);
        EXPECT_EQ(PILEARR.YMULTZ(g), 1.0);
      }
      EXPECT_TRUE(reduced) << "the arrangement should be close enough to reduce";
    }
  }
}

// Translating every head, or scaling positions and diameters together (a
// change of length unit), leaves the factors unchanged.
TEST_F(RedFacInvariants, TranslationAndCommonScaling) {
  const auto v = grid_with_strays();
  const int n = static_cast<int>(v.size());
  for (int iavg : {0, 1}) {
    PYMODTAB.IAVGDIAM = iavg;
    place(v, 0.0, 0.0, 1.0);
    REDFACY(1.0);
    REDFACZ(-1.0);
    const auto y0 = pmult(n), z0 = pmultz(n);
    struct Move {
      const char* why;
      double ty, tz, k;
    };
    const Move moves[] = {{"translated", 1234.5, -987.25, 1.0},
                          {"translated off the grid", 0.3, 17.7, 1.0},
                          {"inches to metres", 0.0, 0.0, 0.0254},
                          {"feet to inches, translated", -50.0, 25.0, 12.0}};
    for (const Move& m : moves) {
      place(v, m.ty, m.tz, m.k);
      REDFACY(1.0);
      REDFACZ(-1.0);
      expect_close(pmult(n), y0, 1e-12, m.why);
      expect_close(pmultz(n), z0, 1e-12, m.why);
    }
  }
}

// Two routes to the same factors: REDFACZ on an arrangement equals REDFACY
// on it with Y and Z exchanged, and movement toward -Y equals movement toward
// +Y of the mirrored arrangement, exactly.
TEST_F(RedFacInvariants, ExchangeAndMirror) {
  const auto v = grid_with_strays();
  const int n = static_cast<int>(v.size());
  for (double s : {1.0, -1.0}) {
    place(v, 0.0, 0.0, 1.0);
    REDFACZ(s);
    const auto z = pmultz(n);
    place(v, 0.0, 0.0, 1.0, true);
    REDFACY(s);
    EXPECT_EQ(pmult(n), z) << "sign " << s;
  }
  place(v, 0.0, 0.0, 1.0);
  REDFACY(-1.0);
  const auto minus = pmult(n);
  place(v, 0.0, 0.0, 1.0, false, true);
  REDFACY(1.0);
  EXPECT_EQ(pmult(n), minus);
}

// ---------------------------------------------------------------- model check

TEST_F(RedFac, CheckRefusesWhatTheEstimateCannotTake) {
  struct Case {
    const char* why;
    void (*model)();
    const char* found;  // a piece of the message
    long line;          // the line the refusal stands at (0: none)
  };
  const Case cases[] = {
      {"row 1's head diameter is 0: every pair is measured in it",
       [] {
         prop(2, 0.0);
         pile3(1, 0.0, 0.0, 2);
         pile3(2, 0.0, 3.0, 1);
       },
       "row 1, pile property 2, head diameter 0", 0},
      {"a property without sections has no head diameter",
       [] {
         PILESECT.NSECT(3) = 0;
         row2(1, 0.0, 2.0, 3.0, 3);
       },
       "row 1, pile property 3, head diameter 0", 0},
      {"averaged diameters: any row with piles",
       [] {
         PYMODTAB.IAVGDIAM = 1;
         prop(2, 0.0);
         pile3(1, 0.0, 0.0, 1);
         pile3(2, 0.0, 3.0, 2);
       },
       "row 2, pile property 2, head diameter 0", 0},
      {"a negative head diameter",
       [] {
         prop(2, -0.5);
         row2(1, 0.0, 1.0, 0.0, 2);
       },
       "head diameter -0.5", 0},
      {"two space piles at one position",
       [] {
         pile3(1, 1.0, 2.0);
         pile3(2, 5.0, 2.0);
         pile3(3, 1.0, 2.0);
       },
       "rows 1 (line 101) and 3 (line 103) at one head position", 103},
      {"one position for movement along Z only (Y equal, Z apart by 1e-7 D)",
       [] {
         pile3(1, 1.0, 2.0);
         pile3(2, 1.0, 2.0 + 1e-7);
       },
       "rows 1 (line 101) and 2 (line 102) at one head position", 102},
      {"a plane row of two piles with spacing 0",
       [] { row2(1, 0.0, 2.0, 0.0); },
       "two piles of row 1 (SPACING 0) at one head position", 101},
      {"two plane rows at one Y, one pile each",
       [] {
         row2(1, 6.0, 1.0, 3.0);
         row2(2, 6.0, 1.0, 3.0);
       },
       "rows 1 (line 101) and 2 (line 102) at one head position", 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    for (int r = 1; r <= 3; ++r) INPLINES.ROWLINE[static_cast<std::size_t>(r)] = 100 + r;
    c.model();
    try {
      check_reduction_estimate();
      ADD_FAILURE() << "not refused";
    } catch (const ModelRefused& e) {
      EXPECT_EQ(e.file(), "piles.inp");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(e.found().find(c.found), std::string::npos) << e.found();
    }
  }
}

// What the estimate can take passes: row 2's zero diameter is not used when
// every pair is measured in row 1's; distinct positions, however close; a
// row of no piles on another row's position.
TEST_F(RedFac, CheckAcceptsWhatTheEstimateCanTake) {
  prop(2, 0.0);
  pile3(1, 0.0, 0.0, 1);
  pile3(2, 0.0, 3.0, 2);
  EXPECT_NO_THROW(check_reduction_estimate());

  SetUp();
  pile3(1, 0.0, 0.0);
  pile3(2, 1e-7, 1e-7);  // side by side by the threshold, very close: small but positive factors
  EXPECT_NO_THROW(check_reduction_estimate());
  REDFACY(1.0);
  REDFACZ(1.0);
  EXPECT_GT(PILEARR.PMULT(1), 0.0);
  EXPECT_GT(PILEARR.PMULTZ(2), 0.0);

  SetUp();
  row2(1, 0.0, 1.0, 0.0);
  row2(2, 0.0, 0.0, 0.0);
  EXPECT_NO_THROW(check_reduction_estimate());

  SetUp();  // no rows at all
  EXPECT_NO_THROW(check_reduction_estimate());
}

// ---------------------------------------------------------------- GFACTYZ

class Gfactyz : public RedFac {
 protected:
  void SetUp() override {
    RedFac::SetUp();
    // Piles 1 (0, 0), 2 (3, 0), 3 (0, 3): pairs in line along Y (1, 2) and
    // along Z (1, 3), a skewed pair (2, 3): both senses matter in both
    // directions.
    pile3(1, 0.0, 0.0);
    pile3(2, 3.0, 0.0);
    pile3(3, 0.0, 3.0);
  }
  static Vec6 vec(double y, double z) {
    Vec6 v{};
    v.fill(0.0);
    v(1) = 5.0;  // vertical components never weigh
    v(2) = y;
    v(3) = z;
    v(4) = 2.0;
    return v;
  }
  // The Y and Z estimates of the given senses, kept aside.
  void estimates(double sy, double sz) {
    REDFACY(sy);
    REDFACZ(sz);
    py_ = pmult(3);
    pz_ = pmultz(3);
    for (int g = 1; g <= 3; ++g) PILEARR.PMULT(g) = PILEARR.PMULTZ(g) = kSentinel;
  }
  void expect_combined(double cy, double cz, const char* why) {
    for (int g = 1; g <= 3; ++g) {
      const int i = g - 1;
      EXPECT_DOUBLE_EQ(PILEARR.PMULTIN(g), py_[i]) << why << ", pile " << g;
      EXPECT_DOUBLE_EQ(PILEARR.PMULTZ(g), pz_[i]) << why << ", pile " << g;
      EXPECT_NEAR(PILEARR.PMULT(g), std::hypot(py_[i] * cy, pz_[i] * cz), 1e-15) << why << ", pile " << g;
      EXPECT_NEAR(PILEARR.YMULT(g), 1.0, 1e-15) << why << ", pile " << g;
      EXPECT_EQ(PILEARR.YMULTIN(g), 1.0);
    }
  }
  std::vector<double> py_, pz_;
};

// The estimating options: senses from the cap displacement, while it has
// none from the lateral load, else +; weights from its lateral components,
// else the lateral load, else Y alone; option 3 takes both from DEFMOVY,
// DEFMOVZ. A lateral component at round-off beside the vertical one (1E-13
// beside 5) has neither sense nor weight, so that a model and its mirror,
// whose sums round apart, take the same factors.
TEST_F(Gfactyz, EstimatesForTheDirectionOfMovement) {
  struct Case {
    const char* why;
    int kredfac;
    double uy, uz, py, pz;
    double defy, defz;
    double sy, sz;  // expected senses
    double cy, cz;  // expected weights
  };
  const double h = std::sqrt(0.5);
  const Case cases[] = {
      {"cap at rest, no lateral load: movement toward +Y", 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0},
      {"purely along -Z", 1, 0, -2e-3, 9, 9, 1, 1, 1, -1, 0, 1},
      {"along -Y and +Z, 3:4", 1, -3e-3, 4e-3, 0, 0, 1, 1, -1, 1, 0.6, 0.8},
      {"no lateral displacement: the load gives senses and weights", 1, 0, 0, -30, 40, 1, 1, -1, 1, 0.6, 0.8},
      {"round-off displacement: the load's senses and weights", 1, 1e-13, -1e-13, -30, 40, 1, 1, -1, 1, 0.6, 0.8},
      {"round-off displacement, no lateral load: +Y alone", 1, -1e-13, -1e-13, 0, 0, 1, 1, 1, 1, 1, 0},
      {"round-off load beside the vertical: +Y alone", 1, 0, 0, -1e-13, -1e-13, 1, 1, 1, 1, 1, 0},
      {"option 3, both movements 0: + senses, equal weights", 3, -1, -1, 0, 0, 0, 0, 1, 1, h, h},
      {"option 3, the defined movement rules, not the cap", 3, 1, 1, 0, 0, -3, 4, -1, 1, 0.6, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GRPSCAL.KREDFAC = c.kredfac;
    GRPSCAL.DEFMOVY = c.defy;
    GRPSCAL.DEFMOVZ = c.defz;
    estimates(c.sy, c.sz);
    GFACTYZ(vec(c.uy, c.uz), vec(c.py, c.pz), 1, 0);
    expect_combined(c.cy, c.cz, c.why);
  }
}

// A Y displacement crossing zero changes the sense and so the Y factors of
// the in-line pair (1, 2).
TEST_F(Gfactyz, CrossingZeroChangesTheSense) {
  GRPSCAL.KREDFAC = 1;
  GFACTYZ(vec(1e-9, 0), vec(0, 0), 1, 0);
  const auto plus = pmult(3);
  GFACTYZ(vec(-1e-9, 0), vec(0, 0), 1, 0);
  const auto minus = pmult(3);
  // Pile 1 trails pile 2 toward +Y and leads it toward -Y; pile 3 stands
  // beside it either way.
  EXPECT_NEAR(plus[0], trail(3.0) * side(3.0), 1e-15);
  EXPECT_NEAR(minus[0], lead(3.0) * side(3.0), 1e-15);
  EXPECT_NE(plus[1], minus[1]);
}

// The user's factors (options 2 and 4) are only combined: at 45 degrees a Y
// factor of 0.6 and a Z factor of 0.8 give sqrt(0.5); option 4 takes the
// weights of the defined movement whatever the cap does; past iteration 20
// under a torsion-only load option 2 weighs equally.
TEST_F(Gfactyz, CombinesTheUsersFactors) {
  struct Case {
    const char* why;
    int kredfac;
    double uy, uz, defy, defz;
    int iter, tors;
    double want;
  };
  const Case cases[] = {
      {"option 2 at 45 degrees", 2, 1e-3, 1e-3, 1, 1, 1, 0, std::sqrt(0.5)},
      {"option 2 along Y", 2, -1e-3, 0, 1, 1, 1, 0, 0.6},
      {"option 4: the defined movement at 45 degrees, the cap along Z", 4, 0, 2e-3, 1, -1, 1, 0, std::sqrt(0.5)},
      {"option 4 with both movements 0: equal weights", 4, 0, 2e-3, 0, 0, 1, 0, std::sqrt(0.5)},
      {"option 2, torsion only past iteration 20", 2, -1e-3, 0, 1, 1, 21, 1, std::sqrt(0.5)},
      {"option 2, torsion only at iteration 20", 2, -1e-3, 0, 1, 1, 20, 1, 0.6},
      {"option 2, iteration 21 without torsion only", 2, -1e-3, 0, 1, 1, 21, 0, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GRPSCAL.KREDFAC = c.kredfac;
    GRPSCAL.DEFMOVY = c.defy;
    GRPSCAL.DEFMOVZ = c.defz;
    for (int g = 1; g <= 3; ++g) {
      PILEARR.PMULTIN(g) = 0.6;
      PILEARR.PMULTZ(g) = 0.8;
      PILEARR.YMULTIN(g) = 0.6;
      PILEARR.YMULTZ(g) = 0.8;
    }
    GFACTYZ(vec(c.uy, c.uz), vec(0, 0), c.iter, c.tors);
    for (int g = 1; g <= 3; ++g) {
      EXPECT_NEAR(PILEARR.PMULT(g), c.want, 1e-14) << "pile " << g;
      EXPECT_NEAR(PILEARR.YMULT(g), c.want, 1e-14) << "pile " << g;
      EXPECT_EQ(PILEARR.PMULTIN(g), 0.6);  // the user's factors are kept
      EXPECT_EQ(PILEARR.PMULTZ(g), 0.8);
    }
  }
}

// Option 1 past iteration 20 under a torsion-only load: both estimates for +
// senses and equal weights, whatever the displacement.
TEST_F(Gfactyz, TorsionOnlyPastIterationTwenty) {
  GRPSCAL.KREDFAC = 1;
  estimates(1.0, 1.0);
  GFACTYZ(vec(-3e-3, -1e-3), vec(0, 0), 21, 1);
  expect_combined(std::sqrt(0.5), std::sqrt(0.5), "iteration 21");
}

// Option 0 (and below): the arrangement's factors stay untouched.
TEST_F(Gfactyz, NothingWithoutReductionFactors) {
  for (int k : {0, -1}) {
    GRPSCAL.KREDFAC = k;
    GFACTYZ(vec(1e-3, 2e-3), vec(1, 1), 25, 1);
    for (int g = 1; g <= 3; ++g) {
      EXPECT_EQ(PILEARR.PMULT(g), kSentinel);
      EXPECT_EQ(PILEARR.YMULT(g), kSentinel);
    }
  }
}

}  // namespace
}  // namespace klova

namespace klova {
namespace {

// The estimates are kept per pile layout and sense: a kept estimate copied
// back must be the bits of a fresh one for every sense and direction, and a
// layout changed in one position, diameter or row must not reuse it.
TEST_F(RedFac, KeptEstimatesAreTheBitsOfFreshOnes) {
  // 24 piles on a skewed grid two to three diameters apart, so that every
  // pair kind (side by side, in line, skewed) and both senses matter.
  prop(2, 1.4);
  auto layout = [](double shift) {
    for (int g = 1; g <= 24; ++g)
      pile3(g, 2.5 * (g % 6) + 0.3 * (g / 6) + (g == 7 ? shift : 0.0), 3.0 * (g / 6), 1 + g % 2);
  };
  layout(0.0);
  check_reduction_estimate();  // starts over: nothing kept

  struct Sense {
    bool zdir;
    double sign;
  };
  const Sense senses[] = {{false, 1.0}, {false, -1.0}, {true, 1.0}, {true, -1.0}};
  auto run = [](const Sense& s) {
    if (s.zdir)
      REDFACZ(s.sign);
    else
      REDFACY(s.sign);
    return s.zdir ? pmultz(24) : pmult(24);
  };
  auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  };
  std::vector<double> first[4];
  for (int k = 0; k < 4; ++k) first[k] = run(senses[k]);
  EXPECT_FALSE(same(first[0], first[1])) << "the sense changes the Y factors";
  EXPECT_FALSE(same(first[2], first[3])) << "the sense changes the Z factors";
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(::testing::Message() << "estimate " << k << " pass " << pass);
      for (int g = 1; g <= 24; ++g) PILEARR.PMULT(g) = PILEARR.PMULTZ(g) = PILEARR.YMULT(g) = kSentinel;
      EXPECT_TRUE(same(run(senses[k]), first[k]));
      EXPECT_EQ((senses[k].zdir ? PILEARR.YMULTZ : PILEARR.YMULT)(5), 1.0);
    }

  // One pile moved by a fifth of a diameter: every estimate is that of the
  // new layout, computed afresh after check_reduction_estimate has cleared what was kept.
  std::vector<double> moved[4];
  layout(0.2);
  for (int k = 0; k < 4; ++k) moved[k] = run(senses[k]);
  EXPECT_FALSE(same(moved[0], first[0]));
  check_reduction_estimate();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(same(run(senses[k]), moved[k])) << k;
  // A changed diameter and a changed row count are new layouts too.
  prop(2, 1.5);
  const auto wider = run(senses[0]);
  EXPECT_FALSE(same(wider, moved[0]));
  prop(2, 1.4);
  EXPECT_TRUE(same(run(senses[0]), moved[0]));
  GRPSCAL.NGROUP = 23;
  const auto fewer = run(senses[0]);
  GRPSCAL.NGROUP = 24;
  EXPECT_FALSE(same(std::vector<double>(fewer.begin(), fewer.begin() + 23),
                    std::vector<double>(moved[0].begin(), moved[0].begin() + 23)));
  EXPECT_TRUE(same(run(senses[0]), moved[0]));

  // GFACTYZ with estimation in the four quadrants: the kept estimates give
  // the factors of fresh ones.
  GRPSCAL.KREDFAC = 1;
  for (const auto& [uy, uz] :
       {std::pair{0.1, 0.2}, std::pair{-0.1, 0.2}, std::pair{0.1, -0.2}, std::pair{-0.3, -0.2}}) {
    Vec6 u{}, p{};
    u(2) = uy;
    u(3) = uz;
    GFACTYZ(u, p, 1, 0);
    const auto kept = pmult(24);
    check_reduction_estimate();
    GFACTYZ(u, p, 1, 0);
    EXPECT_TRUE(same(pmult(24), kept)) << uy << " " << uz;
  }
}

// The sense a movement or load gives the factors: its sign when it is
// above its resolution, else the sense in force; in a plane solve the
// displacement first, the load while the cap has not moved by more than
// the resolution. Mirrored values give mirrored senses; values within the
// resolution, of either sign, keep the sense in force.
TEST(ReductionSense, SignAboveTheResolutionElseAsItWas) {
  struct Case {
    double uy, ures, py, pres, previous, sense;
  };
  const Case cases[] = {
      {2.0e-3, 1.0e-5, 0.0, 0.0, 1.0, 1.0},       // moved +Y
      {-2.0e-3, 1.0e-5, 0.0, 0.0, 1.0, -1.0},     // moved -Y
      {-5.0e-11, 1.0e-5, 0.0, 0.0, 1.0, 1.0},     // round-off: as it was
      {5.0e-11, 1.0e-5, 0.0, 0.0, -1.0, -1.0},    // its mirror, as it was
      {-5.0e-11, 1.0e-5, 300.0, 1e-9, 1.0, 1.0},  // at rest: the load
      {5.0e-11, 1.0e-5, -300.0, 1e-9, 1.0, -1.0},
      {0.0, 1.0e-5, 1.0e-13, 1.0e-9, -1.0, -1.0},  // a load of round-off: as it was
      {1.0e-5, 1.0e-5, -300.0, 1e-9, 1.0, -1.0},   // at the resolution: not above it
      {-2.0e-3, 1.0e-5, 300.0, 1e-9, 1.0, -1.0},   // the movement before the load
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plane_movement_sense(c.uy, c.ures, c.py, c.pres, c.previous), c.sense)
        << c.uy << " " << c.py << " " << c.previous;
    EXPECT_EQ(plane_movement_sense(-c.uy, c.ures, -c.py, c.pres, -c.previous), -c.sense);
  }
  EXPECT_EQ(resolved_sense(std::nan(""), 0.0, -1.0), -1.0);  // no value: as it was
}

}  // namespace
}  // namespace klova
