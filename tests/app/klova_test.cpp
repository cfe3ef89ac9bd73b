// The klova command as a user meets it, run as a process in a temporary model
// directory: the stop-flag file it clears and writes, Ctrl-C, the exit status
// and lines of solves that stop short, a missing input data file, --version.
//
// The models are small plane groups in soft clay (two piles of 20 increments
// under one load case), so that each run takes well under a second of
// engine time; the Ctrl-C test uses a group of many long piles and many
// cases, which would run for minutes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "runctl/rundir_fixture.hpp"

extern char** environ;

namespace klova {
namespace {

using Clock = std::chrono::steady_clock;

// A plane model: `rows` rows of 2 piles, 40 ft long in `ninc` increments,
// in one soft clay layer 60 ft deep; `ncases` load cases, each 100 kips
// down and `lateral` lb sideways, with load-step factors `dlfac`, `dlfmin`
// and `maxit` iterations at most.
struct Model {
  int rows = 2;
  int ninc = 20;
  int ncases = 1;
  double lateral = 20000.0;
  std::string dlfac = "1.0";
  std::string dlfmin = "0.01";
  int maxit = 100;
  std::string soil_bottom = "60.0";  // depth of the layer's bottom, ft
};

std::string model_text(const Model& m) {
  std::string t =
      "TINY PLANE GROUP\n"
      "piles in soft clay\n"
      "CONTROL LINE\n"
      "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n"
      "PILE CAP\n"
      "6.0 6.0 3.0 0.0 0.0 0\n"
      "LOAD CASES\n" +
      std::to_string(m.ncases) + " 0 0 0 0\n";
  for (int c = 1; c <= m.ncases; ++c) {
    t += "0 0 0 1 1 " + std::to_string(m.maxit) + " " + std::to_string(m.maxit) + "\n";
    t += "1.0E-5 1.0E-5 " + m.dlfac + " " + m.dlfmin + "\n";
    t += "LATERAL LOAD " + std::to_string(c) + "\n";
    t += "1 0 0 0 0 0 0 0\n0 1 1.0 0 0.0 0.0 0 0 0 0 0\n0\n";
    t += "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n1\n";
    t += "100000.0 " + std::to_string(m.lateral) + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
    t += "0\n0\n0\n0 0 0 0 0 0 0 0\n0\n";
  }
  t += "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nSOIL MOVEMENT SETS\n0\n";
  t += "ARRANGEMENT OF PILE GROUPS\n" + std::to_string(m.rows) + "\n";
  for (int r = 1; r <= m.rows; ++r)
    t += "2 2 1 0 0 0 1\n0.0 3.0 1.0 1.0 1.0\n0.0 " + std::to_string(4.0 * r) + " 0.0 0.0\n";
  t += "PILE PROPERTIES\n1\n1 1\n" + std::to_string(m.ninc) + " 40.0 1\n0.0 40.0 1\n";
  t += "CROSS SECTIONS\n1\n0 0 1 0\n'PIPE 16 X 0.500'\n16.0 15.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "11.2E6 24.35 731.9 731.9 0.0 1.6396E10 0.0 0.0 29.0E6 0.0 50.27 0 0.0 0.0 0\n0 0 0 0.0 0 0\n'NONE'\n";
  t += "SOIL LAYERS\n1\n1 1\n0.0 " + m.soil_bottom + "\n2 9\n"
       "50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 600.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n";
  t += "AXIAL-CURVE GENERATION LIST\n1\n1\nUSER MOMENT-CURVATURE SETS\n0\n"
       "MOMENT-CURVATURE CURVES\n0\nSECOND CURVE GROUP\n0\n";
  return t;
}

// One klova process: its exit status (or 128 + the signal that ended it)
// and what it printed.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class Klova : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    write_names();
  }

  // Starts `klova args...` in the run directory, its output into files
  // ("klova<tag>.stdout", "klova<tag>.stderr").
  pid_t start(const std::vector<std::string>& args, const std::string& tag = "") {
    const std::string out = "klova" + tag + ".stdout", err = "klova" + tag + ".stderr";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv_s{KLOVA_BIN};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, KLOVA_BIN, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    EXPECT_EQ(rc, 0) << "cannot start " << KLOVA_BIN;
    return rc == 0 ? pid : -1;
  }

  Outcome finish(pid_t pid, const std::string& tag = "") {
    Outcome o;
    int ws = 0;
    if (pid > 0 && ::waitpid(pid, &ws, 0) == pid)
      o.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    o.out = read_file("klova" + tag + ".stdout");
    o.err = read_file("klova" + tag + ".stderr");
    return o;
  }

  Outcome run(const std::vector<std::string>& args = {}) { return finish(start(args)); }

