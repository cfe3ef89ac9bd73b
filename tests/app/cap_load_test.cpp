// The load a cap carries, through the klova command on tiny plane models:
// the axial head loads of global distributed loads count every pile of a
// plane row; a case given at a point prints, at the origin, the load it
// applies (head loads included); and a model moved down along X gives the
// original's answer moved, a pile on user p-y curves with modification
// factors included.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

// One row of the plane arrangement table.
struct Row {
  int piles = 1;          // identical piles the row stands for
  int prop = 1;           // pile property
  int pyset = 0;          // user p-y curve set (0: the soil layers)
  int modset = 0;         // p-y modification factor set
  double y = 0.0;         // Y of the head, ft
  double batter = 0.0;    // degrees
  double ground = 0.0;    // head down to the ground surface, ft
};

// One load case: a load at (x, y) ft, either concentrated (LCPTFLAG 0) or
// the case's load at its point of definition (LCPTFLAG 1, every load given).
struct Case {
  double fx = 0.0, fy = 0.0;  // lb
  double x = 0.0, y = 0.0;    // ft
  bool at_point = false;
  std::string dlrow;          // a distributed-load row, "" for none
  int dlaxhead = 0;           // 1: the axial part of global rows acts at the heads
};

// A plane model in US units (forces in pounds): rows of 40 ft piles in 20
// increments (pile properties 1 to 3 are the same pile), a user axial
// curve on every row, soft clay from X = d down. With user p-y curves their
// depths, with modification factors their depths, the heads and the load
// points all lie d ft lower too: `d` moves the whole model down.
struct Deck {
  std::vector<Row> rows;
  std::vector<Case> cases;
  bool user_py = false;
  bool modfactors = false;
  double d = 0.0;  // ft

  std::string text() const {
    const auto num = [](double v) {
      char b[32];
      std::snprintf(b, sizeof b, "%.6f", v);
      return std::string(b);
    };
    std::string t = "TINY PLANE GROUP\nloads at the cap\nCONTROL LINE\n1 2 0 0 ";
    t += std::string(user_py ? "1" : "0") + " 1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 " + (modfactors ? "1" : "0") +
         " 0 0 0\nPILE CAP\n6.0 6.0 3.0 0.0 0.0 0\nLOAD CASES\n" + std::to_string(cases.size()) + " 0 0 0 0\n";
    for (const Case& c : cases) {
      t += "0 0 0 1 1 100 100\n1.0E-7 1.0E-7 1.0 0.01\nCASE\n";
      t += "0 0 0 0 0 0 " + std::to_string(c.dlaxhead) + (c.at_point ? " 1\n" : " 0\n");
      t += "0 1 1.0 0 0.0 0.0 0 0 0 0 0\n0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
      if (c.at_point) {
        t += "0\n";
      } else {
        t += "1\n" + num(c.fx) + " " + num(c.fy) + " 0.0 0.0 0.0 0.0 " + num(c.x + d) + " " + num(c.y) + " 0.0\n";
      }
      t += c.dlrow.empty() ? "0\n" : "1\n" + c.dlrow + "\n";
      t += "0\n";
      if (c.at_point)
        t += "1 1 1 1 1 1\n0 0 0 0 0 0\n" + num(c.fx) + " " + num(c.fy) + " 0 0 0 0\n" + num(c.x + d) + " " +
             num(c.y) + " 0\n";
      t += "0\n0 0 0 0 0 0 0 0\n0\n";
    }
    // Set 1: 200 lb/in at the head down to 0 at 20 ft (a node: h = 2 ft).
    t += "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n1\n2\n0.0 2.0\n20.0 0.0\n";
    t += "SOIL MOVEMENT SETS\n0\nARRANGEMENT OF PILE GROUPS\n" + std::to_string(rows.size()) + "\n";
    for (const Row& r : rows)
      t += "2 " + std::to_string(r.piles) + " " + std::to_string(r.prop) + " " + std::to_string(r.pyset) + " 1 " +
           std::to_string(r.modset) + " 0\n0.0 3.0 1.0 1.0 1.0\n" + num(d) + " " + num(r.y) + " " +
           num(r.batter) + " " + num(r.ground) + "\n";
    t += "PILE PROPERTIES\n3\n";
    for (int p = 1; p <= 3; ++p) t += std::to_string(p) + " 1\n20 40.0 1\n0.0 40.0 1\n";
    t += "CROSS SECTIONS\n1\n0 0 1 0\n'PIPE 16 X 0.500'\n16.0 15.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "11.2E6 24.35 731.9 731.9 0.0 1.6396E10 0.0 0.0 29.0E6 0.0 50.27 0 0.0 0.0 0\n0 0 0 0.0 0 0\n'NONE'\n";
    t += "SOIL LAYERS\n1\n1 1\n" + num(d) + " " + num(60.0 + d) +
         "\n2 9\n50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 600.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n";
    if (user_py)
      t += "USER P-Y CURVES\n1\n1 3\n" + num(d) + "\n3\n0.0 0.0\n300.0 0.5\n500.0 2.0\n" + num(10.0 + d) +
           "\n3\n0.0 0.0\n1500.0 0.5\n2500.0 2.0\n" + num(45.0 + d) + "\n3\n0.0 0.0\n6000.0 0.5\n9000.0 2.0\n";
    t += "AXIAL-CURVE GENERATION LIST\n0\nUSER AXIAL CURVES\n1\n1 3\n-1.0E6 -1.0\n0.0 0.0\n1.0E6 1.0\n";
    t += "USER MOMENT-CURVATURE SETS\n0\nMOMENT-CURVATURE CURVES\n0\nSECOND CURVE GROUP\n0\n";
    // Factors that change over the top of the piles, where they act most.
    if (modfactors)
      t += "P-Y MODIFICATION FACTORS\n1\n1 3\n" + num(d) + " 0.3 1.0\n" + num(4.0 + d) + " 0.6 1.5\n" +
           num(12.0 + d) + " 1.0 1.0\n";
    return t;
  }
};

