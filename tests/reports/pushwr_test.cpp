// Tests of the pushover step report PUSHWR: the plane and space lines by
// hand from the layouts, SI labels, and the kips switch, which converts the
// loads of the results and summary reports only.
#include "reports/pushwr.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reports/rows_fixture.hpp"

namespace klova::test {
namespace {

using PushWr = ReportRows;

std::string B(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

Vec6 vec(std::initializer_list<double> v) {
  Vec6 r;
  r.fill(0.0);
  int k = 1;
  for (double x : v) r(k++) = x;
  return r;
}

TEST_F(PushWr, PlaneStepInKips) {
  // Loads 12000 lb, -3500 lb, 250000 lb-in; displacements 0.25, -0.5 in and
  // 0.0125 rad; step 2 at factor 0.5.
  const Vec6 load = vec({12000.0, -3500.0, 250000.0});
  const Vec6 disp = vec({0.25, -0.5, 0.0125});
  PUSHWR(2, 2, 0.5, load, disp);

  // (/,4X,'   N:',I5,'  FACTOR :',F10.4)
  const std::string step = B(4) + "   N:" + "    2" + "  FACTOR :" + "    0.5000";
  // Titles (2X,'     ',5X,...) with trailing blanks dropped; values 7
  // blanks, then 15 columns with 5 digits each (loads in kips), WREOL.
  const std::vector<std::string> block{
      "",
      B(6) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      B(12) + "   FX,KIP" + B(6) + "   FY,KIP" + B(2) + "   MZ,KIP-IN",
      B(7) + "        12.0000" + "       -3.50000" + "        250.000" + " ",
      "",
      B(6) + "* DISPLACEMENT OF PILE CAP AT ORIGIN *",
      B(12) + "   UX,IN" + B(7) + "   UY,IN" + B(7) + "   RZ,RAD",
      B(7) + "        0.25000" + "       -0.50000" + "      0.0125000" + " ",
  };
  std::vector<std::string> want{"", step};
  want.insert(want.end(), block.begin(), block.end());
  EXPECT_EQ(results(), want);
  EXPECT_EQ(summary(), want);

  // Short results: internal values, 18 columns with 8 digits and 5 blanks.
  const std::vector<std::string> sr{
      B(4) + "    1" + "   N:" + "    2" + "  FACTOR :" + "    0.5000",
      B(6) + "* COMPUTATION ON PILE CAP *",
      B(6) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      B(7) + B(8) + "12000.0000" + B(5) + B(7) + "-3500.00000" + B(5) + B(8) + "250000.000" + B(5) + " ",
      B(6) + "* DISPLACEMENT OF PILE CAP AT ORIGIN *",
      B(7) + B(8) + "0.25000000" + B(5) + B(7) + "-0.50000000" + B(5) + B(6) + "0.0125000000" + B(5) + " ",
  };
  EXPECT_EQ(shortres(), sr);
  EXPECT_TRUE(sumscr().empty());
}

TEST_F(PushWr, SpaceStepInSi) {
  set_units(2, 0, 3);
  PUSHWR(3, 11, 1.25, vec({1, 2, 3, 4, 5, 6}), vec({0.2, 0.3, 0.4, 0.5, 0.6, 0.7}));
  const auto res = results();
  ASSERT_EQ(res.size(), 10u);
  EXPECT_EQ(res[1], B(4) + "   N:" + "   11" + "  FACTOR :" + "    1.2500");
  EXPECT_EQ(res[4], B(12) + "   FX, KN" + B(6) + "   FY, KN" + B(6) + "   FZ, KN" + B(4) + "   MX, KN- M" +
                        B(3) + "   MY, KN- M" + B(3) + "   MZ, KN- M");
  // From 1 to 10 five decimals.
  EXPECT_EQ(res[5], B(7) + "        1.00000" + "        2.00000" + "        3.00000" + "        4.00000" +
                        "        5.00000" + "        6.00000" + " ");
  EXPECT_EQ(res[8], B(12) + "   UX, M" + B(7) + "   UY, M" + B(7) + "   UZ, M" + B(7) + "   RX,RAD" + B(6) +
                        "   RY,RAD" + B(6) + "   RZ,RAD");
  EXPECT_EQ(res[9], B(7) + "        0.20000" + "        0.30000" + "        0.40000" + "        0.50000" +
                        "        0.60000" + "        0.70000" + " ");
  EXPECT_EQ(summary(), res);
  const auto sr = shortres();
  ASSERT_EQ(sr.size(), 6u);
  EXPECT_EQ(sr[3].size(), 7u + 6 * 23 + 1);
  EXPECT_EQ(sr[3].substr(7, 23), B(8) + "1.00000000" + B(5));
}

// The numbers of a line.
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  double x = 0.0;
  while (in >> x) v.push_back(x);
  return v;
}

TEST_F(PushWr, KipsAgreeWithPoundsAndTheShortResultsDoNotMove) {
  // Random loads of one step, once in pounds and once in kips: the kips
  // times 1000 agree with the pounds within one unit of the last printed
  // digit; displacements and the short results are the same bytes.
  std::mt19937 rng(6121);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const Vec6 load = vec({2.0e6 * u(rng), 3.0e4 * u(rng), 7.0e7 * u(rng)});
  const Vec6 disp = vec({u(rng), u(rng), 0.01 * u(rng)});
  std::vector<std::vector<std::string>> res, sr;
  for (int forcek : {0, 1}) {
    for (const auto& [unit, name] : std::initializer_list<std::pair<int, const char*>>{
             {RESFILE, "results.out"}, {SHORTRES, "short.out"}}) {
      seqio::close(unit);
      std::remove(name);
      seqio::open(unit, name);
    }
    set_units(1, forcek, 2);
    PUSHWR(2, 1, 1.0, load, disp);
    res.push_back(results());
    sr.push_back(shortres());
  }
  EXPECT_EQ(sr[0], sr[1]);
  ASSERT_EQ(res[0].size(), 10u);
  ASSERT_EQ(res[1].size(), 10u);
  EXPECT_EQ(res[0][9], res[1][9]);  // displacements
  const auto lb = numbers(res[0][5]);
  const auto kip = numbers(res[1][5]);
  ASSERT_EQ(lb.size(), 3u);
  ASSERT_EQ(kip.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    // Five significant digits: one unit of the last is 1e-4 of the leading
    // power of ten, at most 1e-4 |v| (plus the rounding of both prints).
    const double unit = 1e-4 * std::pow(10.0, std::floor(std::log10(std::abs(lb[k]))));
    EXPECT_NEAR(kip[k] * 1000.0, lb[k], unit) << k;
  }
}

}  // namespace
}  // namespace klova::test
