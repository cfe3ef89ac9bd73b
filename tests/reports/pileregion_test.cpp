// Tests of the per-pile region of the results writers: every unit gets its
// piles' lines in pile order on any number of threads, across the blocks the
// piles are formatted in; the sections' counts add up; a section that fails
// ends neither the region nor the process, and its failure is kept as the
// write error of the unit it writes, while everything else is written.
#include "reports/pileregion.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "model/reportline.hpp"
#include "reports/writer_fixture.hpp"

namespace klova::test {
namespace {

class PileRegion : public WriterFiles {
 protected:
  void SetUp() override {
    WriterFiles::SetUp();
    FILENAMES.RESFILE = "results.out";
    property(1, 4, 48.0);
    for (int i = 1; i <= kPiles; ++i) PILEARR.IPILEPROP(i) = 1;
  }
  // More piles than one block formats at a time.
  static constexpr int kPiles = 300;
};

// Section 0 writes one line of the pile on the short results, section 1 two
// on the results report (the second built from open pieces, as the table
// rows are) and counts the piles divisible by 3 and by 7.
void short_section(const PileCopy& pc, PileCounts&) {
  seqio::write(SHORTRES, "('SHORT',I6)", {pc.pile});
}
void report_section(const PileCopy& pc, PileCounts& counts) {
  seqio::write(RESFILE, "('PILE',I6,' TIP ROW',I4)", {pc.pile, pc.ntip});
  WRBLANKS(RESFILE, 2);
  WRINT(RESFILE, 5, 2 * pc.pile);
  WREOL(RESFILE);
  counts.hingez += pc.pile % 3 == 0;
  counts.hingey += pc.pile % 7 == 0;
}

TEST_F(PileRegion, LinesInPileOrderOnAnyTeam) {
  std::string want_short, want_report;
  for (int i = 1; i <= kPiles; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "SHORT%6d\n", i);
    want_short += line;
    std::snprintf(line, sizeof line, "PILE%6d TIP ROW   8\n  %5d \n", i, 2 * i);
    want_report += line;
  }
  for (int nthr : {1, 4}) {
    SCOPED_TRACE("threads " + std::to_string(nthr));
    fresh_files();
    RUNOPTS.NTHRUSER = nthr;
    PileCounts counts;
    write_pile_results(kPiles, 0, SHORTRES, short_section, RESFILE, report_section, counts);
    EXPECT_EQ(counts.hingez, 100);
    EXPECT_EQ(counts.hingey, 42);
    const auto files = all_files();
    EXPECT_TRUE(files.at("short.out") == want_short);
    EXPECT_TRUE(files.at("results.out") == want_report);
    EXPECT_FALSE(seqio::take_write_error().has_value());
  }
}

TEST_F(PileRegion, FailingSectionIsRecordedNotThrown) {
  // Section 1 of pile 2 throws after its first line; every other section
  // runs, the lines written before the failure are kept, and the failure
  // names the results report's file.
  for (int nthr : {1, 2}) {
    SCOPED_TRACE("threads " + std::to_string(nthr));
    fresh_files();
    RUNOPTS.NTHRUSER = nthr;
    PileCounts counts;
    write_pile_results(
        3, 0, SHORTRES, short_section, RESFILE,
        [](const PileCopy& pc, PileCounts& c) {
          seqio::write(RESFILE, "('PILE',I2)", {pc.pile});
          if (pc.pile == 2) throw std::runtime_error("disk full");
          ++c.hingez;
        },
        counts);
    EXPECT_EQ(counts.hingez, 2);
    const auto err = seqio::take_write_error();
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->file(), "results.out");
    EXPECT_EQ(err->found(), "disk full");
    EXPECT_FALSE(seqio::take_write_error().has_value());  // taken once
    const auto files = all_files();
    EXPECT_EQ(files.at("short.out"), "SHORT     1\nSHORT     2\nSHORT     3\n");
    EXPECT_EQ(files.at("results.out"), "PILE 1\nPILE 2\nPILE 3\n");
  }
}

}  // namespace
}  // namespace klova::test