// The load and the displacement at the cap origin that TABLE L of the
// results report prints for one solve: FX, FY, MZ (lb, lb-in) and DISP X,
// DISP Y (in), ROT Z (rad).
struct CapResult {
  double load[3] = {};
  double disp[3] = {};
};

class CapLoad : public test::RunDir {
 public:
  void SetUp() override {
    RunDir::SetUp();
    write_names();
  }

  // Runs klova on `deck` in the run directory; exit status 0 expected.
  void run(const Deck& deck) {
    write_file("model.inp", deck.text());
    const std::string cmd = std::string("'") + KLOVA_BIN + "' . > klova.stdout 2> klova.stderr";
    const int ws = std::system(cmd.c_str());
    ASSERT_EQ(ws, 0) << read_file("klova.stderr") << read_file("runtime.log");
  }

  // The three numbers of the value line after the line holding `heading`,
  // from line `from` on; `from` moves past it.
  static std::vector<double> values_after(const std::vector<std::string>& lines, const std::string& heading,
                                          std::size_t& from) {
    for (; from < lines.size(); ++from) {
      if (lines[from].find(heading) == std::string::npos) continue;
      for (std::size_t k = from + 1; k < lines.size(); ++k) {
        std::istringstream in(lines[k]);
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        if (v.size() == 3 && in.eof()) {
          from = k + 1;
          return v;
        }
      }
    }
    ADD_FAILURE() << "no values after " << heading;
    return {0.0, 0.0, 0.0};
  }

  // TABLE L of every solve of the run, in the order of the cases.
  std::vector<CapResult> tables_l() const {
    const std::vector<std::string> res = read_lines("results.out");
    std::vector<CapResult> out;
    for (std::size_t i = 0; i < res.size(); ++i) {
      if (res[i].find("* TABLE L *") == std::string::npos) continue;
      std::size_t from = i;
      CapResult r;
      const std::vector<double> f = values_after(res, "EQUIVALENT CONCENTRATED LOAD AT ORIGIN", from);
      const std::vector<double> u = values_after(res, "DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN", from);
      for (int k = 0; k < 3; ++k) r.load[k] = f[k], r.disp[k] = u[k];
      out.push_back(r);
    }
    return out;
  }

  // The rows of the summary's pile-top tables in global axes (displacements,
  // then reactions) of the first solve: one line of numbers per pile.
  std::vector<std::vector<double>> pile_tops() const {
    const std::vector<std::string> sum = read_lines("summary.out");
    std::vector<std::vector<double>> rows;
    const std::regex row(R"(^ {10,13}\d+ {3,})");
    int tables = 0;
    for (const std::string& line : sum) {
      if (line.find("* PILE TOP ") != std::string::npos && ++tables > 2) break;
      if (tables == 0 || !std::regex_search(line, row)) continue;
      std::istringstream in(line);
      std::vector<double> v;
      for (double x; in >> x;) v.push_back(x);
      rows.push_back(v);
    }
    return rows;
  }
};

// Equal to the digits printed (5 or 6 significant digits: half a unit of
// the fifth), `floor` the size below which a value reads as 0.
void expect_printed_equal(double a, double b, double floor, const std::string& what) {
  EXPECT_NEAR(a, b, 5e-5 * std::max(std::fabs(a), std::fabs(b)) + floor) << what;
}

