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
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/processor_time.hpp"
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
  bool user_py = false;              // the piles take user p-y curves (one set, 0 to 40 ft)
  std::string soil;                  // the soil layers section after its heading; "" for one soft clay layer
  bool user_axial = false;           // the rows take a user axial curve instead of one generated from the soil
};

std::string model_text(const Model& m) {
  std::string t =
      "TINY PLANE GROUP\n"
      "piles in soft clay\n"
      "CONTROL LINE\n"
      "1 2 0 0 " +
      std::string(m.user_py ? "1" : "0") + " " + std::string(m.user_axial ? "1" : "0") +
      " 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n"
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
    t += "2 2 1 " + std::string(m.user_py ? "1" : "0") + " " + std::string(m.user_axial ? "1 0 0" : "0 0 1") +
         "\n0.0 3.0 1.0 1.0 1.0\n0.0 " +
         std::to_string(4.0 * r) + " 0.0 0.0\n";
  t += "PILE PROPERTIES\n1\n1 1\n" + std::to_string(m.ninc) + " 40.0 1\n0.0 40.0 1\n";
  t += "CROSS SECTIONS\n1\n0 0 1 0\n'PIPE 16 X 0.500'\n16.0 15.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "11.2E6 24.35 731.9 731.9 0.0 1.6396E10 0.0 0.0 29.0E6 0.0 50.27 0 0.0 0.0 0\n0 0 0 0.0 0 0\n'NONE'\n";
  if (m.soil.empty())
    t += "SOIL LAYERS\n1\n1 1\n0.0 " + m.soil_bottom + "\n2 9\n"
         "50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 600.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n";
  else
    t += "SOIL LAYERS\n" + m.soil;
  if (m.user_py)
    t += "USER P-Y CURVES\n1\n1 2\n0.0\n3\n0.0 0.0\n500.0 0.5\n1000.0 2.0\n"
         "40.0\n3\n0.0 0.0\n2000.0 0.5\n4000.0 2.0\n";
  t += m.user_axial ? "AXIAL-CURVE GENERATION LIST\n0\nUSER AXIAL CURVES\n1\n1 2\n0.0 0.0\n1.0E6 1.0\n"
                    : "AXIAL-CURVE GENERATION LIST\n1\n1\n";
  t += "USER MOMENT-CURVATURE SETS\n0\n"
       "MOMENT-CURVATURE CURVES\n0\nSECOND CURVE GROUP\n0\n";
  return t;
}

// A lateral load the group cannot carry: stepped by 0.25, the solve gives up
// once a retry's step would fall below DLFMIN 0.1.
Model short_of_its_load() {
  Model m;
  m.lateral = 400000.0;
  m.dlfac = "0.25";
  m.dlfmin = "0.1";
  m.maxit = 20;
  return m;
}

// One klova process: its exit status (or 128 + the signal that ended it)
// and what it printed.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  double cpu_seconds = 0.0;  // processor time of the run (user and system), s
};

class Klova : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    write_names();
  }

  // Starts `klova args...` in the run directory, its output into files
  // ("klova<tag>.stdout", "klova<tag>.stderr"), or both into the
  // descriptor `out_fd` (a pipe) when it is given.
  pid_t start(const std::vector<std::string>& args, const std::string& tag = "", int out_fd = -1) {
    const std::string out = "klova" + tag + ".stdout", err = "klova" + tag + ".stderr";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (out_fd >= 0) {
      posix_spawn_file_actions_adddup2(&fa, out_fd, 1);
      posix_spawn_file_actions_adddup2(&fa, out_fd, 2);
    } else {
      posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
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
    struct rusage ru {};
    if (pid > 0 && ::wait4(pid, &ws, 0, &ru) == pid) {
      o.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
      o.cpu_seconds = test::processor_seconds(ru);
    }
    o.out = read_file("klova" + tag + ".stdout");
    o.err = read_file("klova" + tag + ".stderr");
    return o;
  }

  Outcome run(const std::vector<std::string>& args = {}) { return finish(start(args)); }

  // Starts the long model (its output into `out_fd` when given, see start)
  // and waits until its solver reports an iteration.
  pid_t start_long_run(int out_fd = -1) {
    Model m;
    m.rows = 30;
    m.ninc = 200;
    m.ncases = 30;
    write_file("model.inp", model_text(m));
    const pid_t pid = start({}, "", out_fd);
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

  // Runs klova in `dir` with line `line` of its list, `names` as read, set to
  // `text`, and checks that every file of `dir` is as it was before: the
  // run of a list that is refused. Returns what the run printed.
  Outcome run_refused_line(const std::string& dir, std::vector<std::string> names, int line,
                           const std::string& text) {
    names.at(static_cast<std::size_t>(line - 1)) = text;
    std::string list;
    for (const std::string& l : names) list += l + "\n";
    write_file(dir + "/Names.dat", list);
    const auto before = snapshot(dir);
    const Outcome o = run({dir});
    EXPECT_EQ(o.status, 91) << o.err;
    EXPECT_EQ(o.out, "");
    const auto after = snapshot(dir);
    for (const auto& [name, kept] : before)
      if (after.count(name) == 0 || after.at(name) != kept) ADD_FAILURE() << name << " changed";
    EXPECT_EQ(after.size(), before.size()) << "a file appeared";
    return o;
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

  // The files of `dir` without what a run may change whatever its outcome:
  // the command's own output files and the progress file `progress`.
  static std::map<std::string, std::string> folder_files(const std::string& dir, const std::string& progress) {
    auto m = snapshot(dir);
    for (const char* own : {"klova.stdout", "klova.stderr"}) m.erase(own);
    m.erase(progress);
    return m;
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
        for (const char* part : {"Date:", "Path to file locations", "Execution Time", "processing :",
                                 "Number Processors", " proc.)"})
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

// A file of the folder this user may not write while the object lives:
// made immutable, which binds root too, or else read only; written() says
// whether the user may still write it (permissions do not bind root), in
// which case a test skips. The file is made writable again on destruction.
class UnwritableFile {
 public:
  explicit UnwritableFile(const char* name) : name_(name), fd_(::open(name, O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0) {
      flags_ |= FS_IMMUTABLE_FL;
      immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_) == 0;
    }
    if (!immutable_) ::chmod(name, 0444);
  }
  ~UnwritableFile() {
    if (immutable_) {
      flags_ &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
    }
    if (fd_ >= 0) ::close(fd_);
    ::chmod(name_, 0644);
  }
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;
  bool written() const { return ::access(name_, W_OK) == 0; }

 private:
  const char* name_;
  int fd_;
  int flags_ = 0;
  bool immutable_ = false;
};

// A stop request left in a flag file that cannot be cleared (made immutable,
// or read only where permissions bind this user) would stop every run at
// its first check: the run is refused (91, naming the file) before any file
// of the folder changes.
TEST_F(Klova, StaleStopFlagThatCannotBeClearedIsRefused) {
  write_file("model.inp", model_text(Model{}));
  ASSERT_EQ(run().status, 0);
  write_file("stop.flag", "1\n");
  const auto before = folder_files(".", "");
  Outcome o;
  {
    const UnwritableFile flag("stop.flag");
    if (flag.written()) GTEST_SKIP() << "this user may write any file";
    o = run();
  }
  EXPECT_EQ(o.status, 91) << o.out << o.err;
  EXPECT_NE(o.err.find("klova: RUN FILE ERROR: stop.flag: stop-flag file, line 18 of Names.dat holds a stop "
                       "request (1) that cannot be cleared ("),
            std::string::npos)
      << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(folder_files(".", "") == before) << "a file of the folder changed";
}

// A progress file, or a stop flag holding no request, that this user may
// not write does not refuse the run: its messages are skipped (the flag is
// only read), and the run completes with the file as it was.
TEST_F(Klova, UnwritableProgressFileOrStopFlagRunsWithTheFileAsItWas) {
  write_file("model.inp", model_text(Model{}));
  ASSERT_EQ(run().status, 0);
  for (const char* name : {"progress.txt", "stop.flag"}) {
    SCOPED_TRACE(name);
    write_file(name, "0\n");
    Outcome o;
    {
      const UnwritableFile file(name);
      if (file.written()) GTEST_SKIP() << "this user may write any file";
      o = run();
    }
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(read_file(name), "0\n");
  }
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
  write_file("model.inp", model_text(short_of_its_load()));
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

// A misspelled input data file: code 91 with the name on stderr, and no file
// of that name appears.
TEST_F(Klova, MissingInputDataFile) {
  write_names({{5, "modle.inp"}});
  const Outcome o = run();
  EXPECT_EQ(o.status, 91);
  EXPECT_NE(o.err.find("klova: RUN FILE ERROR: input data file 'modle.inp' does not exist"), std::string::npos)
      << o.err;
  EXPECT_FALSE(exists("modle.inp"));
  // Refused before any output was written: no report appears (the message
  // is on stderr only).
  EXPECT_FALSE(exists("runtime.log"));
  EXPECT_FALSE(exists("echo.out"));
}

// Ctrl-C while a long model runs: klova writes 1 into the stop-flag file and
// says so, the engine stops at its next check (exit 4, long before the run
// would end) with the stop notice in its reports, and the flag file keeps
// its 1 for the user to see. Closing the terminal (SIGHUP) stops it alike.
// The request reaches the engine whatever line 18 names: /dev/null, which
// holds no 1, stops it too. A run piped into a reader that the hang-up ended
// (klova ... 2>&1 | tee, the terminal closed) loses its lines, not its stop:
// exit 4 and the status file marked. The hint of a second Ctrl-C goes only
// to a terminal; here stderr is a file or a pipe.
TEST_F(Klova, CtrlCStopsTheRunAtTheNextCheck) {
  struct Case {
    int sig;
    const char* why;
    std::string stop_flag;  // line 18
    bool piped;             // stdout and stderr into a pipe whose reader is gone
  };
  const Case cases[] = {
      {SIGINT, "SIGINT", "stop.flag", false},
      {SIGHUP, "SIGHUP (the terminal closed)", "stop.flag", false},
      {SIGINT, "SIGINT, line 18 /dev/null", "/dev/null", false},
      {SIGHUP, "SIGHUP, piped into a reader that ended", "stop.flag", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write_names({{18, c.stop_flag}});
    std::filesystem::remove("progress.txt");  // the run before's last message
    std::filesystem::remove("stop.flag");
    int pipe_fds[2] = {-1, -1};
    if (c.piped) {
      ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
    }
    const pid_t pid = start_long_run(pipe_fds[1]);
    if (c.piped) {
      // The reader ends before the hang-up reaches klova.
      ::close(pipe_fds[1]);
      ::close(pipe_fds[0]);
    }
    ASSERT_GT(pid, 0);
    const auto sent = Clock::now();
    ASSERT_EQ(::kill(pid, c.sig), 0);
    const Outcome o = finish(pid);
    const double secs = std::chrono::duration<double>(Clock::now() - sent).count();
    EXPECT_EQ(o.status, 4) << o.out << o.err;
    EXPECT_LT(secs, 60.0);
    if (!c.piped) {
      EXPECT_NE(o.err.find("klova: stopping at the next check\n"), std::string::npos) << o.err;
      EXPECT_EQ(o.err.find("press Ctrl-C again"), std::string::npos) << o.err;
      const std::vector<std::string> out = lines_of(o.out);
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out[0], "      *** ANALYSIS STOPPED BY USER ***");
    }
    if (c.stop_flag == "stop.flag") {
      EXPECT_EQ(read_file("stop.flag"), "1\n");
    } else {
      EXPECT_FALSE(exists("stop.flag"));
    }
    // The reports written before the stop are kept, with the notice.
    const std::vector<std::string> res = read_lines("results.out");
    EXPECT_NE(std::find(res.begin(), res.end(), "      *** ANALYSIS STOPPED BY USER ***"), res.end());
    EXPECT_GT(read_file("echo.out").size(), 1000u);
    // The status file ends with the stop. Before it: the heading of the solve
    // the stop broke off (no status line of its own), or, when the signal
    // landed as a case was finishing, that case's status line; either way the
    // run stopped long before its 30 cases.
    const std::vector<std::string> stat = read_lines("status.out");
    ASSERT_GE(stat.size(), 2u);
    EXPECT_EQ(stat.back(), "RUN ENDED WITH CODE     4: ANALYSIS STOPPED BY USER");
    const std::string& before = stat[stat.size() - 2];
    EXPECT_TRUE(before == "      ANALYSIS DUE TO TOTAL LOAD" || before == "    1 ANALYSIS COMPLETED") << before;
    EXPECT_LT(std::count(stat.begin(), stat.end(), "      ANALYSIS DUE TO TOTAL LOAD"), 30);
  }
}

// A second Ctrl-C does not wait for the engine's check: the process ends at
// once, by the signal, with the stop request left in the flag file.
TEST_F(Klova, SecondCtrlCEndsAtOnce) {
  const pid_t pid = start_long_run();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  // The first signal's message shows that its handler ran.
  const auto limit = Clock::now() + std::chrono::seconds(30);
  while (read_file("klova.stderr").find("stopping at the next check") == std::string::npos && Clock::now() < limit)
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
// klova lists all three, each followed by the pile tolerances it tried,
// and exits 5; the envelopes say that a plate cap's results are not
// enveloped.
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
  EXPECT_EQ(count_of(stat1, "    9 NOT CALCULATED: PLATE CAP RESULTS ARE NOT ENVELOPED"), 4u);
  const std::vector<std::string> out = lines_of(one.out);
  ASSERT_EQ(out.size(), 3u + 3u * 3u) << one.out;
  EXPECT_EQ(out[0], "     ANALYSIS COMPLETED");
  // Each of them stopped after one retry with the piles a hundred times
  // tighter (the first attempt ended at the iteration limit within the
  // piles' noise), and says so after its own line: the tolerances and the
  // last correction.
  const std::string listed[] = {
      "     load case 1 (VERTICAL LOAD WITH LATERAL LOAD ALONG Y): 0.00 % of the total load",
      "     load case 2 (VERTICAL LOAD WITH LATERAL LOAD ALONG Z AND A MOMENT): 0.00 % of the total load",
      "     load combination 1 (1.2 TIMES CASE 1 PLUS CASE 2): 0.00 % of the total load"};
  const std::string tried[] = {"     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05, 0.100E-07",
                               "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05, 0.100E-07",
                               "     PILE TOLERANCES TRIED: CBTOLLLP = 0.100E-05, 0.100E-07"};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(out[3 + 3 * k], listed[k]);
    EXPECT_EQ(out[4 + 3 * k], tried[k]);
    EXPECT_TRUE(out[5 + 3 * k].starts_with("     MEASURED: CAP CORRECTION ")) << out[5 + 3 * k];
  }
  const std::vector<std::string> log = read_lines("m/space-envelopes.log");
  EXPECT_EQ(count_of(log, "     ** WARNING ** PLATE ANALYSIS ENDED BELOW FULL LOAD AT LOAD FACTOR =    0.0000"), 3u);
  // The plate's step and iteration lines are in the plate log, not on
  // stderr; stderr says where each stepping ended.
  EXPECT_EQ(one.err.find("STEP "), std::string::npos) << one.err;
  EXPECT_EQ(one.err.find("ITER ="), std::string::npos) << one.err;
  const std::vector<std::string> errs = lines_of(one.err);
  EXPECT_EQ(count_of(errs, "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"), 3u) << one.err;
  const std::string plate_log = read_file("m/space-envelopes_plate.log");
  EXPECT_NE(plate_log.find("STEP     1   TCUR   =    1.0000  DT =     1.0000"), std::string::npos)
      << plate_log;
  EXPECT_NE(plate_log.find("ITER =    2"), std::string::npos) << plate_log;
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

// Case 1's pile heads in the results report: per pile group (in the
// order of the arrangement) the global row of "* PILE TOP DISPLACEMENTS AND
// REACTIONS *": DISP.X, DISP.Y, SLOPE, FOR.X, FOR.Y, BM, STRESS.
std::vector<std::vector<double>> case1_pile_heads(const std::vector<std::string>& res) {
  std::vector<std::vector<double>> heads;
  const auto first = std::find(res.begin(), res.end(), "     LOAD CASE :     1");
  const auto last = std::find(first, res.end(), "     LOAD CASE :     2");
  for (auto it = first; it != last; ++it) {
    if (*it != "        * PILE TOP DISPLACEMENTS AND REACTIONS *") continue;
    const auto head = std::find_if(it, last, [](const std::string& l) { return l.starts_with("        DISP.X,IN"); });
    if (head == last || head + 2 >= last) break;
    std::istringstream values(*(head + 2));
    std::vector<double> v;
    double x = 0.0;
    while (values >> x) v.push_back(x);
    heads.push_back(v);
  }
  return heads;
}

// What the nine pile heads of the plane soft clay example's case 1 carry
// (three piles a row, the rows at -54, 0 and 54 in), from its results
// report in kips and kip-in: down, across and the moment about the origin.
// found is false unless the report has three rows of seven values.
struct SoftClayCarried {
  bool found = false;
  double vertical = 0.0, across = 0.0, moment = 0.0;
};
SoftClayCarried soft_clay_carried(const std::vector<std::string>& res) {
  SoftClayCarried c;
  const std::vector<std::vector<double>> heads = case1_pile_heads(res);
  if (heads.size() != 3u) return c;
  const double row_y[3] = {-54.0, 0.0, 54.0};
  for (std::size_t i = 0; i < 3; ++i) {
    if (heads[i].size() != 7u) return c;
    c.vertical += 3.0 * heads[i][3];
    c.across += 3.0 * heads[i][4];
    c.moment += 3.0 * (heads[i][5] - row_y[i] * heads[i][3]);
  }
  c.found = true;
  return c;
}

// The plane soft clay example with case 1's load typed in kips (200 down and
// 20 across instead of 200,000 and 20,000 lb), far below the group's
// capacity. On soft clay's curve, steepest at zero deflection, the sway
// settles into a two-point cycle of about 5e-6 in, which the relative test
// of the displacements (against a step total of 2e-5 in) can never pass:
// the step is accepted at the iteration limit with the warning, and the run
// completes (exit 0). Either end of the cycle leaves 158 lb across (eight
// times the load) and 1,500 lb-in unbalanced, 2.5e-6 in of sway being that
// much on the steep curve; the state accepted is the one between them where
// the cap is in equilibrium. So the pile heads of the results report (three
// piles a row, the rows at -54, 0 and 54 in) carry the load: across within
// 1 % of it (0.2 lb: the forces are printed to 1e-6 kip, nine of them round
// by at most 0.0045 lb, and the cap is balanced to 1e-5 of the load), the
// moment about the origin within 1 % of the lateral load times the rows'
// spacing. A run with a ten times tighter cap tolerance gives the same cap
// displacements: the vertical to 1e-6 of itself, the sway and the rotation
// to 1 % of themselves.
TEST_F(Klova, SmallLoadOnSoftClayConverges) {
  struct Run {
    const char* dir;
    const char* tolerances;
  };
  std::vector<double> disp[2];
  int n = 0;
  for (const Run& r : {Run{"m", "1.0E-5 1.0E-5 1.0 0.01"}, Run{"t", "1.0E-6 1.0E-5 1.0 0.01"}}) {
    SCOPED_TRACE(r.tolerances);
    copy_example("plane-soft-clay", r.dir);
    const std::string inp = std::string(r.dir) + "/plane-soft-clay.inp";
    edit_lines(inp, [&](std::vector<std::string>& l) {
      const auto name = std::find(l.begin(), l.end(), "DEAD LOAD WITH STATIC LATERAL LOAD");
      ASSERT_NE(name, l.end());
      ASSERT_EQ(*(name - 1), "1.0E-5 1.0E-5 1.0 0.01");
      *(name - 1) = r.tolerances;
      const auto load = std::find(name, l.end(), "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
      ASSERT_NE(load, l.end());
      *load = "200.0 20.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    });
    const Outcome o = run({r.dir});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    const std::string stem = std::string(r.dir) + "/plane-soft-clay";
    const std::vector<std::string> stat = read_lines(stem + ".stat");
    const std::vector<std::string> case1 = {"LOAD CASE :     1", "      ANALYSIS DUE TO TOTAL LOAD",
                                            "    1 ANALYSIS COMPLETED"};
    EXPECT_NE(std::search(stat.begin(), stat.end(), case1.begin(), case1.end()), stat.end());
    EXPECT_EQ(count_of(read_lines(stem + ".log"),
                       "     ** WARNING **  LOAD STEP    1, TCUR    1.0000: ACCEPTED AT THE ITERATION LIMIT,"),
              1u);
    // Equilibrium of the pile heads (kips and kip-in in the report).
    const SoftClayCarried c = soft_clay_carried(read_lines(stem + ".res"));
    ASSERT_TRUE(c.found);
    EXPECT_NEAR(c.vertical, 0.2, 0.002);
    EXPECT_NEAR(c.across, 0.02, 0.0002);
    EXPECT_NEAR(c.moment, 0.0, 0.01 * 0.02 * 54.0);
    // Case 1's cap displacements at the origin in the short results.
    const std::vector<std::string> sh = read_lines(stem + ".short");
    const auto at = std::find(sh.begin(), sh.end(), "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    ASSERT_NE(at, sh.end());
    ASSERT_NE(at + 1, sh.end());
    std::istringstream values(*(at + 1));
    double v = 0.0;
    while (values >> v) disp[n].push_back(v);
    ASSERT_EQ(disp[n].size(), 3u) << *(at + 1);
    ++n;
  }
  ASSERT_EQ(n, 2);
  EXPECT_GT(disp[0][0], 0.0);
  EXPECT_NEAR(disp[1][0], disp[0][0], 1e-6 * disp[0][0]);
  EXPECT_NEAR(disp[1][1], disp[0][1], 0.01 * std::fabs(disp[0][1]));
  EXPECT_NEAR(disp[1][2], disp[0][2], 0.01 * std::fabs(disp[0][2]));
  EXPECT_LT(std::fabs(disp[0][1]), 1.0e-5);  // below the difference step
}

// The plane soft clay example with case 1 solved in one step that is never
// halved (DLFMIN 1.0), which Newton settles in 7 iterations. With an
// iteration limit of 5 the sixth and last iteration still corrects the sway
// by 1.4e-5 in (60 times what the cap tolerance asks) against a residual of
// 12 lb and 550 lb-in: not the cycle of the difference step, so the step is
// not accepted and the case says it found no solution (exit 5), whatever
// little work that increment does beside the large vertical displacement.
// With a limit of 6 the step converges by its own test.
TEST_F(Klova, StepStillCorrectingAtTheIterationLimitIsNoSolution) {
  for (const int maxit : {5, 6}) {
    SCOPED_TRACE(maxit);
    const std::string dir = "m" + std::to_string(maxit);
    copy_example("plane-soft-clay", dir);
    edit_lines(dir + "/plane-soft-clay.inp", [&](std::vector<std::string>& l) {
      const auto name = std::find(l.begin(), l.end(), "DEAD LOAD WITH STATIC LATERAL LOAD");
      ASSERT_NE(name, l.end());
      ASSERT_EQ(*(name - 2), "0 0 0 1 1 100 100");
      *(name - 2) = "0 0 0 1 1 " + std::to_string(maxit) + " 100";
      *(name - 1) = "1.0E-5 1.0E-5 1.0 1.0";
    });
    const Outcome o = run({dir});
    const std::vector<std::string> stat = read_lines(dir + "/plane-soft-clay.stat");
    const std::vector<std::string> log = read_lines(dir + "/plane-soft-clay.log");
    const std::vector<std::string> case1 = {
        "LOAD CASE :     1", "      ANALYSIS DUE TO TOTAL LOAD",
        maxit == 5 ? "    3 NO CONVERGENCE ON PILE CAP" : "    1 ANALYSIS COMPLETED"};
    EXPECT_NE(std::search(stat.begin(), stat.end(), case1.begin(), case1.end()), stat.end());
    EXPECT_EQ(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) {
                             return line.find("ACCEPTED AT THE ITERATION LIMIT") != std::string::npos;
                           }),
              log.end());
    const std::vector<std::string> out = lines_of(o.out);
    ASSERT_FALSE(out.empty());
    if (maxit == 5) {
      EXPECT_EQ(o.status, 5) << o.out << o.err;
      EXPECT_EQ(out.back(), "     load case 1 (DEAD LOAD WITH STATIC LATERAL LOAD): no convergence");
    } else {
      EXPECT_EQ(o.status, 0) << o.out << o.err;
      EXPECT_EQ(count_of(log, "          NUMBER OF GLOBAL ITERATIONS =    7"), 3u);
    }
  }
}

// A plane group of rows of two 16 in pipe piles 50 ft long under a 16 x 8 x
// 3 ft cap in stiff clay without free water over sand, loaded straight
// down in steps of 1/8 with TOLCAP and TOLLLP 1E-5 (tests/data): the rows
// at `rows_y` (ft) under `load` (lb). Its reports are model.* in the run
// directory. On stiff clay's curve, steep at zero deflection, the sway that
// round-off seeds in a symmetric group cycles about zero in some steps;
// such a step is accepted where the cap is in equilibrium.
struct RowsRun {
  Outcome o;
  std::vector<std::string> stat;
  std::vector<std::vector<double>> heads;  // per row: the pile-top values of the results report
};

// What the pile heads of a plane group of two-pile rows at rows_y (ft)
// carry, from the results report (kips, kip-in): the sums down and across,
// and the moment about the origin (row y in inches).
struct Carried {
  double down = 0.0, across = 0.0, moment = 0.0;
};
Carried carried_by(const std::vector<std::vector<double>>& heads, const std::vector<double>& rows_y) {
  Carried c;
  for (std::size_t i = 0; i < heads.size() && i < rows_y.size(); ++i) {
    c.down += 2.0 * heads[i][3];
    c.across += 2.0 * heads[i][4];
    c.moment += 2.0 * (heads[i][5] - 12.0 * rows_y[i] * heads[i][3]);
  }
  return c;
}

class KlovaRows : public Klova {
 protected:
  RowsRun run_rows(const std::vector<double>& rows_y, const std::string& load) {
    std::string t = read_file(std::string(KLOVA_TESTDATA) + "/three-rows-stiff-clay.inp");
    const std::string row_head = "2 2 1 0 0 0 1\n0.0 3.5 1.0 1.0 1.0\n";
    const auto a = t.find("ARRANGEMENT OF PILE GROUPS\n"), b = t.find("PILE PROPERTIES\n");
    const auto l = t.find("900000.0 0.0 0.0");
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && l != std::string::npos);
    std::string rows = "ARRANGEMENT OF PILE GROUPS\n" + std::to_string(rows_y.size()) + "\n";
    for (const double y : rows_y) {
      std::ostringstream line;
      line << "0.0 " << y << " 0.0 0.0\n";
      rows += row_head + line.str();
    }
    t = t.substr(0, l) + load + t.substr(l + 8, a - l - 8) + rows + t.substr(b);
    write_file("model.inp", t);
    RowsRun r;
    r.o = run();
    r.stat = read_lines("status.out");
    r.heads = case1_pile_heads(read_lines("results.out"));
    return r;
  }
};

// Three rows at Y = -6, 0 and 6 ft under 900 kips: the run completes (exit
// 0) and the pile heads carry the load: down within the digits of the
// report (six forces written to 0.01 kip) and TOLCAP, across within TOLCAP
// of the load (9 lb, a purely vertical load), and no moment about the
// origin beyond what the written vertical forces' rounding makes over the
// rows' lever.
TEST_F(KlovaRows, ThreeRowsCarryTheirLoadBalanced) {
  const std::vector<double> y = {-6.0, 0.0, 6.0};
  const RowsRun r = run_rows(y, "900000.0");
  EXPECT_EQ(r.o.status, 0) << r.o.out << r.o.err;
  EXPECT_NE(std::find(r.stat.begin(), r.stat.end(), "    1 ANALYSIS COMPLETED"), r.stat.end());
  ASSERT_EQ(r.heads.size(), 3u);
  for (const auto& h : r.heads) ASSERT_EQ(h.size(), 7u);
  const Carried c = carried_by(r.heads, y);
  EXPECT_NEAR(c.down, 900.0, 6 * 0.005 + 1.0e-5 * 900.0);
  EXPECT_NEAR(c.across, 0.0, 1.0e-5 * 900.0);
  EXPECT_NEAR(c.moment, 0.0, 4 * 0.005 * 72.0 + 1.0e-5 * 900.0 * 72.0);
}

// Four rows at Y = -6, -2, 2 and 6 ft under 1,500 kips, which one direct
// solve nearly carries: the stepping reaches at least 98 % of it (exit 5,
// a partial solution), and the pile heads of the state reported carry that
// fraction of the load, balanced as above (the fraction is written to
// 0.01 %).
TEST_F(KlovaRows, FourRowsReachNearlyTheirLoadBalanced) {
  const std::vector<double> y = {-6.0, -2.0, 2.0, 6.0};
  const RowsRun r = run_rows(y, "1500000.0");
  const std::string lead = "    2 SOLUTION AT ";
  const auto st =
      std::find_if(r.stat.begin(), r.stat.end(), [&](const std::string& l) { return l.starts_with(lead); });
  ASSERT_NE(st, r.stat.end()) << r.o.out << r.o.err;
  EXPECT_EQ(r.o.status, 5);
  const double percent = std::stod(st->substr(lead.size(), 8));
  EXPECT_GE(percent, 98.0);
  ASSERT_EQ(r.heads.size(), 4u);
  for (const auto& h : r.heads) ASSERT_EQ(h.size(), 7u);
  const Carried c = carried_by(r.heads, y);
  EXPECT_NEAR(c.down, percent / 100.0 * 1500.0, 8 * 0.005 + 0.005e-2 * 1500.0 + 1.0e-5 * 1500.0);
  EXPECT_NEAR(c.across, 0.0, 1.0e-5 * 1500.0);
  EXPECT_NEAR(c.moment, 0.0, 8 * 0.005 * 72.0 + 1.0e-5 * 1500.0 * 72.0);
}

// Input lines edited so that the load case named `name`, whose line after
// next reads `flags` (group 3.7, LCSKIP its eighth item, 0), is not
// analysed, and the load combinations go.
void skip_case_drop_combinations(std::vector<std::string>& l, const std::string& name, std::string flags) {
  const auto at = std::find(l.begin(), l.end(), name);
  ASSERT_NE(at, l.end());
  ASSERT_EQ(*(at + 2), flags);
  flags.at(20) = '1';
  *(at + 2) = flags;
  const auto comb = std::find(l.begin(), l.end(), "LOAD COMBINATIONS");
  const auto sets = std::find(l.begin(), l.end(), "DISTRIBUTED LOAD SETS");
  ASSERT_TRUE(comb != l.end() && sets != l.end());
  *(comb + 1) = "0 0 0 0 0";
  l.erase(comb + 2, sets);
}

// The lines of the plane soft clay example edited so that case 1 is its
// only solve: case 2 is not analysed (LCSKIP 1) and the combination goes.
void soft_clay_case1_alone(std::vector<std::string>& l) {
  skip_case_drop_combinations(l, "WIND LOAD, 100 CYCLES", "1 1 1.0 0 0.0 0.0 0 0 0 0 0");
}

// The plane soft clay example with one pile at the origin instead of its
// three rows, case 1's load typed in kips with 2 lb across (200 lb down),
// case 1 alone.
// The sway cycles about the solution at the iteration limit; the state of
// equilibrium near the cycle is accepted with the warning (exit 0). With
// no pile off the origin and no moment in the load, the moment part of the
// balance is still asked (the length at which the pile's rotation and
// sway stiffnesses balance carries the forces' tolerance over): a state
// balanced to round-off is not refused for a tolerance of 0. The pile head
// carries the load: across within 1 % of it, the moment within 1 % of the
// lateral load times the pile's diameter (16 in).
TEST_F(Klova, SinglePileAtTheOriginIsAcceptedWhenBalanced) {
  copy_example("plane-soft-clay", "m");
  edit_lines("m/plane-soft-clay.inp", [&](std::vector<std::string>& l) {
    const auto load = std::find(l.begin(), l.end(), "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
    ASSERT_NE(load, l.end());
    *load = "200.0 2.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    const auto rows = std::find(l.begin(), l.end(), "ARRANGEMENT OF PILE GROUPS");
    ASSERT_NE(rows, l.end());
    ASSERT_EQ(*(rows + 1), "3");
    *(rows + 1) = "1";
    *(rows + 2) = "2 1 1 0 0 0 1";
    *(rows + 4) = "0.0 0.0 0.0 0.0";
    l.erase(rows + 5, rows + 11);
    const auto axial = std::find(l.begin(), l.end(), "AXIAL-CURVE GENERATION LIST");
    ASSERT_NE(axial, l.end());
    ASSERT_EQ(*(axial + 2), "2");
    *(axial + 2) = "1";
    // Case 2 (its wind load is more than one pile carries) is not analysed,
    // and the combination of both cases goes.
    soft_clay_case1_alone(l);
  });
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  const std::vector<std::string> stat = read_lines("m/plane-soft-clay.stat");
  const std::vector<std::string> case1 = {"LOAD CASE :     1", "      ANALYSIS DUE TO TOTAL LOAD",
                                          "    1 ANALYSIS COMPLETED"};
  EXPECT_NE(std::search(stat.begin(), stat.end(), case1.begin(), case1.end()), stat.end());
  EXPECT_EQ(count_of(read_lines("m/plane-soft-clay.log"),
                     "     ** WARNING **  LOAD STEP    1, TCUR    1.0000: ACCEPTED AT THE ITERATION LIMIT,"),
            1u);
  const std::vector<std::vector<double>> heads = case1_pile_heads(read_lines("m/plane-soft-clay.res"));
  ASSERT_EQ(heads.size(), 1u);
  ASSERT_EQ(heads[0].size(), 7u);
  EXPECT_NEAR(heads[0][3], 0.2, 0.002);
  EXPECT_NEAR(heads[0][4], 0.002, 0.00002);
  EXPECT_NEAR(heads[0][5], 0.0, 0.01 * 0.002 * 16.0);
}

// What the pile tops of a space results report carry, summed over the
// piles of the solve between the lines `from` and `to`: the forces along X,
// Y, Z and the moments about the origin's axes (each pile's own moments
// plus r x F, its head at (0, y, z) of heads_yz, in the order of the
// report), and in `slack` what the printed digits leave open in each sum:
// half a unit of each value's last digit, over the lever for the forces'
// share of the moments.
struct SpaceCarried {
  double sum[6] = {};
  double slack[6] = {};
  int piles = 0;
};

// Half a unit of the last digit of a printed value ("0.7500", "5.2406E-17").
double half_digit(const std::string& token) {
  const auto e = token.find_first_of("Ee");
  const std::string mant = token.substr(0, e);
  const auto dot = mant.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mant.size() - dot - 1);
  const int exp10 = e == std::string::npos ? 0 : std::stoi(token.substr(e + 1));
  return 0.5 * std::pow(10.0, exp10 - decimals);
}

SpaceCarried space_carried(const std::vector<std::string>& res, const std::string& from, const std::string& to,
                           const std::vector<std::pair<double, double>>& heads_yz) {
  SpaceCarried c;
  const auto first = std::find(res.begin(), res.end(), from);
  const auto last = to.empty() ? res.end() : std::find(first, res.end(), to);
  for (auto it = first; it != last; ++it) {
    if (!it->starts_with("      FOR. X, KN") || it + 1 == last) continue;
    std::istringstream values(*(it + 1));
    std::string t;
    double v[6] = {}, h[6] = {};
    for (int k = 0; k < 6 && values >> t; ++k) {
      v[k] = std::stod(t);
      h[k] = half_digit(t);
    }
    const std::size_t i = static_cast<std::size_t>(c.piles);
    const double y = i < heads_yz.size() ? heads_yz[i].first : 0.0;
    const double z = i < heads_yz.size() ? heads_yz[i].second : 0.0;
    // r x F with r = (0, y, z): (y Fz - z Fy, z Fx, -y Fx).
    const double m[3] = {y * v[2] - z * v[1], z * v[0], -y * v[0]};
    const double mh[3] = {std::fabs(y) * h[2] + std::fabs(z) * h[1], std::fabs(z) * h[0], std::fabs(y) * h[0]};
    for (int k = 0; k < 3; ++k) {
      c.sum[k] += v[k];
      c.slack[k] += h[k];
      c.sum[k + 3] += v[k + 3] + m[k];
      c.slack[k + 3] += h[k + 3] + mh[k];
    }
    ++c.piles;
  }
  return c;
}

// The sums carried against the load P (forces along X, Y, Z, moments about
// X, Y, Z): each within 1e-5 of the load (the largest force, or for the
// moments the largest moment or force times the lever) and the printed
// digits' slack.
void expect_space_balance(const SpaceCarried& c, const double (&P)[6], const double lever) {
  const double fmax = std::max({std::fabs(P[0]), std::fabs(P[1]), std::fabs(P[2])});
  const double mmax = std::max({std::fabs(P[3]), std::fabs(P[4]), std::fabs(P[5]), lever * fmax});
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(c.sum[k], P[k], 1.0e-5 * (k < 3 ? fmax : mmax) + c.slack[k]) << "component " << k + 1;
}

// The space battered example with every load value of both cases at 1 %
// (case 1: 30 kN down, 4 kN along Y, 2 kN along Z and 1 kN-m about X),
// far below the group's working load. Its piles' deflections are converged
// to 1E-6 m, a tenth of the cap's sway here, while its cap tolerance asks
// for 1E-6 of the load: at that pile tolerance the forces the piles report
// jump between neighbouring cap states, and the sway settles into a cycle
// across the jump with no state within the step's aim. The step is run
// again with the piles converged tighter, and both cases complete (exit 0):
// case 1's five pile heads (one pile a row, four battered at (0, +-1.2,
// +-1.2) m and one at the origin) carry its forces and its moments about
// the origin within 1e-5 of the load and the printed digits.
TEST_F(Klova, SpaceBatterAtOnePercentOfItsLoadsCompletes) {
  copy_example("space-batter-si", "m");
  edit_lines("m/space-batter-si.inp", [&](std::vector<std::string>& l) {
    const auto c1 = std::find(l.begin(), l.end(), "3000.0 400.0 0.0 200.0 0.0 100.0 0.0 0.0 0.0");
    const auto c2 = std::find(l.begin(), l.end(), "4000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.5 0.3");
    ASSERT_NE(c1, l.end());
    ASSERT_NE(c2, l.end());
    *c1 = "30.0 4.0 0.0 2.0 0.0 1.0 0.0 0.0 0.0";
    *c2 = "40.0 0.0 0.0 0.0 0.0 0.0 0.0 0.5 0.3";
  });
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  const std::vector<std::string> stat = read_lines("m/space-batter-si.stat");
  EXPECT_EQ(count_of(stat, "    1 ANALYSIS COMPLETED"), 2u);
  const SpaceCarried c = space_carried(read_lines("m/space-batter-si.res"), "     LOAD CASE :     1",
                                       "     LOAD CASE :     2",
                                       {{1.2, 1.2}, {-1.2, 1.2}, {-1.2, -1.2}, {1.2, -1.2}, {0.0, 0.0}});
  ASSERT_EQ(c.piles, 5);
  expect_space_balance(c, {30.0, 4.0, 2.0, 1.0, 0.0, 0.0}, std::hypot(1.2, 1.2));
}

// Four vertical piles at (0, +-1.2, +-1.2) m under 3 % of the space
// envelopes example's case 2 (45 kN down, 3 kN along Z, 6 kN-m about Y),
// piles converged to 1E-6 m (tests/data). The cap's Newton steps cycle
// across the jumps of the piles' forces with no state within the step's
// aim; with the piles converged tighter the step converges, the case
// completes (exit 0, no acceptance warning), and each pile carries a
// quarter of the lateral load, 0.75 kN (the rotation about Y is free of
// any lateral coupling in this symmetric group), the sums balancing the
// load about the origin.
TEST_F(Klova, FourPilesUnderASmallLoadCarryItBalanced) {
  copy_example("space-envelopes", "m");
  write_file("m/space-envelopes.inp", read_file(std::string(KLOVA_TESTDATA) + "/four-piles-small-load.inp"));
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(count_of(read_lines("m/space-envelopes.stat"), "    1 ANALYSIS COMPLETED"), 1u);
  const std::vector<std::string> log = read_lines("m/space-envelopes.log");
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("ACCEPTED AT THE ITERATION") != std::string::npos; }),
            0);
  const SpaceCarried c = space_carried(read_lines("m/space-envelopes.res"), "     LOAD CASE :     1", "",
                                       {{1.2, 1.2}, {-1.2, 1.2}, {-1.2, -1.2}, {1.2, -1.2}});
  ASSERT_EQ(c.piles, 4);
  expect_space_balance(c, {45.0, 0.0, 3.0, 0.0, 6.0, 0.0}, std::hypot(1.2, 1.2));
}

// Replaces the first whole line `from` of the text of a deck by `to`.
void replace_line(std::string& deck, const std::string& from, const std::string& to) {
  const auto at = deck.find("\n" + from + "\n");
  ASSERT_NE(at, std::string::npos) << from;
  deck.replace(at + 1, from.size(), to);
}

// The four piles of the small load above with each single-pile analysis
// allowed 5 iterations (LCMAXITP): enough at the case's pile tolerance,
// 1E-6 m, not at a hundredth of it, so no step that stalls on the piles'
// noise is balanced by converging them tighter. The full step stalls, and
// so do the steps to the full load from 1/2, 3/4 and 7/8 of it (halved
// down to DLFMIN 0.1, not 0.01, to keep the run short): each is run again
// with the piles at 1E-8 m, one retry line in the runtime log before its
// step line, and the retry fails because the pile analyses do not close.
// The solve stops short (exit 5, "2 SOLUTION AT"), its pile heads carrying
// the fraction reached, balanced; and the stop lines, in the runtime log
// and on standard output after the short solve's line, say what was tried
// (both tolerances) and that the pile analyses did not close within
// LCMAXITP = 5, as the log shows after each retry. They measure nothing:
// the last attempt ended when its piles did not close, before any cycle.
TEST_F(Klova, StallThatNoTighterPilesBalanceStopsShortSayingTheirPilesDidNotClose) {
  copy_example("space-envelopes", "m");
  std::string deck = read_file(std::string(KLOVA_TESTDATA) + "/four-piles-small-load.inp");
  replace_line(deck, "0 0 0 1 1 100 100", "0 0 0 1 1 100 5");
  replace_line(deck, "1.0E-6 1.0E-6 1.0 0.01", "1.0E-6 1.0E-6 1.0 0.1");
  write_file("m/space-envelopes.inp", deck);
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 5) << o.out << o.err;
  const std::vector<std::string> stat = read_lines("m/space-envelopes.stat");
  const std::string lead = "    2 SOLUTION AT ";
  const auto st = std::find_if(stat.begin(), stat.end(), [&](const std::string& l) { return l.starts_with(lead); });
  ASSERT_NE(st, stat.end());
  const double percent = std::stod(st->substr(lead.size(), 8));
  EXPECT_GT(percent, 0.0);
  EXPECT_LT(percent, 100.0);
  // The stop lines: on standard output after the solve's line, last, once
  // each in the log.
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_GE(out.size(), 3u);
  EXPECT_TRUE(out[out.size() - 3].starts_with("     load case 1 (")) << out[out.size() - 3];
  EXPECT_EQ(out[out.size() - 2], "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05, 0.100E-07");
  EXPECT_EQ(out.back(), "     THE PILE ANALYSES DID NOT CLOSE WITHIN LCMAXITP =     5 ITERATIONS");
  const std::vector<std::string> log = read_lines("m/space-envelopes.log");
  for (std::size_t k = out.size() - 2; k < out.size(); ++k) EXPECT_EQ(count_of(log, out[k]), 1u) << out[k];
  // Each retry: its line, then the step line again, then the pile analyses
  // that did not close within 5 iterations before the step is halved.
  const std::string retry = "     RETRY WITH PILE TOLERANCE LCTOLLLP =  0.100E-07";
  EXPECT_EQ(count_of(log, retry), 4u);
  for (auto it = std::find(log.begin(), log.end(), retry); it != log.end(); it = std::find(it + 1, log.end(), retry)) {
    const auto step = std::find_if(it + 1, log.end(),
                                   [](const std::string& l) { return l.find_first_not_of(' ') != std::string::npos; });
    ASSERT_NE(step, log.end());
    EXPECT_TRUE(step->starts_with("     STEP ")) << *step;
    const auto next = std::find_if(step + 1, log.end(), [](const std::string& l) { return l.starts_with("     STEP "); });
    EXPECT_NE(std::find_if(step + 1, next,
                           [](const std::string& l) {
                             return l.starts_with("     ** WARNING **  NO CLOSURE OF A LLP AFTER     5  ITERATIONS");
                           }),
              next);
  }
  const SpaceCarried c = space_carried(read_lines("m/space-envelopes.res"), "     LOAD CASE :     1", "",
                                       {{1.2, 1.2}, {-1.2, 1.2}, {-1.2, -1.2}, {1.2, -1.2}});
  ASSERT_EQ(c.piles, 4);
  const double f = percent / 100.0;
  expect_space_balance(c, {45.0 * f, 0.0, 3.0 * f, 0.0, 6.0 * f, 0.0}, std::hypot(1.2, 1.2));
}

// One plane solve of the short results (lb, lb-in): the load of its
// "EQUIVALENT CONCENTRATED LOAD AT ORIGIN" block and what the pile heads of
// its rows carry, each global head row ("PILE TOP DISP. AND REACT.
// GLOBAL": DISP.X, DISP.Y, SLOPE, FOR.X, FOR.Y, BM, STRESS) counted for the
// row's piles: the sums down and across and the moment about the origin
// (rows at y, in), the sum of the magnitudes of the head forces (what the
// heads carry), and the printed digits' slack of each sum.
struct PlaneSolve {
  double load[3] = {};
  double sum[3] = {}, slack[3] = {};
  double carried = 0.0;
  int rows = 0;
};
std::vector<PlaneSolve> plane_short_solves(const std::vector<std::string>& sh,
                                           const std::vector<std::pair<int, double>>& rows) {
  std::vector<PlaneSolve> solves;
  for (auto it = sh.begin(); it != sh.end(); ++it) {
    if (*it == "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *" && it + 1 != sh.end()) {
      solves.emplace_back();
      std::istringstream values(*(it + 1));
      for (double& v : solves.back().load) values >> v;
    }
    if (solves.empty() || *it != "       * PILE TOP DISP. AND REACT. GLOBAL" || it + 1 == sh.end()) continue;
    PlaneSolve& p = solves.back();
    std::istringstream values(*(it + 1));
    std::string t;
    double v[7] = {}, h[7] = {};
    for (int k = 0; k < 7 && values >> t; ++k) {
      v[k] = std::stod(t);
      h[k] = half_digit(t);
    }
    if (static_cast<std::size_t>(p.rows) >= rows.size()) continue;
    const double n = rows[static_cast<std::size_t>(p.rows)].first, y = rows[static_cast<std::size_t>(p.rows)].second;
    ++p.rows;
    p.sum[0] += n * v[3];
    p.sum[1] += n * v[4];
    p.sum[2] += n * (v[5] - y * v[3]);
    p.slack[0] += n * h[3];
    p.slack[1] += n * h[4];
    p.slack[2] += n * (h[5] + std::fabs(y) * h[3]);
    p.carried += n * std::hypot(v[3], v[4]);
  }
  return solves;
}

// Expects the heads of plane solve s to carry load (lb, lb, lb-in about the
// origin): the forces within aim, the moment within lever times aim, each
// with the printed digits' slack.
void expect_plane_balance(const PlaneSolve& s, const std::array<double, 3>& load, const double aim,
                          const double lever) {
  EXPECT_NEAR(s.sum[0], load[0], aim + s.slack[0]);
  EXPECT_NEAR(s.sum[1], load[1], aim + s.slack[1]);
  EXPECT_NEAR(s.sum[2], load[2], lever * aim + s.slack[2]);
}

// A step without a cap load: the plane soft clay example's cases replaced
// by one case with a distributed load along its piles only (0 to 10 ft
// down, the same value at both ends) and no combination. Every step
// stalls at the iteration limit (the sway cycles about equilibrium on soft
// clay's curve, steepest at zero deflection); the aim of the state it
// accepts is 1E-5 of what the heads carry there, not at an iterate of the
// cycle, whose heads carry far more. So the run completes (exit 0) and the
// heads, which the cap does not load, balance one another: the sums down
// and across within 1E-5 of the sum of the magnitudes of their forces,
// the moment about the origin within that times the rows' lever (54 in),
// each with the printed digits' slack.
TEST_F(Klova, StepWithoutCapLoadBalancesWhatTheHeadsCarry) {
  struct Case {
    const char* why;
    const char* rows;  // the piles' distributed-load line
    const char* value;
  };
  const Case cases[] = {{"every row, 0.02 lb/in", "1 1 1 3 1 1 1.0 0 0.0", "0.02"},
                        {"row 1 alone, 0.2 lb/in", "1 1 1 1 1 1 1.0 0 0.0", "0.2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove_all("m");
    copy_example("plane-soft-clay", "m");
    edit_lines("m/plane-soft-clay.inp", [&](std::vector<std::string>& l) {
      const auto cases_at = std::find(l.begin(), l.end(), "LOAD CASES");
      const auto moves = std::find(l.begin(), l.end(), "SOIL MOVEMENT SETS");
      ASSERT_TRUE(cases_at != l.end() && moves != l.end());
      const std::vector<std::string> deck = {"1 0 0 0 0",
                                             "0 0 0 1 1 100 100",
                                             "1.0E-5 1.0E-5 1.0 0.01",
                                             "DISTRIBUTED LOAD ONLY",
                                             "0 0 0 0 0 0 0 0",
                                             "2 1 1.0 0 0.0 0.0 0 0 0 0 0",
                                             "0",
                                             "1 1 0 0 0 0 0 0 1 0 0 1 0 0 1 0 0 1 0 0 0 0 0 1 1",
                                             "0",
                                             "1",
                                             c.rows,
                                             "0",
                                             "0",
                                             "0 0 0 0 0 0 0 0",
                                             "0",
                                             "LOAD COMBINATIONS",
                                             "0 0 0 0 0",
                                             "DISTRIBUTED LOAD SETS",
                                             "1",
                                             "2",
                                             std::string("0 ") + c.value,
                                             std::string("10 ") + c.value};
      const auto from = l.erase(cases_at + 1, moves);
      l.insert(from, deck.begin(), deck.end());
    });
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    const std::vector<std::string> log = read_lines("m/plane-soft-clay.log");
    EXPECT_GE(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("ACCEPTED AT THE ITERATION") != std::string::npos; }),
              1);
    const std::vector<PlaneSolve> s =
        plane_short_solves(read_lines("m/plane-soft-clay.short"), {{3, -54.0}, {3, 0.0}, {3, 54.0}});
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].rows, 3);
    for (const double l : s[0].load) EXPECT_EQ(l, 0.0);
    const double aim = 1.0e-5 * s[0].carried;
    EXPECT_GT(s[0].carried, 0.0);
    expect_plane_balance(s[0], {0.0, 0.0, 0.0}, aim, 54.0);
  }
}

