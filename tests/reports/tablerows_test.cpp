// Tests of the along-pile table row routines: column choice, headings, the
// results-report rows, the short-results listing and the per-pile extremes.
// Golden lines are written from the layouts: each piece is named where it
// comes from (blanks, a 12-character title slot, a field).
#include "reports/tablerows.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "reports/rows_fixture.hpp"
#include "reports/resscr.hpp"

namespace klova::test {
namespace {

using TableRows = ReportRows;

std::set<int> shown(const ColMask& sel) {
  std::set<int> s;
  for (int c = 1; c <= NODEQTY; ++c)
    if (sel(c) > 0) s.insert(c);
  return s;
}

std::set<int> range(int a, int b, std::set<int> less = {}) {
  std::set<int> s;
  for (int c = a; c <= b; ++c)
    if (!less.count(c)) s.insert(c);
  return s;
}

// ---------------------------------------------------------------- COLSET

struct ColsetCase {
  const char* name;
  int tabflag, irescase, axflag, iaxvar, ndim;
  std::set<int> expected;
};

TEST_F(TableRows, ColsetHidesWhatTheTableCannotShow) {
  // The current case (ILCASE 2) asks for every column but 12 (0) and 13 (-1);
  // the combination for all 29; the envelopes for a few, each with a column
  // the table never shows (26, 28) so the clearing after the copy shows.
  LCASETAB.ILCASE = 2;
  for (int c = 1; c <= NODEQTY; ++c) {
    LCASETAB.LCCOLS(2, c) = 1;
    COMBTAB.CBCOLS(2, c) = 1;
    LCASETAB.LCCOLS(1, c) = 0;  // another case: must not be read
  }
  LCASETAB.LCCOLS(2, 12) = 0;
  LCASETAB.LCCOLS(2, 13) = -1;
  for (int c : {2, 24, 26}) CAPENVS.ENVCOLC(c) = 1;
  for (int c : {9, 25, 28}) CAPENVS.ENVCOLM(c) = 1;

  const std::set<int> second{3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
  const std::set<int> axial{1, 5, 6, 7, 8, 18};
  const std::vector<ColsetCase> cases{
      {"load case, space: no ratios, rotations or hinges", 0, 0, -1, 1, 3, range(1, 23, {12, 13})},
      {"combination shows the demand/capacity ratios", 0, 3, -1, 1, 3, range(1, 25)},
      {"plane analysis hides the second direction", 0, 3, -1, 1, 2, range(1, 25, second)},
      {"user axial curve hides the axial columns", 0, 0, 5, 1, 3, range(1, 23, {1, 5, 6, 7, 8, 12, 13, 18})},
      {"no axial-load variation hides them too", 0, 0, -1, 0, 3, range(1, 23, {1, 5, 6, 7, 8, 12, 13, 18})},
      {"variation switch 2 is off: hidden", 0, 0, -1, 2, 3, range(1, 23, {1, 5, 6, 7, 8, 12, 13, 18})},
      {"variation switch -1 is off: hidden", 0, 3, -1, -1, 2, {2, 9, 12, 15, 19, 20, 22, 24, 25}},
      {"load-case envelope: its own switches, no ratio", 1, 0, -1, 1, 3, {2}},
      {"combination envelope: its own switches", 1, 4, -1, 1, 3, {9, 25}},
      {"plane combination envelope", 1, 4, -1, 1, 2, {9, 25}},
  };
  for (const auto& k : cases) {
    RUNOPTS.IRESCASE = k.irescase;
    ColMask sel;
    sel.fill(7);  // stale entries must be cleared
    COLSET(k.tabflag, k.axflag, k.iaxvar, k.ndim, sel);
    EXPECT_EQ(shown(sel), k.expected) << k.name;
    for (int c = 1; c <= NODEQTY; ++c) EXPECT_LE(sel(c), 1) << k.name << ", column " << c;
  }
}

// ---------------------------------------------------------------- ROWLABEL

ColMask select(std::set<int> cs) {
  ColMask m;
  m.fill(0);
  for (int c : cs) m(c) = 1;
  return m;
}

TEST_F(TableRows, RowlabelResultsReportHeadingsAlignWithTheRows) {
  // Columns 2 (deflection) and 9 (moment): plane titles, US with kips.
  ROWLABEL(2, ROWLAB_RESFILE, select({2, 9}));
  // 2 blanks, then each title in a 12-character slot (blank, text, blank),
  // then WREOL's blank.
  const std::vector<std::string> want{
      " ",
      "   " "     x    " "  " "  DISPL.  " "  " "  BENDING " "  ",
      "   " "          " "  " "   y-DIR  " "  " "  MOMENT  " "  ",
      "   " "    FT    " "  " "    IN    " "  " "  KIP-IN  " "  ",
      "   " "**********" "  " "**********" "  " "**********" "  ",
  };
  const auto got = results();
  EXPECT_EQ(got, want);
  // The first title ends in column 25, the second in 37.
  EXPECT_EQ(cols(got[1], 16, 25), "  DISPL.  ");
  EXPECT_EQ(cols(got[1], 28, 37), "  BENDING ");
}

TEST_F(TableRows, RowlabelSummaryKindsAndTheirUnits) {
  const ColMask sel = select({2, 9});
  // A line left open is ended by the first WREOL instead of a blank line.
  seqio::write(SUMFILE, "('OPEN',\\)");
  ROWLABEL(2, ROWLAB_SUMFILE, sel);
  ROWLABEL(2, ROWLAB_SUMPUSH, sel);
  ROWLABEL(2, ROWLAB_SUMSCR, sel);
  const std::vector<std::string> sum{
      "OPEN ",
      "    " " PILE " "  " "  DISPL.  " "  " "  BENDING " "  ",
      "    " "      " "  " "   y-DIR  " "  " "  MOMENT  " "  ",
      "    " "      " "  " "    IN    " "  " "  KIP-IN  " "  ",
      "    " "******" "  " "**********" "  " "**********" "  ",
      // pushover kind: 7 blanks, no underline
      " ",
      "        " " PILE " "  " "  DISPL.  " "  " "  BENDING " "  ",
      "        " "      " "  " "   y-DIR  " "  " "  MOMENT  " "  ",
      "        " "      " "  " "    IN    " "  " "  KIP-IN  " "  ",
  };
  EXPECT_EQ(summary(), sum);
  const auto scr = sumscr();
  ASSERT_EQ(scr.size(), 5u);
  EXPECT_EQ(scr[1], sum[1]);
  EXPECT_EQ(scr[4], sum[4]);
  // Kind 3 goes to the results report.
  ROWLABEL(2, ROWLAB_RESPUSH, sel);
  const auto res = results();
  ASSERT_EQ(res.size(), 4u);
  EXPECT_EQ(res[1], sum[6]);
}

TEST_F(TableRows, RowlabelWithNoColumnWritesTheRowHeadingsAlone) {
  ROWLABEL(2, ROWLAB_RESFILE, select({}));
  const std::vector<std::string> want{" ", "   " "     x    " "  ", "   " "          " "  ",
                                      "   " "    FT    " "  ", "   " "**********" "  "};
  EXPECT_EQ(results(), want);
}

TEST_F(TableRows, RowlabelHidesNothingItIsGiven) {
  // ROWLABEL shows exactly the selection; the space titles of column 10.
  set_units(2, 0, 3);
  ROWLABEL(3, ROWLAB_SUMFILE, select({10, 19}));
  const auto got = summary();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[1], "    " " PILE " "  " "  MOMENT  " "  " "   TOTAL  " "  ");
  EXPECT_EQ(got[2], "    " "      " "  " "   y-DIR  " "  " "  STRESS  " "  ");
  EXPECT_EQ(got[3], "    " "      " "  " "   KN- M  " "  " "  KN/ M**2" "  ");
}

// ---------------------------------------------------------------- ARRAYWR

struct StepCase {
  int n, step;
  std::vector<std::string> depths;  // the depth field (columns 2-13) of each row, in feet
};

TEST_F(TableRows, ArraywrPrintsTheHeadAndEveryStepThenTheTipOnlyOnAStep) {
  // h = 12 in: node j lies j ft below the head; FMTREAL 12 characters, 4 digits.
  const std::vector<StepCase> cases{
      {10, 3, {"      0.0000", "      3.0000", "      6.0000", "      9.0000"}},  // not the tip
      {10, 0, {"      0.0000"}},
      {10, -2, {"      0.0000"}},
      {10, 10, {"      0.0000", "      10.000"}},
      {10, 25, {"      0.0000", "      10.000"}},  // a step beyond n is n
      {4, 2, {"      0.0000", "      2.0000", "      4.0000"}},
      {0, 3, {"      0.0000"}},  // no increment: the head row only
  };
  const NodeTab t = zero_table();
  const ColMask none = select({});
  for (const auto& k : cases) {
    std::filesystem::remove("results.out");  // an opening cuts the file only at its first write
    seqio::open(RESFILE, "results.out");
    ARRAYWR(none, k.n + 4, k.step, 2, 12.0, t);
    const auto got = results();
    ASSERT_EQ(got.size(), k.depths.size()) << "n " << k.n << " step " << k.step;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i], " " + k.depths[i]) << "n " << k.n << " step " << k.step << " row " << i;
    }
  }
  // No node at all: nothing.
  std::filesystem::remove("results.out");
  seqio::open(RESFILE, "results.out");
  ARRAYWR(none, 3, 1, 2, 12.0, t);
  EXPECT_TRUE(results().empty());
}