// Beside a vertical row of 2 piles at Y = -4 ft, 3 piles battered 10
// degrees stand at Y = 4 ft: one row of 3 piles (`rows` 1) or 3 rows of one
// pile each, of its own pile property (`rows` 3). Each carries a global
// distributed row of 200 lb/in at the head, down to 0 at 20 ft (24,000 lb
// along the pile; trapezoids are exact on a linear load with a node at 20
// ft). Cases, each FX 100,000 and FY 10,000 lb: 1 at the origin with the
// axial part of the rows at the heads (DLAXHEAD 1), 2 the same with that
// part dropped, 3 at the point (0, 2 ft) with DLAXHEAD 1, 4 the same load
// given at that point as its point of definition (every load given).
Deck battered(int rows) {
  Deck deck;
  deck.rows = {{2, 1, 0, 0, -4.0, 0.0, 0.0}};
  if (rows == 1) deck.rows.push_back({3, 1, 0, 0, 4.0, 10.0, 0.0});
  for (int k = 1; rows == 3 && k <= 3; ++k) deck.rows.push_back({1, k, 0, 0, 4.0, 10.0, 0.0});
  const std::string dl = rows == 1 ? "1 1 2 0 0 1 100.0 0 0.0" : "1 1 2 4 1 1 100.0 0 0.0";
  deck.cases = {{100000.0, 10000.0, 0.0, 0.0, false, dl, 1},
                {100000.0, 10000.0, 0.0, 0.0, false, dl, 0},
                {100000.0, 10000.0, 0.0, 2.0, false, dl, 1},
                {100000.0, 10000.0, 0.0, 2.0, true, dl, 1}};
  return deck;
}

// TABLE L of the four cases of battered(1) and of battered(3): each model
// is run once, by the first test that asks (a run of the sanitized command
// takes seconds).
const std::vector<CapResult>& battered_tables(int rows, CapLoad& t) {
  static std::vector<CapResult> one, three;
  std::vector<CapResult>& got = rows == 1 ? one : three;
  if (got.empty()) {
    t.run(battered(rows));
    got = t.tables_l();
  }
  return got;
}

// The load of each case: the cap load at the origin and the axial head
// loads, per pile 24,000 sin b along the pile axis (cos b, sin b) at X = 0,
// Y = 48 in (MZ = x FY - y FX), for the 3 piles when the case keeps them.
std::array<double, 3> battered_load(int c) {
  const double b = 10.0 * std::numbers::pi / 180.0;
  const double head = c == 2 ? 0.0 : 3.0 * 24000.0 * std::sin(b);
  const double y = c >= 3 ? 24.0 : 0.0;  // the load's point, in
  return {100000.0 + head * std::cos(b), 10000.0 + head * std::sin(b),
          -y * 100000.0 - 48.0 * head * std::cos(b)};
}

// A row of 3 piles carries the head loads of all 3, as 3 rows of one pile
// do: the same load in TABLE L and the same displacements, with the head
// loads kept and dropped.
TEST_F(CapLoad, HeadLoadsOfDistributedLoadsCountEveryPileOfARow) {
  const std::vector<CapResult>& one = battered_tables(1, *this);
  const std::vector<CapResult>& three = battered_tables(3, *this);
  ASSERT_EQ(one.size(), 4u);
  ASSERT_EQ(three.size(), 4u);
  for (int c = 1; c <= 4; ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    const CapResult& a = one[static_cast<std::size_t>(c - 1)];
    const CapResult& m = three[static_cast<std::size_t>(c - 1)];
    const std::array<double, 3> load = battered_load(c);
    for (int k = 0; k < 3; ++k) {
      expect_printed_equal(a.load[k], load[static_cast<std::size_t>(k)], 1e-3, "load " + std::to_string(k + 1));
      EXPECT_EQ(a.load[k], m.load[k]) << "load " << k + 1;
      expect_printed_equal(a.disp[k], m.disp[k], 1e-12, "displacement " + std::to_string(k + 1));
    }
  }
}

// A case given at a point off the origin applies its point loads moved to
// the origin and the head loads of its distributed loads: TABLE L prints
// that load at the origin, in the forces to the digit that the same loads
// given as a concentrated load at the point print, and the two cases solve
// alike.
TEST_F(CapLoad, CaseAtAPointPrintsTheLoadItsHeadsCarry) {
  const std::vector<CapResult>& t = battered_tables(1, *this);
  ASSERT_EQ(t.size(), 4u);
  const CapResult& concentrated = t[2];
  const CapResult& at_point = t[3];
  const std::array<double, 3> load = battered_load(4);
  for (int k = 0; k < 3; ++k) {
    expect_printed_equal(at_point.load[k], load[static_cast<std::size_t>(k)], 1e-3, "load " + std::to_string(k + 1));
    expect_printed_equal(at_point.disp[k], concentrated.disp[k], 1e-12, "displacement " + std::to_string(k + 1));
  }
  EXPECT_EQ(at_point.load[0], concentrated.load[0]);
  EXPECT_EQ(at_point.load[1], concentrated.load[1]);
}