// LCTOLCAP 0 on the three rows under 900 kips: no relative test can pass,
// and a step that stalls is judged against the arithmetic floor of the
// residual (a few units in the last place of the forces the heads carry),
// which the state found near the cycle meets; so the run completes (exit
// 0, as it did before stalled steps were judged at all), its heads carrying
// the load down within 1E-5 of it and nothing across or about the origin
// beyond that.
TEST_F(Klova, CapToleranceZeroCompletesBalanced) {
  copy_example("plane-soft-clay", "m");
  std::string deck = read_file(std::string(KLOVA_TESTDATA) + "/three-rows-stiff-clay.inp");
  replace_line(deck, "1.0E-5 1.0E-5 0.125 0.01", "0.0 1.0E-5 0.125 0.01");
  write_file("m/plane-soft-clay.inp", deck);
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(count_of(read_lines("m/plane-soft-clay.stat"), "    1 ANALYSIS COMPLETED"), 1u);
  const std::vector<PlaneSolve> s =
      plane_short_solves(read_lines("m/plane-soft-clay.short"), {{2, -72.0}, {2, 0.0}, {2, 72.0}});
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(s[0].rows, 3);
  EXPECT_EQ(s[0].load[0], 900000.0);
  const double aim = 1.0e-5 * 900000.0;
  expect_plane_balance(s[0], {900000.0, 0.0, 0.0}, aim, 72.0);
}

// The plane soft clay example with case 1 alone, its load typed as 200 lb
// down and 20 lb across and then taken at a thousandth of that: the sway
// cycles by some 5E-6 in about equilibrium whatever the step, a cycle
// within ten pile tolerances (1E-5 in), so the stalled step is run again
// with the piles at 1E-7 in, and cycles just as much. The solve stops
// short (exit 5) and says so: the tolerances tried, the cap displacement
// and cycle its last attempt measured, and the tolerance at which the
// stall persisted, 1E-7 in; it names no cause. The heads of the fraction
// reached carry it, balanced. (An iteration limit of 30, where the cycle
// has long settled, keeps the run short.)
TEST_F(Klova, CycleThatTighterPilesKeepStopsSayingAtWhichToleranceItPersisted) {
  copy_example("plane-soft-clay", "m");
  edit_lines("m/plane-soft-clay.inp", [&](std::vector<std::string>& l) {
    const auto load = std::find(l.begin(), l.end(), "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
    ASSERT_NE(load, l.end());
    *load = "0.2 0.02 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    const auto name = std::find(l.begin(), l.end(), "DEAD LOAD WITH STATIC LATERAL LOAD");
    ASSERT_NE(name, l.end());
    ASSERT_EQ(*(name - 2), "0 0 0 1 1 100 100");
    *(name - 2) = "0 0 0 1 1 30 100";
    soft_clay_case1_alone(l);
  });
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 5) << o.out << o.err;
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[out.size() - 3], "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-04, 0.100E-06");
  EXPECT_TRUE(out[out.size() - 2].starts_with("     MEASURED: CAP DISPLACEMENT")) << out[out.size() - 2];
  EXPECT_EQ(out.back(), "     THE STALL PERSISTED WITH THE PILES CONVERGED TO LCTOLLLP = 0.100E-06");
  const std::vector<std::string> log = read_lines("m/plane-soft-clay.log");
  for (std::size_t k = out.size() - 3; k < out.size(); ++k) EXPECT_EQ(count_of(log, out[k]), 1u) << out[k];
  const std::vector<std::string> stat = read_lines("m/plane-soft-clay.stat");
  const std::string lead = "    2 SOLUTION AT ";
  const auto st = std::find_if(stat.begin(), stat.end(), [&](const std::string& l) { return l.starts_with(lead); });
  ASSERT_NE(st, stat.end());
  const double f = std::stod(st->substr(lead.size(), 8)) / 100.0;
  const std::vector<PlaneSolve> s =
      plane_short_solves(read_lines("m/plane-soft-clay.short"), {{3, -54.0}, {3, 0.0}, {3, 54.0}});
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(s[0].rows, 3);
  // The load is printed at the fraction reached; 1E-5 of the step's load
  // (at most the whole) and the digits of the fraction (0.01 %).
  const double aim = 1.0e-5 * 0.2 + 0.005e-2 * 0.2;
  expect_plane_balance(s[0], {f * 0.2, f * 0.02, 0.0}, aim, 54.0);
}

// The plane soft clay example with one case of 14,000 lb down and 1,400 lb
// across (case 2 not analysed, no combination): the sway cycles across the
// jumps of the forces of piles converged to 1E-5 in, and with those piles
// no state near the cycle is within the step's aim. With the piles
// converged tighter the case completes (exit 0), and the nine pile heads
// (three a row, the rows at -54, 0 and 54 in) carry the load: down and
// across within 1e-5 of the vertical load and the printed digits (nine
// forces to 1e-4 kip), and no moment about the origin beyond 1e-5 of the
// load times the rows' lever and what the printed forces leave over it.
TEST_F(Klova, SoftClayUnderFourteenKipsCarriesItBalanced) {
  copy_example("plane-soft-clay", "m");
  edit_lines("m/plane-soft-clay.inp", [&](std::vector<std::string>& l) {
    const auto load = std::find(l.begin(), l.end(), "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
    ASSERT_NE(load, l.end());
    *load = "14000.0 1400.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    soft_clay_case1_alone(l);
  });
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  const std::vector<std::string> stat = read_lines("m/plane-soft-clay.stat");
  EXPECT_EQ(count_of(stat, "    1 ANALYSIS COMPLETED"), 1u);
  const SoftClayCarried c = soft_clay_carried(read_lines("m/plane-soft-clay.res"));
  ASSERT_TRUE(c.found);
  const double digits = 9 * 0.5e-4;  // nine forces printed to 1e-4 kip
  EXPECT_NEAR(c.vertical, 14.0, 1.0e-5 * 14.0 + digits);
  EXPECT_NEAR(c.across, 1.4, 1.0e-5 * 14.0 + digits);
  EXPECT_NEAR(c.moment, 0.0, 1.0e-5 * 14.0 * 54.0 + 54.0 * digits + digits);
}

// The plane estimation example with its first case turned into a target-
// deflection estimation of one level at factor 1.0: DISP Y to reach the
// target within `tol` percent in at most two solves. The first solve runs at
// factor 0 (an empty history) and misses; the second, the last the level
// allows, runs at factor 1.0, whose sway is about 0.016 in. Against a target
// of 0.05 in that last solve misses too: its status line says so with the
// values of the runtime log's line, klova lists the level and exits 5.
// Against 0.02 in within 50 % it is met: completed, exit 0.
TEST_F(Klova, TargetDeflectionMissedAtTheLastAllowedSolveIsListed) {
  struct Case {
    const char* target;
    const char* tol;
    bool missed;
  };
  for (const Case& c : {Case{"0.05", "1.0", true}, Case{"0.02", "50.0", false}}) {
    SCOPED_TRACE(std::string("target ") + c.target);
    std::filesystem::remove_all("m");
    copy_example("plane-estimation", "m");
    edit_lines("m/plane-estimation.inp", [&](std::vector<std::string>& l) {
      const auto name = std::find(l.begin(), l.end(), "CAP STIFFNESS BY LOAD LEVELS, NO MOMENT AT THE CAP");
      ASSERT_NE(name, l.end());
      ASSERT_EQ(*(name + 1), "0 1 1 0 0 0 0 0");
      *(name + 1) = "0 11 1 0 0 0 0 0";
      const auto levels = std::find(name, l.end(), "3");
      ASSERT_NE(levels, l.end());
      ASSERT_EQ(*(levels + 3), "1.0");
      // One level (1.0), then basis 1, target DOF 2, the six target
      // displacements, the tolerance, two solves, no axial, all components.
      const std::vector<std::string> list = {"13",  "1.0", "1",   "2",   "0.0", c.target, "0.0",
                                             "0.0", "0.0", "0.0", c.tol, "2",   "0",      "0"};
      l.erase(levels, levels + 4);
      l.insert(levels, list.begin(), list.end());
    });
    const Outcome o = run({"m"});
    const std::vector<std::string> log = read_lines("m/plane-estimation.log");
    const std::string head = "     STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.: ";
    const auto last =
        std::find_if(log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(head); });
    ASSERT_NE(last, log.end()) << o.out << o.err;
    // "(/5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',
    // F11.4,' ERROR(%): ',F11.4)"
    const std::string mid = " TARGET DEF.: ", tail = " ERROR(%): ";
    ASSERT_EQ(last->size(), head.size() + 11 + mid.size() + 11 + tail.size() + 11) << *last;
    const double reached = std::stod(last->substr(head.size(), 11));
    const std::string target = last->substr(head.size() + 11 + mid.size(), 11);
    const double error = std::stod(last->substr(last->size() - 11));
    EXPECT_EQ(target, c.missed ? "     0.0500" : "     0.0200");
    EXPECT_GT(reached, 0.01);
    EXPECT_LT(reached, 0.03);
    // The deflection is printed to 4 decimals: its rounding shows in the error.
    EXPECT_NEAR(error, 100.0 * std::fabs(reached - std::stod(target)) / std::stod(target),
                100.0 * 0.5e-4 / std::stod(target) + 1e-4);
    const std::vector<std::string> stat = read_lines("m/plane-estimation.stat");
    const std::vector<std::string> trials = {
        "      STIFFNESS ESTIMATION, POINT :    1/   1 FACTOR :      1.00000",
        "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000",
        "    10 ANALYSIS COMPLETED",
        "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000",
        c.missed ? "   11" + last->substr(4) : "    1 ANALYSIS COMPLETED",
        "      ANALYSIS DUE TO TOTAL LOAD",
        "    1 ANALYSIS COMPLETED"};
    EXPECT_NE(std::search(stat.begin(), stat.end(), trials.begin(), trials.end()), stat.end());
    const std::vector<std::string> out = lines_of(o.out);
    ASSERT_FALSE(out.empty());
    if (c.missed) {
      EXPECT_EQ(o.status, 5) << o.out << o.err;
      char listed[160];
      std::snprintf(listed, sizeof listed,
                    "target deflection not reached, %.4f against 0.0500 (error %.2f %%)", reached, error);
      EXPECT_EQ(out.back(),
                "     load case 1 (CAP STIFFNESS BY LOAD LEVELS, NO MOMENT AT THE CAP), estimation point 1/1 "
                "(factor 1): " +
                    std::string(listed));
    } else {
      EXPECT_EQ(o.status, 0) << o.out << o.err;
      EXPECT_EQ(o.out.find("target deflection not reached"), std::string::npos) << o.out;
    }
  }
}

