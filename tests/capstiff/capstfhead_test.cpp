// capstfhead_test.cpp - the heading and units legend of a target-deflection
// estimation. Golden lines written from the layouts: nX n blanks, Iw right
// in w columns, a line written in one piece ends at its last text.
#include "capstiff/capstfhead.hpp"

#include "capstiff_fixture.hpp"

namespace klova::test {
namespace {

using CapstfheadTest = CapstiffTest;

// Plane, pounds, target basis: every line of both reports.
TEST_F(CapstfheadTest, PlaneLegendInPounds) {
  CAPSTFHEAD(1, 2);
  const Lines want{"",
                   "",
                   "     * PILE CAP STIFFNESS ESTIMATION *",
                   "     - BASED ON TARGET DEFLECTION   ",
                   "",
                   "    UNITS, LOAD AND DISP",
                   "   LOAD " + blanks(8) + "LBS" + blanks(12) + "LBS" + blanks(10) + "LBS-IN",
                   "   DISP " + blanks(8) + "IN" + blanks(13) + "IN" + blanks(13) + "RAD",
                   "",
                   "    UNITS, STIFFNESS",
                   "    DOF" + blanks(10) + "1" + blanks(14) + "2" + blanks(14) + "3",
                   blanks(6) + "1" + blanks(7) + "LBS/IN" + blanks(9) + "LBS/IN" + blanks(9) + "LBS/RAD",
                   blanks(6) + "2" + blanks(7) + "LBS/IN" + blanks(9) + "LBS/IN" + blanks(9) + "LBS/RAD",
                   blanks(6) + "3" + blanks(9) + "LBS" + blanks(12) + "LBS" + blanks(8) + "LBS-IN/RAD"};
  EXPECT_EQ(lines("results.out"), want);
  EXPECT_EQ(lines("summary.out"), want);
  EXPECT_EQ(lines("short.out"), (Lines{"     * PILE CAP STIFFNESS ESTIMATION *"}));
  EXPECT_EQ(lines("runtime.log"), (Lines{"", "     * PILE CAP STIFFNESS ESTIMATION *"}));
}

// Space: six columns, forces in kips and in SI; the basis flag picks the
// line (any value but 0 is the target basis).
TEST_F(CapstfheadTest, SpaceLegendInKipsAndSI) {
  struct Case {
    Units u;
    int basis;
    std::string f, l, basis_line;
  };
  const Case cases[] = {
      {Units::Kips, 0, "KIP", "IN", "     - BASED ON TOTAL APPLIED LOAD  "},
      {Units::SI, -1, " KN", " M", "     - BASED ON TARGET DEFLECTION   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    seqio::close_all();
    std::filesystem::remove("results.out");
    open_run_file(RESFILE);
    open_run_file(SUMFILE);
    units(c.u);
    CAPSTFHEAD(c.basis, 3);
    const Lines r = lines("results.out");
    ASSERT_EQ(r.size(), 17u);
    EXPECT_EQ(r[3], c.basis_line);
    const std::string fm = c.f + "-" + c.l;
    EXPECT_EQ(r[6], "   LOAD " + blanks(8) + c.f + blanks(12) + c.f + blanks(12) + c.f + blanks(10) + fm +
                        blanks(9) + fm + blanks(9) + fm);
    EXPECT_EQ(r[7], "   DISP " + blanks(8) + c.l + blanks(13) + c.l + blanks(13) + c.l + blanks(13) + "RAD" +
                        blanks(12) + "RAD" + blanks(12) + "RAD");
    EXPECT_EQ(r[10], "    DOF" + blanks(10) + "1" + blanks(14) + "2" + blanks(14) + "3" + blanks(14) + "4" +
                         blanks(14) + "5" + blanks(14) + "6");
    const std::string fl = c.f + "/" + c.l, fr = c.f + "/RAD", fmr = fm + "/RAD";
    EXPECT_EQ(r[11], blanks(6) + "1" + blanks(7) + fl + blanks(9) + fl + blanks(9) + fl + blanks(9) + fr +
                         blanks(8) + fr + blanks(8) + fr);
    EXPECT_EQ(r[16], blanks(6) + "6" + blanks(9) + c.f + blanks(12) + c.f + blanks(12) + c.f + blanks(8) +
                         fmr + blanks(5) + fmr + blanks(5) + fmr);
  }
}

}  // namespace
}  // namespace klova::test
