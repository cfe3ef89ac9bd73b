// mirror_test.cpp - the klova command on a model against its mirror image
// (Y to -Y, Z to -Z) and, in space, against the model turned 90 degrees
// about the vertical X axis: the printed answers are the same up to the
// sign, and so is the exit status.
//
// The models are tiny: two vertical pipe piles 20 m long in 10 increments
// in clay over sand (space), two rows of two piles (plane), one load case;
// the runs of one test go side by side, one process each.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

// A map of the horizontal plane (Y, Z) -> (a Y + b Z, c Y + d Z): the model's
// pile positions, loads and targets go through it.
struct Turn {
  const char* name;
  int a, b, c, d;
  bool swaps() const { return a == 0; }  // Y and Z trade places (the cap's plan too)
};
constexpr Turn kAsBuilt{"as built", 1, 0, 0, 1};
constexpr Turn kMirrorY{"mirrored Y to -Y", -1, 0, 0, 1};
constexpr Turn kTurned{"turned 90 degrees about X", 0, -1, 1, 0};     // +Y goes to +Z
constexpr Turn kTurnedMirror{"turned, then Z to -Z", 0, -1, -1, 0};  // +Y goes to -Z

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", v + 0.0);  // + 0.0: no "-0.0000"
  return b;
}

// Space model in SI units. The load case pushes 75 kN along +Y (before the
// map) under 1000 kN down. kpassive 2 or 3 embeds the 4.0 x 3.0 x 1.2 m cap
// in the clay, whose top and the piles' ground line lie 1.0 m above the
// pile heads, with its passive resistance as springs in 4 increments.
// levels: the level list of the case ("" for none, so no estimation).
std::string space_model(const Turn& t, int kpassive, const std::string& levels) {
  const bool embedded = kpassive > 0;
  const double len = 4.0, wid = 3.0;
  std::string s = "SPACE MIRROR MODEL\nfour piles\nCONTROL LINE\n2 3 " + std::to_string(kpassive) +
                  " 0 0 0 0 0 0 0 0 0 0 0 0 1 1 0 1 0 0 0 0 0\nPILE CAP\n" +
                  num(t.swaps() ? wid : len) + " " + num(t.swaps() ? len : wid) + " 1.2 0.0 0.0 0\n";
  if (kpassive == 2) s += "1 4\n";
  if (kpassive == 3) s += "1 0 4 0.0 0.0 0.0\n";
  s += "LOAD CASES\n1 0 0 0 0\n0 0 0 1 1 100 100\n1.0E-6 1.0E-6 1.0 0.01\nLATERAL PUSH\n";
  s += levels.empty() ? "0 0 0 0 0 0 0 0\n" : "0 11 1 1 0 0 0 0\n";
  s += "1 10 1.0 0 0.0 0.0 0 0 0 0 0\n0\n0 1 1 0 0 0 0 0 1 1 0 1 1 0 1 1 0 1 0 0 0 0 0 0 0\n1\n";
  const double H = 75.0;  // along +Y before the map
  s += "1000.0 " + num(t.a * H) + " 0.0 " + num(t.c * H) + " 0.0 0.0 0.0 0.0 0.0\n";
  s += "0\n" + (levels.empty() ? std::string("0\n") : levels) + "0\n0 0 0 0 0 0 0 0\n0\n";
  s += "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nSOIL MOVEMENT SETS\n0\n";
  s += "ARRANGEMENT OF PILE GROUPS\n2\n";
  const double pos[2][2] = {{1.2, 0.0}, {-1.2, 0.0}};
  const std::string ground = embedded ? "-1.0" : "0.0";
  for (const auto& p : pos)
    s += "2 2 1 0 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + num(t.a * p[0] + t.b * p[1]) + " " +
         num(t.c * p[0] + t.d * p[1]) + " 0.0 90.0 0.0 " + ground + "\n";
  s += "PILE PROPERTIES\n1\n1 1\n10 20.0 1\n0.0 20.0 1\n";
  s += "CROSS SECTIONS\n1\n0 0 1 0\n'PIPE 610 X 12.7'\n610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "7.7E7 23831.0 1.0633E9 1.0633E9 0.0 163740.0 1563.0 2500.0 2.0E8 0.0 1916.4 1 1563.0 2500.0 0\n"
       "0 0 0 0.0 0 0\n'NONE'\n";
  s += "SOIL LAYERS\n2\n1 1\n" + std::string(embedded ? "-1.0" : "0.0") +
       " 4.0\n2 9\n8.0 20.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n8.0 30.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n"
       "2 4\n4.0 30.0\n2 9\n10.0 0.0 32.0 16300.0 0.0 0.0 0.0 0.0 0.0\n10.0 0.0 32.0 16300.0 0.0 0.0 0.0 0.0 0.0\n";
  s += "AXIAL-CURVE GENERATION LIST\n1\n1\nTORQUE-CURVE GENERATION LIST\n1\n1\n"
       "USER MOMENT-CURVATURE SETS\n0\nMOMENT-CURVATURE CURVES\n0\nSECOND CURVE GROUP\n0\n";
  return s;
}