// The plane estimation example with load-case envelopes, its first case
// skipped, and its pushover case under 3,000 kips across at the points 0.005
// and 0.01 (vertical load kept at 150 kips), the whole load in one step that
// is never halved. The points are solved; the case's total load is far
// beyond the group and converges no step (exit 5). The points are the
// series' only results, so its envelopes are calculated and printed, and
// the maximum envelope carries the second point: what its three rows of
// three piles carry at their tops sums to its 30 kips across and 150 kips
// down.
TEST_F(Klova, EnvelopesOfASeriesWhoseOnlyResultsArePushoverPoints) {
  copy_example("plane-estimation", "m");
  edit_lines("m/plane-estimation.inp", [](std::vector<std::string>& l) {
    const auto cases = std::find(l.begin(), l.end(), "LOAD CASES");
    ASSERT_NE(cases, l.end());
    ASSERT_EQ(*(cases + 1), "2 0 0 0 0");
    *(cases + 1) = "2 1 1 1 0";
    l.insert(cases + 2, "1 1 0 0 0 0 0 0 1 0 0 1 0 0 1 0 0 1 0 0 0 0 0 1 1");
    const auto first = std::find(l.begin(), l.end(), "CAP STIFFNESS BY LOAD LEVELS, NO MOMENT AT THE CAP");
    ASSERT_NE(first, l.end());
    ASSERT_EQ(*(first + 2), "0 1 1.0 0 0.0 0.0 0 0 0 0 0");
    *(first + 2) = "0 1 1.0 0 0.0 0.0 0 1 0 0 0";
    const auto push = std::find(first, l.end(), "PUSHOVER OF THE WIND LOAD, VERTICAL LOAD KEPT");
    ASSERT_NE(push, l.end());
    ASSERT_EQ(*(push - 1), "1.0E-5 1.0E-5 1.0 0.01");
    *(push - 1) = "1.0E-5 1.0E-5 1.0 1.0";
    const auto load = std::find(push, l.end(), "150000.0 30000.0 -600000.0 0.0 0.0 0.0 0.0 0.0 0.0");
    ASSERT_NE(load, l.end());
    *load = "150000.0 3000000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    const auto factors = std::find(load, l.end(), "0.5");
    ASSERT_NE(factors, l.end());
    ASSERT_EQ(*(factors - 1), "3");
    ASSERT_EQ(*(factors + 2), "1.0");
    *(factors - 1) = "2";
    *factors = "0.005";
    *(factors + 1) = "0.01";
    l.erase(factors + 2);
  });
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 5) << o.out << o.err;
  const std::vector<std::string> stat = read_lines("m/plane-estimation.stat");
  const std::vector<std::string> solves = {
      "      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    1/   2 FACTOR :      0.00500",
      "    1 ANALYSIS COMPLETED",
      "      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    2/   2 FACTOR :      0.01000",
      "    1 ANALYSIS COMPLETED",
      "      ANALYSIS DUE TO TOTAL LOAD",
      "    3 NO CONVERGENCE ON PILE CAP"};
  EXPECT_NE(std::search(stat.begin(), stat.end(), solves.begin(), solves.end()), stat.end());
  for (const char* env : {"1", "2"}) {
    const std::vector<std::string> printed = {
        std::string("LOAD CASE ENV : ") + env,
        env[0] == '1' ? "      MINIMUM ENVELOPE" : "      MAXIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"};
    EXPECT_NE(std::search(stat.begin(), stat.end(), printed.begin(), printed.end()), stat.end()) << env;
  }
  const std::vector<std::string> res = read_lines("m/plane-estimation.res");
  EXPECT_EQ(std::find_if(res.begin(), res.end(),
                         [](const std::string& line) {
                           return line.find("ENVELOPE NOT CALCULATED") != std::string::npos;
                         }),
            res.end());
  // The pile-top rows of the three groups in the maximum envelope: FOR.X and
  // FOR.Y (kips), per pile.
  const auto max_env = std::find(res.begin(), res.end(), "     LOAD CASE ENV : 2");
  ASSERT_NE(max_env, res.end());
  const std::string head =
      "        DISP.X,IN   DISP.Y,IN     SLOPE     FOR.X,KIP   FOR.Y,KIP   BM,KIP-IN   STRESS,KIP/IN**2";
  double down = 0.0, across = 0.0;
  int rows = 0;
  for (auto it = max_env; rows < 3 && it != res.end(); ++it) {
    if (*it != head) continue;
    ASSERT_LT(it + 2, res.end());
    std::istringstream values(*(it + 2));
    double dx = 0.0, dy = 0.0, slope = 0.0, fx = 0.0, fy = 0.0;
    ASSERT_TRUE(values >> dx >> dy >> slope >> fx >> fy) << *(it + 2);
    down += 3.0 * fx;
    across += 3.0 * fy;
    ++rows;
  }
  ASSERT_EQ(rows, 3);
  EXPECT_NEAR(across, 30.0, 0.01);
  EXPECT_NEAR(down, 150.0, 0.01);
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
  // The plate stepping writes its iterations to the plate log as it goes
  // (the earlier analysis's log removed, so that its lines are not taken
  // for this one's).
  const std::string plate_log = "m/space-plate-cap_plate.log";
  std::filesystem::remove(plate_log);
  const pid_t pid = start({"m"});
  ASSERT_GT(pid, 0);
  const auto limit = Clock::now() + std::chrono::seconds(180);
  while (read_file(plate_log).find("ITER =") == std::string::npos && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(read_file(plate_log).find("ITER ="), std::string::npos) << "the plate analysis did not start";
  const auto sent = Clock::now();
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  const Outcome o = finish(pid);
  const double secs = std::chrono::duration<double>(Clock::now() - sent).count();
  EXPECT_EQ(o.status, 4) << o.out << o.err;
  // The missing end mark below shows that the stop came inside the
  // stepping; the bound only catches a stop that never comes, far above
  // the second or so it takes even on a loaded machine.
  EXPECT_LT(secs, 60.0);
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

// ---------------------------------------------------------------- plate decks read back as written

// A US space model on a cap converted from metric: 2.3 m square (7.545932
// ft, half 45.2756 in) and 1.2 m thick (3.937008 ft, 47.244 in), a 4 by 4
// plate, four vertical pipe piles in soft clay with their heads at (Y, Z) =
// heads[k] (ft), 200 kips down, 20 kips along Y and a twist `mx` (lb-in)
// about the vertical. Plate mode `mode`.
std::string us_plate_model(const std::array<std::array<double, 2>, 4>& heads, double mx, char mode) {
  char load[96];
  std::snprintf(load, sizeof load, "200000.0 20000.0 0.0 0.0 0.0 %.1f 0.0 0.0 0.0\n", mx);
  std::string t = "US PLATE CAP, 2.3 M SQUARE\nUS CUSTOMARY UNITS\nCONTROL LINE\n1 3 0 " + std::string(1, mode) +
                  " 0 0 0 0 0 0 1 0 0 0 1 1 1 0 1 0 0 0 0 0\n"
                  "PILE CAP\n7.545932 7.545932 3.937008 0.0 0.0 0\n0.0 0.0 4 4 3.6E6 0.2\n"
                  "LOAD CASES\n1 0 0 1 0\n0 0 0 1 1 100 100\n1.0E-6 1.0E-6 1.0 0.01\nTWIST\n"
                  "0 0 0 0 0 0 0 0\n1 1 1.0 0 0.0 0.0 0 0 0 0 0\n0\n"
                  "1 1 1 1 0 0 0 0 1 1 0 1 1 0 1 1 0 1 0 0 0 0 0 1 1\n1\n" +
                  std::string(load) +
                  "0\n0\n0\n0 0 0 0 0 0 0 0\n0\nLOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\n"
                  "SOIL MOVEMENT SETS\n0\nARRANGEMENT OF PILE GROUPS\n4\n";
  for (const auto& [y, z] : heads) {
    char row[96];
    std::snprintf(row, sizeof row, "0.0 %.6f %.6f 0.0 90.0 0.0 1.5\n", y, z);
    t += "2 2 1 0 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n" + std::string(row);
  }
  t += "PILE PROPERTIES\n1\n1 1\n40 40.0 1\n0.0 40.0 1\n"
       "CROSS SECTIONS\n1\n0 0 1 0\n'PIPE 16 X 0.500'\n16.0 15.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
       "11.2E6 24.35 731.9 731.9 0.0 1.6396E10 0.0 0.0 29.0E6 0.0 50.27 0 0.0 0.0 0\n0 0 0 0.0 0 0\n'NONE'\n"
       "SOIL LAYERS\n1\n1 1\n0.0 60.0\n2 9\n"
       "50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 600.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n"
       "AXIAL-CURVE GENERATION LIST\n1\n1\nTORQUE-CURVE GENERATION LIST\n1\n1\n"
       "USER MOMENT-CURVATURE SETS\n0\nMOMENT-CURVATURE CURVES\n0\nSECOND CURVE GROUP\n0\n";
  return t;
}

// The pile heads' (Y, Z) of a plate deck as written: its last NCTSTI
// records (10E13.5: X, Y, Z, ...), after the title, control and time lines,
// the elements, the nodes, the material and the NCLOD loads.
std::vector<std::array<double, 2>> deck_heads(const std::vector<std::string>& deck) {
  std::vector<std::array<double, 2>> heads;
  if (deck.size() < 3) return heads;
  std::istringstream control(deck[1]);
  std::vector<int> c;
  for (int v = 0; control >> v;) c.push_back(v);
  if (c.size() < 16) return heads;
  const std::size_t first = 3 + static_cast<std::size_t>(c[1] + c[0] + 1 + c[10]);
  for (std::size_t k = first; k < first + static_cast<std::size_t>(c[14]) && k < deck.size(); ++k)
    heads.push_back({std::stod(deck[k].substr(13, 13)), std::stod(deck[k].substr(26, 13))});
  return heads;
}

// The resultant about the origin of the forces on the pile heads in the
// last head table of a plate listing, head k at (0, Y, Z) = heads[k] (in the
// listing's length unit): the forces summed, the moments with r x F.
std::array<double, 6> head_resultant(const std::vector<std::string>& listing,
                                     const std::vector<std::array<double, 2>>& heads) {
  std::array<double, 6> R{};
  std::size_t at = listing.size();
  for (std::size_t k = 0; k < listing.size(); ++k)
    if (listing[k].find("FOR. X,") != std::string::npos) at = k;
  EXPECT_LT(at + heads.size(), listing.size()) << "no pile-head force table";
  for (std::size_t i = 0; i < heads.size() && at + heads.size() < listing.size(); ++i) {
    std::istringstream in(listing[at + 1 + i]);
    int pile = 0;
    std::array<double, 6> f{};
    in >> pile >> f[0] >> f[1] >> f[2] >> f[3] >> f[4] >> f[5];
    EXPECT_EQ(pile, static_cast<int>(i) + 1);
    const double Y = heads[i][0], Z = heads[i][1];
    for (int c = 0; c < 6; ++c) R[static_cast<std::size_t>(c)] += f[static_cast<std::size_t>(c)];
    R[3] += Y * f[2] - Z * f[1];
    R[4] += Z * f[0];
    R[5] -= Y * f[0];
  }
  return R;
}

// Decks that plate mode 2 writes and mode 1 reads back, through klova:
// - the US cap converted from metric (2.3 m, half 45.2756 in) with a twist
//   (the couple's radius is the origin's distance to the edge, which five
//   digits must not round out past the edge), with its pile heads on the
//   edges or on the corners (five digits, 45.276, against nodes at 45.2756);
// - the example's 24.6913 m cap with its heads on the corners (12.34565,
//   five digits 12.346 against nodes at 12.3456);
// - the example's cap 2 m square, its mesh offset by 0.00055 (the edge
//   a - L/2 = -0.99945 is written -0.9994, at a rounding tie), with the
//   example's twist;
// - the example with a smallest load step LCDLFMIN of 1E-5 (below what four
//   decimals hold);
// - a cap 199.9993 m square with its heads on the corners, just below a
//   power of ten (99.99965 against nodes at 99.9997: five digits round it
//   to 100.00, off the plate; 99.999 is on it).
// Each analysis completes; the head forces, with their moments about the
// origin at the heads as the deck holds them, balance the case's load, and
// no head is written farther from the model's than one unit of the last of
// its five digits.
TEST_F(Klova, PlateDecksModeTwoWritesAreAnalysedAndBalanceTheirLoad) {
  using Heads = std::array<std::array<double, 2>, 4>;
  const double e = 7.545932 / 2;  // ft: the US cap's half side
  const double c = 24.6913 / 2;   // m: the large cap's half side
  const Heads inner = {{{2.5, 2.5}, {-2.5, 2.5}, {-2.5, -2.5}, {2.5, -2.5}}};
  const Heads on_edges = {{{e, 0.0}, {0.0, e}, {-e, 0.0}, {0.0, -e}}};
  const Heads on_corners = {{{e, e}, {-e, e}, {-e, -e}, {e, -e}}};
  const Heads example = {{{1.2, 1.2}, {-1.2, 1.2}, {-1.2, -1.2}, {1.2, -1.2}}};
  const Heads large_corners = {{{c, c}, {-c, c}, {-c, -c}, {c, -c}}};
  const Heads small = {{{0.6, 0.6}, {-0.6, 0.6}, {-0.6, -0.6}, {0.6, -0.6}}};
  const double t = 99.99965;  // m: the corner of a 199.9993 m cap
  const Heads below_ten = {{{t, t}, {-t, t}, {-t, -t}, {t, -t}}};
  const std::array<double, 6> us_load = {200000.0, 20000.0, 0.0, 0.0, 0.0, 0.0};
  const std::array<double, 6> us_twisted = {200000.0, 20000.0, 0.0, 600000.0, 0.0, 0.0};
  const std::array<double, 6> si_load = {2000.0, 300.0, 0.0, 50.0, 0.0, 0.0};
  struct Case {
    const char* name;
    bool us;            // the US model (us_plate_model), else the example edited
    Heads heads;        // in the input's length unit (ft, m)
    double mx;          // US: the twist (lb-in); the example keeps its own
    const char* cap;    // the example's cap and plate lines, its case's load-step line
    const char* plate;
    const char* steps;
    std::array<double, 6> load;  // in the listing's units
    double scale;                // of the forces; moments against scale times 2.5
  };
  const std::vector<Case> cases = {
      {"US 2.3 m cap with a twist", true, inner, 600000.0, "", "", "", us_twisted, 200000.0},
      {"US 2.3 m cap, heads on its edges", true, on_edges, 0.0, "", "", "", us_load, 200000.0},
      {"US 2.3 m cap, heads on its edges, with a twist", true, on_edges, 600000.0, "", "", "", us_twisted, 200000.0},
      {"US 2.3 m cap, heads on its corners, with a twist", true, on_corners, 600000.0, "", "", "", us_twisted,
       200000.0},
      {"24.6913 m cap, heads on its corners", false, large_corners, 0.0, "24.6913 24.6913 1.2 0.0 0.0 0",
       "0.0 0.0 4 4 2.5E7 0.2", "1.0E-6 1.0E-6 1.0 0.01", si_load, 2000.0},
      {"2 m cap, its mesh offset by 0.00055", false, small, 0.0, "2.0 2.0 1.2 0.0 0.0 0",
       "0.00055 0.0 4 4 2.5E7 0.2", "1.0E-6 1.0E-6 1.0 0.01", si_load, 2000.0},
      {"the example, LCDLFMIN 1E-5", false, example, 0.0, "4.0 4.0 1.2 0.0 0.0 0", "0.0 0.0 4 4 2.5E7 0.2",
       "1.0E-6 1.0E-6 1.0 0.00001", si_load, 2000.0},
      {"199.9993 m cap, heads on its corners", false, below_ten, 0.0, "199.9993 199.9993 1.2 0.0 0.0 0",
       "0.0 0.0 4 4 2.5E7 0.2", "1.0E-6 1.0E-6 1.0 0.01", si_load, 2000.0},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string dir = "d" + std::to_string(++n), inp = dir + "/space-plate-cap.inp";
    copy_example("space-plate-cap", dir);
    const auto input = [&](char mode) {
      if (k.us) return write_file(inp, us_plate_model(k.heads, k.mx, mode));
      edit_lines(inp, [&](std::vector<std::string>& l) {
        ASSERT_EQ(l.at(4), "PILE CAP");
        l.at(3).at(6) = mode;
        l.at(5) = k.cap, l.at(6) = k.plate, l.at(10) = k.steps;
        for (std::size_t h = 0; h < 4; ++h) {
          char row[96];
          std::snprintf(row, sizeof row, "0.0 %.7g %.7g 0.0 90.0 0.0 0.5", k.heads[h][0], k.heads[h][1]);
          l.at(33 + 3 * h) = row;
        }
      });
    };
    input('2');
    const Outcome two = run({dir});
    EXPECT_EQ(two.status, 0) << two.out << two.err;
    input('1');
    const Outcome one = run({dir});
    EXPECT_EQ(one.status, 0) << one.out << one.err;
    if (one.status != 0) continue;
    const std::vector<std::string> stat = read_lines(dir + "/space-plate-cap.stat");
    EXPECT_EQ(count_of(stat, "    1 ANALYSIS COMPLETED"), 1u);
    const auto heads = deck_heads(read_lines(dir + "/space-plate-cap_plate.dat"));
    ASSERT_EQ(heads.size(), 4u);
    for (std::size_t h = 0; h < 4; ++h)
      for (std::size_t j = 0; j < 2; ++j) {
        const double model = k.heads[h][j] * (k.us ? 12.0 : 1.0);  // in the deck's unit (in, m)
        // One unit of the last of the five digits written (E13.5).
        const double w = heads[h][j];
        const double unit = w != 0.0 ? std::pow(10.0, std::floor(std::log10(std::abs(w))) - 4.0) : 0.0;
        EXPECT_LE(std::abs(w - model), unit * (1.0 + 1e-9) + 1e-12) << "head " << h + 1 << " written " << w;
      }
    const std::array<double, 6> R = head_resultant(read_lines(dir + "/space-plate-cap_plate.lst"), heads);
    for (std::size_t j = 0; j < 6; ++j)
      EXPECT_NEAR(R[j], k.load[j], 1e-5 * k.scale * (j < 3 ? 1.0 : 2.5)) << "component " << j + 1;
  }
}

// The edge-moment deck: the example's four heads under a 5 by 5 plate, the
// nine concentrated loads plate mode 2 writes replaced by an edge moment of
// 10 kN-m/m along a 0.8 m side (8 kN-m about X, nothing else), and one more
// support of each kind beside the heads: a spring of 1E-9 (nodal,
// distributed, concentrated, edge), a restraint of the vertical at the
// corner node 1 (Y -2, Z 2 m), which carries part of the moment, or a
// spring of 1E5 kN/m along Y and Z at that corner (a nodal stiffness, or a
// concentrated one at the corner's point, which puts all of it on the
// node), which carries about 1.17 of the 8 kN-m, the heads the rest. Each
// analysis completes, and what the supports carry, the head forces of the
// plate listing's last table with the restraint's reaction there or the
// corner spring's stiffness times the corner's displacement in the last
// displacement table, balances the deck's load about the origin to 1E-5 of
// it (forces against the moment over the farthest support's radius, the
// corner's).
TEST_F(Klova, PlateSupportsBesideThePileHeadsBalanceTheLoadWithThem) {
  struct Case {
    const char* name;
    int count;                // the control item (0-based) of the added record
    std::string record;       // the record, in the deck's own section
    double corner_k = 0.0;    // the record's stiffness along Y and Z at node 1 that carries load (kN/m)
  };
  const std::vector<Case> cases = {
      {"a nodal spring", 7, "1 1.0E-9 0 0 0 0 0"},
      {"a distributed spring", 9, "1 1.0E-9 0 0 0 0 0"},
      {"a concentrated spring", 11, "0.0 0.1 0.1 1.0E-9 0 0 0 0 0"},
      {"an edge spring", 13, "2 1 1 1.0E-9 1.0E-9 1.0E-9"},
      {"a restrained corner", 5, "1 1 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0"},
      {"a stiff nodal spring at the corner", 7, "1 0 1.0E5 1.0E5 0 0 0", 1.0e5},
      {"a stiff concentrated spring at the corner", 11, "0.0 -2.0 2.0 0 1.0E5 1.0E5 0 0 0", 1.0e5},
  };
  const std::vector<std::array<double, 2>> heads = {{1.2, 1.2}, {-1.2, 1.2}, {-1.2, -1.2}, {1.2, -1.2}};
  copy_example("space-plate-cap", "m");
  make_plate("m/space-plate-cap.inp", '2');
  edit_lines("m/space-plate-cap.inp", [](std::vector<std::string>& l) { l.at(6) = "0.0 0.0 5 5 2.5E7 0.2"; });
  const Outcome two = run({"m"});
  ASSERT_EQ(two.status, 0) << two.out << two.err;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = "s" + std::to_string(++n), inp = dir + "/space-plate-cap.inp";
    const std::string deck = dir + "/space-plate-cap_plate.dat";
    std::filesystem::copy("m", dir, std::filesystem::copy_options::recursive);
    edit_lines(deck, [&](std::vector<std::string>& d) {
      ASSERT_GT(d.size(), 3u);
      std::vector<long> ctl;
      {
        std::istringstream in(d[1]);
        for (long v; in >> v;) ctl.push_back(v);
      }
      ASSERT_EQ(ctl.size(), 16u);
      const auto mesh_end = static_cast<std::size_t>(3 + ctl[1] + ctl[0]);  // elements, then nodes
      ASSERT_EQ(ctl[5] + ctl[6] + ctl[7] + ctl[8] + ctl[9] + ctl[11] + ctl[12] + ctl[13], 0);
      ASSERT_EQ(d.size(), mesh_end + 1 + static_cast<std::size_t>(ctl[10] + ctl[14]));
      std::vector<std::string> out(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(mesh_end));
      const auto add = [&](int item, const std::string& line) {
        if (c.count == item) out.push_back(line);
      };
      add(5, c.record);
      out.push_back(d[mesh_end]);  // the material
      add(7, c.record);
      add(9, c.record);
      add(11, c.record);
      out.push_back("2 1 4 10 10 10");
      add(13, c.record);
      out.insert(out.end(), d.end() - ctl[14], d.end());  // the pile heads
      ctl[10] = 0;
      ctl[12] = 1;
      ctl[static_cast<std::size_t>(c.count)] = 1;
      char line[160] = {};
      for (std::size_t k = 0; k < ctl.size(); ++k)
        std::snprintf(line + 8 * k, sizeof line - 8 * k, "%8ld", ctl[k]);
      out[1] = line;
      d = out;
    });
    edit_lines(inp, [](std::vector<std::string>& l) { l.at(3).at(6) = '1'; });
    const Outcome one = run({dir});
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    EXPECT_EQ(count_of(read_lines(dir + "/space-plate-cap.stat"), "    1 ANALYSIS COMPLETED"), 1u);
    const std::vector<std::string> listing = read_lines(dir + "/space-plate-cap_plate.lst");
    std::array<double, 6> R = head_resultant(listing, heads);
    // The restraint's reaction on the plate's z (the vertical X reversed),
    // node 1 the first row of the last reaction table: the support carries
    // its opposite.
    std::size_t at = listing.size();
    for (std::size_t k = 0; k < listing.size(); ++k)
      if (listing[k].find("REACTIONS") != std::string::npos) at = k;
    ASSERT_LT(at + 3, listing.size());
    std::istringstream row(listing[at + 3]);
    int node = 0;
    double r[6] = {};
    row >> node >> r[0] >> r[1] >> r[2] >> r[3] >> r[4] >> r[5];
    ASSERT_EQ(node, 1);
    if (c.count == 5) {
      EXPECT_GT(std::abs(r[2]), 1e-4);  // the corner carries a share
    }
    const double FX = r[2], Y = -2.0, Z = 2.0;
    R[0] += FX;
    R[4] += Z * FX;
    R[5] -= Y * FX;
    if (c.corner_k > 0.0) {
      // The corner spring carries its stiffness times the corner's
      // displacement: along Z the plate's x, along Y its y (node 1 the first
      // row of the last displacement table).
      std::size_t d = listing.size();
      for (std::size_t k = 0; k < listing.size(); ++k)
        if (listing[k].find("X-DISP") != std::string::npos) d = k;
      ASSERT_LT(d + 1, listing.size());
      std::istringstream disp(listing[d + 1]);
      double u[6] = {};
      disp >> node >> u[0] >> u[1] >> u[2] >> u[3] >> u[4] >> u[5];
      ASSERT_EQ(node, 1);
      const double FY = c.corner_k * u[1], FZ = c.corner_k * u[0];
      R[1] += FY;
      R[2] += FZ;
      R[3] += Y * FZ - Z * FY;
      EXPECT_GT(Y * FZ - Z * FY, 0.1 * 8.0) << "the corner spring carries a share of the moment";
    }
    const double radius = std::hypot(2.0, 2.0);
    const std::array<double, 6> load = {0.0, 0.0, 0.0, 8.0, 0.0, 0.0};
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(R[k], load[k], 1e-5 * 8.0 / (k < 3 ? radius : 1.0)) << "component " << k + 1;
  }
}

// A cap 0.05 m thick with Young's modulus 2.5E15 on an 8 by 8 plate: the
// plate's corrections stall at about 1E-6 m whatever the piles' tolerance
// (1E-6, 1E-8, 1E-10 m). The step is halved down to DTMIN (0.5) and klova exits
// 5, printing what the stepping tried and measured in the rigid cap's
// words and that the stall came back at the floor, 1E-10 m, naming no
// cause; the runtime log holds one line per retry with its tolerance.
TEST_F(Klova, PlateStallThatTighterPilesDoNotMendStopsSayingWhatItTried) {
  copy_example("space-plate-cap", "m");
  edit_lines("m/space-plate-cap.inp", [](std::vector<std::string>& l) {
    l.at(5) = "4.0 4.0 0.05 0.0 0.0 0";
    l.at(6) = "0.0 0.0 8 8 2.5E15 0.2";
    l.at(3).at(6) = '2';
  });
  const Outcome two = run({"m"});
  ASSERT_EQ(two.status, 0) << two.out << two.err;
  set_deck_time_item("m/space-plate-cap_plate.dat", 3, "    0.5000");  // DTMIN: one halving
  edit_lines("m/space-plate-cap.inp", [](std::vector<std::string>& l) { l.at(3).at(6) = '1'; });
  const Outcome one = run({"m"});
  EXPECT_EQ(one.status, 5) << one.out << one.err;
  const std::vector<std::string> out = lines_of(one.out);
  EXPECT_EQ(count_of(out, "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05, 0.100E-07, 0.100E-09"), 1u) << one.out;
  EXPECT_EQ(count_of(out, "     THE STALL PERSISTED WITH THE PILES CONVERGED TO LCTOLLLP = 0.100E-09"), 1u) << one.out;
  EXPECT_EQ(one.out.find("CAUSE"), std::string::npos) << one.out;
  const std::vector<std::string> log = read_lines("m/space-plate-cap.log");
  EXPECT_GE(count_of(log, "     RETRY WITH PILE TOLERANCE LCTOLLLP =  0.100E-07"), 1u);
  EXPECT_GE(count_of(log, "     RETRY WITH PILE TOLERANCE LCTOLLLP =  0.100E-09"), 1u);
}

// The case's load steps reach the deck as the case gives them: a first
// step LCDLFAC with five decimals (0.33334, three steps: the third cut to
// the end) and one below what four decimals hold (1.5E-4, 6,667 steps; the
// analysis is stopped after its first steps). Plate mode 2 writes each in
// a form that reads back to it, and mode 1 steps by it.
TEST_F(Klova, PlateDeckTimeLineHoldsTheCasesLoadSteps) {
  const auto deck_dt = [](const std::string& deck) {
    const std::vector<std::string> l = read_lines(deck);
    return l.size() > 2 ? std::strtod(l[2].c_str(), nullptr) : -1.0;
  };
  copy_example("space-plate-cap", "a");
  edit_lines("a/space-plate-cap.inp", [](std::vector<std::string>& l) { l.at(10) = "1.0E-6 1.0E-6 0.33334 0.01"; });
  ASSERT_EQ(run({"a"}).status, 0);
  EXPECT_EQ(deck_dt("a/space-plate-cap_plate.dat"), 0.33334);
  make_plate("a/space-plate-cap.inp", '1');
  const Outcome a = run({"a"});
  ASSERT_EQ(a.status, 0) << a.out << a.err;
  std::vector<std::string> times;
  for (const std::string& l : read_lines("a/space-plate-cap_plate.lst"))
    if (l.rfind("   STEP =", 0) == 0) times.push_back(l.substr(l.rfind('=') + 1));
  EXPECT_EQ(times, (std::vector<std::string>{"    0.3333", "    0.6667", "    1.0000"}));

  copy_example("space-plate-cap", "b");
  edit_lines("b/space-plate-cap.inp", [](std::vector<std::string>& l) { l.at(10) = "1.0E-6 1.0E-6 1.5E-4 1.0E-5"; });
  ASSERT_EQ(run({"b"}).status, 0);
  EXPECT_EQ(deck_dt("b/space-plate-cap_plate.dat"), 1.5e-4);
  make_plate("b/space-plate-cap.inp", '1');
  const std::string plate_log = "b/space-plate-cap_plate.log";
  const pid_t pid = start({"b"});
  ASSERT_GT(pid, 0);
  const auto limit = Clock::now() + std::chrono::seconds(180);
  while (read_file(plate_log).find("STEP     4") == std::string::npos && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(pid, SIGINT);
  const Outcome b = finish(pid);
  EXPECT_EQ(b.status, 4) << b.out << b.err;
  // Steps of 1.5E-4: the second ends at 0.0003 and the fourth at 0.0006
  // (steps of 1E-4 would end at 0.0002 and 0.0004).
  const std::string log = read_file(plate_log);
  EXPECT_NE(log.find("STEP     2   TCUR   =    0.0003"), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(log.find("STEP     4   TCUR   =    0.0006"), std::string::npos) << log.substr(0, 2000);
}

// Solve controls that the plate deck's time line (DT = LCDLFAC, 0 to 1,
// DTMIN = LCDLFMIN, MAXITER = LCMAXITC in ten columns) cannot take, which
// the plate analysis would refuse when it reads the deck: more than 10,000
// steps of the first (4E-5, 5E-5), a smallest step too small to move the
// time 1 (1E-16) or more than 50 halvings below the first (1E-16 under
// 0.25), an iteration limit of ten digits (it would join the smallest step
// into one number). Plate mode 2 refuses the case with 90 before any file
// changes, naming the item, its value and the bound; the deck of an earlier
// run stays as it was.
TEST_F(Klova, PlateModeTwoRefusesSolveControlsItsDeckCannotTake) {
  struct Case {
    std::size_t line;   // 0-based: 9 group 3.3, 10 group 3.4 of the example's case
    const char* text;
    const char* piece;  // of the message
  };
  const std::string deck = " in plate mode 2 (IPLATE = 2), whose plate model deck ";
  const Case cases[] = {
      {10, "1.0E-6 1.0E-6 5.0E-5 1.0E-5",
       "space-plate-cap.inp, line 11: section 3 (load cases), load case 1, group 3.4 item 3 (LCDLFAC): expected "
       "at least 0.0001 in plate mode 2"},
      {10, "1.0E-6 1.0E-6 4.0E-5 4.0E-5", "group 3.4 item 3 (LCDLFAC): expected at least 0.0001"},
      {10, "1.0E-6 1.0E-6 0.01 1.0E-16",
       "space-plate-cap.inp, line 11: section 3 (load cases), load case 1, group 3.4 item 4 (LCDLFMIN): expected "
       "at least LCDLFAC / 2^50 (8.88178e-18) and above 2^-53 (1.11022e-16)"},
      {10, "1.0E-6 1.0E-6 0.25 1.0E-16", "group 3.4 item 4 (LCDLFMIN): expected at least LCDLFAC / 2^50 (2.22045e-16)"},
      {9, "0 0 0 1 1 1000000000 100",
       "space-plate-cap.inp, line 10: section 3 (load cases), load case 1, group 3.3 item 6 (LCMAXITC): expected "
       "at most 999999999 in plate mode 2"},
  };
  copy_example("space-plate-cap", "m");
  const std::vector<std::string> input = read_lines("m/space-plate-cap.inp");
  ASSERT_EQ(run({"m"}).status, 0);  // an earlier run's deck and reports
  const std::string progress = read_lines("m/Names.dat").at(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    edit_lines("m/space-plate-cap.inp", [&](std::vector<std::string>& l) {
      l = input;
      l.at(c.line) = c.text;
    });
    const auto before = folder_files("m", progress);
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 90) << o.out << o.err;
    EXPECT_NE(o.err.find(c.piece), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(deck), std::string::npos) << o.err;
    EXPECT_TRUE(folder_files("m", progress) == before) << "a file changed";
  }
  // The most they may be: 10,000 steps of 1E-4, a smallest step just above
  // 2^-53 (1.1102E-16), nine digits of iterations.
  edit_lines("m/space-plate-cap.inp", [&](std::vector<std::string>& l) {
    l = input;
    l.at(9) = "0 0 0 1 1 999999999 100";
    l.at(10) = "1.0E-6 1.0E-6 1.0E-4 1.2E-16";
  });
  const Outcome most = run({"m"});
  EXPECT_EQ(most.status, 0) << most.out << most.err;
  EXPECT_EQ(read_lines("m/space-plate-cap_plate.dat").at(2),
            "    0.0001    0.0000    1.0000   1.2E-16 999999999  0.10000E-05");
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
  // Going on: its input accepted (its reports written) and its stop flag
  // cleared.
  const auto limit = Clock::now() + std::chrono::seconds(180);
  while (!(exists("runtime.log") && exists("stop.flag")) && Clock::now() < limit)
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
  // A run that waited for the stopped one would never end; one that waited a
  // while before it gave up would take seconds. The bound is far above what
  // the refusal takes on a loaded machine.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 60.0);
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
// it, before any report of the earlier run changes (the echo, log, summary
// and short results are checked with it, not rewritten first).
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
    const Outcome o = run();
    // Processor time, which other work on a loaded machine does not stretch:
    // a visit of every point above the heads would take far more.
    EXPECT_LT(o.cpu_seconds, 30.0);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.piece), std::string::npos) << o.err;
  }
}

// `text` with its first `old` replaced by `repl` (a test fails when `old` is
// not there).
std::string replaced(std::string text, const std::string& old, const std::string& repl) {
  const std::size_t at = text.find(old);
  EXPECT_NE(at, std::string::npos) << old;
  if (at != std::string::npos) text.replace(at, old.size(), repl);
  return text;
}

