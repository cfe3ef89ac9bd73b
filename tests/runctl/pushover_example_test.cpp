// The pushover case of the plane estimation example, run whole (without
// the example's estimation case): at every
// step the pile-head forces of the short results, moved to the cap origin,
// balance the step's loads (the vertical load kept, the lateral load and the
// moment scaled by the step factor), and the summary report carries each
// step's four pile-top tables and no hinge table (the piles stay elastic).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  for (std::string tok; in >> tok;) v.push_back(std::stod(tok));
  return v;
}

class PushoverExample : public test::RunDir {};

// The example's model without its estimation case and its combination, on
// 20 increments per pile, so the run stays short.
std::string pushover_model(const std::string& example) {
  std::string t = example;
  const auto cut = [&](const std::string& from, const std::string& to, const std::string& with) {
    const std::size_t a = t.find(from);
    const std::size_t b = t.find(to, a);
    EXPECT_NE(a, std::string::npos) << from;
    EXPECT_NE(b, std::string::npos) << to;
    if (a != std::string::npos && b != std::string::npos) t.replace(a, b - a, with);
  };
  cut("LOAD CASES\n2 0 0 0 0\n", "0 0 0 0 100 100 100\n", "LOAD CASES\n1 0 0 0 0\n");
  cut("LOAD COMBINATIONS\n", "DISTRIBUTED LOAD SETS\n", "LOAD COMBINATIONS\n0 0 0 0 0\n");
  cut("40 60.0 1\n", "0.0 60.0 1\n", "10 60.0 1\n");
  return t;
}

TEST_F(PushoverExample, PileHeadForcesBalanceEveryStepsLoads) {
  const fs::path src = fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / "plane-estimation";
  fs::copy_file(src / "Names.dat", "Names.dat");
  write_file("plane-estimation.inp", pushover_model(read_file((src / "plane-estimation.inp").string())));
  int code = 0;
  RUNDRV(code);
  ASSERT_EQ(RUNSTATE.ICOMPL, 0) << RUNSTATE.ERRMSG.trimmed();

  // The model: three rows of three piles, heads at X = 0 and Y = -4.5, 0,
  // 4.5 ft; case 2 pushes (150000 lb, 30000 lb, -600000 lb-in) with the
  // vertical load kept, at factors 0.5, 0.75 and 1.0.
  const double rowY[3] = {-54.0, 0.0, 54.0};  // in
  const double factors[3] = {0.5, 0.75, 1.0};
  const auto sh = read_lines("plane-estimation.short");
  std::size_t k = 0;
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::ostringstream head;
    head << "        1   N:    " << step << "  FACTOR :    "
         << (step == 2   ? "0.7500"
             : step == 1 ? "0.5000"
                         : "1.0000");
    while (k < sh.size() && sh[k] != head.str()) ++k;
    ASSERT_LT(k + 4, sh.size()) << head.str();
    const auto load = numbers(sh[k + 3]);
    ASSERT_EQ(load.size(), 3u);
    const double want[3] = {150000.0, 30000.0 * factors[step - 1], -600000.0 * factors[step - 1]};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(load[c], want[c], 1e-6 * std::fabs(want[c])) << "load " << c;

    // Sum the three rows' head forces, each row standing for three piles,
    // moved to the origin: M0 = M - Y FX + X FY (X = 0 here).
    std::array<double, 3> sum{};
    for (int row = 0; row < 3; ++row) {
      while (k < sh.size() && sh[k] != "      * PILE TOP DISP. AND REACT. GLOBAL") ++k;
      ASSERT_LT(k + 1, sh.size());
      const auto v = numbers(sh[k + 1]);
      ASSERT_EQ(v.size(), 7u) << sh[k + 1];
      sum[0] += 3.0 * v[3];
      sum[1] += 3.0 * v[4];
      sum[2] += 3.0 * (v[5] - rowY[row] * v[3]);
      ++k;
    }
    const double scale = 600000.0;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(sum[c], want[c], 1e-5 * scale) << "component " << c;
  }

  // Summary report: each step's pile-axis tables; no hinge table.
  const auto sum = read_lines("plane-estimation.sum");
  int tables = 0, hinges = 0;
  for (const auto& l : sum) {
    if (l == "       * PILE TOP DISPLACEMENTS, LOCAL *") ++tables;
    if (l.find("PLASTIC HINGES") != std::string::npos) ++hinges;
  }
  EXPECT_GE(tables, 3);
  EXPECT_EQ(hinges, 0);
}

}  // namespace
}  // namespace klova
