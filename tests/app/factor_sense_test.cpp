// factor_sense_test.cpp - the klova command on the sense of the reduction
// factors of closely-spaced piles (KREDFAC 1): a plate cap takes the factors
// a rigid cap takes, for the way its pile heads move, and a model and its
// mirror image (Y to -Y) take mirrored factors and give mirrored answers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

class FactorSense : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    write_names();
  }
  // Runs `klova .` in directory `dir`; its exit status.
  static int run_in(const std::string& dir) {
    const std::string cmd = "cd '" + dir + "' && '" KLOVA_BIN "' . >klova.stdout 2>klova.stderr";
    const int ws = std::system(cmd.c_str());
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  }
  // Line `n` (1-based) of `file` replaced by `text` (which may hold several lines).
  static void set_line(const std::string& file, std::size_t n, const std::string& text) {
    std::vector<std::string> l = read_lines(file);
    l.at(n - 1) = text;
    std::string out;
    for (const std::string& x : l) out += x + "\n";
    write_file(file, out);
  }
  // The numbers of a line.
  static std::vector<double> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    double x = 0.0;
    while (in >> x) v.push_back(x);
    return v;
  }
  // The rows below the first line holding `heading` (from the first line
  // holding `after`), up to the first blank line after them: their numbers.
  static std::vector<std::vector<double>> rows_below(const std::vector<std::string>& lines, const std::string& after,
                                                     const std::string& heading, std::size_t skip) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(after) == std::string::npos) ++i;
    while (i < lines.size() && lines[i].find(heading) == std::string::npos) ++i;
    std::vector<std::vector<double>> rows;
    for (i += 1 + skip; i < lines.size() && !numbers(lines[i]).empty(); ++i) rows.push_back(numbers(lines[i]));
    return rows;
  }
};

// space-plate-cap with KREDFAC 1, case 1 2000 kN down with FY `fy` and MZ
// `mz` at the cap and `q` kN/m along Y on the four piles from the heads to
// 5 m down: a rigid cap (`plate` false), or a plate of 2.5E11 kN/m2 (a
// stiff plate, 2 x 2 elements: mode 2 writes its deck, mode 1 runs it).
struct PlateCase {
  const char* name;
  double q, fy, mz;
  const char* moved;  // the runtime log's line of a step solved again, or ""
  double tol;         // the plate's heads against the rigid cap's, of the largest (0: no rigid run,
                      // a mirror: against the plate of the case before)
};

// Pile-head forces (FX, FY, FZ, MX, MY, MZ) and p-factors of one run.
struct Heads {
  int status = -1;
  std::array<std::array<double, 6>, 4> f{};
  std::array<double, 4> pfac{};
  std::string log;
};

