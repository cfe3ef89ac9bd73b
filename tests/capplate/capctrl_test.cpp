// capctrl_test.cpp - the plate model's storage: sizes, views, failure.
#include "capplate/capctrl.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "capplate/platesink.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

class PlateStorage : public ::testing::Test {
 protected:
  void SetUp() override { CAPCTRL = CAPCTRL_t{}; }
  void TearDown() override {
    release_plate_storage();
    testhooks::fail_plate_storage(false);
  }
  // The control values of a written NX by NY deck with `piles` pile heads.
  static void written_deck(int nx, int ny, int piles) {
    auto& c = CAPCTRL;
    c.NPOIN = 3 * nx * ny + 2 * nx + 2 * ny + 1;
    c.NELEM = nx * ny;
    c.NMATS = 1, c.NNODE = 8, c.NGAUS = 2, c.NCLOD = 9, c.NCTSTI = piles, c.KPILE = 1;
  }
};

TEST_F(PlateStorage, SizesOfALargeMeshIn64Bits) {
  written_deck(100, 100, 2500);
  const std::int64_t npoin = 30401, nelem = 10000, nevab = 48;
  // Reals: node arrays (XYNOD 2, ASDIS, TSDIS, DSDIS, GLVEC 6 each, NODSTR 8,
  // NODCNT 1 per node), material 3, concentrated loads 6 + 2 each, pile
  // heads 3 each (plan position and X), element vectors and matrices.
  const std::int64_t reals =
      npoin * (2 + 4 * 6 + 8 + 1) + 3 + 9 * 8 + 2500 * 3 + nevab * nelem + nevab * nevab * nelem;
  // Integers: CLELM, CTELM, ELNOD, ELMAT, NODLAB, ELMLAB.
  const std::int64_t ints = 9 + 2500 + 8 * nelem + nelem + npoin + nelem;
  const PlateStorageSize s = plate_storage_size(CAPCTRL);
  EXPECT_EQ(s.reals, reals);
  EXPECT_EQ(s.ints, ints);
  EXPECT_EQ(s.bytes(), reals * 8 + ints * 4);

  // 1000 by 1000 elements: ELSTF alone holds 48 x 48 x 10^6 reals, beyond
  // the 2^31 that a 32-bit product can count.
  written_deck(1000, 1000, 0);
  EXPECT_GT(plate_storage_size(CAPCTRL).reals, std::int64_t{48} * 48 * 1000000);
}

TEST_F(PlateStorage, NegativeCountsHoldNothing) {
  written_deck(1, 1, 0);
  CAPCTRL.NVFIX = -3, CAPCTRL.NNLOD = -1, CAPCTRL.NCTSTI = -7;
  const PlateStorageSize s = plate_storage_size(CAPCTRL);
  written_deck(1, 1, 0);
  EXPECT_EQ(s.reals, plate_storage_size(CAPCTRL).reals);
}

TEST_F(PlateStorage, ViewsHaveTheirShapesAndStartAtZero) {
  written_deck(2, 1, 3);
  ASSERT_EQ(obtain_plate_storage(), "");
  const auto& S = PLATESTORE;
  EXPECT_EQ(CAPCTRL.NEVAB, 48);
  EXPECT_EQ(S.ELSTF.ubound(1), 48);
  EXPECT_EQ(S.ELSTF.ubound(3), 2);
  EXPECT_EQ(S.XYNOD.ubound(1), 2);
  EXPECT_EQ(S.XYNOD.ubound(2), 13);
  EXPECT_EQ(S.ELNOD.ubound(1), 8);
  EXPECT_EQ(S.CTSTXY.ubound(2), 3);
  EXPECT_EQ(S.FIXNOD.size(), 0u);
  // Arrays do not overlap: writing the last entry of one leaves the first of the next.
  S.XYNOD(2, 13) = 1.0;
  EXPECT_EQ(S.PROPM(1, 1), 0.0);
  S.ELSTF(48, 48, 2) = 2.0;
  EXPECT_EQ(S.NODSTR(1, 1), 0.0);
  S.ELNOD(8, 2) = 5;
  EXPECT_EQ(S.ELMAT(1), 0);
}

TEST_F(PlateStorage, StorageThatCannotBeObtainedIsReportedAndNothingIsHeld) {
  written_deck(10, 10, 4);
  testhooks::fail_plate_storage(true);
  const std::string msg = obtain_plate_storage();
  EXPECT_NE(msg.find(std::to_string(plate_storage_size(CAPCTRL).bytes()) + " bytes"), std::string::npos)
      << msg;
  EXPECT_FALSE(PLATESTORE.ELSTF.allocated());
  EXPECT_TRUE(PLATESTORE.reals.empty());
  // The next analysis obtains it.
  EXPECT_EQ(obtain_plate_storage(), "");
  EXPECT_TRUE(PLATESTORE.ELSTF.allocated());
}

std::vector<std::string> g_lines;
void capture(std::string_view line) {
  g_lines.emplace_back(line);
}

TEST(PlateSink, EachLineOfAWriteReachesTheSink) {
  g_lines.clear();
  set_plate_error_sink(&capture);
  plate_error_write("(' STEP',I5/' ITER',I5)", {3, 12});
  set_plate_error_sink(nullptr);
  EXPECT_EQ(g_lines, (std::vector<std::string>{" STEP    3", " ITER   12"}));
}

}  // namespace
}  // namespace klova
