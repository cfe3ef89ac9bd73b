// acceptbalance_test.cpp - the klova command on states whose balance is
// judged component by component: groups loaded only along their piles (a
// soil movement, distributed loads, no cap load), whose heads carry next
// to nothing while the soil pushes the piles with kips, and small lateral
// loads under large vertical ones with the alternative limits on the
// increments. Each case copies an example, changes a few items and runs
// the built command as a child process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir_fixture.hpp"

extern char** environ;

namespace klova::test {
namespace {

using Lines = std::vector<std::string>;

class AcceptBalance : public RunDir {
 protected:
  // Runs `klova dir` and returns its exit status (128 + the signal that ended it).
  static int run(const std::string& dir) {
    std::vector<std::string> args{KLOVA_BIN, dir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "klova.stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "klova.stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, KLOVA_BIN, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    EXPECT_EQ(rc, 0) << "cannot start " << KLOVA_BIN;
    int ws = 0;
    if (rc != 0 || ::waitpid(pid, &ws, 0) != pid) return -1;
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  }

  // Copies examples/<example> into `dir` with its input's lines edited.
  static void model(const std::string& example, const std::string& dir, const std::function<void(Lines&)>& edit) {
    copy_example(example, dir);
    const std::string file = dir + "/" + example + ".inp";
    Lines l = read_lines(file);
    edit(l);
    std::ofstream out(file, std::ios::binary);
    for (const std::string& x : l) out << x << "\n";
  }
};

// The position of `text` among the lines (0-based); fails the test when absent.
std::size_t at(const Lines& l, const std::string& text) {
  const auto it = std::find(l.begin(), l.end(), text);
  EXPECT_NE(it, l.end()) << text;
  return static_cast<std::size_t>(it - l.begin());
}

// The blank-separated numbers of a line.
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// Sets item `item` (1-based) of a line of blank-separated items.
void set_item(std::string& line, const std::size_t item, const std::string& value) {
  std::istringstream in(line);
  std::vector<std::string> f{std::istream_iterator<std::string>(in), {}};
  ASSERT_GE(f.size(), item);
  f[item - 1] = value;
  line.clear();
  for (const std::string& x : f) line += (line.empty() ? "" : " ") + x;
}

// What the short results of a run say of each solve of a case or a
// combination (not of the envelopes after them), in the order of the
// report: the cap's displacements and each pile head's global row
// (displacements, then forces and moments at the head).
struct Solve {
  std::vector<double> cap;
  std::vector<std::vector<double>> heads;
};
std::vector<Solve> solves_of(const Lines& sh) {
  std::vector<Solve> s;
  bool solve = false;
  for (std::size_t i = 0; i + 1 < sh.size(); ++i) {
    if (sh[i].starts_with("LOAD CASE ") || sh[i].starts_with("LOAD COMB. "))
      solve = sh[i].starts_with("LOAD CASE :") || sh[i].starts_with("LOAD COMB. :");
    if (!solve) continue;
    if (sh[i] == "* DISPLACEMENT OF PILE CAP AT ORIGIN *") s.push_back({numbers(sh[i + 1]), {}});
    if (sh[i] == "       * PILE TOP DISP. AND REACT. GLOBAL" && !s.empty()) s.back().heads.push_back(numbers(sh[i + 1]));
  }
  return s;
}

// plane-soft-clay with case 1 its only solve, its cap load `load` (the
// nine items of its load line).
void soft_clay_case1(Lines& l, const std::string& load) {
  l[at(l, "LOAD CASES") + 1] = "1 0 0 0 0";
  const std::size_t wind = at(l, "WIND LOAD, 100 CYCLES"), comb = at(l, "LOAD COMBINATIONS");
  l.erase(l.begin() + static_cast<std::ptrdiff_t>(wind - 2), l.begin() + static_cast<std::ptrdiff_t>(comb));
  const std::size_t c = at(l, "LOAD COMBINATIONS"), sets = at(l, "DISTRIBUTED LOAD SETS");
  l[c + 1] = "0 0 0 0 0";
  l.erase(l.begin() + static_cast<std::ptrdiff_t>(c + 2), l.begin() + static_cast<std::ptrdiff_t>(sets));
  l[at(l, "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0")] = load;
}

// Groups loaded only along their piles, no cap load: plane-soft-clay's
// three rows pinned (a soil-movement profile of 0.5 in at X 0 to none at
// 10 ft; or a distributed load of 50 lb/in on every row from the heads to
// 10 ft down), and space-batter-si's vertical pile alone at the origin,
// fixed to its cap, in soil moving 0.05 m at X 0 to none at 4 m. The heads
// carry round-off while the soil pushes the piles with kips: each balance
// component is weighed against those loads, so the solve completes (exit
// 0) at the state the build before the balance rule accepted (the cap
// 0.28274746 in, 0.0903964256 in and 0.0163944969 m across, within the cap
// solve's tolerance, 1E-5 of it: a state a step of the piles' tolerance
// away is as good), each head carrying next to nothing across (1E-6 of the
// 6000 lb the distributed load puts on each pile, 1E-4 kN against the soil's
// push on the pile in soil moving 0.05 m).
TEST_F(AcceptBalance, LoadsAlongThePilesAloneAreAcceptedAtTheirBalance) {
  struct Case {
    const char* why;
    const char* example;
    std::function<void(Lines&)> edit;
    double across;  // the cap's displacement across (DISP Y)
    std::size_t heads;
    double carried;  // the most a head may carry across (force)
  };
  const auto pinned = [](Lines& l) {
    soft_clay_case1(l, "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
    for (std::string& x : l)
      if (x == "2 3 1 0 0 0 1") x = "1 3 1 0 0 0 1";
  };
  const Case cases[] = {
      {"plane rows pinned, soil movement", "plane-soft-clay",
       [&](Lines& l) {
         pinned(l);
         set_item(l[3], 22, "1");
         l.insert(l.end(), {"SOIL-MOVEMENT PROFILE", "2", "0.0 0.5 0.0", "10.0 0.0 0.0"});
       },
       0.28274746, 3, 0.006},
      {"plane rows pinned, distributed load", "plane-soft-clay",
       [&](Lines& l) {
         pinned(l);
         const std::size_t t = at(l, "DEAD LOAD WITH STATIC LATERAL LOAD");
         ASSERT_EQ(l[t + 5], "1");
         l[t + 5] = "0";  // no concentrated load
         l.erase(l.begin() + static_cast<std::ptrdiff_t>(t + 6));
         l[t + 6] = "1";  // one distributed-load row: every row, set 1 along Y
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(t + 7), "1 1 1 3 1 1 1.0 0 0.0");
         const std::size_t s = at(l, "DISTRIBUTED LOAD SETS");
         l[s + 1] = "1";
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(s + 2), {"2", "0 50", "10 50"});
       },
       0.0903964256, 3, 0.006},
      {"space pile at the origin, soil movement", "space-batter-si",
       [&](Lines& l) {
         l[7] = "1 1 1 1 0";
         const std::size_t second = at(l, "ECCENTRIC VERTICAL LOAD");
         l.erase(l.begin() + static_cast<std::ptrdiff_t>(second - 2), l.begin() + static_cast<std::ptrdiff_t>(second + 12));
         l[at(l, "3000.0 400.0 0.0 200.0 0.0 100.0 0.0 0.0 0.0")] = "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
         const std::size_t rows = at(l, "ARRANGEMENT OF PILE GROUPS");
         l.erase(l.begin() + static_cast<std::ptrdiff_t>(rows + 2), l.begin() + static_cast<std::ptrdiff_t>(rows + 14));
         l[rows + 1] = "1";
         ASSERT_EQ(l[rows + 4], "0.0 0.0 0.0 0.0 90.0 0.0 0.5");
         for (const char* list : {"AXIAL-CURVE GENERATION LIST", "TORQUE-CURVE GENERATION LIST"}) l[at(l, list) + 2] = "1";
         set_item(l[3], 22, "1");
         l.insert(l.end(), {"SOIL-MOVEMENT PROFILE", "2", "0.0 0.05 0.0", "4.0 0.0 0.0"});
       },
       0.0163944969, 1, 1.0e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove_all("m");
    model(c.example, "m", c.edit);
    EXPECT_EQ(run("m"), 0) << read_file("klova.stderr");
    const Lines stat = read_lines(std::string("m/") + c.example + ".stat");
    EXPECT_EQ(std::count(stat.begin(), stat.end(), "    1 ANALYSIS COMPLETED"), 1);
    const std::vector<Solve> s = solves_of(read_lines(std::string("m/") + c.example + ".short"));
    ASSERT_EQ(s.size(), 1u);
    ASSERT_GE(s[0].cap.size(), 2u);
    EXPECT_NEAR(s[0].cap[1], c.across, 1e-5 * c.across);
    ASSERT_EQ(s[0].heads.size(), c.heads);
    const std::size_t n = c.heads == 3 ? 3 : 6;  // plane rows: 3 displacements, then forces; space: 6
    for (const std::vector<double>& h : s[0].heads) {
      ASSERT_GT(h.size(), n + 1);
      EXPECT_LE(std::fabs(h[n + 1]), c.carried) << "a head across";
    }
  }
}

// Small lateral loads under large vertical ones, with the alternative
// limits on the largest increments (LCICONV 1): limits far above any
// increment let an iteration pass at once, and each component of the state
// it reaches must balance its own load. plane-soft-clay's case 1 alone
// with 100 lb across under its 200 kips down, limits 0.01 in and 0.01 rad:
// the run completes at the state of the usual test on the relative
// increments (the cap 1.51396092E-06 in across), its heads carrying the
// 100 lb across within 1 lb, where the limits once accepted the cap at
// 6.7E-06 in with the heads carrying 260 lb. space-envelopes with its
// loads at 5 % and the limits 0.0025 m and 2.5E-5 rad in its cases and its
// combination: every solve completes, its heads carrying each force and
// each moment about the origin within 1E-3 of what is in play in that
// component (its load, or what the heads carry in it where more), with
// the printed digits' slack; the combination's 9 and 5 kN across were once
// carried as 8.8923 and 4.9232.
TEST_F(AcceptBalance, SmallComponentsBalanceTheirOwnLoadUnderTheAlternativeLimits) {
  model("plane-soft-clay", "p", [&](Lines& l) {
    soft_clay_case1(l, "200000.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
    std::string& words = l[at(l, "DEAD LOAD WITH STATIC LATERAL LOAD") + 2];
    set_item(words, 4, "1");
    set_item(words, 5, "0.01");
    set_item(words, 6, "0.01");
  });
  EXPECT_EQ(run("p"), 0) << read_file("klova.stderr");
  const std::vector<Solve> p = solves_of(read_lines("p/plane-soft-clay.short"));
  ASSERT_EQ(p.size(), 1u);
  ASSERT_GE(p[0].cap.size(), 2u);
  EXPECT_NEAR(p[0].cap[1], 1.51396092e-06, 5e-15);
  ASSERT_EQ(p[0].heads.size(), 3u);
  double across = 0.0;
  for (const std::vector<double>& h : p[0].heads) across += 3.0 * h.at(4);
  EXPECT_NEAR(across, 100.0, 1.0);

  model("space-envelopes", "m", [](Lines& l) {
    l[at(l, "2000.0 150.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0")] = "100.0 7.5 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    l[at(l, "1500.0 0.0 0.0 100.0 200.0 0.0 0.0 0.0 0.0")] = "75.0 0.0 0.0 5.0 10.0 0.0 0.0 0.0 0.0";
    for (std::string& x : l)
      if (x == "1 10 1.0 0 0.0 0.0 0 0 0 0 0") x = "1 10 1.0 1 0.0025 2.5E-5 0 0 0 0 0";
    l[at(l, "1 10 0 0.0 0.0 0 0 0")] = "1 10 1 0.0025 2.5E-5 0 0 0";
  });
  EXPECT_EQ(run("m"), 0) << read_file("klova.stderr");
  const std::vector<Solve> s = solves_of(read_lines("m/space-envelopes.short"));
  const double loads[3][6] = {{100, 7.5, 0, 0, 0, 0}, {75, 0, 5, 0, 10, 0}, {195, 9, 5, 0, 10, 0}};
  ASSERT_EQ(s.size(), 3u);
  const double yz[4][2] = {{1.2, 1.2}, {-1.2, 1.2}, {-1.2, -1.2}, {1.2, -1.2}};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(s[k].heads.size(), 4u);
    double sum[6] = {}, carried[6] = {}, slack[6] = {};
    for (std::size_t i = 0; i < 4; ++i) {
      const std::vector<double>& h = s[k].heads[i];
      ASSERT_GE(h.size(), 12u);
      const double y = yz[i][0], z = yz[i][1];
      const double* F = &h[6];
      const double* M = &h[9];
      // Each head's forces, and its moments about the origin: M + r x F with
      // r = (0, y, z). The printed values have nine significant digits: a
      // component that carries nothing is told from zero only to those of
      // the head's largest values.
      const double c[6] = {F[0], F[1], F[2], M[0] + y * F[2] - z * F[1], M[1] + z * F[0], M[2] - y * F[0]};
      const double most = std::max({std::fabs(F[0]), std::fabs(F[1]), std::fabs(F[2])});
      for (int j = 0; j < 6; ++j) {
        sum[j] += c[j];
        carried[j] += std::fabs(c[j]);
        slack[j] += 1e-8 * (std::fabs(c[j]) + (j < 3 ? most : std::fabs(M[j - 3]) + 2.4 * most));
      }
    }
    for (int j = 0; j < 6; ++j)
      EXPECT_NEAR(sum[j], loads[k][j], 1e-3 * std::max(std::fabs(loads[k][j]), carried[j]) + slack[j]) << j;
  }
}

}  // namespace
}  // namespace klova::test
