// platecap_test.cpp - space models whose cap is a plate, run whole: plate
// mode 2 writes the plate model files, the analysis modes analyse the deck
// it wrote.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "capplate/capfem.hpp"
#include "core/processor_time.hpp"
#include "model/runstate.hpp"
#include "runctl/analdrv.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova {
namespace {

class PlateCap : public test::RunDir {
 protected:
  // Rewrites line `k` (0-based) of `file` by `edit`.
  template <class F>
  void edit_line(const std::string& file, std::size_t k, F edit) {
    std::vector<std::string> lines = read_lines(file);
    ASSERT_GT(lines.size(), k);
    edit(lines[k]);
    std::ofstream out(file, std::ios::binary);
    for (const std::string& l : lines) out << l << "\n";
  }
};

TEST_F(PlateCap, AnAnalysisModeAnalysesTheDeckModeTwoWrote) {
  // Plate mode 2 writes the deck; the same model in mode 1, then 3, analyses
  // it to the full load, on one and on eight threads, with the same plate
  // files.
  std::vector<std::map<std::string, std::string>> files;
  for (const char* threads : {"1", "8"}) {
    const std::string dir = std::string("a") + threads;
    copy_example("space-plate-cap", dir);
    std::filesystem::current_path(dir);
    edit_line("space-plate-cap.inp", 9, [&](std::string& l) { l = threads + l.substr(1); });
    int code = 0;
    RUNDRV(code);
    ASSERT_EQ(RUNSTATE.ICOMPL, 0) << RUNSTATE.ERRMSG.trimmed();
    const std::string deck = read_file("space-plate-cap_plate.dat");
    for (const char mode : {'1', '3'}) {
      edit_line("space-plate-cap.inp", 3, [&](std::string& l) { l[6] = mode; });
      code = 0;
      RUNDRV(code);
      ASSERT_EQ(RUNSTATE.ICOMPL, 0) << mode << ": " << RUNSTATE.ERRMSG.trimmed();
      EXPECT_EQ(read_file("space-plate-cap_plate.dat"), deck);  // read, never rewritten
      const auto steps = read_lines("space-plate-cap_plate.stp");
      ASSERT_FALSE(steps.empty());
      EXPECT_EQ(steps.back(), "END_STEP_DATA");
      EXPECT_EQ(read_file("space-plate-cap.log").find("PLATE ANALYSIS ENDED BELOW FULL LOAD"), std::string::npos);
    }
    std::map<std::string, std::string> m;
    for (const char* f : {"space-plate-cap_plate.lst", "space-plate-cap_plate.stp", "space-plate-cap_plate.log"})
      m[f] = read_file(f);
    files.push_back(m);
    std::filesystem::current_path("..");
  }
  EXPECT_EQ(files[0], files[1]);
}

// A full disk while the plate's element records are written ends the run at
// once as a run-file error (91) naming the scratch file, not later as a
// refused input when the records are read back.
TEST_F(PlateCap, FullDiskAtTheElementScratchIsARunFileError) {
  copy_example("space-plate-cap", "m");
  std::filesystem::current_path("m");
  int code = 0;
  RUNDRV(code);
  ASSERT_EQ(RUNSTATE.ICOMPL, 0) << RUNSTATE.ERRMSG.trimmed();
  edit_line("space-plate-cap.inp", 3, [](std::string& l) { l[6] = '1'; });
  seqio::testhooks::fail_writes_to("fort3");
  code = 0;
  RUNDRV(code);
  seqio::testhooks::fail_writes_to("");
  const std::string msg(RUNSTATE.ERRMSG.trimmed());
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR) << msg;
  EXPECT_NE(msg.find("fort3: the file cannot be written (No space left on device)"), std::string::npos) << msg;
  const auto log = read_lines("space-plate-cap.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "     RUN FILE ERROR"), log.end());
  const auto stat = read_lines("space-plate-cap.stat");
  ASSERT_FALSE(stat.empty());
  EXPECT_EQ(stat.back(), "RUN ENDED WITH CODE    91: ERROR IN ANALYSIS");
  std::filesystem::current_path("..");
}

// The example's input as lines, for the edits of a case.
using Lines = std::vector<std::string>;
using Edit = std::function<void(Lines&)>;

// One pile head's six displacements (or forces) in group axes.
using Row = std::array<double, 6>;
struct HeadTable {
  int step = 0;
  double time = 0.0;
  std::vector<Row> disp, force;
};

// The numbers of a line after its first `skip` fields.
std::vector<double> numbers(const std::string& line, int skip) {
  std::istringstream in(line);
  std::string w;
  for (int k = 0; k < skip && in >> w; ++k) {
  }
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// Every pile-head table of the plate analysis in `lines`, in order.
std::vector<HeadTable> plate_tables(const Lines& lines) {
  std::vector<HeadTable> out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("* PILE-HEAD DISPLACEMENTS AND FORCES OF THE PLATE CAP, GLOBAL AXES *") == std::string::npos)
      continue;
    HeadTable t;
    const auto st = numbers(lines[k + 1].substr(lines[k + 1].find('=') + 1), 0);
    t.step = static_cast<int>(st.at(0));
    t.time = numbers(lines[k + 1].substr(lines[k + 1].rfind('=') + 1), 0).at(0);
    std::size_t i = k + 4;  // blank, heading, then the rows
    EXPECT_NE(lines[k + 3].find("DISP. X,"), std::string::npos);
    for (; i < lines.size() && numbers(lines[i], 0).size() == 7; ++i) {
      const auto v = numbers(lines[i], 1);
      t.disp.push_back({v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)});
    }
    EXPECT_NE(lines[i + 1].find("FOR. X,"), std::string::npos);
    for (i += 2; i < lines.size() && numbers(lines[i], 0).size() == 7; ++i) {
      const auto v = numbers(lines[i], 1);
      t.force.push_back({v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)});
    }
    out.push_back(t);
  }
  return out;
}

// The pile-top displacements and forces in global axes of the rigid cap's
// results report, pile by pile.
HeadTable rigid_table(const Lines& lines) {
  HeadTable t;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find("DISP. X,") != std::string::npos && l.find("PILE") == std::string::npos) {
      const auto v = numbers(lines[k + 1], 0);
      t.disp.push_back({v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)});
    }
    if (l.find("FOR. X,") != std::string::npos && l.find("PILE") == std::string::npos) {
      const auto v = numbers(lines[k + 1], 0);
      t.force.push_back({v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)});
    }
  }
  return t;
}

// The resultant about the origin of the forces the four heads of `t`
// carry, head i at (X, Y[i], Z[i]): the forces summed, and the moments with
// r x F of each head.
Row resultant(const HeadTable& t, double X, const double (&Y)[4], const double (&Z)[4]) {
  Row R{};
  EXPECT_EQ(t.force.size(), 4u);
  for (std::size_t i = 0; i < 4 && i < t.force.size(); ++i) {
    const Row& f = t.force[i];
    for (int k = 0; k < 6; ++k) R[k] += f[k];
    R[3] += Y[i] * f[2] - Z[i] * f[1];
    R[4] += Z[i] * f[0] - X * f[2];
    R[5] += X * f[1] - Y[i] * f[0];
  }
  return R;
}

// The largest magnitude of components [from, to) over all rows.
double largest(const std::vector<Row>& rows, int from, int to) {
  double m = 0.0;
  for (const Row& r : rows)
    for (int k = from; k < to; ++k) m = std::max(m, std::abs(r[k]));
  return m;
}