  // Starts the long model and waits until its solver reports an iteration.
  pid_t start_long_run() {
    Model m;
    m.rows = 30;
    m.ninc = 200;
    m.ncases = 30;
    write_file("model.inp", model_text(m));
    const pid_t pid = start({});
    if (pid <= 0) return pid;
    const auto limit = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (read_file("progress.txt").find("ITERATION") != std::string::npos) return pid;
      int ws = 0;
      if (::waitpid(pid, &ws, WNOHANG) == pid) {
        ADD_FAILURE() << "klova ended before the solve started";
        return -1;
      }
    }
    ADD_FAILURE() << "no solver progress within two minutes";
    ::kill(pid, SIGKILL);
    finish(pid);
    return -1;
  }

  // The lines that klova printed after the completion message.
  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> v;
    std::size_t a = 0;
    while (a < text.size()) {
      const std::size_t b = text.find('\n', a);
      v.push_back(text.substr(a, b == std::string::npos ? std::string::npos : b - a));
      if (b == std::string::npos) break;
      a = b + 1;
    }
    return v;
  }

  // The reports of a run in `dir` without what differs between two runs of one
  // model: the date and time, the folder, the timings and the team sizes.
  static std::map<std::string, std::string> comparable_reports(const std::string& dir) {
    std::map<std::string, std::string> m;
    for (const char* name :
         {"echo.out", "results.out", "summary.out", "plot.out", "runtime.log", "status.out", "short.out"}) {
      std::string kept;
      for (const std::string& line : read_lines(dir + "/" + name)) {
        bool varies = false;
        for (const char* part : {"Date:", "Path to file locations", "Execution Time",
                                 "processing :", "Number Processors", " proc.)"})
          varies = varies || line.find(part) != std::string::npos;
        if (!varies) kept += line + "\n";
      }
      m[name] = kept;
    }
    return m;
  }
};