// The 1-based number of the line of `text` on which the first `piece` after
// the first `after` begins.
int line_of(const std::string& text, const std::string& piece, const std::string& after = "") {
  const std::size_t from = text.find(after);
  const std::size_t at = text.find(piece, from == std::string::npos ? 0 : from + after.size());
  EXPECT_NE(at, std::string::npos) << piece;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// A pile with user p-y curves takes no p-y curve from the soil, but a curve
// the run builds of it from the soil still needs the soil down its length:
// such a pile below the profile is refused when the file is read (code 90,
// before any analysis), naming its row, its pile property and the depth it
// reaches; with every curve of it the user's, it runs. The all-options
// example with a third property, 100 ft long, for row 1 (user p-y, axial
// and torque curves, the user p-y set reaching 100 ft, row 1 left out of
// the generation lists) in a profile 80 ft deep: its curve data file
// (CURVFILE = 1) takes the whole pile. The tiny model's row 1 defines the
// generated axial curve.
TEST_F(Klova, LongUserPyPileIsRefusedWhereARunCurveNeedsTheSoil) {
  copy_example("all-options", "m");
  std::vector<std::string> lines = read_lines("m/all-options.inp");
  ASSERT_GE(lines.size(), 120u);
  // Shipped line numbers, edited from the bottom up.
  const auto edit = [&](std::size_t n, const std::string& was, const std::string& now) {
    ASSERT_EQ(lines[n - 1], was) << "line " << n;
    lines[n - 1] = now;
  };
  edit(119, "1", "4");
  edit(115, "1", "4");
  edit(108, "80.0", "100.0");
  lines.insert(lines.begin() + 52, {"3 1", "100 100.0 1", "0.0 100.0 1"});
  edit(45, "2", "3");
  edit(32, "2 2 1 1 0 0 1 0 1 1", "2 2 3 1 1 1 1 0 0 0");
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  write_file("m/all-options.inp", text);
  Outcome o = run({"m"});
  EXPECT_EQ(o.status, 90) << o.out << o.err;
  EXPECT_NE(
      o.err.find("klova: INPUT DATA REFUSED: all-options.inp, line 34: section 7 (arrangement of pile "
                 "groups), row 1 item 18 (X of the pile head): expected a pile that ends within the soil "
                 "profile: the pile of pile property 3 (line 54), 100 long, reaches X = 100 (the curve data "
                 "file, CURVFILE = 1, builds its curves from the soil down the whole pile length below the "
                 "head), below the bottom of the deepest soil layer (layer 2, X = 80 at line 87), found '0'"),
      std::string::npos)
      << o.err;
  EXPECT_FALSE(exists("m/all-options.res"));

  Model m;
  m.soil_bottom = "30.0";
  m.user_py = true;
  write_file("model.inp", model_text(m));
  o = run();
  EXPECT_EQ(o.status, 90) << o.out << o.err;
  EXPECT_NE(
      o.err.find("model.inp, line " + std::to_string(line_of(model_text(m), "0.0 4.000000 0.0 0.0")) +
                 ": section 7 (arrangement of pile groups), row 1 item 13 (X of the pile head): expected a "
                 "pile that ends within the soil profile: the pile of pile property 1 (line " +
                 std::to_string(line_of(model_text(m), " 40.0 1\n")) +
                 "), 40 long, reaches X = 40 (its generated axial curve 1 is built from the soil), below the "
                 "bottom of the deepest soil layer (layer 1, X = 30 at line "),
      std::string::npos)
      << o.err;
  EXPECT_FALSE(exists("results.out"));

  // Every curve of the pile the user's: no soil is needed below the profile.
  m.user_axial = true;
  write_file("model.inp", model_text(m));
  o = run();
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(lines_of(o.out).at(0), "     ANALYSIS COMPLETED");
}

// Faults of the input data file that the analysis would meet only while it
// runs (a pile below the soil profile, a criterion without its friction
// angle or strength, user p-y curves that are not there, two rows of piles
// in one place) and sections from which the model would form values that
// are not finite: each ends the run with code 90 before any analysis, and
// the message names the line, section, group and item at fault.
TEST_F(Klova, FaultsVisibleInTheInputAreRefusedWhenItIsRead) {
  struct Case {
    const char* name;
    std::string text;
    int line;          // the line the message names
    std::string tail;  // the message after "model.inp, line L: "
  };
  const std::string plain = model_text(Model{});
  Model shallow;
  shallow.soil_bottom = "30.0";
  const std::string layer = "1 1\n0.0 60.0\n2 9\n";
  const std::string row1 = "50.0 300.0 0.0 0.0 0.0 0.02";
  const std::string row2 = "50.0 600.0 0.0 0.0 0.0 0.02";
  auto soil = [&](const char* code, const std::string& r1, const std::string& r2) {
    return replaced(
        replaced(replaced(plain, layer, "1 " + std::string(code) + "\n0.0 60.0\n2 9\n"), row1, r1), row2, r2);
  };
  const std::string sand = soil("4", "50.0 0.0 0.0 0.0 0.0 0.0", row2);
  const std::string silt = soil("7", "50.0 300.0 30.0 0.0 0.0 0.02", row2);
  const std::string api = soil("8", "50.0 0.0 0.0 0.0 0.0 0.0", "50.0 0.0 32.0 0.0 0.0 0.0");
  const std::string rock = soil("9", "50.0 0.0 0.0 0.0 1e5 0.0005", "50.0 600.0 0.0 0.0 1e5 0.0005");
  const std::string lime = soil("6", row1, "50.0 0.0 0.0 0.0 0.0 0.02");
  const std::string one_row = replaced(soil("4", "50.0 0.0 30.0 0.0 0.0 0.0", row2), "2 9\n", "1 9\n");
  const std::string copied = replaced(plain, "0.0 8.000000 0.0 0.0", "0.0 4.000000 0.0 0.0");
  const std::string pipe = "16.0 15.0 0.0";
  const std::string tiny = replaced(plain, pipe, "1e-308 0.0 0.0");
  const std::string huge = replaced(plain, pipe, "1e80 0.0 0.0");
  const std::string inside = replaced(plain, pipe, "16.0 16.5 0.0");
  const std::string no_wall = replaced(plain, pipe, "16.0 16.0 0.0");
  const std::string stiff = replaced(plain, "29.0E6", "1e307");
  const std::string user_py = replaced(plain, layer, "1 5\n0.0 60.0\n2 9\n");
  const std::string layer_line = "line " + std::to_string(line_of(plain, "0.0 60.0\n"));
  const std::string row1_line = "line " + std::to_string(line_of(plain, "0.0 4.000000 0.0 0.0"));
  const std::string prop_line = "line " + std::to_string(line_of(plain, " 40.0 1\n"));
  const std::vector<Case> cases = {
      {"sand without a friction angle", sand, line_of(sand, "50.0 0.0 0.0"),
       "section 10 (soil layers), layer 1, row 1, group 10.5 item 3 (friction angle): expected a value above "
       "0: "
       "sand (soil code 4) needs a friction angle above 0 at the top and the bottom of the layer, found '0'"},
      {"silt without a friction angle at the bottom", silt, line_of(silt, row2),
       "section 10 (soil layers), layer 1, row 2, group 10.5 item 3 (friction angle): expected a value above "
       "0: "
       "silt (soil code 7) needs a friction angle above 0 at the top and the bottom of the layer, found '0'"},
      {"API sand without a friction angle at the top", api, line_of(api, "50.0 0.0 0.0"),
       "layer 1, row 1, group 10.5 item 3 (friction angle): expected a value above 0: API sand (soil code "
       "8)"},
      {"weak rock without strength", rock, line_of(rock, "50.0 0.0 0.0"),
       "layer 1, row 1, group 10.5 item 2 (uniaxial compressive strength): expected a value above 0: weak "
       "rock "
       "(soil code 9) needs a uniaxial compressive strength above 0"},
      {"vuggy limestone without strength", lime, line_of(lime, "50.0 0.0 0.0"),
       "layer 1, row 2, group 10.5 item 2 (uniaxial compressive strength): expected a value above 0: vuggy "
       "limestone (soil code 6)"},
      {"sand of one parameter row", one_row, line_of(one_row, "1 9\n"),
       "layer 1, group 10.4 item 1 (NPROWIN): expected 2 parameter rows: sand (soil code 4) needs a friction "
       "angle above 0 at the top and the bottom of the layer, found '1'"},
      {"user p-y curves that are not there", user_py, line_of(user_py, "1 5\n"),
       "section 10 (soil layers), layer 1, group 10.2 item 2 (KSOILIN): expected a soil code other than 5 "
       "(p-y "
       "curves given by the user) when the control line gives no user p-y curves (KUSERPY = 0), found '5'"},
      {"a pile longer than the profile", model_text(shallow), line_of(plain, "0.0 4.000000 0.0 0.0"),
       "section 7 (arrangement of pile groups), row 1 item 13 (X of the pile head): expected a pile that "
       "ends "
       "within the soil profile: the pile of pile property 1 (" +
           prop_line +
           "), 40 long, reaches X = 40, below "
           "the bottom of the deepest soil layer (layer 1, X = 30 at " +
           layer_line + "), found '0'"},
      {"a copied row in the place of another", copied,
       line_of(copied, "0.0 4.000000 0.0 0.0", "0.0 4.000000 0.0 0.0"),
       "section 7 (arrangement of pile groups), row 2: expected a head (X, Y), batter angle (ALPHA) or pile "
       "property other than those of row 1 (" +
           row1_line + "): a copy of a row of piles cannot stand in its place, found '0, 4, 0, property 1'"},
      {"a diameter of 1e-308", tiny, line_of(tiny, "1e-308"),
       "section 9 (cross sections), cross section 1, group 9.4 item 1 (diameter): expected a value of at least "
       "9.999999747378752e-06 in (the single-precision 1e-05): below it the p-y curves and the bending "
       "stresses take the top diameter of the pile's last section in its place, found '1e-308'"},
      {"a diameter of 1e80", huge, line_of(huge, "1e80"),
       "section 9 (cross sections), cross section 1, group 9.4 item 1 (diameter): expected a diameter from "
       "which finite, non-vanishing section values follow (the solid section's second moment 0.0491 D^4 in "
       "internal units is inf), found '1e+80'"},
      {"an internal diameter above the diameter", inside, line_of(inside, "16.0 16.5"),
       "cross section 1, group 9.4 item 2 (internal diameter): expected an internal diameter below the "
       "diameter "
       "(16), or 0 for none, found '16.5'"},
      {"a wall of 0", no_wall, line_of(no_wall, "16.0 16.0"),
       "group 9.4 item 2 (internal diameter): expected an internal diameter below the diameter (16), or 0 "
       "for "
       "none, found '16'"},
      {"an infinite bending stiffness", stiff, line_of(stiff, "1e307"),
       "cross section 1, group 9.5 item 3 (Iz): expected values whose rigidity E Iz is finite and above 0 (E "
       "= "
       "1e+307, E Iz = inf), found '731.9'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("model.inp", c.text);
    const Outcome o = run();
    EXPECT_EQ(o.status, 90) << o.err;
    const std::string head = "klova: INPUT DATA REFUSED: model.inp, line " + std::to_string(c.line) + ": ";
    const std::size_t at = o.err.find(head);
    ASSERT_NE(at, std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.tail, at + head.size()), std::string::npos) << o.err;
    EXPECT_EQ(read_file("results.out").find("ANALYSIS FOR LOAD CASE"), std::string::npos);
  }
}

// A side friction of 1e308 passes every check of the file, but the axial
// curve generated from it overflows: the run ends with code 90 naming the
// curve, its list entry, row and property, and the curve is not printed.
TEST_F(Klova, AGeneratedCurveThatIsNotFiniteIsNeverPrinted) {
  const std::string row = "50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0";
  write_file("model.inp", replaced(model_text(Model{}), row, "50.0 300.0 0.0 0.0 0.0 0.02 0.5 1e308 0.0"));
  const Outcome o = run();
  EXPECT_EQ(o.status, 90) << o.err;
  EXPECT_NE(
      o.err.find("klova: INPUT DATA REFUSED: model.inp: generated axial curve 1 (section 13, entry 1: "
                 "arrangement row 1, pile property 1): expected finite axial loads and displacements, found "
                 "'point 1: -inf, -inf'"),
      std::string::npos)
      << o.err;
  const std::string echo = read_file("echo.out");
  EXPECT_EQ(echo.find("GENERATED INTERNALLY"), std::string::npos);
  EXPECT_EQ(echo.find("Infinity"), std::string::npos);
  EXPECT_EQ(echo.find("NaN"), std::string::npos);
}

// ---------------------------------------------------------------- the folder a run leaves

// An input refused while it is read or prepared leaves every file of the
// folder as an earlier run left it: no report of the refused run, no mix of
// two runs. The example is run once; then its input is spoiled, or the
// list's input and echo lines are swapped (the input line then names the
// earlier echo, which is refused, and the echo line the model, which must
// survive), or the model is one the preparation refuses.
TEST_F(Klova, RefusedInputLeavesEveryFileAsItWas) {
  struct Case {
    const char* why;
    int status;
    std::string piece;  // of stderr
    void (*spoil)();
  };
  const Case cases[] = {
      {"line 8 of the input unreadable", 90, "klova: INPUT DATA REFUSED: plane-soft-clay.inp, line 8",
       [] {
         edit_lines("m/plane-soft-clay.inp", [](std::vector<std::string>& l) {
           ASSERT_GT(l.size(), 8u);
           l[7] = "x y z";
         });
       }},
      {"input and echo lines swapped", 90, "klova: INPUT DATA REFUSED: plane-soft-clay.echo, line 5",
       [] {
         edit_lines("m/Names.dat", [](std::vector<std::string>& l) {
           ASSERT_EQ(l.size(), 28u);
           std::swap(l[4], l[5]);
         });
       }},
      {"soil profile far above the pile heads", 90, "node spacings below the top of the soil profile", [] {
         edit_lines("m/plane-soft-clay.inp", [](std::vector<std::string>& l) {
           const auto soil = std::find(l.begin(), l.end(), "SOIL LAYERS");
           ASSERT_NE(soil, l.end());
           ASSERT_LT(soil + 3, l.end());
           const std::string top = *(soil + 3);
           *(soil + 3) = "-1e30 " + top.substr(top.find(' ') + 1);
         });
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove_all("m");
    copy_example("plane-soft-clay", "m");
    ASSERT_EQ(run({"m"}).status, 0);
    const std::string progress = read_lines("m/Names.dat").at(12);
    ASSERT_TRUE(exists("m/" + progress));
    c.spoil();
    const auto before = folder_files("m", progress);
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.piece), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    const auto after = folder_files("m", progress);
    EXPECT_TRUE(after == before) << "a file of the folder changed";
    for (const auto& [name, text] : before)
      if (after.count(name) == 0 || after.at(name) != text) ADD_FAILURE() << name << " changed";
  }
}

// A blank line where the name of a file the run opens belongs is refused
// (91, naming the line and the file) before any file changes: after a
// complete run of a model with stiffness estimation, whose scratch files
// are opened only by the analysis, every file of the folder stays as it was.
// So is a blank stop-flag line, which would leave Ctrl-C nothing to write.
TEST_F(Klova, BlankFileLineIsRefusedBeforeAnyFileChanges) {
  struct Case {
    int line;
    const char* text;  // the blank line
    const char* role;
  };
  const Case cases[] = {
      {15, "", "estimation point scratch"},
      {17, "   ", "result scratch"},
      {18, "", "stop-flag file"},
      {20, "", "equivalent-stiffness log"},
  };
  copy_example("plane-estimation", "m");
  ASSERT_EQ(run({"m"}).status, 0);
  const std::vector<std::string> names = read_lines("m/Names.dat");
  ASSERT_EQ(names.size(), 28u);
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    const Outcome o = run_refused_line("m", names, c.line, c.text);
    EXPECT_NE(o.err.find("klova: RUN FILE ERROR: Names.dat, line " + std::to_string(c.line) +
                         ": expected the name of the " + c.role + ", found 'a blank line'\n"),
              std::string::npos)
        << o.err;
  }
}

// Two plane rows in one place (the same X, Y and ALPHA): a line of one pile
// kind beside a line of another (row 2 on a second, shorter property) is a
// model the plane analysis counts row by row, and runs. A copy of a row
// (the same property too) is refused, and so is any pair in one place when
// the factors for closely spaced piles are estimated from the positions
// (KREDFAC 1, and 3 with its movements line): two piles at one position
// would make each other's factor 0. A battered pair (one head, two angles)
// runs, and is refused with those factors estimated, naming both rows' lines.
TEST_F(Klova, PlaneRowsInOnePlaceAreRefusedOnlyWhereTheyCannotHold) {
  const std::string plain = model_text(Model{});
  const std::string props = "PILE PROPERTIES\n1\n1 1\n20 40.0 1\n0.0 40.0 1\n";
  const std::string two_props =
      "PILE PROPERTIES\n2\n1 1\n20 40.0 1\n0.0 40.0 1\n2 1\n20 30.0 1\n0.0 30.0 1\n";
  const std::string row2 = "2 2 1 0 0 0 1\n0.0 3.0 1.0 1.0 1.0\n0.0 8.000000 0.0 0.0";
  const std::string mixed = replaced(replaced(plain, props, two_props), row2,
                                     "2 2 2 0 0 0 1\n0.0 3.0 1.0 1.0 1.0\n0.0 4.000000 0.0 0.0");
  const std::string copied =
      replaced(plain, row2, "2 2 1 0 0 0 1\n0.0 3.0 1.0 1.0 1.0\n0.0 4.000000 0.0 0.0");
  // KREDFAC is item 8 of the control line; 3 adds the movements line after it.
  const std::string control = "CONTROL LINE\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n";
  const std::string kred1 =
      replaced(mixed, control, "CONTROL LINE\n1 2 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n");
  const std::string kred3 =
      replaced(mixed, control, "CONTROL LINE\n1 2 0 0 0 0 0 3 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n1.0 0.0\n");
  const auto row1_line = [](const std::string& text) {
    return std::to_string(line_of(text, "0.0 4.000000 0.0 0.0"));
  };
  const auto estimated = [&](const std::string& text, const char* kredfac) {
    return "row 2: expected a head (X, Y) or batter angle (ALPHA) other than those of row 1 (line " +
           row1_line(text) +
           ") when the factors for closely spaced piles are estimated (KREDFAC = " + kredfac +
           "): piles in one place would make each other's factor 0, found '0, 4, 0'";
  };
  // A battered pair: row 2 on row 1's head (X 0, Y 4) and property, at
  // ALPHA 10. The reader takes it; the estimate of the factors measures the
  // spacing at the heads, so it refuses the pair when the model is prepared,
  // naming both rows' lines.
  const std::string battered = replaced(plain, row2, "2 2 1 0 0 0 1\n0.0 3.0 1.0 1.0 1.0\n0.0 4.000000 10.0 0.0");
  const std::string battered1 =
      replaced(battered, control, "CONTROL LINE\n1 2 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n");
  const std::string battered3 =
      replaced(battered, control, "CONTROL LINE\n1 2 0 0 0 0 0 3 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n1.0 0.0\n");
  const auto battered_refused = [](const std::string& text) {
    const std::string l1 = std::to_string(line_of(text, "0.0 4.000000 0.0 0.0"));
    const std::string l2 = std::to_string(line_of(text, "0.0 4.000000 10.0 0.0"));
    return "klova: INPUT DATA REFUSED: model.inp, line " + l2 +
           ": section 7 (arrangement of pile groups), row 2: expected piles at distinct head positions for the "
           "reduction factors of closely-spaced piles (KREDFAC 1 or 3; two piles at one position would get a "
           "p-multiplier of 0), found 'the piles of rows 1 (line " +
           l1 + ") and 2 (line " + l2 + ") at one head position'";
  };
  struct Case {
    const char* name;
    std::string text;
    int status;
    std::string message;  // a piece of stderr; "" for a run that completes
  };
  const std::vector<Case> cases = {
      {"a mixed line", mixed, 0, ""},
      {"a copied row", copied, 90,
       "row 2: expected a head (X, Y), batter angle (ALPHA) or pile property other than those of row 1 "
       "(line " +
           row1_line(copied) +
           "): a copy of a row of piles cannot stand in its place, found '0, 4, 0, property 1'"},
      {"a mixed line, factors estimated in the direction of the cap movement", kred1, 90,
       estimated(kred1, "1")},
      {"a mixed line, factors estimated in the defined movements", kred3, 90, estimated(kred3, "3")},
      {"a battered pair", battered, 0, ""},
      {"a battered pair, factors estimated in the direction of the cap movement", battered1, 90,
       battered_refused(battered1)},
      {"a battered pair, factors estimated in the defined movements", battered3, 90,
       battered_refused(battered3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("model.inp", c.text);
    const Outcome o = run();
    EXPECT_EQ(o.status, c.status) << o.out << o.err;
    if (c.message.empty()) {
      EXPECT_EQ(lines_of(o.out).at(0), "     ANALYSIS COMPLETED") << o.err;
      EXPECT_NE(read_file("results.out").find("     LOAD CASE :     1\n"), std::string::npos);
    } else {
      EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
  }
}

// A run that stops after its reports were opened says so in its status
// file, and no report of an earlier run remains as if it were this run's:
// the plot data and trace of an earlier run are gone after a rerun that is
// stopped in its first cases (Ctrl-C).
TEST_F(Klova, StoppedRunRecordsTheStopAndKeepsNoEarlierReport) {
  Model m;
  write_file("model.inp", model_text(m));
  ASSERT_EQ(run().status, 0);
  write_file("plot.out", "PLOT DATA OF AN EARLIER RUN\n");
  write_file("trace.out", "TRACE OF AN EARLIER RUN\n");
  const pid_t pid = start_long_run();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  const Outcome o = finish(pid);
  EXPECT_EQ(o.status, 4) << o.err;
  const std::vector<std::string> stat = read_lines("status.out");
  ASSERT_FALSE(stat.empty());
  EXPECT_EQ(stat.back(), "RUN ENDED WITH CODE     4: ANALYSIS STOPPED BY USER");
  EXPECT_EQ(read_file("plot.out").find("EARLIER"), std::string::npos);
  EXPECT_EQ(read_file("trace.out").find("EARLIER"), std::string::npos);
}

// Whether a solve stopped short is the engine's own record, not a reading
// of the status file: with the status file sent to /dev/null, the case that
// carries only a part of its load still makes klova list it and exit 5.
TEST_F(Klova, ShortSolveExitsFiveWithTheStatusFileDiscarded) {
  write_file("model.inp", model_text(short_of_its_load()));
  write_names({{11, "/dev/null"}});
  const Outcome o = run();
  EXPECT_EQ(o.status, 5) << o.out << o.err;
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_GE(out.size(), 2u) << o.out;
  EXPECT_EQ(out[0], "     ANALYSIS COMPLETED");
  const std::string head = "     load case 1 (LATERAL LOAD 1): ";
  const std::string tail = " % of the total load";
  const std::string& last = out.back();
  ASSERT_GT(last.size(), head.size() + tail.size()) << last;
  EXPECT_EQ(last.substr(0, head.size()), head);
  EXPECT_EQ(last.substr(last.size() - tail.size()), tail);
  const double pct = std::stod(last.substr(head.size()));
  EXPECT_GT(pct, 0.0);
  EXPECT_LT(pct, 100.0);
}

// A stop-flag line that names the list itself or another file of the run
// is never written: klova says so, the engine refuses the list (91), and
// the list and the report an earlier run left are unchanged.
TEST_F(Klova, StopFlagLineNamingAnotherFileIsNeverWritten) {
  struct Case {
    std::string name;  // line 18
    std::string said;  // klova's line about it
  };
  const Case cases[] = {
      {"Names.dat", "klova: the stop-flag file Names.dat (line 18 of Names.dat) is Names.dat itself; not written"},
      {"results.out", "klova: the stop-flag file results.out (line 18 of Names.dat) is the file of line 7; not "
                      "written"},
      {"./summary.out",
       "klova: the stop-flag file ./summary.out (line 18 of Names.dat) is the file of line 8; not written"},
      {"curves.dat", "klova: the stop-flag file curves.dat (line 18 of Names.dat) is the file of line 24; not "
                     "written"},
  };
  write_file("model.inp", model_text(Model{}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_names();
    ASSERT_EQ(run().status, 0);
    write_names({{18, c.name}});
    const auto before = folder_files(".", "progress.txt");
    const Outcome o = run();
    EXPECT_EQ(o.status, 91) << o.err;
    EXPECT_NE(o.err.find(c.said + "\n"), std::string::npos) << o.err;
    EXPECT_TRUE(folder_files(".", "progress.txt") == before) << "a file changed";
  }
}

// A plate file the run could not write refuses the run with 91 naming it
// before any report changes (the results report is never replaced by a
// partial one first): the plate listing, the file list and the element
// scratch, each made a directory (a read-only file too, where permissions
// bind this user).
TEST_F(Klova, UnwritablePlateFileRefusesTheRunBeforeAnyReportChanges) {
  struct Case {
    std::string file;  // in m/
    std::string piece;
  };
  const Case cases[] = {
      {"space-plate-cap_plate.lst", "space-plate-cap_plate.lst: plate listing is a directory"},
      {"space-plate-cap_plate.trc", "space-plate-cap_plate.trc: plate trace is a directory"},
      {"gslab.dat", "gslab.dat: plate file list is a directory"},
      {"fort3", "fort3: plate element scratch file is a directory"},
  };
  copy_example("space-plate-cap", "m");
  ASSERT_EQ(run({"m"}).status, 0);  // plate mode 2: the deck
  make_plate("m/space-plate-cap.inp", '1');
  const std::string progress = read_lines("m/Names.dat").at(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (bool dir : {true, false}) {
      if (!dir && ::geteuid() == 0) continue;  // permissions do not bind a superuser
      ASSERT_EQ(run({"m"}).status, 0);
      const std::string path = "m/" + c.file;
      if (dir) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
      } else {
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
      }
      const auto before = folder_files("m", progress);
      const Outcome o = run({"m"});
      EXPECT_EQ(o.status, 91) << o.err;
      EXPECT_NE(o.err.find(dir ? c.piece : c.file + ": plate"), std::string::npos) << o.err;
      EXPECT_TRUE(folder_files("m", progress) == before) << "a file changed";
      if (dir)
        std::filesystem::remove(path);
      else
        ::chmod(path.c_str(), 0644);
    }
  }
}

// Runs `klova` as the user nobody in a forked child (the test runs as root):
// its exit status, or -1 when it could not be started that way.
int run_as_nobody(const std::string& dir) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int out = ::open("nobody.stderr", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out >= 0) ::dup2(out, 2);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(120);
    ::execl(KLOVA_BIN, KLOVA_BIN, dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(121);
  }
  int ws = 0;
  if (::waitpid(pid, &ws, 0) != pid || !WIFEXITED(ws)) return -1;
  return WEXITSTATUS(ws);
}

// The folder lock holds against another user: a lock file this user can
// only read (another user's 0644 file) is locked all the same, so a second
// run by another user while the first holds it is refused with 91 (it used
// to lock the list instead, a different file, and share the folder).
TEST_F(Klova, LockFileAnotherUserCannotWriteStillRefusesTheSecondRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run klova as another user";
  write_file("model.inp", model_text(Model{}));
  ASSERT_EQ(::chmod(".", 0777), 0);
  const int fd = ::open("Names.dat.lock", O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::fchmod(fd, 0644), 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // the first run's hold
  const int status = run_as_nobody(".");
  ::close(fd);
  if (status == 120 || status == 121 || status < 0)
    GTEST_SKIP() << "klova cannot be started as the user nobody here (" << status << ")";
  EXPECT_EQ(status, 91) << read_file("nobody.stderr");
  EXPECT_NE(read_file("nobody.stderr").find("another run holds this folder"), std::string::npos)
      << read_file("nobody.stderr");
  EXPECT_FALSE(exists("runtime.log"));
}

// A layer whose friction angle or strength falls to zero at its bottom once
// stopped the analysis at the node that met the zero (codes 28, 30, 21);
// the zero is visible in the input, so the run is refused when it is read:
// the message names the layer, its row and line and the item, and the
// earlier run's files stay as they were.
TEST_F(Klova, ZeroStrengthOrFrictionAngleOfALayerIsRefusedWhenRead) {
  struct Case {
    const char* why;
    std::string soil;  // layer 1: code and rows
    std::string item;  // the refused item and the criterion's rule
  };
  const Case cases[] = {
      {"silt without friction angle",
       "7\n0.0 40.0\n2 9\n50.0 300.0 30.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n",
       "item 3 (friction angle): expected a value above 0: silt (soil code 7)"},
      {"API sand without friction angle",
       "8\n0.0 40.0\n2 9\n60.0 0.0 35.0 0.0 0.0 0.0 0.0 0.0 0.0\n60.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n",
       "item 3 (friction angle): expected a value above 0: API sand (soil code 8)"},
      {"weak rock without strength",
       "9\n0.0 40.0\n2 9\n80.0 1000.0 0.0 0.0 100000.0 0.0005 50.0 0.0 0.0\n"
       "80.0 0.0 0.0 0.0 100000.0 0.0005 50.0 0.0 0.0\n",
       "item 2 (uniaxial compressive strength): expected a value above 0: weak rock (soil code 9)"},
  };
  write_file("model.inp", model_text(Model{}));
  ASSERT_EQ(run().status, 0);
  const std::string progress = read_lines("Names.dat").at(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Model m;
    m.soil = "1\n1 " + c.soil;
    const std::string text = model_text(m);
    // The line of the layer's second row: the last line of the soil section.
    const std::size_t at = text.find("AXIAL-CURVE GENERATION LIST");
    ASSERT_NE(at, std::string::npos);
    const long line = std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    const auto before = folder_files(".", progress);
    write_file("model.inp", text);
    const Outcome o = run();
    EXPECT_EQ(o.status, 90) << o.err;
    EXPECT_NE(o.err.find("klova: INPUT DATA REFUSED: model.inp, line " + std::to_string(line) +
                         ": section 10 (soil layers), layer 1, row 2, group 10.5 " + c.item),
              std::string::npos)
        << o.err;
    auto after = folder_files(".", progress);
    after["model.inp"] = before.at("model.inp");
    EXPECT_TRUE(after == before) << "a file of the folder changed";
    write_file("model.inp", model_text(Model{}));
  }
}

// A pile whose nodes reach below the deepest layer is refused when the
// input is read; a model with no soil layer at all is left to the analysis,
// which stops it with code 13 (a user axial curve, so that no axial lookup
// in the soil stops first): the message names the pile group and says the
// profile has no layer, on stderr and in the runtime log.
TEST_F(Klova, PileBelowTheDeepestLayerNamesItsNode) {
  Model m;
  m.user_axial = true;
  m.soil = "0\n";
  write_file("model.inp", model_text(m));
  const Outcome o = run();
  EXPECT_EQ(o.status, 13) << o.err;
  const std::string place = "PILE GROUP 1: THE SOIL PROFILE HAS NO LAYER";
  EXPECT_NE(o.err.find("klova: PILE LENGTH EXTENDS BELOW THE BOTTOM OF THE DEEPEST LAYER, NODE2D: " + place + "\n"),
            std::string::npos)
      << o.err;
  const std::vector<std::string> log = read_lines("runtime.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "     " + place), log.end());
}

// A pile tip in clay without cohesion or tip resistance has no capacity, and
// the generated axial curve stops the run with code 33: the message names
// the pile group, the tip's soil layer with its input line and the tip's
// depth (head at X 0, 40 ft long), on stderr and in the runtime log, as the
// other run-time stops of a pile do.
TEST_F(Klova, TipWithoutCohesionNamesItsPileAndDepth) {
  Model m;
  m.soil =
      "2\n1 1\n0.0 30.0\n2 9\n"
      "50.0 300.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 600.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n"
      "2 1\n30.0 60.0\n2 9\n"
      "55.0 0.0 0.0 0.0 0.0 0.01 0.5 0.0 0.0\n55.0 0.0 0.0 0.0 0.0 0.01 0.5 0.0 0.0\n";
  const std::string text = model_text(m);
  write_file("model.inp", text);
  const Outcome o = run();
  EXPECT_EQ(o.status, 33) << o.out << o.err;
  const std::string place = "SOIL LAYER 2 (model.inp, LINE " + std::to_string(line_of(text, "2 1\n30.0 60.0")) +
                            "), PILE GROUP 1, TIP AT DEPTH 40.000 FT";
  EXPECT_NE(o.err.find("klova: LS CURVE, COHESION VALUE IS ZERO: " + place + "\n"), std::string::npos) << o.err;
  const std::vector<std::string> log = read_lines("runtime.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "       LS CURVE, COHESION VALUE IS ZERO"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "     " + place), log.end());
}

// ---------------------------------------------------------------- the run folder

// A run refused when its input is read leaves the folder as the documents
// say: in a folder where no run went before it adds the lock file and
// nothing else (no progress or stop-flag file); a stop request left in the
// flag file stays as it was.
TEST_F(Klova, RefusedRunLeavesTheFolderAsTheDocumentsSay) {
  write_file("model.inp", "TITLE ONE\nTITLE TWO\nNOT A SECTION\n");
  const Outcome fresh = run();
  EXPECT_EQ(fresh.status, 90) << fresh.err;
  EXPECT_EQ(entries(), (std::vector<std::string>{"Names.dat", "Names.dat.lock", "klova.stderr",
                                                 "klova.stdout", "model.inp"}));
  write_file("stop.flag", "1\n");
  const Outcome again = run();
  EXPECT_EQ(again.status, 90) << again.err;
  EXPECT_EQ(read_file("stop.flag"), "1\n");
}

// A stop-flag line that names what is not a file (a directory, a device)
// could never carry a stop request: the run is refused at the start with
// 91, naming the line, before any report is written.
TEST_F(Klova, StopFlagThatIsNotAFileIsRefusedAtTheStart) {
  write_file("model.inp", model_text(Model{}));
  struct Case {
    const char* name;
    const char* kind;
  };
  std::filesystem::create_directory("flagdir");
  for (const Case& c : {Case{"flagdir", "a directory"}, Case{"/dev/zero", "a character device"}}) {
    if (!std::filesystem::exists(c.name)) continue;
    SCOPED_TRACE(c.name);
    write_names({{18, c.name}});
    const Outcome o = run();
    EXPECT_EQ(o.status, 91) << o.out << o.err;
    EXPECT_NE(o.err.find(std::string("klova: RUN FILE ERROR: ") + c.name +
                         ": stop-flag file, line 18 of Names.dat is " + c.kind +
                         ": expected a regular file or /dev/null\n"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(exists("runtime.log"));
    EXPECT_FALSE(exists("echo.out"));
  }
}

// A run started with SIGINT ignored (a background job of a shell) keeps it
// ignored: SIGINTs sent while it solves neither stop it nor end it, and it
// completes with 0, the stop flag holding the 0 of the accepted run. So does
// a run started with SIGHUP ignored (nohup) through SIGHUPs.
TEST_F(Klova, RunStartedWithSigintIgnoredCompletesThroughIt) {
  Model m;
  m.rows = 10;
  m.ninc = 40;
  m.ncases = 20;
  write_file("model.inp", model_text(m));
  for (const int sig : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGHUP");
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    std::filesystem::remove("progress.txt");  // the run before's last message
    ASSERT_EQ(::sigaction(sig, &ignore, &before), 0);
    const pid_t pid = start({});
    ::sigaction(sig, &before, nullptr);
    ASSERT_GT(pid, 0);
    const auto limit = Clock::now() + std::chrono::seconds(120);
    while (read_file("progress.txt").find("ITERATION") == std::string::npos && Clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int ws = 0;
    ASSERT_EQ(::waitpid(pid, &ws, WNOHANG), 0) << "the run ended before the signals were sent";
    ASSERT_EQ(::kill(pid, sig), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::kill(pid, sig), 0);
    const Outcome o = finish(pid);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(o.err.find("stopping at the next check"), std::string::npos) << o.err;
    const std::vector<std::string> out = lines_of(o.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "     ANALYSIS COMPLETED");
    EXPECT_EQ(read_file("stop.flag"), "0\n");
  }
}

// The moment-curvature listing is an input: no swap of two adjacent lines
// among the last five of the list (curve data file, cap stiffness points,
// summary scratch, listing, generated axial-curve listing) writes over it.
// Each swap follows a run with the list as shipped and a listing of real
// content; a swap that would put an output on the listing of that run is
// refused (91, naming the line) before any file of the folder changes, the
// others run to completion.
TEST_F(Klova, NoAdjacentSwapOfTheLastLinesWritesOverTheListing) {
  const std::string listing =
      "  MOMENT-CURVATURE CURVES OF CROSS SECTION 1, GENERATED BY THE FRONT END\n"
      "      CURVATURE, 1/IN        MOMENT, LB-IN\n"
      "        0.00000E+00          0.00000E+00\n"
      "        1.00000E-05          4.50000E+06\n";
  struct Case {
    int first;       // lines first and first + 1 swapped
    int status;      // of the run with the swapped list
    int named_line;  // the line the refusal names (0: none)
  };
  for (const Case& c : {Case{24, 0, 0}, Case{25, 0, 0}, Case{26, 91, 26}, Case{27, 91, 28}}) {
    SCOPED_TRACE("lines " + std::to_string(c.first) + " and " + std::to_string(c.first + 1));
    std::filesystem::remove_all("m");
    copy_example("all-options", "m");
    write_file("m/mcurve.lst", listing);
    ASSERT_EQ(run({"m"}).status, 0);
    ASSERT_EQ(read_file("m/mcurve.lst"), listing);
    edit_lines("m/Names.dat", [&](std::vector<std::string>& l) {
      ASSERT_EQ(l.size(), 28u);
      std::swap(l[static_cast<std::size_t>(c.first - 1)], l[static_cast<std::size_t>(c.first)]);
    });
    const std::string progress = read_lines("m/Names.dat").at(12);
    const auto before = folder_files("m", progress);
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, c.status) << o.out << o.err;
    EXPECT_EQ(read_file("m/mcurve.lst"), listing);
    if (c.named_line == 0) continue;
    EXPECT_NE(o.err.find("klova: RUN FILE ERROR: Names.dat, line " + std::to_string(c.named_line) + ": "),
              std::string::npos)
        << o.err;
    EXPECT_NE(
        o.err.find("'mcurve.lst') names the moment-curvature listing (line 27) of the run before in this "
                   "folder"),
        std::string::npos)
        << o.err;
    EXPECT_TRUE(folder_files("m", progress) == before) << "a file of the folder changed";
  }
}

// The lock file keeps what the next run must know: a list line naming it is
// refused (91, naming the line) before any file of the folder changes, the
// lock's kept line included, as a line naming the list is. The lock is
// never followed through a symbolic link: a link refuses the run (91)
// and nothing is created or written where it points.
TEST_F(Klova, ListLineNamingTheLockFileIsRefusedAndChangesNothing) {
  write_file("model.inp", model_text(Model{}));
  ASSERT_EQ(run().status, 0);
  // Another folder's lock file, keeping its listing's name, and a link to it.
  std::filesystem::create_directory("other");
  write_file("other/Names.dat.lock", "mcurve.lst\n");
  std::filesystem::create_symlink("other/Names.dat.lock", "lock-link");
  struct Case {
    int line;
    const char* name;
  };
  for (const Case c : {Case{6, "Names.dat.lock"}, Case{28, "Names.dat.lock"}, Case{8, "other/Names.dat.lock"},
                       Case{9, "lock-link"}}) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " = " + c.name);
    write_names({{c.line, c.name}});
    const auto before = folder_files(".", "");
    const auto other_before = snapshot("other");
    const Outcome o = run();
    EXPECT_EQ(o.status, 91) << o.err;
    EXPECT_NE(o.err.find("klova: RUN FILE ERROR: Names.dat, line " + std::to_string(c.line) + ": "),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("'" + std::string(c.name) + "') names the lock file"), std::string::npos) << o.err;
    EXPECT_TRUE(folder_files(".", "") == before) << "a file of the folder changed";
    EXPECT_TRUE(snapshot("other") == other_before) << "a file of the other folder changed";
  }
  std::filesystem::remove("lock-link");
  std::filesystem::remove_all("other");
  write_names();
  std::filesystem::remove("Names.dat.lock");
  std::filesystem::create_directory("elsewhere");
  write_file("elsewhere/kept", "a file of another folder\n");
  for (const char* target : {"elsewhere/missing", "elsewhere/kept"}) {
    SCOPED_TRACE(target);
    std::filesystem::remove("Names.dat.lock");
    std::filesystem::create_symlink(target, "Names.dat.lock");
    const Outcome o = run();
    EXPECT_EQ(o.status, 91) << o.err;
    EXPECT_NE(o.err.find("the lock file Names.dat.lock is a symbolic link"), std::string::npos) << o.err;
    EXPECT_FALSE(exists("elsewhere/missing"));
    EXPECT_EQ(read_file("elsewhere/kept"), "a file of another folder\n");
  }
}

// No plate file may be a file of the list: in the model mode (2) and in an
// analysis mode (1) a list line naming one is refused (91, naming the plate
// file and the line) before any file of the folder is written or cut, the
// deck byte for byte and the progress file included (line 13 naming the
// deck: the start of the analysis is not announced into it). An analysis
// mode's deck that is a named pipe is refused with the input instead of
// blocking the run in its open.
TEST_F(Klova, PlateFileNamedOnAListLineIsRefusedBeforeAnyFileIsCut) {
  copy_example("space-plate-cap", "m");
  ASSERT_EQ(run({"m"}).status, 0);  // plate mode 2: the deck
  const std::vector<std::string> names = read_lines("m/Names.dat");
  ASSERT_EQ(names.size(), 28u);
  struct Case {
    char mode;
    int line;
    const char* file;
    const char* role;
  };
  const Case cases[] = {
      {'2', 8, "space-plate-cap_plate.dat", "plate model deck"},
      {'2', 12, "space-plate-cap_plate.key", "plate keyword model file"},
      {'1', 8, "space-plate-cap_plate.dat", "plate model deck"},
      {'1', 24, "space-plate-cap_plate.dat", "plate model deck"},
      {'1', 7, "space-plate-cap_plate.lst", "plate listing"},
      {'1', 12, "fort3", "plate element scratch file"},
      {'1', 9, "gslab.dat", "plate file list"},
      {'1', 13, "space-plate-cap_plate.dat", "plate model deck"},
      {'1', 13, "space-plate-cap_plate.lst", "plate listing"},
  };
  char mode = '2';
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mode ") + c.mode + ", line " + std::to_string(c.line) + " = " + c.file);
    if (c.mode != mode) {
      // The analysis mode, once run with the list as shipped: its files are there.
      mode = c.mode;
      edit_lines("m/Names.dat", [&](std::vector<std::string>& l) { l = names; });
      make_plate("m/space-plate-cap.inp", mode);
      ASSERT_EQ(run({"m"}).status, 0);
      ASSERT_TRUE(exists("m/fort3"));
    }
    const Outcome o = run_refused_line("m", names, c.line, c.file);
    EXPECT_NE(o.err.find(std::string(c.role) + " '" + c.file + "' is the file of line " +
                         std::to_string(c.line) + " of Names.dat"),
              std::string::npos)
        << o.err;
  }
  edit_lines("m/Names.dat", [&](std::vector<std::string>& l) { l = names; });
  std::filesystem::remove("m/space-plate-cap_plate.dat");
  ASSERT_EQ(::mkfifo("m/space-plate-cap_plate.dat", 0644), 0);
  const auto before = folder_files("m", names[12]);
  const auto t0 = Clock::now();
  const pid_t pid = start({"m"});
  ASSERT_GT(pid, 0);
  int ws = 0;
  while (::waitpid(pid, &ws, WNOHANG) == 0 && Clock::now() - t0 < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (::kill(pid, 0) == 0) {
    ::kill(pid, SIGKILL);
    ADD_FAILURE() << "the run blocked on the pipe";
  }
  ::waitpid(pid, &ws, 0);
  EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 91);
  EXPECT_NE(read_file("klova.stderr")
                .find("space-plate-cap_plate.dat: plate model deck is a named pipe: expected a regular file"),
            std::string::npos)
      << read_file("klova.stderr");
  EXPECT_TRUE(folder_files("m", names[12]) == before) << "a file of the folder changed";
}

// The listing of the run before is recognised wherever its folder goes:
// after a copy of the folder (cp -r) and after a move (mv), lines 27 and
// 28 swapped are refused (91) with the listing kept, and the refusal says
// how to go on when that file is no longer the listing.
TEST_F(Klova, ListingIsProtectedInACopiedOrMovedFolder) {
  const std::string listing =
      "  MOMENT-CURVATURE CURVES OF CROSS SECTION 1, GENERATED BY THE FRONT END\n"
      "        0.00000E+00          0.00000E+00\n";
  namespace fs = std::filesystem;
  copy_example("all-options", "a");
  write_file("a/mcurve.lst", listing);
  ASSERT_EQ(run({"a"}).status, 0);
  edit_lines("a/Names.dat", [&](std::vector<std::string>& l) {
    ASSERT_EQ(l.size(), 28u);
    std::swap(l[26], l[27]);
  });
  fs::copy("a", "copied", fs::copy_options::recursive);
  fs::rename("a", "moved");
  for (const char* dir : {"copied", "moved"}) {
    SCOPED_TRACE(dir);
    const std::string progress = read_lines(std::string(dir) + "/Names.dat").at(12);
    const auto before = folder_files(dir, progress);
    const Outcome o = run({dir});
    EXPECT_EQ(o.status, 91) << o.err;
    EXPECT_NE(o.err.find("'mcurve.lst') names the moment-curvature listing (line 27) of the run before in "
                         "this folder; remove Names.dat.lock if that file is no longer the listing"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(read_file(std::string(dir) + "/mcurve.lst"), listing);
    EXPECT_TRUE(folder_files(dir, progress) == before) << "a file of the folder changed";
  }
}

// A model that reads no listing keeps none for the next run: with lines 7
// and 27 swapped it runs (its results report goes where the listing was
// named), and the list set right again runs too, as every later run does.
TEST_F(Klova, ListingSlipOfAModelWithoutListingDoesNotBlockTheCorrectedList) {
  write_file("model.inp", model_text(Model{}));
  ASSERT_EQ(run().status, 0);
  write_names({{7, "mcurve.lst"}, {27, "results.out"}});
  const Outcome slip = run();
  EXPECT_EQ(slip.status, 0) << slip.err;
  write_names();
  for (int k = 1; k <= 2; ++k) {
    const Outcome o = run();
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err.find("RUN FILE ERROR"), std::string::npos) << o.err;
  }
}

// Two folders whose lists name one file the run writes in a shared folder
// (the scratch files of lines 15-17, 19, 21 and 26; the summary report and
// the iteration trace): while a run of one goes on, a run of the other ends
// 91 at once, naming the file and the run that holds it, before any file of
// its folder or of the shared folder changes.
TEST_F(Klova, ScratchFileSharedByTwoFoldersIsHeldByOneRun) {
  Model m;
  m.rows = 30;
  m.ninc = 200;
  m.ncases = 30;
  struct Case {
    const char* why;
    std::vector<int> lines;  // named in the shared folder
  };
  const Case cases[] = {{"summary report and iteration trace", {8, 22}},
                        {"scratch files", {15, 16, 17, 19, 21, 26}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (const char* dir : {"a", "b", "shared"}) std::filesystem::remove_all(dir);
    std::filesystem::create_directory("shared");
    for (const char* dir : {"a", "b"}) {
      std::filesystem::create_directory(dir);
      auto names = test::standard_names();
      for (const int line : c.lines) names[line] = "../shared/" + names[line];
      std::string text;
      for (int k = 1; k <= 28; ++k) text += names[k] + "\n";
      write_file(std::string(dir) + "/Names.dat", text);
    }
    // The first folder runs long; the second, a small model, has run alone
    // before: its reports and lock file are there.
    write_file("a/model.inp", model_text(m));
    write_file("b/model.inp", model_text(Model{}));
    ASSERT_EQ(run({"b"}).status, 0);
    const pid_t first = start({"a"});
    ASSERT_GT(first, 0);
    const auto limit = Clock::now() + std::chrono::seconds(120);
    while (read_file("a/progress.txt").find("ITERATION") == std::string::npos && Clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(read_file("a/progress.txt").find("ITERATION"), std::string::npos) << "the first run did not start";
    ASSERT_EQ(::kill(first, SIGSTOP), 0);
    const auto b_before = snapshot("b");
    const auto shared_before = snapshot("shared");
    const Outcome second = finish(start({"b"}, "2"), "2");
    EXPECT_EQ(second.status, 91) << second.err;
    EXPECT_NE(second.err.find("klova: RUN FILE ERROR: ../shared/"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("is held by another run (process " + std::to_string(first) + " in " +
                              std::filesystem::current_path().string() + "/a)"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_TRUE(snapshot("b") == b_before) << "a file of the second folder changed";
    EXPECT_TRUE(snapshot("shared") == shared_before) << "a shared file changed";
    ASSERT_EQ(::kill(first, SIGCONT), 0);
    ASSERT_EQ(::kill(first, SIGINT), 0);
    EXPECT_EQ(finish(first).status, 4);
  }

  // Alone, a run holds its scratch files all the same, but leaves none that
  // its model does not use (this one has no estimation): the folder holds
  // what it held before the files were held.
  std::filesystem::remove_all("shared");
  std::filesystem::create_directory("shared");
  const Outcome alone = run({"b"});
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_TRUE(exists("shared/summary.scr"));
  EXPECT_FALSE(exists("shared/cappts.scr"));
  EXPECT_FALSE(exists("shared/push.scr"));
}

// The equivalent-depth switches of the control line are taken as the soil
// criteria read them (KEQDEPTH non-zero: equivalent depths below the first
// layer; KEQDSAME 1: a layer of the same soil code as the one above keeps
// its true depth): the largest and smallest 32-bit values run as the value
// they mean, with the same reports. In this profile (two soft clays) the
// equivalent depth changes the results, so the comparisons are not empty,
// and KEQDSAME 1 gives the second layer its true depth again.
TEST_F(Klova, EquivalentDepthSwitchesOfAnyValueRunAsWhatTheyMean) {
  Model m;
  m.soil = "2\n1 1\n0.0 8.0\n2 9\n50.0 200.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 200.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n"
           "2 1\n8.0 60.0\n2 9\n60.0 1500.0 0.0 0.0 0.0 0.005 0.5 0.0 0.0\n60.0 1500.0 0.0 0.0 0.0 0.005 0.5 0.0 0.0\n";
  // The reports of a run with control items 16 and 17 set as given.
  const auto reports = [&](const std::string& keqdepth, const std::string& keqdsame) {
    std::vector<std::string> lines;
    std::istringstream in(model_text(m));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const auto control = std::find(lines.begin(), lines.end(), "CONTROL LINE");
    EXPECT_NE(control, lines.end());
    std::istringstream items(*(control + 1));
    std::vector<std::string> v;
    for (std::string x; items >> x;) v.push_back(x);
    EXPECT_EQ(v.size(), 24u);
    v.at(15) = keqdepth;
    v.at(16) = keqdsame;
    std::string line, text;
    for (const std::string& x : v) line += (line.empty() ? "" : " ") + x;
    *(control + 1) = line;
    for (const std::string& l : lines) text += l + "\n";
    write_file("model.inp", text);
    const Outcome o = run();
    EXPECT_EQ(o.status, 0) << o.err;
    return comparable_reports(".");
  };
  const auto true_depths = reports("0", "0");
  const auto equivalent = reports("1", "0");
  EXPECT_TRUE(equivalent != true_depths);
  struct Case {
    const char* keqdepth;
    const char* keqdsame;
    const std::map<std::string, std::string>* as;
  };
  const Case cases[] = {{"1", "2147483647", &equivalent},
                        {"-2147483648", "-2147483648", &equivalent},
                        {"2147483647", "1", &true_depths}};  // both layers soft clay
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("KEQDEPTH ") + c.keqdepth + ", KEQDSAME " + c.keqdsame);
    const auto got = reports(c.keqdepth, c.keqdsame);
    for (const auto& [name, text] : *c.as) EXPECT_TRUE(got.at(name) == text) << name << " differs";
  }
}

// The stop flag is cleared once the input is accepted, whatever follows: a
// model whose preparation ends the run (a clay layer without cohesion at the
// pile tips, code 33) leaves 0 there, not an earlier run's request.
TEST_F(Klova, StopFlagIsClearedForAnAcceptedInputThatEndsInPreparation) {
  Model m;
  m.soil = "1\n1 1\n0.0 60.0\n2 9\n50.0 0.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n50.0 0.0 0.0 0.0 0.0 0.02 0.5 0.0 0.0\n";
  write_file("model.inp", model_text(m));
  write_file("stop.flag", "1\n");
  const Outcome o = run();
  EXPECT_EQ(o.status, 33) << o.out << o.err;
  EXPECT_EQ(read_file("stop.flag"), "0\n");
}

// ---------------------------------------------------------------- plate mode 2: the solves that write a deck

// Only a solve that runs writes a deck: a load case or a combination that is
// not analysed (LCSKIP, CBSKIP 1) has solve controls no deck receives, and
// plate mode 2 does not refuse them. The example with a copy of its case put
// first, skipped, with a first and smallest step of 5E-5 (more than the
// deck's 10,000 steps) or an iteration limit of ten digits, or with a
// skipped combination of its case stepped by 5E-5: plate mode 2 ends 0 and
// the deck's time line is the analysed case's, (4F10.4,I10,E13.5) of DT 1,
// TINI 0, TEND 1, DTMIN 0.01, 100 iterations and the tolerance 1E-6; mode 1
// analyses the deck to the full load once, and the head forces, taken at
// the heads as the deck holds them, balance the case's load (FX 2000 kN,
// FY 300 kN, MX 50 kN-m) to 1E-5 of it. The same combination analysed is
// still refused (90) on its own line, naming the item and the bound.
TEST_F(Klova, PlateModeTwoChecksOnlyTheSolveControlsOfSolvesThatRun) {
  struct Case {
    const char* name;
    const char* steps;        // group 3.4 of the skipped copy of the case ("" no copy)
    const char* iterations;   // its group 3.3
    const char* combination;  // group 4.7 of a combination stepped by 5E-5 ("" none)
    int status;               // of plate mode 2
    const char* refusal;      // a piece of the refusal, status 90
  };
  const Case cases[] = {
      {"a skipped case stepped by 5E-5", "1.0E-6 1.0E-6 5E-5 5E-5", "0 0 0 1 1 100 100", "", 0, ""},
      {"a skipped case of 1,000,000,000 iterations", "1.0E-6 1.0E-6 1.0 0.01", "0 0 0 1 1 1000000000 100", "",
       0, ""},
      {"a skipped combination stepped by 5E-5", "", "", "1 1 0 0.0 0.0 0 1 0", 0, ""},
      {"the combination analysed", "", "", "1 1 0 0.0 0.0 0 0 0", 90,
       "space-plate-cap.inp, line 27: section 4 (load combinations), load combination 1, group 4.4 item 3 "
       "(CBDLFAC): expected at least 0.0001 in plate mode 2 (IPLATE = 2), whose plate model deck steps from 0 "
       "to the full load 1 in at most 10000 steps of it, found '5e-05'"},
  };
  const std::vector<std::array<double, 2>> heads = {{1.2, 1.2}, {-1.2, 1.2}, {-1.2, -1.2}, {1.2, -1.2}};
  const std::array<double, 6> load = {2000.0, 300.0, 0.0, 50.0, 0.0, 0.0};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = "m" + std::to_string(++n), inp = dir + "/space-plate-cap.inp";
    copy_example("space-plate-cap", dir);
    edit_lines(inp, [&](std::vector<std::string>& l) {
      ASSERT_EQ(l.at(7), "LOAD CASES");
      ASSERT_EQ(l.at(23), "LOAD COMBINATIONS");
      if (*c.combination != '\0')
        l.at(24) = "1 0 0 0 0\n0 0 0 1 1 100 100\n1.0E-6 1.0E-6 5E-5 5E-5\nCASE 1 ALONE\n1.0 1.0 1\n" +
                   std::string(c.combination) +
                   "\n0\n1 1 1 1 0 0 0 0 1 1 0 1 1 0 1 1 0 1 0 0 0 0 0 1 1\n1\n1 1.0";
      if (*c.steps != '\0') {
        std::vector<std::string> copy(l.begin() + 9, l.begin() + 23);  // the case, groups 3.3 to 3.21
        copy.at(0) = c.iterations;
        copy.at(1) = c.steps;
        copy.at(4) = "1 1 1.0 0 0.0 0.0 0 1 0 0 0";  // group 3.7, LCSKIP 1
        l.insert(l.begin() + 9, copy.begin(), copy.end());
        l.at(8) = "2 0 0 1 0";
      }
    });
    const Outcome two = run({dir});
    EXPECT_EQ(two.status, c.status) << two.out << two.err;
    if (c.status != 0) {
      EXPECT_NE(two.err.find(c.refusal), std::string::npos) << two.err;
      continue;
    }
    if (two.status != 0) continue;
    const std::vector<std::string> deck = read_lines(dir + "/space-plate-cap_plate.dat");
    ASSERT_GT(deck.size(), 2u);
    EXPECT_EQ(deck[2], "    1.0000    0.0000    1.0000    0.0100       100  0.10000E-05");
    make_plate(inp, '1');
    const Outcome one = run({dir});
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    EXPECT_EQ(count_of(read_lines(dir + "/space-plate-cap.stat"), "    1 ANALYSIS COMPLETED"), 1u);
    const std::array<double, 6> R = head_resultant(read_lines(dir + "/space-plate-cap_plate.lst"), deck_heads(deck));
    for (std::size_t j = 0; j < 6; ++j)
      EXPECT_NEAR(R[j], load[j], 1e-5 * 2000.0 * (j < 3 ? 1.0 : std::hypot(1.2, 1.2))) << "component " << j + 1;
  }
}

// ---------------------------------------------------------------- rigidities whose square overflows

// Sets item `item` (1-based, blank-separated) of line `line` of `file`.
void set_line_item(const std::string& file, int line, int item, const std::string& value) {
  edit_lines(file, [&](std::vector<std::string>& l) {
    ASSERT_GE(l.size(), static_cast<std::size_t>(line));
    std::istringstream fields(l[static_cast<std::size_t>(line - 1)]);
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
    ASSERT_GE(f.size(), static_cast<std::size_t>(item));
    f[static_cast<std::size_t>(item - 1)] = value;
    std::string joined;
    for (const std::string& x : f) joined += (joined.empty() ? "" : " ") + x;
    l[static_cast<std::size_t>(line - 1)] = joined;
  });
}

// The lines of `text` without those that differ between two runs of one
// model: the date and time, the folder, the timings and the team sizes.
std::string without_varying_lines(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    bool varies = false;
    for (const char* part :
         {"Date:", "Path to file locations", "Execution Time", "processing :", "Number Processors", " proc.)"})
      varies = varies || line.find(part) != std::string::npos;
    if (!varies) kept += line + "\n";
  }
  return kept;
}

// The analysis squares the bending moments it forms, E I times a curvature
// (resultant moments, bending stresses, moment ratios). A section whose
// E Iz or E Iy (internal units) is above sqrt(1.7977e308) = 1.3408e154,
// so that its square overflows, is refused when read (90, naming file,
// line, group and item) and leaves the folder as it was, an earlier run's
// reports included; Iz 1e308 and 1e300 of the SI example had run to exit 0
// with thousands of "Infinity" fields. The bound is the same in both unit systems' internal
// units: on the SI example (E 2E8 kPa, Iz in mm^4 to m^4) E Iz 1.34e154
// is accepted when read and 1.36e154 is refused; on the US plane example
// (E 29E6 psi, Iz in in^4) 1.334e154 is accepted and 1.363e154 is refused.
// The rows just below the bound check that and nothing more: the input
// passes the reader and the echo is written. What the analysis makes of
// such a rigidity is not judged here: no state of the SI model balances
// its load (heads of about 1E140 kN-m), and its cases, which would iterate
// to their limits for minutes under the sanitizers, are not analysed in
// that row (LCSKIP 1).
TEST_F(Klova, BendingRigidityWhoseSquareOverflowsIsRefusedWhenRead) {
  struct Case {
    const char* example;
    int line, item;     // the section line and its item set
    const char* value;  // the value set there
    int refused_item;   // the item the refusal names, 0: the value is accepted when read
    const char* name;   // its name in the message
    bool after_a_run;   // the example ran complete before the spoiled run
    std::vector<int> skipped = {};  // group 3.7 lines of the cases set not to be analysed (LCSKIP 1)
  };
  const Case cases[] = {
      {"space-batter-si", 71, 3, "1e308", 3, "Iz", true},
      {"space-batter-si", 71, 3, "1e300", 3, "Iz", false},
      {"space-batter-si", 71, 4, "1e200", 4, "Iy", false},
      {"space-batter-si", 71, 9, "1e300", 3, "Iz", false},  // E: E Iz 1.06e297
      {"space-batter-si", 71, 3, "6.8e157", 3, "Iz", false},
      {"space-batter-si", 71, 3, "6.7e157", 0, "", false, {14, 28}},
      {"plane-soft-clay", 74, 3, "1e160", 3, "Iz", false},
      {"plane-soft-clay", 74, 3, "4.7e146", 3, "Iz", false},
      {"plane-soft-clay", 74, 3, "4.6e146", 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + " line " + std::to_string(c.line) + " item " +
                 std::to_string(c.item) + " = " + c.value);
    std::filesystem::remove_all("m");
    copy_example(c.example, "m");
    const std::vector<std::string> names = read_lines("m/Names.dat");
    ASSERT_EQ(names.size(), 28u);
    const std::string input = "m/" + names[4];
    if (c.after_a_run) {
      ASSERT_EQ(run({"m"}).status, 0);
    }
    set_line_item(input, c.line, c.item, c.value);
    for (const int line : c.skipped) set_line_item(input, line, 8, "1");
    const auto before = folder_files("m", names[12]);
    const Outcome o = run({"m"});
    if (c.refused_item > 0) {
      EXPECT_EQ(o.status, 90) << o.err;
      const std::string head = "klova: INPUT DATA REFUSED: " + names[4] + ", line " + std::to_string(c.line) +
                               ": section 9 (cross sections), cross section 1, group 9.5 item " +
                               std::to_string(c.refused_item) + " (" + c.name +
                               "): expected values whose rigidity E " + c.name +
                               " squares to a finite number, as the moments formed from it are squared";
      EXPECT_NE(o.err.find(head), std::string::npos) << o.err;
      auto after = folder_files("m", names[12]);
      if (!c.after_a_run) after.erase("Names.dat.lock");
      EXPECT_TRUE(after == before) << "a file of the folder changed";
      continue;
    }
    EXPECT_NE(o.status, 90) << o.err;
    EXPECT_EQ(o.err.find("INPUT DATA REFUSED"), std::string::npos) << o.err;
    EXPECT_TRUE(exists("m/" + names[5])) << "no input echo: " << o.err;
  }
}

// ---------------------------------------------------------------- where the names lead

// Sets line `line` of `dir`/Names.dat to `name`.
void set_list_line(const std::string& dir, int line, const std::string& name) {
  edit_lines(dir + "/Names.dat", [&](std::vector<std::string>& l) {
    ASSERT_EQ(l.size(), 28u);
    l.at(static_cast<std::size_t>(line - 1)) = name;
  });
}

// The entries of `dir` with their kinds ("f" a regular file, "l -> target"
// a symbolic link, "d" a folder), sorted by name.
std::map<std::string, std::string> entries_of(const std::string& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> m;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink())
      m[name] = "l -> " + fs::read_symlink(e.path()).string();
    else
      m[name] = e.is_directory() ? "d" : "f";
  }
  return m;
}

// A list line that names a symbolic link to a file not made yet runs as
// any other name: the run writes its report through the link, into the file
// the link names (made by the run, the link left as it was), and ends 0;
// the summary report of line 8 and the iteration trace of line 22 alike,
// also through a chain of links and into a folder of the model's.
TEST_F(Klova, LinkToAFileNotMadeYetIsWrittenThrough) {
  namespace fs = std::filesystem;
  copy_example("plane-soft-clay", "plain");
  ASSERT_EQ(run({"plain"}).status, 0);
  struct Case {
    int line;
    std::vector<std::pair<std::string, std::string>> links;  // made in order: name, target
    std::string target;                                      // where the report lands
    std::string plain;                                       // the plain run's file of the line
  };
  const Case cases[] = {
      {8, {{"link.sum", "target.sum"}}, "target.sum", "plane-soft-clay.sum"},
      {22, {{"link.trace", "traces/target.trace"}}, "traces/target.trace", "itertrace.txt"},
      {8, {{"first.sum", "second.sum"}, {"second.sum", "target.sum"}}, "target.sum", "plane-soft-clay.sum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " = " + c.links.front().first);
    fs::remove_all("m");
    copy_example("plane-soft-clay", "m");
    fs::create_directory("m/traces");
    for (const auto& [name, target] : c.links) fs::create_symlink(target, "m/" + name);
    set_list_line("m", c.line, c.links.front().first);
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("     ANALYSIS COMPLETED\n", 0), 0u) << o.out;
    for (const auto& [name, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink("m/" + name)) << name;
      EXPECT_EQ(fs::read_symlink("m/" + name).string(), target);
    }
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status("m/" + c.target))) << c.target;
    const std::vector<std::string> got = read_lines("m/" + c.target);
    const std::vector<std::string> plain = read_lines("plain/" + c.plain);
    ASSERT_FALSE(plain.empty());
    if (c.line == 8) {
      // The summary's closing heading, "(////17X,'*****',5X,'SUMMARY FOR LOAD CASES AND
      // COMBINATIONS ',5X,'*****')", and the plain run's last line.
      EXPECT_NE(std::find(got.begin(), got.end(),
                          std::string(17, ' ') + "*****" + std::string(5, ' ') +
                              "SUMMARY FOR LOAD CASES AND COMBINATIONS " + std::string(5, ' ') + "*****"),
                got.end());
      ASSERT_FALSE(got.empty());
      EXPECT_EQ(got.back(), plain.back());
    } else {
      EXPECT_TRUE(got == plain) << "the trace through the link differs from the plain run's";
    }
  }
}

// A link into a folder that does not exist is refused (91) naming the link,
// where it leads and the true cause, before any file changes; nothing is
// made where it points.
TEST_F(Klova, LinkIntoAMissingFolderIsRefusedNamingWhereItLeads) {
  namespace fs = std::filesystem;
  struct Case {
    int line;
    const char* role;
  };
  for (const Case c : {Case{8, "summary report"}, Case{22, "iteration trace"}}) {
    SCOPED_TRACE(c.role);
    fs::remove_all("m");
    copy_example("plane-soft-clay", "m");
    ASSERT_EQ(run({"m"}).status, 0);  // an earlier run's reports, which must stay
    fs::create_symlink("nodir/target", "m/link.out");
    const auto names = read_lines("m/Names.dat");
    const Outcome o = run_refused_line("m", names, c.line, "link.out");
    EXPECT_EQ(o.err, "klova: RUN FILE ERROR: link.out: " + std::string(c.role) + ", line " +
                         std::to_string(c.line) +
                         " of Names.dat: a symbolic link to 'nodir/target', the file cannot be opened or "
                         "created (No such file or directory): expected a file the run can create\n");
    EXPECT_FALSE(fs::exists("m/nodir"));
    EXPECT_TRUE(fs::is_symlink("m/link.out"));
  }
}

// A line that names, through a symbolic link, the file of another line that
// no run has made yet is refused (91) as two lines naming one file, naming
// both lines, and the refusal leaves no file behind: the folder holds what
// it held, and the lock file.
TEST_F(Klova, LinkToAnotherLinesFileNotMadeYetIsRefusedAsAClash) {
  namespace fs = std::filesystem;
  struct Case {
    int line;
    std::string link, target;  // the link made in the folder, named on `line`
    std::string message;
  };
  const Case cases[] = {
      {7, "echo-link", "plane-soft-clay.echo",
       "klova: RUN FILE ERROR: Names.dat, line 7: results report (line 7, 'echo-link') names the same file as "
       "input echo report (line 6, 'plane-soft-clay.echo'): expected a file of its own for each line\n"},
      {22, "sub/trace-link", "../plane-soft-clay.sum",
       "klova: RUN FILE ERROR: Names.dat, line 22: iteration trace (line 22, 'sub/trace-link') names the same "
       "file as summary report (line 8, 'plane-soft-clay.sum'): expected a file of its own for each line\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    fs::remove_all("m");
    copy_example("plane-soft-clay", "m");
    fs::create_directory("m/sub");
    fs::create_symlink(c.target, "m/" + c.link);
    set_list_line("m", c.line, c.link);
    auto before = entries_of("m");
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 91) << o.err;
    EXPECT_EQ(o.err, c.message);
    EXPECT_EQ(o.out, "");
    before["Names.dat.lock"] = "f";
    EXPECT_TRUE(entries_of("m") == before) << "the refusal left a file";
    EXPECT_EQ(read_file("m/Names.dat.lock"), "");
  }
}

// A progress file or a stop-flag file in a folder that does not exist: the
// run does without it (its progress messages are skipped, the flag is only
// looked for) and completes with 0; the folder is not made.
TEST_F(Klova, ProgressFileOrStopFlagInAMissingFolderRunsWithoutIt) {
  namespace fs = std::filesystem;
  for (const int line : {13, 18}) {
    SCOPED_TRACE("line " + std::to_string(line));
    fs::remove_all("m");
    copy_example("plane-soft-clay", "m");
    set_list_line("m", line, "logs/" + std::string(line == 13 ? "progress.txt" : "stop.flag"));
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("     ANALYSIS COMPLETED\n", 0), 0u) << o.out;
    EXPECT_EQ(o.err.find("RUN FILE ERROR"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists("m/logs"));
    EXPECT_TRUE(fs::exists("m/plane-soft-clay.sum"));
  }
}

// Every file a run creates (its reports, listings, scratch files, progress
// and stop-flag files, the lock file, the plate files of plate mode 2) gets
// the permissions the umask leaves of 0666: a folder shared by a group
// (umask 002) gets files the group may write.
TEST_F(Klova, FilesARunCreatesTakeThePermissionsTheUmaskLeaves) {
  namespace fs = std::filesystem;
  struct Case {
    const char* example;
    mode_t mask;
  };
  const Case cases[] = {{"plane-soft-clay", 002}, {"plane-soft-clay", 022}, {"plane-soft-clay", 077},
                        {"space-plate-cap", 002}};
  const auto octal = [](unsigned mode) {
    std::ostringstream s;
    s << "0" << std::oct << mode;
    return s.str();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + ", umask " + octal(c.mask));
    fs::remove_all("m");
    copy_example(c.example, "m");
    const std::set<std::string> inputs{"Names.dat", std::string(c.example) + ".inp"};
    const mode_t was = ::umask(c.mask);
    const Outcome o = run({"m"});
    ::umask(was);
    EXPECT_EQ(o.status, 0) << o.err;
    int made = 0;
    for (const auto& e : fs::directory_iterator("m")) {
      const std::string name = e.path().filename().string();
      if (inputs.count(name) != 0) continue;
      struct stat st {};
      ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
      EXPECT_EQ(octal(st.st_mode & 0777), octal(0666 & ~c.mask)) << name;
      ++made;
    }
    EXPECT_GE(made, 20) << "the run made fewer files than its list names";
    // The example writes its plate model (plate mode 2).
    if (std::string(c.example) == "space-plate-cap") {
      EXPECT_TRUE(fs::exists("m/gslab.dat"));
    }
  }
}

// ---------------------------------------------------------------- stop lines

// The unit of the last of three significant digits that E10.3 prints for v
// (> 0), times 10: a value printed 0.349E-05 has the unit 1E-5.
double e_format_unit(const double v) {
  return std::pow(10.0, std::floor(std::log10(v)) + 1.0);
}

// The last iteration lines of the runtime log before line `at`: IncDsp,
// TotDsp, IncRot and TotRot of the last displacement and rotation lines.
std::array<double, 4> last_increments(const std::vector<std::string>& log, std::size_t at) {
  std::array<double, 4> v = {-1.0, -1.0, -1.0, -1.0};
  const auto item = [](const std::string& l, const std::string& name) {
    return std::stod(l.substr(l.find(name) + name.size(), 14));
  };
  while (at-- > 0 && (v[0] < 0.0 || v[2] < 0.0)) {
    const std::string& l = log[at];
    if (v[0] < 0.0 && l.find("- ErrDsp") != std::string::npos) v[0] = item(l, "IncDsp"), v[1] = item(l, "TotDsp");
    if (v[2] < 0.0 && l.find("- ErrRot") != std::string::npos) v[2] = item(l, "IncRot"), v[3] = item(l, "TotRot");
  }
  return v;
}

// Two rigid caps whose steps stall in a cycle that the piles converged a
// hundred times tighter keep (LCTOLLLP 1E-5 in, then 1E-7 in), each
// trimmed to stop soon (an iteration limit of 30, where the cycle has long
// settled, and LCDLFMIN 0.25):
// - the plane estimation example with its cap loads at a thousandth and
//   LCTOLCAP 0, the pushover case not analysed, no combination, the
//   estimation levels 0.25 and 0.125: component 2 converges no step at
//   either level;
// - the plane soft clay example with one case of 0.05 lb/in along every
//   row and no cap load, LCTOLCAP 1E-11: it stops at 75 %.
// Each solve's line is followed by its own stop lines: the tolerances
// tried, what the last attempt measured, and the tolerance at which the
// stall persisted; no line names a cause (with LCTOLLLP 1E-10 both run to
// the full load). The cycle measured is the last attempt's: its last
// increment as the runtime log prints it (the rotation times the rows'
// lever, 54 in), and so is the displacement where no step converged (the
// step sum).
TEST_F(Klova, StopLinesSayWhatWasTriedAndMeasuredAndNameNoCause) {
  struct Case {
    const char* why;
    const char* example;
    std::function<void(std::vector<std::string>&)> edit;
    std::vector<std::string> solves;  // klova's line of each short solve ("" : any fraction)
    bool from_rest;                   // no step converged: the displacement is the step sum
  };
  const auto estimation = [](std::vector<std::string>& l) {
    const auto name = std::find(l.begin(), l.end(), "CAP STIFFNESS BY LOAD LEVELS, NO MOMENT AT THE CAP");
    ASSERT_NE(name, l.end());
    ASSERT_EQ(*(name - 2), "0 0 0 1 1 100 100");
    *(name - 2) = "0 0 0 1 1 30 100";
    ASSERT_EQ(*(name - 1), "1.0E-5 1.0E-5 1.0 0.01");
    *(name - 1) = "0.0 1.0E-5 1.0 0.25";
    const auto load = std::find(name, l.end(), "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
    ASSERT_NE(load, l.end());
    *load = "200.0 20.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    const auto levels = std::find(load, l.end(), "0.25");
    ASSERT_TRUE(levels != l.end() && *(levels - 1) == "3" && *(levels + 1) == "0.5" && *(levels + 2) == "1.0");
    *(levels - 1) = "2";
    *(levels + 1) = "0.125";
    l.erase(levels + 2);
    skip_case_drop_combinations(l, "PUSHOVER OF THE WIND LOAD, VERTICAL LOAD KEPT", "1 1 1.0 0 0.0 0.0 0 0 0 1 0");
  };
  const auto along_piles = [](std::vector<std::string>& l) {
    const auto cases_at = std::find(l.begin(), l.end(), "LOAD CASES");
    const auto moves = std::find(l.begin(), l.end(), "SOIL MOVEMENT SETS");
    ASSERT_TRUE(cases_at != l.end() && moves != l.end());
    const std::vector<std::string> deck = {
        "1 0 0 0 0", "0 0 0 1 1 30 100", "1.0E-11 1.0E-5 1.0 0.25", "DISTRIBUTED LOAD ONLY", "0 0 0 0 0 0 0 0",
        "2 1 1.0 0 0.0 0.0 0 0 0 0 0", "0", "1 1 0 0 0 0 0 0 1 0 0 1 0 0 1 0 0 1 0 0 0 0 0 1 1", "0", "1",
        "1 1 1 3 1 1 1.0 0 0.0", "0", "0", "0 0 0 0 0 0 0 0", "0", "LOAD COMBINATIONS", "0 0 0 0 0",
        "DISTRIBUTED LOAD SETS", "1", "2", "0 0.05", "10 0.05"};
    l.insert(l.erase(cases_at + 1, moves), deck.begin(), deck.end());
  };
  const std::string est = "     load case 1 (CAP STIFFNESS BY LOAD LEVELS, NO MOMENT AT THE CAP), estimation component 2, ";
  const Case cases[] = {
      {"estimation at a thousandth of its loads, LCTOLCAP 0", "plane-estimation", estimation,
       {est + "level 1: no convergence", est + "level 2: no convergence"}, true},
      {"0.05 lb/in along every row, no cap load, LCTOLCAP 1E-11", "plane-soft-clay", along_piles,
       {"     load case 1 (DISTRIBUTED LOAD ONLY): 75.00 % of the total load"}, false},
  };
  const std::string block[] = {"     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-04, 0.100E-06", "     MEASURED:",
                               "     THE STALL PERSISTED WITH THE PILES CONVERGED TO LCTOLLLP = 0.100E-06"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove_all("m");
    copy_example(c.example, "m");
    const std::string inp = std::string("m/") + c.example + ".inp";
    edit_lines(inp, c.edit);
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 5) << o.out << o.err;
    const std::vector<std::string> out = lines_of(o.out);
    ASSERT_EQ(out.size(), 3u + 4u * c.solves.size()) << o.out;
    const std::vector<std::string> log = read_lines(std::string("m/") + c.example + ".log");
    std::size_t from = 0;
    for (std::size_t k = 0; k < c.solves.size(); ++k) {
      const std::size_t at = 3 + 4 * k;
      EXPECT_EQ(out[at], c.solves[k]);
      EXPECT_EQ(out[at + 1], block[0]);
      EXPECT_EQ(out[at + 3], block[2]);
      // The measured line: the cap's displacement and the cycle, each one
      // length, and the same block in the log after the solve's last
      // iteration.
      const std::string& m = out[at + 2];
      const std::string lead_d = "     MEASURED: CAP DISPLACEMENT", lead_c = ", CAP CYCLE";
      ASSERT_EQ(m.size(), lead_d.size() + 10 + lead_c.size() + 10) << m;
      ASSERT_TRUE(m.starts_with(lead_d)) << m;
      ASSERT_EQ(m.substr(lead_d.size() + 10, lead_c.size()), lead_c) << m;
      const double motion = std::stod(m.substr(lead_d.size(), 10));
      const double cycle = std::stod(m.substr(lead_d.size() + 10 + lead_c.size()));
      const auto tried = std::find(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), block[0]);
      ASSERT_NE(tried, log.end());
      EXPECT_TRUE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                             out.begin() + static_cast<std::ptrdiff_t>(at) + 4, tried));
      from = static_cast<std::size_t>(tried - log.begin()) + 1;
      const std::array<double, 4> v = last_increments(log, from - 1);
      ASSERT_GE(std::min(v[0], v[2]), 0.0);
      const double lever = 54.0;
      const double slack = 0.5e-3 * e_format_unit(cycle) + 0.5e-4 * e_format_unit(cycle) * lever;
      EXPECT_NEAR(cycle, std::hypot(v[0], lever * v[2]), slack);
      if (c.from_rest) {
        EXPECT_NEAR(motion, std::hypot(v[1], lever * v[3]), slack);
      }
    }
    EXPECT_EQ(o.out.find("CAUSE"), std::string::npos) << o.out;
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("CAUSE") != std::string::npos; }),
              0);
  }
}

