// klova.cpp - the command: run one analysis in a model directory.
//
//   klova [DIR]
//
// Enters DIR (default: the current directory), runs the analysis named by
// DIR/Names.dat through the library entry, shows the newest progress message
// on stderr while the run goes on, prints the completion message lines of the
// runtime log when it ends, and exits with the analysis's completion code.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "textlines.hpp"

namespace {

constexpr const char* HELP = R"(usage: klova [DIR]
       klova --help

Runs one pile-group analysis in DIR (default: the current directory).

Reads:
  DIR/Names.dat           28 lines: lines 1-4 title texts, lines 5-28 the
                          run's file names (relative names are relative to DIR)
  input data file         line 5 of Names.dat
  moment-curvature list   line 27 (created empty when missing)
  stop-flag file          line 18: write 1 into it to stop the run
Writes (each rewritten from its start, or created):
  input echo (line 6), results report (7), summary report (8), plot data (9),
  runtime log (10), status file (11), short results (12), progress file (13),
  and the listings, traces and scratch files of lines 14-28.

While the run goes on, the newest progress message is shown on stderr. At the
end the completion message of the runtime log is printed; a refused run's
message (file, line, column, what was expected) goes to stderr.

Exit status: 0 analysis completed, 4 stopped by the stop-flag file, 90 input
data refused, 91 a run file cannot be read or written (also a missing or
short Names.dat), 41 not enough memory for the work arrays, otherwise the
analysis's completion code.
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
// The report is the log's last few lines; only those are read.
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

// Shows each new progress message on stderr until the run ends.
class ProgressWatch {
 public:
  // Reads the message an earlier run left before this run starts: it is not news.
  explicit ProgressWatch(std::string file) : file_(std::move(file)), last_(read_progress(file_)) {
    if (!file_.empty()) thread_ = std::thread([this] { loop(); });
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
    dir = argv[1];
  }
  if (::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "klova: cannot enter the model directory %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return klova::CODE_RUN_FILE_ERROR;
  }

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
  if (!(klova::app::stamp_of(log) == log_before))
    for (const std::string& line : completion_lines(log)) std::puts(line.c_str());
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
  return rc;  // a completed analysis whose work arrays could not be released
}
