// run_bench.cpp - whole plane runs through IKLOVA: a generated model of 500
// single-pile rows (2,000 with --large) on 1, 2, 4 and 8 threads (the cases'
// thread count), with the wall time, the process CPU time and the parallel
// efficiency T1 / (n Tn) of each team; then the three-row example model on
// one thread and on the automatic team, with the ratio of their CPU times.
// Aims: at least 85 % efficiency on 8 threads where 8 cores are free, never
// slower on 8 than on 4 on a shared machine, and the example's CPU time on
// the automatic team at most 1.2 x its one-thread CPU time. Each figure is
// the run of least wall time (CPU time: the median) of --reps runs.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target run_bench && build-bench/bin/run_bench [--large] [--reps=N]
//   [--keep=DIR] keeps the generated models in DIR (to run them with the klova command)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runctl/rundrv.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(__FILE__).parent_path().parent_path() / "examples" / "plane-soft-clay";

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

// The example's input with `threads` as every case's thread count (item 3 of
// the case control lines 9, 23 and 39).
std::string example_input(int threads) {
  auto v = lines_of(read_file(kExample / "plane-soft-clay.inp"));
  for (const int k : {9, 23, 39}) {
    auto& l = v[static_cast<std::size_t>(k - 1)];
    const auto a = l.find(' ');
    const auto b = l.find(' ', a + 1);
    const auto c = l.find(' ', b + 1);
    l = l.substr(0, b + 1) + std::to_string(threads) + l.substr(c);
  }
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

struct Run {
  double wall = 0.0;  // s
  double cpu = 0.0;   // s, the whole process
  bool completed = false;
};

double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1.0e-9 * t.tv_nsec;
}

// Runs the model in dir reps times: the least wall time, the median CPU time.
Run run_model(const fs::path& dir, int reps) {
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  std::vector<double> walls, cpus;
  bool ok = true;
  for (int r = 0; r < reps; ++r) {
    const double c0 = cpu_now();
    const auto t0 = std::chrono::steady_clock::now();
    klova::IKLOVA(0, 0);
    walls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    cpus.push_back(cpu_now() - c0);
    ok = ok && read_file(dir / "plane-soft-clay.log").find("ANALYSIS COMPLETED") != std::string::npos;
  }
  fs::current_path(here);
  std::sort(cpus.begin(), cpus.end());
  return {*std::min_element(walls.begin(), walls.end()), cpus[cpus.size() / 2], ok};
}

// A report without its date, time and directory lines.
std::string undated(const std::string& text) {
  std::string out;
  for (const auto& l : lines_of(text)) {
    if (l.find("Date:") == std::string::npos && l.find("Time") == std::string::npos &&
        l.find("Path to file") == std::string::npos)
      out += l + "\n";
  }
  return out;
}

fs::path model_dir(const fs::path& root, const std::string& name, const std::string& input) {
  const fs::path d = root / name;
  fs::create_directories(d);
  fs::copy_file(kExample / "Names.dat", d / "Names.dat", fs::copy_options::overwrite_existing);
  write_file(d / "plane-soft-clay.inp", input);
  return d;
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
  std::printf("%8s %10s %10s %9s %11s %s\n", "threads", "wall s", "cpu s", "speedup", "efficiency", "");
  double t1 = 0.0;
  std::string res1;
  for (const int n : {1, 2, 4, 8}) {
    const fs::path d =
        model_dir(root, "rows" + std::to_string(rows) + "_t" + std::to_string(n), large_input(rows, n));
    const Run r = run_model(d, reps);
    if (n == 1) t1 = r.wall;
    const std::string res = undated(read_file(d / "plane-soft-clay.res"));
    if (n == 1) res1 = res;
    std::printf("%8d %10.3f %10.3f %9.2f %10.1f%% %s%s\n", n, r.wall, r.cpu, t1 / r.wall,
                100.0 * t1 / (n * r.wall), r.completed ? "" : "NOT COMPLETED ",
                res == res1 ? "" : "(results report differs from 1 thread!)");
  }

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