// The plate's heads and p-factors equal the rigid cap's: the factors to
// their printed digits, the head forces within 1E-4 of the largest force
// (moment); a model and its mirror (Y to -Y: piles 1 and 2, 3 and 4 change
// places) give mirrored answers. Before, the plate took the factors of its
// deck's load, +Y when the deck had none: under -50 kN/m along Y on the
// piles the plate took the +Y factors while it moved toward -Y, and its
// head shears had the wrong sign (with the example's mesh and piles, FY
// -13.62 kN on pile 1 against 12.689).
TEST_F(FactorSense, PlateCapTakesTheFactorsOfItsMovementAsARigidCap) {
  const std::string example = fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / "space-plate-cap";
  const auto model = [&](const std::string& dir, int iplate, const PlateCase& c) {
    fs::create_directories(dir);
    for (const char* f : {"Names.dat", "space-plate-cap.inp"})
      fs::copy_file(fs::path(example) / f, fs::path(dir) / f, fs::copy_options::overwrite_existing);
    const std::string in = dir + "/space-plate-cap.inp";
    std::ostringstream load;
    load << "2000.0 " << c.fy << " " << c.mz << " 0.0 0.0 0.0 0.0 0.0 0.0";
    // Bottom up, so that the line numbers above stay.
    std::vector<std::string> l = read_lines(in);
    ASSERT_EQ(l.at(25), "DISTRIBUTED LOAD SETS");
    l.at(26) = "1\n2\n0.0 " + std::to_string(c.q) + "\n5.0 " + std::to_string(c.q);
    l.at(18) = "1\n1 1 1 4 1 1 1.0 0 0.0";
    l.at(17) = load.str();
    ASSERT_EQ(l.at(46), "120 25.0 1");
    l.at(46) = "20 25.0 1";  // coarser piles, for time: rigid cap and plate alike
    l.at(6) = "0.0 0.0 2 2 2.5E11 0.2";  // a coarse mesh will do: the plate barely bends
    l.at(3) = "2 3 0 " + std::to_string(iplate) + " 0 0 0 1 0 0 1 0 0 0 1 1 1 0 1 0 0 0 0 0";
    if (iplate == 0) l.erase(l.begin() + 6);
    std::string out;
    for (const std::string& x : l) out += x + "\n";
    write_file(in, out);
  };
  const auto heads = [&](const std::string& dir, bool plate) {
    Heads h;
    const std::vector<std::string> res = read_lines(dir + "/space-plate-cap.res");
    h.log = read_file(dir + "/space-plate-cap.log");
    const auto fac = rows_below(res, "LOAD CASE :     1", "GROUP NO     P-FACTOR", 1);
    EXPECT_EQ(fac.size(), 4u) << dir;
    for (std::size_t k = 0; k < 4 && k < fac.size(); ++k) h.pfac[k] = fac[k].at(1);
    if (plate) {
      const auto f = rows_below(res, "PILE-HEAD DISPLACEMENTS AND FORCES OF THE PLATE CAP", "PILE       FOR. X", 0);
      EXPECT_EQ(f.size(), 4u) << dir;
      for (std::size_t k = 0; k < 4 && k < f.size(); ++k)
        for (std::size_t i = 0; i < 6; ++i) h.f[k][i] = f[k].at(i + 1);
    } else {
      for (std::size_t k = 0; k < 4; ++k) {
        const auto f = rows_below(res, "* PILE GROUP *     " + std::to_string(k + 1), "FOR. X, KN   FOR. Y, KN", 0);
        EXPECT_FALSE(f.empty()) << dir;
        for (std::size_t i = 0; i < 6 && !f.empty(); ++i) h.f[k][i] = f[0].at(i);
      }
    }
    return h;
  };
  // Within `tol` of the largest force (i < 3) or moment of `b`, and half a
  // unit of the last of its five printed digits, the piles of `a` in
  // `order` of `b`'s (0, 1, 2, 3 the same model, else its mirror).
  const auto near = [](const Heads& a, const Heads& b, const std::array<std::size_t, 4>& order, double tol,
                       const std::string& what) {
    for (std::size_t part = 0; part < 2; ++part) {
      double top = 0.0;
      for (const auto& p : b.f)
        for (std::size_t i = 3 * part; i < 3 * part + 3; ++i) top = std::max(top, std::abs(p[i]));
      for (std::size_t k = 0; k < 4; ++k)
        for (std::size_t i = 3 * part; i < 3 * part + 3; ++i) {
          // Y to -Y turns FY, MX and MZ.
          const double sign = order[0] == 0 ? 1.0 : (i == 1 || i == 3 || i == 5 ? -1.0 : 1.0);
          const double v = sign * b.f[order[k]][i];
          EXPECT_NEAR(a.f[k][i], v, tol * top + 5.0e-5 * std::abs(v)) << what << " pile " << k + 1 << " item " << i + 1;
        }
      }
  };

  const PlateCase cases[] = {
      {"down", -50.0, 0.0, 0.0, "", 1.0e-4},     // moves -Y, pushed -Y
      {"up", 50.0, 0.0, 0.0, "", 0.0},           // its mirror
      {"against", 50.0, -100.0, 0.0, "", 1.0e-4},  // the deck pushes -Y, the piles' load +Y: moves +Y
      // No lateral load: at rest +Y, moves -Y (its mirror +Y). The deck
      // puts the moment on the plate as nodal forces, which bend even the
      // stiff plate: its heads' moments differ from the rigid cap's by 5E-4.
      {"turned", 0.0, 0.0, 300.0, "-Y", 1.0e-3},
      {"turned-mirror", 0.0, 0.0, -300.0, "", 0.0},
  };
  std::vector<Heads> plates;
  for (const PlateCase& c : cases) {
    const std::string rigid = std::string(c.name) + "-rigid", plate = std::string(c.name) + "-plate";
    model(plate, 2, c);
    ASSERT_EQ(run_in(plate), 0) << c.name;  // writes the deck
    set_line(plate + "/space-plate-cap.inp", 4, "2 3 0 1 0 0 0 1 0 0 1 0 0 0 1 1 1 0 1 0 0 0 0 0");
    ASSERT_EQ(run_in(plate), 0) << c.name;
    const Heads p = heads(plate, true);
    if (c.tol > 0.0) {
      model(rigid, 0, c);
      ASSERT_EQ(run_in(rigid), 0) << c.name;
      const Heads r = heads(rigid, false);
      EXPECT_EQ(p.pfac, r.pfac) << c.name;
      near(p, r, {0, 1, 2, 3}, c.tol, std::string(c.name) + " plate against rigid");
    }
    const std::string line = std::string("THE CAP MOVED TOWARD ") + c.moved + ": STEP SOLVED AGAIN WITH ITS REDUCTION FACTORS";
    EXPECT_EQ(p.log.find(line) != std::string::npos, *c.moved != '\0') << c.name << "\n" << p.log;
    EXPECT_NE(read_file(plate + "/space-plate-cap.res")
                  .find("FOR MOVEMENT IN THE DIRECTION OF THE PILE-HEAD DISPLACEMENTS OF THE PLATE CAP"),
              std::string::npos)
        << c.name;
    plates.push_back(p);
  }
  // The mirrors: the factors to their printed digits, the heads to the
  // plate's own tolerance.
  for (const auto& [a, b] : {std::pair{0, 1}, std::pair{3, 4}}) {
    const std::array<double, 4> mirrored{plates[b].pfac[1], plates[b].pfac[0], plates[b].pfac[3], plates[b].pfac[2]};
    EXPECT_EQ(plates[a].pfac, mirrored) << cases[a].name;
    near(plates[a], plates[b], {1, 0, 3, 2}, 1.0e-5, std::string(cases[a].name) + " against its mirror");
  }
  // The sense the factors follow: -Y puts piles 1 and 4 (at +Y) behind.
  EXPECT_LT(plates[0].pfac[0], plates[0].pfac[1]);
}