TEST_F(Klova, VersionAndUnknownOption) {
  const Outcome v = run({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, std::string("klova ") + KLOVA_VERSION + "\n");
  // An option is never taken for a model directory.
  const Outcome bad = run({"--verbose"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("unknown option --verbose"), std::string::npos) << bad.err;
  EXPECT_FALSE(exists("runtime.log"));
}

// A stop request left in the flag file by an earlier run is cleared before
// the engine looks at it: the run completes, exits 0, prints no short-solve
// line, and the flag file holds 0.
TEST_F(Klova, StaleStopFlagDoesNotStopTheNextRun) {
  write_file("model.inp", model_text(Model{}));
  write_file("stop.flag", "1\n");
  const Outcome o = run();
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(read_file("stop.flag"), "0\n");
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_GE(out.size(), 3u) << o.out;
  EXPECT_EQ(out[0], "     ANALYSIS COMPLETED");
  EXPECT_EQ(o.out.find("of the total load"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("no convergence"), std::string::npos) << o.out;
  const std::vector<std::string> stat = read_lines("status.out");
  ASSERT_FALSE(stat.empty());
  EXPECT_EQ(stat.back(), "    1 ANALYSIS COMPLETED");
}

// A stop-flag line that names the input data file: klova never writes into
// it (clearing it would destroy the model) and says so, and the engine
// refuses the run because two lines name one file; the model is unchanged.
TEST_F(Klova, StopFlagThatNamesTheInputIsNeverWritten) {
  write_names({{18, "model.inp"}});
  const std::string model = model_text(Model{});
  write_file("model.inp", model);
  const Outcome o = run();
  EXPECT_EQ(o.status, 91) << o.out << o.err;
  EXPECT_EQ(read_file("model.inp"), model);
  EXPECT_NE(o.err.find("names the same file as input data file (line 5"), std::string::npos) << o.err;
  EXPECT_NE(
      o.err.find(
          "klova: the stop-flag file model.inp (line 18 of Names.dat) is the file of line 5; not written"),
      std::string::npos)
      << o.err;
}

// A lateral load the group cannot carry: the solve steps by 0.25 and gives
// up once a retry's step would fall below DLFMIN 0.1, with the solution at
// the last converged fraction, below the full load. The status file says
// so, klova's last line repeats its fraction with the case's name, and the
// exit status is 5.
TEST_F(Klova, SolveThatStopsShortExitsWithItsOwnStatus) {
  Model m;
  m.lateral = 400000.0;
  m.dlfac = "0.25";
  m.dlfmin = "0.1";
  m.maxit = 20;
  write_file("model.inp", model_text(m));
  const Outcome o = run();
  EXPECT_EQ(o.status, 5) << o.out << o.err;
  const std::vector<std::string> stat = read_lines("status.out");
  ASSERT_FALSE(stat.empty());
  // "('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')"
  const std::string head = "    2 SOLUTION AT ";
  const std::string tail = " % OF THE TOTAL LOAD";
  const std::string& last = stat.back();
  ASSERT_EQ(last.size(), head.size() + 8 + tail.size()) << last;
  ASSERT_EQ(last.substr(0, head.size()), head) << last;
  ASSERT_EQ(last.substr(head.size() + 8), tail) << last;
  std::string pct = last.substr(head.size(), 8);
  pct.erase(0, pct.find_first_not_of(' '));
  EXPECT_LT(std::stod(pct), 100.0);
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_GE(out.size(), 4u) << o.out;
  EXPECT_EQ(out[0], "     ANALYSIS COMPLETED");
  EXPECT_EQ(out.back(), "     load case 1 (LATERAL LOAD 1): " + pct + " % of the total load");
}

// A misspelled input data file: code 91 with the name, on stderr and in the
// runtime log, and no file of that name appears.
TEST_F(Klova, MissingInputDataFile) {
  write_names({{5, "modle.inp"}});
  const Outcome o = run();
  EXPECT_EQ(o.status, 91);
  EXPECT_NE(o.err.find("klova: RUN FILE ERROR: input data file 'modle.inp' does not exist"), std::string::npos)
      << o.err;
  EXPECT_FALSE(exists("modle.inp"));
  const std::vector<std::string> log = read_lines("runtime.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "     RUN FILE ERROR"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "     input data file 'modle.inp' does not exist"), log.end());
}

// Ctrl-C while a long model runs: klova writes 1 into the stop-flag file and
// says so, the engine stops at its next check (exit 4, long before the run
// would end) with the stop notice in its reports, and the flag file keeps
// its 1 for the user to see.
TEST_F(Klova, CtrlCStopsTheRunAtTheNextCheck) {
  const pid_t pid = start_long_run();
  ASSERT_GT(pid, 0);
  const auto sent = Clock::now();
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  const Outcome o = finish(pid);
  const double secs = std::chrono::duration<double>(Clock::now() - sent).count();
  EXPECT_EQ(o.status, 4) << o.out << o.err;
  EXPECT_LT(secs, 60.0);
  EXPECT_NE(o.err.find("klova: stopping at the next check; press Ctrl-C again to abort"), std::string::npos)
      << o.err;
  EXPECT_EQ(read_file("stop.flag"), "1\n");
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], "      *** ANALYSIS STOPPED BY USER ***");
  // The reports written before the stop are kept, with the notice.
  const std::vector<std::string> res = read_lines("results.out");
  EXPECT_NE(std::find(res.begin(), res.end(), "      *** ANALYSIS STOPPED BY USER ***"), res.end());
  EXPECT_GT(read_file("echo.out").size(), 1000u);
  // The first case never finished: no status line after its heading.
  const std::vector<std::string> stat = read_lines("status.out");
  ASSERT_FALSE(stat.empty());
  EXPECT_EQ(stat.back(), "      ANALYSIS DUE TO TOTAL LOAD");
}

// A second Ctrl-C does not wait for the engine's check: the process ends at
// once, by the signal, with the stop request left in the flag file.
TEST_F(Klova, SecondCtrlCEndsAtOnce) {
  const pid_t pid = start_long_run();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  // The first signal's message shows that its handler ran.
  const auto limit = Clock::now() + std::chrono::seconds(30);
  while (read_file("klova.stderr").find("press Ctrl-C again") == std::string::npos && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  const Outcome o = finish(pid);
  EXPECT_EQ(o.status, 128 + SIGINT) << o.out << o.err;
  EXPECT_EQ(read_file("stop.flag"), "1\n");
}

// Input warnings reach the user on stderr, each with its file and line, and
// stay in the runtime log: a decimal comma splits the load line into two
// more items than it takes (the run goes on with what was read), and the
// rows at Y = 4 and 8 ft lie outside the 6 ft cap centred on the origin.
TEST_F(Klova, InputWarningsAreShownOnStderr) {
  std::string text = model_text(Model{});
  const std::string load = "100000.0 20000.000000 0.0";
  ASSERT_NE(text.find(load), std::string::npos);
  text.replace(text.find(load), load.size(), "100000,0 20000,0 0.0");
  write_file("model.inp", text);
  // "model.inp, line L" of the line that begins with `piece`.
  auto at = [&text](const std::string& piece) {
    const std::size_t p = text.find("\n" + piece);
    EXPECT_NE(p, std::string::npos) << piece;
    return "model.inp, line " + std::to_string(2 + std::count(text.begin(), text.begin() + static_cast<long>(p), '\n'));
  };
  const Outcome o = run();
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  const std::vector<std::string> expected = {
      at("100000,0") + ": 2 items beyond the 9 expected were ignored",
      at("0.0 4.000000 ") + ": section 7 (arrangement of pile groups), row 1: the pile head (Y = 4 FT) lies " +
          "outside the cap's plan (Y from -3 to 3 FT, centred on the origin)",
      at("0.0 8.000000 ") + ": section 7 (arrangement of pile groups), row 2: the pile head (Y = 8 FT) lies " +
          "outside the cap's plan (Y from -3 to 3 FT, centred on the origin)"};
  const std::vector<std::string> log = read_lines("runtime.log");
  for (const std::string& w : expected) {
    EXPECT_NE(o.err.find("klova: warning: " + w + "\n"), std::string::npos) << o.err;
    EXPECT_NE(std::find(log.begin(), log.end(), "     ** WARNING ** " + w), log.end()) << w;
  }
}

// Many warnings: the first ten on stderr, then how many more the log holds.
TEST_F(Klova, ManyWarningsShowTheFirstTenAndACount) {
  Model m;
  m.rows = 13;  // every row outside the 6 ft cap
  write_file("model.inp", model_text(m));
  const Outcome o = run();
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  std::size_t shown = 0;
  for (std::size_t p = o.err.find("klova: warning: "); p != std::string::npos;
       p = o.err.find("klova: warning: ", p + 1))
    ++shown;
  EXPECT_EQ(shown, 10u) << o.err;
  EXPECT_NE(o.err.find("row 10: the pile head"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("row 11: the pile head"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("klova: 3 more warnings in the runtime log runtime.log\n"), std::string::npos) << o.err;
}

// A plate mesh placed so that a pile head lies off it is refused when the
// model is prepared (code 90), naming the row, its line and the plate
// record, before any plate file is written.
TEST_F(Klova, PlateMeshOffAPileHeadIsRefused) {
  copy_example("space-plate-cap", "plate");
  const std::string path = "plate/space-plate-cap.inp";
  std::string text = read_file(path);
  const std::string record = "0.0 0.0 4 4 2.5E7 0.2";
  ASSERT_NE(text.find(record), std::string::npos);
  text.replace(text.find(record), record.size(), "1.0 0.0 4 4 2.5E7 0.2");
  write_file(path, text);
  const Outcome o = run({"plate"});
  EXPECT_EQ(o.status, 90) << o.out << o.err;
  EXPECT_NE(o.err.find("klova: INPUT DATA REFUSED: space-plate-cap.inp, line 37: section 7 (arrangement of "
                       "pile groups), row 2 (CorY, CorZ): expected a pile head on the plate mesh (Y from -1 to 3, "
                       "Z from -2 to 2 M, placed by PLATEY = 1 and PLATEZ = 0 of section 2, group 2.7, line 7), "
                       "found 'Y = -1.2, Z = 1.2'"),
            std::string::npos)
      << o.err;
  EXPECT_FALSE(exists("plate/gslab.dat"));
}

// ---------------------------------------------------------------- runs that stop short

// Rewrites the lines of `file`: `edit` gets them all (0-based).
template <class F>
void edit_lines(const std::string& file, F edit) {
  std::vector<std::string> lines;
  {
    std::ifstream in(file, std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  edit(lines);
  std::ofstream out(file, std::ios::binary);
  for (const std::string& l : lines) out << l << "\n";
}

// Turns the rigid cap of an example's input into a plate cap in plate mode
// `mode`: the fourth item of the control line (line 4), and the plate line
// (origin, 4 by 4 elements, E in kPa, Poisson's ratio) after the cap line.
void make_plate(const std::string& file, char mode) {
  edit_lines(file, [&](std::vector<std::string>& l) {
    ASSERT_GT(l.size(), 6u);
    ASSERT_EQ(l[3].substr(0, 6), "2 3 0 ");
    l[3][6] = mode;
    ASSERT_EQ(l[4], "PILE CAP");
    if (l[6] != "0.0 0.0 4 4 2.5E7 0.2") l.insert(l.begin() + 6, "0.0 0.0 4 4 2.5E7 0.2");
  });
}

// Sets item `k` (0-based, a field of 10 columns) of the time line of a
// plate deck (its third line: DT, TINI, TEND, DTMIN, MAXITER, TOLER).
void set_deck_time_item(const std::string& deck, int k, const std::string& field) {
  edit_lines(deck, [&](std::vector<std::string>& l) {
    ASSERT_GT(l.size(), 2u);
    ASSERT_EQ(field.size(), 10u);
    l[2].replace(static_cast<std::size_t>(10 * k), 10, field);
  });
}

std::size_t count_of(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The space envelope example with a plate cap. Plate mode 2 only writes the
// plate files: no case or combination produces results, so each of the four
// envelopes says so instead of printing tables of zeros, and the run
// completes (exit 0). An analysis mode on a deck whose iteration limit (4)
// and smallest time step (0.3) leave no step converged: every case and the
// combination get the partial-solution line at 0 % of the load and run on,
// klova lists all three and exits 5.
TEST_F(Klova, PlateAnalysisShortOfItsLoadAndEnvelopesOfNothing) {
  copy_example("space-envelopes", "m");
  make_plate("m/space-envelopes.inp", '2');
  const Outcome two = run({"m"});
  EXPECT_EQ(two.status, 0) << two.out << two.err;
  const std::vector<std::string> stat = read_lines("m/space-envelopes.stat");
  EXPECT_EQ(count_of(stat, "    9 NOT CALCULATED: NO LOAD CASE PRODUCED RESULTS"), 2u);
  EXPECT_EQ(count_of(stat, "    9 NOT CALCULATED: NO LOAD COMBINATION PRODUCED RESULTS"), 2u);
  EXPECT_EQ(std::find(stat.begin(), stat.end(), "    1 CALCULATED AND PRINTED"), stat.end());
  const std::vector<std::string> env = {"LOAD CASE ENV : 1", "      MINIMUM ENVELOPE",
                                        "    9 NOT CALCULATED: NO LOAD CASE PRODUCED RESULTS"};
  EXPECT_NE(std::search(stat.begin(), stat.end(), env.begin(), env.end()), stat.end());
  // The results report: each envelope heading, then its note, no table.
  const std::vector<std::string> res = read_lines("m/space-envelopes.res");
  const std::vector<std::string> head = {"     LOAD COMB. ENV : 2", "     COMB. NAME     : MAXIMUM ENVELOPE",
                                         "     NOTE: ENVELOPE NOT CALCULATED, NO LOAD COMBINATION PRODUCED RESULTS"};
  EXPECT_NE(std::search(res.begin(), res.end(), head.begin(), head.end()), res.end());
  EXPECT_EQ(std::find(res.begin(), res.end(), "     * TABLE L *   COMPUTATION ON PILE CAP"), res.end());

  make_plate("m/space-envelopes.inp", '1');
  set_deck_time_item("m/space-envelopes_plate.dat", 3, "    0.3000");
  set_deck_time_item("m/space-envelopes_plate.dat", 4, "         4");
  const Outcome one = run({"m"});
  EXPECT_EQ(one.status, 5) << one.out << one.err;
  const std::vector<std::string> stat1 = read_lines("m/space-envelopes.stat");
  EXPECT_EQ(count_of(stat1, "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"), 3u);
  const std::vector<std::string> after = {"LOAD CASE :     2", "      ANALYSIS DUE TO TOTAL LOAD",
                                          "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"};
  EXPECT_NE(std::search(stat1.begin(), stat1.end(), after.begin(), after.end()), stat1.end());
  EXPECT_EQ(count_of(stat1, "    9 NOT CALCULATED: NO LOAD CASE PRODUCED RESULTS"), 2u);
  const std::vector<std::string> out = lines_of(one.out);
  ASSERT_GE(out.size(), 4u) << one.out;
  EXPECT_EQ(out[0], "     ANALYSIS COMPLETED");
  const std::vector<std::string> listed(out.end() - 3, out.end());
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "     load case 1 (VERTICAL LOAD WITH LATERAL LOAD ALONG Y): 0.00 % of the total load",
                        "     load case 2 (VERTICAL LOAD WITH LATERAL LOAD ALONG Z AND A MOMENT): 0.00 % of the "
                        "total load",
                        "     load combination 1 (1.2 TIMES CASE 1 PLUS CASE 2): 0.00 % of the total load"}));
  const std::vector<std::string> log = read_lines("m/space-envelopes.log");
  EXPECT_EQ(count_of(log, "     ** WARNING ** PLATE ANALYSIS ENDED BELOW FULL LOAD AT TIME =    0.0000"), 3u);
}

// The plane estimation example with its pushover case stepped by 0.25
// (DLFMIN 0.1) and its last pushover factor raised to 30: the piles carry
// only a part of that point's load. Its status line gives the fraction, the
// earlier points stay completed, klova lists the point with the fraction and
// exits 5.
TEST_F(Klova, PushoverPointShortOfItsLoadIsListed) {
  copy_example("plane-estimation", "m");
  edit_lines("m/plane-estimation.inp", [](std::vector<std::string>& l) {
    const auto name = std::find(l.begin(), l.end(), "PUSHOVER OF THE WIND LOAD, VERTICAL LOAD KEPT");
    ASSERT_NE(name, l.end());
    ASSERT_EQ(*(name - 1), "1.0E-5 1.0E-5 1.0 0.01");
    *(name - 1) = "1.0E-5 1.0E-5 0.25 0.1";
    const auto factors = std::find(name, l.end(), "0.75");
    ASSERT_NE(factors, l.end());
    ASSERT_EQ(*(factors + 1), "1.0");
    *(factors + 1) = "30.0";
  });
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 5) << o.out << o.err;
  const std::vector<std::string> stat = read_lines("m/plane-estimation.stat");
  const auto point3 = std::find(stat.begin(), stat.end(),
                                "      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    3/   3 FACTOR :     30.00000");
  ASSERT_NE(point3, stat.end());
  ASSERT_NE(point3 + 1, stat.end());
  const std::string head = "    2 SOLUTION AT ";
  const std::string tail = " % OF THE TOTAL LOAD";
  const std::string& line = *(point3 + 1);
  ASSERT_EQ(line.size(), head.size() + 8 + tail.size()) << line;
  ASSERT_EQ(line.substr(0, head.size()), head) << line;
  std::string pct = line.substr(head.size(), 8);
  pct.erase(0, pct.find_first_not_of(' '));
  EXPECT_GT(std::stod(pct), 0.0);
  EXPECT_LT(std::stod(pct), 100.0);
  EXPECT_EQ(*(point3 - 1), "    1 ANALYSIS COMPLETED");  // point 2
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(),
            "     load case 2 (PUSHOVER OF THE WIND LOAD, VERTICAL LOAD KEPT), pushover point 3/3 (factor 30): " +
                pct + " % of the total load");
}

// The plane estimation example with its estimation case stepped by 0.25
// (DLFMIN 0.1) and its third load level raised from 1 to 30: the solve of
// that level along X stops short. Its status line gives the fraction
// instead of "ANALYSIS COMPLETED", the other levels and the case's total
// load stay completed, and klova lists the level and exits 5.
TEST_F(Klova, EstimationLevelShortOfItsLoadIsListed) {
  copy_example("plane-estimation", "m");
  edit_lines("m/plane-estimation.inp", [](std::vector<std::string>& l) {
    const auto name = std::find(l.begin(), l.end(), "CAP STIFFNESS BY LOAD LEVELS, NO MOMENT AT THE CAP");
    ASSERT_NE(name, l.end());
    ASSERT_EQ(*(name - 1), "1.0E-5 1.0E-5 1.0 0.01");
    *(name - 1) = "1.0E-5 1.0E-5 0.25 0.1";
    const auto levels = std::find(name, l.end(), "0.5");
    ASSERT_NE(levels, l.end());
    ASSERT_EQ(*(levels + 1), "1.0");
    *(levels + 1) = "30.0";
  });
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 5) << o.out << o.err;
  const std::vector<std::string> stat = read_lines("m/plane-estimation.stat");
  const std::vector<std::string> level3 = {"      DOF :     1 POINT :     3",
                                           "    2 SOLUTION AT    12.50 % OF THE TOTAL LOAD"};
  EXPECT_NE(std::search(stat.begin(), stat.end(), level3.begin(), level3.end()), stat.end());
  const std::vector<std::string> level2 = {"      DOF :     1 POINT :     2", "    1 ANALYSIS COMPLETED"};
  EXPECT_NE(std::search(stat.begin(), stat.end(), level2.begin(), level2.end()), stat.end());
  const std::vector<std::string> total = {"      ANALYSIS DUE TO TOTAL LOAD", "    1 ANALYSIS COMPLETED"};
  EXPECT_NE(std::search(stat.begin(), stat.end(), total.begin(), total.end()), stat.end());
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(),
            "     load case 1 (CAP STIFFNESS BY LOAD LEVELS, NO MOMENT AT THE CAP), estimation component 1, "
            "level 3: 12.50 % of the total load");
}

// Ctrl-C during a long plate analysis (the example's plate stepped from
// 0.01, a hundred steps), after a full analysis of the same deck: the
// stepping checks the stop-flag file before every plate iteration, so klova
// ends with the stop code within an iteration, long before the stepping
// would end, and the plate files hold what this analysis wrote and nothing
// of the one before.
TEST_F(Klova, CtrlCStopsAPlateAnalysis) {
  copy_example("space-plate-cap", "m");
  ASSERT_EQ(run({"m"}).status, 0);  // plate mode 2: the deck
  make_plate("m/space-plate-cap.inp", '1');
  ASSERT_EQ(run({"m"}).status, 0);  // the full analysis, in one step
  ASSERT_EQ(read_lines("m/space-plate-cap_plate.stp").back(), "END_STEP_DATA");
  set_deck_time_item("m/space-plate-cap_plate.dat", 0, "    0.0100");
  const pid_t pid = start({"m"});
  ASSERT_GT(pid, 0);
  // The plate stepping reports its iterations on stderr as it goes.
  const auto limit = Clock::now() + std::chrono::seconds(60);
  while (read_file("klova.stderr").find("ITER =") == std::string::npos && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(read_file("klova.stderr").find("ITER ="), std::string::npos) << "the plate analysis did not start";
  const auto sent = Clock::now();
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  const Outcome o = finish(pid);
  const double secs = std::chrono::duration<double>(Clock::now() - sent).count();
  EXPECT_EQ(o.status, 4) << o.out << o.err;
  EXPECT_LT(secs, 20.0);
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], "      *** ANALYSIS STOPPED BY USER ***");
  // Stopped inside the stepping: the step results file is there, without
  // the end mark of a finished analysis.
  ASSERT_TRUE(exists("m/space-plate-cap_plate.stp"));
  const std::vector<std::string> steps = read_lines("m/space-plate-cap_plate.stp");
  EXPECT_EQ(std::find(steps.begin(), steps.end(), "END_STEP_DATA"), steps.end());
  // As many steps in the step results as converged on the listing.
  const auto starting = [](const std::vector<std::string>& lines, const std::string& head) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  };
  EXPECT_EQ(starting(steps, "STEP "), starting(read_lines("m/space-plate-cap_plate.lst"), "   STEP ="));
  const std::vector<std::string> res = read_lines("m/space-plate-cap.res");
  EXPECT_NE(std::find(res.begin(), res.end(), "      *** ANALYSIS STOPPED BY USER ***"), res.end());
  EXPECT_EQ(read_file("m/stop.flag"), "1\n");
}

