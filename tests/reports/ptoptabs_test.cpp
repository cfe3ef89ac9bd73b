// Tests of the pile-top summary tables of the plane analysis: golden lines
// written by hand from the table layouts for two piles, the compact copy on
// the summary scratch, the extremes and their piles, and the tables of a run
// without piles.
#include "reports/ptoptabs.hpp"

#include <gtest/gtest.h>

#include <omp.h>

#include <array>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "reports/resscr.hpp"
#include "reports/rows_fixture.hpp"
#include "reports/tablerows.hpp"

namespace klova::test {
namespace {

using PtopTabs = ReportRows;

// ---------------------------------------------------------------- MINMAXLOC

TEST(MinMaxLoc, TiesKeepTheEarlierPileAndSignsCount) {
  // Three piles, four quantities: a tie on the maximum (column 1), a tie on
  // the minimum (column 2), all negative (column 3), one pile's value only
  // (column 4 equal everywhere).
  const std::array<std::array<double, 4>, 3> piles{{
      {5.0, -1.0, -3.0, 2.0},
      {5.0, -4.0, -9.0, 2.0},
      {1.0, -4.0, -0.5, 2.0},
  }};
  ExtVals vmin, vmax, vals;
  ExtPos pmin, pmax;
  vmin.fill(0.0);
  vmax.fill(0.0);
  pmin.fill(1);
  pmax.fill(1);
  for (int k = 1; k <= 3; ++k) {
    for (int i = 1; i <= 4; ++i) vals(i) = piles[k - 1][i - 1];
    MINMAXLOC(k, 4, pmin, pmax, vals, vmin, vmax);
  }
  const std::array<double, 4> wmin{1.0, -4.0, -9.0, 2.0}, wmax{5.0, -1.0, -0.5, 2.0};
  const std::array<int, 4> wpmin{3, 2, 2, 1}, wpmax{1, 1, 3, 1};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(vmin(i), wmin[i - 1]) << i;
    EXPECT_EQ(vmax(i), wmax[i - 1]) << i;
    EXPECT_EQ(pmin(i), wpmin[i - 1]) << i;
    EXPECT_EQ(pmax(i), wpmax[i - 1]) << i;
  }
  // n < 1 touches nothing.
  vals.fill(100.0);
  MINMAXLOC(4, 0, pmin, pmax, vals, vmin, vmax);
  EXPECT_EQ(vmax(1), 5.0);
}

TEST(MinMaxLoc, EnvelopeBoundsEveryPileAndPointsAtTheFirstPileReachingIt) {
  // Values drawn from a few levels so that ties are frequent.
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> level(-3, 3);
  const int npile = 40, n = NODEQTY;
  std::vector<ExtVals> all(npile + 1);
  ExtVals vmin, vmax;
  ExtPos pmin, pmax;
  for (int k = 1; k <= npile; ++k) {
    for (int i = 1; i <= n; ++i) all[k](i) = 0.25 * level(gen);
    MINMAXLOC(k, n, pmin, pmax, all[k], vmin, vmax);
  }
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= npile; ++k) {
      EXPECT_LE(vmin(i), all[k](i));
      EXPECT_GE(vmax(i), all[k](i));
    }
    EXPECT_EQ(all[pmin(i)](i), vmin(i));
    EXPECT_EQ(all[pmax(i)](i), vmax(i));
    for (int k = 1; k < pmin(i); ++k) EXPECT_NE(all[k](i), vmin(i)) << "an earlier pile had the minimum";
    for (int k = 1; k < pmax(i); ++k) EXPECT_NE(all[k](i), vmax(i)) << "an earlier pile had the maximum";
  }
}

// ---------------------------------------------------------------- the tables