// A symmetric group under a vertical load alone (tests/data/three-rows-stiff-
// clay.inp with KREDFAC 1) moves its cap sideways by round-off only (5E-11
// in against 0.38 in down): no step is solved again for the sense of such a
// movement, whose sign round-off decides (the model is its own mirror). Before, three steps were solved
// again with the factors of rows 1 and 3 swapped, for a -5E-11 in movement.
TEST_F(FactorSense, RoundOffMovementGivesTheFactorsNoSense) {
  fs::create_directories("m");
  fs::copy_file(fs::path(KLOVA_TESTDATA) / "three-rows-stiff-clay.inp", "m/model.inp");
  set_line("m/model.inp", 4, "1 2 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 1 1 0 0 0 0");
  fs::copy_file("Names.dat", "m/Names.dat");
  ASSERT_EQ(run_in("m"), 0);
  const std::string log = read_file("m/runtime.log");
  EXPECT_EQ(log.find("STEP SOLVED AGAIN"), std::string::npos) << log;
  // The factors in force stay those the solve started with, for +Y (no
  // lateral load): the row at -Y (row 1) trails, the row at +Y leads.
  const auto fac = rows_below(read_lines("m/results.out"), "LOAD CASE :     1", "GROUP NO     P-FACTOR", 1);
  ASSERT_EQ(fac.size(), 3u);
  EXPECT_LT(fac[0].at(1), fac[2].at(1));
}