// Two rows of 2 piles, row 1 at Y = -4 ft on user p-y curves, row 2 at 4 ft
// on the soil layer's, both with the p-y modification factors, under FX
// 100,000 and FY 30,000 lb at the origin; the whole model moved down by `d`
// ft, row 1's ground line `ground` ft below its heads. Each variant is run
// once, by the first test that asks.
struct MovedRun {
  CapResult table;
  std::vector<std::vector<double>> tops;  // pile-top rows (summary, global axes)
};
const MovedRun& user_py_run(double d, double ground, CapLoad& t) {
  static std::map<std::pair<double, double>, MovedRun> runs;
  const auto key = std::make_pair(d, ground);
  if (runs.count(key) == 0) {
    Deck deck;
    deck.user_py = true;
    deck.modfactors = true;
    deck.d = d;
    deck.rows = {{2, 1, 1, 1, -4.0, 0.0, ground}, {2, 1, 0, 1, 4.0, 0.0, 0.0}};
    deck.cases = {{100000.0, 30000.0, 0.0, 0.0, false, ""}};
    t.run(deck);
    const std::vector<CapResult> l = t.tables_l();
    if (l.size() != 1u) {
      ADD_FAILURE() << "one TABLE L expected, found " << l.size();
      static const MovedRun none;
      return none;
    }
    runs[key] = MovedRun{l[0], t.pile_tops()};
  }
  return runs.at(key);
}

// A model moved down by d along X (heads, soil layer, user p-y curves, p-y
// modification factors and the load's point) is the same structure: its
// cap moves as the original's origin does, seen from the new origin, the
// point (d, 0) of the original: X' = X, Y' = Y - RZ d, RZ' = RZ; each pile
// head moves and carries as before. The pile on user curves reads the
// modification factors at the X coordinate, as the pile on the soil's does.
TEST_F(CapLoad, ModelMovedDownGivesTheOriginalsAnswerMoved) {
  const double d = 3.0;
  const MovedRun& o = user_py_run(0.0, 0.0, *this);
  const MovedRun& m = user_py_run(d, 0.0, *this);
  const double rz = o.table.disp[2];
  expect_printed_equal(m.table.disp[0], o.table.disp[0], 1e-9, "DISP X");
  expect_printed_equal(m.table.disp[1], o.table.disp[1] - rz * d * 12.0, 1e-9, "DISP Y");
  expect_printed_equal(m.table.disp[2], rz, 1e-12, "ROT Z");
  ASSERT_EQ(o.tops.size(), 4u);
  ASSERT_EQ(m.tops.size(), o.tops.size());
  for (std::size_t i = 0; i < o.tops.size(); ++i) {
    ASSERT_EQ(m.tops[i].size(), o.tops[i].size());
    for (std::size_t k = 1; k < o.tops[i].size(); ++k)
      expect_printed_equal(m.tops[i][k], o.tops[i][k], 1e-9,
                           "pile-top row " + std::to_string(i + 1) + " column " + std::to_string(k + 1));
  }
}

// A pile on user p-y curves has no spring above X = 0, whatever its ground
// line: moved up by 3 ft, its heads at X = -3 ft, the model gives the same
// results with row 1's ground line at its heads and 3 ft below them, and
// its cap moves clearly more than the original's answer moved (row 1 stands
// free over its top 3 ft).
TEST_F(CapLoad, UserPyPileHasNoSpringAboveXZeroWhateverItsGroundLine) {
  const double d = -3.0;
  const MovedRun& o = user_py_run(0.0, 0.0, *this);
  const MovedRun& at_heads = user_py_run(d, 0.0, *this);
  const MovedRun& below = user_py_run(d, 3.0, *this);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(at_heads.table.load[k], below.table.load[k]) << k + 1;
    EXPECT_EQ(at_heads.table.disp[k], below.table.disp[k]) << k + 1;
  }
  EXPECT_EQ(at_heads.tops, below.tops);
  const double moved = o.table.disp[1] - o.table.disp[2] * d * 12.0;
  EXPECT_GT(at_heads.table.disp[1], 1.05 * moved);
}

}  // namespace
}  // namespace klova
