// Report lines built piece by piece: the real-value form rule, the text
// pieces, whole rows, the buffer routines and their bounds, and refused
// widths. Expected fields are written by hand from the edit descriptors.
#include "model/reportline.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "seqio/seqio.hpp"

namespace klova {
namespace {

constexpr int kUnit = 91;

// Opens a unit on a fresh temporary file; text() closes it and returns what
// was written.
class ReportLine : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "reportline_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    seqio::open(kUnit, path_);
    seqio::take_write_error();  // start with no recorded error
  }
  void TearDown() override {
    seqio::close(kUnit);
    std::remove(path_.c_str());
  }
  std::string text() {
    seqio::close(kUnit);
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string path_;
};

// ---------------------------------------------------------------- WRREALG

struct RealCase {
  int w;
  int n;
  double v;
  const char* field;
  const char* why;
};

// w = 12, n = 4: the fixed-point form keeps n+1 significant digits above 1,
// n decimals in (0.1, 1), n+2 decimals in (0.01, 0.1]; the rest takes 1PE12.4.
// clang-format off
const RealCase kWrrealg[] = {
    {12, 4, 0.0, "      0.0000", "zero: F12.4"},
    {12, 4, -0.0, "      0.0000", "negative zero is written as exactly 0"},
    {12, 4, 1e-60, "      0.0000", "below 1e-50: written as 0 in F12.4"},
    {12, 4, -1e-60, "      0.0000", "below 1e-50: the sign goes with the value"},
    {12, 4, 0.0099, "  9.9000E-03", "log10 = -2.004: k = -3, too small for fixed-point"},
    {12, 4, 0.01, "  1.0000E-02", "log10 = -2: k = -3, exponent form"},
    {12, 4, 0.011, "    0.011000", "log10 = -1.96: k = -2, F12.6"},
    {12, 4, 0.05, "    0.050000", "k = -2, F12.6"},
    {12, 4, -0.05, "   -0.050000", "negative, F12.6"},
    {12, 4, 0.1, "    0.100000", "log10 = -1 exactly: k = -2, F12.6"},
    {12, 4, 0.5, "      0.5000", "k = 0, F12.4"},
    {12, 4, 0.999, "      0.9990", "log10 just below 0 truncates to 0: F12.4"},
    {12, 4, 0.99996, "      1.0000", "rounds up to the decade within F12.4"},
    {12, 4, 1.0, "      1.0000", "k = 0, F12.4"},
    {12, 4, 5.0, "      5.0000", "F12.4"},
    {12, 4, -3.5, "     -3.5000", "negative, F12.4"},
    {12, 4, 50.0, "      50.000", "k = 1, F12.3"},
    {12, 4, 5000.0, "      5000.0", "k = 3, F12.1"},
    {12, 4, 9999.9, "      9999.9", "k = 3, F12.1"},
    {12, 4, 9999.96, "     10000.0", "F12.1 rounding up to the next decade"},
    {12, 4, 10000.0, "  1.0000E+04", "not below the upper bound 10^4"},
    {12, 4, 0.005, "  5.0000E-03", "exponent form"},
    {12, 4, 1.5e5, "  1.5000E+05", "exponent form"},
    {12, 4, -2.5e-40, " -2.5000E-40", "negative, exponent form"},
    {6, 4, -3.5, "******", "F6.4 cannot hold -3.5000: asterisks"},
    {20, 8, 123.456, "          123.456000", "k = 2, F20.6"},
    // n = 1: only values in (1, 10) are fixed-point, with one decimal.
    {10, 1, 1.5, "       1.5", "F10.1"},
    {10, 1, 9.94, "       9.9", "F10.1"},
    {10, 1, -5.0, "      -5.0", "F10.1"},
    {10, 1, 1.0, "   1.0E+00", "1 is not above the lower bound 10^0"},
    {10, 1, 10.0, "   1.0E+01", "10 is not below the upper bound 10^1"},
    {10, 1, 0.5, "   5.0E-01", "below 1: E10.1"},
    {10, 1, 250.0, "   2.5E+02", "above 10: E10.1"},
    // The bounds are single-precision powers of ten. n = 2: the lower bound
    // is the float 0.1 = 0.10000000149..., so 0.1000000005 is not above it
    // (a double bound would give F10.2 "      0.10").
    {10, 2, 0.1000000005, "  1.00E-01", "single-precision lower bound"},
    {10, 2, 0.1000000020, "      0.10", "just above the single-precision bound"},
    // n = 11: the float 10^11 is 99999997952, so 99999998000 is not below it.
    {20, 11, 99999998000.0, "   9.99999980000E+10", "single-precision upper bound"},
    {20, 11, 99999997000.0, "       99999997000.0", "below the bound: F20.1"},
};
// clang-format on

TEST_F(ReportLine, WrrealgChoosesTheFormByMagnitude) {
  for (const RealCase& c : kWrrealg) {
    seqio::open(kUnit, path_);
    WRREALG(kUnit, c.w, c.n, c.v);
    WREOL(kUnit);
    EXPECT_EQ(text(), std::string(c.field) + " \n") << c.v << " w=" << c.w << " n=" << c.n << ": " << c.why;
  }
  EXPECT_FALSE(seqio::take_write_error().has_value());
}

TEST_F(ReportLine, WrrealgWritesNanInTheExponentForm) {
  // NaN fails both bound tests; its field is whatever 1PE12.4 makes of NaN.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  WRREALG(kUnit, 12, 4, nan);
  WREOL(kUnit);
  EXPECT_EQ(text(), seqio::format("(1P,1E12.4,\\)", {nan}) + " \n");
}

// ---------------------------------------------------------------- text pieces

TEST_F(ReportLine, PiecesWriteTheirFieldsAndKeepTheLineOpen) {
  WRINT(kUnit, 5, 42);
  WRINT(kUnit, 5, -7);
  WRINT(kUnit, 3, 0);
  WRINT(kUnit, 3, 12345);  // too wide for I3
  WRBLANKS(kUnit, 2);
  WRSTR10(kUnit, "ABC");
  WRSTR6(kUnit, "PILE");
  WRCHAR1(kUnit, "*");
  WRSTR2(kUnit, "IN");
  WRSTR3(kUnit, " KN");
  WREOL(kUnit);
  EXPECT_EQ(text(),
            "   42"
            "   -7"
            "  0"
            "***"
            "  "
            " ABC        "
            " PILE   "
            "*"
            "IN"
            " KN"
            " \n");
}

TEST_F(ReportLine, BlankCountBelowOneWritesNothing) {
  WRBLANKS(kUnit, 0);
  WRBLANKS(kUnit, -3);
  WRBLANKS(kUnit, 3);
  WREOL(kUnit);
  EXPECT_EQ(text(), "    \n");
}

TEST_F(ReportLine, WrtrimDropsTrailingBlanksOnly) {
  WRTRIM(kUnit, " A B   ");
  WRCHAR1(kUnit, "|");
  WRTRIM(kUnit, "      ");  // all blank: nothing
  WRCHAR1(kUnit, "|");
  WRTRIM(kUnit, std::string(300, 'x'));  // a 256-character text: cut there
  WREOL(kUnit);
  EXPECT_EQ(text(), " A B|" + std::string("|") + std::string(256, 'x') + " \n");
}

TEST_F(ReportLine, RowEndsWithOneBlank) {
  // A caller's own opening write, then pieces, then WREOL: two whole lines.
  seqio::write(kUnit, "(5X,'SCALE FACTOR : ',\\)");
  WRREALG(kUnit, 12, 4, 1.0);
  WREOL(kUnit);
  WRINT(kUnit, 4, 3);
  WRBLANKS(kUnit, 2);
  WRREALG(kUnit, 12, 4, 0.05);
  WRREALG(kUnit, 12, 4, 1e5);
  WREOL(kUnit);
  EXPECT_EQ(text(),
            "     SCALE FACTOR :       1.0000 \n"
            "   3      0.050000  1.0000E+05 \n");
}

// ---------------------------------------------------------------- refused widths

struct BadCall {
  const char* routine;
  void (*call)();
  const char* found;
};

const BadCall kBadCalls[] = {
    {"WRREALG", [] { WRREALG(kUnit, 100, 4, 1.0); }, "'100'"},
    {"WRREALG", [] { WRREALG(kUnit, -1, 4, 1.0); }, "'-1'"},
    {"WRREALG", [] { WRREALG(kUnit, 12, 100, 1.0); }, "'100'"},
    {"WRREALG", [] { WRREALG(kUnit, 12, -1, 1.0); }, "'-1'"},
    // n = 98 on 0.05 leads to 100 decimals, which two digits cannot hold.
    {"WRREALG", [] { WRREALG(kUnit, 12, 98, 0.05); }, "'100'"},
    {"WRINT", [] { WRINT(kUnit, 100, 1); }, "'100'"},
    {"WRINT", [] { WRINT(kUnit, -1, 1); }, "'-1'"},
};

TEST_F(ReportLine, WidthOutsideTwoDigitsIsRecordedNotWritten) {
  for (const BadCall& c : kBadCalls) {
    seqio::open(kUnit, path_);
    EXPECT_NO_THROW(c.call());
    WRINT(kUnit, 2, 7);  // the line goes on after the refused piece
    WREOL(kUnit);
    EXPECT_EQ(text(), " 7 \n") << c.routine << " " << c.found;
    const auto err = seqio::take_write_error();
    ASSERT_TRUE(err.has_value()) << c.routine << " " << c.found;
    const std::string msg = err->what();
    EXPECT_NE(msg.find(c.routine), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.found), std::string::npos) << msg;
    EXPECT_NE(msg.find("0..99"), std::string::npos) << msg;
  }
}