class PlateVsRigid : public PlateCap {
 protected:
  // Copies the example into `dir`, applies `edit` to its input and enters it.
  void enter(const std::string& dir, const Edit& edit) {
    copy_example("space-plate-cap", dir);
    std::filesystem::current_path(dir);
    Lines lines = read_lines("space-plate-cap.inp");
    if (edit) edit(lines);
    save(lines);
  }
  static void save(const Lines& lines) {
    std::ofstream out("space-plate-cap.inp", std::ios::binary);
    for (const std::string& l : lines) out << l << "\n";
  }
  static void run_ok(const std::string& what) {
    int code = 0;
    RUNDRV(code);
    ASSERT_EQ(RUNSTATE.ICOMPL, 0) << what << ": " << RUNSTATE.ERRMSG.trimmed();
  }
  // The plate analysis of the model: plate mode 2 writes the deck, its
  // Young's modulus is multiplied by `efactor`, mode 1 analyses it.
  std::vector<HeadTable> plate(const std::string& dir, const Edit& edit, double efactor) {
    enter(dir, edit);
    run_ok("plate mode 2");
    Lines deck = read_lines("space-plate-cap_plate.dat");
    const std::size_t mat = 3 + static_cast<std::size_t>(numbers(deck[1], 0).at(1)) +
                            static_cast<std::size_t>(numbers(deck[1], 0).at(0));  // after elements and nodes
    auto v = numbers(deck.at(mat), 0);
    EXPECT_EQ(v.size(), 4u) << deck.at(mat);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%8d %14.6E %14.6E %14.6E", 1, v.at(1) * efactor, v.at(2), v.at(3));
    deck[mat] = buf;
    {
      std::ofstream out("space-plate-cap_plate.dat", std::ios::binary);
      for (const std::string& l : deck) out << l << "\n";
    }
    edit_line("space-plate-cap.inp", 3, [](std::string& l) { l[6] = '1'; });
    run_ok("plate mode 1");
    EXPECT_EQ(read_file("space-plate-cap.log").find("BELOW FULL LOAD"), std::string::npos);
    auto tables = plate_tables(read_lines("space-plate-cap_plate.lst"));
    const auto res = plate_tables(read_lines("space-plate-cap.res"));
    EXPECT_EQ(res.size(), 1u);  // the last step's table in the results report
    if (!res.empty() && !tables.empty()) {
      EXPECT_EQ(res[0].step, tables.back().step);
      EXPECT_EQ(res[0].force, tables.back().force);
      EXPECT_EQ(res[0].disp, tables.back().disp);
    }
    std::filesystem::current_path("..");
    return tables;
  }
  // The rigid cap of the same model: IPLATE 0, no plate record.
  HeadTable rigid(const std::string& dir, const Edit& edit) {
    enter(dir, [&](Lines& l) {
      if (edit) edit(l);
      l[3][6] = '0';
      l.erase(l.begin() + 6);
    });
    run_ok("rigid cap");
    HeadTable t = rigid_table(read_lines("space-plate-cap.res"));
    std::filesystem::current_path("..");
    return t;
  }
};

// Two battered piles (BETA 80 and 100 degrees) on a 6 by 4 cap, heads inside
// elements, under a load with all six components.
void two_battered_piles(Lines& l) {
  l[5] = "6.0 4.0 1.2 0.0 0.0 0";
  l[6] = "0.0 0.0 6 4 2.5E7 0.2";
  l[17] = "1500.0 200.0 60.0 150.0 -80.0 40.0 0.0 0.0 0.0";  // FX FY MZ FZ MY MX, at the origin
  const auto at = std::find(l.begin(), l.end(), "ARRANGEMENT OF PILE GROUPS");
  ASSERT_NE(at, l.end());
  const auto first = at + 1;
  l.erase(first, first + 13);
  l.insert(l.begin() + (first - l.begin()),
           {"2", "2 2 1 0 0 0 0 0 1 1", "0.0 0.0 1.0 1.0 1.0 1.0 1.0", "0.0 1.3 0.4 0.0 80.0 0.0 0.5",
            "2 2 1 0 0 0 0 0 1 1", "0.0 0.0 1.0 1.0 1.0 1.0 1.0", "0.0 -1.3 -0.4 0.0 100.0 0.0 0.5"});
}

// Every pile head 0.3 m below the cap's reference (head X 0.3): the plate
// carries the heads on rigid arms.
void heads_below(Lines& l) {
  const auto at = std::find(l.begin(), l.end(), "ARRANGEMENT OF PILE GROUPS");
  ASSERT_NE(at, l.end());
  const std::size_t first = static_cast<std::size_t>(at - l.begin()) + 1;
  const int n = std::stoi(l.at(first));
  for (int k = 0; k < n; ++k) {
    std::string& head = l.at(first + 3 + 3 * static_cast<std::size_t>(k));
    ASSERT_EQ(head.substr(0, 4), "0.0 ");
    head = "0.3 " + head.substr(4);
  }
}

TEST_F(PlateVsRigid, AVeryStiffPlateGivesTheRigidCapsHeadDisplacementsAndForces) {
  // The deck's E times 1E4: every head moves with the cap and carries the
  // forces of the rigid cap, twist included (the piles' torsion is engaged
  // by the cap's turn about the vertical). Heads below the plate hang on
  // rigid arms: the plate's turns move them, and their forces turn it.
  struct Case {
    const char* name;
    Edit edit;
    double tol;  // of the largest value of each kind
  };
  const std::vector<Case> cases = {
      {"the example's load (FX, FY, MX)", nullptr, 1e-3},
      {"MX alone", [](Lines& l) { l[17] = "0.0 0.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0"; }, 1e-3},
      {"two battered piles, six components", two_battered_piles, 1e-3},
      {"heads 0.3 m below the plate", heads_below, 2e-4},
      {"two battered piles 0.3 m below the plate, six components",
       [](Lines& l) {
         two_battered_piles(l);
         heads_below(l);
       },
       2e-4},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    const auto tables = plate("p" + std::to_string(n), c.edit, 1.0e4);
    const HeadTable r = rigid("r" + std::to_string(n), c.edit);
    ASSERT_FALSE(tables.empty());
    const HeadTable& p = tables.back();
    ASSERT_EQ(p.disp.size(), r.disp.size());
    ASSERT_EQ(p.force.size(), r.force.size());
    ASSERT_FALSE(r.disp.empty());
    // Translations, rotations, forces and moments each against the largest
    // of their kind on the rigid cap.
    const double scale[4] = {largest(r.disp, 0, 3), largest(r.disp, 3, 6), largest(r.force, 0, 3),
                             largest(r.force, 3, 6)};
    double worst[2] = {};
    for (std::size_t i = 0; i < r.disp.size(); ++i)
      for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(p.disp[i][k], r.disp[i][k], c.tol * scale[k / 3])
            << "pile " << i + 1 << " disp " << k + 1;
        EXPECT_NEAR(p.force[i][k], r.force[i][k], c.tol * scale[2 + k / 3])
            << "pile " << i + 1 << " force " << k + 1;
        worst[0] = std::max(worst[0], std::abs(p.disp[i][k] - r.disp[i][k]) / scale[k / 3]);
        worst[1] = std::max(worst[1], std::abs(p.force[i][k] - r.force[i][k]) / scale[2 + k / 3]);
      }
    std::cout << "[ info ] " << c.name << ": largest difference of the displacements " << worst[0]
              << ", of the forces " << worst[1] << " (of the largest of their kind)\n";
    EXPECT_GT(std::abs(p.disp[0][3]), 0.1 * scale[1]);  // the twist reaches the heads
  }
}

