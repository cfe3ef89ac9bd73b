// platecap_test.cpp - space models whose cap is a plate, run whole: plate
// mode 2 writes the plate model files, the analysis modes analyse the deck
// it wrote.
#include <gtest/gtest.h>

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

#include "model/runstate.hpp"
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

TEST_F(PlateVsRigid, AVeryStiffPlateGivesTheRigidCapsHeadDisplacementsAndForces) {
  // The deck's E times 1E4: every head moves with the cap and carries the
  // forces of the rigid cap, twist included (the piles' torsion is engaged
  // by the cap's turn about the vertical).
  struct Case {
    const char* name;
    Edit edit;
  };
  const std::vector<Case> cases = {
      {"the example's load (FX, FY, MX)", nullptr},
      {"MX alone", [](Lines& l) { l[17] = "0.0 0.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0"; }},
      {"two battered piles, six components", two_battered_piles},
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
        EXPECT_NEAR(p.disp[i][k], r.disp[i][k], 1e-3 * scale[k / 3]) << "pile " << i + 1 << " disp " << k + 1;
        EXPECT_NEAR(p.force[i][k], r.force[i][k], 1e-3 * scale[2 + k / 3]) << "pile " << i + 1 << " force " << k + 1;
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
      double R[6] = {};
      for (int i = 0; i < 4; ++i) {
        const Row& f = t.force[i];
        for (int k = 0; k < 6; ++k) R[k] += f[k];
        R[3] += Y[i] * f[2] - Z[i] * f[1];  // r x F, r = (0, Y, Z)
        R[4] += Z[i] * f[0];
        R[5] += -Y[i] * f[0];
      }
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(R[k], t.time * load[k], 1e-6 * 2000.0 * (k < 3 ? 1.0 : 2.0)) << "component " << k + 1;
    }
    EXPECT_DOUBLE_EQ(tables.back().time, 1.0);
  }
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

}  // namespace
}  // namespace klova