TEST_F(TableRows, ArraywrRowOfAllColumnsIsOneLineOf361Characters) {
  NodeTab t = zero_table();
  t(4, 1) = 0.5;       // fixed form above 0.1
  t(4, 2) = 0.05;      // FMTREAL: exponent form at or below 0.1
  t(4, 9) = 12345.6;   // lb-in, printed in kip-in
  t(4, 24) = 0.75;     // a ratio: never converted
  ColMask all;
  all.fill(1);
  ARRAYWR(all, 6, 1, 2, 30.0, t);
  const auto got = results();
  ASSERT_EQ(got.size(), 3u);
  const std::string& row = got[0];
  ASSERT_EQ(row.size(), 361u);
  // Value k ends in column 25 + 12(k-1), below its title.
  EXPECT_EQ(cols(row, 14, 25), "      0.5000");
  EXPECT_EQ(cols(row, 26, 37), "  5.0000E-02");
  EXPECT_EQ(cols(row, 110, 121), "      12.346");
  EXPECT_EQ(cols(row, 290, 301), "      0.7500");
  // Row 2: depth 30 in = 2.5 ft.
  EXPECT_EQ(cols(got[1], 2, 13), "      2.5000");
}

// ---------------------------------------------------------------- COLSEL

TEST_F(TableRows, ColselListsEveryNodeUnconverted) {
  NodeTab t = zero_table();
  t(4, 2) = 1.5;
  t(5, 9) = -2.0e-60;  // below 1e-50: written as 0
  t(6, 22) = 250.0;    // lb/in: the short results are never converted
  t(6, 27) = 9.0;      // second-direction slope: off in the plane
  COLSEL(6, -1, 1, 0, 2, 6.0, t);
  const auto got = shortres();
  ASSERT_EQ(got.size(), 4u);
  // (I10,30I5): 29, then the switches of columns 1..29.
  EXPECT_EQ(got[0],
            "        29"
            "    1    1    0    0    1    1    0    0    1    0"   // 1-10
            "    0    1    0    0    1    0    0    1    1    1"   // 11-20
            "    0    1    0    0    0    1    0    1    0");       // 21-29
  // (6X,1P,30G16.8): the depth and the 13 columns that are on.
  const std::string zero = "   0.0000000    ";
  std::string row4 = "      " + zero + zero + "   1.5000000    ";  // depth, column 1, column 2
  for (int i = 0; i < 11; ++i) row4 += zero;
  EXPECT_EQ(got[1], row4);
  std::string row5 = "      " + std::string("   6.0000000    ");
  for (int i = 0; i < 13; ++i) row5 += zero;
  EXPECT_EQ(got[2], row5);
  // Row 6 (depth 12 in): the distributed load, 11th column on.
  EXPECT_EQ(cols(got[3], 7, 22), "   12.000000    ");
  EXPECT_EQ(cols(got[3], 7 + 16 * 11, 22 + 16 * 11), "   250.00000    ");
}