TEST_F(PlateVsRigid, ThePileHeadForcesBalanceTheLoadAtEveryStep) {
  // The example's plate in four load steps, and thin caps (0.25 m) whose
  // heads lie inside the elements of 4 by 4 and 8 by 8 meshes: every step
  // converges, and at every converged step the forces on the pile heads and
  // their moments about the origin are the load times the step's factor.
  struct Case {
    const char* name;
    Edit edit;
  };
  const std::vector<Case> cases = {
      {"the example in four steps", [](Lines& l) { l[10] = "1.0E-6 1.0E-6 0.25 0.01"; }},
      {"a 0.25 m cap, 4 by 4", [](Lines& l) { l[5] = "4.0 4.0 0.25 0.0 0.0 0"; }},
      {"a 0.25 m cap, 8 by 8",
       [](Lines& l) {
         l[5] = "4.0 4.0 0.25 0.0 0.0 0";
         l[6] = "0.0 0.0 8 8 2.5E7 0.2";
       }},
  };
  const double load[6] = {2000.0, 300.0, 0.0, 50.0, 0.0, 0.0};  // FX FY FZ MX MY MZ at the origin
  const double Y[4] = {1.2, -1.2, -1.2, 1.2}, Z[4] = {1.2, 1.2, -1.2, -1.2};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tables = plate("s" + std::to_string(++n), c.edit, 1.0);
    ASSERT_EQ(tables.size(), n == 1 ? 4u : 1u);
    for (const HeadTable& t : tables) {
      SCOPED_TRACE("step " + std::to_string(t.step));
      ASSERT_EQ(t.force.size(), 4u);
      const Row R = resultant(t, 0.0, Y, Z);
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(R[k], t.time * load[k], 1e-6 * 2000.0 * (k < 3 ? 1.0 : 2.0)) << "component " << k + 1;
    }
    EXPECT_DOUBLE_EQ(tables.back().time, 1.0);
  }
}

// ---------------------------------------------------------------- the deck's stepping and its refusals

// The example's plate: plate mode 2 writes the deck of the input as `edit`
// leaves it, `deck` edits the deck's lines, plate mode 1 analyses it. The
// folder is left entered; `leave()` goes back.
class PlateDeckRun : public PlateVsRigid {
 protected:
  int analyse(const std::string& dir, const Edit& edit, const Edit& deck) {
    enter(dir, edit);
    int code = 0;
    RUNDRV(code);
    EXPECT_EQ(RUNSTATE.ICOMPL, 0) << "plate mode 2: " << RUNSTATE.ERRMSG.trimmed();
    edit_deck(deck);
    edit_line("space-plate-cap.inp", 3, [](std::string& l) { l[6] = '1'; });
    return again();
  }
  // The analysis once more, on the files as they stand.
  static int again() {
    RUNSTATE = RUNSTATE_t{};
    int code = 0;
    RUNDRV(code);
    return RUNSTATE.ICOMPL;
  }
  static void edit_deck(const Edit& deck) {
    if (!deck) return;
    Lines d = read_lines("space-plate-cap_plate.dat");
    deck(d);
    std::ofstream out("space-plate-cap_plate.dat", std::ios::binary);
    for (const std::string& l : d) out << l << "\n";
  }
  static void leave() { std::filesystem::current_path(".."); }
  // The times of the converged steps on the plate listing.
  static std::vector<double> step_times() {
    std::vector<double> t;
    for (const std::string& l : read_lines("space-plate-cap_plate.lst"))
      if (l.rfind("   STEP =", 0) == 0) t.push_back(std::stod(l.substr(l.rfind('=') + 1)));
    return t;
  }
  static std::string message() { return std::string(RUNSTATE.ERRMSG.trimmed()); }
};

// The deck's time line (its third line) as free-format values.
Edit time_line(const std::string& values) {
  return [values](Lines& d) { d.at(2) = values; };
}

// The example made cheaper to analyse many steps of: a 2 by 2 plate, piles
// of 40 increments, the piles' deflections converged to 5E-6 m; then
// `more`. (Steps of 0.05 and 0.01 of this model met the noise of the pile
// tolerance in the plate's convergence test, as the example's do.)
Edit cheap(const Edit& more = nullptr) {
  return [more](Lines& l) {
    ASSERT_EQ(l[6], "0.0 0.0 4 4 2.5E7 0.2");
    l[6] = "0.0 0.0 2 2 2.5E7 0.2";
    ASSERT_EQ(l[10], "1.0E-6 1.0E-6 1.0 0.01");
    l[10] = "1.0E-6 5.0E-6 1.0 0.01";
    const auto inc = std::find(l.begin(), l.end(), "120 25.0 1");
    ASSERT_NE(inc, l.end());
    *inc = "40 25.0 1";
    if (more) more(l);
  };
}

// The deck line (1-based) of the k-th pile-head record of the example's
// deck: title, control and time lines, 16 elements, 65 nodes, the material,
// the load and its eight twist forces, then the heads.
constexpr std::size_t kFirstHeadLine = 3 + 16 + 65 + 1 + 9 + 1;

TEST_F(PlateDeckRun, TheTimeLineIsSteppedToItsEndAndTheSolveCompleted) {
  // Every time line ends at TEND: a first step beyond it is shortened to it,
  // ten steps of 0.1 are ten (none left over by round-off), small first
  // steps go all the way to the full load (their corrections, in the noise
  // of the piles' tolerance, pass), and a few steps with a tiny smallest
  // step are analysed. Each completed solve writes its status line.
  struct Case {
    const char* name;
    Edit input, deck;
    std::vector<double> times;  // expected, or empty: only the end
  };
  const std::vector<Case> cases = {
      {"a first step of 2 on a time line of 0 to 1", cheap([](Lines& l) { l[10] = "1.0E-6 5.0E-6 2.0 0.01"; }),
       nullptr, {1.0}},
      {"steps of 0.1", cheap(), time_line("0.1 0.0 1.0 0.01 100 1.0E-6"),
       {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
      {"four steps, the smallest step 1E-12", cheap(), time_line("0.25 0.0 1.0 1.0E-12 100 1.0E-6"),
       {0.25, 0.5, 0.75, 1.0}},
      {"a first step of 0.05", cheap(), time_line("0.05 0.0 1.0 0.01 100 1.0E-6"), {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(analyse("t" + std::to_string(++n), c.input, c.deck), 0) << message();
    const std::vector<double> t = step_times();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), 1.0);
    for (std::size_t k = 1; k < t.size(); ++k) EXPECT_LT(t[k - 1], t[k]) << "step " << k + 1;
    if (!c.times.empty()) {
      ASSERT_EQ(t.size(), c.times.size());
      for (std::size_t k = 0; k < t.size(); ++k) EXPECT_NEAR(t[k], c.times[k], 1e-12) << "step " << k + 1;
    }
    const Lines stat = read_lines("space-plate-cap.stat");
    EXPECT_EQ(std::count(stat.begin(), stat.end(), "    1 ANALYSIS COMPLETED"), 1);
    const Lines steps = read_lines("space-plate-cap_plate.stp");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "END_STEP_DATA");
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(steps.begin(), steps.end(),
                                                     [](const std::string& l) { return l.rfind("STEP ", 0) == 0; })),
              t.size());
    EXPECT_EQ(read_file("space-plate-cap.res").find("RESULTS ARE FOR"), std::string::npos);
    leave();
  }
}