// Plane model in US units: two rows of two piles at Y = -3 and +5 ft (so the
// mirror is a different model, not the same one), 100 kips down and 20 kips
// along +Y (times `sign`).
std::string plane_model(int sign, const std::string& levels) {
  std::string s =
      "PLANE MIRROR MODEL\ntwo rows\nCONTROL LINE\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n"
      "PILE CAP\n12.0 10.0 3.0 0.0 0.0 0\nLOAD CASES\n1 0 0 0 0\n0 0 0 1 1 100 100\n"
      "1.0E-5 1.0E-5 1.0 0.01\nLATERAL PUSH\n0 11 1 1 0 0 0 0\n0 1 1.0 0 0.0 0.0 0 0 0 0 0\n0\n"
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n1\n";
  s += "100000.0 " + num(sign * 20000.0) + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n" + levels + "0\n0 0 0 0 0 0 0 0\n0\n";
  s += "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nSOIL MOVEMENT SETS\n0\n"
       "ARRANGEMENT OF PILE GROUPS\n2\n";
  for (const double y : {-3.0, 5.0}) s += "2 2 1 0 0 0 1\n0.0 3.0 1.0 1.0 1.0\n0.0 " + num(sign * y) + " 0.0 0.0\n";
  s += "PILE PROPERTIES\n1\n1 1\n20 40.0 1\n0.0 40.0 1\n"
       "CROSS SECTIONS\n1\n0 0 1 0\n'PIPE 16 X 0.500'\n16.0 15.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "11.2E6 24.35 731.9 731.9 0.0 1.6396E10 0.0 0.0 29.0E6 0.0 50.27 0 0.0 0.0 0\n0 0 0 0.0 0 0\n'NONE'\n"
       "SOIL LAYERS\n1\n1 1\n0.0 60.0\n2 9\n"
       "50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 600.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n"
       "AXIAL-CURVE GENERATION LIST\n1\n1\nUSER MOMENT-CURVATURE SETS\n0\n"
       "MOMENT-CURVATURE CURVES\n0\nSECOND CURVE GROUP\n0\n";
  return s;
}

// The level list of one target-deflection level at factor 1.0: basis 1,
// degree of freedom `dof`, the target `target` on it, tolerance 0.5 %, at
// most 10 solves.
std::string target_levels(int dof, double target) {
  std::string s = "13\n1.0\n1\n" + std::to_string(dof) + "\n";
  for (int k = 1; k <= 6; ++k) s += (k == dof ? std::to_string(target) : std::string("0")) + "\n";
  return s + "0.5\n10\n0\n0\n";
}

// What a run left: its exit status and its files.
struct Outcome {
  int status = -1;
  std::string status_file, short_file, log;
};

class Mirror : public test::RunDir {
 protected:
  // Runs the models side by side, each in its own folder.
  std::vector<Outcome> run_all(const std::vector<std::string>& models) {
    std::vector<std::future<int>> jobs;
    for (std::size_t k = 0; k < models.size(); ++k) {
      const fs::path dir = dir_ / ("m" + std::to_string(k));
      fs::create_directories(dir);
      std::ofstream(dir / "model.inp", std::ios::binary) << models[k];
      std::string names;
      for (const auto& [n, v] : test::standard_names()) names += v + "\n";
      std::ofstream(dir / "Names.dat", std::ios::binary) << names;
      std::ofstream(dir / "mcurve.lst").close();
      jobs.push_back(std::async(std::launch::async, [dir] {
        const std::string cmd = "cd '" + dir.string() + "' && OMP_NUM_THREADS=1 '" + std::string(KLOVA_BIN) +
                                "' . >klova.stdout 2>klova.stderr";
        const int w = std::system(cmd.c_str());
        return WIFEXITED(w) ? WEXITSTATUS(w) : -1;
      }));
    }
    std::vector<Outcome> runs;
    for (std::size_t k = 0; k < models.size(); ++k) {
      const fs::path dir = dir_ / ("m" + std::to_string(k));
      Outcome r;
      r.status = jobs[k].get();
      r.status_file = read_file((dir / "status.out").string());
      r.short_file = read_file((dir / "short.out").string());
      r.log = read_file((dir / "runtime.log").string());
      runs.push_back(r);
    }
    return runs;
  }
};

// The words of the line after `heading` in `text`, as printed.
std::vector<std::string> words_after(const std::string& text, const std::string& heading) {
  std::vector<std::string> v;
  const auto at = text.find(heading);
  if (at == std::string::npos) return v;
  const auto eol = text.find('\n', at);
  const auto end = text.find('\n', eol + 1);
  std::istringstream in(text.substr(eol + 1, end - eol - 1));
  std::string w;
  while (in >> w) v.push_back(w);
  return v;
}