// A pile 40 ft long in a soil profile 30 ft deep, with axial curves
// generated from the soil: the side-friction lookup leaves its input curve.
// The run ends with code 25, and the message names the pile group and the
// depths, on stderr and in the runtime log.
TEST_F(Klova, PileLongerThanTheSoilProfileNamesItsGroup) {
  Model m;
  m.soil_bottom = "30.0";
  write_file("model.inp", model_text(m));
  const Outcome o = run();
  EXPECT_EQ(o.status, 25) << o.out << o.err;
  const std::string head =
      "klova: CURRENT DEPTH IS BEYOND THE EXTENT OF INPUT CURVE FOR SIDE FRICTION: PILE GROUP 1 AT DEPTH ";
  const std::size_t at = o.err.find(head);
  ASSERT_NE(at, std::string::npos) << o.err;
  // The depth looked up lies below the profile's end and no deeper than the
  // pile's tip.
  double depth = 0.0;
  char unit[8] = {};
  ASSERT_EQ(std::sscanf(o.err.c_str() + at + head.size(), "%lf %7s", &depth, unit), 2) << o.err;
  EXPECT_GT(depth, 30.0);
  EXPECT_LE(depth, 40.0);
  EXPECT_STREQ(unit, "FT,");
  EXPECT_NE(o.err.find(", THE INPUT CURVE ENDS AT DEPTH 30.000 FT\n"), std::string::npos) << o.err;
  const std::vector<std::string> log = read_lines("runtime.log");
  const auto err = std::find(log.begin(), log.end(), "     * ERROR IN ANALYSIS *");
  ASSERT_NE(err, log.end());
  ASSERT_GE(log.end() - err, 4);
  EXPECT_EQ(*(err + 1), "     CURRENT DEPTH IS BEYOND THE EXTENT");
  EXPECT_EQ(*(err + 2), "     OF INPUT CURVE FOR SIDE FRICTION");
  const std::string detail = "     PILE GROUP 1 AT DEPTH ";
  EXPECT_EQ((err + 3)->substr(0, detail.size()), detail);
}