// Two plane piles written through the scratch-file writers. US units, kips.
// Node tables of 2 increments, h = 60 in (nodes 0, 5 and 10 ft below the head):
//   pile 1: deflection 0.25, 0.1, -0.05; moment 0, 120000, -60000 lb-in
//   pile 2: deflection 0.75, 0.75, 0.0;  moment 0, -30000, 0 lb-in
void write_two_piles() {
  seqio::open(RESSCR, "res.scr");
  struct Pile {
    std::array<double, 3> gdisp;
    std::array<double, 4> greact;
    std::array<double, 3> ldisp;
    std::array<double, 4> lreact;
    std::array<double, 3> defl, moment;
  };
  const std::array<Pile, 2> piles{{
      {{0.5, -0.25, 0.002},
       {12000.0, -3500.0, 240000.0, 15000.0},
       {0.4, 0.3, 0.002},
       {11000.0, 2000.0, 240000.0, 15000.0},
       {0.25, 0.1, -0.05},
       {0.0, 120000.0, -60000.0}},
      {{0.5, -0.75, -0.001},
       {9000.0, -4000.0, 100000.0, 18000.0},
       {0.6, 0.3, 0.001},
       {13000.0, 2000.0, 100000.0, 18000.0},
       {0.75, 0.75, 0.0},
       {0.0, -30000.0, 0.0}},
  }};
  for (int p = 1; p <= 2; ++p) {
    const Pile& d = piles[p - 1];
    write_displacement_record(p, d.gdisp);
    write_reaction_record(p, d.greact);
    write_displacement_record(p, d.ldisp);
    write_reaction_record(p, d.lreact);
    NodeTab t = zero_table();
    for (int j = 0; j < 3; ++j) {
      t(4 + j, 2) = d.defl[j];
      t(4 + j, 9) = d.moment[j];
    }
    PILEDEPWR(p, 6, 2, 60.0, t);
  }
  seqio::close(RESSCR);
}

ColMask select(std::initializer_list<int> cs) {
  ColMask m;
  m.fill(0);
  for (int c : cs) m(c) = 1;
  return m;
}

// Lines of the plane heading of the displacement and the reaction tables.
const std::string kDispHeadG = "       PILE GROUP  DISP. X,IN   DISP. Y,IN   ROT. Z,RAD";
const std::string kDispHeadL = "       PILE GROUP  DISP. x,IN   DISP. y,IN   ROT. z,RAD";
const std::string kDispRule = "       **********  ***********  ***********  ***********";
const std::string kReactHeadG = "       PILE GROUP  FOR. X,KIP   FOR. Y,KIP   MOM Z,KIP-IN  STRESS,KIP/IN**2";
const std::string kReactHeadL = "       PILE GROUP   AXIAL,KIP   LAT. y,KIP   MOM z,KIP-IN  STRESS,KIP/IN**2";
const std::string kReactRule = "       **********  ***********  ***********  ************  ****************";

