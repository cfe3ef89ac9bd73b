// One model in two unit systems: a US customary model written in SI units
// with the exact factors (1 ft = 0.3048 m, 1 in = 25.4 mm, 1 lb =
// 4.4482216152605 N) and run by the klova command gives the same answers,
// converted back, as the model itself: the cap displacements, the pile-head
// forces and the generated axial curve.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

// ---- The converter.

constexpr double kFt = 0.3048;              // m
constexpr double kIn = 0.0254;              // m
constexpr double kLbf = 4.4482216152605e-3;  // kN

// SI value of one US unit of each unit class of the input (docs/input.md,
// "Units"): L ft, S lb/ft^2, W lb/ft^3, D in, A in^2, I in^4, F lb, l in,
// M lb-in, E lb/in^2, p lb/in, k lb/in^3, R lb-in/rad, G lb-in^2 (GJ).
// '-' leaves an item as it is; 'U' is the unit system itself.
double si_per_us(const char unit) {
  switch (unit) {
    case 'L': return kFt;
    case 'S': return kLbf / (kFt * kFt);
    case 'W': return kLbf / (kFt * kFt * kFt);
    case 'D': return 25.4;
    case 'A': return 25.4 * 25.4;
    case 'I': return 25.4 * 25.4 * 25.4 * 25.4;
    case 'F': return kLbf;
    case 'l': return kIn;
    case 'M': return kLbf * kIn;
    case 'E': return kLbf / (kIn * kIn);
    case 'p': return kLbf / kIn;
    case 'k': return kLbf / (kIn * kIn * kIn);
    case 'R': return kLbf * kIn;
    case 'G': return kLbf * kIn * kIn;
    default: return 1.0;
  }
}

// The unit classes of the items of one line of the input (1-based line
// number; one letter per item, items beyond the letters keep their text).
struct LineUnits {
  int line;
  std::string units;
};

// The US model `us` written in SI units: every item of the listed lines
// times its class's factor, the unit system item 1 becomes 2.
std::string to_si(const std::string& us, const std::vector<LineUnits>& map) {
  std::vector<std::string> lines;
  std::istringstream in(us);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  for (const auto& [n, units] : map) {
    std::istringstream items(lines.at(n - 1));
    std::ostringstream out;
    std::size_t i = 0;
    for (std::string t; items >> t; ++i) {
      const char u = i < units.size() ? units[i] : '-';
      if (i > 0) out << ' ';
      if (u == 'U') {
        out << 2;
      } else if (u == '-') {
        out << t;
      } else {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", std::stod(t) * si_per_us(u));
        out << buf;
      }
    }
    lines[n - 1] = out.str();
  }
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// ---- Runs and report values.

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the klova command on `model` in a fresh folder `dir`; its exit status.
int run_klova(const fs::path& dir, const std::string& model) {
  fs::create_directories(dir);
  std::ofstream(dir / "model.inp", std::ios::binary) << model;
  std::ofstream names(dir / "Names.dat", std::ios::binary);
  for (const auto& [k, v] : test::standard_names()) names << v << "\n";
  names.close();
  std::ofstream(dir / "mcurve.lst").close();
  const std::string cmd = "cd '" + dir.string() + "' && '" KLOVA_BIN "' . >klova.stdout 2>klova.stderr";
  const int ws = std::system(cmd.c_str());
  return ws != -1 && WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

// The numbers of the `count` lines that follow, `skip` lines on, each line
// of `text` that contains `heading`, in order.
std::vector<double> numbers_after(const std::string& text, const std::string& heading, int skip, int count) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::vector<double> v;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(heading) == std::string::npos) continue;
    for (std::size_t j = i + skip; j < i + skip + count && j < lines.size(); ++j) {
      std::istringstream items(lines[j]);
      for (double x; items >> x;) v.push_back(x);
    }
  }
  return v;
}

// Values of the US run and of the SI run converted back agree within `rel`
// of each value, or of the largest of the set where a value is near 0.
void expect_agree(const std::string& what, const std::vector<double>& us, const std::vector<double>& si,
                  const double si_per_us_unit, const double rel) {
  ASSERT_EQ(us.size(), si.size()) << what;
  ASSERT_FALSE(us.empty()) << what;
  double big = 0.0;
  for (double x : us) big = std::max(big, std::fabs(x));
  for (std::size_t i = 0; i < us.size(); ++i) {
    const double back = si[i] / si_per_us_unit;
    EXPECT_LE(std::fabs(back - us[i]), rel * std::max(std::fabs(us[i]), 1e-3 * big))
        << what << " value " << i + 1 << ": US " << us[i] << ", SI converted back " << back;
  }
}

