// Tests of the result scratch file: record layouts written by hand from the
// formats, a write/read round trip to the printed digits, the group-of-eight
// positions the tables rely on, and refused records.
#include "reports/resscr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "reports/rows_fixture.hpp"
#include "reports/ptoptabs.hpp"
#include "reports/tablerows.hpp"

namespace klova::test {
namespace {

using ResScr = ReportRows;

// |got - want| within half a unit of the printed digits: 5 significant
// digits for G12.5 (fixed form) and E12.5, so 5e-5 relative at worst.
void expect_digits(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 5.0e-5 * std::fabs(want) + 1e-300) << what;
}

TEST_F(ResScr, PileTopRecordsPlaneLayout) {
  seqio::open(RESSCR, "res.scr");
  // Values whose G12.5 fields the reference table lists.
  const std::array<double, 3> disp{0.5, -123.456, 0.05};
  write_displacement_record(12, disp);
  // Forces in lb, printed in kips: 12, -3.5, 1e10, 5.
  const std::array<double, 4> react{12000.0, -3500.0, 1.0e13, 5000.0};
  write_reaction_record(12, react);
  seqio::close(RESSCR);
  const auto rec = scratch();
  ASSERT_EQ(rec.size(), 2u);
  // (5X,I6,6X,1P,6(G12.5,2X)): the record ends with the last value's field.
  EXPECT_EQ(rec[0], "     " "    12" "      " " 0.50000    " "  " " -123.46    " "  " " 5.00000E-02");
  EXPECT_EQ(rec[1], "     " "    12" "      " "  12.000    " "  " " -3.5000    " "  " " 1.00000E+10" "  "
                    "  5.0000    ");
}

TEST_F(ResScr, PileTopRecordsSpaceLayout) {
  seqio::open(RESSCR, "res.scr");
  const std::array<double, 6> disp{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  write_displacement_record(1, disp);
  const std::array<double, 7> react{1000.0, 2000.0, 3000.0, 4000.0, 5000.0, 6000.0, 2500.0};
  write_reaction_record(1, react);
  seqio::close(RESSCR);
  const auto rec = scratch();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].size(), 99u);
  EXPECT_EQ(cols(rec[0], 88, 99), "  6.0000    ");
  // 3(G12.5,2X),3(G12.5,2X),G12.5: the stress in columns 102-113.
  ASSERT_EQ(rec[1].size(), 113u);
  EXPECT_EQ(cols(rec[1], 100, 113), "    2.5000    ");
  // The space reading layout takes 14-column fields from column 16.
  seqio::open(RESSCR, "res.scr");
  int pile = 0;
  std::array<double, 7> v{};
  read_pile_top_record(RESSCR, pile, std::span<double>(v.data(), 6));
  EXPECT_EQ(pile, 1);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(v[i], disp[i]);
  read_pile_top_record(RESSCR, pile, v);
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(v[i], react[i] / 1000.0) << i;
  seqio::close(RESSCR);
}

// A node table whose columns span many magnitudes and signs, with repeated
// values so that ties occur.
NodeTab varied_table(std::mt19937& gen, int n) {
  std::uniform_real_distribution<double> mant(-9.99, 9.99);
  std::uniform_int_distribution<int> expo(-8, 8);
  std::uniform_int_distribution<int> tie(0, 4);
  NodeTab t = zero_table();
  for (int c = 1; c <= NODEQTY; ++c)
    for (int r = 4; r <= n + 4; ++r)
      t(r, c) = (r > 4 && tie(gen) == 0) ? t(r - 1, c) : mant(gen) * std::pow(10.0, expo(gen));
  return t;
}