// The space envelope example with every cap load at 0.015 of its value and
// each single-pile analysis allowed 3 iterations (LCMAXITP, CBMAXITP),
// CBDLFMIN 0.1: the combination's steps stall within the piles' noise, and
// each retry with the piles at 1E-8 m fails because its pile analyses do
// not close within 3 iterations; the step that finally fails ends at the
// cap's iteration limit. The combination's line is followed by what its
// retries tried and met: the tolerances and that the pile analyses did not
// close within CBMAXITP = 3, as the runtime log shows after a retry line.
TEST_F(Klova, StopAfterRetriesWhosePilesDidNotCloseNamesTheirLimit) {
  copy_example("space-envelopes", "m");
  edit_lines("m/space-envelopes.inp", [](std::vector<std::string>& l) {
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"2000.0 150.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", "30.0 2.25 0.0 0.0 0.0 0.0 0.0 0.0 0.0"},
             {"1500.0 0.0 0.0 100.0 200.0 0.0 0.0 0.0 0.0", "22.5 0.0 0.0 1.5 3.0 0.0 0.0 0.0 0.0"}}) {
      const auto at = std::find(l.begin(), l.end(), from);
      ASSERT_NE(at, l.end()) << from;
      *at = to;
    }
    int limits = 0;
    for (std::string& line : l) {
      if (line == "0 0 0 1 1 100 100") line = "0 0 0 1 1 100 3", ++limits;
    }
    ASSERT_EQ(limits, 3);
    const auto name = std::find(l.begin(), l.end(), "1.2 TIMES CASE 1 PLUS CASE 2");
    ASSERT_NE(name, l.end());
    ASSERT_EQ(*(name - 1), "1.0E-6 1.0E-6 1.0 0.01");
    *(name - 1) = "1.0E-6 1.0E-6 1.0 0.1";
  });
  const Outcome o = run({"m"});
  EXPECT_EQ(o.status, 5) << o.out << o.err;
  const std::vector<std::string> out = lines_of(o.out);
  ASSERT_EQ(out.size(), 6u) << o.out;
  const std::string lead = "     load combination 1 (1.2 TIMES CASE 1 PLUS CASE 2): ";
  EXPECT_TRUE(out[3].starts_with(lead) && out[3].ends_with(" % of the total load")) << out[3];
  EXPECT_EQ(out[4], "     PILE TOLERANCES TRIED: CBTOLLLP = 0.100E-05, 0.100E-07");
  EXPECT_EQ(out[5], "     THE PILE ANALYSES DID NOT CLOSE WITHIN CBMAXITP =     3 ITERATIONS");
  const std::vector<std::string> log = read_lines("m/space-envelopes.log");
  const auto retry = std::find(log.begin(), log.end(), "     RETRY WITH PILE TOLERANCE CBTOLLLP =  0.100E-07");
  ASSERT_NE(retry, log.end());
  const auto is_step = [](const std::string& l) { return l.starts_with("     STEP "); };
  const auto again = std::find_if(retry, log.end(), is_step);  // the step run again
  ASSERT_NE(again, log.end());
  const auto next = std::find_if(again + 1, log.end(), is_step);
  EXPECT_NE(std::find_if(again, next,
                         [](const std::string& l) {
                           return l.starts_with("     ** WARNING **  NO CLOSURE OF A LLP AFTER     3  ITERATIONS");
                         }),
            next);
}