TEST_F(TableRows, ColselOwnSelectionFollowsItsArguments) {
  const NodeTab t = zero_table();
  // Space combination with a user axial curve: everything but 1, 5-8, 18;
  // a pile without nodes gets the switch line alone.
  COLSEL(3, 2, 1, 1, 3, 6.0, t);
  const auto got = shortres();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0],
            "        29"
            "    0    1    1    1    0    0    0    0    1    1"
            "    1    1    1    1    1    1    1    0    1    1"
            "    1    1    1    1    1    1    1    1    1");
}

// ---------------------------------------------------------------- PILEDEPWR

TEST_F(TableRows, PiledepwrWritesTheFourExtremeRecords) {
  NodeTab t = zero_table();
  // n = 3, h = 24 in (2 ft). Column 1 has its minimum twice (head and node
  // 2): the head wins. Column 9 (force type) its maximum twice: node 1 wins.
  const double c1[] = {-123.456, 5.0, -123.456, 7.0};
  const double c9[] = {1000.0, 250000.0, 250000.0, -4000.0};
  for (int j = 0; j < 4; ++j) {
    t(4 + j, 1) = c1[j];
    t(4 + j, 9) = c9[j];
  }
  seqio::open(RESSCR, "res.scr");
  PILEDEPWR(7, 7, 2, 24.0, t);
  seqio::close(RESSCR);
  const auto rec = scratch();
  ASSERT_EQ(rec.size(), 4u);
  for (const auto& r : rec) EXPECT_EQ(r.size(), 417u);
  // Record 5: minima. Pile number in columns 2-9; quantity k in the 12
  // columns ending at 25 + 14(k-1).
  EXPECT_EQ(cols(rec[0], 1, 11), "        7  ");
  EXPECT_EQ(cols(rec[0], 12, 25), "  -0.12346E+03");
  EXPECT_EQ(cols(rec[0], 124, 137), "  -0.40000E+01");  // -4000 lb-in = -4 kip-in
  EXPECT_EQ(cols(rec[0], 404, 417), "   0.00000E+00");  // quantity 29
  // Record 6: the depths of the minima, in feet, ending in the same columns.
  EXPECT_EQ(cols(rec[1], 1, 11), "     x(FT) ");
  EXPECT_EQ(cols(rec[1], 12, 25), "        0.0000");
  EXPECT_EQ(cols(rec[1], 124, 137), "        6.0000");
  // Records 7 and 8: maxima and their depths.
  EXPECT_EQ(cols(rec[2], 12, 25), "   0.70000E+01");
  EXPECT_EQ(cols(rec[2], 124, 137), "   0.25000E+03");
  EXPECT_EQ(cols(rec[3], 12, 25), "        6.0000");
  EXPECT_EQ(cols(rec[3], 124, 137), "        2.0000");
}

