// TABLES J1 and J2 of the input echo: p-y modification factor sets and the
// soil-movement profile. Expected lines are written by hand from the formats
// and the report-line pieces (a real (12, 5) takes F12.4 from 10 up, F12.5
// in [1, 10) and (0.1, 1), F12.5 for zero; every built row ends in a blank).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "echo/echotables.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/labels.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

constexpr int kUnit = ECHOFILE;

std::string sp(int n) {
  return std::string(n, ' ');
}

// A US customary model (depths stored in inches, printed in feet) with the
// echo unit on a temporary file.
class EchoJ1J2 : public ::testing::Test {
 protected:
  void SetUp() override {
    renew_block(PYMODTAB);
    renew_block(SOILMOVE);
    renew_block(GRPSCAL);
    renew_block(ANLFLAGS);
    GRPSCAL.IUNSYS = 1;
    ANLFLAGS.NDIM = 2;
    ULABELS.ULDEPTH2 = "FT";
    ULABELS.ULLEN2 = "IN";
    path_ = ::testing::TempDir() + "klova_j1j2_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    seqio::open(kUnit, path_);
  }
  void TearDown() override {
    seqio::close(kUnit);
    std::remove(path_.c_str());
  }
  std::vector<std::string> lines() {
    seqio::close(kUnit);
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
  }
  // Set s: its points (depth in inches, p-factor, y-factor).
  static void set(int s, std::vector<std::array<double, 3>> pts) {
    PYMODTAB.PYMNPTS(s) = static_cast<int>(pts.size());
    for (int j = 1; j <= static_cast<int>(pts.size()); ++j) {
      PYMODTAB.PYMDEPTH(s, j) = pts[j - 1][0];
      PYMODTAB.PYMPFAC(s, j) = pts[j - 1][1];
      PYMODTAB.PYMYFAC(s, j) = pts[j - 1][2];
    }
  }
  static void move_point(int i, double depth, double y, double z) {
    SOILMOVE.SMVDEPTH(i) = depth;
    SOILMOVE.SMVY(i) = y;
    SOILMOVE.SMVZ(i) = z;
  }
  // The echo step; the tables never set the run code.
  void run() {
    int code = 0;
    echo_py_modifiers(code);
    EXPECT_EQ(code, 0);
  }
  std::string path_;
};

const std::vector<std::string> kJ1Head = {"", "", "",
                                          sp(5) + "* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  "};
const std::vector<std::string> kJ2Head = {"", "", "", sp(5) + "* TABLE J2 *  SOIL MOVEMENT DATA       "};
const std::string kJ1Cols = sp(12) + "     DEPTH,FT" + sp(10) + "P-FACTOR   " + sp(10) + "Y-FACTOR   ";

std::vector<std::string> cat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(EchoJ1J2, SetsWithTheirOwnPointCounts) {
  PYMODTAB.PYMODFLAG = 1;
  PYMODTAB.NPYMOD = 2;
  set(1, {{{0.0, 0.5, 1.0}}, {{120.0, 1.0, 1.0}}});  // 0 ft and 10 ft
  set(2, {{{240.0, 0.8, 1.2}}});                     // 20 ft
  PYMODTAB.PYMDEPTH(2, 2) = 999.0;                   // beyond the set's count: not listed
  run();
  const std::vector<std::string> want = cat({
      kJ1Head,
      {"", sp(7) + "NUM OF SETS :  2"},
      {"", sp(8) + "  SET  1" + sp(10) + "NUM OF POINTS  2", "", kJ1Cols},
      {sp(11) + "     0.00000" + sp(9) + "     0.50000" + sp(9) + "     1.00000 ",
       sp(11) + "     10.0000" + sp(9) + "     1.00000" + sp(9) + "     1.00000 "},
      {"", sp(8) + "  SET  2" + sp(10) + "NUM OF POINTS  1", "", kJ1Cols},
      {sp(11) + "     20.0000" + sp(9) + "     0.80000" + sp(9) + "     1.20000 "},
  });
  EXPECT_EQ(lines(), want);
}

TEST_F(EchoJ1J2, NoSetsPrintOnlyTheHeading) {
  PYMODTAB.PYMODFLAG = 1;
  PYMODTAB.NPYMOD = 0;
  run();
  EXPECT_EQ(lines(), kJ1Head);
}

TEST_F(EchoJ1J2, PlaneMovementHasNoZColumn) {
  SOILMOVE.KMOVE = 1;
  SOILMOVE.NMOVE = 2;
  move_point(1, 0.0, 1.5, 9.0);  // the Z movement is in the input but not printed
  move_point(2, 240.0, 0.0, 9.0);
  run();
  const std::vector<std::string> want = cat({
      kJ2Head,
      {sp(12) + "POINT" + sp(9) + "DEPTH" + sp(13) + "MOVE Y-DIR",
       sp(12) + "     " + sp(9) + sp(2) + "FT" + sp(18) + "IN"},
      {sp(10) + "    1" + sp(11) + "     0.00000" + sp(9) + "     1.50000 ",
       sp(10) + "    2" + sp(11) + "     20.0000" + sp(9) + "     0.00000 "},
  });
  EXPECT_EQ(lines(), want);
}

TEST_F(EchoJ1J2, SpaceMovementAddsTheZColumn) {
  ANLFLAGS.NDIM = 3;
  SOILMOVE.KMOVE = 1;
  SOILMOVE.NMOVE = 1;
  move_point(1, 60.0, 0.25, -2.5);  // 5 ft
  run();
  const std::vector<std::string> want = cat({
      kJ2Head,
      {sp(12) + "POINT" + sp(9) + "DEPTH" + sp(13) + "MOVE Y-DIR" + sp(13) + "MOVE Z-DIR",
       sp(12) + "     " + sp(9) + sp(2) + "FT" + sp(18) + "IN" + sp(18) + "IN"},
      {sp(10) + "    1" + sp(11) + "     5.00000" + sp(9) + "     0.25000" + sp(9) + "    -2.50000 "},
  });
  EXPECT_EQ(lines(), want);
}

TEST_F(EchoJ1J2, EmptyProfileAndTheOrderOfTheTables) {
  PYMODTAB.PYMODFLAG = 1;
  SOILMOVE.KMOVE = 1;
  SOILMOVE.NMOVE = 0;
  run();
  const std::vector<std::string> want = cat({
      kJ1Head,
      kJ2Head,
      {sp(12) + "POINT" + sp(9) + "DEPTH" + sp(13) + "MOVE Y-DIR",
       sp(12) + "     " + sp(9) + sp(2) + "FT" + sp(18) + "IN"},
  });
  EXPECT_EQ(lines(), want);
}

TEST_F(EchoJ1J2, NothingWithoutTheSwitches) {
  PYMODTAB.PYMODFLAG = 0;
  PYMODTAB.NPYMOD = 1;
  set(1, {{{0.0, 0.5, 1.0}}});
  SOILMOVE.KMOVE = 0;
  SOILMOVE.NMOVE = 1;
  run();
  EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace klova