// A second klova started in a folder where a run is going on ends at once
// with 91 naming the folder and touches nothing there, not even the
// stop-flag file; the first run ends as it would have alone, its reports
// those of a lone run of the model. (The first run is held stopped while the
// second one starts, so that it is surely going on.)
TEST_F(Klova, SecondRunInARunningFolderIsRefusedAtOnce) {
  Model m;
  m.ncases = 3;
  write_file("model.inp", model_text(m));
  std::filesystem::create_directory("lone");
  std::filesystem::copy_file("Names.dat", "lone/Names.dat");
  std::filesystem::copy_file("model.inp", "lone/model.inp");
  const Outcome lone = run({"lone"});
  ASSERT_EQ(lone.status, 0) << lone.err;

  const pid_t first = start({});
  ASSERT_GT(first, 0);
  const auto limit = Clock::now() + std::chrono::seconds(60);
  while (!exists("runtime.log") && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(::kill(first, SIGSTOP), 0);
  int ws = 0;
  ASSERT_EQ(::waitpid(first, &ws, WNOHANG), 0) << "the first run ended before the second one started";

  const auto folder = [] {
    auto m = snapshot(".");
    m.erase("klova2.stdout");
    m.erase("klova2.stderr");
    return m;
  };
  struct stat flag {};
  ASSERT_EQ(::stat("stop.flag", &flag), 0);
  const auto before = folder();
  const auto t0 = Clock::now();
  const Outcome second = finish(start({}, "2"), "2");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 10.0);
  EXPECT_EQ(second.status, 91);
  EXPECT_EQ(second.err,
            "klova: RUN FILE ERROR: " + std::filesystem::current_path().string() +
                ": another run holds this folder (its lock file Names.dat.lock): expected one run at "
                "a time in a folder\n");
  EXPECT_EQ(second.out, "");
  EXPECT_TRUE(folder() == before) << "the second run changed a file of the first";
  struct stat flag_after {};
  ASSERT_EQ(::stat("stop.flag", &flag_after), 0);
  EXPECT_EQ(flag_after.st_mtim.tv_sec, flag.st_mtim.tv_sec);
  EXPECT_EQ(flag_after.st_mtim.tv_nsec, flag.st_mtim.tv_nsec);

  ASSERT_EQ(::kill(first, SIGCONT), 0);
  const Outcome o = finish(first);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(comparable_reports(".") == comparable_reports("lone"))
      << "the first run's reports differ from a lone run's";
}

