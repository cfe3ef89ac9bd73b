// run_bench.cpp - whole runs through IKLOVA: a generated plane model of 500
// single-pile rows (2,000 with --large) and a generated space model of 500
// vertical piles (2,000 with --large) on 1, 2, 4 and 8 threads (the cases'
// thread count), with the wall time, the process CPU time, the parallel
// efficiency T1 / (n Tn) and the peak memory (getrusage) of each team; for
// the one-thread run also the serial share: the part of its CPU time spent
// outside the engine's team loops of at least 8 rows (counted by the team
// itself, so it does not depend on the machine's load), with the speedup
// on 8 threads it allows (Amdahl). Then the three-row example model on one thread and on
// the automatic team, with the ratio of their CPU times.
// Aims: at least 85 % efficiency on 8 threads where 8 cores are free, never
// slower on 8 than on 4 on a shared machine, a serial share of at most 8 %
// (plane, 2,000 rows) and 15 % (space, 2,000 piles), peak memory at most
// 260 MB (plane, 2,000 rows) and 130 MB (space, 2,000 piles), and the
// example's CPU time on the automatic team at most 1.2 x its one-thread CPU
// time. Each run is a process of its own (fresh memory, its own peak); each
// figure is the run of least wall time (CPU time, serial share and peak
// memory: the median) of --reps runs.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target run_bench && build-bench/bin/run_bench [--large] [--reps=N]
//   [--keep=DIR] keeps the generated models in DIR (to run them with the klova command)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/team.hpp"
#include "runctl/rundrv.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(__FILE__).parent_path().parent_path() / "examples";
const fs::path kExample = kExamples / "plane-soft-clay";
const fs::path kSpaceExample = kExamples / "space-envelopes";

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

// Sets item 3 (the thread count) of the given lines of v to `threads`.
void set_threads(std::vector<std::string>& v, std::initializer_list<int> lines, int threads) {
  for (const int k : lines) {
    auto& l = v[static_cast<std::size_t>(k - 1)];
    const auto a = l.find(' ');
    const auto b = l.find(' ', a + 1);
    const auto c = l.find(' ', b + 1);
    l = l.substr(0, b + 1) + std::to_string(threads) + l.substr(c);
  }
}

// The example's input with `threads` as every case's thread count (item 3 of
// the case control lines 9, 23 and 39).
std::string example_input(int threads) {
  auto v = lines_of(read_file(kExample / "plane-soft-clay.inp"));
  set_threads(v, {9, 23, 39}, threads);
  return joined(v);
}

// The example model enlarged to `rows` single-pile rows 4.5 ft apart, with
// its two load cases and its combination, the loads scaled with the rows;
// the pile keeps its 100 increments.
std::string large_input(int rows, int threads) {
  const auto ex = lines_of(example_input(threads));
  std::vector<std::string> v(ex.begin(), ex.begin() + 53);  // down to the arrangement's header
  const double f = rows / 3.0;
  char loads[160];
  std::snprintf(loads, sizeof loads, "%.1f %.1f 0.0 0.0 0.0 0.0 0.0 0.0 0.0", 200000.0 * f, 20000.0 * f);
  v[17 - 1] = loads;
  std::snprintf(loads, sizeof loads, "%.1f %.1f %.1f 0.0 0.0 0.0 0.0 0.0 0.0", 150000.0 * f, 30000.0 * f,
                -600000.0 * f);
  v[31 - 1] = loads;
  v.push_back(std::to_string(rows));
  for (int r = 0; r < rows; ++r) {
    char y[64];
    std::snprintf(y, sizeof y, "0.0 %.1f 0.0 0.0", 4.5 * (r - (rows - 1) / 2.0));
    v.push_back("2 3 1 0 0 0 1");
    v.push_back("0.0 3.0 1.0 1.0 1.0");
    v.push_back(y);
  }
  for (std::size_t k = 63; k < ex.size(); ++k) v.push_back(ex[k]);  // from the pile properties on
  return joined(v);
}