// A small twist of a plate cap: the plate example's cap 0.3 m thick on
// a 5 by 5 mesh, the heads 0.3 m below the cap's plane, MX 0.005 kN-m
// alone; plate mode 2, then mode 1 on the deck with MAXITER 10 and DTMIN
// 1 (no halving). The step stalls in the piles' noise at 1E-6 m, at 1E-8
// m and at the floor, 1E-10 m. The stop lines after the case's line: the
// three tolerances, the last correction (within ten times the floor's
// noise, 1E-10 m times the square root of the deck's node count: the
// stall), and that the stall persisted at 1E-10 m; no cause.
TEST_F(Klova, PlateStopAfterTighterPilesSaysAtWhichToleranceTheStallPersisted) {
  copy_example("space-plate-cap", "m");
  edit_lines("m/space-plate-cap.inp", [](std::vector<std::string>& l) {
    l.at(3).at(6) = '2';
    l.at(5) = "4.0 4.0 0.3 0.0 0.0 0";
    l.at(6) = "0.0 0.0 5 5 2.5E7 0.2";
    ASSERT_EQ(l.at(17), "2000.0 300.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0");
    l.at(17) = "0.0 0.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0";
    for (const std::size_t k : {33u, 36u, 39u, 42u}) {
      ASSERT_EQ(l.at(k).substr(0, 4), "0.0 ");
      l.at(k).replace(0, 3, "0.3");
    }
  });
  const Outcome two = run({"m"});
  ASSERT_EQ(two.status, 0) << two.out << two.err;
  set_deck_time_item("m/space-plate-cap_plate.dat", 3, "    1.0000");
  set_deck_time_item("m/space-plate-cap_plate.dat", 4, "        10");
  edit_lines("m/space-plate-cap.inp", [](std::vector<std::string>& l) { l.at(3).at(6) = '1'; });
  const Outcome one = run({"m"});
  EXPECT_EQ(one.status, 5) << one.out << one.err;
  const std::vector<std::string> out = lines_of(one.out);
  ASSERT_EQ(out.size(), 7u) << one.out;
  EXPECT_EQ(out[3], "     load case 1 (VERTICAL LOAD, LATERAL LOAD AND TORSION): 0.00 % of the total load");
  EXPECT_EQ(out[4], "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-05, 0.100E-07, 0.100E-09");
  const std::string lead = "     MEASURED: CAP CORRECTION";
  ASSERT_TRUE(out[5].starts_with(lead)) << out[5];
  const std::vector<std::string> deck = read_lines("m/space-plate-cap_plate.dat");
  ASSERT_GT(deck.size(), 1u);
  const double npoin = std::stod(deck[1].substr(0, 8));
  const double correction = std::stod(out[5].substr(lead.size()));
  EXPECT_GT(correction, 0.0);
  EXPECT_LE(correction, 10.0 * 1.0e-10 * std::sqrt(npoin));
  EXPECT_EQ(out[6], "     THE STALL PERSISTED WITH THE PILES CONVERGED TO LCTOLLLP = 0.100E-09");
}

// ---------------------------------------------------------------- case switches that only 1 turns on

// The case and combination switches LCIAXVAR (CBIAXVAR), vary the axial load
// transfer, and LCICONV (CBICONV), converge on the alternative tolerances,
// are on at exactly 1: any other value runs as 0, in the echo, the
// along-pile columns and the values. Each row sets its switches in every
// case and in the combination of an example, all to 0, 1, 2 or -1; 1 must
// change the files (the switches act in the model, with alternative
// tolerances of 1E-3 beside LCICONV), 2 and -1 must give the files of 0.
// The space row runs the space pile analysis, which stores its along-pile
// columns apart from the plane one; the echo of the tolerances is the same
// for both, so LCICONV is set in the plane row only.
TEST_F(Klova, CaseSwitchesOtherThanOneRunAsZero) {
  struct Switch {
    int case_item, comb_item;  // its item in groups 3.7 and 4.7
    bool tolerances;           // the two alternative tolerances follow it
  };
  const Switch axvar{7, 6, false}, iconv{4, 3, true};
  struct Case {
    const char* example;
    const char* label;
    std::vector<int> case_lines;  // group 3.7 of each case
    int comb_line;                // group 4.7 of the combination
    std::vector<Switch> switches;
  };
  const Case cases[] = {
      {"plane-soft-clay", "plane: LCIAXVAR, CBIAXVAR, LCICONV, CBICONV", {13, 27}, 43, {axvar, iconv}},
      {"space-envelopes", "space: LCIAXVAR, CBIAXVAR", {14, 28}, 45, {axvar}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + ", " + c.label);
    std::filesystem::remove_all("m");
    copy_example(c.example, "m");
    const std::vector<std::string> names = read_lines("m/Names.dat");
    ASSERT_EQ(names.size(), 28u);
    const std::string input = "m/" + names[4];
    // The files of a run with the switches at `value`, without the input,
    // the progress file and the lines that differ between two runs of one
    // model.
    const auto files = [&](const std::string& value) {
      for (const Switch& s : c.switches) {
        for (const int line : c.case_lines) {
          set_line_item(input, line, s.case_item, value);
          if (s.tolerances)
            for (const int k : {1, 2}) set_line_item(input, line, s.case_item + k, "1.0E-3");
        }
        set_line_item(input, c.comb_line, s.comb_item, value);
        if (s.tolerances)
          for (const int k : {1, 2}) set_line_item(input, c.comb_line, s.comb_item + k, "1.0E-3");
      }
      const Outcome o = run({"m"});
      EXPECT_EQ(o.status, 0) << o.err;
      auto m = snapshot("m");
      for (const std::string& own : {names[4], names[12], std::string("Names.dat")}) m.erase(own);
      for (auto& [name, text] : m) text = without_varying_lines(text);
      return m;
    };
    const auto off = files("0");
    ASSERT_FALSE(off.empty());
    EXPECT_TRUE(files("1") != off) << "the switches at 1 change nothing";
    for (const char* value : {"2", "-1"}) {
      const auto got = files(value);
      EXPECT_EQ(got.size(), off.size()) << value;
      for (const auto& [name, text] : off)
        EXPECT_TRUE(got.count(name) == 1 && got.at(name) == text) << name << " differs at " << value;
    }
  }
}

// ---------------------------------------------------------------- one meaning for each value

// Every input value has one meaning in the echo, the analysis and the
// reports. A value outside an item's documented list acts as the documented
// value it stands for, or is refused when read; a choice that applies
// nothing says so. Each row edits a copy of an example: `setup` in every run
// of the row, then the items under test set to `tried` and, in a second run,
// to `reference`, the value the tried one must act as. The reports named in
// `alike` must then match (dates, folders and timings masked); `shown` are
// texts the tried run must print, each in the place it names ("stderr",
// "stdout", or a line of Names.dat: 6 the echo, 10 the runtime log; "!6":
// not in the echo). The table runs in four parts, one test each, so that
// the command's four test shards share its runs.
class KlovaValues : public Klova {
 protected:
  static constexpr std::size_t kParts = 4;
  // Checks rows part, part + kParts, ... of the table.
  void check_rows(std::size_t part);
};

void KlovaValues::check_rows(std::size_t part) {
  struct Item {
    int line, item;  // a line of the input data file and its item, both 1-based
  };
  struct Set {
    Item at;
    const char* value;
  };
  struct Shown {
    const char* where;  // "stderr", "stdout", or the Names.dat line of a report, as "6"; a leading
                        // '!' says the text must not be printed there
    const char* text;
  };
  struct Row {
    const char* example;
    const char* label;
    std::vector<Set> setup;        // edits made to every run of the row
    std::vector<Item> items;       // the items under test, all set to one value
    const char* tried;             // the value tried
    const char* reference;         // the value it acts as; "" when the tried run is refused
    int status;                    // the tried run's exit status
    std::vector<int> alike;        // Names.dat lines of the reports that match the reference run's
    std::vector<Shown> shown;      // texts the tried run prints
    std::vector<Set> tried_only{};  // edits made to the tried run only, after all others (a value
                                    // holding a line break adds lines the reference run must not read)
    // The tried run, refused, leaves every file of the folder as it was,
    // the reports of a complete run of the example before it included.
    bool keeps_files = false;
  };
  // The cap embedded below ground from 3 ft above the pile heads, and the
  // warning of its options that apply no passive resistance, named by the
  // options read (the group of STIFFPATH is line 7 of the input).
  const std::vector<Set> embedded = {{{80, 1}, "-3.0"}};
  const auto no_passive = [](const char* group, const char* stiffpath, const char* kpassive) {
    return std::string("plane-soft-clay.inp, line 7: section 2 (pile cap), group ") + group +
           " item 1: STIFFPATH = " + stiffpath + " with KPASSIVE = " + kpassive +
           " applies no passive resistance to the embedded cap: KPASSIVE 1 applies it as an equivalent "
           "lateral load, STIFFPATH 1 as equivalent lateral springs";
  };
  // Each warning as stderr shows it and as the runtime log holds it.
  const std::string w20 = no_passive("2.5", "0", "2"), w22 = no_passive("2.5", "2", "2"),
                    w2m1 = no_passive("2.5", "-1", "2");
  const std::string err20 = "klova: warning: " + w20, log20 = "** WARNING ** " + w20;
  const std::string err22 = "klova: warning: " + w22, log22 = "** WARNING ** " + w22;
  const std::string err2m1 = "klova: warning: " + w2m1, log2m1 = "** WARNING ** " + w2m1;
  const std::string err40 = "klova: warning: " + no_passive("2.6", "0", "4");
  // The refusal of a section value the model would replace, in US and SI
  // input (the bound in SI: "that is about 100 mm^4").
  const auto iz_refused = [](const char* file, int line, const char* item, const char* unit, const char* found) {
    return std::string(file) + ", line " + std::to_string(line) + ": section 9 (cross sections), cross section 1, " +
           "group 9.5 " + item + ": expected a value of at least 1.000000013351432e-10 " + unit +
           ": below it the model puts a solid bar's 0.0491 D^4 in its place, found '" + found + "'";
  };
  const std::string us_iz[] = {
      iz_refused("plane-soft-clay.inp", 74, "item 3 (Iz)", "in^4 (the single-precision 1e-10)", "0"),
      iz_refused("plane-soft-clay.inp", 74, "item 3 (Iz)", "in^4 (the single-precision 1e-10)", "1e-20"),
      iz_refused("plane-soft-clay.inp", 74, "item 3 (Iz)", "in^4 (the single-precision 1e-10)", "-1"),
      iz_refused("plane-soft-clay.inp", 74, "item 3 (Iz)", "in^4 (the single-precision 1e-10)", "1.0000000133e-10"),
  };
  const std::string si_mm4 = "m^4 (the single-precision 1e-10), that is about 100 mm^4";
  const std::string si_iz = iz_refused("space-batter-si.inp", 71, "item 3 (Iz)", si_mm4.c_str(), "50");
  const std::string si_iy = iz_refused("space-batter-si.inp", 71, "item 4 (Iy)", si_mm4.c_str(), "100");
  const std::string diameter =
      "plane-soft-clay.inp, line 73: section 9 (cross sections), cross section 1, group 9.4 item 1 (diameter): "
      "expected a value of at least 9.999999747378752e-06 in (the single-precision 1e-05): below it the p-y "
      "curves and the bending stresses take the top diameter of the pile's last section in its place, found '";
  const std::string us_diameter[] = {diameter + "0'", diameter + "1e-06'"};
  const std::string si_diameter =
      "space-batter-si.inp, line 70: section 9 (cross sections), cross section 1, group 9.4 item 1 (diameter): "
      "expected a value of at least 9.999999747378752e-06 m (the single-precision 1e-05), that is 0.01 mm and "
      "above: below it the p-y curves and the bending stresses take the top diameter of the pile's last section "
      "in its place, found '0.005'";
  const std::string py_set =
      "all-options.inp, line 32: section 7 (arrangement of pile groups), row 1 item 4 (p-y curve set): expected a "
      "user p-y curve set (section 12) in 1..1 or -1..-1, found '-5'";
  // Layer 1 of all-options made a layer of user p-y curves (soil code 5).
  const Set user_layer{{78, 2}, "5"};
  const std::vector<Row> rows = {
      // a soil parameter 0 on one row of a layer only: the value runs from 0 there, said in the echo, log and stderr
      {"space-batter-si", "sand k on its top row only (the analysis is that of 0: no value acts as it)", {},
       {{84, 4}}, "0", "0", 0, {7, 8},
       {{"6", "14828.6 (K)"},
        {"6", "** WARNING ** LAYER  2, P-Y SUBGRADE MODULUS: 0 AT THE TOP ONLY."},
        {"10", "line 84: section 10, layer 2, row 1 (top), item 4 (k): 0 on this row only"},
        {"stderr", "line 84: section 10, layer 2, row 1 (top), item 4 (k): 0 on this row only"}}},
      {"space-batter-si", "sand k on both rows: the default through the layer", {}, {{84, 4}, {85, 4}}, "0",
       "0", 0, {7, 8},
       {{"6", "14828.6 (K)"},
        {"!6", "** WARNING ** LAYER"},
        {"!10", "0 on this row only"},
        {"!stderr", "0 on this row only"}}},
      {"space-batter-si", "sand k on its top row: 1E-20 is a value (no warning), its results those of 0", {},
       {{84, 4}}, "1E-20", "0", 0, {7, 8},
       {{"6", "1.00000E-20"}, {"!6", "** WARNING ** LAYER"}, {"!stderr", "0 on this row only"}}},
      {"space-batter-si", "sand k on its top row", {}, {{84, 4}}, "-1", "", 90, {}, {{"stderr", "line 84"}}},
      {"plane-soft-clay", "soft clay e50 on the bottom row of layer 1 only", {}, {{83, 6}}, "0", "0", 0, {7, 8},
       {{"6", "1.00000E-02 (E)"},
        {"6", "** WARNING ** LAYER  1, STRAIN AT 50% STRESS: 0 AT THE BOTTOM ONLY."},
        {"10", "line 83: section 10, layer 1, row 2 (bottom), item 6 (e50): 0 on this row only"},
        {"stderr", "line 83: section 10, layer 1, row 2 (bottom), item 6 (e50): 0 on this row only"}}},
      {"plane-soft-clay", "side friction on the top row of layer 1 only: 1E-20 is a 0", {{{83, 8}, "474.34"}},
       {{82, 8}}, "1E-20", "0", 0, {6, 7, 8},
       {{"6", "** WARNING ** LAYER  1, ULTIMATE UNIT SIDE FRICTION: 0 AT THE TOP ONLY."},
        {"stderr", "line 82: section 10, layer 1, row 1 (top), item 8 (side friction): 0 on this row only"}}},
      {"plane-soft-clay", "tip resistance on the top row of layer 2 only (the pile tips lie in it)",
       {{{88, 9}, "10800.0"}}, {{87, 9}}, "0", "0", 0, {7, 8},
       {{"6", "** WARNING ** LAYER  2, ULTIMATE UNIT TIP RESISTANCE: 0 AT THE TOP ONLY."},
        {"stderr", "line 87: section 10, layer 2, row 1 (top), item 9 (tip resistance): 0 on this row only"}}},
      // Other switches and codes (print options, KUSERPY, PTKIND, axis kinds, cross-section echo codes).
      {"plane-soft-clay", "LCIPRINT", {}, {{13, 1}}, "-1", "0", 0, {6, 7, 8}, {}},
      {"plane-soft-clay", "LCIPRINT", {}, {{13, 1}}, "3", "2", 0, {6, 7, 8}, {}},
      {"plane-soft-clay", "CBIPRINT", {}, {{43, 1}}, "-1", "0", 0, {6, 7, 8}, {}},
      {"plane-soft-clay", "ENVPRTC",
       {{{8, 2}, "1"}, {{8, 5}, "0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"}}, {{8, 3}}, "-1", "0",
       0, {6, 7, 8}, {}},
      {"plane-soft-clay", "ENVPRTC",
       {{{8, 2}, "1"}, {{8, 4}, "2"}, {{8, 5}, "0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"}},
       {{8, 3}}, "3", "2", 0, {6, 7, 8}, {{"6", "PRINT RESULTS EVERY     2 NODE(S)"}}},
      {"plane-soft-clay", "KUSERPY",
       {{{4, 12}, "1"}, {{55, 4}, "1"}, {{88, 9}, "0.0\nPRINTED P-Y CURVE REQUESTS\n1\n1 10.0\n0"}},
       {{4, 5}}, "2", "0", 0, {6, 7, 8, 9}, {{"6", "P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA"}}},
      {"plane-soft-clay", "KUSERPY",
       {{{4, 12}, "1"}, {{55, 4}, "1"}, {{88, 9}, "0.0\nPRINTED P-Y CURVE REQUESTS\n1\n1 10.0\n0"}},
       {{4, 5}}, "-1", "0", 0, {6, 7, 8, 9}, {}},
      {"plane-soft-clay", "PTKIND",
       {{{12, 8}, "1"}, {{19, 1}, "0\n1 1 1 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0"}}, {{20, 3}}, "2", "",
       90, {},
       {{"stderr", "plane-soft-clay.inp, line 20"},
        {"stderr", "load case 1, group 3.16 (PTKIND) item 3 (PTKIND): expected 0 (displacement "
                   "prescribed) or 1 (load given), found '2'"}}},
      {"plane-soft-clay", "PTKIND",
       {{{12, 8}, "1"}, {{19, 1}, "0\n1 1 1 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0"}}, {{20, 1}}, "-1", "",
       90, {},
       {{"stderr", "item 1 (PTKIND): expected 0 (displacement prescribed) or 1 (load given), found '-1'"}}},
      {"plane-soft-clay", "distributed-load axis kind", {{{18, 1}, "1\n1 0 1 1 1 0 0.0 0 0.0"}}, {{19, 2}},
       "2", "", 90, {},
       {{"stderr", "plane-soft-clay.inp, line 19"},
        {"stderr", "load case 1, distributed-load row 1, group 3.13 item 2 (axis kind): expected 0 "
                   "(LOCAL) or 1 (GLOBAL), found '2'"}}},
      {"plane-soft-clay", "soil-movement axis kind", {{{22, 1}, "1\n1 0 1 1 1 0 0.0 0 0.0"}}, {{23, 2}},
       "-1", "", 90, {},
       {{"stderr", "plane-soft-clay.inp, line 23"},
        {"stderr", "load case 1, soil-movement row 1, group 3.21 item 2 (axis kind): expected 1 (LOCAL) "
                   "or 0 (GLOBAL), found '-1'"}}},
      {"all-options", "I/H flag", {{{64, 1}, "8"}}, {{65, 8}}, "2", "0", 0, {6, 7, 8},
       {{"6", "CROSS SECTION TYPE  : STEEL I SECTION PILE"}}},
      {"all-options", "I/H flag", {{{64, 1}, "3"}, {{65, 7}, "2"}}, {{65, 8}}, "-1", "0", 0, {6, 7, 8},
       {{"6", "EMBEDDED STEEL SECT : I"}}},
      {"all-options", "embedded steel section", {{{64, 1}, "3"}}, {{65, 7}}, "4", "0", 0, {6, 7, 8},
       {{"6", "EMBEDDED STEEL SECT : NONE"}}},
      {"all-options", "embedded steel section", {{{64, 1}, "3"}}, {{65, 7}}, "-1", "0", 0, {6, 7, 8}, {}},
      // Passive resistance of an embedded cap: options that apply none act as KPASSIVE 0 and say so
      {"plane-soft-clay",
       "KPASSIVE with STIFFPATH 0",
       embedded,
       {{4, 3}},
       "2",
       "0",
       0,
       {7, 8},
       {{"6", "       RESISTANCE IN FRONT OF PILE CAP IS APPLIED"},
        {"stderr", err20.c_str()},
        {"10", log20.c_str()}},
       {{{6, 6}, "0\n0 2"}}},
      {"plane-soft-clay",
       "KPASSIVE with STIFFPATH 2",
       embedded,
       {{4, 3}},
       "2",
       "0",
       0,
       {7, 8, 12},
       {{"6", "     - NO EQUIVALENT LATERAL LOAD OR SPRINGS: KPASSIVE 1"},
        {"stderr", err22.c_str()},
        {"10", log22.c_str()}},
       {{{6, 6}, "0\n2 2"}}},
      {"plane-soft-clay",
       "KPASSIVE with STIFFPATH -1",
       embedded,
       {{4, 3}},
       "2",
       "0",
       0,
       {7, 8, 12},
       {{"6", "       APPLIES THE LOAD, STIFFPATH 1 THE SPRINGS"},
        {"stderr", err2m1.c_str()},
        {"10", log2m1.c_str()}},
       {{{6, 6}, "0\n-1 2"}}},
      {"plane-soft-clay", "KPASSIVE", embedded, {{4, 3}}, "-1", "0", 0, {6, 7, 8, 12}, {}},
      {"plane-soft-clay",
       "KPASSIVE with STIFFPATH 1",
       {{{80, 1}, "-3.0"}, {{6, 6}, "0\n1 2 2 500 12500 0.5"}},
       {{4, 3}},
       "4",
       "3",
       0,
       {6, 7, 8, 12},
       {{"6", "     - USING EQUIVALENT LATERAL SPRING\n"}, {"6", "     - USE FHD MODEL, PARAMETERS:"}}},
      {"plane-soft-clay",
       "KPASSIVE with STIFFPATH 0",
       {{{80, 1}, "-3.0"}, {{6, 6}, "0\n0 0 2 0 0 0"}},
       {{4, 3}},
       "4",
       "3",
       0,
       {6, 7, 8, 12},
       {{"6", "     * PILE CAP IS EMBEDDED, BUT NO PASSIVE EARTH"}, {"stderr", err40.c_str()}}},
      // Section values the model would replace, refused as 0 is; a user p-y set checked by its magnitude and
      // quoted as written.
      {"plane-soft-clay", "Iz", {}, {{74, 3}}, "0", "", 90, {}, {{"stderr", us_iz[0].c_str()}}, {}, true},
      {"plane-soft-clay", "Iz", {}, {{74, 3}}, "1E-20", "", 90, {}, {{"stderr", us_iz[1].c_str()}}, {}, true},
      {"plane-soft-clay", "Iz", {}, {{74, 3}}, "-1", "", 90, {}, {{"stderr", us_iz[2].c_str()}}, {}, true},
      {"plane-soft-clay", "Iz", {}, {{74, 3}}, "1.0000000133E-10", "", 90, {}, {{"stderr", us_iz[3].c_str()}}, {}, true},
      // Just above the bound: read, echoed as given and analysed (a pile of no stiffness does not converge).
      {"plane-soft-clay", "Iz", {}, {{74, 3}}, "1.0000000134E-10", "", 5, {}, {{"6", "24.3500   1.00000E-10"}}},
      {"space-batter-si", "Iz", {}, {{71, 3}}, "50", "", 90, {}, {{"stderr", si_iz.c_str()}}, {}, true},
      {"space-batter-si", "Iy", {}, {{71, 4}}, "100", "", 90, {}, {{"stderr", si_iy.c_str()}}, {}, true},
      {"space-batter-si", "Iz, Iy", {}, {{71, 3}, {71, 4}}, "100.0000014", "", 5, {}, {}},
      {"plane-soft-clay", "diameter", {}, {{73, 1}}, "0", "", 90, {}, {{"stderr", us_diameter[0].c_str()}}, {}, true},
      {"plane-soft-clay", "diameter", {}, {{73, 1}}, "1E-6", "", 90, {}, {{"stderr", us_diameter[1].c_str()}},
       {}, true},
      {"space-batter-si", "diameter", {}, {{70, 1}}, "0.005", "", 90, {}, {{"stderr", si_diameter.c_str()}}, {}, true},
      {"all-options", "p-y curve set of row 1", {}, {{32, 4}}, "-5", "", 90, {}, {{"stderr", py_set.c_str()}}, {}, true},
      // A negative set gives no pile the set over its whole length: without a layer of soil code 5 it acts as 0.
      {"all-options", "p-y curve set of row 1", {{{10, 3}, "1"}}, {{32, 4}}, "-1", "0", 0, {7, 8}, {}},
      // With one, it is the set those layers take: every pile then has its curves there (with 0 none has, and
      // the run stops short).
      {"all-options", "p-y curve set of every row, layer 1 of soil code 5", {user_layer},
       {{32, 4}, {35, 4}, {38, 4}, {41, 4}}, "-1", "", 0, {}, {}},
      {"all-options", "p-y curve set of every row, layer 1 of soil code 5", {user_layer},
       {{32, 4}, {35, 4}, {38, 4}, {41, 4}}, "0", "", 5, {}, {}},
      // Nonlinear-EI switches: the previous-iteration switch (1 before each solve, any other value as 0:
      // after it), KNONSYM (any other value than 1 as 0) and the moment-capacity flag (above 0 as 1).
      // One thread per solve: with more, the order of the pile warnings varies from run to run.
      {"all-options", "LCIEIPREV, the case stops at 90.62 % as 0 does",
       {{{10, 3}, "1"}, {{14, 1}, "2"}, {{14, 3}, "8.0"}}, {{14, 9}}, "2", "0", 5, {6, 7, 8, 10, 11},
       {{"8", "RESULTS ARE FOR    90.62% OF THE TOTAL LOAD"}}},
      {"all-options", "LCIEIPREV, the case stops at 90.62 % as 0 does",
       {{{10, 3}, "1"}, {{14, 1}, "2"}, {{14, 3}, "8.0"}}, {{14, 9}}, "-1", "0", 5, {6, 7, 8, 10, 11},
       {{"8", "RESULTS ARE FOR    90.62% OF THE TOTAL LOAD"}}},
      {"plane-soft-clay", "CBIEIPREV, nonlinear EI on a capacity of 1.0E5 lb-in",
       {{{9, 3}, "1"}, {{23, 3}, "1"}, {{39, 3}, "1"}, {{4, 9}, "1"}, {{74, 7}, "1.0E5"}, {{74, 12}, "1"}},
       {{43, 8}}, "2", "0", 5, {6, 7, 8, 10, 11}, {}},
      {"plane-soft-clay", "CBIEIPREV, nonlinear EI on a capacity of 1.0E5 lb-in",
       {{{9, 3}, "1"}, {{23, 3}, "1"}, {{39, 3}, "1"}, {{4, 9}, "1"}, {{74, 7}, "1.0E5"}, {{74, 12}, "1"}},
       {{43, 8}}, "-1", "0", 5, {6, 7, 8, 10, 11}, {}},
      {"all-options", "KNONSYM, sections 18 and 19 read without groups d and f", {{{10, 3}, "1"}}, {{4, 10}},
       "2", "0", 0, {6, 7, 8, 10, 11}, {}},
      {"all-options", "KNONSYM, sections 18 and 19 read without groups d and f", {{{10, 3}, "1"}}, {{4, 10}},
       "-1", "0", 0, {6, 7, 8, 10, 11}, {}},
      {"all-options", "moment-capacity flag of cross section 1",
       {{{10, 3}, "1"}, {{14, 1}, "2"}, {{58, 7}, "5.0E6"}, {{58, 13}, "5.0E6"}}, {{58, 12}}, "2", "1", 0,
       {6, 7, 8, 10, 11},
       {{"6", "SPEC. MOMENT CAPACITY"}, {"6", "PLASTIC MOMENT ZZ   :   5.00000E+06 LBS-IN"}}},
      {"all-options", "moment-capacity flag of cross section 1",
       {{{10, 3}, "1"}, {{14, 1}, "2"}, {{58, 7}, "5.0E6"}, {{58, 13}, "5.0E6"}}, {{58, 12}}, "-1", "0", 0,
       {6, 7, 8, 10, 11}, {}},
  };
  // The files named by Names.dat lines `lines` of the last run in "m",
  // without the lines that differ between two runs of one model.
  const auto reports = [&](const std::vector<std::string>& names, const std::vector<int>& lines) {
    std::map<int, std::string> m;
    for (const int l : lines) {
      std::string kept;
      for (const std::string& line : read_lines("m/" + names.at(static_cast<std::size_t>(l - 1)))) {
        bool varies = false;
        for (const char* part : {"Date:", "Path to file locations", "Execution Time", "processing :",
                                 "Number Processors", " proc.)"})
          varies = varies || line.find(part) != std::string::npos;
        if (!varies) kept += line + "\n";
      }
      m[l] = kept;
    }
    return m;
  };
  ASSERT_GT(rows.size(), part);
  for (std::size_t k = part; k < rows.size(); k += kParts) {
    const Row& r = rows[k];
    SCOPED_TRACE(std::string(r.example) + ": " + r.label + " = " + r.tried);
    // One run of the row's model with the items under test at `value`
    // (`tried`: the tried run, with its own edits); `before` gets the
    // folder's files just before it, when asked (`keep`).
    std::map<std::string, std::string> before;
    const auto run_at = [&](const char* value, const bool tried, std::vector<std::string>& names, bool keep) {
      std::filesystem::remove_all("m");
      copy_example(r.example, "m");
      names = read_lines("m/Names.dat");
      if (keep) {
        EXPECT_EQ(run({"m"}).status, 0) << "the example as it is";
      }
      const std::string input = "m/" + names.at(4);
      for (const Set& s : r.setup) set_line_item(input, s.at.line, s.at.item, s.value);
      for (const Item& i : r.items) set_line_item(input, i.line, i.item, value);
      if (tried)
        for (const Set& s : r.tried_only) set_line_item(input, s.at.line, s.at.item, s.value);
      if (keep) before = folder_files("m", names.at(12));
      return run({"m"});
    };
    std::vector<std::string> names;
    std::map<int, std::string> expected;
    if (*r.reference != '\0') {
      run_at(r.reference, false, names, false);
      expected = reports(names, r.alike);
    }
    const Outcome o = run_at(r.tried, true, names, r.keeps_files);
    EXPECT_EQ(o.status, r.status) << o.err;
    if (r.keeps_files) {
      EXPECT_TRUE(folder_files("m", names.at(12)) == before) << "a file of the folder changed";
    }
    for (const Shown& s : r.shown) {
      std::string where = s.where;
      const bool absent = where.starts_with('!');
      if (absent) where.erase(0, 1);
      const std::string text = where == "stderr"   ? o.err
                               : where == "stdout" ? o.out
                                                   : read_file("m/" + names.at(static_cast<std::size_t>(std::stoi(where) - 1)));
      if (absent)
        EXPECT_EQ(text.find(s.text), std::string::npos) << "in " << where << ": " << s.text;
      else
        EXPECT_NE(text.find(s.text), std::string::npos) << "not in " << where << ": " << s.text;
    }
    if (*r.reference == '\0') continue;
    const auto got = reports(names, r.alike);
    for (const auto& [line, text] : expected)
      EXPECT_TRUE(got.at(line) == text) << names.at(static_cast<std::size_t>(line - 1)) << " differs from the run at "
                                        << r.reference;
  }
}