// A run killed outright leaves no lock behind: the kernel lets go of it
// with the process, and the next run in the folder goes ahead.
TEST_F(Klova, KilledRunLeavesNoStaleLock) {
  const pid_t pid = start_long_run();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  EXPECT_EQ(finish(pid).status, 128 + SIGKILL);
  write_file("model.inp", model_text(Model{}));
  const Outcome o = run();
  EXPECT_EQ(o.status, 0) << o.err;
}

// A results report that cannot be written refuses the run with 91 naming
// it, before any report of the earlier run changes (a run used to rewrite
// the echo, log, summary and short results first).
TEST_F(Klova, UnwritableResultsReportRefusesTheRunBeforeAnyReportChanges) {
  struct Case {
    const char* why;
    std::string name;  // line 7 of Names.dat
    bool read_only;    // made read-only (not a refusal for a superuser)
    std::string piece;
  };
  const Case cases[] = {
      {"read-only results report", "results.out", true,
       "klova: RUN FILE ERROR: results.out: results report, line 7 of Names.dat: Permission denied: "
       "expected a file the run can open for writing\n"},
      {"results report in a missing folder", "gone/results.out", false,
       "klova: RUN FILE ERROR: gone/results.out: results report, line 7 of Names.dat: No such file or "
       "directory: expected a file the run can create\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.read_only && ::geteuid() == 0) continue;  // permissions do not bind a superuser
    write_names();
    write_file("model.inp", model_text(Model{}));
    ASSERT_EQ(run().status, 0);  // the earlier run's reports
    Model other;
    other.lateral = 30000.0;
    write_file("model.inp", model_text(other));
    write_names({{7, c.name}});
    if (c.read_only) {
      ASSERT_EQ(::chmod("results.out", 0444), 0);
    }
    auto before = snapshot(".");
    const Outcome o = run();
    ::chmod("results.out", 0644);
    EXPECT_EQ(o.status, 91);
    EXPECT_EQ(o.err, c.piece);
    auto after = snapshot(".");
    for (auto* m : {&before, &after})
      for (const char* own : {"klova.stdout", "klova.stderr"}) m->erase(own);
    EXPECT_TRUE(after == before) << "a report changed";
  }
}

// A soil profile whose top lies far above the pile heads: refused at once
// with 90 when the heads lie more than 10,000 node spacings below it (the
// p-y curves would visit every point above the heads; a 32-bit count of
// them overflowed), analysed as usual within that.
TEST_F(Klova, ProfileTopFarAboveThePileHeads) {
  struct Case {
    const char* top;
    int status;
    std::string piece;
  };
  const Case cases[] = {
      {"-2147483649", 90,
       "klova: INPUT DATA REFUSED: model.inp: section 7 (arrangement of pile groups), pile group 1: head "
       "1.07374e+09 node spacings below the top of the soil profile (section 10): expected at most 10000, "
       "the "
       "p-y curves visit every point above the head in the soil\n"},
      {"-1e30", 90, "pile group 1: head 5e+29 node spacings below"},
      {"-1000", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    std::string text = model_text(Model{});
    const std::string layer = "SOIL LAYERS\n1\n1 1\n0.0 60.0\n";
    text.replace(text.find(layer), layer.size(), "SOIL LAYERS\n1\n1 1\n" + std::string(c.top) + " 60.0\n");
    write_file("model.inp", text);
    const auto t0 = Clock::now();
    const Outcome o = run();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 30.0);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.piece), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace klova