TEST_F(ResScr, RoundTripRecoversEveryValueToThePrintedDigits) {
  // Three piles of 8, 0 and 13 increments; h differs per pile. Every value is
  // written and read back through the routines the writer and the tables use;
  // the extremes are checked against a brute-force search over the nodes.
  std::mt19937 gen(20240611);
  std::uniform_real_distribution<double> any(-5.0e4, 5.0e4);
  const std::array<int, 3> nincr{8, 0, 13};
  const std::array<double, 3> h{7.5, 30.0, 13.0};
  std::vector<NodeTab> tabs;
  std::vector<std::array<double, 14>> tops;  // 3 + 4 + 3 + 4 values
  seqio::open(RESSCR, "res.scr");
  for (int p = 1; p <= 3; ++p) {
    std::array<double, 14> v{};
    for (double& x : v) x = any(gen) * std::pow(10.0, static_cast<int>(any(gen)) % 7);
    tops.push_back(v);
    tabs.push_back(varied_table(gen, nincr[p - 1]));
    write_displacement_record(p, std::span<const double>(v.data(), 3));
    write_reaction_record(p, std::span<const double>(v.data() + 3, 4));
    write_displacement_record(p, std::span<const double>(v.data() + 7, 3));
    write_reaction_record(p, std::span<const double>(v.data() + 10, 4));
    PILEDEPWR(p, nincr[p - 1] + 4, 2, h[p - 1], tabs.back());
  }
  seqio::close(RESSCR);

  // Three piles leave 24 records; the global displacements are records 1, 9, 17.
  const auto rec = scratch();
  ASSERT_EQ(rec.size(), 24u);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(cols(rec[8 * (p - 1)], 6, 11), "     " + std::to_string(p));

  seqio::open(RESSCR, "res.scr");
  for (int p = 1; p <= 3; ++p) {
    const std::string at = "pile " + std::to_string(p);
    const auto& v = tops[p - 1];
    int pile = 0;
    std::array<double, 4> got{};
    const std::array<int, 4> nval{3, 4, 3, 4};
    int off = 0;
    for (int r = 0; r < 4; ++r) {
      read_pile_top_record_2d(RESSCR, pile, std::span<double>(got.data(), nval[r]));
      EXPECT_EQ(pile, p) << at;
      for (int i = 0; i < nval[r]; ++i) {
        const double want = (r % 2 == 1) ? v[off + i] / 1000.0 : v[off + i];  // reactions in kips
        expect_digits(got[i], want, at + ", record " + std::to_string(r + 1) + ", value " + std::to_string(i + 1));
      }
      off += nval[r];
    }
    // Records 5 to 8 against the extremes found by a search over the nodes.
    const NodeTab& t = tabs[p - 1];
    const int n = nincr[p - 1];
    ExtVals vmin, vmax, dmin, dmax;
    FStr<5> label;
    read_depth_value_record(RESSCR, pile, vmin);
    EXPECT_EQ(pile, p);
    read_depth_axis_record(RESSCR, label, dmin);
    EXPECT_EQ(label.view(), "x(FT)");
    read_depth_value_record(RESSCR, pile, vmax);
    read_depth_axis_record(RESSCR, label, dmax);
    for (int c = 1; c <= NODEQTY; ++c) {
      std::vector<double> col;
      for (int r = 4; r <= n + 4; ++r) col.push_back(t(r, c));
      const auto lo = std::min_element(col.begin(), col.end());  // first of equal minima
      const auto hi = std::max_element(col.begin(), col.end());  // first of equal maxima
      const double scale = (c >= 9 && c <= 23) ? 1.0 / 1000.0 : 1.0;
      const std::string what = at + ", column " + std::to_string(c);
      expect_digits(vmin(c), *lo * scale, what + " minimum");
      expect_digits(vmax(c), *hi * scale, what + " maximum");
      EXPECT_NEAR(dmin(c), (lo - col.begin()) * h[p - 1] / 12.0, 0.5e-4) << what;
      EXPECT_NEAR(dmax(c), (hi - col.begin()) * h[p - 1] / 12.0, 0.5e-4) << what;
      EXPECT_LE(vmin(c), vmax(c)) << what;
    }
  }
  EXPECT_TRUE(seqio::at_eof(RESSCR));
  seqio::close(RESSCR);
}