TEST_F(ReportLine, ThreadsBuildRowsOnTheirOwnUnits) {
  // The routines keep no state: four threads each write 200 rows on their
  // own unit, and every row comes out whole and in order.
  constexpr int kThreads = 4;
  constexpr int kRows = 200;
  std::vector<std::string> paths(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    paths[t] = path_ + ".t" + std::to_string(t);
    seqio::open(80 + t, paths[t]);
  }
#pragma omp parallel for num_threads(kThreads) schedule(static, 1)
  for (int t = 0; t < kThreads; ++t) {
    for (int r = 1; r <= kRows; ++r) {
      WRINT(80 + t, 4, r);
      WRREALG(80 + t, 12, 4, 0.05 * t);
      WRSTR3(80 + t, "END");
      WREOL(80 + t);
    }
  }
  const char* values[kThreads] = {"      0.0000", "    0.050000", "    0.100000", "      0.1500"};
  for (int t = 0; t < kThreads; ++t) {
    seqio::close(80 + t);
    std::ifstream in(paths[t]);
    std::string line;
    int r = 0;
    while (std::getline(in, line)) {
      ++r;
      char num[12];
      std::snprintf(num, sizeof num, "%4d", r);
      ASSERT_EQ(line, std::string(num) + values[t] + "END ") << "thread " << t;
    }
    EXPECT_EQ(r, kRows);
    std::remove(paths[t].c_str());
  }
}