// ---- The models.

std::string data_file(const std::string& name) { return slurp(fs::path(KLOVA_TESTDATA) / name); }

std::string with_lines(const std::string& text, const std::map<int, std::string>& changes) {
  std::istringstream in(text);
  std::string out;
  int n = 0;
  for (std::string l; std::getline(in, l);) {
    ++n;
    const auto c = changes.find(n);
    out += (c == changes.end() ? l : c->second) + "\n";
  }
  return out;
}

// tests/data/three-rows-stiff-clay.inp with a lateral load and a moment on
// the cap, the axial load transfer varied with the load (so the run solves
// the piles' load transfer itself), tight cap and pile tolerances, a clay
// of 500.4 lb/ft^2 (3.475 lb/in^2, 23.96 kN/m^2: just above the cohesion
// below which the adhesion factor is 1), the clay's bottom (ft) and the
// increments along the pile as given.
std::string stiff_clay_us(const std::string& clay_bottom, const int increments) {
  return with_lines(data_file("three-rows-stiff-clay.inp"),
                    {{10, "1.0E-9 1.0E-9 0.125 0.01"},
                     {13, "2 1 1.0 0 0.0 0.0 1 0 0 0 0"},
                     {17, "500000.0 60000.0 2.0E6 0.0 0.0 0.0 0.0 0.0 0.0"},
                     {43, std::to_string(increments) + " 50.0 1"},
                     {56, "0.0 " + clay_bottom},
                     {58, "60.0 500.4 0.0 0.0 0.0 0.007 0.0 0.0 0.0"},
                     {59, "60.0 500.4 0.0 0.0 0.0 0.007 0.0 0.0 0.0"},
                     {61, clay_bottom + " 80.0"}});
}

// The unit classes of that model's lines (docs/input.md, sections 1 to 10).
const std::vector<LineUnits> kStiffClayUnits = {
    {4, "U"},                                    // control line: the unit system
    {6, "LLLL"},                                 // 2.1 cap dimensions
    {10, "-l"},                                  // 3.4 LCTOLLLP
    {13, "----l"},                               // 3.7 LCTOLDEF
    {17, "FFMFMMLLL"},                           // 3.11 the cap load
    {32, "RL"}, {33, "LL-L"},                    // arrangement rows 1 to 3:
    {35, "RL"}, {36, "LL-L"},                    //   head spring, spacing;
    {38, "RL"}, {39, "LL-L"},                    //   X, Y, batter, ground
    {43, "-L"}, {44, "LL"},                      // 8.3, 8.4 pile length, section
    {49, "DDDDDDDD"}, {50, "EAII-GMFE-D-MF"},    // 9.4, 9.5 cross section
    {51, "---D"},                                // 9.8 wall thickness
    {56, "LL"}, {58, "WS-kE--SS"}, {59, "WS-kE--SS"},  // soil layer 1
    {61, "LL"}, {63, "WS-kE--SS"}, {64, "WS-kE--SS"},  // soil layer 2
};

class UnitSystems : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "klova-units-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The converter itself: exact factors per unit class, other items kept.
TEST_F(UnitSystems, ConverterWritesEachItemWithTheFactorOfItsClass) {
  const std::string si = to_si("1 2 0\n10.0 12.0 144.0 1000.0 7.5 3\n", {{1, "U"}, {2, "LlSF-"}});
  std::istringstream in(si);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "2 2 0");
  // 10 ft, 12 in, 1 lb/in^2 and 1000 lb in SI; the factor and the count kept.
  const double want[] = {3.048, 0.3048, 6.894757293168361, 4.4482216152605, 7.5, 3.0};
  for (const double w : want) {
    double v = 0.0;
    ASSERT_TRUE(in >> v);
    EXPECT_NEAR(v, w, 1e-15 * w);
  }
}

