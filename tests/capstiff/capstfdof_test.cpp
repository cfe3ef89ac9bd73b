// capstfdof_test.cpp - the heading of a driven degree of freedom and the
// records of one that carries no load.
#include "capstiff/capstfdof.hpp"

#include "capstiff_fixture.hpp"

namespace klova::test {
namespace {

using CapstfdofTest = CapstiffTest;

Vec6 load_in(int d, double v) {
  Vec6 F;
  F(d) = v;
  return F;
}

// The boundary of "no load": 1.0E-12 is estimated, 0.99E-12 is not; the
// heading names the load by dimension (d = 3 is the plane's moment).
TEST_F(CapstfdofTest, HeadingsAndTheZeroLoadBoundary) {
  struct Case {
    int d, ndim;
    double load;
    int skip;
    std::string res, shortres;
  };
  const Case cases[] = {
      {3, 2, 1.0e-12, 0, "     DOF   : 3 (MOMENT Z)", "     CAP FLEX., 3, MOMENT Z"},
      {3, 3, -1.0e-12, 0, "     DOF   : 3 (FORCE Z)", "     CAP FLEX., 3, FORCE Z"},
      {1, 3, 0.99e-12, 1, "     DOF   : 1 (FORCE X)", "     CAP FLEX., 1, FORCE X"},
      {6, 3, 5.0, 0, "     DOF   : 6 (MOMENT Z)", "     CAP FLEX., 6, MOMENT Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.res);
    for (const char* f : {"results.out", "short.out", "status.out"}) std::filesystem::remove(f);
    for (int u : {RESFILE, SUMFILE, STATFILE, SHORTRES}) open_run_file(u);
    open_run_file(CAPPTSCR);
    int skip = -1;
    CAPSTFDOF(c.d, c.ndim, 2, c.ndim == 2 ? 3 : 6, load_in(c.d, c.load), skip);
    EXPECT_EQ(skip, c.skip);
    const Lines r = lines("results.out");
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(Lines(r.begin(), r.begin() + 2), (Lines{"", c.res}));
    EXPECT_EQ(r.size(), c.skip ? 4u : 2u);
    EXPECT_EQ(lines("short.out").front(), c.shortres);
    EXPECT_EQ(lines("status.out").size(), c.skip ? 4u : 0u);
  }
}

// nlev 3, no load in d = 2 of a space case: the notice, the status lines of
// every level before any record, three unit-vector records, rows -1 to -3.
TEST_F(CapstfdofTest, ZeroLoadWritesNotEstimatedRecordsForEveryLevel) {
  open_run_file(CAPPTSCR);
  int skip = 0;
  CAPSTFDOF(2, 3, 3, 6, load_in(1, 100.0), skip);
  EXPECT_EQ(skip, 1);
  EXPECT_EQ(lines("results.out"),
            (Lines{"", "     DOF   : 2 (FORCE Y)", "",
                   "             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO"}));
  EXPECT_EQ(lines("summary.out"), lines("results.out"));
  Lines stat;
  for (int i = 1; i <= 3; ++i) {
    stat.push_back("      DOF :     2 POINT :     " + std::to_string(i));
    stat.push_back("    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO");
  }
  EXPECT_EQ(lines("status.out"), stat);
  // 0.0 in G18.8 with scale 1 is written as "0.0000000" in 14 columns
  // and 4 blanks; 1.0 as "1.0000000".
  const std::string zero = blanks(5) + "0.0000000" + blanks(4) + blanks(3);
  const std::string one = blanks(5) + "1.0000000" + blanks(4) + blanks(3);
  const Lines recs = lines("cappts.scr");
  ASSERT_EQ(recs.size(), 3u);
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(recs[static_cast<std::size_t>(i - 1)], blanks(9) + std::to_string(i) + blanks(2) + zero + one +
                                                         zero + zero + zero + zero.substr(0, 18));
  // Rows: 5 blanks, -i in 5 columns, 2 + 2 blanks, 0.0 by the real rule
  // (fixed, 8 decimals, 18 columns), the closing blank.
  EXPECT_EQ(lines("short.out"),
            (Lines{"     CAP FLEX., 2, FORCE Y", blanks(8) + "-1" + blanks(4) + blanks(8) + "0.00000000 ",
                   blanks(8) + "-2" + blanks(4) + blanks(8) + "0.00000000 ",
                   blanks(8) + "-3" + blanks(4) + blanks(8) + "0.00000000 "}));
}

// With no levels the notice is still written and the flag set, but no
// status line and no record.
TEST_F(CapstfdofTest, ZeroLoadWithoutLevels) {
  open_run_file(CAPPTSCR);
  int skip = 0;
  CAPSTFDOF(1, 2, 0, 3, Vec6{}, skip);
  EXPECT_EQ(skip, 1);
  EXPECT_EQ(lines("results.out").size(), 4u);
  EXPECT_TRUE(lines("status.out").empty());
  EXPECT_TRUE(lines("cappts.scr").empty());
}

}  // namespace
}  // namespace klova::test