TEST_F(KlovaValues, EachInputValueHasOneMeaningPart1) { check_rows(0); }
TEST_F(KlovaValues, EachInputValueHasOneMeaningPart2) { check_rows(1); }
TEST_F(KlovaValues, EachInputValueHasOneMeaningPart3) { check_rows(2); }
TEST_F(KlovaValues, EachInputValueHasOneMeaningPart4) { check_rows(3); }

// The warning of a soil parameter 0 on one row of a layer advises both rows
// 0 for the default through the layer: on space-batter-si (sand, k on input
// lines 84 and 85, TABLE F's default 14828.6 kN/m^3 at both rows) both rows
// 0 move the cap as the printed default entered on both rows does (to the
// rounding of the printed value), while the top row alone at 0 moves it
// about a fifth more than the default entered there.
TEST_F(Klova, SoilZeroRowAdviceGivesTheDefault) {
  // The cap displacement (vertical, along Y, along Z) of the first solve
  // with k set to top and bottom.
  const auto cap_move = [&](const char* top, const char* bottom) {
    std::filesystem::remove_all("m");
    copy_example("space-batter-si", "m");
    const std::vector<std::string> names = read_lines("m/Names.dat");
    set_line_item("m/" + names.at(4), 84, 4, top);
    set_line_item("m/" + names.at(4), 85, 4, bottom);
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> sum = read_lines("m/" + names.at(7));
    std::array<double, 3> u{};
    for (std::size_t i = 0; i + 4 < sum.size(); ++i) {
      if (sum[i].find("* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *") == std::string::npos) continue;
      std::istringstream in(sum[i + 4]);
      in >> u[0] >> u[1] >> u[2];
      EXPECT_FALSE(in.fail()) << sum[i + 4];
      break;
    }
    EXPECT_NE(u[1], 0.0) << "no cap displacement in the summary report";
    return u;
  };
  const auto both_zero = cap_move("0", "0");
  const auto both_default = cap_move("14828.6", "14828.6");
  for (std::size_t j = 0; j < 3; ++j)
    EXPECT_NEAR(both_zero[j], both_default[j], 1e-3 * std::fabs(both_default[j])) << "component " << j + 1;
  const auto top_zero = cap_move("0", "16300.0");
  const auto top_default = cap_move("14828.6", "16300.0");
  EXPECT_GT(top_zero[1], 1.1 * top_default[1]) << "the top row's 0 ran as its default";
}

// ---------------------------------------------------------------- estimation levels and pushover points

// Each solve carries the loads its heading names, checked against a run that
// carries them by another route: a load level of a stiffness estimation
// takes the case's cap load alone (no soil-movement profile, as no rows); a
// pushover point scales the profile with the rows, as LCSCALE does; a point
// prints the passive force of an embedded cap that, with the pile heads,
// carries its load; a case with levels that prescribes a displacement other
// than 0 is refused when read, while one held at 0 runs; a combination's
// timing gives its own team. Rows run in one folder: the reference run
// first (when there is one), then the tried run.
TEST_F(Klova, EstimationLevelsAndPushoverPointsCarryWhatTheirEchoNames) {
  using Lines = std::vector<std::string>;
  using Edit = std::function<void(Lines&)>;
  using Files = std::map<std::string, std::string>;
  const auto numbers = [](const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x = 0.0; in >> x;) v.push_back(x);
    return v;
  };
  const auto index_of = [](const Lines& l, const std::string& line, std::size_t from = 0) {
    const auto it = std::find(l.begin() + static_cast<std::ptrdiff_t>(std::min(from, l.size())), l.end(), line);
    return static_cast<std::size_t>(it - l.begin());
  };

  // plane-estimation: control item 22 (KMOVE) 1 and the profile 0.3 in at
  // the ground, nothing at 15 ft.
  const Edit profile = [](Lines& l) {
    ASSERT_EQ(l.at(3), "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 1 1 0 0 0 0");
    l[3] = "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 1 1 0 1 0 0";
    l.insert(l.end(), {"SOIL-MOVEMENT PROFILE", "2", "0.0 0.3 0.0", "15.0 0.0 0.0"});
  };
  // plane-estimation's case 2 with nothing kept constant: one pushover point
  // at 0.5 (push), or no pushover and LCSCALE 0.5.
  const auto case2_half = [](bool push) -> Edit {
    return [push](Lines& l) {
      const auto n = static_cast<std::size_t>(
          std::find(l.begin(), l.end(), "PUSHOVER OF THE WIND LOAD, VERTICAL LOAD KEPT") - l.begin());
      ASSERT_EQ(l.at(n + 2), "1 1 1.0 0 0.0 0.0 0 0 0 1 0");
      ASSERT_EQ(l.at(n + 9), "3");
      ASSERT_EQ(l.at(n + 13), "1 0 0 0 0 0 0 0");
      l[n + 13] = "0 0 0 0 0 0 0 0";
      if (!push) l[n + 2] = "1 1 0.5 0 0.0 0.0 0 0 0 0 0";
      const auto first = l.begin() + static_cast<std::ptrdiff_t>(n + 9);
      l.erase(first, first + 4);
      if (push)
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(n + 9), {"1", "0.5"});
      else
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(n + 9), "0");
    };
  };
  // plane-estimation's case 1 (load levels) defined at the origin: X and the
  // moment loaded, Y held at `y`; the combination goes (a combination sums
  // its cases' loads and refuses a case with a prescribed displacement).
  const auto held_y = [](const char* y) -> Edit {
    return [y](Lines& l) {
      const auto comb = std::find(l.begin(), l.end(), "LOAD COMBINATIONS");
      const auto sets = std::find(l.begin(), l.end(), "DISTRIBUTED LOAD SETS");
      ASSERT_TRUE(comb != l.end() && sets != l.end());
      *(comb + 1) = "0 0 0 0 0";
      l.erase(comb + 2, sets);
      const auto n = static_cast<std::size_t>(
          std::find(l.begin(), l.end(), "CAP STIFFNESS BY LOAD LEVELS, NO MOMENT AT THE CAP") - l.begin());
      ASSERT_EQ(l.at(n + 1), "0 1 1 0 0 0 0 0");
      l[n + 1] = "0 1 1 0 0 0 0 1";
      ASSERT_EQ(l.at(n + 11), "1.0");
      l.insert(l.begin() + static_cast<std::ptrdiff_t>(n + 12),
               {"1 0 1 0 0 0", std::string("0.0 ") + y + " 0.0 0.0 0.0 0.0", "200000.0 20000.0 0.0 0.0 0.0 0.0",
                "0.0 0.0 0.0"});
    };
  };
  // plane-soft-clay with its cap embedded (KPASSIVE 1, the soil and the
  // rows' ground line from 3 ft above the heads) and case 1 a pushover at
  // 0.5 and 1.0.
  const Edit embedded_pushover = [](Lines& l) {
    ASSERT_EQ(l.at(3), "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 1 1 0 0 0 0");
    l[3] = "1 2 1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 1 1 0 0 0 0";
    for (std::size_t row : {56u, 59u, 62u}) {
      ASSERT_EQ(l.at(row).substr(l[row].size() - 8), " 0.0 0.0");
      l[row].replace(l[row].size() - 3, 3, "-3.0");
    }
    ASSERT_EQ(l.at(79), "0.0 30.0");
    l[79] = "-3.0 30.0";
    ASSERT_EQ(l.at(12), "2 1 1.0 0 0.0 0.0 0 0 0 0 0");
    l[12] = "2 1 1.0 0 0.0 0.0 0 0 0 1 2";
    ASSERT_EQ(l.at(19), "0");
    l[19] = "2";
    l.insert(l.begin() + 20, {"0.5", "1.0"});
  };
  // plane-soft-clay's combination on one thread (CBNTHR 1).
  const Edit combination_alone = [](Lines& l) {
    ASSERT_EQ(l.at(38), "0 0 0 1 1 100 100");
    l[38] = "0 0 1 1 1 100 100";
  };

  // Report files by their Names.dat line (1-based) of the folder's list.
  struct Reports {
    Files files;
    Lines names;
    Lines at(int line) const {
      const auto it = files.find(names.at(static_cast<std::size_t>(line - 1)));
      return it == files.end() ? Lines{} : lines_of(it->second);
    }
  };
  struct Row {
    const char* label;
    const char* example;
    std::vector<Edit> tried;
    bool reference;  // a reference run first, with the edits `ref`
    std::vector<Edit> ref;
    int status;  // of the tried run
    std::function<void(const Outcome&, const Reports&, const Reports&, const Files&)> check;
  };
  const std::vector<Row> rows = {
      {"a level of vertical load alone leaves the profile out", "plane-estimation", {profile}, true, {}, 0,
       [&](const Outcome&, const Reports& got, const Reports& ref, const Files&) {
         const Lines res = got.at(7), refres = ref.at(7);
         const std::size_t dof1 = index_of(res, "     DOF   : 1 (FORCE X)");
         ASSERT_LT(dof1 + 8, res.size());
         for (std::size_t k : {4u, 6u, 8u}) {
           const std::vector<double> u = numbers(res[dof1 + k]);
           ASSERT_EQ(u.size(), 3u) << res[dof1 + k];
           EXPECT_EQ(u[1], 0.0) << "the cap moved sideways: " << res[dof1 + k];
           EXPECT_EQ(u[2], 0.0) << "the cap turned: " << res[dof1 + k];
         }
         // The stiffness at factor 0.5 (K22 and the rest) as without the profile.
         const std::string half = "       N:    2  FACTOR :    0.5000";
         const std::size_t a = index_of(res, half), b = index_of(refres, half);
         ASSERT_LT(a + 4, res.size());
         ASSERT_LT(b + 4, refres.size());
         for (std::size_t k = 1; k <= 4; ++k) EXPECT_EQ(res[a + k], refres[b + k]);
       }},
      {"a pushover point at 0.5 carries what LCSCALE 0.5 carries", "plane-estimation",
       {profile, case2_half(true)}, true, {profile, case2_half(false)}, 0,
       [&](const Outcome&, const Reports& got, const Reports& ref, const Files&) {
         const Lines s = got.at(12), r = ref.at(12);
         const std::size_t p = index_of(s, "        1   N:    1  FACTOR :    0.5000");
         const std::size_t pu = index_of(s, "      * DISPLACEMENT OF PILE CAP AT ORIGIN *", p);
         const std::size_t c = index_of(r, "LOAD CASE :     2");
         const std::size_t cu = index_of(r, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", c);
         ASSERT_LT(pu + 1, s.size());
         ASSERT_LT(cu + 1, r.size());
         const std::vector<double> u = numbers(s[pu + 1]), want = numbers(r[cu + 1]);
         ASSERT_EQ(u.size(), 3u);
         ASSERT_EQ(want.size(), 3u);
         for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(u[k], want[k], 1e-7 * std::fabs(want[k])) << "component " << k + 1;
       }},
      {"each pushover point prints the passive force that balances its load", "plane-soft-clay",
       {embedded_pushover}, false, {}, 0,
       [&](const Outcome&, const Reports& got, const Reports&, const Files&) {
         const Lines s = got.at(12);
         const std::size_t end = index_of(s, "LOAD CASE :     2");
         for (const char* point : {"        1   N:    1  FACTOR :    0.5000", "        1   N:    2  FACTOR :    1.0000"}) {
           SCOPED_TRACE(point);
           const std::size_t p = index_of(s, point);
           // The point's lines end at the next point or at the case's solve
           // under the total load that follows the points.
           const std::size_t next = std::min({index_of(s, "        1   N:    2  FACTOR :    1.0000", p + 1),
                                              index_of(s, "     * TABLE L *   COMPUTATION ON PILE CAP", p), end});
           ASSERT_LT(p + 3, next);
           const std::vector<double> load = numbers(s[p + 3]);
           ASSERT_EQ(load.size(), 3u) << s[p + 3];
           const std::size_t t = index_of(s, "* PASSIVE RESISTANCE IN PILE CAP *", p);
           ASSERT_LT(t + 1, next) << "no passive table at the point";
           const std::vector<double> passive = numbers(s[t + 1]);
           ASSERT_FALSE(passive.empty());
           EXPECT_GT(passive[0], 0.0);
           // Three piles a row; the global head forces, FOR.Y the fifth.
           double heads = 0.0;
           int groups = 0;
           for (std::size_t i = p; i + 1 < next; ++i) {
             if (s[i] != "      * PILE TOP DISP. AND REACT. GLOBAL") continue;
             const std::vector<double> h = numbers(s[i + 1]);
             ASSERT_EQ(h.size(), 7u) << s[i + 1];
             heads += 3.0 * h[4];
             ++groups;
           }
           EXPECT_EQ(groups, 3);
           EXPECT_NEAR(heads + passive[0], load[1], 1e-4 * load[1]);
         }
       }},
      {"levels with a displacement held at 0 run, other than 0 are refused", "plane-estimation",
       {held_y("0.01")}, true, {held_y("0.0")}, 90,
       [&](const Outcome& o, const Reports& got, const Reports& ref, const Files& before) {
         // The case held at 0 ran: its levels along X leave Y where it is held.
         const Lines res = ref.at(7);
         const std::size_t dof1 = index_of(res, "     DOF   : 1 (FORCE X)");
         ASSERT_LT(dof1 + 8, res.size());
         EXPECT_EQ(numbers(res[dof1 + 8]).at(1), 0.0) << res[dof1 + 8];
         EXPECT_NE(o.err.find("plane-estimation.inp, line 24: section 3 (load cases), load case 1, group 3.16 "
                              "(PTDISP) item 2 (PTDISP): expected 0 for a prescribed degree of freedom (PTKIND 0) "
                              "of a case with the pile-cap stiffness option LCKFSTIFF = 1: its levels scale the "
                              "cap loads, and a prescribed displacement would act in full at every level, found "
                              "'0.01'"),
                   std::string::npos)
             << o.err;
         EXPECT_TRUE(got.files == before) << "a file of the folder changed";
       }},
      {"a combination on one thread says so", "plane-soft-clay", {combination_alone}, false, {}, 0,
       [&](const Outcome&, const Reports& got, const Reports&, const Files&) {
         Lines teams;
         for (const std::string& line : got.at(10))
           if (line.starts_with("     Number Processors :")) teams.push_back(line);
         ASSERT_EQ(teams.size(), 4u);  // two cases, the combination, the run
         EXPECT_TRUE(teams[2].starts_with("     Number Processors :  1/")) << teams[2];
       }},
  };

  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    std::filesystem::remove_all("m");
    const std::string input = std::string("m/") + r.example + ".inp";
    Reports ref;
    if (r.reference) {
      copy_example(r.example, "m");
      for (const Edit& e : r.ref) edit_lines(input, e);
      const Outcome o = run({"m"});
      EXPECT_EQ(o.status, 0) << o.err;
      ref.files = snapshot("m");
      ref.names = read_lines("m/Names.dat");
    }
    copy_example(r.example, "m");
    for (const Edit& e : r.tried) edit_lines(input, e);
    const Files before = snapshot("m");
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, r.status) << o.err;
    Reports got{snapshot("m"), read_lines("m/Names.dat")};
    r.check(o, got, ref, before);
  }
}

// ---------------------------------------------------------------- what a plate-cap run applies

// The plate example run once as shipped (plate mode 2 writes its deck), then
// in plate mode `mode` with one feature added. A plate cap's solve writes or
// analyses one deck holding one cap load at the origin: a feature that
// cannot reach it is refused when read (code 90, naming the line, every file
// of the folder as it was, the deck included); one that acts says so where
// the row looks. Input lines are numbered from 1, as the messages number them.
TEST_F(Klova, PlateCapRunAppliesWhatItsEchoSaysOrRefusesIt) {
  using Holds = std::vector<std::pair<std::string, std::vector<std::string>>>;
  struct Row {
    const char* what;
    char mode;                                     // IPLATE of the run
    std::function<void(const std::string&)> edit;  // of the input data file
    long refused_line;                             // the line the refusal names; 0: the run completes
    std::string refusal;                           // what the message says after the line
    Holds holds;                                   // accepted: lines a file holds, one after another
  };
  const std::string refused = "klova: INPUT DATA REFUSED: space-plate-cap.inp, line ";
  const auto point = [](const char* kinds, const char* coords) {
    return [=](const std::string& input) {
      set_line_item(input, 13, 8, "1");  // LCPTFLAG: the load is defined at a point
      edit_lines(input, [&](std::vector<std::string>& l) {
        ASSERT_EQ(l[19], "0");  // the level count; the point's groups follow it
        l.insert(l.begin() + 20,
                 {kinds, "0.0 0.005 0.0 0.0 0.0 0.0", "2000.0 300.0 0.0 0.0 0.0 50.0", coords});
      });
    };
  };
  const Row rows[] = {
      {"pushover factors 0.5 and 1.0",
       '1',
       [](const std::string& input) {
         set_line_item(input, 14, 10, "1");  // LCPUSH
         edit_lines(input, [](std::vector<std::string>& l) {
           ASSERT_EQ(l[20], "0");  // LCNPUSH
           l[20] = "2";
           l.insert(l.begin() + 21, {"0.5", "1.0"});
         });
       },
       14,
       ": section 3 (load cases), load case 1, group 3.7 item 10 (LCPUSH): expected no pushover analysis "
       "with a plate cap (the plate analysis carries the one load of its plate model deck, not a pushover "
       "point's), found 'LCPUSH 1 with plate mode 1'",
       {}},
      // The deck would be written with FY 0 and no restraint along Y.
      {"a displacement along Y prescribed at the origin",
       '2',
       point("1 0 1 1 1 1", "0.0 0.0 0.0"),
       21,
       ": section 3 (load cases), load case 1, group 3.16 (PTKIND) item 2 (PTKIND): expected 1 (load given) "
       "with a plate cap (the plate model deck carries the point's loads, moved to the origin, and no "
       "prescribed displacement), found 'PTKIND 0 with plate mode 2'",
       {}},
      // Loads alone at (X, Y, Z) = (0, 0.5, -0.4) m reach the deck moved to
      // the origin: FX 2000, FY 300, MY = z FX = -800, MZ = -y FX = -1000 and
      // MX = 50 - z FY = 170, the twist as 170 / (8 x 1.2) = 17.708 kN on the
      // circle of radius 1.2 m.
      {"loads alone at a point off the origin",
       '2',
       point("1 1 1 1 1 1", "0.0 0.5 -0.4"),
       0,
       "",
       {{"m/space-plate-cap_plate.dat",
         {"  0.00000E+00  0.00000E+00  0.00000E+00  0.20000E+04  0.30000E+03  0.00000E+00  0.00000E+00 "
          "-0.80000E+03 -0.10000E+04",
          "  0.00000E+00  0.12000E+01  0.00000E+00  0.00000E+00  0.00000E+00  0.17708E+02  0.00000E+00  "
          "0.00000E+00  0.00000E+00"}}}},
      // Every case completes; the plate's results never reach the envelopes.
      {"envelopes of the load cases",
       '1',
       [](const std::string& input) {
         set_line_item(input, 9, 2, "1");  // NENVCASE
         // ENVCOLC after line 9: the case's column switches (line 16)
         edit_lines(input, [](std::vector<std::string>& l) {
           const std::string cols = l[15];
           l.insert(l.begin() + 9, cols);
         });
       },
       0,
       "",
       {{"m/space-plate-cap.stat",
         {"    1 ANALYSIS COMPLETED", "LOAD CASE ENV : 1", "      MINIMUM ENVELOPE",
          "    9 NOT CALCULATED: PLATE CAP RESULTS ARE NOT ENVELOPED", "LOAD CASE ENV : 2",
          "      MAXIMUM ENVELOPE", "    9 NOT CALCULATED: PLATE CAP RESULTS ARE NOT ENVELOPED"}},
        {"m/space-plate-cap.res",
         {"     LOAD CASE ENV : 1", "     CASE NAME     : MINIMUM ENVELOPE",
          "     NOTE: ENVELOPE NOT CALCULATED, PLATE CAP RESULTS ARE NOT ENVELOPED"}}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.what) + ", plate mode " + r.mode);
    std::filesystem::remove_all("m");
    copy_example("space-plate-cap", "m");
    const std::string input = "m/space-plate-cap.inp";
    ASSERT_EQ(run({"m"}).status, 0);
    set_line_item(input, 4, 4, std::string(1, r.mode));
    r.edit(input);
    const auto before = snapshot("m");
    const Outcome o = run({"m"});
    if (r.refused_line > 0) {
      EXPECT_EQ(o.status, 90) << o.err;
      EXPECT_NE(o.err.find(refused + std::to_string(r.refused_line) + r.refusal), std::string::npos) << o.err;
      EXPECT_TRUE(snapshot("m") == before) << "a file of the folder changed";
      continue;
    }
    EXPECT_EQ(o.status, 0) << o.err;
    for (const auto& [file, lines] : r.holds) {
      const std::vector<std::string> got = read_lines(file);
      EXPECT_NE(std::search(got.begin(), got.end(), lines.begin(), lines.end()), got.end())
          << file << " lacks " << lines.back();
    }
  }
}

// ---------------------------------------------------------------- the cap of a plate run

// A space model whose cap is a plate: the echo and the runtime log say how
// the cap is taken (analysed as a plate, or only written as a deck), the
// echo never says that the cap's dimensions go unused (the plate is built on
// them), and an embedded plate cap applies no passive resistance, whatever
// KPASSIVE and STIFFPATH say: the echo says so and why, one warning on
// stderr and in the runtime log names the control line, and every other
// file of the run is that of KPASSIVE 0.
TEST_F(Klova, EmbeddedPlateCapAppliesNoPassiveResistanceAndSaysSo) {
  struct Case {
    const char* label;
    char mode;              // IPLATE
    const char* kpassive;   // KPASSIVE
    const char* group;      // group 2.5 or 2.6 after the cap line, "" for none
    const char* cap_lines;  // the echo's and the runtime log's lines of the cap
    const char* why;        // the echo's reason for no passive resistance
  };
  const Case cases[] = {
      {"analysis, the springs of KPASSIVE 2 with STIFFPATH 1", '1', "2", "1 2",
       "\n     * PILE CAP IS ANALYSED AS A PLATE (IPLATE = 1)\n",
       "     - THE CAP IS ANALYSED AS A PLATE, AND THE PLATE\n"
       "       MODEL APPLIES NONE, WHATEVER KPASSIVE\n"
       "       AND STIFFPATH SAY\n"},
      {"deck only, the load of KPASSIVE 1", '2', "1", "",
       "\n     * PILE CAP IS ONLY WRITTEN AS A PLATE MODEL DECK\n       (IPLATE = 2): THE CAP IS NOT ANALYSED\n",
       "     - THE CAP IS ONLY WRITTEN AS A PLATE MODEL DECK,\n"
       "       AND THE PLATE MODEL APPLIES NONE, WHATEVER\n"
       "       KPASSIVE AND STIFFPATH SAY\n"},
  };
  const std::string input = "m/space-plate-cap.inp", echo = "m/space-plate-cap.echo", log = "m/space-plate-cap.log";
  // Every file of a run in "m" but its input, echo and runtime log, the
  // lines that differ between two runs of one model left out.
  const auto other_files = [&] {
    auto m = snapshot("m");
    for (const char* own : {"space-plate-cap.inp", "space-plate-cap.echo", "space-plate-cap.log", "progress.txt"})
      m.erase(own);
    for (auto& [name, text] : m) text = without_varying_lines(text);
    return m;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A run of the example in mode `c.mode` (the deck of the analysis mode
    // written by a first run in mode 2) with KPASSIVE `kpassive`.
    const auto run_with = [&](const char* kpassive, const char* group) {
      std::filesystem::remove_all("m");
      copy_example("space-plate-cap", "m");
      if (c.mode != '2') {
        EXPECT_EQ(run({"m"}).status, 0) << "the deck";
      }
      make_plate(input, c.mode);
      set_line_item(input, 4, 3, kpassive);
      if (*group != '\0') set_line_item(input, 6, 6, std::string("0\n") + group);
      return run({"m"});
    };
    const Outcome plain = run_with("0", "");
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err.find("warning"), std::string::npos) << plain.err;
    std::string text = read_file(echo);
    EXPECT_NE(text.find("     THICKNESS,XX (  M ) =    1.200    \n" + std::string(c.cap_lines)), std::string::npos)
        << text;
    EXPECT_EQ(text.find("DIMENSIONS ARE NOT CONSIDERED"), std::string::npos);
    EXPECT_NE(read_file(log).find("     COMPUTATION IS PROCEEDING......\n" + std::string(c.cap_lines)),
              std::string::npos);
    const auto plain_files = other_files();

    const Outcome embedded = run_with(c.kpassive, c.group);
    EXPECT_EQ(embedded.status, 0) << embedded.err;
    const std::string warning = std::string("space-plate-cap.inp, line 4: section 1 (control line) items 3 and 4: ") +
                                "KPASSIVE = " + c.kpassive + " with IPLATE = " + c.mode +
                                " in a space model (NDIM = 3): the cap is " +
                                (c.mode == '2' ? "only written as a plate model deck" : "analysed as a plate") +
                                ", and the plate model applies no passive resistance to the embedded cap, "
                                "whatever KPASSIVE and STIFFPATH say";
    EXPECT_NE(embedded.err.find("klova: warning: " + warning + "\n"), std::string::npos) << embedded.err;
    EXPECT_EQ(embedded.err.find("STIFFPATH = "), std::string::npos) << embedded.err;
    text = read_file(log);
    EXPECT_NE(text.find("     ** WARNING ** " + warning + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("     COMPUTATION IS PROCEEDING......\n" + std::string(c.cap_lines)), std::string::npos);
    text = read_file(echo);
    EXPECT_NE(text.find(std::string(c.cap_lines) + "\n     * PILE CAP IS EMBEDDED, BUT NO PASSIVE EARTH\n"
                        "       RESISTANCE IN FRONT OF PILE CAP IS APPLIED\n\n" + c.why),
              std::string::npos)
        << text;
    for (const char* claim : {"WILL BE CONSIDERED", "USING EQUIVALENT", "KPASSIVE 1\n"})
      EXPECT_EQ(text.find(claim), std::string::npos) << claim;
    const auto files = other_files();
    EXPECT_EQ(files.size(), plain_files.size());
    for (const auto& [name, kept] : plain_files)
      EXPECT_TRUE(files.count(name) == 1 && files.at(name) == kept) << name << " differs from KPASSIVE 0";
  }
}

// ---------------------------------------------------------------- the piles of a plate run

// What the plate-cap example is given: the cap (`iplate` 0 rigid, the plate
// record removed), user axial curves held at 600 kN beyond `axial_end` m
// ("" the generated curves), the vertical load `fx` kN, a distributed load
// of 50 kN/m along Y from the heads to 5 m down on every pile, the case's
// scale factor, and a soil-movement profile of `movement` m along Y from X
// 0 to 10 m ("" none).
struct PileSide {
  char iplate = '2';
  std::string axial_end;
  std::string fx = "2000.0";
  bool dload = false;
  std::string scale = "1.0";
  std::string movement;
};

// The plate-cap example in `dir` (its deck, once written, stays) with `f`.
void pile_side_model(const std::string& dir, const PileSide& f) {
  edit_lines(dir + "/space-plate-cap.inp", [&](std::vector<std::string>& l) {
    ASSERT_EQ(l.at(3), "2 3 0 2 0 0 0 0 0 0 1 0 0 0 1 1 1 0 1 0 0 0 0 0");
    l[3][6] = f.iplate;
    if (!f.axial_end.empty()) l[3][10] = '1';     // KUSERAX
    if (!f.movement.empty()) l[3][42] = '1';      // KMOVE
    ASSERT_EQ(l.at(13), "1 1 1.0 0 0.0 0.0 0 0 0 0 0");
    l[13] = "1 1 " + f.scale + " 0 0.0 0.0 0 0 0 0 0";
    ASSERT_EQ(l.at(17), "2000.0 300.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0");
    l[17] = f.fx + " 300.0 0.0 0.0 0.0 50.0 0.0 0.0 0.0";
    if (!f.movement.empty())
      l.insert(l.end(), {"SOIL-MOVEMENT PROFILE", "2", "0.0 " + f.movement + " 0.0", "10.0 " + f.movement + " 0.0"});
    if (!f.axial_end.empty()) {
      for (std::string& row : l)
        if (row == "2 2 1 0 0 0 0 0 1 1") row = "2 2 1 0 1 0 0 0 1 1";
      const auto at = std::find(l.begin(), l.end(), "USER MOMENT-CURVATURE SETS");
      ASSERT_NE(at, l.end());
      l.insert(at, {"USER AXIAL CURVES", "1", "1 3", "-2000.0 -0.01", "0.0 0.0", "600.0 " + f.axial_end});
    }
    if (f.dload) {
      const auto sets = std::find(l.begin(), l.end(), "DISTRIBUTED LOAD SETS");
      ASSERT_NE(sets, l.end());
      ASSERT_EQ(*(sets + 1), "0");
      *(sets + 1) = "1";
      l.insert(sets + 2, {"2", "0.0 50.0", "5.0 50.0"});
      ASSERT_EQ(l.at(18), "0");
      l[18] = "1";
      l.insert(l.begin() + 19, "1 1 1 4 1 1 1.0 0 0.0");
    }
    if (f.iplate == '0') l.erase(l.begin() + 6);
  });
}

// The pile-head table of a plate run's results report: per pile its six
// displacements, then its six forces.
std::vector<std::array<double, 12>> plate_head_table(const std::vector<std::string>& res) {
  std::vector<std::array<double, 12>> t(4);
  for (const auto& [title, from] : {std::pair<const char*, std::size_t>{"DISP. X,", 0}, {"FOR. X,", 6}}) {
    const auto at = std::find_if(res.begin(), res.end(),
                                 [&](const std::string& s) { return s.find(title) != std::string::npos; });
    EXPECT_LT(at + 4, res.end()) << "no pile-head table";
    if (at + 4 >= res.end()) return t;
    for (std::size_t p = 0; p < 4; ++p) {
      std::istringstream in(*(at + 1 + static_cast<std::ptrdiff_t>(p)));
      int pile = 0;
      in >> pile;
      EXPECT_EQ(pile, static_cast<int>(p) + 1);
      for (std::size_t k = 0; k < 6; ++k) in >> t[p][from + k];
      EXPECT_FALSE(in.fail()) << *(at + 1 + static_cast<std::ptrdiff_t>(p));
    }
  }
  return t;
}

// Two pile-head tables alike: every value within 1E-4 of the largest of its
// column (the piles are converged to a tolerance, not exactly).
void expect_same_heads(const std::vector<std::array<double, 12>>& a, const std::vector<std::array<double, 12>>& b) {
  for (std::size_t k = 0; k < 12; ++k) {
    double top = 0.0;
    for (const auto& row : b) top = std::max(top, std::fabs(row[k]));
    for (std::size_t p = 0; p < a.size(); ++p)
      EXPECT_NEAR(a[p][k], b[p][k], 1e-4 * top) << "pile " << p + 1 << ", column " << k + 1;
  }
}

// The pile warnings of a file: its lines that hold "** WARNING **" and
// "PILE", trailing blanks removed, sorted (a rigid cap's records come in the
// order its threads wrote them).
std::vector<std::string> pile_warning_lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> w;
  for (std::string l; std::getline(in, l);) {
    if (l.find("** WARNING **") == std::string::npos || l.find("PILE") == std::string::npos) continue;
    w.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
  }
  std::sort(w.begin(), w.end());
  return w;
}