// The four column-heading lines of the selection {2, 9} on the summary files.
const std::vector<std::string> kDepthHeads{
    " ",
    "    " " PILE " "  " "  DISPL.  " "  " "  BENDING " "  ",
    "    " "      " "  " "   y-DIR  " "  " "  MOMENT  " "  ",
    "    " "      " "  " "    IN    " "  " "  KIP-IN  " "  ",
    "    " "******" "  " "**********" "  " "**********" "  ",
};

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST_F(PtopTabs, PlaneTablesOfTwoPilesOnTheSummaryReport) {
  write_two_piles();
  const ColMask sel = select({2, 9});
  PTOPTABS2D(0, 2, 0, -1, 2, sel);

  // Rows: 7 blanks, I6 pile, 6 blanks, then per value 11 characters with 4
  // significant digits and 2 blanks, then WREOL's blank. Extreme lines: the
  // label, 2 blanks, the same value fields; positions by (2X,6(I6,7X),I8).
  const std::string G = "       " "  Pile G. " "  ";
  const std::vector<std::string> want = concat({
      {"", "", "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM", "       ---------------------------------------", ""},
      {"       * PILE TOP DISPLACEMENTS *", "", kDispHeadG, kDispRule},
      {"       " "     1" "      " "     0.5000" "  " "    -0.2500" "  " " 2.0000E-03" "  " " ",
       "       " "     2" "      " "     0.5000" "  " "    -0.7500" "  " "-1.0000E-03" "  " " ",
       "",
       "         MINIMUM " "  " "     0.5000" "  " "    -0.7500" "  " "-1.0000E-03" "  " " ",
       G + "     1" "       " "     2" "       " "     2",
       "         MAXIMUM " "  " "     0.5000" "  " "    -0.2500" "  " " 2.0000E-03" "  " " ",
       G + "     1" "       " "     1" "       " "     1"},
      {"", "       * PILE TOP REACTIONS *", "", kReactHeadG, kReactRule},
      {"       " "     1" "      " "     12.000" "  " "    -3.5000" "  " "     240.00" "  " "     15.000" "  " " ",
       "       " "     2" "      " "     9.0000" "  " "    -4.0000" "  " "     100.00" "  " "     18.000" "  " " ",
       "",
       "         MINIMUM " "  " "     9.0000" "  " "    -4.0000" "  " "     100.00" "  " "     15.000" "  " " ",
       G + "     2" "       " "     2" "       " "     2" "       " "     1",
       "         MAXIMUM " "  " "     12.000" "  " "    -3.5000" "  " "     240.00" "  " "     18.000" "  " " ",
       G + "     1" "       " "     1" "       " "     1" "       " "     2"},
      {"", "", "       THE PILE COORDINATE SYSTEM (LOCAL AXES)", "       ---------------------------------------", ""},
      {"       * PILE TOP DISPLACEMENTS *", "", kDispHeadL, kDispRule},
      {"       " "     1" "      " "     0.4000" "  " "     0.3000" "  " " 2.0000E-03" "  " " ",
       "       " "     2" "      " "     0.6000" "  " "     0.3000" "  " " 1.0000E-03" "  " " ",
       "",
       "         MINIMUM " "  " "     0.4000" "  " "     0.3000" "  " " 1.0000E-03" "  " " ",
       G + "     1" "       " "     1" "       " "     2",
       "         MAXIMUM " "  " "     0.6000" "  " "     0.3000" "  " " 2.0000E-03" "  " " ",
       G + "     2" "       " "     1" "       " "     1"},
      {"", "       * PILE TOP REACTIONS *", "", kReactHeadL, kReactRule},
      {"       " "     1" "      " "     11.000" "  " "     2.0000" "  " "     240.00" "  " "     15.000" "  " " ",
       "       " "     2" "      " "     13.000" "  " "     2.0000" "  " "     100.00" "  " "     18.000" "  " " ",
       "",
       "         MINIMUM " "  " "     11.000" "  " "     2.0000" "  " "     100.00" "  " "     15.000" "  " " ",
       G + "     1" "       " "     1" "       " "     2" "       " "     1",
       "         MAXIMUM " "  " "     13.000" "  " "     2.0000" "  " "     240.00" "  " "     18.000" "  " " ",
       G + "     2" "       " "     1" "       " "     1" "       " "     2"},
      {"", "       * EFFECTS FOR LATERALLY LOADED PILE *   "},
      // Minima along the piles: value row (1X,I8,1X, 12-character fields),
      // depth row (5X,A5, 12-character fields), feet.
      {"", "       * MINIMUM VALUES AND LOCATIONS *"},
      kDepthHeads,
      {" " "       1" " " "   -0.050000" "     -60.000" " ",
       "     x(FT)" "      10.000" "      10.000" " ",
       " " "       2" " " "      0.0000" "     -30.000" " ",
       "     x(FT)" "      10.000" "      5.0000" " ",
       "",
       "      Min." "   -0.050000" "     -60.000" " ",
       "   Pile N.  " "     1" "      " "     1" "      " " "},
      {"", "       * MAXIMUM VALUES AND LOCATIONS *"},
      kDepthHeads,
      {" " "       1" " " "      0.2500" "      120.00" " ",
       "     x(FT)" "      0.0000" "      5.0000" " ",
       " " "       2" " " "      0.7500" "      0.0000" " ",
       "     x(FT)" "      0.0000" "      0.0000" " ",
       "",
       "      Max." "      0.7500" "      120.00" " ",
       "   Pile N.  " "     2" "      " "     1" "      " " "},
  });
  const auto got = summary();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "summary line " << i + 1;
}