TEST_F(TableRows, PiledepwrSingleNodeAndNoNode) {
  NodeTab t = zero_table();
  for (int c = 1; c <= NODEQTY; ++c) t(4, c) = 0.5 * c;
  seqio::open(RESSCR, "res.scr");
  PILEDEPWR(1, 4, 2, 30.0, t);  // n = 0: the head values, depth 0
  PILEDEPWR(2, 3, 2, 30.0, t);  // no node: zeros, never stale values
  seqio::close(RESSCR);
  const auto rec = scratch();
  ASSERT_EQ(rec.size(), 8u);
  EXPECT_EQ(rec[0], rec[2]);  // minimum row = maximum row
  EXPECT_EQ(cols(rec[0], 14, 25), " 0.50000E+00");
  EXPECT_EQ(cols(rec[0], 126, 137), " 0.45000E-02");  // 4.5 lb-in in kips
  for (int k = 1; k <= NODEQTY; ++k) {
    const int last = 25 + 14 * (k - 1);
    EXPECT_EQ(cols(rec[1], last - 10, last), "     0.0000") << k;
    EXPECT_EQ(cols(rec[3], last - 10, last), "     0.0000") << k;
    EXPECT_EQ(cols(rec[4], last - 11, last), " 0.00000E+00") << k;
    EXPECT_EQ(cols(rec[6], last - 11, last), " 0.00000E+00") << k;
  }
  EXPECT_EQ(cols(rec[4], 1, 9), "        2");
}

}  // namespace
}  // namespace klova::test
