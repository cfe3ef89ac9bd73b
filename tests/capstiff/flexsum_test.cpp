// flexsum_test.cpp - the pushover banner and the tables of one driven
// degree of freedom, from hand-written step records. Values by the real
// rule: 1.0 with 5 digits in 14 columns is F14.5 ("       1.00000"), 0.5
// too (n decimals below 1, "       0.50000"); with 8 digits in 18 columns
// both are F18.8.
#include "capstiff/flexsum.hpp"

#include "capstiff_fixture.hpp"

namespace klova::test {
namespace {

using FlexsumTest = CapstiffTest;

std::string r(int w, const std::string& v) {
  return blanks(w - static_cast<int>(v.size())) + v;
}

TEST_F(FlexsumTest, PushoverBanner) {
  PUSHHEAD();
  const Lines banner{"", "", "     * INCREMENTAL/PUSHOVER ANALYSIS *"};
  EXPECT_EQ(lines("results.out"), banner);
  EXPECT_EQ(lines("summary.out"), banner);
  EXPECT_EQ(lines("short.out"), (Lines{"     * INCREMENTAL/PUSHOVER ANALYSIS *"}));
  EXPECT_EQ(lines("runtime.log"), (Lines{"", "     * INCREMENTAL/PUSHOVER ANALYSIS *"}));
}

TEST_F(FlexsumTest, OnlyAnEstimationPassIsSummarised) {
  int iopen = 1;
  FLEXSUM(0, 1, 1, 2, 3, iopen);
  EXPECT_EQ(iopen, 1);
  EXPECT_FALSE(seqio::is_open(PUSHSCR));
  EXPECT_TRUE(lines("results.out").empty());
  EXPECT_FALSE(std::filesystem::exists("push.scr"));
}

// Plane, force in DOF 1, pounds, three levels of which the second failed:
// every line of the three files.
TEST_F(FlexsumTest, PlaneForceTablesWithAFailedLevel) {
  write_file("push.scr",
             "     1   1.0   0.5   0.25   0.125\n     1   0.5   0.25   0.125\n"
             "    -2   0 0 0 0\n    -2   0 0 0\n"
             "     3   2.0   1.0   0.5   0.25\n     3   0.5   0.25   0.125\n");
  open_run_file(PUSHSCR);
  int iopen = 1;
  FLEXSUM(2, 1, 3, 2, 3, iopen);
  EXPECT_EQ(iopen, 0);
  EXPECT_FALSE(seqio::is_open(PUSHSCR));
  const std::string flexhead =
      "         N" + blanks(2) + blanks(9) + "S11" + blanks(15) + "S21" + blanks(15) + "S31";
  const std::string flexunits = blanks(20) + "IN/LBS" + blanks(12) + "IN/LBS" + blanks(11) + "RAD/LBS";
  const std::string flexrow =
      r(14, "0.50000") + blanks(4) + r(14, "0.25000") + blanks(4) + r(14, "0.12500") + blanks(4) + " ";
  const Lines flex{"",
                   flexhead,
                   flexunits,
                   blanks(9) + "1" + blanks(7) + flexrow,
                   blanks(9) + "2" + blanks(5) + "NO CONVERGENCE ON PILE CAP",
                   blanks(9) + "3" + blanks(7) + flexrow};
  Lines res{"",
            "         N" + blanks(7) + "FORCE,LBS" + blanks(5) + "VERT. DISP,IN" + blanks(4) +
                "HOR. DISP Y,IN" + blanks(4) + "ROTATION Z,RAD",
            blanks(9) + "1" + blanks(7) + r(14, "1.00000") + " ",
            blanks(29) + r(14, "0.50000") + blanks(4) + r(14, "0.25000") + blanks(4) + r(14, "0.12500") +
                blanks(4) + " ",
            blanks(9) + "2" + blanks(5) + "NO CONVERGENCE ON PILE CAP",
            blanks(9) + "3" + blanks(7) + r(14, "2.00000") + " ",
            blanks(29) + r(14, "1.00000") + blanks(4) + r(14, "0.50000") + blanks(4) + r(14, "0.25000") +
                blanks(4) + " "};
  res.insert(res.end(), flex.begin(), flex.end());
  EXPECT_EQ(lines("results.out"), res);
  EXPECT_EQ(lines("summary.out"), flex);
  auto g = [](const std::string& v) { return r(18, v) + blanks(4); };
  EXPECT_EQ(lines("short.out"), (Lines{blanks(9) + "1" + blanks(4) + g("1.00000000") + g("0.50000000") +
                                           g("0.50000000") + g("0.25000000") + g("0.12500000") + " ",
                                       blanks(8) + "-2" + blanks(4) + g("0.00000000") + g("0.00000000") +
                                           g("0.00000000") + g("0.00000000") + g("0.00000000") + " ",
                                       blanks(9) + "3" + blanks(4) + g("2.00000000") + g("1.00000000") +
                                           g("1.00000000") + g("0.50000000") + g("0.25000000") + " "}));
}

// Space: the force heading in kips shows the three-character label, loads
// divided and flexibilities multiplied by 1000 on the reports, internal
// values on SHORTRES; a moment in DOF 4 heads its columns S14 .. S64.
TEST_F(FlexsumTest, SpaceHeadingsKipsAndMomentTitles) {
  units(Units::Kips);
  write_file("push.scr", "     1  2000.0  1 1 1 1 1 1\n     1  5.0e-4 5.0e-4 5.0e-4 5.0e-4 5.0e-4 5.0e-4\n");
  int iopen = 0;
  FLEXSUM(2, 2, 1, 3, 6, iopen);
  const Lines res = lines("results.out");
  ASSERT_EQ(res.size(), 9u);
  EXPECT_EQ(res[1], "         N" + blanks(5) + "FORCE,KIP");
  EXPECT_EQ(res[2], blanks(10) + blanks(5) + "DISP X,IN " + blanks(5) + "DISP Y,IN " + blanks(5) +
                        "DISP Z,IN " + blanks(5) + "ROT X,RAD " + blanks(5) + "ROT Y,RAD " + blanks(5) +
                        "ROT Z,RAD");
  EXPECT_EQ(res[3], blanks(9) + "1" + r(15, "2.00000") + " ");
  std::string uline = blanks(9);
  for (int k = 0; k < 3; ++k) uline += blanks(7) + "IN/KIP" + blanks(2);
  for (int k = 0; k < 3; ++k) uline += blanks(6) + "RAD/KIP" + (k < 2 ? blanks(2) : "");
  EXPECT_EQ(res[7], uline);
  std::string row = blanks(9) + "1";
  for (int k = 0; k < 6; ++k) row += r(15, "0.50000");
  EXPECT_EQ(res[8], row + " ");
  EXPECT_EQ(lines("short.out")[0].substr(0, 32), blanks(9) + "1" + blanks(4) + r(18, "2000.00000"));

  for (const char* f : {"results.out", "summary.out", "short.out"}) std::filesystem::remove(f);
  for (int u : {RESFILE, SUMFILE, SHORTRES}) open_run_file(u);
  units(Units::Pounds);
  FLEXSUM(2, 4, 0, 3, 6, iopen);  // no levels: the headings only
  EXPECT_EQ(iopen, 0);
  const Lines m = lines("results.out");
  std::string titles = "         N";
  for (int i = 1; i <= 6; ++i) titles += blanks(9) + "S" + std::to_string(i) + "4" + (i < 6 ? blanks(3) : "");
  std::string munits = blanks(9);
  for (int k = 0; k < 3; ++k) munits += blanks(5) + "IN/IN-LBS" + blanks(1);
  for (int k = 0; k < 3; ++k) munits += blanks(5) + "RAD/IN-LBS";
  EXPECT_EQ(m, (Lines{"", "         N" + blanks(2) + "MOMENT,LBS-IN", res[2], "", titles, munits}));
  EXPECT_EQ(lines("summary.out"), (Lines{"", titles, munits}));
}

// A step scratch with fewer records than the levels need ends the run
// through the file layer's error naming the file.
TEST_F(FlexsumTest, AStepScratchCutShortIsAFileError) {
  write_file("push.scr", "     1   1.0   0.5   0.25   0.125\n");
  int iopen = 0;
  try {
    FLEXSUM(2, 1, 1, 2, 3, iopen);
    FAIL() << "no error";
  } catch (const seqio::IoError& e) {
    EXPECT_NE(std::string(e.what()).find("push.scr"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace klova::test