TEST_F(ResScr, ReadersSkipByCountingGroupsOfEight) {
  // The table of pile-axis reactions reads record 4 of each group: with two
  // piles, records 4 and 12; every other record is skipped line by line.
  seqio::open(RESSCR, "res.scr");
  const NodeTab t = zero_table();
  for (int p = 1; p <= 2; ++p) {
    const std::array<double, 4> a{1.0 * p, 2.0 * p, 3.0 * p};
    const std::array<double, 4> b{1000.0 * p, 0.0, 0.0, 0.0};
    write_displacement_record(p, std::span<const double>(a.data(), 3));
    write_reaction_record(p, b);
    write_displacement_record(p, std::span<const double>(a.data(), 3));
    const std::array<double, 4> local{-7000.0 * p, 0.0, 0.0, 11000.0};
    write_reaction_record(p, local);
    PILEDEPWR(p, 5, 2, 12.0, t);
  }
  seqio::close(RESSCR);
  seqio::open(RESSCR, "res.scr");
  for (int p = 1; p <= 2; ++p)
    for (int rec = 1; rec <= RESSCR_RECS; ++rec) {
      if (rec != 4) {
        skip_result_record(RESSCR);
        continue;
      }
      int pile = 0;
      std::array<double, 4> v{};
      read_pile_top_record_2d(RESSCR, pile, v);
      EXPECT_EQ(pile, p);
      EXPECT_DOUBLE_EQ(v[0], -7.0 * p);
      EXPECT_DOUBLE_EQ(v[3], 11.0);
    }
  EXPECT_TRUE(seqio::at_eof(RESSCR));
  seqio::close(RESSCR);
}

TEST_F(ResScr, ReadersTakeEveryFormTheFieldsCanHave) {
  // A three-digit exponent drops its letter; an all-blank field is zero.
  write_file("res.scr",
             "     " "     3" "      " " 1.00000-100" "  " "-2.50000+120" "  " "            " "\n");
  seqio::open(RESSCR, "res.scr");
  int pile = 0;
  std::array<double, 3> v{9.0, 9.0, 9.0};
  read_pile_top_record_2d(RESSCR, pile, v);
  EXPECT_EQ(pile, 3);
  EXPECT_DOUBLE_EQ(v[0], 1.0e-100);
  EXPECT_DOUBLE_EQ(v[1], -2.5e120);
  EXPECT_EQ(v[2], 0.0);
  seqio::close(RESSCR);
}

TEST_F(ResScr, MalformedOrMissingRecordsAreRefusedWithTheirLine) {
  // Line 2 holds a word where the second value belongs.
  write_file("res.scr",
             "     " "     1" "      " " 0.50000    " "  " " 0.25000    " "  " " 0.10000    " "\n"
             "     " "     1" "      " " 0.50000    " "  " "    oops    " "  " " 0.10000    " "\n");
  seqio::open(RESSCR, "res.scr");
  int pile = 0;
  std::array<double, 3> v{};
  read_pile_top_record_2d(RESSCR, pile, v);
  try {
    read_pile_top_record_2d(RESSCR, pile, v);
    FAIL() << "a word in a numeric field was read";
  } catch (const seqio::IoError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.col(), 32);
    EXPECT_NE(e.expected().find("a real number"), std::string::npos);
    EXPECT_EQ(e.found(), "oops");
    EXPECT_NE(std::string(e.file()).find("res.scr"), std::string::npos);
  }
  // The file ends before the group does.
  EXPECT_THROW(skip_result_record(RESSCR), seqio::IoError);
  seqio::close(RESSCR);
  // A pile number that is not an integer.
  write_file("res.scr", "      1.5  \n");
  seqio::open(RESSCR, "res.scr");
  ExtVals d;
  EXPECT_THROW(read_depth_value_record(RESSCR, pile, d), seqio::IoError);
  seqio::close(RESSCR);
}

}  // namespace
}  // namespace klova::test
