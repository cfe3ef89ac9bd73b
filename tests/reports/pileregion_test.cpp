// Tests of the per-pile region of the results writers: a section that fails
// ends neither the region nor the process, and its failure is kept as the
// write error of the unit it writes; the other section still runs.
#include "reports/pileregion.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "reports/writer_fixture.hpp"

namespace klova::test {
namespace {

using PileRegion = WriterFiles;

TEST_F(PileRegion, FailingSectionIsRecordedNotThrown) {
  // Section 1 of the second region throws; both sections of both regions
  // run (the first region wholly, the second's section 0), on one and on two
  // threads, and the failure names the results report's file.
  FILENAMES.RESFILE = "results.out";
  for (int nthr : {1, 2}) {
    SCOPED_TRACE("threads " + std::to_string(nthr));
    RUNOPTS.NTHRUSER = nthr;
    std::atomic<int> ran{0};
    for (int pile = 1; pile <= 2; ++pile) {
      PILEREGION(
          2, SHORTRES, [&] { ++ran; }, RESFILE,
          [&] {
            if (pile == 2) throw std::runtime_error("disk full");
            ++ran;
          });
    }
    EXPECT_EQ(ran.load(), 3);
    const auto err = seqio::take_write_error();
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->file(), "results.out");
    EXPECT_EQ(err->found(), "disk full");
    EXPECT_FALSE(seqio::take_write_error().has_value());  // taken once
  }
}

}  // namespace
}  // namespace klova::test
