// progress_test.cpp - the progress-file and stop-flag protocols: the newest
// message only, and never a failed run.
#include "model/progress.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/filenames.hpp"
#include "model/units_table.hpp"
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {
namespace {

class ProtocolTest : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    FILENAMES = FILENAMES_t{};
    FILENAMES.PROGFILE.assign("progress.txt");
    FILENAMES.STOPFILE.assign("stop.flag");
    (void)seqio::take_write_error();
  }
};

// Each message replaces the one before, also a longer one: the file holds
// only the newest message.
TEST_F(ProtocolTest, ProgressFileHoldsOnlyTheNewestMessage) {
  EXPECT_TRUE(progress_records({"- ANALYSIS STARTED, A LONGER FIRST MESSAGE THAN THE NEXT", ""}));
  EXPECT_EQ(read_lines("progress.txt").at(0), " - ANALYSIS STARTED, A LONGER FIRST MESSAGE THAN THE NEXT");

  EXPECT_TRUE(progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED'//)", {1, 12}));
  EXPECT_EQ(read_file("progress.txt"), "- ANALYSIS FOR LOAD CASE   1/ 12 STARTED\n\n\n");
  EXPECT_FALSE(seqio::is_open(PROGFILE));  // closed after every message
}

// A progress file that cannot be opened skips the message; the run's own
// pending write error, if any, is neither lost nor joined by the skip.
TEST_F(ProtocolTest, UnopenableProgressFileIsSkippedWithoutAnError) {
  FILENAMES.PROGFILE.assign("no-such-dir/progress.txt");
  EXPECT_FALSE(progress_message("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED'//)", {2, 3}));
  EXPECT_FALSE(progress_records({"- ANALYSIS STARTED"}));
  EXPECT_FALSE(seqio::take_write_error().has_value());

  seqio::record_write_error(seqio::IoError("results.out", 3, 0, "a write", "a full disk"));
  EXPECT_FALSE(progress_records({"- ANALYSIS STARTED"}));
  const auto pending = seqio::take_write_error();
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->file(), "results.out");

  FILENAMES.PROGFILE.assign("");  // a blank line of Names.dat names no file
  EXPECT_FALSE(progress_records({"- ANALYSIS STARTED"}));
}

// The stop value: the file's first free-format integer; anything that is not
// an integer, and an empty or unreadable file, reads as 0.
TEST_F(ProtocolTest, StopValueOfTheFileContents) {
  struct Case {
    const char* content;
    int value;
  };
  const Case cases[] = {{"1", 1},     {"1\n", 1},  {"  1  and more\n", 1}, {"1,2", 1},
                        {"2\n", 2},   {"0\n", 0},  {"-1\n", -1},           {"", 0},
                        {"   \n", 0}, {"\n", 0},   {"STOP\n", 0},          {"1.0\n", 0},
                        {"/\n", 0},   {"1\r\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.content + "'");
    write_file("stop.flag", c.content);
    EXPECT_EQ(stop_value(), c.value);
    EXPECT_EQ(stop_requested(), c.value == 1);
    EXPECT_EQ(read_file("stop.flag"), c.content);  // never written
    EXPECT_FALSE(seqio::is_open(STOPFILE));
  }
  EXPECT_FALSE(seqio::take_write_error().has_value());
}

// A missing stop-flag file is created empty and means "go on"; one that
// cannot be opened (its name is a directory, or blank) means "go on" too.
TEST_F(ProtocolTest, MissingOrUnopenableStopFlagMeansGoOn) {
  EXPECT_EQ(stop_value(), 0);
  ASSERT_TRUE(exists("stop.flag"));
  EXPECT_EQ(read_file("stop.flag"), "");

  std::filesystem::create_directory("flagdir");
  FILENAMES.STOPFILE.assign("flagdir");
  EXPECT_EQ(stop_value(), 0);
  FILENAMES.STOPFILE.assign("");
  EXPECT_EQ(stop_value(), 0);
  EXPECT_FALSE(seqio::take_write_error().has_value());
}

}  // namespace
}  // namespace klova::test