TEST_F(PlateDeckRun, AHundredSmallStepsReachTheFullLoad) {
  // Steps of 0.01: each converges although its corrections soon lie in the
  // noise the piles' own tolerance leaves.
  EXPECT_EQ(analyse("h", cheap(), time_line("0.01 0.0 1.0 0.001 100 1.0E-6")), 0) << message();
  const std::vector<double> t = step_times();
  ASSERT_EQ(t.size(), 100u);
  EXPECT_EQ(t.back(), 1.0);
  const Lines stat = read_lines("space-plate-cap.stat");
  EXPECT_EQ(std::count(stat.begin(), stat.end(), "    1 ANALYSIS COMPLETED"), 1);
  leave();
}

TEST_F(PlateDeckRun, TimeLinesThatCannotEndAreRefusedAndLeaveTheFilesAsTheyWere) {
  // After a full analysis, each of these time lines is refused when the
  // deck is read (code 90, the deck's third line named), at once, before
  // any output is written: the plate files hold the analysis before, as a
  // refused input leaves the run's reports.
  EXPECT_EQ(analyse("r", nullptr, nullptr), 0) << message();
  ASSERT_EQ(read_lines("space-plate-cap_plate.stp").back(), "END_STEP_DATA");
  std::map<std::string, std::string> earlier;
  for (const char* f :
       {"space-plate-cap_plate.stp", "space-plate-cap_plate.lst", "space-plate-cap_plate.log"})
    earlier[f] = read_file(f);
  struct Case {
    const char* time;
    const char* why;
  };
  for (const Case c : {Case{"1.0 1.0 0.0 0.01 100 1.0E-6", "expected a final time TEND above the initial time TINI"},
                       Case{"1.0 0.5 0.5 0.01 100 1.0E-6", "expected a final time TEND above the initial time TINI"},
                       Case{"1.0E-6 0.0 1.0 1.0E-6 100 1.0E-6", "at most 10000 are analysed"},
                       Case{"1000.0 1.0E17 1.00000000001E17 1.0 100 1.0E-6", "does not change the time"},
                       Case{"0.5 0.0 1.0 1.0E-300 100 1.0E-6", "at most 50 halvings"}}) {
    SCOPED_TRACE(c.time);
    edit_deck(time_line(c.time));
    const double t0 = test::processor_seconds();
    EXPECT_EQ(again(), 90);
    EXPECT_LT(test::processor_seconds() - t0, 10.0) << "processor time of the refused run, s";
    EXPECT_NE(message().find("space-plate-cap_plate.dat, line 3: the time line"), std::string::npos) << message();
    EXPECT_NE(message().find(c.why), std::string::npos) << message();
    for (const auto& [f, text] : earlier) EXPECT_EQ(read_file(f), text) << f;
  }
  leave();
}

TEST_F(PlateDeckRun, AnAnalysisShortOfItsLoadIsMarkedInTheReports) {
  // Ten times the example's load, first step a quarter of the load (10
  // iterations at most): the piles give out before the full load. The
  // status line, the results report, the summary report and the run log
  // give the same part of the load, and the results report's pile-head
  // table is that of the last converged time. A time line that starts at
  // TINI 0.5 steps the same loads: the part is the load factor (TIME -
  // TINI) / (TEND - TINI), not the time.
  struct Case {
    const char* name;
    const char* time_line;
    double tini;
  };
  for (const Case& c : {Case{"TINI 0", "0.25 0.0 1.0 0.01 10 1.0E-6", 0.0},
                        Case{"TINI 0.5", "0.125 0.5 1.0 0.005 10 1.0E-6", 0.5}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(analyse(std::string("s") + (c.tini > 0.0 ? "h" : "0"),
                      cheap([](Lines& l) { l[17] = "20000.0 300.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0"; }),
                      time_line(c.time_line)),
              0)
        << message();
    const Lines stat = read_lines("space-plate-cap.stat");
    const std::string head = "    2 SOLUTION AT ", tail = " % OF THE TOTAL LOAD";
    const auto line =
        std::find_if(stat.begin(), stat.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    ASSERT_NE(line, stat.end());
    ASSERT_EQ(line->size(), head.size() + 8 + tail.size()) << *line;
    const std::string pct = line->substr(head.size(), 8);
    EXPECT_GT(std::stod(pct), 0.0);
    EXPECT_LT(std::stod(pct), 100.0);
    const Lines warning = {"", "     ** WARNING **    GROUP COULD NOT GET SOLUTION FOR 100% OF THE LOAD",
                           std::string(22, ' ') + "RESULTS ARE FOR " + pct + "% OF THE TOTAL LOAD", ""};
    for (const char* f : {"space-plate-cap.res", "space-plate-cap.sum"}) {
      const Lines r = read_lines(f);
      EXPECT_NE(std::search(r.begin(), r.end(), warning.begin(), warning.end()), r.end()) << f;
    }
    const auto tables = plate_tables(read_lines("space-plate-cap.res"));
    ASSERT_EQ(tables.size(), 1u);
    // The table's TIME has four decimals: exact in percent from TINI 0.
    const double part = (tables[0].time - c.tini) / (1.0 - c.tini);
    char shown[16];
    std::snprintf(shown, sizeof shown, "%8.2f", 100.0 * part);
    if (c.tini == 0.0) {
      EXPECT_EQ(shown, pct);
    }
    EXPECT_NEAR(100.0 * part, std::stod(pct), 0.02);
    const std::string logged = "     ** WARNING ** PLATE ANALYSIS ENDED BELOW FULL LOAD AT LOAD FACTOR =";
    const Lines log = read_lines("space-plate-cap.log");
    const auto at = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(logged, 0) == 0; });
    ASSERT_NE(at, log.end());
    ASSERT_EQ(at->size(), logged.size() + 10) << *at;
    EXPECT_NEAR(std::stod(at->substr(logged.size())), std::stod(pct) / 100.0, 1e-4) << *at;
    leave();
  }
}

