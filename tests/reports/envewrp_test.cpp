// Tests of the pushover results writers ENVEWR2DP and ENVEWRP and of the
// hinge counting: the zones of small hand-checked cases, a property test on
// random marks against an independent count, the writers' lines on a tiny
// plane model whose result arrays are filled directly, the hinge table's
// cases, the space direction order, a run without piles and the thread
// invariance.
//
// Units: US customary with forces in kips (the fixture), depths in feet.
#include "reports/envewrp.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "reports/hingecnt.hpp"
#include "reports/writer_fixture.hpp"

namespace klova::test {
namespace {

// ---------------------------------------------------------------- HINGECNT

class Hinges : public WriterFiles {};

TEST_F(Hinges, ZonesOfOnePile) {
  // Marks of slots 4..ntip; the expected marks after the call (a zone keeps
  // its first node's value, its other nodes become 0, non-positive marks
  // stay as copied) and the zone count.
  struct Case {
    const char* name;
    int ntip;
    std::vector<double> marks, after;
    int zones;
  };
  const std::vector<Case> cases{
      {"nodes 3 to 6", 14, {0, 0, 0, 2.5, 1, 1, 3, 0, 0, 0, 0}, {0, 0, 0, 2.5, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"nodes 2 and 4", 10, {0, 0, 1, 0, 4, 0, 0}, {0, 0, 1, 0, 4, 0, 0}, 2},
      {"the head alone", 8, {7, 0, 0, 0, 0}, {7, 0, 0, 0, 0}, 1},
      {"every node", 7, {1, 2, 3, 4}, {1, 0, 0, 0}, 1},
      {"n = 4, no increments", 4, {0.5}, {0.5}, 1},
      {"no positive mark", 8, {0, -1, 0, -2, 0}, {0, -1, 0, -2, 0}, 0},
      {"three runs to the tip", 12, {1, 1, 0, 1, -1, 1, 1, 1, 1}, {1, 0, 0, 1, -1, 1, 0, 0, 0}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodeTab t = zero_table();
    for (std::size_t k = 0; k < c.marks.size(); ++k) t(4 + static_cast<int>(k), HINGE_COLZ) = c.marks[k];
    auto& P = PILEARR.HINGEZ;
    P(3, 3) = P(3, c.ntip + 1) = 99.0;  // outside the pile's nodes: never touched
    int counter = 5;
    HINGECNT(3, counter, c.ntip, t);
    EXPECT_EQ(PILEARR.NHINGEZ(3), c.zones);
    EXPECT_EQ(counter, c.zones > 0 ? 6 : 5);
    for (std::size_t k = 0; k < c.after.size(); ++k)
      EXPECT_EQ(P(3, 4 + static_cast<int>(k)), c.after[k]) << k;
    EXPECT_EQ(P(3, 3), 99.0);
    EXPECT_EQ(P(3, c.ntip + 1), 99.0);
  }
}

TEST_F(Hinges, NoNodeLeavesTheMarksAlone) {
  NodeTab t = zero_table();
  t(4, HINGE_COLZ) = 1.0;
  PILEARR.HINGEZ(2, 4) = -3.0;
  PILEARR.NHINGEZ(2) = 7;
  int counter = 0;
  HINGECNT(2, counter, 3, t);
  EXPECT_EQ(PILEARR.NHINGEZ(2), 0);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(PILEARR.HINGEZ(2, 4), -3.0);
}

TEST_F(Hinges, RandomMarksAgainstAnIndependentCount) {
  // Per pile a random count of increments and random marks (positive, zero,
  // negative, with runs forced at the head, at the tip and over the whole
  // pile now and then). The zones are the maximal positive runs; afterwards
  // the positive marks stand exactly at the run starts with their original
  // values; the counter counts the piles with a run; the rows of the table
  // are the run starts at depth (s - 4) h in feet.
  std::mt19937 rng(2027);
  const int np = 40;
  GRPSCAL.NGROUP = np;
  int expect_piles = 0;
  int counter = 0;
  std::vector<std::pair<int, double>> expect_rows;  // pile, depth in feet
  for (int i = 1; i <= np; ++i) {
    const int n = static_cast<int>(rng() % 12);
    property(i, n, 6.0 * (n + 1));  // h = 6 (n + 1) / n in, a different one per pile
    PILEARR.IPILEPROP(i) = i;
    const int ntip = n + 4;
    NodeTab t = zero_table();
    std::vector<double> m(static_cast<std::size_t>(ntip + 1), 0.0);
    const int shape = static_cast<int>(rng() % 5);
    for (int s = 4; s <= ntip; ++s) {
      const int pick = static_cast<int>(rng() % 3);
      double v = pick == 0 ? 0.5 + (rng() % 100) : (pick == 1 ? 0.0 : -1.0 - (rng() % 10));
      if (shape == 1 && s <= 5) v = 1.0;             // a run at the head
      if (shape == 2 && s >= ntip - 1) v = 2.0;      // a run at the tip
      if (shape == 3) v = 3.0 + s;                   // the whole pile
      if (shape == 4) v = (s % 2 == 0) ? 1.0 : 0.0;  // single nodes
      m[static_cast<std::size_t>(s)] = v;
      t(s, HINGE_COLZ) = v;
    }
    HINGECNT(i, counter, ntip, t);
    // The independent count.
    int zones = 0;
    for (int s = 4; s <= ntip; ++s) {
      const bool pos = m[static_cast<std::size_t>(s)] > 0.0;
      const bool start = pos && (s == 4 || !(m[static_cast<std::size_t>(s - 1)] > 0.0));
      const double got = PILEARR.HINGEZ(i, s);
      if (start) {
        ++zones;
        EXPECT_EQ(got, m[static_cast<std::size_t>(s)]) << "pile " << i << " slot " << s;
        expect_rows.emplace_back(i, (s - 4) * PILESECT.HINC(i) / 12.0);
      } else if (pos) {
        EXPECT_EQ(got, 0.0) << "pile " << i << " slot " << s;
      } else {
        EXPECT_EQ(got, m[static_cast<std::size_t>(s)]) << "pile " << i << " slot " << s;
      }
    }
    EXPECT_EQ(PILEARR.NHINGEZ(i), zones) << "pile " << i;
    if (zones > 0) ++expect_piles;
  }
  EXPECT_EQ(counter, expect_piles);
  ASSERT_GT(expect_piles, 5);

  GRPDATA.IPRINT = 0;
  ZDIRWR("     ");
  const auto rows = summary();
  ASSERT_EQ(rows.size(), expect_rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ASSERT_EQ(rows[k].size(), 40u) << rows[k];
    EXPECT_EQ(std::stoi(rows[k].substr(5, 6)), expect_rows[k].first) << rows[k];
    EXPECT_EQ(rows[k].substr(16, 5), "     ");
    EXPECT_NEAR(std::stod(rows[k].substr(26, 13)), expect_rows[k].second,
                5e-4 * expect_rows[k].second + 1e-12)
        << rows[k];
  }
  EXPECT_TRUE(results().empty());
}

// ---------------------------------------------------------------- the writers

// The plane model: `npile` piles, property 1 of 4 increments over 48 in (h =
// 1 ft) unless a test gives another; the current case 1 shows along-pile
// columns 2 (deflection) and 9 (moment). Pile k: structure axes (0.25 k,
// -0.5, 0.0125, 12000 k, -3500, 250000, 1500), pile axes (0.125 k, -0.75,
// 0.0125, 8000 k, -2500, 250000, 999: never printed); along the pile
// deflection 0.1 j k and moment 10000 j k at node j.
class PushWriter : public WriterFiles {
 protected:
  void SetUp() override {
    WriterFiles::SetUp();
    for (int c : {2, 9}) LCASETAB.LCCOLS(1, c) = 1;
    property(1, 4, 48.0);
    GRPDATA.IPRINT = 0;
  }
  static void model(int npile) {
    GRPSCAL.NGROUP = npile;
    auto& W = WRKARR;
    for (int i = 1; i <= npile; ++i) {
      PILEARR.IPILEPROP(i) = 1;
      const double g[7] = {0.25 * i, -0.5, 0.0125, 12000.0 * i, -3500, 250000, 1500};
      const double l[7] = {0.125 * i, -0.75, 0.0125, 8000.0 * i, -2500, 250000, 999};
      for (int k = 1; k <= 7; ++k) {
        W.PTOPRES1(i, k) = g[k - 1];
        W.PTOPRES2(i, k) = l[k - 1];
      }
      for (int r = 4; r <= 8; ++r) {
        W.NODERES(i, r, 2) = 0.1 * (r - 4) * i;
        W.NODERES(i, r, 9) = 10000.0 * (r - 4) * i;
      }
    }
  }
  // Hinge marks of pile i in column col at the given node slots.
  static void marks(int i, int col, std::initializer_list<int> slots) {
    for (int s : slots) WRKARR.NODERES(i, s, col) = 1.0;
  }
  // The lines of `lines` from the one equal to `from` on; empty when none.
  static std::vector<std::string> tail_from(const std::vector<std::string>& lines, const std::string& from) {
    const int k = find_line(lines, from);
    if (k < 0) return {};
    return {lines.begin() + k, lines.end()};
  }
};

const std::string kHingeTitle = B(7) + "* FORMATION OF PLASTIC HINGES IN PILES *   ";
const std::string kPlaneFt = B(7) + " PILE                  DEPTH  (FT)         ";
const std::string kPlaneM = B(7) + " PILE                  DEPTH  (M)          ";

// A row of the hinge table: 5 blanks, I6 pile, 5 blanks, the label, 5
// blanks, the depth in 13 columns (4 digits), WREOL's blank.
std::string hinge_row(int pile, const std::string& label, const std::string& depth13) {
  std::string p = std::to_string(pile);
  return B(5) + B(6 - static_cast<int>(p.size())) + p + B(5) + label + B(5) + depth13 + " ";
}

TEST_F(PushWriter, PlaneStepWritesShortResultsTablesAndHinges) {
  model(2);
  marks(2, 28, {5, 6});  // one zone over nodes 1 and 2 of pile 2
  GRPDATA.IPRINT = 2;
  ENVEWR2DP();

  // Short results: the heading, then pile 1's lines under the pushover
  // headings; five blanks, values 15 columns with 8 digits and 2 blanks.
  const auto sr = shortres();
  ASSERT_GE(sr.size(), 8u);
  EXPECT_EQ(sr[0], B(6) + "* COMPUTATION ON INDIVIDUAL PILE *");
  EXPECT_EQ(sr[1], B(6) + "* PILE GROUP *     1");
  EXPECT_EQ(sr[2], B(6) + "* PILE TOP DISP. AND REACT. GLOBAL");
  EXPECT_EQ(sr[3], B(5) + "     0.25000000" + B(2) + "    -0.50000000" + B(2) + "   0.0125000000" + B(2) +
                       B(5) + "     12000.0000" + B(2) + "    -3500.00000" + B(2) + "     250000.000" + B(2) +
                       "     1500.00000" + " ");
  EXPECT_EQ(sr[4], B(6) + "* PILE TOP DISP. AND REACT. LOCAL");
  EXPECT_EQ(sr[5], B(5) + "     0.12500000" + B(2) + "    -0.75000000" + B(2) + "   0.0125000000" + B(2) +
                       B(5) + "     8000.00000" + B(2) + "    -2500.00000" + B(2) + "     250000.000" + B(2) +
                       "     1500.00000" + " ");
  EXPECT_EQ(sr[6], B(6) + "* EFFECTS FOR LATERALLY LOADED PILE *");
  EXPECT_EQ(sr[7].substr(0, 10), B(8) + "29");
  EXPECT_EQ(find_line(sr, B(6) + "* PILE GROUP *     2"), 8 + 5);  // the switch line and five node lines

  // Scratch file: eight records per pile.
  EXPECT_EQ(scratch().size(), 16u);

  // Summary report: the four tables, the EFFECTS title between (2,2) and
  // (3,1), then the hinge table; no row per pile.
  const auto sum = summary();
  ASSERT_GE(sum.size(), 4u);
  EXPECT_EQ(sum[1], B(7) + "* PILE TOP DISPLACEMENTS, LOCAL *");
  const int effects = find_line(sum, B(7) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
  ASSERT_GT(effects, 0);
  EXPECT_EQ(sum[static_cast<std::size_t>(effects) - 1], "");
  EXPECT_GT(effects, find_line(sum, B(7) + "* PILE TOP REACTIONS, LOCAL *"));
  for (const auto& l : sum) {
    EXPECT_NE(l.rfind(B(7) + "     1" + B(6), 0), 0u) << "a per-pile row: " << l;
    EXPECT_NE(l.rfind(" " + B(7) + "1 ", 0), 0u) << "a per-pile row: " << l;
  }
  // The moment maxima: pile 2, 40000 lb-in = 40 kip-in at node 4, 4 ft.
  const int maxl = find_line(sum, B(10) + "Max." + "      0.8000" + "      80.000" + " ");
  ASSERT_GT(maxl, 0);
  EXPECT_EQ(sum[static_cast<std::size_t>(maxl) + 1],
            B(7) + "Pile N.  " + "     2" + B(6) + "     2" + B(6) + " ");
  EXPECT_EQ(sum[static_cast<std::size_t>(maxl) + 2], B(9) + "x(FT)" + "      4.0000" + "      4.0000" + " ");
  const std::vector<std::string> hinges{"", kHingeTitle, "", kPlaneFt, hinge_row(2, B(5), "       1.0000")};
  EXPECT_EQ(tail_from(sum, kHingeTitle).size(), 4u);
  EXPECT_EQ(std::vector<std::string>(sum.end() - 5, sum.end()), hinges);

  // Results report at print option 2: every line of the summary report.
  EXPECT_EQ(results(), sum);
  EXPECT_TRUE(sumscr().empty());
  EXPECT_EQ(PILEARR.NHINGEZ(1), 0);
  EXPECT_EQ(PILEARR.NHINGEZ(2), 1);
}

TEST_F(PushWriter, HingeTableCases) {
  // Per case: the marked slots of pile 1 and pile 2, pile 2's property, the
  // unit system, and the table lines expected on the summary report from
  // the hinge title on (empty: no hinge title at all).
  struct Case {
    const char* name;
    std::vector<int> pile1, pile2;
    int prop2;  // 1: 4 increments, h = 1 ft; 2: 2 increments, h = 2.5 ft
    int iunsys;
    std::vector<std::string> rows;  // after the title lines
    std::string coltitle;
  };
  const std::vector<Case> cases{
      {"no hinge", {}, {}, 1, 1, {}, ""},
      {"one run over several nodes", {6, 7, 8}, {}, 1, 1, {hinge_row(1, B(5), "       2.0000")}, kPlaneFt},
      {"two runs",
       {5, 7, 8},
       {},
       1,
       1,
       {hinge_row(1, B(5), "       1.0000"), hinge_row(1, B(5), "       3.0000")},
       kPlaneFt},
      {"a hinge at the head", {4}, {}, 1, 1, {hinge_row(1, B(5), "       0.0000")}, kPlaneFt},
      {"piles of different properties",
       {8},
       {5, 6},
       2,
       1,
       {hinge_row(1, B(5), "       4.0000"), hinge_row(2, B(5), "       2.5000")},
       kPlaneFt},
      {"SI", {6}, {}, 1, 2, {hinge_row(1, B(5), "       24.000")}, kPlaneM},
      {"the open unit system", {6}, {}, 1, 3, {hinge_row(1, B(5), "       2.0000")}, kPlaneM},
  };
  property(2, 2, 60.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_files();
    set_units(c.iunsys, c.iunsys == 1 ? 1 : 0, 2);
    model(2);
    PILEARR.IPILEPROP(2) = c.prop2;
    for (int i : {1, 2})
      for (int r = 4; r <= 8; ++r) WRKARR.NODERES(i, r, 28) = 0.0;
    for (int s : c.pile1) WRKARR.NODERES(1, s, 28) = 1.0;
    for (int s : c.pile2) WRKARR.NODERES(2, s, 28) = 1.0;
    GRPDATA.IPRINT = 1;
    ENVEWR2DP();
    const auto sum = summary();
    const auto res = results();
    EXPECT_EQ(count_with(res, "PLASTIC"), 0) << "print option 1 keeps the hinge table off the results report";
    if (c.rows.empty()) {
      EXPECT_EQ(count_with(sum, "PLASTIC"), 0);
      EXPECT_EQ(PILEARR.NHINGEZ(1), 0);
      EXPECT_EQ(PILEARR.NHINGEZ(2), 0);
      continue;
    }
    std::vector<std::string> want{kHingeTitle, "", c.coltitle};
    want.insert(want.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(tail_from(sum, kHingeTitle), want);
  }
}

TEST_F(PushWriter, SpaceRowsZBeforeY) {
  set_units(1, 1, 3);
  model(3);
  for (int c : {3, 10}) LCASETAB.LCCOLS(1, c) = 1;
  marks(1, 29, {4});     // y at the head of pile 1
  marks(2, 28, {6, 7});  // z over nodes 2, 3 of pile 2
  marks(3, 28, {8});     // z at the tip of pile 3
  marks(3, 29, {5, 7});  // two y zones of pile 3
  GRPDATA.IPRINT = 2;
  ENVEWRP();
  const std::vector<std::string> want{
      kHingeTitle,
      "",
      B(7) + " PILE     DIR          DEPTH  (FT)         ",
      hinge_row(2, "Z-DIR", "       2.0000"),
      hinge_row(3, "Z-DIR", "       4.0000"),
      hinge_row(1, "Y-DIR", "       0.0000"),
      hinge_row(3, "Y-DIR", "       1.0000"),
      hinge_row(3, "Y-DIR", "       3.0000"),
  };
  const auto sum = summary();
  EXPECT_EQ(tail_from(sum, kHingeTitle), want);
  EXPECT_EQ(tail_from(results(), kHingeTitle), want);
  EXPECT_EQ(PILEARR.NHINGEY(3), 2);
  EXPECT_EQ(PILEARR.NHINGEZ(1), 0);
  // The space pile-top lines of the short results: six values a half.
  const auto sr = shortres();
  ASSERT_GE(sr.size(), 4u);
  EXPECT_EQ(sr[3].size(), 5u + 6 * 17 + 5 + 6 * 17 + 15 + 1);
}

TEST_F(PushWriter, NoPiles) {
  model(0);
  GRPDATA.IPRINT = 2;
  ENVEWR2DP();
  EXPECT_EQ(shortres(), std::vector<std::string>{B(6) + "* COMPUTATION ON INDIVIDUAL PILE *"});
  const auto sum = summary();
  EXPECT_EQ(count_with(sum, "MINIMUM"), 0);
  EXPECT_EQ(count_with(sum, "Min."), 0);
  EXPECT_EQ(count_with(sum, "x("), 0);
  EXPECT_EQ(count_with(sum, "PLASTIC"), 0);
  EXPECT_EQ(count_with(sum, "* EFFECTS FOR LATERALLY LOADED PILE *"), 1);
  EXPECT_TRUE(read_file("res.scr").empty());
}

TEST_F(PushWriter, KipsChangeTheReportsButNotTheShortResults) {
  // One step in pounds and in kips: the short results are the same bytes;
  // the moment maxima of the summary report are 80000 lb-in and 80 kip-in.
  std::vector<std::string> shortres_of[2];
  std::vector<std::string> summary_of[2];
  for (int forcek : {0, 1}) {
    fresh_files();
    set_units(1, forcek, 2);
    model(2);
    ENVEWR2DP();
    shortres_of[forcek] = shortres();
    summary_of[forcek] = summary();
  }
  EXPECT_EQ(shortres_of[0], shortres_of[1]);
  EXPECT_NE(find_line(summary_of[0], B(10) + "Max." + "      0.8000" + "  8.0000E+04" + " "), -1);
  EXPECT_NE(find_line(summary_of[1], B(10) + "Max." + "      0.8000" + "      80.000" + " "), -1);
}

TEST_F(PushWriter, FilesAreTheSameOnOneAndEightThreads) {
  model(5);
  marks(3, 28, {5, 6});
  GRPDATA.IPRINT = 2;
  const auto used = same_files_on_threads({1, 8}, [] { ENVEWR2DP(); });
  for (int u : used) EXPECT_LE(u, 5);  // at most one thread per pile
}

TEST_F(PushWriter, SpaceFilesAreTheSameOnOneAndEightThreads) {
  set_units(1, 1, 3);
  model(5);
  marks(2, 28, {5});
  marks(4, 29, {6, 7});
  GRPDATA.IPRINT = 2;
  const auto used = same_files_on_threads({1, 8}, [] { ENVEWRP(); });
  for (int u : used) EXPECT_LE(u, 5);  // at most one thread per pile
}

}  // namespace
}  // namespace klova::test
