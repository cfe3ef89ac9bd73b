// platecap_test.cpp - space models whose cap is a plate. Plate mode 2 runs
// through the space solver to the end and writes the plate model files; the
// plate analysis modes are refused when the model is prepared until the
// plate analysis is built.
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

TEST_F(PlateCap, AnalysisModesAreRefusedBeforeAnySolve) {
  for (const char mode : {'1', '3'}) {
    copy_example("space-plate-cap", std::string("mode") + mode);
    std::filesystem::current_path(std::string("mode") + mode);
    edit_line("space-plate-cap.inp", 3, [&](std::string& l) {
      ASSERT_EQ(l.substr(0, 8), "2 3 0 2 ");
      l[6] = mode;
    });
    int code = 0;
    RUNDRV(code);
    EXPECT_EQ(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED);
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_NE(msg.find("the plate cap analysis is not available yet"), std::string::npos) << msg;
    EXPECT_NE(msg.find(std::string("IPLATE ") + mode), std::string::npos) << msg;
    EXPECT_FALSE(exists("gslab.dat"));
    std::filesystem::current_path("..");
  }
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