TEST_F(PlateDeckRun, DecksThatDoNotMatchTheirModel) {
  // A deck is the model's that wrote it. Fewer pile heads than piles, a
  // head away from its pile, a mesh of another cap: the analysis runs and
  // warns on the listing and stderr, naming what differs. More heads than
  // piles, or a plate that nothing holds, are refused at the deck's
  // control line; a point outside the plate at its own record's line.
  struct Case {
    const char* name;
    Edit input, deck;
    int code;
    std::string says;  // on the listing (a warning) or in the message (a refusal)
  };
  const auto control = [](int item, int value) {
    return [item, value](Lines& d) {
      std::istringstream in(d.at(1));
      std::vector<int> v;
      for (int x; in >> x;) v.push_back(x);
      ASSERT_EQ(v.size(), 16u);
      v[static_cast<std::size_t>(item)] = value;
      d[1].clear();
      for (int x : v) d[1] += " " + std::to_string(x);
    };
  };
  const std::vector<Case> cases = {
      {"three heads for four piles", nullptr,
       [&](Lines& d) {
         control(14, 3)(d);
         d.erase(d.begin() + kFirstHeadLine + 2);
       },
       0, "3 pile-head records (NCTSTI) for the model's 4 piles: pile 4 carries nothing and is left out"},
      {"the pile heads switched off", nullptr, control(15, 0), 90,
       "line 2: expected something that holds the plate"},
      {"five heads for four piles", nullptr,
       [&](Lines& d) {
         control(14, 5)(d);
         d.push_back(d.back());
       },
       90, "line 2: expected at most one pile head per pile of the model (4), found '5 pile heads'"},
      {"a head moved by 0.3 along Y", nullptr,
       [](Lines& d) {
         auto v = numbers(d.at(kFirstHeadLine - 1), 0);
         char b[200];
         std::snprintf(b, sizeof b, "0.0 %.6f %.6f 1 1 0 1 1 1", v.at(1) + 0.3, v.at(2));
         d[kFirstHeadLine - 1] = b;
       },
       0,
       "pile heads away from the model's piles (each pile is analysed at its record's point): record 1 "
       "(line " +
           std::to_string(kFirstHeadLine) + ") at Y = 1.5, Z = 1.2, pile 1 at Y = 1.2, Z = 1.2"},
      {"a head 0.3 below the plate, its pile's at the plate", nullptr,
       [](Lines& d) {
         auto v = numbers(d.at(kFirstHeadLine - 1), 0);
         char b[200];
         std::snprintf(b, sizeof b, "0.3 %.6f %.6f 1 1 0 1 1 1", v.at(1), v.at(2));
         d[kFirstHeadLine - 1] = b;
       },
       0,
       "pile heads away from the model's piles (each pile is analysed at its record's point): record 1 "
       "(line " +
           std::to_string(kFirstHeadLine) + ") at X = 0.3, pile 1 at X = 0"},
      {"a deck for a cap 1 m shorter", [](Lines& l) { l[5] = "3.0 4.0 1.2 0.0 0.0 0"; }, nullptr, 0,
       "the mesh spans 4 along Y and 4 along Z, the model's cap 3 by 4: the deck was written for another "
       "cap"},
      {"the load 10 m off the plate", nullptr,
       [](Lines& d) { d.at(85) = "0.0 10.0 0.0 2000.0 300.0 0.0 0.0 0.0 0.0"; }, 90,
       "space-plate-cap_plate.dat, line 86: expected every point inside an element of the plate, found "
       "'concentrated load 1 (line 86) at x = 0, y = 10'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    if (std::string(c.name) == "a deck for a cap 1 m shorter") {
      // The deck of the 4 m cap, analysed with the input of a 3 m one.
      EXPECT_EQ(analyse("m" + std::to_string(n), nullptr, nullptr), 0) << message();
      Lines l = read_lines("space-plate-cap.inp");
      c.input(l);
      save(l);
      EXPECT_EQ(again(), 0) << message();
    } else {
      EXPECT_EQ(analyse("m" + std::to_string(n), c.input, c.deck), c.code) << message();
    }
    if (c.code == 0)
      EXPECT_NE(read_file("space-plate-cap_plate.lst").find(" *** WARNING: plate model deck space-plate-cap_plate.dat: " +
                                                            c.says),
                std::string::npos)
          << read_file("space-plate-cap_plate.lst").substr(0, 4000);
    else
      EXPECT_NE(message().find(c.says), std::string::npos) << message();
    leave();
  }
}

TEST_F(PlateDeckRun, ASlashEndsAPileHeadRecordOnALargeMesh) {
  // The pile-head records of an 8 by 8 deck cut to "X Y Z /" (the values
  // after the slash are not needed): the deck is read and analysed.
  EXPECT_EQ(analyse("a", [](Lines& l) { l[6] = "0.0 0.0 8 8 2.5E7 0.2"; },
                    [](Lines& d) {
                      for (std::size_t k = d.size() - 4; k < d.size(); ++k) {
                        const auto v = numbers(d[k], 0);
                        char b[120];
                        std::snprintf(b, sizeof b, "%g %g %g /", v.at(0), v.at(1), v.at(2));
                        d[k] = b;
                      }
                    }),
            0)
      << message();
  EXPECT_EQ(step_times(), std::vector<double>{1.0});
  leave();
}

TEST_F(PlateDeckRun, MeshCheckRefusalsNameWhatIsWrong) {
  // An element with a node beyond the mesh, and two nodes at one point: the
  // message names the element, the nodes and the fault with the error code
  // of the mesh check. A node 1E38 away (node 8, deck line 27) and an
  // element folded over itself (element 1's mid-side node 2 moved across
  // the element) cannot be analysed: refused when the deck is read, with
  // the node or element and its deck line, before any step.
  struct Case {
    const char* name;
    Edit deck;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"node 70 in element 3",
       [](Lines& d) {
         const auto v = numbers(d.at(5), 0);  // element 3: number, label, material, 8 nodes
         ASSERT_EQ(v.size(), 11u);
         d[5].clear();
         for (std::size_t k = 0; k < 11; ++k)
           d[5] += " " + std::to_string(k == 10 ? 70 : static_cast<int>(v[k]));
       },
       "error 16 (1 case): element 3 gives node 8 as 70, not from 1 to NPOIN 65"},
      {"node 2 at node 1's point",
       [](Lines& d) {
         const auto v = numbers(d.at(19), 0);  // node 1
         char b[120];
         std::snprintf(b, sizeof b, "2 2 0.0 %g %g", v.at(3), v.at(4));
         d.at(20) = b;
       },
       "error 13 (1 case): nodes 1 and 2 both lie at"},
      {"node 8 at Z = 1E38",
       [](Lines& d) {
         const auto v = numbers(d.at(26), 0);
         ASSERT_EQ(v.at(0), 8.0);
         char b[120];
         std::snprintf(b, sizeof b, "8 8 0.0 %g 1E38", v.at(3));
         d[26] = b;
       },
       "space-plate-cap_plate.dat, line 27: expected a node within 40 of the origin along Y and Z (10 times "
       "the "
       "larger side of the model's cap, 4), found 'node 8 at Y = 1.5, Z = 1e+38'"},
      {"element 1 folded",
       [](Lines& d) {
         const auto v = numbers(d.at(20), 0);  // node 2
         ASSERT_EQ(v.at(0), 2.0);
         char b[120];
         std::snprintf(b, sizeof b, "2 2 0.0 %g 0.2", v.at(3));
         d[20] = b;
       },
       "space-plate-cap_plate.dat, line 4: element 1: expected an area above 0 at every Gauss point"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(analyse("c" + std::to_string(++n), nullptr, c.deck), 90);
    if (c.says.rfind("error ", 0) == 0) {
      EXPECT_NE(message().find("the mesh or the restraints fail check 2 ("), std::string::npos) << message();
    }
    EXPECT_NE(message().find(c.says), std::string::npos) << message();
    EXPECT_FALSE(exists("space-plate-cap_plate.stp"));
    leave();
  }
}

TEST_F(PlateDeckRun, AVeryStiffPlateUnderAVerticalLoadConverges) {
  // E times 1E5 and only the vertical load: the plate does not turn, its
  // four symmetric piles carry a quarter of the load each.
  const auto tables =
      plate("v", [](Lines& l) { l[17] = "2000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"; }, 1.0e5);
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0].force.size(), 4u);
  for (const Row& f : tables[0].force) EXPECT_NEAR(f[0], 500.0, 500.0 * 1e-4);
}

// The 16 counts of a deck's control line (its second line).
std::vector<int> deck_counts(const Lines& d) {
  std::vector<int> ctl;
  for (double v : numbers(d.at(1), 0)) ctl.push_back(static_cast<int>(v));
  EXPECT_EQ(ctl.size(), 16u);
  ctl.resize(16);
  return ctl;
}

void set_deck_counts(Lines& d, const std::vector<int>& ctl) {
  std::string line;
  for (int v : ctl) {
    char b[16];
    std::snprintf(b, sizeof b, "%8d", v);
    line += b;
  }
  d.at(1) = line;
}

// A deck edit: concentrated loads added by hand, each "X Y Z" of its point
// and its six group values, after the deck's own loads.
Edit add_loads(const std::vector<std::string>& records) {
  return [records](Lines& d) {
    std::vector<int> ctl = deck_counts(d);
    const std::size_t at = 3 + static_cast<std::size_t>(ctl[1] + ctl[0] + 1 + ctl[10]);
    ctl[10] += static_cast<int>(records.size());
    set_deck_counts(d, ctl);
    d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), records.begin(), records.end());
  };
}