// plane-soft-clay with KREDFAC 1, LCDLFAC 0.1, MAXITCAP 30 and case 1 alone
// (200 kips down) under a lateral load and a moment, against its mirror (Y to -Y:
// the rows at -4.5 and +4.5 ft change places): the same exit, 0, and the
// piles' head tables mirrored to their printed digits. Their load steps
// stall in the piles' noise, where the last two increments form a
// two-point cycle or not by round-off: before, both moments of 600 kip-in
// stopped short (exit 5), and (+20 kips, +8000 kip-in) stopped while its
// mirror completed (with MAXITCAP 100, +600 kip-in stopped at 18.75 % of
// the load and -600 completed).
TEST_F(FactorSense, PlaneModelAndItsMirrorGiveMirroredHeads) {
  struct Load {
    const char* fy;
    const char* mz;
  };
  const std::pair<Load, Load> pairs[] = {
      {{"0.0", "600000.0"}, {"0.0", "-600000.0"}},
      {{"-20000.0", "-8000000.0"}, {"20000.0", "8000000.0"}},
  };
  const std::string example = fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / "plane-soft-clay";
  // The head rows of case 1 (DISP.X .. FOR.Y, BM), rows 1 to 3.
  const auto heads = [&](const std::string& dir, const Load& load) {
    fs::create_directories(dir);
    fs::copy_file(fs::path(example) / "plane-soft-clay.inp", dir + "/model.inp");
    fs::copy_file("Names.dat", dir + "/Names.dat");
    std::vector<std::string> l = read_lines(dir + "/model.inp");
    // Case 2 and the combination left out, bottom up.
    l.erase(l.begin() + 38, l.begin() + 48);
    l.at(37) = "0 0 0 0 0";
    l.erase(l.begin() + 22, l.begin() + 36);
    l.at(16) = std::string("200000.0 ") + load.fy + " " + load.mz + " 0.0 0.0 0.0 0.0 0.0 0.0";
    l.at(9) = "1.0E-5 1.0E-5 0.1 0.01";
    l.at(8) = "0 0 0 1 1 30 100";  // MAXITCAP 30: the stalls come sooner
    l.at(7) = "1 0 0 0 0";
    l.at(3) = "1 2 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 1 1 0 0 0 0";
    std::string out;
    for (const std::string& x : l) out += x + "\n";
    write_file(dir + "/model.inp", out);
    EXPECT_EQ(run_in(dir), 0) << dir << "\n" << read_file(dir + "/runtime.log");
    std::vector<std::string> rows;
    const std::vector<std::string> res = read_lines(dir + "/results.out");
    for (std::size_t i = 0; i + 2 < res.size(); ++i)
      if (res[i].find("DISP.X,IN   DISP.Y,IN") != std::string::npos) rows.push_back(res[i + 2]);
    EXPECT_EQ(rows.size(), 3u) << dir;
    return rows;
  };
  // A row with the signs of DISP.Y, SLOPE, FOR.Y and BM turned.
  const auto mirrored = [](const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> v;
    std::string x;
    while (in >> x) v.push_back(x);
    for (std::size_t i : {1u, 2u, 4u, 5u})
      if (i < v.size()) v[i] = v[i][0] == '-' ? v[i].substr(1) : "-" + v[i];
    std::string out;
    for (const std::string& y : v) out += y + " ";
    return out;
  };
  const auto words = [](const std::string& row) {
    std::istringstream in(row);
    std::string out, x;
    while (in >> x) out += x + " ";
    return out;
  };
  int k = 0;
  for (const auto& [a, b] : pairs) {
    const std::vector<std::string> ha = heads("a" + std::to_string(k), a), hb = heads("b" + std::to_string(k), b);
    ++k;
    ASSERT_EQ(ha.size(), 3u);
    ASSERT_EQ(hb.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(words(ha[r]), mirrored(hb[2 - r])) << a.mz << " row " << r + 1;
  }
}

}  // namespace
}  // namespace klova
