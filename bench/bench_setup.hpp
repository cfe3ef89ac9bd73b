// bench_setup.hpp - what the report-writer benchmarks share: fresh work
// arrays for a model, and a benchmark main that runs in a temporary
// directory of its own (the writers' files can be large), removed at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <omp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"

namespace klova::bench {

// Every block reset and the work arrays allocated afresh (freed first when
// an earlier model allocated them). Ends the program with code 2 when they
// cannot be allocated; `who` names the benchmark in that message.
inline void fresh_work_arrays(const char* who) {
  static bool allocated = false;
  int code = 0;
  if (allocated) FREEWRK(code);
  reset_blocks();
  code = 0;
  ALLOCWRK(code);
  allocated = code == 0;
  if (!allocated) {
    std::fprintf(stderr, "%s: work arrays not allocated (code %d)\n", who, code);
    std::exit(2);
  }
}

// The benchmark main: runs every registered benchmark with the current
// directory in a fresh temporary directory named after `who`, then removes
// it. Returns the program's exit code.
inline int run_in_temp_dir(int argc, char** argv, const char* who) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / (std::string(who) + "." + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  std::printf("processors available: %d; files in %s\n", omp_get_num_procs(), dir.c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::current_path(old);
  fs::remove_all(dir);
  return 0;
}

}  // namespace klova::bench