TEST_F(PlateDeckRun, HeadsBelowThePlateAndLoadsAboveItBalanceAboutTheOrigin) {
  // Heads 0.3 m below the plate, and loads written by hand at points above
  // (X < 0) and below it: at every converged step the forces the heads
  // carry, taken at the heads' points, balance the case's load and the deck
  // loads with their lever arms about the origin.
  using V3 = std::array<double, 3>;
  const auto cross = [](const V3& r, const V3& f) {
    return V3{r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
  };
  struct Load {
    V3 at, force;
  };
  struct Case {
    const char* name;
    double X;  // of the heads
    std::vector<Load> loads;
  };
  const Load along_y{{-0.5, 0.4, -0.3}, {0.0, 300.0, 0.0}}, below{{0.2, -0.6, 0.5}, {100.0, 0.0, -200.0}};
  const std::vector<Case> cases = {
      {"heads 0.3 m below the plate", 0.3, {}},
      {"300 kN along Y 0.5 m above the plate", 0.0, {along_y}},
      {"heads below, loads above and below", 0.3, {along_y, below}},
  };
  const double Y[4] = {1.2, -1.2, -1.2, 1.2}, Z[4] = {1.2, 1.2, -1.2, -1.2};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> records;
    double load[6] = {2000.0, 300.0, 0.0, 50.0, 0.0, 0.0};  // the case's, at the origin
    for (const Load& l : c.loads) {
      char b[160];
      std::snprintf(b, sizeof b, "%g %g %g %g %g %g 0 0 0", l.at[0], l.at[1], l.at[2], l.force[0], l.force[1],
                    l.force[2]);
      records.push_back(b);
      const V3 m = cross(l.at, l.force);
      for (int k = 0; k < 3; ++k) load[k] += l.force[k], load[3 + k] += m[k];
    }
    const Edit input = [&c](Lines& l) {
      l[10] = "1.0E-6 1.0E-6 0.5 0.01";  // two steps
      if (c.X != 0.0) heads_below(l);
    };
    ASSERT_EQ(analyse("b" + std::to_string(++n), input, add_loads(records)), 0) << message();
    const auto tables = plate_tables(read_lines("space-plate-cap_plate.lst"));
    leave();
    ASSERT_EQ(tables.size(), 2u);
    for (const HeadTable& t : tables) {
      SCOPED_TRACE("step " + std::to_string(t.step));
      ASSERT_EQ(t.force.size(), 4u);
      const Row R = resultant(t, c.X, Y, Z);
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(R[k], t.time * load[k], 1e-6 * 2000.0 * (k < 3 ? 1.0 : 2.0)) << "component " << k + 1;
    }
  }
}

TEST_F(PlateDeckRun, AMomentAboutTheNormalAloneIsCarriedInFull) {
  // The deck's loads replaced by one moment about X (the plate's normal),
  // spread over an element or along a side: the plate turns about its
  // normal, the piles' corrections soon lie within their own noise while
  // the plate is still out of balance, and the step must go on until the
  // heads carry the whole moment.
  struct Case {
    const char* name;
    int count;           // control line item of the record (0-based)
    std::string record;  // on the 1 m elements of the example
    double moment;       // about X, in all
  };
  const std::vector<Case> cases = {
      {"20 kN-m/m along a side", 12, "6 1 4 20.0 20.0 20.0", 20.0},
      {"160 kN-m/m2 over an element", 8, "6 0 0 0 160.0 0 0", 160.0},
  };
  const double Y[4] = {1.2, -1.2, -1.2, 1.2}, Z[4] = {1.2, 1.2, -1.2, -1.2};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Edit deck = [&c](Lines& d) {
      std::vector<int> ctl = deck_counts(d);
      const auto first = d.begin() + 3 + ctl[1] + ctl[0] + 1;  // after the elements, nodes and material
      d.erase(first, first + ctl[10]);                         // the concentrated loads
      d.insert(d.begin() + 3 + ctl[1] + ctl[0] + 1, c.record);
      ctl[10] = 0;
      ctl[static_cast<std::size_t>(c.count)] = 1;
      set_deck_counts(d, ctl);
    };
    ASSERT_EQ(analyse("m" + std::to_string(++n), nullptr, deck), 0) << message();
    const auto tables = plate_tables(read_lines("space-plate-cap_plate.lst"));
    leave();
    ASSERT_EQ(tables.size(), 1u);
    const Row R = resultant(tables[0], 0.0, Y, Z);
    const double load[6] = {0.0, 0.0, 0.0, c.moment, 0.0, 0.0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(R[k], load[k], 1e-6 * c.moment) << "component " << k + 1;
  }
}

TEST_F(PlateDeckRun, AThinCapOnSoftClaySolvesInAFewIterations) {
  // A 0.1 m cap on an 8 by 8 mesh: the piles' head stiffness at rest is not
  // symmetric (their difference steps differ for translations and
  // rotations), and the plate must not turn it into one that is not
  // positive: the first correction stays of the size of the solution, the
  // full load converges in one step of a few iterations, and the heads
  // carry the load.
  const auto tables = plate(
      "thin",
      [](Lines& l) {
        l[5] = "4.0 4.0 0.1 0.0 0.0 0";
        l[6] = "0.0 0.0 8 8 2.5E7 0.2";
      },
      1.0);
  ASSERT_EQ(tables.size(), 1u);
  const Lines log = read_lines("thin/space-plate-cap_plate.log");
  EXPECT_LE(
      std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("ITER =", 0) == 0; }),
      10);
  const double Y[4] = {1.2, -1.2, -1.2, 1.2}, Z[4] = {1.2, 1.2, -1.2, -1.2};
  const double load[6] = {2000.0, 300.0, 0.0, 50.0, 0.0, 0.0};
  const Row R = resultant(tables[0], 0.0, Y, Z);
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(R[k], load[k], 1e-6 * 2000.0 * (k < 3 ? 1.0 : 2.0)) << "component " << k + 1;
}

TEST_F(PlateCap, APlateMeshItsDeckCannotNumberIsRefusedWhenTheInputIsRead) {
  // 5772 by 5772 elements: 99,971,041 nodes, more than 8-column fields can
  // number apart. Refused with the input, at once, before any storage.
  copy_example("space-plate-cap", "big");
  std::filesystem::current_path("big");
  edit_line("space-plate-cap.inp", 6, [](std::string& l) { l = "0.0 0.0 5772 5772 2.5E7 0.2"; });
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  int code = 0;
  RUNDRV(code);
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(test::processor_seconds(after) - test::processor_seconds(before), 5.0) << "processor time of the refused run, s";
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L * 1024) << "KB more at the peak";
  EXPECT_EQ(RUNSTATE.ICOMPL, 90);
  EXPECT_NE(std::string(RUNSTATE.ERRMSG.trimmed())
                .find("group 2.7 item 4 (PLATENZ): expected a plate mesh of at most 9999999 nodes"),
            std::string::npos)
      << RUNSTATE.ERRMSG.trimmed();
  EXPECT_FALSE(exists("space-plate-cap_plate.dat"));
  std::filesystem::current_path("..");
}