// The US model `us` and its SI twin, run in folders of `dir`, settle, move
// and turn alike, their pile heads carry the same forces, and the generated
// axial curve (TABLE H of the echo) has the same points, within 1E-3.
void expect_same_answers_in_si(const fs::path& dir, const std::string& us) {
  const std::string si = to_si(us, kStiffClayUnits);
  ASSERT_EQ(run_klova(dir / "us", us), 0) << slurp(dir / "us" / "klova.stderr");
  ASSERT_EQ(run_klova(dir / "si", si), 0) << slurp(dir / "si" / "klova.stderr");
  const auto& names = test::standard_names();
  const std::string res_us = slurp(dir / "us" / names.at(7));
  const std::string res_si = slurp(dir / "si" / names.at(7));
  const std::string echo_us = slurp(dir / "us" / names.at(6));
  const std::string echo_si = slurp(dir / "si" / names.at(6));
  constexpr double kRel = 1e-3;

  // Cap: vertical and horizontal displacement (in, m), rotation (rad).
  const std::string cap = "DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN";
  const auto cap_us = numbers_after(res_us, cap, 2, 1);
  const auto cap_si = numbers_after(res_si, cap, 2, 1);
  ASSERT_EQ(cap_us.size(), 3u);
  ASSERT_EQ(cap_si.size(), 3u);
  expect_agree("cap displacement", {cap_us[0], cap_us[1]}, {cap_si[0], cap_si[1]}, kIn, kRel);
  expect_agree("cap rotation", {cap_us[2]}, {cap_si[2]}, 1.0, kRel);

  // Pile heads in the group's axes: DISP.X, DISP.Y (in, m), SLOPE, FOR.X,
  // FOR.Y (kip, kN), BM (kip-in, kN-m), STRESS; the three rows in order.
  const auto head_us = numbers_after(res_us, "DISP.X,", 2, 1);
  const auto head_si = numbers_after(res_si, "DISP.X,", 2, 1);
  ASSERT_EQ(head_us.size(), 21u);
  ASSERT_EQ(head_si.size(), 21u);
  for (int row = 0; row < 3; ++row) {
    auto at = [row](const std::vector<double>& v, int k) { return v[7 * row + k]; };
    const std::string r = "row " + std::to_string(row + 1);
    expect_agree(r + " head displacement X", {at(head_us, 0)}, {at(head_si, 0)}, kIn, kRel);
    expect_agree(r + " head forces", {at(head_us, 3), at(head_us, 4)}, {at(head_si, 3), at(head_si, 4)},
                 1000.0 * kLbf, kRel);
    expect_agree(r + " head moment", {at(head_us, 5)}, {at(head_si, 5)}, 1000.0 * kLbf * kIn, kRel);
  }
  // The axial forces differ from row to row: the moment loads the piles'
  // axial curves on both sides of the middle row.
  EXPECT_GT(std::fabs(head_us[3] - head_us[17]), 1.0);

  // TABLE H: 19 points (displacement, load), pull-out to compression.
  const auto h_us = numbers_after(echo_us, "DISPLACEMENT, IN", 1, 19);
  const auto h_si = numbers_after(echo_si, "DISPLACEMENT,  M", 1, 19);
  ASSERT_EQ(h_us.size(), 38u);
  ASSERT_EQ(h_si.size(), 38u);
  std::vector<double> dus, dsi, fus, fsi;
  for (std::size_t i = 0; i < 38; i += 2) {
    dus.push_back(h_us[i]);
    dsi.push_back(h_si[i]);
    fus.push_back(h_us[i + 1]);
    fsi.push_back(h_si[i + 1]);
  }
  expect_agree("TABLE H displacement", dus, dsi, kIn, kRel);
  expect_agree("TABLE H load", fus, fsi, 1000.0 * kLbf, kRel);
}

// The stiff-clay model in both systems, with the clay ending between two
// nodes and, as the model has it, at 20 ft on a node: 16 spacings of 15 in
// make 240 in exactly, while 16 spacings of 0.381 m add up to
// 6.096000000000002 m, a little deeper than the clay's bottom of 6.096 m. The node
// takes the clay in both systems.
TEST_F(UnitSystems, StiffClayModelGivesTheSameAnswersInSiUnits) {
  const struct {
    const char* name;
    const char* clay_bottom;  // ft
    int increments;
  } rows[] = {
      {"clay ending between two nodes", "20.3", 20},
      {"clay ending on a node", "20.0", 40},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    expect_same_answers_in_si(dir_ / r.clay_bottom, stiff_clay_us(r.clay_bottom, r.increments));
  }
}

}  // namespace
}  // namespace klova
