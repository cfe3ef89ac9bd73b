// capstfout_test.cpp - the stiffness report of a force-driven estimation
// from hand-written point records. Golden lines from the layouts: Iw right
// in w columns, values by the real rule (2.0 with 5 digits in 14 columns
// is F14.5, "       2.00000"), WREOL adds one blank.
#include "capstiff/capstfout.hpp"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "capstiff_fixture.hpp"
#include "model/estctrl.hpp"

namespace klova::test {
namespace {

using CapstfoutTest = CapstiffTest;

// Point records: per degree of freedom, per level, the flexibility column.
void records(const std::vector<std::vector<std::vector<double>>>& cols) {
  std::ostringstream o;
  for (const auto& dof : cols)
    for (std::size_t p = 0; p < dof.size(); ++p) {
      o << "     " << p + 1;
      for (double v : dof[p]) o << "  " << v;
      o << "\n";
    }
  write_file("cappts.scr", o.str());
}

FArray<double, E1<25>> levels(std::vector<double> v) {
  FArray<double, E1<25>> L;
  for (std::size_t k = 0; k < v.size(); ++k) L(static_cast<int>(k + 1)) = v[k];
  return L;
}

std::string f14(const std::string& v) {  // a value of 14 columns and its 4 blanks
  return blanks(14 - static_cast<int>(v.size())) + v + blanks(4);
}
std::string f18(const std::string& v) {
  return blanks(18 - static_cast<int>(v.size())) + v + blanks(4);
}

TEST_F(CapstfoutTest, AReportSwitchOtherThanOneWritesNothing) {
  records({{{1.0}}});
  for (int sw : {0, 2}) {
    CAPSTFOUT(sw, 0, 1, 3, 6, levels({1.0}));
    for (const char* f : {"results.out", "summary.out", "short.out", "runtime.log"})
      EXPECT_TRUE(lines(f).empty());
    for (int u : {RESFILE, SUMFILE, RUNLOG, SHORTRES}) open_run_file(u);
  }
}

// Plane, full matrix, pounds, DOF 2 not estimated (its unit vector): every
// line of the results report and the short results.
TEST_F(CapstfoutTest, PlaneFullReportWithANotEstimatedComponent) {
  records({{{0.5, 0.0, 0.0}}, {{0.0, 1.0, 0.0}}, {{0.0, 0.0, 0.25}}});
  CAPSTFOUT(1, 0, 1, 3, 6, levels({0.5}));
  const std::string head =
      blanks(5) + " DOF " + blanks(4) + "        1" + blanks(9) + "        2" + blanks(9) + "        3";
  const std::string row1 =
      blanks(9) + "1" + blanks(4) + f14("2.00000") + f14("0.00000") + f14("0.00000") + " ";
  const std::string row2 =
      blanks(9) + "2" + blanks(4) + f14("0.00000") + f14("1.00000") + f14("0.00000") + " ";
  const std::string row3 =
      blanks(9) + "3" + blanks(4) + f14("0.00000") + f14("0.00000") + f14("4.00000") + " ";
  const Lines warning{
      "", "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K22  ",
      "     WERE NOT ESTIMATED SINCE THERE WAS NO CONVERGENCE ON PILE CAP OR APPLIED FORCE AT CAP IS ZERO",
      "     VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)", ""};
  Lines want{"",
             "",
             "     * PILE CAP STIFFNESS ESTIMATION *",
             "",
             "    UNITS",
             head,
             blanks(9) + "1" + blanks(8) + "LBS/IN" + blanks(12) + "LBS/IN" + blanks(13) + "LBS/RAD",
             blanks(9) + "2" + blanks(8) + "LBS/IN" + blanks(12) + "LBS/IN" + blanks(13) + "LBS/RAD",
             blanks(9) + "3" + blanks(10) + "LBS" + blanks(15) + "LBS" + blanks(11) + "LBS-IN/RAD",
             "",
             "       N:    1  FACTOR :    0.5000",
             head,
             row1,
             row2,
             row3};
  want.insert(want.end(), warning.begin(), warning.end());
  EXPECT_EQ(lines("results.out"), want);
  EXPECT_EQ(lines("summary.out"), want);
  EXPECT_EQ(
      lines("short.out"),
      (Lines{"     * PILE CAP STIFFNESS ESTIMATION *", "       N:    1  FACTOR :    0.5000",
             blanks(14) + f18("2.00000000") + f18("1.00000000") + f18("4.00000000") + " ",
             blanks(9) + "1" + blanks(4) + f18("2.00000000") + f18("0.00000000") + f18("0.00000000") + " ",
             blanks(9) + "2" + blanks(4) + f18("0.00000000") + f18("1.00000000") + f18("0.00000000") + " ",
             blanks(9) + "3" + blanks(4) + f18("0.00000000") + f18("0.00000000") + f18("4.00000000") + " "}));
  EXPECT_EQ(lines("runtime.log"), (Lines{"     * PILE CAP STIFFNESS ESTIMATION *"}));
}

// Level p reads the p-th record of each degree of freedom's group; two
// components not estimated (a driven value of exactly 1.0 counts as one)
// are listed as K11, K33.
TEST_F(CapstfoutTest, LevelsReadTheirOwnRecordsAndListEveryMissingComponent) {
  records({{{1.0, 0.0, 0.0}, {0.25, 0.0, 0.0}},
           {{0.0, 0.5, 0.0}, {0.0, 0.125, 0.0}},
           {{0.0, 0.0, 1.0}, {0.0, 0.0, 0.0625}}});
  CAPSTFOUT(1, 1, 2, 3, 6, levels({1.0, 2.0}));
  const Lines r = lines("results.out");
  const std::string diag_head = blanks(20) + "K11" + blanks(15) + "K22" + blanks(15) + "K33";
  EXPECT_EQ(r[5], diag_head);
  EXPECT_EQ(r[6], blanks(18) + "LBS/IN" + blanks(12) + "LBS/IN" + blanks(10) + "LBS-IN/RAD");
  EXPECT_EQ(Lines(r.begin() + 7, r.begin() + 11),
            (Lines{"", "       N:    1  FACTOR :    1.0000", diag_head,
                   blanks(24) + f14("1.00000") + f14("2.00000") + f14("1.00000") + " "}));
  EXPECT_EQ(r[12], "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K11, K33  ");
  EXPECT_EQ(Lines(r.begin() + 16, r.begin() + 20),
            (Lines{"", "       N:    2  FACTOR :    2.0000", diag_head,
                   blanks(24) + f14("4.00000") + f14("8.00000") + f14("16.0000") + " "}));
  EXPECT_EQ(r.size(), 20u) << "level 2 estimated everything: no warning";
}

// Kips: a not-estimated term prints 1.0 on the reports; SHORTRES has
// 1000.0 in the three-column layout (scaled before its block) and 1.0 in
// the six-column layout (block before the scaling).
TEST_F(CapstfoutTest, KipsScaleTheNotEstimatedTermAroundTheShortBlock) {
  units(Units::Kips);
  records({{{5.0e-4, 0, 0}}, {{0, 1.0, 0}}, {{0, 0, 2.5e-4}}});
  CAPSTFOUT(1, 0, 1, 3, 6, levels({1.0}));
  const Lines r = lines("results.out");
  EXPECT_EQ(r[12], blanks(9) + "1" + blanks(4) + f14("2.00000") + f14("0.00000") + f14("0.00000") + " ");
  EXPECT_EQ(r[13], blanks(9) + "2" + blanks(4) + f14("0.00000") + f14("1.00000") + f14("0.00000") + " ");
  EXPECT_EQ(r[6], blanks(9) + "1" + blanks(8) + "KIP/IN" + blanks(12) + "KIP/IN" + blanks(13) + "KIP/RAD");
  EXPECT_EQ(lines("short.out")[2],
            blanks(14) + f18("2000.00000") + f18("1000.00000") + f18("4000.00000") + " ");

  for (const char* f : {"results.out", "summary.out", "short.out", "runtime.log"}) std::filesystem::remove(f);
  for (int u : {RESFILE, SUMFILE, RUNLOG, SHORTRES}) open_run_file(u);
  std::vector<std::vector<std::vector<double>>> cols;
  for (int d = 1; d <= 6; ++d) {
    std::vector<double> c(6, 0.0);
    c[static_cast<std::size_t>(d - 1)] = d == 5 ? 1.0 : 5.0e-4;
    cols.push_back({c});
  }
  records(cols);
  CAPSTFOUT(1, 0, 1, 6, 6, levels({1.0}));
  const Lines sh = lines("short.out");
  ASSERT_GE(sh.size(), 3u);
  std::istringstream diag(sh[2]);
  std::vector<double> d((std::istream_iterator<double>(diag)), std::istream_iterator<double>());
  EXPECT_EQ(d, (std::vector<double>{2000, 2000, 2000, 2000, 1.0, 2000}));
  const Lines r6 = lines("results.out");
  // Row 5 of the table: 2 blanks, 5 in 5 columns, six values in 15 columns.
  const auto row5 =
      std::find_if(r6.rbegin(), r6.rend(), [](const std::string& l) { return l.rfind("      5", 0) == 0; });
  ASSERT_NE(row5, r6.rend());
  const std::string z = blanks(8) + "0.00000";
  EXPECT_EQ(*row5, blanks(6) + "5" + z + z + z + z + blanks(8) + "1.00000" + z + " ");
}

// The diagonal switch keeps only the diagonal flexibility; SHORTRES still
// gets the whole matrix, zeros off the diagonal. Six-column headings.
TEST_F(CapstfoutTest, SpaceDiagonalLayout) {
  std::vector<std::vector<std::vector<double>>> cols;
  for (int d = 1; d <= 6; ++d) cols.push_back({std::vector<double>(6, 0.5)});  // coupled columns
  records(cols);
  CAPSTFOUT(1, 1, 1, 6, 6, levels({1.0}));
  const Lines r = lines("results.out");
  std::string head = blanks(7), units = blanks(14);
  for (int j = 1; j <= 6; ++j)
    head += blanks(9) + "K" + std::to_string(j) + std::to_string(j) + (j < 6 ? "   " : "");
  units += "LBS/IN" + blanks(9) + "LBS/IN" + blanks(9) + "LBS/IN" + blanks(7) + "LBS-IN/RAD" + blanks(5) +
           "LBS-IN/RAD" + blanks(5) + "LBS-IN/RAD";
  EXPECT_EQ(r[5], head);
  EXPECT_EQ(r[6], units);
  std::string vals = blanks(7);
  for (int j = 1; j <= 6; ++j) vals += blanks(8) + "2.00000";
  EXPECT_EQ(r[9], head);
  EXPECT_EQ(r[10], vals + " ");
  const Lines sh = lines("short.out");
  ASSERT_EQ(sh.size(), 9u);
  std::istringstream row(sh[4]);  // matrix row 2
  std::vector<double> v((std::istream_iterator<double>(row)), std::istream_iterator<double>());
  EXPECT_EQ(v, (std::vector<double>{2, 0, 2, 0, 0, 0, 0}));
}

// A point scratch with fewer records than the levels need ends the run
// through the file layer's error naming the file.
TEST_F(CapstfoutTest, APointScratchCutShortIsAFileError) {
  records({{{0.5, 0, 0}, {0.5, 0, 0}}, {{0, 0.5, 0}, {0, 0.5, 0}}, {{0, 0, 0.5}}});
  try {
    CAPSTFOUT(1, 0, 2, 3, 6, levels({0.5, 1.0}));
    FAIL() << "no error";
  } catch (const seqio::IoError& e) {
    EXPECT_NE(std::string(e.what()).find("cappts.scr"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace klova::test
