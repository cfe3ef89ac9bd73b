// echo_user_py_curves: the list of printed p-y curves and TABLE G of the input echo,
// with the analysis form of the user p-y curves (USERPYC). Expected lines
// are written by hand from the line formats; rows built from pieces end
// with the one blank of WREOL.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "echo/echotables.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"

namespace klova {
namespace {

using Lines = std::vector<std::string>;

std::string b(int n) { return std::string(static_cast<size_t>(n), ' '); }

class EchoPyUser : public test::EchoUnit {
 protected:
  // Curve c of set s of the input form at depth d (internal length) with
  // its points (p, y) in input order.
  static void curve(int s, int c, double d, std::initializer_list<std::pair<double, double>> pts) {
    auto& I = PYCURVIN;
    I.NPYSETS = std::max(I.NPYSETS, s);
    I.PYINCURV(s) = std::max(I.PYINCURV(s), c);
    I.PYIDEPTH(s, c) = d;
    int k = 0;
    for (const auto& [p, y] : pts) {
      ++k;
      I.PYIP(s, c, k) = p;
      I.PYIY(s, c, k) = y;
    }
    I.PYINPTS(s, c) = k;
  }

  Lines echo() {
    int code = 0;
    echo_user_py_curves(code);
    EXPECT_EQ(code, 0);
    return lines();
  }
};

// Two requests in US units: depths 60 and 300 in print as 5 and 25 ft.
//   "(//5X,'* DATA TO PRINT GENERATED P-Y CURVES *')"
//   "(/5X,' NUMBER OF CURVES TO PRINT : ',I5)"
//   "(/5X,'  CURVE NUMBER  ','   PILE GROUP   ','      DEPTH (',A2,')   ')"
//   rows: 5X, I8, 8X, I8, 10X, real (14, 5): 5.00000 and 25.0000.
TEST_F(EchoPyUser, PrintedCurveRequests) {
  RUNOPTS.PRNTPY = 1;
  auto& R = PYREQUEST;
  R.NPYREQ = 2;
  R.PYRQPILE(1) = 1;
  R.PYRQDEPTH(1) = 60.0;
  R.PYRQPILE(2) = 3;
  R.PYRQDEPTH(2) = 300.0;
  const Lines expect = {
      "",
      "",
      b(5) + "* DATA TO PRINT GENERATED P-Y CURVES *",
      "",
      b(5) + " NUMBER OF CURVES TO PRINT :     2",
      "",
      b(5) + "  CURVE NUMBER     PILE GROUP         DEPTH (FT)   ",
      b(5) + b(7) + "1" + b(8) + b(7) + "1" + b(10) + b(7) + "5.00000 ",
      b(5) + b(7) + "2" + b(8) + b(7) + "3" + b(10) + b(7) + "25.0000 ",
  };
  EXPECT_EQ(echo(), expect);
}

// With PRNTPY = 1 and no request only the heading; with PRNTPY = 0 nothing.
TEST_F(EchoPyUser, RequestsWithoutCurves) {
  RUNOPTS.PRNTPY = 1;
  EXPECT_EQ(echo(), (Lines{"", "", b(5) + "* DATA TO PRINT GENERATED P-Y CURVES *"}));

  fresh(1, 2);
  PYREQUEST.NPYREQ = 2;
  EXPECT_EQ(echo(), Lines{});
}

// TABLE G of one set of two curves (US units, the curves of the example
// model): depths 24 and 360 in print as 2 and 30 ft; p before y on each
// row; each curve line ends with its unit, then a line of one blank.
TEST_F(EchoPyUser, TableGOfOneSet) {
  ANLFLAGS.KUSERPY = 1;
  curve(1, 1, 24.0, {{0.0, 0.0}, {500.0, 0.5}, {800.0, 2.0}});
  curve(1, 2, 360.0, {{0.0, 0.0}, {5000.0, 0.5}, {8000.0, 2.0}});
  const std::string head = b(12) + "POINT" + b(13) + "P LBS" + b(17) + "Y IN";
  auto row = [](int i, const std::string& p, const std::string& y) {
    return b(10) + b(4) + std::to_string(i) + b(11) + p + b(9) + y + " ";
  };
  const Lines expect = {
      "",
      "",
      "",
      b(5) + "* TABLE G *   INPUT P-Y CURVES",
      "",
      b(7) + "NUM OF SETS :  1",
      "",
      "",
      b(7) + "SET  1" + b(10) + "NUM OF CURVES  2",
      "",
      "",
      b(8) + "CURVE       1" + b(6) + "DISTANCE FROM ORIGIN (X-COORD.)" + b(3) + "   2.00000 FT",
      " ",
      head,
      row(1, "     0.00000", "     0.00000"),
      row(2, "     500.000", "     0.50000"),
      row(3, "     800.000", "     2.00000"),
      "",
      b(8) + "CURVE       2" + b(6) + "DISTANCE FROM ORIGIN (X-COORD.)" + b(3) + "   30.0000 FT",
      " ",
      head,
      row(1, "     0.00000", "     0.00000"),
      row(2, "     5000.00", "     0.50000"),
      row(3, "     8000.00", "     2.00000"),
  };
  EXPECT_EQ(echo(), expect);
}

// The analysis form is the input form, set by set, in input order (curves
// are not sorted, p and y keep their roles); the table follows it.
TEST_F(EchoPyUser, AnalysisFormKeepsTheInputOrder) {
  ANLFLAGS.KUSERPY = 1;
  curve(1, 1, 12.0, {{10.0, 0.1}, {20.0, 0.3}});
  curve(1, 2, 48.0, {{30.0, 0.2}});
  curve(2, 1, 6.0, {{1.0, 0.01}, {2.0, 0.02}, {4.0, 0.05}});
  curve(2, 2, 96.0, {{7.0, 0.5}, {9.0, 1.5}});
  const Lines out = echo();
  const auto& U = USERPYC;
  const auto& I = PYCURVIN;
  for (int s = 1; s <= 2; ++s) {
    EXPECT_EQ(U.PYUNCURV(s), I.PYINCURV(s));
    for (int c = 1; c <= I.PYINCURV(s); ++c) {
      EXPECT_EQ(U.PYUDEPTH(s, c), I.PYIDEPTH(s, c));
      EXPECT_EQ(U.PYUNPTS(s, c), I.PYINPTS(s, c));
      for (int p = 1; p <= I.PYINPTS(s, c); ++p) {
        EXPECT_EQ(U.PYUP(s, c, p), I.PYIP(s, c, p));
        EXPECT_EQ(U.PYUY(s, c, p), I.PYIY(s, c, p));
      }
    }
  }
  EXPECT_TRUE(has(out, b(7) + "NUM OF SETS :  2"));
  // Set 2's second curve: 96 in = 8 ft, its two rows.
  const Lines tail = after(out, b(7) + "SET  2" + b(10) + "NUM OF CURVES  2", 14);
  ASSERT_EQ(tail.size(), 14u);
  EXPECT_EQ(tail[9], b(8) + "CURVE       2" + b(6) + "DISTANCE FROM ORIGIN (X-COORD.)" + b(3) + "   8.00000 FT");
  EXPECT_EQ(tail[13], b(14) + "2" + b(11) + "     9.00000" + b(9) + "     1.50000 ");
}

// SI labels: depths in metres, p in kN, y in metres; 0.02 takes seven
// decimals (two more than the digits asked for).
TEST_F(EchoPyUser, TableGInSi) {
  fresh(2, 3);
  ANLFLAGS.KUSERPY = 1;
  curve(1, 1, 1.5, {{0.0, 0.0}, {12.5, 0.02}});
  curve(1, 2, 4.0, {{0.0, 0.0}, {40.0, 0.02}});
  const Lines out = echo();
  ASSERT_GE(out.size(), 14u);
  EXPECT_EQ(out[11], b(8) + "CURVE       1" + b(6) + "DISTANCE FROM ORIGIN (X-COORD.)" + b(3) + "   1.50000  M");
  EXPECT_EQ(out[13], b(12) + "POINT" + b(13) + "P  KN" + b(17) + "Y  M");
  EXPECT_EQ(out[15], b(14) + "2" + b(11) + "     12.5000" + b(9) + "   0.0200000 ");
}

// KUSERPY = 1 without sets prints nothing of TABLE G and leaves USERPYC as
// it was; KUSERPY = 0 neither prints nor builds, whatever PYCURVIN holds.
TEST_F(EchoPyUser, NoSetsNoTable) {
  USERPYC.PYUNCURV(1) = 7;
  ANLFLAGS.KUSERPY = 1;
  EXPECT_EQ(echo(), Lines{});
  EXPECT_EQ(USERPYC.PYUNCURV(1), 7);

  fresh(1, 2);
  USERPYC.PYUNCURV(1) = 7;
  curve(1, 1, 12.0, {{1.0, 0.1}, {2.0, 0.2}});
  curve(1, 2, 24.0, {{1.0, 0.1}, {2.0, 0.2}});
  EXPECT_EQ(echo(), Lines{});
  EXPECT_EQ(USERPYC.PYUNCURV(1), 7);
}

// Both parts: the requests first, then TABLE G.
TEST_F(EchoPyUser, RequestsComeBeforeTableG) {
  RUNOPTS.PRNTPY = 1;
  ANLFLAGS.KUSERPY = 1;
  curve(1, 1, 12.0, {{1.0, 0.1}, {2.0, 0.2}});
  curve(1, 2, 24.0, {{1.0, 0.1}, {2.0, 0.2}});
  const Lines out = echo();
  ASSERT_GE(out.size(), 7u);
  EXPECT_EQ(out[2], b(5) + "* DATA TO PRINT GENERATED P-Y CURVES *");
  EXPECT_EQ(out[6], b(5) + "* TABLE G *   INPUT P-Y CURVES");
}

}  // namespace
}  // namespace klova
