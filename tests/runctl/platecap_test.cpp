// platecap_test.cpp - space models whose cap is a plate, run whole: plate
// mode 2 writes the plate model files, the analysis modes analyse the deck
// it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova {
namespace {

class PlateCap : public test::RunDir {
 protected:
  // Rewrites line `k` (0-based) of `file` by `edit`.
  template <class F>
  void edit_line(const std::string& file, std::size_t k, F edit) {
    std::vector<std::string> lines = read_lines(file);
    ASSERT_GT(lines.size(), k);
    edit(lines[k]);
    std::ofstream out(file, std::ios::binary);
    for (const std::string& l : lines) out << l << "\n";
  }
};

TEST_F(PlateCap, AnAnalysisModeAnalysesTheDeckModeTwoWrote) {
  // Plate mode 2 writes the deck; the same model in mode 1, then 3, analyses
  // it to the full load, on one and on eight threads, with the same plate
  // files.
  std::vector<std::map<std::string, std::string>> files;
  for (const char* threads : {"1", "8"}) {
    const std::string dir = std::string("a") + threads;
    copy_example("space-plate-cap", dir);
    std::filesystem::current_path(dir);
    edit_line("space-plate-cap.inp", 9, [&](std::string& l) { l = threads + l.substr(1); });
    int code = 0;
    RUNDRV(code);
    ASSERT_EQ(RUNSTATE.ICOMPL, 0) << RUNSTATE.ERRMSG.trimmed();
    const std::string deck = read_file("space-plate-cap_plate.dat");
    for (const char mode : {'1', '3'}) {
      edit_line("space-plate-cap.inp", 3, [&](std::string& l) { l[6] = mode; });
      code = 0;
      RUNDRV(code);
      ASSERT_EQ(RUNSTATE.ICOMPL, 0) << mode << ": " << RUNSTATE.ERRMSG.trimmed();
      EXPECT_EQ(read_file("space-plate-cap_plate.dat"), deck);  // read, never rewritten
      const auto steps = read_lines("space-plate-cap_plate.stp");
      ASSERT_FALSE(steps.empty());
      EXPECT_EQ(steps.back(), "END_STEP_DATA");
      EXPECT_EQ(read_file("space-plate-cap.log").find("PLATE ANALYSIS ENDED BELOW FULL LOAD"), std::string::npos);
    }
    std::map<std::string, std::string> m;
    for (const char* f : {"space-plate-cap_plate.lst", "space-plate-cap_plate.stp", "space-plate-cap_plate.log"})
      m[f] = read_file(f);
    files.push_back(m);
    std::filesystem::current_path("..");
  }
  EXPECT_EQ(files[0], files[1]);
}

TEST_F(PlateCap, ModeTwoWritesThePlateFilesTheSameOnOneAndEightThreads) {
  std::vector<std::map<std::string, std::string>> files;
  for (const char* threads : {"1", "8"}) {
    const std::string dir = std::string("t") + threads;
    copy_example("space-plate-cap", dir);
    std::filesystem::current_path(dir);
    // The case's first control item is its thread count.
    edit_line("space-plate-cap.inp", 9, [&](std::string& l) {
      ASSERT_EQ(l.substr(0, 2), "0 ");
      l = threads + l.substr(1);
    });
    const std::string input = read_file("space-plate-cap.inp");
    int code = 0;
    RUNDRV(code);
    ASSERT_EQ(RUNSTATE.ICOMPL, 0) << RUNSTATE.ERRMSG.trimmed();
    EXPECT_EQ(read_file("space-plate-cap.inp"), input);
    const auto gslab = read_lines("gslab.dat");
    ASSERT_EQ(gslab.size(), 5u);
    EXPECT_EQ(gslab[1], "space-plate-cap_plate.dat" + std::string(75 - 25, ' '));
    std::map<std::string, std::string> m;
    for (const char* f : {"gslab.dat", "space-plate-cap_plate.dat", "space-plate-cap_plate.key"}) {
      ASSERT_TRUE(exists(f)) << f;
      m[f] = read_file(f);
    }
    // 4 by 4 elements: 65 nodes; the load of the case and four pile heads.
    const auto deck = read_lines("space-plate-cap_plate.dat");
    EXPECT_EQ(deck.size(), 3u + 16 + 65 + 1 + 9 + 4);
    files.push_back(m);
    std::filesystem::current_path("..");
  }
  EXPECT_EQ(files[0], files[1]);
}

}  // namespace
}  // namespace klova
