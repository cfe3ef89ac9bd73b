// Tests of the pile-top summary tables of a pushover step: golden lines
// written by hand from the layouts for three plane piles at each print
// option, the depth that travels with each along-pile extreme, ties, the
// space headings, a run without piles, and the extremes against an
// independent scan of the scratch file.
#include "reports/ptoptabp.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "reports/ptoptabs.hpp"
#include "reports/resscr.hpp"
#include "reports/rows_fixture.hpp"
#include "reports/tablerows.hpp"

namespace klova::test {
namespace {

using PtopTabP = ReportRows;

std::string B(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

ColMask select(std::initializer_list<int> cs) {
  ColMask m;
  m.fill(0);
  for (int c : cs) m(c) = 1;
  return m;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Empty files on the units for the next case.
void fresh(std::initializer_list<std::pair<int, const char*>> files) {
  for (const auto& [unit, name] : files) {
    seqio::close(unit);
    std::remove(name);
    seqio::open(unit, name);
  }
}

// Index of the first line starting with `head`; -1 when none.
int find_line_starting(const std::vector<std::string>& lines, const std::string& head) {
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].rfind(head, 0) == 0) return static_cast<int>(k);
  return -1;
}

// Three plane piles, 2 increments of h = 60 in (nodes at 0, 5 and 10 ft).
// The structure-axis records hold 9s, which no table may show. Along the
// piles (deflection, column 2; moment, column 9):
//   pile 1: 0.25, 0.1, -0.05    0, 120000, -60000
//   pile 2: 0.5, 0.75, -0.05    0, -90000, 0
//   pile 3: 0.0, 0.3, -0.2      0, 0, 120000
// so the deflection minimum is pile 3's at 10 ft (pile 1 and 2 tie at -0.05
// before it), its maximum pile 2's at 5 ft; the moment minimum pile 2's at
// 5 ft and its maximum pile 1's at 5 ft, pile 3 reaching the same 120000 at
// 10 ft later (a tie keeps pile 1 and its depth).
void write_three_piles() {
  seqio::open(RESSCR, "res.scr");
  struct Pile {
    std::array<double, 3> ldisp;
    std::array<double, 4> lreact;
    std::array<double, 3> defl, moment;
  };
  const std::array<Pile, 3> piles{{
      {{0.4, 0.3, 0.002},
       {11000.0, 2000.0, 240000.0, 15000.0},
       {0.25, 0.1, -0.05},
       {0.0, 120000.0, -60000.0}},
      {{0.6, 0.3, 0.001}, {13000.0, 2000.0, 100000.0, 18000.0}, {0.5, 0.75, -0.05}, {0.0, -90000.0, 0.0}},
      {{0.5, -0.4, 0.003}, {12000.0, -1000.0, 100000.0, 18000.0}, {0.0, 0.3, -0.2}, {0.0, 0.0, 120000.0}},
  }};
  const std::array<double, 3> g9{9.0, 9.0, 9.0};
  const std::array<double, 4> r9{99000.0, 99000.0, 99000.0, 99000.0};
  for (int p = 1; p <= 3; ++p) {
    const Pile& d = piles[p - 1];
    write_displacement_record(p, g9);
    write_reaction_record(p, r9);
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

void four_tables(int npile, const ColMask& sel, int iprint) {
  for (const auto& [sys, qty] : {std::pair{2, 1}, {2, 2}, {3, 1}, {3, 2}})
    PTOPTABP2D(sys, qty, 0, npile, 0, -1, 2, sel, iprint);
}

// Headings and extreme lines of the four tables, by hand from the layouts.
const std::vector<std::string> kDispHead{"", B(7) + "* PILE TOP DISPLACEMENTS, LOCAL *", "",
                                         B(6) + " PILE GROUP  DISP. x,IN   DISP. y,IN   ROT. z,RAD"};
const std::vector<std::string> kReactHead{
    "", B(7) + "* PILE TOP REACTIONS, LOCAL *", "",
    B(6) + " PILE GROUP   AXIAL,KIP   LAT. y,KIP   MOM z,KIP-IN  STRESS,KIP/IN**2"};
// (7X,'  MINIMUM ',\), 2 blanks, per value 11 columns with 4 digits and 2
// blanks, WREOL's blank; positions (7X,'  Pile G. ',2X,6(I6,7X),I8).
const std::string kG = B(7) + "  Pile G. " + B(2);
const std::vector<std::string> kDispExt{
    B(7) + "  MINIMUM " + B(2) + "     0.4000" + B(2) + "    -0.4000" + B(2) + " 1.0000E-03" + B(2) + " ",
    kG + "     1" + B(7) + "     3" + B(7) + "     2",
    B(7) + "  MAXIMUM " + B(2) + "     0.6000" + B(2) + "     0.3000" + B(2) + " 3.0000E-03" + B(2) + " ",
    kG + "     2" + B(7) + "     1" + B(7) + "     3"};
const std::vector<std::string> kReactExt{B(7) + "  MINIMUM " + B(2) + "     11.000" + B(2) + "    -1.0000" +
                                             B(2) + "     100.00" + B(2) + "     15.000" + B(2) + " ",
                                         kG + "     1" + B(7) + "     3" + B(7) + "     2" + B(7) + "     1",
                                         B(7) + "  MAXIMUM " + B(2) + "     13.000" + B(2) + "     2.0000" +
                                             B(2) + "     240.00" + B(2) + "     18.000" + B(2) + " ",
                                         kG + "     2" + B(7) + "     1" + B(7) + "     1" + B(7) + "     2"};
// ROWLABEL's pushover headings of columns 2 and 9: the line ending, three
// title lines after 7 blanks, no underline.
const std::vector<std::string> kDepthHeads{
    " ",
    B(8) +
        " PILE "
        "  "
        "  DISPL.  "
        "  "
        "  BENDING "
        "  ",
    B(8) +
        "      "
        "  "
        "   y-DIR  "
        "  "
        "  MOMENT  "
        "  ",
    B(8) +
        "      "
        "  "
        "    IN    "
        "  "
        "  KIP-IN  "
        "  ",
};
// (10X,'Min.',\) with 12-column values; (7X,'Pile N.  ',\) with I6 and 6
// blanks per column; (9X,A5,\) with the depths of those piles' extremes.
const std::vector<std::string> kMinLines{B(10) + "Min." + "     -0.2000" + "     -90.000" + " ",
                                         B(7) + "Pile N.  " + "     3" + B(6) + "     2" + B(6) + " ",
                                         B(9) + "x(FT)" + "      10.000" + "      5.0000" + " "};
const std::vector<std::string> kMaxLines{B(10) + "Max." + "      0.7500" + "      120.00" + " ",
                                         B(7) + "Pile N.  " + "     2" + B(6) + "     1" + B(6) + " ",
                                         B(9) + "x(FT)" + "      5.0000" + "      5.0000" + " "};

TEST_F(PtopTabP, PrintOptionsChooseTheResultsReportLines) {
  const std::vector<std::string> sumwant =
      concat({kDispHead, kDispExt, kReactHead, kReactExt, kDepthHeads, kMinLines, kMaxLines});
  struct Case {
    int iprint;
    std::vector<std::string> res;  // what the results report receives
  };
  const std::vector<Case> cases{
      {0, {}},
      {1, concat({kDispHead, kReactHead})},  // titles and headings, no extreme line
      {2, sumwant},
      {3, sumwant},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("IPRINT " + std::to_string(c.iprint));
    fresh({{RESFILE, "results.out"}, {SUMFILE, "summary.out"}, {SUMSCR, "summary.scr"}});
    write_three_piles();
    four_tables(3, select({2, 9}), c.iprint);
    EXPECT_EQ(summary(), sumwant);
    EXPECT_EQ(results(), c.res);
    EXPECT_TRUE(sumscr().empty());
  }
}

TEST_F(PtopTabP, NoPilesPrintsTitlesAndHeadingsOnly) {
  // No scratch file to read: no extreme at "pile 1", no depth label.
  four_tables(0, select({2, 9}), 2);
  EXPECT_EQ(summary(), concat({kDispHead, kReactHead, kDepthHeads}));
  EXPECT_EQ(results(), concat({kDispHead, kReactHead, kDepthHeads}));
  EXPECT_FALSE(exists("res.scr"));
}

TEST_F(PtopTabP, SpaceHeadingsAndExtremeLines) {
  set_units(2, 0, 3);
  seqio::open(RESSCR, "res.scr");
  const NodeTab t = zero_table();
  for (int p = 1; p <= 2; ++p) {
    const std::array<double, 6> g{9, 9, 9, 9, 9, 9};
    const std::array<double, 7> r{99, 99, 99, 99, 99, 99, 99};
    const std::array<double, 6> ld{0.5 * p, -0.5 * p, 2.0, 3.0, 4.0, 5.0};
    const std::array<double, 7> lr{10.0 * p, 20.0, 30.0, 40.0, 50.0, 60.0 * (3 - p), 7.0};
    write_displacement_record(p, g);
    write_reaction_record(p, r);
    write_displacement_record(p, ld);
    write_reaction_record(p, lr);
    PILEDEPWR(p, 4, 3, 1.0, t);
  }
  seqio::close(RESSCR);
  PTOPTABP(2, 1, 0, 2, 0, -1, 3, select({}), 2);
  PTOPTABP(2, 2, 0, 2, 0, -1, 3, select({}), 2);
  // (5X,'  MINIMUM  ',\) with 13-column values; (5X,'  Pile N. ',4X,6(I6,7X),I7).
  const std::string N = B(5) + "  Pile N. " + B(4);
  const std::vector<std::string> want{
      "",
      B(7) + "* PILE TOP DISPLACEMENTS, LOCAL *",
      B(5) + B(13) + " DISP. x, M   DISP. y, M   DISP. z, M   ROT. x,RAD   ROT. y,RAD   ROT. z,RAD",
      B(5) + "  MINIMUM  " + "       0.5000" + "      -1.0000" + "       2.0000" + "       3.0000" +
          "       4.0000" + "       5.0000" + " ",
      N + "     1" + B(7) + "     2" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1",
      B(5) + "  MAXIMUM  " + "       1.0000" + "      -0.5000" + "       2.0000" + "       3.0000" +
          "       4.0000" + "       5.0000" + " ",
      N + "     2" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1",
      "",
      B(7) + "* PILE TOP REACTIONS, LOCAL *",
      B(5) + B(12) + "  AXIAL, KN    LAT. y, KN   LAT. z, KN  MOM x, KN- M MOM y, KN- M MOM z, KN- M",
      B(5) + "  MINIMUM  " + "       10.000" + "       20.000" + "       30.000" + "       40.000" +
          "       50.000" + "       60.000" + " ",
      N + "     1" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1" + B(7) + "     2",
      B(5) + "  MAXIMUM  " + "       20.000" + "       20.000" + "       30.000" + "       40.000" +
          "       50.000" + "       120.00" + " ",
      N + "     2" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1" + B(7) + "     1",
  };
  EXPECT_EQ(summary(), want);
  EXPECT_EQ(results(), want);
}

TEST(MinMaxLocP, CompanionsFollowTheirOwnExtremeAndTiesKeepTheFirst) {
  // Column 1: the minimum moves at pile 2, the maximum at pile 3; column 2:
  // pile 3 ties pile 1's maximum and must not take its companion.
  ExtPos pmin, pmax;
  ExtVals vmin, vmax, cmin, cmax, v, c;
  struct Pile {
    double v1, v2, c1, c2;
  };
  const Pile piles[] = {{1.0, 5.0, 10.0, 11.0}, {-2.0, 4.0, 20.0, 21.0}, {3.0, 5.0, 30.0, 31.0}};
  for (int k = 1; k <= 3; ++k) {
    v(1) = piles[k - 1].v1;
    v(2) = piles[k - 1].v2;
    c(1) = piles[k - 1].c1;
    c(2) = piles[k - 1].c2;
    MINMAXLOCP(k, 2, pmin, pmax, v, vmin, vmax, c, cmin, cmax);
  }
  EXPECT_EQ(vmin(1), -2.0);
  EXPECT_EQ(pmin(1), 2);
  EXPECT_EQ(cmin(1), 20.0);
  EXPECT_EQ(vmax(1), 3.0);
  EXPECT_EQ(pmax(1), 3);
  EXPECT_EQ(cmax(1), 30.0);
  EXPECT_EQ(vmin(2), 4.0);
  EXPECT_EQ(pmin(2), 2);
  EXPECT_EQ(cmin(2), 21.0);
  EXPECT_EQ(vmax(2), 5.0);
  EXPECT_EQ(pmax(2), 1);
  EXPECT_EQ(cmax(2), 11.0);
}

// Values of a line after its first `skip` characters, as numbers.
std::vector<double> numbers(const std::string& line, std::size_t skip) {
  std::istringstream in(line.substr(skip));
  std::vector<double> v;
  double x = 0.0;
  while (in >> x) v.push_back(x);
  return v;
}

TEST_F(PtopTabP, ExtremesAgreeWithAnIndependentScanOfTheScratchFile) {
  // Random values over 7 piles of 3 increments; the scratch file is read
  // back here with the record readers, and the extremes found with plain
  // loops must be what the tables print: value, pile and depth.
  std::mt19937 rng(27);
  std::uniform_real_distribution<double> u(-5.0, 5.0);
  const int np = 7;
  seqio::open(RESSCR, "res.scr");
  for (int p = 1; p <= np; ++p) {
    std::array<double, 3> d{u(rng), u(rng), u(rng)};
    std::array<double, 4> r{1000 * u(rng), 1000 * u(rng), 1000 * u(rng), 1000 * u(rng)};
    write_displacement_record(p, d);
    write_reaction_record(p, r);
    write_displacement_record(p, d);
    write_reaction_record(p, r);
    NodeTab t = zero_table();
    for (int row = 4; row <= 7; ++row) {
      t(row, 2) = u(rng);
      t(row, 9) = 10000 * u(rng);
    }
    PILEDEPWR(p, 7, 2, 36.0, t);
  }
  seqio::close(RESSCR);

  // The independent scan: per column the first pile reaching the extreme.
  struct Ext {
    double lo = 0, hi = 0, dlo = 0, dhi = 0;
    int plo = 0, phi = 0;
  };
  std::array<Ext, 2> ext{};  // columns 2 and 9 of records 5 and 6
  std::array<Ext, 2> extmax{};
  open_run_file(RESSCR);
  for (int p = 1; p <= np; ++p) {
    int pile = 0;
    std::array<double, 4> buf{};
    read_pile_top_record_2d(RESSCR, pile, std::span<double>(buf.data(), 3));
    skip_result_record(RESSCR);
    skip_result_record(RESSCR);
    skip_result_record(RESSCR);
    FArray<double, E1<NODEQTY>> v, d, vx, dx;
    FStr<5> lab;
    read_depth_value_record(RESSCR, pile, v);
    read_depth_axis_record(RESSCR, lab, d);
    read_depth_value_record(RESSCR, pile, vx);
    read_depth_axis_record(RESSCR, lab, dx);
    const int cols[2] = {2, 9};
    for (int k = 0; k < 2; ++k) {
      const int c = cols[k];
      if (p == 1 || v(c) < ext[k].lo) ext[k] = {v(c), 0, d(c), 0, p, 0};
      if (p == 1 || vx(c) > extmax[k].hi) extmax[k] = {0, vx(c), 0, dx(c), 0, p};
    }
  }
  seqio::close(RESSCR);

  four_tables(np, select({2, 9}), 0);
  const auto sum = summary();
  const int minline = find_line_starting(sum, B(10) + "Min.");
  const int maxline = find_line_starting(sum, B(10) + "Max.");
  ASSERT_GE(minline, 0);
  ASSERT_GE(maxline, 0);
  const auto vmin = numbers(sum[minline], 14), pmin = numbers(sum[minline + 1], 16),
             dmin = numbers(sum[minline + 2], 14);
  const auto vmax = numbers(sum[maxline], 14), pmax = numbers(sum[maxline + 1], 16),
             dmax = numbers(sum[maxline + 2], 14);
  ASSERT_EQ(vmin.size(), 2u);
  ASSERT_EQ(pmax.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    // 4 significant digits printed from values read with 5.
    EXPECT_NEAR(vmin[k], ext[k].lo, 1e-3 * std::abs(ext[k].lo) + 1e-12);
    EXPECT_EQ(static_cast<int>(pmin[k]), ext[k].plo);
    EXPECT_NEAR(dmin[k], ext[k].dlo, 1e-3 * std::abs(ext[k].dlo) + 1e-12);
    EXPECT_NEAR(vmax[k], extmax[k].hi, 1e-3 * std::abs(extmax[k].hi) + 1e-12);
    EXPECT_EQ(static_cast<int>(pmax[k]), extmax[k].phi);
    EXPECT_NEAR(dmax[k], extmax[k].dhi, 1e-3 * std::abs(extmax[k].dhi) + 1e-12);
    EXPECT_LE(vmin[k], vmax[k]);
  }
}

TEST_F(PtopTabP, PileTopExtremeLinesEqualThoseOfTheLoadCaseTables) {
  write_three_piles();
  for (int qty : {1, 2}) PTOPTAB2D(2, qty, 3, select({}));
  const auto loadcase = summary();
  fresh({{SUMFILE, "summary.out"}});
  for (int qty : {1, 2}) PTOPTABP2D(2, qty, 0, 3, 0, -1, 2, select({}), 0);
  const auto push = summary();
  auto extreme_lines = [](const std::vector<std::string>& lines) {
    std::vector<std::string> v;
    for (const auto& l : lines)
      if (l.find("MINIMUM") != std::string::npos || l.find("MAXIMUM") != std::string::npos ||
          l.find("Pile G.") != std::string::npos)
        v.push_back(l);
    return v;
  };
  EXPECT_EQ(extreme_lines(push).size(), 8u);
  EXPECT_EQ(extreme_lines(push), extreme_lines(loadcase));
}

}  // namespace
}  // namespace klova::test
