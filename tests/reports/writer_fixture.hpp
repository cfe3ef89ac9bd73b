// writer_fixture.hpp - the run directory of the pile results writer tests:
// the report files and the status file open, the work arrays allocated, one
// user thread, the current case 1 with axial load varied during the load
// cases, and the helpers that read the files back.
#pragma once

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "reports/rows_fixture.hpp"

namespace klova::test {

inline std::string B(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// Number of lines holding `text`.
inline int count_with(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Index of the first line equal to `line` at or after `from`; -1 when none.
inline int find_line(const std::vector<std::string>& lines, const std::string& line, int from = 0) {
  for (int k = from; k < static_cast<int>(lines.size()); ++k)
    if (lines[static_cast<std::size_t>(k)] == line) return k;
  return -1;
}

class WriterFiles : public ReportRows {
 protected:
  void SetUp() override {
    ReportRows::SetUp();
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    FILENAMES.STATFILE = "status.out";
    seqio::open(STATFILE, "status.out");
    threads_ = omp_get_max_threads();
    RUNOPTS.NTHRUSER = 1;
    RUNOPTS.IAXVAR = 1;
    RUNOPTS.IRESCASE = 0;
    LCASETAB.ILCASE = 1;
  }
  void TearDown() override {
    omp_set_num_threads(threads_);
    int code = 0;
    FREEWRK(code);
    ReportRows::TearDown();
  }

  // Pile property p: n increments over plen (internal length).
  static void property(int p, int n, double plen) {
    PILESECT.NINC(p) = n;
    PILESECT.PLEN(p) = plen;
    PILESECT.HINC(p) = n > 0 ? plen / n : 0.0;
  }

  static std::vector<std::string> status() { return lines_of(STATFILE, "status.out"); }

  // Empty report files for the next call (an opening alone keeps what a file
  // held until the first write).
  static void fresh_files() {
    const std::pair<int, const char*> files[] = {{RESFILE, "results.out"},
                                                 {SHORTRES, "short.out"},
                                                 {SUMFILE, "summary.out"},
                                                 {SUMSCR, "summary.scr"},
                                                 {STATFILE, "status.out"}};
    for (const auto& [unit, name] : files) {
      seqio::close(unit);
      std::filesystem::remove(name);
      seqio::open(unit, name);
    }
  }

  // Every file a call writes, closed and read in full.
  static std::map<std::string, std::string> all_files() {
    for (int u : {RESFILE, SHORTRES, SUMFILE, SUMSCR, STATFILE}) seqio::close(u);
    std::map<std::string, std::string> m;
    for (const char* f : {"results.out", "short.out", "summary.out", "summary.scr", "status.out", "res.scr"})
      m[f] = read_file(f);
    return m;
  }

  // Runs `call` from fresh files once for each user thread count of
  // `counts`: every file a run writes must equal the first run's, byte for
  // byte, and the results report must not be empty. Returns the thread
  // count each run used (both NTHRUSED words, which must agree).
  static std::vector<int> same_files_on_threads(const std::vector<int>& counts,
                                                const std::function<void()>& call) {
    std::vector<int> used;
    std::map<std::string, std::string> first;
    for (int nthr : counts) {
      SCOPED_TRACE("threads " + std::to_string(nthr));
      fresh_files();
      RUNOPTS.NTHRUSER = nthr;
      RUNOPTS.NTHRUSED(1) = RUNOPTS.NTHRUSED(2) = 0;
      call();
      EXPECT_EQ(RUNOPTS.NTHRUSED(1), RUNOPTS.NTHRUSED(2));
      used.push_back(RUNOPTS.NTHRUSED(1));
      const auto files = all_files();
      EXPECT_FALSE(files.at("results.out").empty());
      if (first.empty()) {
        first = files;
      } else {
        for (const auto& [name, text] : files) EXPECT_TRUE(text == first.at(name)) << name << " differs";
      }
    }
    return used;
  }

  int threads_ = 1;
};

}  // namespace klova::test
