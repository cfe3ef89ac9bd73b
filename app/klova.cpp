// klova.cpp - the command: run one analysis in a model directory.
//
//   klova [DIR]
//
// Enters DIR (default: the current directory), takes the folder's run lock
// (another run going on there: exit 91 at once), runs the analysis named by
// DIR/Names.dat through the library entry, clearing the stop-flag file once
// the engine has accepted the input, shows
// the newest progress message on stderr while the run goes on, prints the
// completion message lines of the runtime log when it ends, then one line per
// load case or combination whose solve stopped short of its full load, and
// exits with the analysis's completion code (or EXIT_SHORT).
//
// The command is the front end of the engine, so the stop-flag file is its
// to write: once the input is accepted it holds 0 (a request left by an
// earlier run never stops a new one; a refused run leaves the file as it
// was), and the first Ctrl-C (SIGINT), SIGTERM or SIGHUP (the terminal
// closed) writes 1 into it and raises the same request in the process, so
// the engine stops at its next check, whatever the file is, and keeps every
// report written so far; a second signal ends the process at once. A
// signal that was ignored when the command started (a background job of a
// shell, a run under nohup) stays ignored. SIGXFSZ is ignored: a write
// beyond the file-size limit fails and is reported as a full disk is.
// SIGPIPE is ignored: a stdout or stderr whose reader is gone loses the
// command's lines, never the run.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model/blocks.hpp"
#include "model/progress.hpp"
#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "runctl/runlock.hpp"
#include "textlines.hpp"

#ifndef KLOVA_VERSION
#define KLOVA_VERSION "unknown"
#endif

namespace {

// Exit status of a completed run in which some solve did not reach its full
// load (3 is the completion code of a pile reaching below the soil profile).
constexpr int EXIT_SHORT = 5;

constexpr const char* HELP = R"(usage: klova [DIR]
       klova --help
       klova --version

Runs one pile-group analysis in DIR (default: the current directory).

Reads:
  DIR/Names.dat           28 lines: lines 1-4 not used (any text; the
                          reports' title is the input file's first title
                          line), lines 5-28 the run's file names (relative
                          names are relative to DIR)
  input data file         line 5 of Names.dat
  moment-curvature list   line 27 (must exist when the model copies it; read,
                          never written)
  stop-flag file          line 18: klova writes 0 into it once the input is
                          accepted and 1 at the first Ctrl-C; 1 stops the
                          run at the engine's next check
Writes (each rewritten from its start, or created):
  input echo (line 6), results report (7), summary report (8), plot data (9),
  runtime log (10), status file (11), short results (12), progress file (13),
  and in every run the listings and scratch files of lines 14, 19, 20, 22-26
  and 28 (24, the curve data file, stays empty unless CURVFILE is 1; 26 is
  copied into the summary report at the end). The pile-group solves write
  the scratch files of lines 17 and 21 (a run that only writes or analyses
  a plate model has none); a load case that estimates the cap stiffness by
  load levels (LCKFSTIFF 1 to 10) writes those of lines 15 and 16, which a
  run without one, pushover steps included, does not create.
  Nothing is written until the input is read and prepared: a run refused
  before then (90, 91) leaves every file of DIR as it was, the stop-flag
  and progress files included, but for the lock file
  DIR/Names.dat.lock (created when missing, and left in place). A run
  that stops later keeps what it wrote, and its status file ends with
  "RUN ENDED WITH CODE n: ...", whatever failed.