// ---------------------------------------------------------------- buffer routines

// A buffer of kLen characters inside a larger array whose tail must never be
// touched.
constexpr int kLen = 30;
struct Buffer {
  std::array<char, kLen + 8> store;
  Buffer() { store.fill('#'); }
  std::span<char> span(int len = kLen) { return std::span<char>(store.data(), len); }
  std::string placed(int len) const { return std::string(store.data(), len); }
  std::string tail() const { return std::string(store.data() + kLen, 8); }
};

TEST(Fmtreal, BuildsARowInTheBuffer) {
  seqio::take_write_error();
  Buffer b;
  int pos = 0;
  FMTREAL(b.span(), 12, 4, 5.0, pos);
  EXPECT_EQ(pos, 12);
  PADBLANK(b.span(), 3, pos);
  EXPECT_EQ(pos, 15);
  FMTREAL(b.span(), 12, 4, -1.5e5, pos);
  EXPECT_EQ(pos, 27);
  EXPECT_EQ(b.placed(27), "      5.0000    -1.5000E+05");
  EXPECT_EQ(b.store[27], '#');
  EXPECT_FALSE(seqio::take_write_error().has_value());
}

TEST(Fmtreal, LowerBoundIsTenToThreeMinusN) {
  // With n = 4 only |v| > 0.1 (single precision) prints fixed-point, where
  // WRREALG already prints 0.05 as 0.050000.
  struct Case {
    double v;
    const char* field;
  };
  // clang-format off
  const Case cases[] = {
      {0.05, "  5.0000E-02"},
      {0.1, "  1.0000E-01"},         // 0.1 is not above the float 0.1
      {0.1000000005, "  1.0000E-01"},  // still below 0.10000000149
      {0.5, "      0.5000"},
      {12.5, "      12.500"},
      {9999.9, "      9999.9"},
      {10000.0, "  1.0000E+04"},
      {0.0, "      0.0000"},
      {1e-60, "      0.0000"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Buffer b;
    int pos = 0;
    FMTREAL(b.span(), 12, 4, c.v, pos);
    EXPECT_EQ(b.placed(12), c.field) << c.v;
    EXPECT_EQ(pos, 12);
  }
}

TEST(Fmtreal, PlacesOnlyWhatFitsAndRecordsTheOverrun) {
  seqio::take_write_error();
  Buffer b;
  int pos = 24;
  FMTREAL(b.span(), 12, 4, 5.0, pos);  // characters 25..36 of 30
  EXPECT_EQ(pos, kLen);
  EXPECT_EQ(b.placed(kLen).substr(24), "      ");  // the first 6 of "      5.0000"
  EXPECT_EQ(b.tail(), "########");
  auto err = seqio::take_write_error();
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(std::string(err->what()).find("FMTREAL"), std::string::npos) << err->what();
  EXPECT_NE(std::string(err->what()).find("25 to 36"), std::string::npos) << err->what();

  // At the end already, and before the start: nothing placed.
  FMTREAL(b.span(), 12, 4, 5.0, pos);
  EXPECT_EQ(pos, kLen);
  EXPECT_TRUE(seqio::take_write_error().has_value());
  pos = -2;
  FMTREAL(b.span(), 12, 4, 5.0, pos);
  EXPECT_EQ(pos, -2);
  EXPECT_TRUE(seqio::take_write_error().has_value());
  EXPECT_EQ(b.tail(), "########");
  EXPECT_EQ(b.store[0], '#');
}

TEST(Fmtreal, RefusesWidthsItCannotFormat) {
  struct Case {
    int w;
    int n;
    const char* found;
  };
  // 60 is a two-digit width but wider than the 50-character scratch text.
  const Case cases[] = {{100, 4, "'100'"}, {-1, 4, "'-1'"}, {60, 4, "'60'"}, {12, 100, "'100'"}};
  for (const Case& c : cases) {
    seqio::take_write_error();
    Buffer b;
    int pos = 3;
    EXPECT_NO_THROW(FMTREAL(b.span(), c.w, c.n, 1.0, pos));
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(b.placed(kLen), std::string(kLen, '#'));
    auto err = seqio::take_write_error();
    ASSERT_TRUE(err.has_value()) << c.w << " " << c.n;
    EXPECT_NE(std::string(err->what()).find("FMTREAL"), std::string::npos) << err->what();
    EXPECT_NE(std::string(err->what()).find(c.found), std::string::npos) << err->what();
  }
}

TEST(Padblank, CountsAndBounds) {
  seqio::take_write_error();
  Buffer b;
  int pos = 5;
  PADBLANK(b.span(), 0, pos);  // nothing placed, position kept
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(b.placed(kLen), std::string(kLen, '#'));
  PADBLANK(b.span(), 4, pos);
  EXPECT_EQ(pos, 9);
  EXPECT_EQ(b.placed(10), "#####    #");
  PADBLANK(b.span(), -2, pos);  // steps back, places nothing
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(b.placed(10), "#####    #");
  EXPECT_FALSE(seqio::take_write_error().has_value());

  pos = 27;
  PADBLANK(b.span(), 10, pos);  // only 3 fit
  EXPECT_EQ(pos, kLen);
  EXPECT_EQ(b.placed(kLen).substr(27), "   ");
  EXPECT_EQ(b.tail(), "########");
  auto err = seqio::take_write_error();
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(std::string(err->what()).find("PADBLANK"), std::string::npos) << err->what();
}

}  // namespace
}  // namespace klova