TEST_F(PlateCap, ModeTwoWritesThePlateFilesTheSameOnOneAndEightThreads) {
  std::vector<std::map<std::string, std::string>> files;
  for (const char* threads : {"1", "8"}) {
    const std::string dir = std::string("t") + threads;
    copy_example("space-plate-cap", dir);
    std::filesystem::current_path(dir);
    // The case's first control item is its thread count.
    edit_line("space-plate-cap.inp", 9, [&](std::string& l) {
      ASSERT_EQ(l.substr(0, 2), "0 ");
      l = threads + l.substr(1);
    });
    const std::string input = read_file("space-plate-cap.inp");
    int code = 0;
    RUNDRV(code);
    ASSERT_EQ(RUNSTATE.ICOMPL, 0) << RUNSTATE.ERRMSG.trimmed();
    EXPECT_EQ(read_file("space-plate-cap.inp"), input);
    const auto gslab = read_lines("gslab.dat");
    ASSERT_EQ(gslab.size(), 5u);
    EXPECT_EQ(gslab[1], "space-plate-cap_plate.dat" + std::string(75 - 25, ' '));
    std::map<std::string, std::string> m;
    for (const char* f : {"gslab.dat", "space-plate-cap_plate.dat", "space-plate-cap_plate.key"}) {
      ASSERT_TRUE(exists(f)) << f;
      m[f] = read_file(f);
    }
    // 4 by 4 elements: 65 nodes; the load of the case and four pile heads.
    const auto deck = read_lines("space-plate-cap_plate.dat");
    EXPECT_EQ(deck.size(), 3u + 16 + 65 + 1 + 9 + 4);
    files.push_back(m);
    std::filesystem::current_path("..");
  }
  EXPECT_EQ(files[0], files[1]);
}

// ---------------------------------------------------------------- decks read back, stepping bounds

// The example's four pile heads moved to (Y, Z) = (ys[k], zs[k]).
Edit heads_at(const std::array<double, 4>& ys, const std::array<double, 4>& zs) {
  return [ys, zs](Lines& l) {
    int k = 0;
    for (std::string& line : l)
      if (line == "0.0 1.2 1.2 0.0 90.0 0.0 0.5" || line == "0.0 -1.2 1.2 0.0 90.0 0.0 0.5" ||
          line == "0.0 -1.2 -1.2 0.0 90.0 0.0 0.5" || line == "0.0 1.2 -1.2 0.0 90.0 0.0 0.5") {
        char b[96];
        std::snprintf(b, sizeof b, "0.0 %g %g 0.0 90.0 0.0 0.5", ys.at(static_cast<std::size_t>(k)),
                      zs.at(static_cast<std::size_t>(k)));
        line = b;
        ++k;
      }
    ASSERT_EQ(k, 4);
  };
}

TEST_F(PlateDeckRun, EveryDeckPlateModeTwoWritesIsReadBackAndBalancesTheTwist) {
  // Caps on which the twisting couple's radius may not be the cap
  // thickness: a cap 2 m wide and 1.2 m thick, an origin 0.5 m from the
  // plate's edge (PLATEY 1.5), a thickness typed in mm (1200 m). Plate mode
  // 2 writes the deck, mode 1 reads it back and analyses it; the forces on
  // the heads and their moments about the origin balance the load, the
  // twist of 50 kN-m included.
  struct Case {
    const char* name;
    Edit edit;
    std::array<double, 4> ys, zs;
  };
  static constexpr std::array<double, 4> Y = {1.2, -1.2, -1.2, 1.2}, Z = {1.2, 1.2, -1.2, -1.2};
  const std::vector<Case> cases = {
      {"a compact cap",
       [](Lines& l) {
         l[5] = "4.0 2.0 1.2 0.0 0.0 0";
         heads_at(Y, {0.6, 0.6, -0.6, -0.6})(l);
       },
       Y,
       {0.6, 0.6, -0.6, -0.6}},
      {"the origin 0.5 m from the edge",
       [](Lines& l) {
         l[6] = "1.5 0.0 4 4 2.5E7 0.2";
         heads_at({2.0, -0.4, -0.4, 2.0}, Z)(l);
       },
       {2.0, -0.4, -0.4, 2.0},
       Z},
      {"a cap thickness typed in mm", [](Lines& l) { l[5] = "4.0 4.0 1200 0.0 0.0 0"; }, Y, Z},
  };
  const double load[6] = {2000.0, 300.0, 0.0, 50.0, 0.0, 0.0};  // FX FY FZ MX MY MZ at the origin
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(analyse("d" + std::to_string(++n), c.edit, nullptr), 0) << message();
    // The couple's eight forces stand on the plate: the deck's lines 87 to 94.
    const Lines deck = read_lines("space-plate-cap_plate.dat");
    ASSERT_GT(deck.size(), 94u);
    const auto tables = plate_tables(read_lines("space-plate-cap_plate.lst"));
    ASSERT_EQ(tables.size(), 1u);
    const HeadTable& t = tables[0];
    ASSERT_EQ(t.force.size(), 4u);
    double R[6] = {};
    for (std::size_t i = 0; i < 4; ++i) {
      const Row& f = t.force[i];
      for (int k = 0; k < 6; ++k) R[k] += f[static_cast<std::size_t>(k)];
      R[3] += c.ys[i] * f[2] - c.zs[i] * f[1];  // r x F, r = (0, Y, Z)
      R[4] += c.zs[i] * f[0];
      R[5] += -c.ys[i] * f[0];
    }
    // Within 1E-5 of the load: the iterations' tolerance leaves a few 1E-6
    // on the 1200 m cap, whose stiffness dwarfs the piles'.
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(R[k], load[k], 1e-5 * 2000.0 * (k < 3 ? 1.0 : 2.0)) << "component " << k + 1;
    leave();
  }
}

// The attempts of the plate log: step number and time of each.
std::vector<std::pair<int, double>> attempts() {
  std::vector<std::pair<int, double>> v;
  std::ifstream in("space-plate-cap_plate.log");
  for (std::string l; std::getline(in, l);)
    if (l.rfind("STEP ", 0) == 0)
      v.emplace_back(std::stoi(l.substr(5, 5)), std::stod(l.substr(l.find('=') + 1, 10)));
  return v;
}

TEST_F(PlateDeckRun, AnIncrementHalvedManyTimesGrowsBackAndTheStepsStayFew) {
  // The cheap model's deck with three iterations an attempt (MAXITER 3)
  // and a tiny smallest increment: the first step fails and halves the
  // increment a dozen times, to about 2.4E-4; the halved increment grows
  // back after converged steps, so the full load is reached in a few dozen
  // steps (a halved increment that stayed in force would take thousands).
  EXPECT_EQ(analyse("g", cheap(), time_line("1.0 0.0 1.0 1.0E-9 3 1.0E-6")), 0) << message();
  const std::vector<double> t = step_times();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back(), 1.0);
  EXPECT_LT(t.front(), 1.0 / 512) << "the first step was meant to halve many times";
  EXPECT_LE(t.size(), 40u);
  const auto a = attempts();
  EXPECT_LE(a.size(), 60u);
  leave();
}

TEST_F(PlateDeckRun, AnAnalysisEndsBelowItsFullLoadAtTheBoundOfItsAttempts) {
  // With the bound of step attempts lowered to three, steps of 0.1 end at
  // 0.3: the solve stopped short, marked as such (status line, reports,
  // runtime log), and the plate log says why.
  testhooks::plate_max_attempts(3);
  const int code = analyse("b", cheap(), time_line("0.1 0.0 1.0 0.01 100 1.0E-6"));
  testhooks::plate_max_attempts(0);
  EXPECT_EQ(code, 0) << message();
  const std::vector<double> t = step_times();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NEAR(t.back(), 0.3, 1e-12);
  const Lines stat = read_lines("space-plate-cap.stat");
  EXPECT_NE(std::find(stat.begin(), stat.end(), "    2 SOLUTION AT    30.00 % OF THE TOTAL LOAD"),
            stat.end());
  EXPECT_NE(read_file("space-plate-cap_plate.log").find("error, STEP ATTEMPTS EXCEED THE LIMIT OF       3"),
            std::string::npos);
  EXPECT_NE(read_file("space-plate-cap.res").find("RESULTS ARE FOR    30.00% OF THE TOTAL LOAD"),
            std::string::npos);
  leave();
}

