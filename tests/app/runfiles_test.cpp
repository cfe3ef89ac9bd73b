// runfiles_test.cpp - the klova command on run files that cannot be trusted:
// files that never end, an input named as an output, failing writes and the
// processors it may use. Each case runs the built command in a temporary
// model directory as a child process, with a time limit, and takes the
// child's peak memory from the system (getrusage of the waited child).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/processor_time.hpp"
#include "runctl/rundir_fixture.hpp"  // the standard names of "Names.dat"

namespace {

namespace fs = std::filesystem;

// What a run of the command left.
struct Outcome {
  int status = -1;           // exit status; -1 when it had to be killed
  double cpu_seconds = 0.0;  // processor time of the child (user and system), s
  long peak_kib = 0;         // peak resident memory of the child
  std::string out, err;      // stdout, stderr
};

// How to start the child.
struct Launch {
  std::vector<std::pair<std::string, std::string>> env;  // variables to set
  long fsize_limit = 0;                                  // RLIMIT_FSIZE in bytes (0: none)
  bool one_processor = false;                            // affinity: the first processor only
  bool xfsz_default = false;  // SIGXFSZ left at its default action (a shell's ulimit -f) under the limit
  bool std_closed = false;    // stdout and stderr closed (klova DIR >&- 2>&-)
};

class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "klova-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string at(const std::string& name) const { return (dir_ / name).string(); }
  void write_file(const std::string& name, const std::string& text) const {
    std::ofstream out(at(name), std::ios::binary);
    out << text;
  }
  std::string read_file(const std::string& name) const {
    std::ifstream in(at(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write_names(const std::map<int, std::string>& changes = {}) const {
    auto names = klova::test::standard_names();
    for (const auto& [k, v] : changes) names[k] = v;
    std::string text;
    for (int k = 1; k <= 28; ++k) text += names[k] + "\n";
    write_file("Names.dat", text);
  }
  // The quick plane model (one load case, three pile rows) as model.inp.
  void quick_model() const {
    fs::copy_file(fs::path(KLOVA_TESTDATA) / "quick-plane.inp", at("model.inp"),
                  fs::copy_options::overwrite_existing);
  }

  // Runs the command on the model directory, killing it after `limit` s.
  Outcome run(const Launch& how = {}, double limit = 120.0) const {
    Outcome o;
    const std::string out = at(".stdout"), err = at(".stderr");
    const std::string dir = dir_.string();
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Child: only calls that are safe between fork and exec.
      const int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fo < 0 || fe < 0) ::_exit(120);
      ::dup2(fo, 1);
      ::dup2(fe, 2);
      if (how.std_closed) {
        ::close(1);
        ::close(2);
      }
      ::close(fo);
      ::close(fe);
      for (const auto& [k, v] : how.env) ::setenv(k.c_str(), v.c_str(), 1);
      if (how.fsize_limit > 0) {
        // A write beyond the limit fails instead of killing, or the command
        // must see to it itself.
        ::signal(SIGXFSZ, how.xfsz_default ? SIG_DFL : SIG_IGN);
        struct rlimit r {};
        r.rlim_cur = r.rlim_max = static_cast<rlim_t>(how.fsize_limit);
        ::setrlimit(RLIMIT_FSIZE, &r);
      }
      if (how.one_processor) {
        cpu_set_t mine, one;
        CPU_ZERO(&mine);
        CPU_ZERO(&one);
        ::sched_getaffinity(0, sizeof mine, &mine);
        for (int c = 0; c < CPU_SETSIZE; ++c)
          if (CPU_ISSET(c, &mine)) {
            CPU_SET(c, &one);
            break;
          }
        ::sched_setaffinity(0, sizeof one, &one);
      }
      char* const argv[] = {const_cast<char*>(KLOVA_CLI), const_cast<char*>(dir.c_str()), nullptr};
      ::execv(KLOVA_CLI, argv);
      ::_exit(127);
    }
    EXPECT_GT(pid, 0);
    int status = 0;
    struct rusage ru {};
    for (;;) {
      const pid_t w = ::wait4(pid, &status, WNOHANG, &ru);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (w == pid) break;
      if (s > limit) {
        ::kill(pid, SIGKILL);
        ::wait4(pid, &status, 0, &ru);
        ADD_FAILURE() << "the command did not end within " << limit << " s";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.cpu_seconds = klova::test::processor_seconds(ru);
    o.peak_kib = ru.ru_maxrss;
    o.out = read_file(".stdout");
    o.err = read_file(".stderr");
    return o;
  }

  fs::path old_;
  fs::path dir_;
};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A file that never ends its line, wherever "Names.dat" puts it, ends the run
// quickly with its code and bounded memory; the stop-flag file counts as "go
// on". Without the bound the command grew by gigabytes in seconds. A read
// that never ends is killed at the run's time limit, far beyond a normal run
// even on a loaded machine; one that reads on for a while shows in the
// processor time it takes, which other work on the machine does not stretch.
TEST_F(Command, EndlessFilesEndQuicklyWithBoundedMemory) {
  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  struct Case {
    const char* why;
    std::map<int, std::string> names;
    bool names_dat_is_zero;
    int status;
  };
  const Case cases[] = {
      {"input /dev/zero", {{5, "/dev/zero"}}, false, 91},
      {"input one endless line", {{5, "endless.inp"}}, false, 90},
      {"stop flag /dev/zero (a device: refused, it could carry no stop request)",
       {{18, "/dev/zero"}},
       false,
       91},
      {"stop flag one endless line", {{18, "endless.inp"}}, false, 90},
      {"Names.dat /dev/zero", {}, true, 91},
      {"progress file /dev/zero (its messages are skipped)", {{13, "/dev/zero"}}, false, 90},
      {"runtime log /dev/zero", {{10, "/dev/zero"}}, false, 91},
      // Last: the run rewrites its progress file (the command read it first).
      {"progress file one endless line", {{13, "endless.inp"}}, false, 90},
  };
  // 3 MiB of digits with no line end: a regular file beyond the line bound.
  write_file("endless.inp", std::string(3 << 20, '7'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write_file("model.inp", "TITLE ONE\nTITLE TWO\nNOT A SECTION\n");
    fs::remove(at("Names.dat"));
    if (c.names_dat_is_zero) {
      fs::create_symlink("/dev/zero", at("Names.dat"));
    } else {
      write_names(c.names);
    }
    const Outcome o = run({}, 120.0);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_LT(o.cpu_seconds, 10.0) << "processor time of the command, s";
    EXPECT_LT(o.peak_kib, 512L * 1024) << "peak memory of the command, KiB";
    EXPECT_FALSE(contains(o.out, "ANALYSIS COMPLETED")) << o.out;
  }
}

// A summary scratch (line 26) that is not a regular file is refused at the
// start (91, naming it), and the refused run never reads it: a named pipe
// would block the closing copy for ever, /dev/zero would fill the memory.
// A blocked read is killed at the run's time limit; a read of a device shows
// in the memory and in the processor time, which must stay within a few
// seconds of what the refusal of a directory there takes (it reads nothing
// either). Processor time, not wall time: a loaded machine stretches the
// second and not the first.
TEST_F(Command, SummaryScratchThatIsNotAFileIsRefusedAtOnce) {
  quick_model();
  ASSERT_EQ(::mkfifo(at("summary.pipe").c_str(), 0644), 0);
  fs::create_directory(at("summary.dir"));
  write_names({{26, at("summary.dir")}});
  const Outcome plain = run({}, 60.0);
  EXPECT_EQ(plain.status, 91) << plain.err;
  struct Case {
    std::string name;  // line 26
    const char* kind;
  };
  for (const Case& c : {Case{at("summary.pipe"), "a named pipe"}, Case{"/dev/zero", "a character device"},
                        Case{"/dev/full", "a character device"}}) {
    if (!fs::exists(c.name)) continue;
    SCOPED_TRACE(c.name);
    write_names({{26, c.name}});
    const Outcome o = run({}, 60.0);
    EXPECT_EQ(o.status, 91) << o.err;
    EXPECT_LT(o.cpu_seconds, plain.cpu_seconds + 5.0) << "processor time of the command, s";
    EXPECT_LT(o.peak_kib, 512L * 1024) << "peak memory of the command, KiB";
    EXPECT_TRUE(contains(o.err, "klova: RUN FILE ERROR: " + c.name + ": summary scratch, line 26 of Names.dat is " +
                                    c.kind + ": expected a regular file\n"))
        << o.err;
    EXPECT_FALSE(fs::exists(at("runtime.log")));
  }
}

// A run whose stdout and stderr are closed (klova DIR >&- 2>&-) completes,
// and the command's own lines never land in a file of the run that took
// their place: the lock file keeps no line (no listing was read) and no
// file of the folder holds a line of klova's ("klova: ..." progress lines,
// the completion lines after the runtime log's timing).
TEST_F(Command, ClosedStdoutAndStderrTakeNoFileOfTheRun) {
  quick_model();
  write_names();
  Launch how;
  how.std_closed = true;
  const Outcome o = run(how);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(read_file("Names.dat.lock"), "");
  for (const auto& e : fs::directory_iterator(dir_)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name == ".stdout" || name == ".stderr") continue;
    EXPECT_FALSE(contains(read_file(name), "klova: ")) << name;
  }
  const std::string log = read_file("runtime.log");
  // The log ends with its timing: "(A24,I3,A1,I2)", 30 characters and the line end.
  EXPECT_EQ(log.size(), log.rfind("     Number Processors :") + 31) << log;
}

// An input data file named as the echo: refused with 91 naming both lines,
// nothing written, the input unchanged; an earlier run's log is not shown as
// this run's completion.
TEST_F(Command, InputNamedAsAnOutputIsRefusedAndKept) {
  quick_model();
  const std::string model = read_file("model.inp");
  write_file("runtime.log", "     ANALYSIS COMPLETED\n     Execution Time    :  250 ms\n");
  write_names({{6, "model.inp"}});
  const Outcome o = run();
  EXPECT_EQ(o.status, 91);
  EXPECT_EQ(read_file("model.inp"), model);
  EXPECT_TRUE(contains(o.err, "klova: RUN FILE ERROR: ")) << o.err;
  EXPECT_TRUE(contains(o.err, "line 6")) << o.err;
  EXPECT_TRUE(contains(o.err, "line 5")) << o.err;
  EXPECT_FALSE(contains(o.out, "ANALYSIS COMPLETED")) << o.out;
  EXPECT_FALSE(fs::exists(at("echo.out")));
  EXPECT_FALSE(fs::exists(at("results.out")));
}

// Writes that fail (every file limited to 12 KiB: the short results and the
// listings outgrow it, the runtime log does not): the log and stderr give the
// run-file error with the file and the reason, never "ANALYSIS COMPLETED",
// and the command exits 91.
TEST_F(Command, FailedWritesAreReportedAsAFailedRun) {
  quick_model();
  write_names();
  Launch how;
  how.fsize_limit = 12 * 1024;
  const Outcome o = run(how);
  EXPECT_EQ(o.status, 91) << o.err;
  const std::string log = read_file("runtime.log");
  EXPECT_FALSE(contains(log, "ANALYSIS COMPLETED")) << log;
  EXPECT_TRUE(contains(log, "\n     * ERROR IN ANALYSIS *\n     RUN FILE ERROR\n     cannot write: ")) << log;
  EXPECT_TRUE(contains(log, "(File too large)")) << log;
  EXPECT_FALSE(contains(o.out, "ANALYSIS COMPLETED")) << o.out;
  EXPECT_TRUE(contains(o.out, "     RUN FILE ERROR\n")) << o.out;
  EXPECT_TRUE(contains(o.err, "klova: RUN FILE ERROR: cannot write: ")) << o.err;
}

// The processors line never shows more threads than the process may use: on
// one processor, or with OMP_NUM_THREADS=1, every region runs one thread
// (the quick model has three pile rows, so the rule alone would give more).
TEST_F(Command, ThreadsNeverExceedWhatTheProcessMayUse) {
  quick_model();
  write_names();
  struct Case {
    const char* why;
    Launch how;
  };
  const Case cases[] = {
      {"OMP_NUM_THREADS=1", Launch{{{"OMP_NUM_THREADS", "1"}}, 0, false}},
      {"one processor, OMP_NUM_THREADS=2", Launch{{{"OMP_NUM_THREADS", "2"}}, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome o = run(c.how);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string log = read_file("runtime.log");
    std::istringstream in(log);
    int seen = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("     Number Processors :", 0) != 0) continue;
      ++seen;
      EXPECT_EQ(line, "     Number Processors :  1/ 1");
    }
    EXPECT_GE(seen, 2) << log;  // the case's line and the run's
  }
}

// A write that fails only at the run's last flush: the short results of the
// plane soft clay example are the one file larger than the file-size limit,
// and they are held in memory until the run ends. The run ends with 91
// naming the file, and the status file's last line says so, as the runtime
// log does: it never reads as a finished run's. So also under a shell's
// `ulimit -f`, where SIGXFSZ keeps its default action (ending the process).
TEST_F(Command, LateWriteFailureIsMarkedInTheStatusFile) {
  const fs::path example = fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / "plane-soft-clay";
  for (const char* f : {"Names.dat", "plane-soft-clay.inp"})
    fs::copy_file(example / f, at(f), fs::copy_options::overwrite_existing);
  ASSERT_EQ(run().status, 0);
  // The limit: above every other file of the run, below the short results,
  // which the run writes in one block at its end (less than 256 KiB).
  const auto short_size = static_cast<long>(fs::file_size(at("plane-soft-clay.short")));
  long others = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.is_regular_file() && e.path().filename() != "plane-soft-clay.short")
      others = std::max(others, static_cast<long>(e.file_size()));
  ASSERT_LT(short_size, 256L * 1024);
  ASSERT_LT(others + 1024, short_size);
  for (const bool xfsz_default : {false, true}) {
    SCOPED_TRACE(xfsz_default ? "SIGXFSZ at its default action" : "SIGXFSZ ignored");
    Launch how;
    how.fsize_limit = (others + short_size) / 2;
    how.xfsz_default = xfsz_default;
    const Outcome o = run(how);
    EXPECT_EQ(o.status, 91) << o.err;
    EXPECT_TRUE(contains(o.err,
                         "klova: RUN FILE ERROR: cannot write: plane-soft-clay.short: the file cannot be "
                         "written (File too large)"))
        << o.err;
    const std::string stat = read_file("plane-soft-clay.stat");
    EXPECT_TRUE(stat.ends_with("\n    1 ANALYSIS COMPLETED\nRUN ENDED WITH CODE    91: ERROR IN ANALYSIS\n"))
        << stat;
    const std::string log = read_file("plane-soft-clay.log");
    EXPECT_FALSE(contains(log, "ANALYSIS COMPLETED")) << log;
    EXPECT_TRUE(contains(log, "\n     RUN FILE ERROR\n")) << log;
    EXPECT_FALSE(contains(o.out, "ANALYSIS COMPLETED")) << o.out;
  }
}

}  // namespace
