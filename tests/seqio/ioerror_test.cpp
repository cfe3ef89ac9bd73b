// The file layer's error message: pieces present, pieces left out.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "no_memory.hpp"
#include "seqio/seqio.hpp"

namespace klova::seqio {
namespace {

TEST(IoError, MessageLeavesOutEmptyAndZeroPieces) {
  struct Case {
    const char* why;
    IoError e;
    const char* context;
    const char* what;
  };
  const std::string eof(END_OF_FILE);
  const std::vector<Case> cases = {
      {"every piece", IoError("in.dat", 57, 12, "an integer", "2.5", 2), "section 7, row 3 item 2",
       "in.dat, line 57, col 12: section 7, row 3 item 2: expected an integer, found '2.5'"},
      {"no context", IoError("in.dat", 3, 1, "a real number", "x"), "",
       "in.dat, line 3, col 1: expected a real number, found 'x'"},
      {"no column", IoError("in.dat", 3, 0, "an integer", "x"), "",
       "in.dat, line 3: expected an integer, found 'x'"},
      {"end of file is not quoted", IoError("in.dat", 9, 0, "an integer", eof), "NLCASE",
       "in.dat, line 9: NLCASE: expected an integer, found the end of the file"},
      {"empty file", IoError("in.dat", 0, 0, "an integer", eof), "",
       "in.dat: expected an integer, found the end of the file"},
      {"file and context only", IoError("res.out", 0, 0, "", ""),
       "the file cannot be written (No space left)", "res.out: the file cannot be written (No space left)"},
      {"expected only", IoError("", 0, 0, "4 more bytes in the record", ""), "",
       "expected 4 more bytes in the record"},
      {"found only", IoError("", 0, 0, "", "zz"), "", "found 'zz'"},
      {"column without a line", IoError("", 0, 5, "a valid format", "(3Q5)"), "",
       "col 5: expected a valid format, found '(3Q5)'"},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.why);
    if (*c.context) c.e.set_context(c.context);
    EXPECT_STREQ(c.e.what(), c.what);
  }
}

TEST(IoError, SetContextReplacesTheEarlierOne) {
  IoError e("in.dat", 2, 0, "a text", "x", 1);
  e.set_context("first");
  e.set_context("second");
  EXPECT_STREQ(e.what(), "in.dat, line 2: second: expected a text, found 'x'");
  EXPECT_EQ(e.item(), 1);
  const IoError copy = e;  // what() stays valid in a copy
  EXPECT_STREQ(copy.what(), e.what());
}

// A write error that could not be kept (no memory left for its copy) still
// ends the step on a write error, once; a kept error is taken as it was.
TEST(IoError, WriteErrorWithoutMemoryForItsCopyIsStillTaken) {
  (void)take_write_error();
  record_lost_write_error();
  const auto lost = take_write_error();
  ASSERT_TRUE(lost.has_value());
  EXPECT_EQ(std::string(lost->what()), "a write failed with no memory left to say which");
  EXPECT_FALSE(take_write_error().has_value());

  IoError kept("res.out", 0, 0, "", "");
  kept.set_context("the file cannot be written (No space left)");
  record_write_error(kept);
  record_lost_write_error();
  const auto first = take_write_error();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(std::string(first->what()), "res.out: the file cannot be written (No space left)");
  EXPECT_FALSE(take_write_error().has_value());
}

// A write that fails when not even its message can be built is still a
// failed write: the step ends on the error that says so, never as a success.
TEST(IoError, WriteFailureWithNoMemoryForItsMessageIsNotDropped) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  constexpr int U = 31;
  struct Case {
    const char* why;
    std::function<void()> fail;  // one write that fails with no memory left
  };
  std::array<char, 16> text{};
  const std::vector<Case> cases = {
      {"flush of a unit whose file is full", [] { (void)flush(U); }},
      {"close of a unit whose file is full", [] { close(U); }},
      {"internal write with a format not yet parsed",
       [&text] { (void)write_internal(text, "(1X,'NO MEMORY FOR THIS FORMAT',I3)", {{1}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The line waits in the unit's buffer: the full file fails at the flush.
    open(U, "/dev/full", Form::Formatted, true);
    write_list(U, {"RESULT LINE"});
    ASSERT_FALSE(take_write_error().has_value());
    {
      const testing::NoMemory none;
      c.fail();
    }
    const auto lost = take_write_error();
    EXPECT_EQ(lost ? std::string(lost->what()) : "no error", "a write failed with no memory left to say which");
    close(U);
    (void)take_write_error();
  }
}

}  // namespace
}  // namespace klova::seqio