TEST_F(PlateDeckRun, AFirstIncrementBeyondTheEndIsCutSoEveryHalvingTriesANewTime) {
  // Ten times the example's vertical load, a first increment DT of 1000 on
  // a time line of 0 to 1: the first attempt is at 1 with the increment 1,
  // and every attempt after a failure tries a time of its own.
  EXPECT_EQ(analyse("e", cheap([](Lines& l) { l[17] = "20000.0 300.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0"; }),
                    time_line("1000.0 0.0 1.0 0.01 10 1.0E-6")),
            0)
      << message();
  const auto a = attempts();
  ASSERT_GE(a.size(), 2u);
  EXPECT_EQ(a[0].second, 1.0);
  const Lines log = read_lines("space-plate-cap_plate.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "STEP     1   TCUR   =    1.0000  DT =     1.0000"), log.end());
  for (std::size_t k = 1; k < a.size(); ++k)
    if (a[k].first == a[k - 1].first) {
      EXPECT_LT(a[k].second, a[k - 1].second) << "attempt " << k + 1 << " of step " << a[k].first;
    }
  leave();
}

TEST_F(PlateDeckRun, AStopBeforeThePlateAnalysisLeavesNoEarlierPlateResults) {
  // After a complete analysis, a run that stops before its plate analysis
  // starts (the solver meets the stop request first): the plate files hold
  // nothing of the earlier run.
  EXPECT_EQ(analyse("p", nullptr, nullptr), 0) << message();
  ASSERT_FALSE(read_file("space-plate-cap_plate.lst").empty());
  const AnaldrvCalls saved = analdrv_calls;
  analdrv_calls.GRPSOLV = [](int&, int&, int& code, Vec6&, Vec6&, Vec6&, Vec6&, Vec6&, Vec3&, IVec6&) {
    code = 4;
  };
  const int code = again();
  analdrv_calls = saved;
  EXPECT_EQ(code, 4) << message();
  for (const char* f : {"space-plate-cap_plate.lst", "space-plate-cap_plate.stp", "space-plate-cap_plate.log",
                        "space-plate-cap_plate.trc", "fort3"})
    EXPECT_EQ(read_file(f), "") << f;
  EXPECT_FALSE(read_file("space-plate-cap_plate.dat").empty());  // the deck is the analysis's input
  leave();
}

TEST_F(PlateDeckRun, ARefusedDeckLeavesEveryFileAsItWas) {
  // After a complete analysis, a deck whose TEND equals TINI, and a deck
  // that is missing: refused (90, 91) before any output is written.
  EXPECT_EQ(analyse("f", nullptr, nullptr), 0) << message();
  struct Case {
    const char* name;
    int code;
    std::string says;
  };
  for (const Case& c : {Case{"TEND = TINI", 90, "space-plate-cap_plate.dat, line 3: the time line"},
                        Case{"no deck", 91, "plate model deck space-plate-cap_plate.dat does not exist"}}) {
    SCOPED_TRACE(c.name);
    if (c.code == 90)
      edit_deck(time_line("1.0 1.0 1.0 0.01 100 1.0E-6"));
    else
      std::filesystem::rename("space-plate-cap_plate.dat", "elsewhere.dat");
    auto before = snapshot(".");
    EXPECT_EQ(again(), c.code);
    EXPECT_NE(message().find(c.says), std::string::npos) << message();
    auto after = snapshot(".");
    // The progress file holds the start of every run, refused or not.
    for (auto* m : {&before, &after}) m->erase("Names.dat.lock"), m->erase("progress.txt");
    for (const auto& [name, text] : after) EXPECT_EQ(text, before[name]) << name << " changed";
    EXPECT_EQ(after.size(), before.size());
  }
  leave();
}

TEST_F(PlateDeckRun, SmallMomentsTheCoarsePileToleranceCannotResolveAreCarriedBalanced) {
  // A 5 by 5 plate under moments alone: an edge moment of 8 kN-m about X in
  // place of the deck's loads, and a torsion of 50 kN-m about X with the
  // heads 0.3 m below a 0.3 m cap. At the case's pile tolerance (1E-6 m)
  // the plate's residual stops falling out of balance; the step must
  // complete, its head forces and moments balancing the deck's load about
  // the origin to 1E-5 of it (forces against the moment over the largest
  // head radius).
  struct Case {
    const char* name;
    double X;  // of the heads
    Edit input, deck;
  };
  const auto plate55 = [](Lines& l) { l[6] = "0.0 0.0 5 5 2.5E7 0.2"; };
  const std::vector<Case> cases = {
      {"an edge moment", 0.0, plate55,
       [](Lines& d) {
         std::vector<int> ctl = deck_counts(d);
         const auto first = d.begin() + 3 + ctl[1] + ctl[0] + 1;  // after the elements, nodes and material
         d.erase(first, first + ctl[10]);                         // the concentrated loads
         d.insert(d.begin() + 3 + ctl[1] + ctl[0] + 1, "2 1 4 10 10 10");  // 10 kN-m/m along a 0.8 m side
         ctl[10] = 0;
         ctl[12] = 1;
         set_deck_counts(d, ctl);
       }},
      {"a torsion, heads below the plate", 0.3,
       [plate55](Lines& l) {
         plate55(l);
         l[5] = "4.0 4.0 0.3 0.0 0.0 0";
         const auto at = std::find(l.begin(), l.end(), "2000.0 300.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0");
         ASSERT_NE(at, l.end());
         *at = "0.0 0.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0";
         heads_below(l);
       },
       nullptr},
  };
  const double Y[4] = {1.2, -1.2, -1.2, 1.2}, Z[4] = {1.2, 1.2, -1.2, -1.2};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(analyse("small" + std::to_string(++n), c.input, c.deck), 0) << message();
    // The deck's load about the origin: the edge moment, or the twist
    // forces the deck holds (X, Y, Z, FX, FY, FZ, MX, MY, MZ).
    Row load{};
    if (c.deck) {
      load[3] = 10.0 * 0.8;
    } else {
      const Lines d = read_lines("space-plate-cap_plate.dat");
      const std::vector<int> ctl = deck_counts(d);
      for (int k = 0; k < ctl[10]; ++k) {
        std::istringstream in(d.at(static_cast<std::size_t>(3 + ctl[1] + ctl[0] + 1 + k)));
        double v[9];
        for (double& x : v) in >> x;
        for (int i = 0; i < 6; ++i) load[i] += v[3 + i];
        load[3] += v[1] * v[5] - v[2] * v[4];
        load[4] += v[2] * v[3] - v[0] * v[5];
        load[5] += v[0] * v[4] - v[1] * v[3];
      }
      EXPECT_NEAR(load[3], 50.0, 1e-2);  // the deck holds five digits
    }
    const Lines stat = read_lines("space-plate-cap.stat");
    EXPECT_EQ(std::count(stat.begin(), stat.end(), "    1 ANALYSIS COMPLETED"), 1);
    const auto tables = plate_tables(read_lines("space-plate-cap.res"));
    leave();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].time, 1.0);
    const Row R = resultant(tables[0], c.X, Y, Z);
    const double radius = std::sqrt(c.X * c.X + 2 * 1.2 * 1.2);
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(R[k], load[k], 1e-5 * std::abs(load[3]) / (k < 3 ? radius : 1.0)) << "component " << k + 1;
  }
}

}  // namespace
}  // namespace klova