// The four-pile space example (two load cases, a combination, envelopes;
// piles of 20 increments) enlarged to `piles` vertical piles on a grid 2.4 m
// apart, 40 piles along Y, under a cap that covers them, the loads scaled
// with the piles.
std::string space_input(int piles, int threads) {
  const auto ex = lines_of(read_file(kSpaceExample / "space-envelopes.inp"));
  std::vector<std::string> v(ex.begin(), ex.begin() + 55);  // down to the arrangement's header
  set_threads(v, {10, 24, 41}, threads);
  const int ny = 40, nz = (piles + ny - 1) / ny;
  const double f = piles / 4.0;
  char line[160];
  std::snprintf(line, sizeof line, "%.1f %.1f 1.2 0.0 0.0 0", 2.4 * ny, 2.4 * nz);
  v[6 - 1] = line;
  std::snprintf(line, sizeof line, "%.1f %.1f 0.0 0.0 0.0 0.0 0.0 0.0 0.0", 2000.0 * f, 150.0 * f);
  v[18 - 1] = line;
  std::snprintf(line, sizeof line, "%.1f 0.0 0.0 %.1f %.1f 0.0 0.0 0.0 0.0", 1500.0 * f, 100.0 * f, 200.0 * f);
  v[32 - 1] = line;
  v.push_back(std::to_string(piles));
  for (int p = 0; p < piles; ++p) {
    std::snprintf(line, sizeof line, "0.0 %.1f %.1f 0.0 90.0 0.0 0.5", 2.4 * (p % ny - (ny - 1) / 2.0),
                  2.4 * (p / ny - (nz - 1) / 2.0));
    v.push_back("2 2 1 0 0 0 0 0 1 1");
    v.push_back("0.0 0.0 1.0 1.0 1.0 1.0 1.0");
    v.push_back(line);
  }
  for (std::size_t k = 68; k < ex.size(); ++k) v.push_back(ex[k]);  // from the pile properties on
  return joined(v);
}

struct Run {
  double wall = 0.0;    // s
  double cpu = 0.0;     // s, the whole process
  double serial = 0.0;  // share of cpu outside the team loops
  double peak = 0.0;    // MB, peak resident memory
  bool completed = false;
};

double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1.0e-9 * t.tv_nsec;
}

