// fuzz_run.hpp - one run of the engine on an input data file, for the fuzz
// targets. Each run happens in a private temporary directory of its own,
// made for the run, entered for it only and removed after it: a fixed
// "Names.dat" names every run file inside it and the input data file is
// written there, so every run starts from the same empty directory. A run
// that crashes leaves its directory behind, with what the run had written.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "runctl/rundrv.hpp"

namespace klova::fuzz {

// The lines of the fixed "Names.dat": four title texts, then a name of its
// own for each of lines 5 to 28, all inside the run directory.
inline constexpr std::string_view NAMES =
    "klova\nFuzz run\nInput data file from the fuzzer\nUS\n"
    "model.inp\necho.out\nresults.out\nsummary.out\nplot.out\nruntime.log\nstatus.out\nshort.out\n"
    "progress.txt\naxdiag.out\ncappts.scr\npush.scr\nres.scr\nstop.flag\neqstf.out\neqstf.log\n"
    "warn.scr\ntrace.out\naxlist.out\ncurves.dat\npoints.out\nsummary.scr\nmcurve.lst\naxcurves.out\n";

// Runs the engine once with `model` as the input data file. Any escaped
// exception or sanitizer report ends the fuzzer's process: that is a finding.
inline void run_model(std::string_view model) {
  std::string dir = (std::filesystem::temp_directory_path() / "klova-fuzz-XXXXXX").string();
  const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (::mkdtemp(dir.data()) == nullptr || back < 0 || ::chdir(dir.c_str()) != 0) {
    std::perror("klova-fuzz: cannot make or enter the run directory");
    std::abort();
  }
  {
    std::ofstream names("Names.dat", std::ios::binary | std::ios::trunc);
    names << NAMES;
    std::ofstream inp("model.inp", std::ios::binary | std::ios::trunc);
    inp.write(model.data(), static_cast<std::streamsize>(model.size()));
  }
  (void)IKLOVA(0, 0);
  // Back to the fuzzer's own directory: it writes its corpus under names
  // relative to it.
  if (::fchdir(back) != 0) std::perror("klova-fuzz: cannot go back");
  ::close(back);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// Called from LLVMFuzzerInitialize, before the fuzzer reads its options: a
// crash report is written while the run directory is entered, so the prefix
// of the reports must not be relative. A relative -artifact_prefix is made
// absolute, and a missing one becomes the current directory.
inline void absolute_artifact_prefix(int* argc, char*** argv) {
  static std::string cwd = std::filesystem::current_path().string() + "/";
  static std::string given;
  constexpr std::string_view opt = "-artifact_prefix=";
  for (int k = 1; k < *argc; ++k) {
    const std::string_view a = (*argv)[k];
    if (a.substr(0, opt.size()) != opt) continue;
    const std::string_view p = a.substr(opt.size());
    if (!p.empty() && p.front() == '/') return;
    given = std::string(opt) + cwd + std::string(p);
    (*argv)[k] = given.data();
    return;
  }
  // No prefix given: add one. The new argument list lives for the process.
  static std::string added = std::string(opt) + cwd;
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, added.data());
  args.push_back(nullptr);
  *argv = args.data();
  ++*argc;
}

}  // namespace klova::fuzz
