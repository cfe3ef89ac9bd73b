// rundir_fixture.hpp - a temporary model directory for run tests.
//
// Each test runs in its own empty directory (the working directory of the
// run), with a scripted wall clock so the timing lines are known. The
// standard "Names.dat" names every file after its role; a test overrides
// single lines or cuts the list short.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/clock.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {

// Scripted wall clock: returns the ticks in order, then repeats the last.
inline std::vector<double> g_ticks{0.0};
inline std::size_t g_next_tick = 0;
inline double scripted_clock() {
  const double v = g_ticks[g_next_tick < g_ticks.size() ? g_next_tick : g_ticks.size() - 1];
  ++g_next_tick;
  return v;
}
inline void script_clock(std::vector<double> ticks) {
  g_ticks = std::move(ticks);
  g_next_tick = 0;
  set_wall_clock(scripted_clock);
}

// The standard file names, line 5 to 28 of "Names.dat".
inline std::map<int, std::string> standard_names() {
  return {{1, "klova"},         {2, "Test model"},   {3, "Run tests"},   {4, "US"},
          {5, "model.inp"},     {6, "echo.out"},     {7, "results.out"}, {8, "summary.out"},
          {9, "plot.out"},      {10, "runtime.log"}, {11, "status.out"}, {12, "short.out"},
          {13, "progress.txt"}, {14, "axdiag.out"},  {15, "cappts.scr"}, {16, "push.scr"},
          {17, "res.scr"},      {18, "stop.flag"},   {19, "eqstf.out"},  {20, "eqstf.log"},
          {21, "warn.scr"},     {22, "trace.out"},   {23, "axlist.out"}, {24, "curves.dat"},
          {25, "points.out"},   {26, "summary.scr"}, {27, "mcurve.lst"}, {28, "axcurves.out"}};
}

class RunDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "klova-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    script_clock({100.0});
  }
  void TearDown() override {
    seqio::close_all();
    (void)seqio::take_write_error();
    seqio::forget_failed_writes();  // the next test's files may take over their inodes
    set_wall_clock(nullptr);
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  // Writes "Names.dat": the standard names with `changes` applied, cut to
  // `lines` lines, each ended by `eol`.
  static void write_names(const std::map<int, std::string>& changes = {}, int lines = 28,
                          const std::string& eol = "\n") {
    auto names = standard_names();
    for (const auto& [k, v] : changes) names[k] = v;
    std::ofstream out("Names.dat", std::ios::binary);
    for (int k = 1; k <= lines; ++k) out << names[k] << eol;
  }
  static void write_file(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
  }
  static std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> read_lines(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::vector<std::string> v;
    std::string line;
    while (std::getline(in, line)) v.push_back(line);
    return v;
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
  // Copies the model of examples/<name> ("Names.dat", its input data file
  // and, when the model has one, its moment-curvature listing) into
  // directory `to` (created) of the run directory. The reports a run may
  // have left beside the model are not copied.
  static void copy_example(const std::string& name, const std::string& to) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / name;
    fs::create_directories(to);
    for (const std::string& f : {std::string("Names.dat"), name + ".inp", std::string("mcurve.lst")})
      if (fs::exists(src / f)) fs::copy_file(src / f, fs::path(to) / f, fs::copy_options::overwrite_existing);
  }
  // Every file of directory `dir` with its contents.
  static std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file()) m[e.path().filename().string()] = read_file(e.path().string());
    return m;
  }

  // Names of the entries of the run directory, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }

  std::filesystem::path old_;
  std::filesystem::path dir_;
};

}  // namespace klova::test