// One run of the model in dir (input file `name`.inp) in a child process.
Run run_once(const fs::path& dir, const std::string& name) {
  int fd[2];
  if (pipe(fd) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    fs::current_path(dir);
    klova::team_account(8);  // loops that can keep 8 threads busy
    const double c0 = cpu_now();
    const auto t0 = std::chrono::steady_clock::now();
    klova::IKLOVA(0, 0);
    Run r;
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = cpu_now() - c0;
    r.serial = r.cpu > 0.0 ? 1.0 - klova::team_loop_seconds() / r.cpu : 0.0;
    r.completed = read_file(dir / (name + ".log")).find("ANALYSIS COMPLETED") != std::string::npos;
    const ssize_t w = write(fd[1], &r, sizeof r);
    _exit(w == static_cast<ssize_t>(sizeof r) ? 0 : 1);
  }
  close(fd[1]);
  Run r;
  const bool got = pid > 0 && read(fd[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
  close(fd[0]);
  rusage u{};
  int status = 0;
  if (pid > 0) wait4(pid, &status, 0, &u);
  if (!got) return {};
  r.peak = u.ru_maxrss / 1024.0;  // kB
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs the model in dir reps times: the least wall time, the median of the
// rest.
Run run_model(const fs::path& dir, int reps, const std::string& name = "plane-soft-clay") {
  std::vector<double> walls, cpus, serials, peaks;
  bool ok = true;
  for (int r = 0; r < reps; ++r) {
    const Run one = run_once(dir, name);
    walls.push_back(one.wall);
    cpus.push_back(one.cpu);
    serials.push_back(one.serial);
    peaks.push_back(one.peak);
    ok = ok && one.completed;
  }
  return {*std::min_element(walls.begin(), walls.end()), median(cpus), median(serials), median(peaks), ok};
}

// A fingerprint of a report without its date, time and directory lines.
// The report is scanned in place and only its hash kept: the runs are
// forked from this process, whose resident memory would count in their
// peak.
std::size_t undated_hash(const fs::path& p) {
  const std::string text = read_file(p);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view l(text.data() + at, end - at);
    if (l.find("Date:") == std::string_view::npos && l.find("Time") == std::string_view::npos &&
        l.find("Path to file") == std::string_view::npos) {
      out.append(l);
      out += '\n';
    }
    at = end + 1;
  }
  return std::hash<std::string>{}(out);
}

fs::path model_dir(const fs::path& root, const std::string& name, const std::string& input,
                   const fs::path& example = kExample) {
  const fs::path d = root / name;
  fs::create_directories(d);
  fs::copy_file(example / "Names.dat", d / "Names.dat", fs::copy_options::overwrite_existing);
  write_file(d / (example.filename().string() + ".inp"), input);
  return d;
}

// The model on 1, 2, 4 and 8 threads: times, efficiency, peak memory, and
// the one-thread run's serial share.
void team_table(const fs::path& root, const std::string& tag, const fs::path& example, int reps,
                std::string (*input)(int, int), int size) {
  const std::string name = example.filename().string();
  std::printf("%8s %10s %10s %9s %11s %9s %s\n", "threads", "wall s", "cpu s", "speedup", "efficiency", "peak MB",
              "");
  double t1 = 0.0, serial = 0.0;
  std::size_t res1 = 0;
  for (const int n : {1, 2, 4, 8}) {
    const fs::path d = model_dir(root, tag + std::to_string(size) + "_t" + std::to_string(n), input(size, n), example);
    const Run r = run_model(d, reps, name);
    if (n == 1) t1 = r.wall, serial = r.serial;
    const std::size_t res = undated_hash(d / (name + ".res"));
    if (n == 1) res1 = res;
    std::printf("%8d %10.3f %10.3f %9.2f %10.1f%% %9.1f %s%s\n", n, r.wall, r.cpu, t1 / r.wall,
                100.0 * t1 / (n * r.wall), r.peak, r.completed ? "" : "NOT COMPLETED ",
                res == res1 ? "" : "(results report differs from 1 thread!)");
  }
  std::printf("serial share of the one-thread run: %.1f %% (at most %.2fx on 8 threads)\n", 100.0 * serial,
              1.0 / (serial + (1.0 - serial) / 8.0));
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 500;
  int reps = 3;
  std::string keep;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--large")
      rows = 2000;
    else if (a.rfind("--reps=", 0) == 0)
      reps = std::max(1, std::atoi(a.c_str() + 7));
    else if (a.rfind("--keep=", 0) == 0)
      keep = a.substr(7);
    else {
      std::fprintf(stderr, "usage: run_bench [--large] [--reps=N] [--keep=DIR]\n");
      return 2;
    }
  }
  char tmpl[] = "/tmp/klova_run_bench_XXXXXX";
  const fs::path root = keep.empty() ? fs::path(mkdtemp(tmpl)) : fs::path(keep);
  fs::create_directories(root);
  std::printf("processors online %ld, load average at start: %s", sysconf(_SC_NPROCESSORS_ONLN),
              read_file("/proc/loadavg").c_str());

  std::printf("\nplane model of %d single-pile rows, 100 increments, two load cases and a combination\n",
              rows);
  team_table(root, "rows", kExample, reps, &large_input, rows);
  std::printf("\nspace model of %d vertical piles, 20 increments, two load cases and a combination\n", rows);
  team_table(root, "space", kSpaceExample, reps, &space_input, rows);

  std::printf("\nexample plane-soft-clay (3 rows), %d runs each\n", std::max(reps, 5));
  std::printf("%10s %10s %10s\n", "team", "wall s", "cpu s");
  const Run one = run_model(model_dir(root, "example_t1", example_input(1)), std::max(reps, 5));
  const Run team = run_model(model_dir(root, "example_auto", example_input(0)), std::max(reps, 5));
  std::printf("%10s %10.4f %10.4f\n", "1 thread", one.wall, one.cpu);
  std::printf("%10s %10.4f %10.4f\n", "automatic", team.wall, team.cpu);
  std::printf("cpu ratio automatic / 1 thread: %.2f (aim: at most 1.20)%s\n", team.cpu / one.cpu,
              one.completed && team.completed ? "" : "  NOT COMPLETED");
  if (keep.empty()) fs::remove_all(root);
  return 0;
}