TEST_F(PtopTabs, CompactCopyOnTheSummaryScratch) {
  write_two_piles();
  PTOPTABS2D(0, 2, 0, -1, 2, select({2, 9}));
  // Headings without their leading empty line, ' PILE GROUP ' and the first
  // underline field blanked; then the extreme lines only.
  const std::string G = "       " "  Pile G. " "  ";
  const std::string blankG = "                  ";  // 6X and 12 blanks
  const std::string dispRule = "                   ***********  ***********  ***********";
  const std::string reactRule = "                   ***********  ***********  ************  ****************";
  const std::vector<std::string> want = concat({
      {"", "       * PILE TOP DISPLACEMENTS, GLOBAL *", blankG + " DISP. X,IN   DISP. Y,IN   ROT. Z,RAD", dispRule,
       "         MINIMUM " "  " "     0.5000" "  " "    -0.7500" "  " "-1.0000E-03" "  " " ",
       G + "     1" "       " "     2" "       " "     2",
       "         MAXIMUM " "  " "     0.5000" "  " "    -0.2500" "  " " 2.0000E-03" "  " " ",
       G + "     1" "       " "     1" "       " "     1"},
      {"", "       * PILE TOP REACTIONS, GLOBAL *",
       blankG + " FOR. X,KIP   FOR. Y,KIP   MOM Z,KIP-IN  STRESS,KIP/IN**2", reactRule},
  });
  const auto got = sumscr();
  ASSERT_GE(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "scratch line " << i + 1;
  // The pile-axis titles, and the depth tables' one heading and extreme lines.
  const std::vector<std::string> tail = concat({
      {"", "       * EFFECTS FOR LATERALLY LOADED PILE *   "},
      kDepthHeads,
      {"      Min." "   -0.050000" "     -60.000" " ", "   Pile N.  " "     1" "      " "     1" "      " " ",
       "      Max." "      0.7500" "      120.00" " ", "   Pile N.  " "     2" "      " "     1" "      " " "},
  });
  ASSERT_GE(got.size(), tail.size());
  const std::vector<std::string> end(got.end() - static_cast<long>(tail.size()), got.end());
  EXPECT_EQ(end, tail);
  EXPECT_EQ(got.size(), 4 * 8 + tail.size());
  EXPECT_EQ(got[17], "       * PILE TOP DISPLACEMENTS, LOCAL *");
  EXPECT_EQ(got[25], "       * PILE TOP REACTIONS, LOCAL *");
  EXPECT_EQ(got[26], blankG + "  AXIAL,KIP   LAT. y,KIP   MOM z,KIP-IN  STRESS,KIP/IN**2");
}

TEST_F(PtopTabs, NoPilesPrintsTheHeadingsOnly) {
  // No scratch file at all: nothing may be read, no extreme invented.
  PTOPTABS2D(0, 0, 0, -1, 2, select({2, 9}));
  const auto sum = summary();
  const auto scr = sumscr();
  for (const auto* lines : {&sum, &scr})
    for (const auto& l : *lines) {
      EXPECT_EQ(l.find("  MINIMUM "), std::string::npos) << l;
      EXPECT_EQ(l.find("  MAXIMUM "), std::string::npos) << l;
      EXPECT_EQ(l.find("Min."), std::string::npos) << l;
      EXPECT_EQ(l.find("Max."), std::string::npos) << l;
      EXPECT_EQ(l.find("Pile"), std::string::npos) << l;
      EXPECT_EQ(l.find("x("), std::string::npos) << l;
    }
  // Headings as with piles: system headings, 4 pile-top tables (title,
  // heading, closing empty line), the laterally-loaded heading, 2 depth tables.
  EXPECT_EQ(sum.size(), 5u + 5u + 6u + 5u + 5u + 6u + 2u + 8u + 8u);
  EXPECT_EQ(sum[7], kDispHeadG);
  EXPECT_EQ(scr.size(), 4u * 4u + 2u + 5u);
  EXPECT_FALSE(exists("res.scr"));
}

TEST_F(PtopTabs, DepthTablesWithNoColumnSelected) {
  write_two_piles();
  write_depth_extremes(1, 2, select({}));
  const auto got = summary();
  const std::vector<std::string> want{
      "", "       * MINIMUM VALUES AND LOCATIONS *",
      " ", "    " " PILE " "  ", "    " "      " "  ", "    " "      " "  ", "    " "******" "  ",
      " " "       1" " " " ", "     x(FT)" " ",
      " " "       2" " " " ", "     x(FT)" " ",
      "",
      "      Min." " ", "   Pile N.  " " ",
  };
  EXPECT_EQ(got, want);
}

TEST_F(PtopTabs, GlobalDisplacementsReadRecordsOneNineAndSeventeen) {
  // Three piles: the structure-axis displacements (records 1, 9, 17) are
  // k/10; the pile-axis ones (3, 11, 19) are -k, which must not show up.
  seqio::open(RESSCR, "res.scr");
  const NodeTab t = zero_table();
  for (int k = 1; k <= 3; ++k) {
    const std::array<double, 3> g{0.1 * k, 0.1 * k, 0.1 * k}, l{-1.0 * k, -1.0 * k, -1.0 * k};
    const std::array<double, 4> r{};
    write_displacement_record(k, g);
    write_reaction_record(k, r);
    write_displacement_record(k, l);
    write_reaction_record(k, r);
    PILEDEPWR(k, 4, 2, 12.0, t);
  }
  seqio::close(RESSCR);
  ASSERT_EQ(scratch().size(), 24u);
  PTOPTAB2D(1, 1, 3, select({}));
  const auto got = summary();
  ASSERT_EQ(got.size(), 1u + 3u + 3u + 1u + 4u);
  // log10(0.1) = -1 is negative: lowered to -2, so 6 decimals.
  EXPECT_EQ(got[4], "       " "     1" "      " "   0.100000" "  " "   0.100000" "  " "   0.100000" "  " " ");
  EXPECT_EQ(got[5], "       " "     2" "      " "     0.2000" "  " "     0.2000" "  " "     0.2000" "  " " ");
  EXPECT_EQ(got[6], "       " "     3" "      " "     0.3000" "  " "     0.3000" "  " "     0.3000" "  " " ");
}

TEST_F(PtopTabs, ShortScratchFileEndsTheRunWithItsName) {
  write_two_piles();
  // Three piles claimed, two written: the third group is missing.
  try {
    PTOPTAB2D(1, 1, 3, select({}));
    FAIL() << "a missing group was read";
  } catch (const seqio::IoError& e) {
    EXPECT_NE(e.file().find("res.scr"), std::string::npos);
  }
}

// The writer's copy of the scratch file: the tables read the file once and
// print what they print from the file itself, even when the file changes
// after the first reading; a copy that lacks piles leaves the tables to the
// file, which fails as before.
TEST_F(PtopTabs, TablesFromTheWritersCopyOfTheScratchFile) {
  write_two_piles();
  const ColMask sel = select({2, 9});
  PTOPTABS2D(0, 2, 0, -1, 2, sel);
  const auto from_file = summary();
  seqio::open(SUMFILE, "summary.out");  // afresh: the first write cuts it
  {
    // PTOPTABS2D's sequence, the file spoilt after the first table.
    const ScratchImage image;
    write_system_heading(1);
    PTOPTAB2D(1, 1, 2, sel);
    std::ofstream("res.scr") << "not a scratch record\n";
    PTOPTAB2D(1, 2, 2, sel);
    write_system_heading(2);
    PTOPTAB2D(2, 1, 2, sel);
    PTOPTAB2D(2, 2, 2, sel);
    write_system_heading(3);
    PTOPTAB2D(3, 1, 2, sel);
    PTOPTAB2D(3, 2, 2, sel);
  }
  EXPECT_EQ(summary(), from_file);

  seqio::open(SUMFILE, "summary.out");
  write_two_piles();
  const ScratchImage image;
  try {
    PTOPTAB2D(1, 1, 3, select({}));  // three piles claimed, two in the copy
    FAIL() << "a missing group was read";
  } catch (const seqio::IoError& e) {
    EXPECT_NE(e.file().find("res.scr"), std::string::npos);
  }
}

// A record that cannot be read, from the copy on a team and from the file
// pile by pile: the same lines before it, the same error (file and line).
TEST_F(PtopTabs, BadRecordFailsAtTheSamePlaceFromTheCopyAndFromTheFile) {
  write_two_piles();
  auto lines = scratch();
  ASSERT_EQ(lines.size(), 16u);
  lines[8] = "     xxxxxx";  // record 1 of pile 2: no pile number
  {
    std::ofstream f("res.scr");
    for (const auto& l : lines) f << l << '\n';
  }
  std::vector<std::string> got[2];
  long line[2] = {0, 0};
  const int threads = omp_get_max_threads();
  omp_set_num_threads(4);
  for (int copy = 0; copy < 2; ++copy) {
    SCOPED_TRACE(copy ? "from the copy" : "from the file");
    seqio::open(SUMFILE, "summary.out");
    std::unique_ptr<ScratchImage> image(copy ? new ScratchImage : nullptr);
    try {
      PTOPTAB2D(1, 1, 2, select({}));
      ADD_FAILURE() << "a bad record was read";
    } catch (const seqio::IoError& e) {
      EXPECT_NE(e.file().find("res.scr"), std::string::npos);
      line[copy] = e.line();
    }
    got[copy] = summary();
  }
  omp_set_num_threads(threads);
  EXPECT_EQ(line[0], 9);
  EXPECT_EQ(line[1], 9);
  EXPECT_EQ(got[1], got[0]);
  ASSERT_FALSE(got[0].empty());
  EXPECT_EQ(got[0].back().substr(0, 13), "            1") << "pile 1's row, the last line";
}

}  // namespace
}  // namespace klova::test