// The depth of an embedded cap's passive force is that of the push it
// resists, whichever way the model faces: the force along the push and its
// position print the same digits, with springs of the soil data (KPASSIVE
// 2) or of the cap's own soil choice (KPASSIVE 3). A push along Z leaves a
// round-off share on Y, which must not set the position.
TEST_F(Mirror, PassiveForceDepthIsTheSameForAPushAlongYAndAlongZ) {
  const std::string heading = "* PASSIVE RESISTANCE IN PILE CAP *";
  struct Case {
    int kpassive;
    Turn turn;
  };
  // Each model's reference is the first of its KPASSIVE, as built.
  const std::vector<Case> cases = {{2, kAsBuilt}, {2, kMirrorY}, {2, kTurned}, {2, kTurnedMirror},
                                   {3, kAsBuilt}, {3, kTurned}};
  std::vector<std::string> models;
  for (const Case& c : cases) models.push_back(space_model(c.turn, c.kpassive, ""));
  const std::vector<Outcome> runs = run_all(models);

  std::vector<std::string> ref;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("KPASSIVE " + std::to_string(cases[k].kpassive) + ", " + cases[k].turn.name);
    ASSERT_EQ(runs[k].status, 0) << runs[k].log;
    const std::vector<std::string> got = words_after(runs[k].short_file, heading);
    ASSERT_EQ(got.size(), 3u) << runs[k].short_file;
    if (cases[k].turn.a == 1 && cases[k].turn.d == 1) {
      ref = got;
      const double depth = std::stod(ref[2]);
      // The cap's face in the soil reaches from the soil's top, 1.0 m
      // above the heads, down to the heads: the force acts between.
      EXPECT_LT(depth, 0.0);
      EXPECT_GT(depth, -1.0);
      EXPECT_GT(std::stod(ref[0]), 1.0);  // a force, not round-off
      continue;
    }
    // The force along the push (Y before the turn, Z after it) and its depth.
    EXPECT_EQ(got[cases[k].turn.swaps() ? 1 : 0], ref[0]);
    EXPECT_EQ(got[2], ref[2]);
  }
}

// A target deflection is met whichever way it points: toward -Y (plane and
// space) or -Z (space) each solve of the level takes the factor its mirror
// takes toward +Y, and the level ends within its tolerance at exit 0.
TEST_F(Mirror, TargetDeflectionTowardMinusYOrMinusZIsMetAsItsMirror) {
  struct Case {
    const char* name;
    std::string model;
  };
  const double tgt = 1.0e-3;  // m, along the push
  const std::vector<Case> cases = {
      {"plane toward +Y", plane_model(1, target_levels(2, 0.05))},
      {"plane toward -Y", plane_model(-1, target_levels(2, -0.05))},
      {"space toward +Y", space_model(kAsBuilt, 0, target_levels(2, tgt))},
      {"space toward -Y", space_model(kMirrorY, 0, target_levels(2, -tgt))},
      {"space toward -Z", space_model(kTurnedMirror, 0, target_levels(3, -tgt))},
  };
  std::vector<std::string> models;
  for (const Case& c : cases) models.push_back(c.model);
  const std::vector<Outcome> runs = run_all(models);

  // The factor of every solve of the level, as the status file prints it.
  auto factors = [](const std::string& status) {
    std::vector<std::string> v;
    std::istringstream in(status);
    std::string line;
    while (std::getline(in, line))
      if (line.find("STIFFNESS ESTIMATION, ITER :") != std::string::npos) v.push_back(line);
    return v;
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_EQ(runs[k].status, 0) << runs[k].status_file;
    EXPECT_EQ(runs[k].status_file.find("TARGET"), std::string::npos) << runs[k].status_file;
    const std::vector<std::string> f = factors(runs[k].status_file);
    EXPECT_GE(f.size(), 3u) << runs[k].status_file;  // the origin, the first guess and a correction at least
    // Each run against the first of its kind (plane, space): the same factors.
    const std::size_t first = k < 2 ? 0 : 2;
    EXPECT_EQ(f, factors(runs[first].status_file));
    // The deflection the last solve reached, within 0.5 % of the target.
    const auto at = runs[k].log.rfind("COMPUTED DEF.:");
    ASSERT_NE(at, std::string::npos) << runs[k].log;
    const auto err = runs[k].log.find("ERROR(%):", at);
    ASSERT_NE(err, std::string::npos);
    EXPECT_LE(std::stod(runs[k].log.substr(err + 9)), 0.5) << runs[k].log.substr(at, 120);
  }
}

}  // namespace
}  // namespace klova