Plate cap (space models only): with IPLATE on the control line every space
  solve writes "gslab.dat" (the plate file list) and plate files named after
  the input data file (model.inp gives model_plate.dat and so on).
  IPLATE 2 writes the model:
    model_plate.dat   numeric model deck (docs/plate-deck.md), the input of
                      the plate analysis
    model_plate.key   the same model in labelled blocks
  IPLATE 1 (or 3 and more) analyses model_plate.dat with the loads it holds
  (written by IPLATE 2 for the run's last solve, editable), not the load
  case's, and writes:
    model_plate.lst   plate listing: the deck as read, displacements,
                      reactions and stress resultants of every step
    model_plate.stp   plate step results: nodal values of every step
    model_plate.log   plate log: steps and iterations
    model_plate.trc   plate trace: the solver's vectors and the pile heads
    fort2, fort3, fort4  scratch files
  No plate file may have the name of a file of Names.dat.

While the run goes on, klova reads the progress file every 200 ms and shows
its message on stderr when it changed: a run that ends within 200 ms shows
none. The first Ctrl-C asks the engine to stop at its next check (the
reports written so far are kept), whatever file line 18 names; a second
Ctrl-C ends klova at once. SIGTERM and SIGHUP (the terminal closed) stop the
run as Ctrl-C does. A SIGINT, SIGTERM or SIGHUP that was ignored when klova
started (a background job, nohup) stays ignored. Output that cannot reach
its reader (a pipe to a program that ended) is dropped; the run goes on. A
write beyond a file-size limit (ulimit -f) fails and ends the run with 91,
as a full disk does. At the end the completion message of the runtime log is
printed, then one line per load case, combination, estimation level or
pushover point whose solve stopped short of its full load (the load fraction
reached, or "no convergence"; a plate analysis that ended below its final
time counts too, and so does a target-deflection level whose last allowed
trial missed its target), each followed by the lines its solver wrote on the
pile tolerances it tried and what it measured, if any; a refused run's
message (file, line, column, what was expected) goes to stderr, and so do
every input warning (the first 10 of them, each with its file and line; all
are in the runtime log) and the message of a pile that reaches beyond an
input soil curve (its pile group and depths).

Exit status:
  0    analysis completed, every solve reached its full load
  2    usage error: more than one argument or an unknown option
  3    a pile reaches below the deepest soil layer (space analysis); a
       pile below the deepest layer of a profile is refused when the input
       is read (90), so only a model without soil layers meets this
  4    stopped by the stop-flag file (Ctrl-C)
  5    completed, but some solves did not reach the full load (a load
       case, combination, estimation level, pushover step or plate
       analysis) or a target-deflection level missed its target, also
       where the case's own solve carried its full load
  13   a pile reaches below the deepest soil layer (plane analysis), as 3
  21   weak rock: the cohesive strength is zero (0 itself is refused when
       the input is read, 90; a strength too small to tell from 0 ends here)
  22   a depth beyond the input curve for unit weight
  23   a depth beyond the input curve for cohesion
  24   a depth beyond the input curve for friction angle
  25   a depth beyond the input curve for side friction (22-27 name the
       pile group and the depths on stderr)
  26   a depth beyond the input curve for side (tip) resistance
  27   a depth beyond the input curve for friction angle (axial curves)
  28   silt: the friction angle is zero (as 21: an angle too small to tell
       from 0)
  29   silt: slope angle greater than the friction angle
  30   sand: the friction angle is zero (as 21: an angle too small to tell
       from 0)
  32   load-settlement curve: e50 is zero
  33   load-settlement curve: the cohesion is zero
  34   torque curve: e50 is zero
  35   torque curve: the cohesion is zero
  41   not enough memory for the work arrays: they take 483 MB of
       address space when a run starts, beside the 118 MB klova reserves
       when it starts (under ulimit -v: README.md, "Address space")
  90   input data refused (file, line and item in the message)
  91   a run file cannot be read or written: a missing input data file, a
       missing or short Names.dat, a report that cannot be created or
       written (checked before any report is rewritten), a stop-flag file
       that is not a file (a directory, say), a line that names the
       moment-curvature listing of the run before (kept in
       DIR/Names.dat.lock) or a file called Names.dat.lock, a blank line
       where a file name belongs (the progress file's may be blank), a
       stop-flag file holding 1 that cannot be cleared, a plate file named
       on a line of Names.dat; or another run is going on in DIR (it holds
       DIR/Names.dat.lock), or holds a file this run writes
  130  a second Ctrl-C ended klova at once (the shell's 128 + SIGINT;
       143 after a second SIGTERM, 129 after a second SIGHUP)
)";

// Line k (1-based) of Names.dat without trailing blanks and CR; "" when the
// list is missing or shorter.
std::string names_line(int k) {
  const std::vector<std::string> lines = klova::app::text_lines("Names.dat", static_cast<std::size_t>(k));
  if (lines.size() < static_cast<std::size_t>(k)) return {};
  std::string line = lines.back();
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// The progress file's message: its non-blank lines, trimmed, joined by "  ".
// A message has a few lines; more are not read.
std::string read_progress(const std::string& name) {
  std::string msg;
  for (const std::string& line : klova::app::text_lines(name, 16)) {
    const auto b = line.find_first_not_of(" \r");
    if (b == std::string::npos) continue;
    const auto e = line.find_last_not_of(" \r");
    if (!msg.empty()) msg += "  ";
    msg += line.substr(b, e - b + 1);
  }
  return msg;
}

// The completion report of the runtime log: from the last completion message
// line ("ANALYSIS COMPLETED", the stop notice or the error line) to the end.
// The report is the log's last few lines; only the last 64 are kept.
std::vector<std::string> completion_lines(const std::string& log) {
  const std::vector<std::string> lines = klova::app::text_lines(log, 0, 64);
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::string_view l = lines[i];
    if (l == "     ANALYSIS COMPLETED" || l == "      *** ANALYSIS STOPPED BY USER ***" ||
        l == "     * ERROR IN ANALYSIS *")
      return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
  }
  return {};
}

// ---------------------------------------------------------------- stop flag

// The stop-flag file's name, kept where the signal handler can reach it
// without allocating.
char g_stop_file[4096] = {};
// 1 once a first signal came; 1 once the flag was cleared for the accepted
// input (before that, a signal's request waits for the clearing).
// Lock-free atomics, safe in a signal handler; each side stores before it
// loads the other's word, so a request is never overwritten by the
// clearing's 0.
std::atomic<int> g_signals{0};
std::atomic<int> g_flag_cleared{0};

// Writes `text` into the stop-flag file, from its start. Only calls that are
// safe in a signal handler.
bool write_stop_flag(const char* text) {
  const int fd = ::open(g_stop_file, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  const ssize_t n = ::write(fd, text, std::strlen(text));
  ::close(fd);
  return n == static_cast<ssize_t>(std::strlen(text));
}

// "klova: stopping at the next check", with the hint of the second signal
// only when stderr is a terminal (a log or a pipe has no Ctrl-C to press).
// Set once, before the handlers are installed.
char g_stop_msg[96] = {};

// Keeps errno across a signal handler: the calls it makes may set it, and
// the code the signal interrupted may be about to read it.
class SavedErrno {
 public:
  SavedErrno() : saved_(errno) {}
  ~SavedErrno() { errno = saved_; }
  SavedErrno(const SavedErrno&) = delete;
  SavedErrno& operator=(const SavedErrno&) = delete;

 private:
  int saved_;
};

void on_signal(int sig) {
  const SavedErrno keep;
  if (g_signals.exchange(1) != 0) {
    // The second signal: end now, as the signal would without a handler.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  // The engine sees the request at its next check whatever the stop-flag
  // file is; the file gets it too, for the front end to see. Before the
  // input is accepted the file is not written: the clearing writes the
  // request then (a refused run leaves the file as it was).
  klova::raise_stop_request();
  if (g_stop_file[0] != '\0' && g_flag_cleared.load() != 0) (void)write_stop_flag("1\n");
  // A stderr that is gone (a closed terminal, a pipe whose reader ended)
  // fails the write, which changes nothing for the run.
  (void)!::write(STDERR_FILENO, g_stop_msg, std::strlen(g_stop_msg));
}

// Called by the engine once it has accepted the input, before the
// analysis: the flag gets 0 over what an earlier run left there, then 1
// when a signal came while the input was read.
void clear_stop_flag_for_the_run() {
  if (!write_stop_flag("0\n"))
    std::fprintf(stderr, "klova: cannot clear the stop-flag file %s: %s\n", g_stop_file,
                 std::strerror(errno));
  g_flag_cleared.store(1);
  if (g_signals.load() != 0 && !write_stop_flag("1\n"))
    std::fprintf(stderr, "klova: cannot write the stop-flag file %s: %s\n", g_stop_file,
                 std::strerror(errno));
}

// `name` as a full path: absolute, "." and ".." resolved, the links of the
// part that exists followed.
std::filesystem::path full_path(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path abs = fs::absolute(fs::path(name), ec);
  if (ec) return fs::path(name).lexically_normal();
  const fs::path p = fs::weakly_canonical(abs, ec);
  return ec ? abs.lexically_normal() : p;
}

// True when `a` and `b` name one file: both exist and are the same file, or
// their full paths are equal (a file not made yet).
bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
  return full_path(a) == full_path(b);
}

// Takes charge of the stop-flag file named on line 18 of Names.dat: the
// engine calls clear_stop_flag_for_the_run once it has accepted the input.
// The name is taken as the engine takes it (its first 256 characters,
// trailing blanks dropped). A stop-flag line that names the list itself or
// the file of another line is never written (it would destroy the list, the
// model or a report; the engine refuses such a list). A name too long to
// keep, likewise.
void arm_stop_flag(std::string name) {
  if (name.size() > 256) name.resize(256);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty() || name.size() >= sizeof g_stop_file) return;
  if (same_file(name, "Names.dat")) {
    std::fprintf(stderr, "klova: the stop-flag file %s (line 18 of Names.dat) is Names.dat itself; not written\n",
                 name.c_str());
    return;
  }
  for (int line = 5; line <= 28; ++line) {
    if (line == 18) continue;
    std::string other = names_line(line);
    if (other.size() > 256) other.resize(256);
    while (!other.empty() && other.back() == ' ') other.pop_back();
    if (same_file(name, other)) {
      std::fprintf(
          stderr, "klova: the stop-flag file %s (line 18 of Names.dat) is the file of line %d; not written\n",
          name.c_str(), line);
      return;
    }
  }
  std::memcpy(g_stop_file, name.c_str(), name.size() + 1);
  klova::set_stop_flag_clearer(clear_stop_flag_for_the_run);
}

// SIGINT, SIGTERM and SIGHUP go to on_signal, unless the signal was ignored
// when the command started: the first asks the run to stop, whatever line 18
// names, the second ends the process.
void catch_stop_signals() {
  std::snprintf(g_stop_msg, sizeof g_stop_msg, "klova: stopping at the next check%s\n",
                ::isatty(STDERR_FILENO) == 1 ? "; press Ctrl-C again to abort" : "");
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored at the start (a background job of a shell) is meant
    // to be ignored: it stays so.
    struct sigaction before {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

// Standard input, output and error open, on /dev/null where they were
// closed: otherwise the first file the run opens would take the place of
// stdout, and the command's lines would be written into it.
void keep_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (null >= 0 && null != fd) {
        ::dup2(null, fd);
        ::close(null);
      }
    }
}

// ---------------------------------------------------------------- short solves

// "load case 2 (WIND LOAD, 100 CYCLES): 37.50 % of the total load", or
// "load case 1 (PUSH), pushover point 2/3 (factor 1.1): 93.75 % of the total load"
std::string describe(const klova::SHORTSOLVE_t& s) {
  const bool known = s.NUMBER >= 1 && s.NUMBER <= 100;
  std::string name;
  if (known)
    name = std::string(
        (s.COMBINATION ? klova::COMBTAB.CBNAME(s.NUMBER) : klova::LCASETAB.LCNAME(s.NUMBER)).trimmed());
  std::string d = (s.COMBINATION ? "load combination " : "load case ") + std::to_string(s.NUMBER);
  if (!name.empty()) d += " (" + name + ")";
  if (!s.POINT.empty()) d += ", " + s.POINT;
  return d + ": " + s.OUTCOME;
}

// Shows each new progress message on stderr until the run ends.
class ProgressWatch {
 public:
  // Reads the message an earlier run left before this run starts: it is not news.
  // A thread that cannot be started (an address-space limit leaves no room
  // for its stack) leaves the run without the watch, as a run without a
  // progress file is: the messages stay in the progress file and the log.
  explicit ProgressWatch(std::string file) : file_(std::move(file)), last_(read_progress(file_)) {
    if (file_.empty()) return;
    try {
      thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
    }
  }
  ~ProgressWatch() { stop(); }
  void stop() {
    {
      std::lock_guard<std::mutex> lock(m_);
      done_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void loop() {
    std::unique_lock<std::mutex> lock(m_);
    while (!cv_.wait_for(lock, std::chrono::milliseconds(200), [this] { return done_; })) {
      const std::string msg = read_progress(file_);
      // The engine rewrites the file for every message: an empty read is a
      // message being written, not a message.
      if (!msg.empty() && msg != last_) {
        std::fprintf(stderr, "klova: %s\n", msg.c_str());
        last_ = msg;
      }
    }
  }
  std::string file_;
  std::string last_;  // the message shown last
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
};

// The input warnings of the run on stderr, each with its file and line, so
// the user sees them without opening the runtime log: those the run kept
// (the first few), then how many more the log holds.
void show_warnings(const klova::RUNSTATE_t& state, const std::string& log) {
  for (const std::string& w : state.WARNINGS) std::fprintf(stderr, "klova: warning: %s\n", w.c_str());
  const long more = state.NWARNINGS - static_cast<long>(state.WARNINGS.size());
  if (more > 0) std::fprintf(stderr, "klova: %ld more warnings in the runtime log %s\n", more, log.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  if (argc > 2) {
    std::fputs("klova: one model directory at most (klova --help)\n", stderr);
    return 2;
  }
  if (argc == 2) {
    const std::string_view a = argv[1];
    if (a == "--help" || a == "-h") {
      std::fputs(HELP, stdout);
      return 0;
    }
    if (a == "--version") {
      std::puts("klova " KLOVA_VERSION);
      return 0;
    }
    if (a.starts_with("-")) {
      std::fprintf(stderr, "klova: unknown option %s (klova --help)\n", argv[1]);
      return 2;
    }
    dir = argv[1];
  }
  keep_standard_streams();
  // A write beyond the file-size limit would otherwise end the process
  // with nothing marked; ignored, the write fails and the run reports it.
  std::signal(SIGXFSZ, SIG_IGN);
  // A stdout or stderr whose reader is gone (a pipe to a program the
  // hang-up ended) fails its writes instead of ending the run unmarked.
  std::signal(SIGPIPE, SIG_IGN);
  if (::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "klova: cannot enter the model directory %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return klova::CODE_RUN_FILE_ERROR;
  }

  // One run at a time in a folder, held until the command ends: the stop-flag
  // file it clears and the reports it reads after the run are its own.
  klova::RunFolderLock folder;
  try {
    folder.take();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "klova: RUN FILE ERROR: %s\n", e.what());
    return klova::CODE_RUN_FILE_ERROR;
  }

  arm_stop_flag(names_line(18));
  catch_stop_signals();

  int rc = 0;
  // A log the run does not write (it was refused before the log was opened)
  // may hold an earlier run's completion message: that is not shown.
  const std::string log = names_line(10);
  const klova::app::FileStamp log_before = klova::app::stamp_of(log);
  {
    ProgressWatch watch(names_line(13));
    rc = klova::IKLOVA(0, 0);
  }

  const int code = klova::RUNSTATE.ICOMPL;
  show_warnings(klova::RUNSTATE, log);
  // The log's completion lines, when this run wrote them; its "ANALYSIS
  // COMPLETED" only for a run that completed (a write that failed after the
  // log was written ends the run with 91).
  if (!(klova::app::stamp_of(log) == log_before)) {
    const std::vector<std::string> lines = completion_lines(log);
    if (code == 0 || lines.empty() || lines.front() != "     ANALYSIS COMPLETED")
      for (const std::string& line : lines) std::puts(line.c_str());
  }
  std::fflush(stdout);
  if (!klova::RUNSTATE.ERRMSG.blank()) {
    // The refused run's completion message, also when the log could not take it.
    const char* kind = code == klova::CODE_INPUT_REFUSED    ? "INPUT DATA REFUSED: "
                       : code == klova::CODE_RUN_FILE_ERROR ? "RUN FILE ERROR: "
                                                            : "";
    std::fprintf(stderr, "klova: %s%.*s\n", kind, static_cast<int>(klova::RUNSTATE.ERRMSG.trimmed().size()),
                 klova::RUNSTATE.ERRMSG.trimmed().data());
  }
  if (code != 0) return code;
  if (rc != 0) return rc;  // a completed analysis whose work arrays could not be released

  // Completed: did every solve carry its full load? The engine's own record
  // says, not the status file, which the user may send to /dev/null.
  const std::vector<klova::SHORTSOLVE_t>& shorts = klova::RUNSTATE.SHORTS;
  // Each short solve's line, then the notes its solver left on why it
  // stopped (those of no listed solve last, so that none is lost).
  const std::vector<klova::SOLVENOTE_t>& notes = klova::RUNSTATE.NOTES;
  std::vector<bool> shown(notes.size(), false);
  for (const klova::SHORTSOLVE_t& s : shorts) {
    std::printf("     %s\n", describe(s).c_str());
    for (std::size_t k = 0; k < notes.size(); ++k)
      if (!shown[k] && klova::same_place(notes[k].AT, s)) {
        for (const std::string& line : notes[k].LINES) std::puts(line.c_str());
        shown[k] = true;
      }
  }
  for (std::size_t k = 0; k < notes.size(); ++k)
    if (!shown[k])
      for (const std::string& line : notes[k].LINES) std::puts(line.c_str());
  std::fflush(stdout);
  return shorts.empty() ? 0 : EXIT_SHORT;
}
