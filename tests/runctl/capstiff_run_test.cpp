// capstiff_run_test.cpp - whole runs of the stiffness estimation through the
// plane group solver.
//
// A long vertical elastic pile (beta L about 7.5) with a fixed head at the
// cap origin on linear user p-y curves p = k y: its lateral head stiffness
// is 4 EI beta^3 (force per displacement), 2 EI beta^2 (coupling) and
// 2 EI beta (moment per rotation), beta = (k / 4 EI)^(1/4). The model is
// written in US customary units and, converted exactly, in SI; both runs
// must give the same physical stiffness.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova {
namespace {

// Exact unit factors.
constexpr double IN = 0.0254;                 // m per inch
constexpr double FT = 12.0 * IN;              // m per foot
constexpr double LBF = 4.4482216152605e-3;    // kN per pound
constexpr double PSI = LBF / (IN * IN);       // kPa per psi
constexpr double PSF = LBF / (FT * FT);       // kPa per psf
constexpr double PCF = LBF / (FT * FT * FT);  // kN/m3 per pcf

// The pile: pipe 16 in x 0.5 in, E 29e6 psi, I 731.9 in^4, 60 ft in 200
// increments; springs k = 1000 psi (lb/in per in of deflection).
constexpr double E_PSI = 29.0e6, I_IN4 = 731.9, K_PSI = 1000.0;

std::string g(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.12g", v);
  return b;
}

// The model in US customary units (si false) or its exact SI conversion.
// `extra_case_flags` replaces the pushover items of the case (for refusals).
std::string model(bool si, const std::string& pushover_items = "0 0") {
  const double len = si ? FT : 1.0;              // depths and coordinates: ft or m
  const double sec = si ? 25.4 : 1.0;            // section lengths: in or mm
  const double force = si ? LBF : 1.0;           // lb or kN
  const double p_per_len = si ? LBF / IN : 1.0;  // p: lb/in or kN/m
  const double y = si ? IN : 1.0;                // y: in or m
  const double stress = si ? PSI : 1.0;          // section moduli: psi or kPa
  const double soil = si ? PSF : 1.0;            // soil stresses: psf or kPa
  const double gamma = si ? PCF : 1.0;
  const double gj = si ? LBF * IN * IN : 1.0;
  std::ostringstream o;
  o << "LONG ELASTIC PILE ON LINEAR SPRINGS\nCAP STIFFNESS AGAINST THE CLOSED FORM\nCONTROL LINE\n"
    << (si ? 2 : 1) << " 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n"
    << "PILE CAP\n"
    << g(12 * len) << " " << g(10 * len) << " " << g(3 * len) << " 0.0 0.0 0\n"
    << "LOAD CASES\n1 0 0 0 0\n0 0 0 1 1 100 100\n"
    << g(1.0e-7 * y) << " " << g(1.0e-7 * y) << " 1.0 0.01\n"
    << "ESTIMATION\n0 1 1 0 0 0 0 0\n0 1 1.0 0 0.0 0.0 0 0 0 " << pushover_items << "\n0\n"
    << "1 1 0 0 0 0 0 0 1 0 0 1 0 0 1 0 0 1 0 0 0 0 0 1 1\n1\n"
    << g(10000 * force) << " " << g(10000 * force) << " " << g(1.0e6 * force * y)
    << " 0.0 0.0 0.0 0.0 0.0 0.0\n0\n2\n0.5\n1.0\n"
    << (pushover_items == "0 0" ? "0\n" : "1\n1.0\n") << "0 0 0 0 0 0 0 0\n0\n"
    << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nSOIL MOVEMENT SETS\n0\n"
    << "ARRANGEMENT OF PILE GROUPS\n1\n2 1 1 1 0 0 1\n0.0 " << g(3 * len) << " 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n"
    << "PILE PROPERTIES\n1\n1 1\n200 " << g(60 * len) << " 1\n0.0 " << g(60 * len) << " 1\n"
    << "CROSS SECTIONS\n1\n0 0 1 0\n'PIPE 16 X 0.500'\n"
    << g(16 * sec) << " " << g(15 * sec) << " 0.0 0.0 0.0 0.0 0.0 0.0\n"
    << g(11.2e6 * stress) << " " << g(24.35 * sec * sec) << " " << g(I_IN4 * sec * sec * sec * sec) << " "
    << g(I_IN4 * sec * sec * sec * sec) << " 0.0 " << g(1.6396e10 * gj) << " 0.0 0.0 " << g(E_PSI * stress)
    << " 0.0 " << g(50.27 * sec) << " 0 0.0 0.0 0\n0 0 0 0.0 0 0\n'NONE'\n"
    << "SOIL LAYERS\n1\n1 1\n0.0 " << g(80 * len) << "\n2 9\n";
  for (int r = 0; r < 2; ++r) o << g(50 * gamma) << " " << g(600 * soil) << " 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n";
  o << "USER P-Y CURVES\n1\n1 2\n";
  for (double depth : {0.0, 100.0})
    o << g(depth * len) << "\n2\n0.0 0.0\n" << g(10 * K_PSI * p_per_len) << " " << g(10 * y) << "\n";
  o << "AXIAL-CURVE GENERATION LIST\n1\n1\nUSER MOMENT-CURVATURE SETS\n0\n"
    << "MOMENT-CURVATURE CURVES OF THE NONLINEAR CROSS SECTIONS\n0\n"
    << "SECOND CURVE GROUP OF THE NONLINEAR CROSS SECTIONS\n0\n";
  return o.str();
}

class CapstiffRun : public test::RunDir {
 protected:
  // Runs `text` as the input data file; returns the short-results lines.
  std::vector<std::string> run(const std::string& text) {
    write_names();
    write_file("model.inp", text);
    EXPECT_EQ(IKLOVA(0, 0), 0);
    return read_lines("short.out");
  }
};

// The three-column stiffness block of each level on SHORTRES: level line,
// diagonal, then rows 1 to 3 (index, three terms).
std::vector<std::array<std::array<double, 3>, 3>> stiffness_blocks(const std::vector<std::string>& sh) {
  std::vector<std::array<std::array<double, 3>, 3>> blocks;
  for (std::size_t k = 0; k + 4 < sh.size(); ++k) {
    if (sh[k].rfind("       N:", 0) != 0) continue;
    std::array<std::array<double, 3>, 3> K{};
    for (int i = 0; i < 3; ++i) {
      std::istringstream row(sh[k + 2 + static_cast<std::size_t>(i)]);
      int index = 0;
      row >> index >> K[i][0] >> K[i][1] >> K[i][2];
      EXPECT_EQ(index, i + 1);
    }
    blocks.push_back(K);
  }
  return blocks;
}

TEST_F(CapstiffRun, LongElasticPileMatchesTheClosedFormInBothUnitSystems) {
  const double EI = E_PSI * I_IN4;  // lb-in^2
  const double beta = std::pow(K_PSI / (4.0 * EI), 0.25);
  ASSERT_GT(beta * 720.0, 4.0) << "a long pile";
  const double kyy = 4 * EI * beta * beta * beta, kyr = 2 * EI * beta * beta, krr = 2 * EI * beta;

  const auto us = stiffness_blocks(run(model(false)));
  ASSERT_EQ(us.size(), 2u) << "one block per level";
  for (const auto& K : us) {
    // Discretisation (200 increments, beta h = 0.04) and cap tolerance.
    EXPECT_NEAR(K[1][1], kyy, 0.002 * kyy);
    EXPECT_NEAR(std::fabs(K[1][2]), kyr, 0.002 * kyr);
    EXPECT_NEAR(K[2][2], krr, 0.002 * krr);
    EXPECT_NEAR(K[1][2], K[2][1], 1e-6 * kyr) << "symmetric";
    for (int i : {1, 2})
      for (int j : {1, 2}) EXPECT_NEAR(K[i][j], us[0][i][j], 1e-6 * std::fabs(us[0][i][j])) << "every level";
  }

  // The same physical stiffness in SI: kN/m, kN, kN-m per radian.
  const auto si = stiffness_blocks(run(model(true)));
  ASSERT_EQ(si.size(), 2u);
  const double to_us[3][3] = {
      {IN / LBF, 1 / LBF, 1 / (LBF * IN)}, {IN / LBF, IN / LBF, 1 / LBF}, {1 / LBF, 1 / LBF, 1 / (LBF * IN)}};
  for (std::size_t p = 0; p < 2; ++p)
    for (int i : {1, 2})
      for (int j : {1, 2})
        EXPECT_NEAR(si[p][i][j] * to_us[i][j], us[p][i][j], 1e-5 * std::fabs(us[p][i][j]))
            << "level " << p + 1 << " K" << i + 1 << j + 1;
}

// An estimation with pushover steps is refused when the model is prepared:
// code 90 with the case and the lines of both switches named, and no solve.
TEST_F(CapstiffRun, EstimationWithPushoverStepsIsRefusedBeforeAnySolve) {
  run(model(false, "1 1"));
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED);
  const std::string msg(RUNSTATE.ERRMSG.trimmed());
  EXPECT_NE(msg.find("line 13: load case 1, group 3.7 item 10 (LCPUSH) with group 3.6 item 2 (LCKFSTIFF, line 12)"),
            std::string::npos)
      << msg;
  for (const std::string& l : read_lines("status.out"))
    EXPECT_EQ(l.find("ANALYSIS COMPLETED"), std::string::npos);
  EXPECT_FALSE(exists("cappts.scr") && !read_file("cappts.scr").empty());
}

}  // namespace
}  // namespace klova