// A plate run analyses the piles of the model at its heads: the piles'
// warnings and the loads of the case along them act as in a rigid-cap run.
// - Axial curves held at 600 kN (0.001 m): the rigid cap and the plate
//   both hold piles 1 and 4 at the curve's end, and the plate's results
//   report, runtime log and warning records say so in the rigid cap's
//   words.
// - The distributed load of the case follows the deck's load factor: a
//   plate run that stops at 50 % of 3000 kN (steps of 0.5, none smaller;
//   curves held at 600 kN beyond 0.01 m) reports the piles as the same
//   model with the case's scale factor 0.5 does at its full load, and no
//   warning (its accepted state holds no pile at the curve's end).
// - The soil-movement profile is scaled by the case's factor: 0.02 m at
//   0.5 acts as 0.01 m at 1.0 on the same deck.
TEST_F(Klova, PlateRunReportsPileWarningsAndScalesPileSideLoads) {
  copy_example("space-plate-cap", "p");
  const std::vector<std::string> names = read_lines("p/Names.dat");
  const auto report = [&](const std::string& dir, int line) {
    return dir + "/" + names.at(static_cast<std::size_t>(line - 1));
  };
  // The plate's deck written (mode 2), then analysed; the deck's first and
  // smallest steps set to `step` when given.
  const auto plate_run = [&](const std::string& dir, PileSide f, const std::string& step = "") {
    copy_example("space-plate-cap", dir);
    pile_side_model(dir, f);
    EXPECT_EQ(run({dir}).status, 0);
    if (!step.empty())
      for (const int k : {0, 3}) set_deck_time_item(dir + "/space-plate-cap_plate.dat", k, step);
    f.iplate = '1';
    copy_example("space-plate-cap", dir);
    pile_side_model(dir, f);
    return run({dir});
  };

  PileSide held;
  held.axial_end = "0.001";
  const Outcome plate = plate_run("p", held);
  EXPECT_EQ(plate.status, 0) << plate.out << plate.err;
  held.iplate = '0';
  copy_example("space-plate-cap", "r");
  pile_side_model("r", held);
  const Outcome rigid = run({"r"});
  EXPECT_EQ(rigid.status, 0) << rigid.out << rigid.err;
  const std::vector<std::string> records = {
      "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    1",
      "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    4"};
  const auto with = [&](const char* first) {
    std::vector<std::string> w = records;
    w.push_back(first);
    std::sort(w.begin(), w.end());
    return w;
  };
  const std::pair<int, std::vector<std::string>> files[] = {
      {7, with("     ** WARNING **  SOME PILES MAY FAIL IN BEARING!")},
      {10, with("     ** WARNING **  SOME PILES REACHED MAXIMUM IN BEARING!")},
      {21, records}};
  for (const auto& [line, expected] : files) {
    SCOPED_TRACE(names.at(static_cast<std::size_t>(line - 1)));
    EXPECT_EQ(pile_warning_lines(report("r", line)), expected);
    EXPECT_EQ(pile_warning_lines(report("p", line)), expected);
    const std::string text = read_file(report("p", line));
    std::size_t held_at = 0;
    for (std::size_t at = 0; (at = text.find("AX. FORCE=  0.6000E+03", at)) != std::string::npos; ++at) ++held_at;
    EXPECT_EQ(held_at, 2u);
  }

  PileSide part;
  part.axial_end = "0.01";
  part.fx = "3000.0";
  part.dload = true;
  const Outcome half = plate_run("s", part, "    0.5000");
  EXPECT_EQ(half.status, 5) << half.out << half.err;
  const std::vector<std::string> stat = read_lines(report("s", 11));
  ASSERT_FALSE(stat.empty());
  EXPECT_EQ(stat.back(), "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD");
  part.scale = "0.5";
  const Outcome scaled = plate_run("h", part);
  EXPECT_EQ(scaled.status, 0) << scaled.out << scaled.err;
  {
    SCOPED_TRACE("the distributed load at 50 % of the deck's load");
    expect_same_heads(plate_head_table(read_lines(report("s", 7))), plate_head_table(read_lines(report("h", 7))));
  }
  EXPECT_EQ(read_file(report("s", 7)).find("MAY FAIL"), std::string::npos);

  PileSide moved;
  moved.movement = "0.02";
  moved.scale = "0.5";
  EXPECT_EQ(plate_run("m", moved).status, 0);
  const auto at_half = plate_head_table(read_lines(report("m", 7)));
  moved.movement = "0.01";
  moved.scale = "1.0";
  moved.iplate = '1';
  copy_example("space-plate-cap", "m");
  pile_side_model("m", moved);
  EXPECT_EQ(run({"m"}).status, 0);
  SCOPED_TRACE("the soil-movement profile at the case's scale factor");
  expect_same_heads(at_half, plate_head_table(read_lines(report("m", 7))));
}

// ---------------------------------------------------------------- reduction factors of closely spaced piles

// The line `skip` lines below the first line holding `heading` at or after
// the first line holding `from`; "" when there is none.
std::string line_below(const std::vector<std::string>& lines, const std::string& from, const std::string& heading,
                       std::size_t skip) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find(from) == std::string::npos) ++i;
  while (i < lines.size() && lines[i].find(heading) == std::string::npos) ++i;
  return i + skip < lines.size() ? lines[i + skip] : "";
}

// The rows of the factor table under the first line holding `heading` at or
// after the first line holding `from`: group number, p-factor, y-factor of
// each line that reads as three numbers, up to the first line that does
// not, after the column heading.
std::vector<std::array<double, 3>> factor_rows(const std::vector<std::string>& lines, const std::string& from,
                                               const std::string& heading) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find(from) == std::string::npos) ++i;
  while (i < lines.size() && lines[i].find(heading) == std::string::npos) ++i;
  while (i < lines.size() && lines[i].find("GROUP NO     P-FACTOR") == std::string::npos) ++i;
  std::vector<std::array<double, 3>> rows;
  for (i += 2; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::array<double, 3> r{};
    std::string more;
    if (!(in >> r[0] >> r[1] >> r[2]) || (in >> more)) break;
    rows.push_back(r);
  }
  return rows;
}

// How many of `lines` hold `text`.
long lines_holding(const std::vector<std::string>& lines, const std::string& text) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The three numbers of a line of values.
std::array<double, 3> three_values(const std::string& line) {
  std::istringstream in(line);
  std::array<double, 3> v{};
  in >> v[0] >> v[1] >> v[2];
  EXPECT_FALSE(in.fail()) << "'" << line << "'";
  return v;
}

const char* const kByCapMovement = "ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS";
const char* const kCapAtOrigin = "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *";

// Estimated factors in a plane model follow each solve's own cap. On
// plane-soft-clay (rows at Y = -4.5, 0 and 4.5 ft) case 2 pushes the cap
// toward -Y (line 31) while case 1's lateral load (line 17) points either
// way: case 2's factors and result are the same in both runs, and its
// factors are case 1's mirrored (the outer rows swap), as those of case 1
// pushed toward -Y are. A case whose cap moves against its lateral load
// takes the factors of the way it moves.
TEST_F(Klova, PlaneEstimatedFactorsFollowEachSolvesMovement) {
  struct Run {
    std::vector<std::array<double, 3>> case1, case2;  // factor rows of the results report
    std::string cap2;                                  // case 2's cap displacements at the origin
    std::vector<std::string> log;                      // the runtime log
  };
  const auto run_with = [&](const char* case1_fy, const char* case2) {
    std::filesystem::remove_all("m");
    copy_example("plane-soft-clay", "m");
    const std::string in = "m/plane-soft-clay.inp";
    set_line_item(in, 4, 8, "1");
    set_line_item(in, 17, 2, case1_fy);
    edit_lines(in, [&](std::vector<std::string>& l) {
      ASSERT_EQ(l.at(30), "150000.0 30000.0 -600000.0 0.0 0.0 0.0 0.0 0.0 0.0");
      l[30] = std::string("150000.0 ") + case2 + " 0.0 0.0 0.0 0.0 0.0 0.0";
    });
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> res = read_lines("m/plane-soft-clay.res");
    return Run{factor_rows(res, "LOAD CASE :     1", kByCapMovement),
               factor_rows(res, "LOAD CASE :     2", kByCapMovement),
               line_below(res, "LOAD CASE :     2", kCapAtOrigin, 2), read_lines("m/plane-soft-clay.log")};
  };
  const Run up = run_with("20000.0", "-30000.0 600000.0");
  const Run down = run_with("-20000.0", "-30000.0 600000.0");
  ASSERT_EQ(up.case1.size(), 3u);
  ASSERT_EQ(up.case2.size(), 3u);
  EXPECT_LT(three_values(up.cap2)[1], 0.0) << up.cap2;
  EXPECT_EQ(up.cap2, down.cap2) << "case 2 depends on case 1's load";
  EXPECT_EQ(up.case2, down.case2);
  EXPECT_EQ(up.case2, down.case1);
  ASSERT_NE(up.case1[0][1], up.case1[2][1]) << "the outer rows' factors must differ for the swap to show";
  for (std::size_t g = 0; g < 3; ++g) EXPECT_EQ(up.case2[g][1], up.case1[2 - g][1]) << "row " << g + 1;

  // A small lateral load toward +Y under a moment that carries the cap
  // toward -Y: the step is solved again with the factors for -Y.
  const std::string again = "     THE CAP MOVED TOWARD -Y: STEP SOLVED AGAIN WITH ITS REDUCTION FACTORS";
  EXPECT_EQ(count_of(up.log, again), 0u);
  const Run against = run_with("20000.0", "2000.0 1500000.0");
  EXPECT_LT(three_values(against.cap2)[1], 0.0) << against.cap2;
  EXPECT_EQ(against.case2, down.case1);
  EXPECT_EQ(count_of(against.log, again), 1u);
}

// What applies is said: in a plane model KREDFAC 2 and 4 act as entered, as
// 0 does, and the results report says so; with 0 the echo says that the
// entered multipliers apply and lists them (plane and space); torque curves
// in a plane model are read with a warning and change nothing. Row 1 takes
// a p-multiplier of 0.5 (plane-soft-clay line 56, space-envelopes line 58).
TEST_F(Klova, ReductionFactorWordsSayWhatApplies) {
  // The cap displacements of every solve (the summary report gives each
  // twice: its table L and the summary tables) and the files of a run of
  // plane-soft-clay with KREDFAC `k`, row 1 at 0.5, `more` edits.
  struct Plane {
    std::vector<std::string> caps, echo, res, log;
    std::string err;
  };
  const auto plane = [&](const char* k, const std::function<void(std::vector<std::string>&)>& more) {
    std::filesystem::remove_all("m");
    copy_example("plane-soft-clay", "m");
    const std::string in = "m/plane-soft-clay.inp";
    set_line_item(in, 56, 3, "0.5");
    set_line_item(in, 4, 8, k);
    edit_lines(in, more);
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 0) << o.err;
    Plane p{{}, read_lines("m/plane-soft-clay.echo"), read_lines("m/plane-soft-clay.res"),
            read_lines("m/plane-soft-clay.log"), o.err};
    const std::vector<std::string> sum = read_lines("m/plane-soft-clay.sum");
    for (std::size_t i = 0; i + 2 < sum.size(); ++i)
      if (sum[i].find(kCapAtOrigin) != std::string::npos) p.caps.push_back(sum[i + 2]);
    EXPECT_EQ(p.caps.size(), 6u);
    return p;
  };
  const std::vector<std::array<double, 3>> entered{{1, 0.5, 1}, {2, 1, 1}, {3, 1, 1}};
  const char* const applies = "ARE NOT ESTIMATED: THE ENTERED MULTIPLIERS APPLY";

  const Plane none = plane("0", [](std::vector<std::string>&) {});
  EXPECT_EQ(factor_rows(none.echo, "* TABLE K *", applies), entered);

  struct Entered {
    const char* kredfac;
    const char* movements;  // the line after the control line, "" for none
  };
  for (const Entered& e : {Entered{"2", ""}, Entered{"4", "0.0 1.0"}}) {
    SCOPED_TRACE(std::string("KREDFAC ") + e.kredfac);
    const Plane p = plane(e.kredfac, [&](std::vector<std::string>& l) {
      if (*e.movements != '\0') l.insert(l.begin() + 4, e.movements);
    });
    EXPECT_EQ(factor_rows(p.res, "LOAD CASE :     1", "AS ENTERED IN THE ARRANGEMENT OF PILE GROUPS"), entered);
    for (const char* other : {"USING A PREDEFINED MOVEMENT", kByCapMovement})
      EXPECT_EQ(lines_holding(p.res, other), 0) << other;
    EXPECT_EQ(p.caps, none.caps);
  }

  // Torque curves (section 16 after the axial-curve generation list).
  const Plane torque = plane("0", [](std::vector<std::string>& l) {
    l[3].replace(12, 1, "1");  // item 7, KUSERTQ
    const auto at = std::find(l.begin(), l.end(), "AXIAL-CURVE GENERATION LIST");
    ASSERT_NE(at, l.end());
    l.insert(at + 3, {"USER TORQUE CURVES", "1", "1 2", "0.0 0.0", "100.0 0.01"});
  });
  const std::string warning =
      "plane-soft-clay.inp, line 4: section 1 (control line) item 7: KUSERTQ = 1 in a plane model (NDIM = 2): "
      "torque-rotation curves apply to space models only; the user curves of section 16 are read and not used";
  EXPECT_NE(torque.err.find("klova: warning: " + warning + "\n"), std::string::npos) << torque.err;
  EXPECT_EQ(lines_holding(torque.log, warning), 1);
  EXPECT_EQ(torque.caps, none.caps);

  // Space: the multipliers along Y act in every direction.
  copy_example("space-envelopes", "s");
  set_line_item("s/space-envelopes.inp", 58, 3, "0.5");
  const Outcome o = run({"s"});
  EXPECT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> echo = read_lines("s/space-envelopes.echo");
  EXPECT_EQ(line_below(echo, "* TABLE K *", applies, 1), "       (THOSE ALONG Y, IN EVERY DIRECTION OF MOVEMENT)");
  EXPECT_EQ(factor_rows(echo, "* TABLE K *", applies),
            (std::vector<std::array<double, 3>>{{1, 0.5, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}}));
}

// A plate cap takes the factors the rigid cap's rule gives for its deck's
// own load, not case 1's, and the results report prints them. The deck of
// space-plate-cap (written by plate mode 2 with FY 300 kN) is analysed
// (IPLATE 1) with KREDFAC 4 (p-multipliers 0.5 along Y, 1.0 along Z,
// movements 0 and 1: the Z factors, no reduction) and with KREDFAC 1 with
// case 1's FY at 300 and at -300 kN beside the rigid cap under FY 300 kN.
TEST_F(Klova, PlateCapTakesTheFactorsOfItsDecksLoad) {
  copy_example("space-plate-cap", "m");
  const std::string in = "m/space-plate-cap.inp";
  ASSERT_EQ(run({"m"}).status, 0);  // writes the deck
  ASSERT_TRUE(exists("m/space-plate-cap_plate.dat"));
  make_plate(in, '1');
  const std::string shipped = read_file(in);
  const char* const heads = "* PILE-HEAD DISPLACEMENTS AND FORCES OF THE PLATE CAP, GLOBAL AXES *";
  // The pile-head table of the plate, its 14 lines, and the factor rows.
  struct Plate {
    std::vector<std::string> heads;
    std::vector<std::array<double, 3>> factors;
  };
  const auto analyse = [&](const std::function<void()>& edit, const char* heading) {
    write_file(in, shipped);
    edit();
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> res = read_lines("m/space-plate-cap.res");
    Plate p;
    for (std::size_t k = 0; k < 14; ++k) p.heads.push_back(line_below(res, "LOAD CASE :     1", heads, k));
    p.factors = factor_rows(res, heads, heading);
    return p;
  };
  const char* const by_deck = "FOR MOVEMENT IN THE DIRECTION OF THE PILE-HEAD DISPLACEMENTS OF THE PLATE CAP";

  const Plate plain = analyse([] {}, by_deck);
  EXPECT_TRUE(plain.factors.empty());
  const Plate four = analyse(
      [&] {
        edit_lines(in, [](std::vector<std::string>& l) {
          for (std::string& x : l)
            if (x == "0.0 0.0 1.0 1.0 1.0 1.0 1.0") x = "0.0 0.0 0.5 1.0 1.0 1.0 1.0";
          l.insert(l.begin() + 4, "0.0 1.0");
        });
        set_line_item(in, 4, 8, "4");
      },
      "USING A PREDEFINED MOVEMENT");
  EXPECT_EQ(four.factors, (std::vector<std::array<double, 3>>{{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}}));
  EXPECT_EQ(four.heads, plain.heads);

  // KREDFAC 1; case 1's FY is line 18 item 2.
  const auto estimated = [&](const char* fy) {
    return analyse(
        [&] {
          set_line_item(in, 4, 8, "1");
          set_line_item(in, 18, 2, fy);
        },
        by_deck);
  };
  const Plate up = estimated("300.0");
  const Plate down = estimated("-300.0");
  EXPECT_EQ(down.heads, up.heads) << "the plate follows case 1's load";
  EXPECT_EQ(down.factors, up.factors);
  ASSERT_EQ(up.factors.size(), 4u);
  EXPECT_NE(up.heads, plain.heads);

  // The rigid cap under the same load, group 2.7 removed.
  write_file(in, shipped);
  edit_lines(in, [](std::vector<std::string>& l) {
    l[3] = "2 3 0 0 0 0 0 1 0 0 1 0 0 0 1 1 1 0 1 0 0 0 0 0";
    l.erase(l.begin() + 6);
  });
  EXPECT_EQ(run({"m"}).status, 0);
  EXPECT_EQ(factor_rows(read_lines("m/space-plate-cap.res"), "COMBINED Y AND Z DIRECTIONS", kByCapMovement),
            up.factors);
}

// ---------------------------------------------------------------- acceptance at a balanced state only

// The alternative tolerances (LCICONV, CBICONV 1) with limits a user would
// choose, 0.01 in (2.5E-4 m) on the largest cap displacement increment and
// 0.01 rad on the rotation: an increment within them says nothing of the
// balance where the tangent is far from the piles' stiffness, so a state is
// accepted only when its pile heads carry its load, to 1E-3 of it (the
// forces within 1E-3 of the load's force, the moments about the origin
// within that times the piles' lever, each with the printed digits' slack),
// and the run completes (exit 0). Before, each of these solves was accepted
// at its second iteration with the load out of balance: the plane case 1
// with its heads carrying 4.7 of the 20 kips across, its combination 8 %
// and the space case 3 % of the load.
TEST_F(Klova, AlternativeTolerancesAcceptOnlyABalancedState) {
  struct Edit {
    int line, item;
    const char* value;
  };
  struct Case {
    const char* why;
    const char* example;
    std::vector<Edit> edits;
    std::size_t solve;  // the solve checked, in the order of the reports (cases, then combinations)
  };
  const Case cases[] = {
      {"plane case 1", "plane-soft-clay", {{13, 4, "1"}, {13, 5, "0.01"}, {13, 6, "0.01"}}, 0},
      {"plane combination", "plane-soft-clay", {{43, 3, "1"}, {43, 4, "0.01"}, {43, 5, "0.01"}}, 2},
      {"space case 1 at half its load",
       "space-envelopes",
       {{18, 1, "1000.0"}, {18, 2, "75.0"}, {14, 4, "1"}, {14, 5, "2.5E-4"}, {14, 6, "0.01"}},
       0},
  };
  constexpr double kBound = 1.0e-3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove_all("m");
    copy_example(c.example, "m");
    const std::vector<std::string> names = read_lines("m/Names.dat");
    ASSERT_EQ(names.size(), 28u);
    for (const Edit& e : c.edits) set_line_item("m/" + names[4], e.line, e.item, e.value);
    const Outcome o = run({"m"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(count_of(read_lines("m/" + names[10]), "    1 ANALYSIS COMPLETED"), 3u);
    if (std::string(c.example) == "plane-soft-clay") {
      const std::vector<PlaneSolve> s =
          plane_short_solves(read_lines("m/" + names[11]), {{3, -54.0}, {3, 0.0}, {3, 54.0}});
      ASSERT_GT(s.size(), c.solve);
      const PlaneSolve& p = s[c.solve];
      ASSERT_EQ(p.rows, 3);
      expect_plane_balance(p, {p.load[0], p.load[1], p.load[2]}, kBound * std::hypot(p.load[0], p.load[1]), 54.0);
    } else {
      const SpaceCarried h = space_carried(read_lines("m/" + names[6]), "     LOAD CASE :     1",
                                          "     LOAD CASE :     2",
                                          {{1.2, 1.2}, {-1.2, 1.2}, {-1.2, -1.2}, {1.2, -1.2}});
      ASSERT_EQ(h.piles, 4);
      const double load[6] = {1000.0, 75.0, 0.0, 0.0, 0.0, 0.0};
      const double f = std::hypot(load[0], load[1]);
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(h.sum[k], load[k], kBound * f * (k < 3 ? 1.0 : std::hypot(1.2, 1.2)) + h.slack[k])
            << "component " << k + 1;
    }
  }
}

// ---------------------------------------------------------------- point cases in combinations

// The numbers of the first block titled `title` after line `from` of a
// report (an "AT ORIGIN" block of TABLE L: its value lines, up to the
// iteration count or the next title).
std::vector<double> block_values(const std::vector<std::string>& res, const std::string& from,
                                 const std::string& title) {
  std::vector<double> v;
  auto it = std::find_if(res.begin(), res.end(), [&](const std::string& l) { return l.starts_with(from); });
  it = std::find(it, res.end(), title);
  if (it == res.end()) return v;
  for (++it; it != res.end(); ++it) {
    if (it->starts_with("     *") || it->find("NUMBER OF") != std::string::npos) break;
    std::istringstream values(*it);
    for (double x = 0.0; values >> x;) v.push_back(x);
  }
  return v;
}

const std::string kLoadAtOrigin = "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *";
const std::string kMoveAtOrigin = "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *";

// Each entry of `got` equals `want` to 1e-4 of the larger of the two, the
// cap tolerance of the solves (1e-5, 1e-6) and six printed digits.
void expect_same_moves(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_NE(want[k], 0.0) << "component " << k + 1;
    EXPECT_NEAR(got[k], want[k], 1e-4 * std::max(std::fabs(got[k]), std::fabs(want[k])))
        << "component " << k + 1;
  }
}

// The plane soft clay example with case 1 made a case defined at a point
// (LCPTFLAG 1 on line 12; group 3.16 after line 19: the flags `kind`, no
// displacements, 200,000 lb down and 20,000 lb along Y at Y = 2 ft) and the
// combination "M1 = C1" of case 1 at 1.0. Its concentrated load of line 17
// (200,000 and 20,000 lb at the origin) stays in place. The entry of the
// combination ends on line 51.
void soft_clay_point_case(const std::string& file, const std::string& kind) {
  edit_lines(file, [&](std::vector<std::string>& l) {
    ASSERT_EQ(l.at(40), "CASE 1 + 0.5 x CASE 2");
    l[40] = "M1 = C1";
    l[41] = "1.0 1.0 1";
    l[45] = "1";
    l[46] = "1 1.0";
    l.erase(l.begin() + 47);  // the entry of case 2
    ASSERT_EQ(l.at(11), "0 0 0 0 0 0 0 0");
    l[11] = "0 0 0 0 0 0 0 1";
    l.insert(l.begin() + 19,
             {kind + " 0 0 0", "0.0 0.0 0.0 0.0 0.0 0.0", "200000.0 20000.0 0.0 0.0 0.0 0.0", "0.0 2.0 0.0"});
  });
}

// A combination carries the loads of a case defined at a point: their
// equivalent load at the origin, what the case's own solve balances. On the
// plane soft clay example the combination of case 1 alone at 1.0 prints
// that load (200 kip, 20 kip, 20 kip x 0 - 24 in x 200 kip = -4800 kip-in)
// and moves the cap as the case's own solve does (before: load 0, 0, 0 and
// no displacement, exit 0). The case's concentrated load, which does not
// act, is warned of on stderr, in the runtime log and under it in the echo.
// On the space envelope example, case 2 (1500 kN down, 100 kN along Z,
// 200 kN-m about Y at the origin) given at the point (0, 0.5, 0) m with the
// moments that keep its load at the origin (-50 kN-m about X, 750 kN-m
// about Z) leaves the combination 1.2 x case 1 + case 2 as the example's
// own: the load (3900, 180, 100 kN; 0, 200, 0 kN-m) and the displacements.
TEST_F(Klova, CombinationCarriesItsPointCasesLoads) {
  copy_example("plane-soft-clay", "p");
  soft_clay_point_case("p/plane-soft-clay.inp", "1 1 1");
  Outcome o = run({"p"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> res = read_lines("p/plane-soft-clay.res");
  const std::string comb = "     LOAD COMB. :     1";
  EXPECT_EQ(block_values(res, comb, kLoadAtOrigin), (std::vector<double>{200.0, 20.0, -4800.0}));
  expect_same_moves(block_values(res, comb, kMoveAtOrigin),
                    block_values(res, "     LOAD CASE :     1", kMoveAtOrigin));

  const std::string warning =
      "plane-soft-clay.inp, line 17: section 3 (load cases), load case 1, load 1, group 3.11: the case is "
      "defined at a point (LCPTFLAG = 1) and loaded there only (group 3.16): its concentrated loads do not "
      "act "
      "(1 not 0, the first on this line)";
  EXPECT_NE(o.err.find("klova: warning: " + warning + "\n"), std::string::npos) << o.err;
  EXPECT_EQ(count_of(read_lines("p/plane-soft-clay.log"), "     ** WARNING ** " + warning), 1u);
  // In the echo: after case 1's loads, before its load at the origin.
  const std::vector<std::string> echo = read_lines("p/plane-soft-clay.echo");
  const auto loads = std::find(echo.begin(), echo.end(), "     * CONCENTRATED LOADS *");
  const auto at_origin = std::find(loads, echo.end(), kLoadAtOrigin);
  const auto shown =
      std::find(loads, at_origin, "     ** WARNING ** THE CASE IS LOADED AT ITS POINT OF DEFINITION ONLY:");
  if (shown + 1 < at_origin)
    EXPECT_EQ(*(shown + 1), "                   THESE CONCENTRATED LOADS DO NOT ACT");
  else
    ADD_FAILURE() << "no warning under case 1's concentrated loads in the echo";

  copy_example("space-envelopes", "s");
  copy_example("space-envelopes", "r");
  edit_lines("s/space-envelopes.inp", [](std::vector<std::string>& l) {
    ASSERT_EQ(l.at(31), "1500.0 0.0 0.0 100.0 200.0 0.0 0.0 0.0 0.0");
    l[31] = "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
    ASSERT_EQ(l.at(26), "0 0 0 0 0 0 0 0");
    l[26] = "0 0 0 0 0 0 0 1";
    l.insert(l.begin() + 34,
             {"1 1 1 1 1 1", "0.0 0.0 0.0 0.0 0.0 0.0", "1500.0 0.0 750.0 100.0 200.0 -50.0", "0.0 0.5 0.0"});
  });
  o = run({"s"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err.find("warning"), std::string::npos) << "concentrated loads of 0 are not warned of";
  ASSERT_EQ(run({"r"}).status, 0);
  const std::vector<std::string> sres = read_lines("s/space-envelopes.res");
  const std::vector<double> load = block_values(sres, comb, kLoadAtOrigin);
  const double want[6] = {3900.0, 180.0, 100.0, 0.0, 200.0, 0.0};
  ASSERT_EQ(load.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(load[k], want[k], 1e-3) << "component " << k + 1;
  expect_same_moves(block_values(sres, comb, kMoveAtOrigin),
                    block_values(read_lines("r/space-envelopes.res"), comb, kMoveAtOrigin));
}

// A combination adds loads: a case that prescribes a displacement at its
// point of definition (here the plane soft clay case above with Y given as a
// displacement of 0) cannot enter one, and the entry naming it is refused
// when read (90), the folder as it was, the reports of a complete run
// before included (before: exit 0, the combination printing load 0). A
// combination that is not analysed (CBSKIP 1) is not refused.
TEST_F(Klova, CombinationOfACaseWithAPrescribedDisplacementIsRefused) {
  copy_example("plane-soft-clay", "p");
  ASSERT_EQ(run({"p"}).status, 0);
  soft_clay_point_case("p/plane-soft-clay.inp", "1 0 1");
  const auto before = snapshot("p");
  const Outcome o = run({"p"});
  EXPECT_EQ(o.status, 90) << o.err;
  EXPECT_NE(
      o.err.find("klova: INPUT DATA REFUSED: plane-soft-clay.inp, line 51: section 4 (load combinations), "
                 "load combination 1, entry 1, group 4.10 item 1 (CBCASE): expected a load case that gives "
                 "loads only: load case 1 prescribes a displacement at its point of definition (group 3.16, "
                 "PTKIND item 2 = 0), and a combination sums its cases' loads, where a prescribed "
                 "displacement has no place, found '1'"),
      std::string::npos)
      << o.err;
  const auto after = snapshot("p");
  for (const auto& [name, kept] : before)
    if (after.count(name) == 0 || after.at(name) != kept) ADD_FAILURE() << name << " changed";
  EXPECT_EQ(after.size(), before.size()) << "a file appeared";
  // A combination that is not analysed (CBSKIP 1) sums nothing: it runs, as
  // it did before.
  edit_lines("p/plane-soft-clay.inp", [](std::vector<std::string>& l) {
    const auto name = std::find(l.begin(), l.end(), "M1 = C1");
    ASSERT_NE(name, l.end());
    ASSERT_EQ(*(name + 2), "1 1 0 0.0 0.0 0 0 0");
    *(name + 2) = "1 1 0 0.0 0.0 0 1 0";
  });
  const Outcome skipped = run({"p"});
  EXPECT_EQ(skipped.status, 0) << skipped.err;
  EXPECT_EQ(skipped.err.find("INPUT DATA REFUSED"), std::string::npos) << skipped.err;
}

}  // namespace
}  // namespace klova
