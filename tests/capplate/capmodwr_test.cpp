// capmodwr_test.cpp - plate mode 2: the mesh, the model deck and keyword file,
// the couple of a twisting moment, the width of the plate.
#include "capplate/capmodwr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "capplate/capplate.hpp"
#include "capplate/plate_fixture.hpp"
#include "echo/inpecho.hpp"
#include "model/units_table.hpp"

namespace klova {
namespace {

using test::PlateRun;

// ---------------------------------------------------------------- mesh

TEST(PlateMesh, OneElementOnATwoByTwoCap) {
  // Nodes 1-3 on the top row Z = 1, 4-5 the corner columns at Z = 0, 6-8 at Z = -1.
  const PlateMesh m = plate_mesh(1, 1, 0.0, 0.0, 2.0, 2.0);
  ASSERT_EQ(m.npoin, 8);
  ASSERT_EQ(m.nelem, 1);
  const std::vector<double> y = {-1, 0, 1, -1, 1, -1, 0, 1};
  const std::vector<double> z = {1, 1, 1, 0, 0, -1, -1, -1};
  EXPECT_EQ(m.y, y);
  EXPECT_EQ(m.z, z);
  EXPECT_EQ(m.elnod[0], (std::array<int, 8>{1, 3, 8, 6, 2, 5, 7, 4}));
}

TEST(PlateMesh, TwoElementsAlongTheLength) {
  const PlateMesh m = plate_mesh(2, 1, 0.0, 0.0, 4.0, 2.0);
  EXPECT_EQ(m.npoin, 13);
  ASSERT_EQ(m.nelem, 2);
  EXPECT_EQ(m.elnod[0], (std::array<int, 8>{1, 3, 11, 9, 2, 7, 10, 6}));
  EXPECT_EQ(m.elnod[1], (std::array<int, 8>{3, 5, 13, 11, 4, 8, 12, 7}));
}

struct MeshCase {
  int nx, ny;
  double a, b, L, W;
};

class PlateMeshInvariants : public ::testing::TestWithParam<MeshCase> {};

TEST_P(PlateMeshInvariants, CoverTheCapOnceCounterClockwiseInPlan) {
  const MeshCase c = GetParam();
  const PlateMesh m = plate_mesh(c.nx, c.ny, c.a, c.b, c.L, c.W);
  EXPECT_EQ(m.npoin, 3 * c.nx * c.ny + 2 * c.nx + 2 * c.ny + 1);
  ASSERT_EQ(m.nelem, c.nx * c.ny);
  const double tol = 1e-12 * (c.L + c.W + std::abs(c.a) + std::abs(c.b));

  // The nodes span exactly [a - L/2, a + L/2] by [-b - W/2, -b + W/2].
  EXPECT_NEAR(*std::min_element(m.y.begin(), m.y.end()), c.a - c.L / 2, tol);
  EXPECT_NEAR(*std::max_element(m.y.begin(), m.y.end()), c.a + c.L / 2, tol);
  EXPECT_NEAR(*std::min_element(m.z.begin(), m.z.end()), -c.b - c.W / 2, tol);
  EXPECT_NEAR(*std::max_element(m.z.begin(), m.z.end()), -c.b + c.W / 2, tol);

  std::vector<int> used(m.npoin + 1, 0);
  double area = 0.0;
  for (const auto& n : m.elnod) {
    for (int k : n) {
      ASSERT_GE(k, 1);
      ASSERT_LE(k, m.npoin);
      ++used[k];
    }
    // Shoelace over the corners in the plan frame x = Z, y = Y: positive
    // when they run counter-clockwise.
    double a2 = 0.0;
    for (int i = 0; i < 4; ++i) {
      const int p = n[i] - 1, q = n[(i + 1) % 4] - 1;
      a2 += m.z[p] * m.y[q] - m.z[q] * m.y[p];
    }
    EXPECT_GT(a2, 0.0);
    area += a2 / 2.0;
    // Each mid-side node halves its side.
    for (int i = 0; i < 4; ++i) {
      const int p = n[i] - 1, q = n[(i + 1) % 4] - 1, mid = n[4 + i] - 1;
      EXPECT_NEAR(m.y[mid], (m.y[p] + m.y[q]) / 2, tol);
      EXPECT_NEAR(m.z[mid], (m.z[p] + m.z[q]) / 2, tol);
    }
  }
  EXPECT_NEAR(area, c.L * c.W, 1e-9 * c.L * c.W);
  for (int k = 1; k <= m.npoin; ++k) EXPECT_GT(used[k], 0) << "node " << k;
}

INSTANTIATE_TEST_SUITE_P(Meshes, PlateMeshInvariants,
                         ::testing::Values(MeshCase{1, 1, 0, 0, 2, 2}, MeshCase{2, 1, 0, 0, 4, 2},
                                           MeshCase{1, 3, 0.5, -0.3, 3, 9}, MeshCase{4, 3, 1.5, 2.5, 10, 7},
                                           MeshCase{7, 5, -20, 12, 120, 96}, MeshCase{10, 10, 0, 0, 1, 1}));

TEST(PlateMesh, ZeroOrNegativeCountsGiveOneRowOrColumnOfNodes) {
  // NX = 0: a single column of 2 NY + 1 nodes; NY = 0: a single row of
  // 2 NX + 1 nodes; a negative count describes no element, like 0.
  for (const auto& [nx, ny, npoin] :
       std::vector<std::array<int, 3>>{{0, 2, 5}, {3, 0, 7}, {-4, 1, 3}, {0, 0, 1}}) {
    const PlateMesh m = plate_mesh(nx, ny, 1.0, 0.0, 6.0, 4.0);
    EXPECT_EQ(m.npoin, npoin) << nx << " " << ny;
    EXPECT_EQ(m.nelem, 0);
    for (double v : m.y) EXPECT_TRUE(std::isfinite(v));
    for (double v : m.z) EXPECT_TRUE(std::isfinite(v));
  }
}

// ---------------------------------------------------------------- the files

class PlateFiles : public PlateRun {
 protected:
  void SetUp() override {
    PlateRun::SetUp();
    auto& G = GRPDATA;
    G.CAPLENGTH = 4.0;
    G.CAPWIDTH = G.CAPWIDIN = 2.0;
    G.CAPTHICK = 1.0;
    G.PLATEY = G.PLATEZ = 0.0;
    G.PLATENY = 2;  // elements along the length
    G.PLATENZ = 1;  // elements along the width
    G.PLATEMAT1 = 3.0e6;
    G.PLATEMAT2 = 0.2;
    G.DLFAC = 0.25;
    G.DLFMIN = 0.01;
    G.MAXITCAP = 100;
    G.TOLCAP = 1.0e-5;
    GRPSCAL.NGROUP = 0;
  }
  // Two piles: a vertical fixed-head pile and a battered pinned one.
  static void two_piles() {
    auto& A = PILEARR;
    GRPSCAL.NGROUP = 2;
    A.XHEAD(1) = 0.0, A.YHEAD(1) = -1.0, A.ZHEAD(1) = 0.5;
    A.ALPHA(1) = 0.0, A.BETA(1) = std::numbers::pi / 2, A.ICONNZ(1) = 2;
    A.XHEAD(2) = 0.0, A.YHEAD(2) = 1.5, A.ZHEAD(2) = -0.5;
    A.ALPHA(2) = 0.3, A.BETA(2) = 1.2, A.ICONNZ(2) = 1;
  }
  static Vec6 loads(double fx, double fy, double fz, double mx, double my, double mz) {
    Vec6 v;
    v(1) = fx, v(2) = fy, v(3) = fz, v(4) = mx, v(5) = my, v(6) = mz;
    return v;
  }
  // The nine reals of a record of 9 E13.5 fields (after a leading "*" when `star`).
  static std::vector<double> fields(const std::string& line, bool star = false) {
    std::vector<double> v;
    for (std::size_t p = star ? 1 : 0; p + 13 <= line.size(); p += 13)
      v.push_back(std::stod(line.substr(p, 13)));
    return v;
  }
};

TEST_F(PlateFiles, DeckAndKeywordFileOfATwoByOneMeshWithTwoPilesAndATwist) {
  two_piles();
  int code = 0;
  CAPPLATE(loads(1000.0, 200.0, -300.0, 1.0, 50.0, -60.0), code);
  ASSERT_EQ(code, 0) << RUNSTATE.ERRMSG.trimmed();

  // L = 4, W = 2: h = 1, k = 1; D = min(W, L, T) = 1, F = MX / 8 = 0.125,
  // r D = 0.70711, r F = 0.088388.
  const std::vector<std::string> deck = {
      " TEST OF KLOVA5_FC",
      "      13       2       1       8       2       0       0       0       0       0       9       0      "
      " 0"
      "       0       2       1",
      "    0.2500    0.0000    1.0000    0.0100       100  0.10000E-04",
      "       1       1       1       1       3      11       9       2       7      10       6",
      "       2       2       1       3       5      13      11       4       8      12       7",
      "       1       1      0.0000     -2.0000      1.0000",
      "       2       2      0.0000     -1.0000      1.0000",
      "       3       3      0.0000      0.0000      1.0000",
      "       4       4      0.0000      1.0000      1.0000",
      "       5       5      0.0000      2.0000      1.0000",
      "       6       6      0.0000     -2.0000      0.0000",
      "       7       7      0.0000      0.0000      0.0000",
      "       8       8      0.0000      2.0000      0.0000",
      "       9       9      0.0000     -2.0000     -1.0000",
      "      10      10      0.0000     -1.0000     -1.0000",
      "      11      11      0.0000      0.0000     -1.0000",
      "      12      12      0.0000      1.0000     -1.0000",
      "      13      13      0.0000      2.0000     -1.0000",
      "       1  0.30000E+07  0.20000E+00  0.10000E+01",
      "  0.00000E+00  0.00000E+00  0.00000E+00  0.10000E+04  0.20000E+03 -0.30000E+03  0.00000E+00  "
      "0.50000E+02"
      " -0.60000E+02",
      "  0.00000E+00  0.10000E+01  0.00000E+00  0.00000E+00  0.00000E+00  0.12500E+00  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
      "  0.00000E+00  0.00000E+00  0.10000E+01  0.00000E+00 -0.12500E+00  0.00000E+00  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
      "  0.00000E+00 -0.10000E+01  0.00000E+00  0.00000E+00  0.00000E+00 -0.12500E+00  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
      "  0.00000E+00  0.00000E+00 -0.10000E+01  0.00000E+00  0.12500E+00  0.00000E+00  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
      "  0.00000E+00  0.70711E+00  0.70711E+00  0.00000E+00 -0.88388E-01  0.88388E-01  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
      "  0.00000E+00 -0.70711E+00  0.70711E+00  0.00000E+00 -0.88388E-01 -0.88388E-01  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
      "  0.00000E+00 -0.70711E+00 -0.70711E+00  0.00000E+00  0.88388E-01 -0.88388E-01  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
      "  0.00000E+00  0.70711E+00 -0.70711E+00  0.00000E+00  0.88388E-01  0.88388E-01  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
      "  0.00000E+00 -0.10000E+01  0.50000E+00  0.10000E+01  0.00000E+00  0.00000E+00  0.10000E+01  "
      "0.10000E+01"
      "  0.10000E+01",
      "  0.00000E+00  0.15000E+01 -0.50000E+00  0.95534E+00  0.36236E+00  0.00000E+00  0.00000E+00  "
      "0.00000E+00"
      "  0.00000E+00",
  };
  EXPECT_EQ(read_lines("model_plate.dat"), deck);

  std::vector<std::string> keys = {
      " KLOVA5_FC",
      " TITLE",
      " TEST OF KLOVA5_FC",
      " ELEMENT_DATA",
      " QUAD8  REDUCED_INTEGRATION",
      "*       1       1       1       3      11       9       2       7      10       6",
      "*       2       1       3       5      13      11       4       8      12       7",
      " END_ELEMENT_DATA",
      " NODE_DATA"};
  for (int p = 6; p <= 18; ++p) keys.push_back("*" + deck[p - 1].substr(8));  // node, then 0, Y, Z
  keys.insert(keys.end(),
              {" END_NODE_DATA", " MATERIAL_DATA", "*    ALL  0.30000E+07  0.20000E+00  0.10000E+01",
               " END_MATERIAL_DATA", " CONCENTRATED_LOAD_DATA"});
  for (int r = 20; r <= 28; ++r) keys.push_back("*" + deck[r - 1]);
  keys.insert(keys.end(),
              {" END_CONCENTRATED_LOAD_DATA", " TOTAL_CONCENTRATED_STIFFNESS_DATA", "*" + deck[28],
               "*" + deck[29], " END_TOTAL_CONCENTRATED_STIFFNESS_DATA", " TIME_STEPPING_DATA",
               "    0.2500    0.0000    1.0000    0.0100       100  0.10000E-04", " END_TIME_STEPPING_DATA",
               " END_DATA"});
  EXPECT_EQ(read_lines("model_plate.key"), keys);

  // Each record kind has its fixed length.
  EXPECT_EQ(deck[1].size(), 128u);
  EXPECT_EQ(deck[2].size(), 63u);
  EXPECT_EQ(deck[3].size(), 88u);
  EXPECT_EQ(deck[5].size(), 52u);
  EXPECT_EQ(deck[18].size(), 47u);
  EXPECT_EQ(deck[19].size(), 117u);
}

TEST_F(PlateFiles, TheCoupleOfATwistHasNoResultantAndTheMomentOfTheTwist) {
  struct Case {
    double L, W, T, mx;
  };
  for (const Case c :
       {Case{10, 8, 2, 100}, Case{4, 2, 1, -7.5}, Case{3, 6, 9, 1.0e4}, Case{5, 5, 5, 1.0e-3}}) {
    auto& G = GRPDATA;
    G.CAPLENGTH = c.L, G.CAPWIDIN = c.W, G.CAPTHICK = c.T;
    int code = 0;
    CAPPLATE(loads(0, 0, 0, c.mx, 0, 0), code);
    ASSERT_EQ(code, 0);
    const auto deck = read_lines("model_plate.dat");
    const int nrec = 3 * 2 * 1 + 2 * 2 + 2 * 1 + 1;  // nodes of the 2 by 1 mesh
    const std::size_t first = 3 + 2 + nrec + 1 + 1;  // title, control, time, elements, nodes, material, load
    ASSERT_EQ(deck.size(), first + 8);
    // The origin is the plate's centre: the radius is the thickness, at
    // most the distance to the nearer edge, so every force is on the plate.
    const double D = std::min({c.T, c.L / 2, c.W / 2});
    double fy = 0, fz = 0, m = 0;
    for (std::size_t r = first; r < first + 8; ++r) {
      const auto v = fields(deck[r]);
      ASSERT_EQ(v.size(), 9u);
      fy += v[4], fz += v[5];
      m += v[1] * v[5] - v[2] * v[4];  // moment about X: Y FZ - Z FY
      EXPECT_NEAR(std::hypot(v[1], v[2]), D, 1e-4 * D);
      EXPECT_LE(std::abs(v[1]), c.L / 2);
      EXPECT_LE(std::abs(v[2]), c.W / 2);
    }
    EXPECT_NEAR(fy, 0.0, 1e-4 * std::abs(c.mx) / D);
    EXPECT_NEAR(fz, 0.0, 1e-4 * std::abs(c.mx) / D);
    EXPECT_NEAR(m, c.mx, 1e-4 * std::abs(c.mx));
  }
  // L = 10, W = 8, T = 2, MX = 100: D = 2 and forces of 100 / 16 = 6.25.
  GRPDATA.CAPLENGTH = 10, GRPDATA.CAPWIDIN = 8, GRPDATA.CAPTHICK = 2;
  int code = 0;
  CAPPLATE(loads(0, 0, 0, 100, 0, 0), code);
  EXPECT_EQ(fields(read_lines("model_plate.dat")[20])[5], 6.25);
}

TEST_F(PlateFiles, ATwistAtOrBelowTheThresholdWritesNoCouple) {
  for (const auto& [mx, nclod] :
       std::vector<std::pair<double, int>>{{0.0, 1}, {1.0e-11, 1}, {-1.0e-11, 1}, {1.0, 9}}) {
    int code = 0;
    CAPPLATE(loads(1, 2, 3, mx, 5, 6), code);
    ASSERT_EQ(code, 0);
    const auto deck = read_lines("model_plate.dat");
    EXPECT_EQ(std::stoi(deck[1].substr(80, 8)), nclod) << mx;
    EXPECT_EQ(deck.size(), 3u + 2 + 13 + 1 + nclod) << mx;
    // The twist is never a moment of the load record.
    EXPECT_EQ(fields(deck[19])[6], 0.0);
  }
}

TEST_F(PlateFiles, TheTimeLineHoldsTheCasesLoadSteps) {
  // Four decimals (F10.4) where they hold a value exactly, so the decks of
  // round steps keep their columns; otherwise the shortest exponent form
  // that reads back to the value, in ten columns or after one blank.
  struct Case {
    double dlfac, dlfmin;
    const char* line;
  };
  for (const Case& c :
       {Case{0.25, 0.01, "    0.2500    0.0000    1.0000    0.0100       100  0.10000E-04"},
        Case{1.0, 1.0e-5, "    1.0000    0.0000    1.0000     1E-05       100  0.10000E-04"},
        Case{1.5e-4, 4.0e-5, "   1.5E-04    0.0000    1.0000     4E-05       100  0.10000E-04"},
        Case{0.33334, 1.0e-9, " 3.3334E-01    0.0000    1.0000     1E-09       100  0.10000E-04"},
        Case{123456.5, 0.0001, " 1.234565E+05    0.0000    1.0000    0.0001       100  0.10000E-04"}}) {
    SCOPED_TRACE(c.line);
    GRPDATA.DLFAC = c.dlfac, GRPDATA.DLFMIN = c.dlfmin;
    int code = 0;
    CAPPLATE(loads(1, 0, 0, 0, 0, 0), code);
    ASSERT_EQ(code, 0);
    const auto deck = read_lines("model_plate.dat");
    ASSERT_GT(deck.size(), 2u);
    EXPECT_EQ(deck[2], c.line);
    std::istringstream in(deck[2]);
    double dt = 0, tini = 0, tend = 0, dtmin = 0;
    in >> dt >> tini >> tend >> dtmin;
    EXPECT_EQ(dt, c.dlfac);
    EXPECT_EQ(dtmin, c.dlfmin);
    const auto keys = read_lines("model_plate.key");
    const auto at = std::find(keys.begin(), keys.end(), " TIME_STEPPING_DATA");
    ASSERT_NE(at, keys.end());
    ASSERT_NE(at + 1, keys.end());
    EXPECT_EQ(*(at + 1), c.line);
  }
}

// The plate's extent along Y and Z as a written deck gives its nodes
// (2I8,3F12.4), read back: {Ylo, Yhi, Zlo, Zhi}.
std::array<double, 4> deck_node_extent(const std::vector<std::string>& deck) {
  std::istringstream control(deck.at(1));
  int npoin = 0, nelem = 0;
  control >> npoin >> nelem;
  std::array<double, 4> x{};
  for (int p = 1; p <= npoin; ++p) {
    const std::string& l = deck.at(static_cast<std::size_t>(2 + nelem + p));
    const double y = std::stod(l.substr(28, 12)), z = std::stod(l.substr(40, 12));
    if (p == 1) x = {y, y, z, z};
    x = {std::min(x[0], y), std::max(x[1], y), std::min(x[2], z), std::max(x[3], z)};
  }
  return x;
}

TEST_F(PlateFiles, ACoupleAtTheEdgeIsWrittenOnThePlate) {
  // The couple's radius is the origin's distance to the nearest edge as the
  // nodes are written, cut to the five digits a record holds, so no couple
  // point is written past the edge: a 90.5512 by 90.5512 plate (a 2.3 m cap
  // in inches) 47.244 thick has its edge at 45.2756 and D = 45.275 (five
  // digits of 45.2756 would be 45.276, past it); a 2 m plate offset by
  // a = 0.00055 has its edge a - L/2 = -0.99945 written -0.9994 (the binary
  // value lies below the tie), so D = 0.9994, not 0.9995; the same with the
  // offset b; caps of feet and inches in metres, whose half sides lie at
  // such a tie (1.5303: 0.76515 is written 0.7651); and a half side of
  // 39.7447, cut to 39.744.
  struct Case {
    double L, a, b, T;
    const char* first;  // the first couple record's Y, E13.5
  };
  for (const Case& c : {Case{90.55118, 0.0, 0.0, 47.244, "  0.45275E+02"},
                        Case{2.0, 0.00055, 0.0, 1.2, "  0.99940E+00"},
                        Case{2.0, 0.0, 0.00055, 1.2, "  0.99940E+00"},
                        Case{1.5303, 0.0, 0.0, 1.2, "  0.76510E+00"},
                        Case{2.3019, 0.0, 0.0, 1.2, "  0.11509E+01"},
                        Case{79.4894, 0.0, 0.0, 47.244, "  0.39744E+02"}}) {
    SCOPED_TRACE(c.L);
    auto& G = GRPDATA;
    G.CAPLENGTH = G.CAPWIDTH = G.CAPWIDIN = c.L, G.CAPTHICK = c.T;
    G.PLATEY = c.a, G.PLATEZ = c.b;
    G.PLATENY = G.PLATENZ = 4;
    int code = 0;
    CAPPLATE(loads(0, 0, 0, 1000.0, 0, 0), code);
    ASSERT_EQ(code, 0);
    const auto deck = read_lines("model_plate.dat");
    const std::size_t first = 3 + 16 + 65 + 1 + 1;  // title, control, time, elements, nodes, material, load
    ASSERT_GE(deck.size(), first + 8);
    EXPECT_EQ(deck[first].substr(13, 13), c.first);
    const std::array<double, 4> edge = deck_node_extent(deck);
    for (std::size_t k = first; k < first + 8; ++k) {
      std::istringstream in(deck[k]);
      double X = 0, Y = 0, Z = 0;
      in >> X >> Y >> Z;
      EXPECT_TRUE(Y >= edge[0] && Y <= edge[1]) << deck[k];
      EXPECT_TRUE(Z >= edge[2] && Z <= edge[3]) << deck[k];
    }
  }
}

TEST_F(PlateFiles, PileHeadsOnTheCornersAreWrittenOnThePlate) {
  // Heads at the exact corners of caps whose half side needs more digits
  // than a record's five: each head reads back on the plate as its nodes
  // read back, at most a unit of its last digit from the model's head, or
  // on the edge as written where the nodes' rounding moved the edge farther
  // (a 24.6913 plate: nodes at 12.3456, the heads' five digits 12.346 lie
  // past them, so they are written 12.345; a 2 m plate offset by 0.00055:
  // its edge -0.99945 written -0.9994, the head there -0.99945 is written
  // -0.9994; a 199.9993 plate: nodes at 99.9997, the heads' five digits
  // 100.00 lie past them, so they are written 99.999, a unit of the decade
  // below, not 99.990). A head inside keeps its five digits.
  struct Case {
    double L, W, a, b;
    const char* y;  // the first head's Y, E13.5
  };
  for (const Case& c : {Case{24.6913, 24.6913, 0.0, 0.0, "  0.12345E+02"},
                        Case{90.55118, 90.55118, 0.0, 0.0, "  0.45275E+02"},
                        Case{2.0, 2.0, 0.00055, 0.0, "  0.10006E+01"},
                        Case{60.248, 30.0001, 0.0, -0.00055, "  0.30124E+02"},
                        Case{29.99999, 19.99999, 0.0, 0.0, "  0.15000E+02"},
                        Case{199.9993, 199.9993, 0.0, 0.0, "  0.99999E+02"},
                        Case{1999.992, 1999.992, 0.0, 0.0, "  0.99999E+03"}}) {
    SCOPED_TRACE(c.L);
    auto& G = GRPDATA;
    G.CAPLENGTH = c.L, G.CAPWIDTH = G.CAPWIDIN = c.W, G.PLATEY = c.a, G.PLATEZ = c.b;
    G.PLATENY = 2, G.PLATENZ = 3;
    auto& A = PILEARR;
    GRPSCAL.NGROUP = 5;
    const double y[5] = {c.a + c.L / 2, c.a - c.L / 2, c.a - c.L / 2, c.a + c.L / 2, 0.3 * c.L};
    const double z[5] = {-c.b + c.W / 2, -c.b + c.W / 2, -c.b - c.W / 2, -c.b - c.W / 2, 0.123457};
    for (int p = 1; p <= 5; ++p) {
      A.XHEAD(p) = 0.0, A.YHEAD(p) = y[p - 1], A.ZHEAD(p) = z[p - 1];
      A.ALPHA(p) = 0.0, A.BETA(p) = std::numbers::pi / 2, A.ICONNZ(p) = 1;
    }
    int code = 0;
    CAPPLATE(loads(100, 0, 0, 0, 0, 0), code);
    ASSERT_EQ(code, 0);
    const auto deck = read_lines("model_plate.dat");
    ASSERT_GE(deck.size(), 5u);
    const std::array<double, 4> edge = deck_node_extent(deck);
    EXPECT_EQ(deck[deck.size() - 5].substr(13, 13), c.y);
    for (int p = 1; p <= 5; ++p) {
      const auto v = fields(deck[deck.size() - 6 + static_cast<std::size_t>(p)]);
      ASSERT_EQ(v.size(), 9u);
      EXPECT_TRUE(v[1] >= edge[0] && v[1] <= edge[1]) << "head " << p << " at Y = " << v[1];
      EXPECT_TRUE(v[2] >= edge[2] && v[2] <= edge[3]) << "head " << p << " at Z = " << v[2];
      // Within a unit of the last of the five digits written, or on the
      // edge as written.
      const auto near = [](double w, double model, double lo, double hi) {
        const double unit = std::pow(10.0, std::floor(std::log10(std::abs(w))) - 4.0);
        return std::abs(w - model) <= unit * (1.0 + 1e-9) || w == lo || w == hi;
      };
      EXPECT_TRUE(near(v[1], y[p - 1], edge[0], edge[1])) << "head " << p << " at Y = " << v[1];
      EXPECT_TRUE(near(v[2], z[p - 1], edge[2], edge[3])) << "head " << p << " at Z = " << v[2];
    }
    // The head inside is written as ever: its five digits.
    EXPECT_EQ(fields(deck.back())[2], 0.123460);
  }
}

TEST_F(PlateFiles, PileHeadDirectionsAndConnectionFlags) {
  two_piles();
  PILEARR.BETA(2) = 90.0 * std::numbers::pi / 180.0;  // cosine about 6E-17: written as 0
  PILEARR.ICONNZ(1) = 3;                              // elastic spring: restrained like a fixed head
  int code = 0;
  CAPPLATE(loads(0, 0, 0, 0, 0, 0), code);
  const auto deck = read_lines("model_plate.dat");
  const auto p1 = fields(deck[deck.size() - 2]), p2 = fields(deck.back());
  EXPECT_EQ(std::vector<double>(p1.begin() + 6, p1.end()), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(std::vector<double>(p2.begin() + 6, p2.end()), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(p2[4], 0.0);
  EXPECT_EQ(p2[3], 0.95534);
}

TEST_F(PlateFiles, EverySolveRewritesBothFilesFromTheirStart) {
  two_piles();
  int code = 0;
  CAPPLATE(loads(0, 0, 0, 5.0, 0, 0), code);  // with the couple: the longer files
  const auto long_deck = read_lines("model_plate.dat");
  GRPDATA.PLATENY = 1;
  CAPPLATE(loads(7, 0, 0, 0, 0, 0), code);
  ASSERT_EQ(code, 0);
  const auto deck = read_lines("model_plate.dat");
  EXPECT_LT(deck.size(), long_deck.size());
  EXPECT_EQ(deck.size(), 3u + 1 + 8 + 1 + 1 + 2);
  EXPECT_EQ(fields(deck[deck.size() - 3])[3], 7.0);
  const auto keys = read_lines("model_plate.key");
  EXPECT_EQ(keys.back(), " END_DATA");
  EXPECT_EQ(std::count(keys.begin(), keys.end(), " END_DATA"), 1);
}

TEST_F(PlateFiles, TheMeshSpansTheCapWidthAsReadNotTheDerivedWidth) {
  // A 6 by 8 cap: the p-y criteria see the diagonal 10 (or the equivalent
  // diameter of an embedded cap), the plate keeps the width 8.
  seqio::open(ECHOFILE, "echo.out");
  for (const auto& [kpassive, eqdiam, derived] : std::vector<std::array<double, 3>>{{0, 0, 10}, {1, 7, 7}}) {
    auto& G = GRPDATA;
    G.CAPLENGTH = 6, G.CAPWIDTH = 8, G.CAPTHICK = 2;
    G.KPASSIVE = static_cast<int>(kpassive), G.CAPEQDIAM = eqdiam;
    echo_cap_options();
    EXPECT_EQ(G.CAPWIDTH, derived);
    EXPECT_EQ(G.CAPWIDIN, 8.0);
    int code = 0;
    CAPPLATE(loads(1, 0, 0, 0, 0, 0), code);
    ASSERT_EQ(code, 0);
    const auto deck = read_lines("model_plate.dat");
    double zmin = 1e30, zmax = -1e30;
    for (std::size_t r = 5; r < 5 + 13; ++r) {
      const double z = std::stod(deck[r].substr(40, 12));
      zmin = std::min(zmin, z), zmax = std::max(zmax, z);
    }
    EXPECT_EQ(zmax - zmin, 8.0);
  }
}

TEST_F(PlateFiles, TheRunsInputAndPlotFilesAreNotTouched) {
  write_file("model.inp", "the model\n");
  write_file("plot.out", "plot lines\n");
  two_piles();
  int code = 0;
  CAPPLATE(loads(1, 2, 3, 4, 5, 6), code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(read_file("model.inp"), "the model\n");
  EXPECT_EQ(read_file("plot.out"), "plot lines\n");
  EXPECT_TRUE(exists("model_plate.dat"));
  EXPECT_TRUE(exists("model_plate.key"));
}

TEST_F(PlateFiles, AModelFileThatCannotBeOpenedEndsTheRunWith91) {
  std::filesystem::create_directory("model_plate.dat");  // the deck's name is taken by a folder
  int code = 0;
  CAPPLATE(loads(1, 0, 0, 0, 0, 0), code);
  EXPECT_EQ(code, CODE_RUN_FILE_ERROR);
  EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("model_plate.dat"), std::string_view::npos)
      << RUNSTATE.ERRMSG.trimmed();
}

TEST_F(PlateFiles, AnalysisModesWithoutADeckEndWith91NamingIt) {
  // IPLATE 1, 3 and 5 alike: the file list is written, the deck it names is
  // missing (plate mode 2 writes it).
  seqio::open(RESFILE, "res.out");
  seqio::open(SUMFILE, "sum.out");
  seqio::open(PLOTFILE, "plot.out");
  for (int mode : {1, 3, 5}) {
    GRPDATA.IPLATE = mode;
    RUNSTATE = RUNSTATE_t{};
    int code = 0;
    CAPPLATE(loads(1, 0, 0, 0, 0, 0), code);
    EXPECT_EQ(code, CODE_RUN_FILE_ERROR);
    EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("model_plate.dat"), std::string_view::npos);
    EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("plate mode 2"), std::string_view::npos)
        << RUNSTATE.ERRMSG.trimmed();
    EXPECT_TRUE(exists("gslab.dat"));
  }
  for (int u : {RESFILE, SUMFILE, PLOTFILE}) seqio::close(u);
}

TEST_F(PlateFiles, AMeshTooLargeToNumberIsRefused) {
  GRPDATA.PLATENY = 20000, GRPDATA.PLATENZ = 20000;  // 1.2E9 nodes
  int code = 0;
  CAPPLATE(loads(1, 0, 0, 0, 0, 0), code);
  EXPECT_EQ(code, CODE_INPUT_REFUSED);
  EXPECT_FALSE(exists("model_plate.dat"));
}

}  // namespace
}  // namespace klova
