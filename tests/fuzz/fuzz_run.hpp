// fuzz_run.hpp - one run of the engine on an input data file, for the fuzz
// targets. Every run happens in one private temporary directory, made on the
// first run, entered for each run only and removed at exit: a fixed
// "Names.dat" names every run file inside it, the input data file is written
// there, and every file the run left is removed after it, so each run starts
// from the same directory.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "runctl/rundrv.hpp"

namespace klova::fuzz {

namespace detail {

inline std::filesystem::path& run_dir() {
  static std::filesystem::path dir;
  return dir;
}

inline void remove_run_dir() {
  std::error_code ec;
  if (!run_dir().empty()) std::filesystem::remove_all(run_dir(), ec);
}

// The private directory, made on the first call and removed when the
// process exits.
inline void make_run_dir() {
  if (!run_dir().empty()) return;
  std::string tmpl = (std::filesystem::temp_directory_path() / "klova-fuzz-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) {
    std::perror("klova-fuzz: mkdtemp");
    std::abort();
  }
  run_dir() = tmpl;
  std::atexit(remove_run_dir);
}

// Enters the run directory for one run and goes back to the fuzzer's own
// working directory after it (the fuzzer writes its corpus and findings
// under names relative to it).
class InRunDir {
 public:
  InRunDir() : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    make_run_dir();
    if (back_ < 0 || ::chdir(run_dir().c_str()) != 0) {
      std::perror("klova-fuzz: cannot enter the run directory");
      std::abort();
    }
  }
  ~InRunDir() {
    if (::fchdir(back_) != 0) std::perror("klova-fuzz: cannot go back");
    ::close(back_);
  }
  InRunDir(const InRunDir&) = delete;
  InRunDir& operator=(const InRunDir&) = delete;

 private:
  int back_;
};

}  // namespace detail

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
  const detail::InRunDir here;
  {
    std::ofstream names("Names.dat", std::ios::binary | std::ios::trunc);
    names << NAMES;
    std::ofstream inp("model.inp", std::ios::binary | std::ios::trunc);
    inp.write(model.data(), static_cast<std::streamsize>(model.size()));
  }
  (void)IKLOVA(0, 0);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(detail::run_dir(), ec))
    std::filesystem::remove_all(e.path(), ec);
}

}  // namespace klova::fuzz
