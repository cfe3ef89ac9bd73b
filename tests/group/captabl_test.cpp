// captabl_test.cpp - table L of the space analysis in its four value
// layouts, against lines written out from the formats. WRREALG with n
// digits: k = log10|v| truncated, less one when negative; Fw.(n - k) when
// 10^(1-n) < |v| < 10^n and n - k <= n + 2 (so 0.25 -> n decimals, 0.0125
// -> n + 2), else 1PEw.n (0.002 and below); 0 is Fw.n. A line built piece
// by piece ends with one blank.
#include "group/captabl.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/units_table.hpp"
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {
namespace {

using Lines = std::vector<std::string>;

std::string rj(const std::string& s, int w) {
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}
std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

class CapTabl : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    renew_block(FILENAMES);
    renew_block(GRPSCAL);
    renew_block(ANLFLAGS);
    FILENAMES.RESFILE.assign("results.out");
    open_run_file(RESFILE);
    // US units, forces printed in kips: the converted columns are a
    // thousandth of the stored value, the short results are not.
    GRPSCAL.IUNSYS = 1;
    ANLFLAGS.IFORCEK = 1;
    UNITLAB(1, 1);
  }
  static Lines written() {
    seqio::flush(RESFILE);
    return read_lines("results.out");
  }
};

// Loads of 1.5, -2 and 0.25 kips and 12, -36, 0 kip-in; displacements on
// both sides of the fixed-point range.
Vec6 loads() {
  Vec6 v;
  const double x[] = {1500.0, -2000.0, 250.0, 12000.0, -36000.0, 0.0};
  for (int k = 1; k <= 6; ++k) v(k) = x[k - 1];
  return v;
}
Vec6 displacements() {
  Vec6 v;
  const double x[] = {0.5, -0.0125, 0.002, -2.5e-4, 3.0e-7, 0.0};
  for (int k = 1; k <= 6; ++k) v(k) = x[k - 1];
  return v;
}

struct LongCase {
  const char* why;
  CapTablLayout layout;
  // The four value lines: loads 1-3, loads 4-6, displacements 1-3, 4-6.
  std::string values[4];
};

// clang-format off
const LongCase kLong[] = {
    {"solver: 5 blanks, 19 columns, 5 digits", CAPTABL_SOLVE,
     {blanks(5) + rj("1.50000", 19) + rj("-2.00000", 19) + rj("0.25000", 19) + " ",
      blanks(5) + rj("12.0000", 19) + rj("-36.0000", 19) + rj("0.00000", 19) + " ",
      blanks(5) + rj("0.50000", 19) + rj("-0.0125000", 19) + rj("2.00000E-03", 19) + " ",
      blanks(5) + rj("-2.50000E-04", 19) + rj("3.00000E-07", 19) + rj("0.00000", 19) + " "}},
    {"envelope, results report: 8 blanks, 18 columns, 5 digits", CAPTABL_ENVRES,
     {blanks(8) + rj("1.50000", 18) + rj("-2.00000", 18) + rj("0.25000", 18) + " ",
      blanks(8) + rj("12.0000", 18) + rj("-36.0000", 18) + rj("0.00000", 18) + " ",
      blanks(8) + rj("0.50000", 18) + rj("-0.0125000", 18) + rj("2.00000E-03", 18) + " ",
      blanks(8) + rj("-2.50000E-04", 18) + rj("3.00000E-07", 18) + rj("0.00000", 18) + " "}},
    {"envelope, summary report: 5 blanks, 19 columns, 4 digits", CAPTABL_ENVSUM,
     {blanks(5) + rj("1.5000", 19) + rj("-2.0000", 19) + rj("0.2500", 19) + " ",
      blanks(5) + rj("12.000", 19) + rj("-36.000", 19) + rj("0.0000", 19) + " ",
      blanks(5) + rj("0.5000", 19) + rj("-0.012500", 19) + rj("2.0000E-03", 19) + " ",
      blanks(5) + rj("-2.5000E-04", 19) + rj("3.0000E-07", 19) + rj("0.0000", 19) + " "}},
};
// clang-format on

TEST_F(CapTabl, LongFormCaptionsAndValueLinesInEachLayout) {
  for (const auto& c : kLong) {
    SCOPED_TRACE(c.why);
    seqio::close(RESFILE);
    open_run_file(RESFILE);  // starts the file empty
    write_cap_origin_blocks(RESFILE, c.layout, loads(), displacements());
    const Lines expect = {
        "",
        "",
        "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
        "",
        "",
        blanks(11) + "VERT. LOAD,KIPS    HOR. LOAD Y,KIPS   HOR. LOAD Z,KIPS",
        c.values[0],
        "",
        blanks(10) + "MOMENT X ,KIP-IN    MOMENT Y,KIP-IN    MOMENT Z,KIP-IN",
        c.values[1],
        "",
        "",
        "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
        "",
        "",
        blanks(10) + "  VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN",
        c.values[2],
        "",
        blanks(10) + "ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD",
        c.values[3],
    };
    EXPECT_EQ(written(), expect);
  }
}

TEST_F(CapTabl, ShortFormKeepsStoredValuesSixToALine) {
  write_cap_origin_blocks(RESFILE, CAPTABL_SHORT, loads(), displacements());
  const std::string f = blanks(5);
  const Lines expect = {
      "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      rj("1500.00000", 18) + f + rj("-2000.00000", 18) + f + rj("250.000000", 18) + f + rj("12000.0000", 18) +
          f + rj("-36000.0000", 18) + f + rj("0.00000000", 18) + f + " ",
      "* DISPLACEMENT OF PILE CAP AT ORIGIN *",
      rj("0.50000000", 18) + f + rj("-0.0125000000", 18) + f + rj("2.00000000E-03", 18) + f +
          rj("-2.50000000E-04", 18) + f + rj("3.00000000E-07", 18) + f + rj("0.00000000", 18) + f + " ",
  };
  EXPECT_EQ(written(), expect);
}

// SI labels: the force label right-justified in its four and three columns.
TEST_F(CapTabl, SiLabels) {
  GRPSCAL.IUNSYS = 2;
  UNITLAB(-1, 0);
  write_cap_origin_blocks(RESFILE, CAPTABL_SOLVE, loads(), displacements());
  const Lines l = written();
  ASSERT_GE(l.size(), 19u);
  EXPECT_EQ(l[5], blanks(11) + "VERT. LOAD,  KN    HOR. LOAD Y,  KN   HOR. LOAD Z,  KN");
  EXPECT_EQ(l[6], blanks(5) + rj("1500.00", 19) + rj("-2000.00", 19) + rj("250.000", 19) + " ");
  EXPECT_EQ(l[8], blanks(10) + "MOMENT X , KN- M    MOMENT Y, KN- M    MOMENT Z, KN- M");
  EXPECT_EQ(l[15], blanks(10) + "  VERTICAL , M      HORIZONTAL Y, M     HORIZONTAL Z, M");
}

}  // namespace
}  // namespace klova::test
