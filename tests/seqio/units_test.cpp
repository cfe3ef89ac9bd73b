// Numbered units: opening with status "UNKNOWN", cutting at the first write,
// buffering, write statements and their errors, and many threads on one unit.
#include <omp.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "seqio/seqio.hpp"
#include "seqio_fixture.hpp"

namespace klova::seqio {
namespace {

using testing::SeqioTest;
using Units = SeqioTest;

constexpr int U = 21;  // any unit; 21 is the progress file's

TEST_F(Units, OpenKeepsAnExistingFileUntilTheFirstWriteThenCutsItThere) {
  // A report from an earlier run, longer than the new one: after the new run
  // nothing of the old lines may remain past the new end.
  spit("res.out", "OLD LINE 1\nOLD LINE 2\nOLD LINE 3\n");
  open(U, path("res.out"));
  EXPECT_EQ(slurp("res.out"), "OLD LINE 1\nOLD LINE 2\nOLD LINE 3\n") << "opening alone must not cut";
  write_list(U, {"NEW"});
  flush(U);
  EXPECT_EQ(slurp("res.out"), " NEW\n");
  write_list(U, {"SECOND"});
  close(U);
  EXPECT_EQ(slurp("res.out"), " NEW\n SECOND\n");
}

TEST_F(Units, OpenCreatesAMissingFileEmpty) {
  ASSERT_FALSE(exists("stop.flag"));
  open(22, path("stop.flag"));
  EXPECT_TRUE(exists("stop.flag"));
  EXPECT_TRUE(at_eof(22));
  close(22);
  EXPECT_EQ(slurp("stop.flag"), "");
}

TEST_F(Units, ProgressFileHoldsOnlyTheNewestMessage) {
  // Each message opens the file anew, writes and closes it.
  const auto message = [&](std::initializer_list<Item> text) {
    ASSERT_TRUE(try_open(U, path("prog.txt")));
    ASSERT_TRUE(try_write_list(U, text));
    ASSERT_TRUE(try_write_list(U, {}));
    close(U);
  };
  message({"- ANALYSIS FOR LOAD CASE ", 12, "/", 40, " FINISHED"});
  message({"- ANALYSIS STARTED"});
  EXPECT_EQ(slurp("prog.txt"), " - ANALYSIS STARTED\n \n");
}

TEST_F(Units, FileNamesLoseTrailingBlanks) {
  // Names come from fixed-length texts of 256 characters.
  const std::string padded = path("echo.out") + std::string(40, ' ');
  open(32, padded);
  EXPECT_EQ(name_of(32), path("echo.out"));
  EXPECT_TRUE(exists("echo.out"));
}

TEST_F(Units, RewindThenWriteCutsTheFileAtTheStart) {
  open(U, path("scr.txt"));
  write_list(U, {"A"});
  write_list(U, {"B"});
  write_list(U, {"C"});
  rewind(U);
  EXPECT_EQ(read_text(U, 2), " A") << "rewind positions at the start for reading";
  rewind(U);
  write_list(U, {"X"});
  close(U);
  EXPECT_EQ(slurp("scr.txt"), " X\n");
}

TEST_F(Units, WriteAfterReadingCutsAfterTheLinesRead) {
  spit("scr.txt", "one\ntwo\nthree\n");
  open(U, path("scr.txt"));
  EXPECT_EQ(read_text(U, 3), "one");
  write_raw(U, "TWO\n");
  close(U);
  EXPECT_EQ(slurp("scr.txt"), "one\nTWO\n");
}

TEST_F(Units, ClosingAUnitThatIsNotOpenDoesNothing) {
  close(57);
  close(57);
  close(MAXUNIT + 1);
  close(-1);
  close_all();
  EXPECT_FALSE(take_write_error());
  EXPECT_FALSE(is_open(57));
  EXPECT_EQ(name_of(57), "");
}

TEST_F(Units, AFileReopenedForReadingHoldsWhatTheLastWriterLeft) {
  open(30, path("sum.scr"));
  write_list(30, {"FIRST"});
  write_raw(30, "SECOND LINE\n");
  close(30);
  open(18, path("sum.scr"));
  EXPECT_EQ(read_text(18, 12), " FIRST      ");
  EXPECT_EQ(read_text(18, 12), "SECOND LINE ");
  EXPECT_TRUE(at_eof(18));
}

TEST_F(Units, AtEofBeforeAndAfterTheLastLine) {
  // The last line lacks its line end: it is still a line.
  spit("in.dat", "a\nb");
  open(15, path("in.dat"));
  EXPECT_FALSE(at_eof(15));
  EXPECT_EQ(read_text(15, 1), "a");
  EXPECT_FALSE(at_eof(15));
  EXPECT_EQ(read_text(15, 1), "b");
  EXPECT_TRUE(at_eof(15));
  EXPECT_FALSE(at_eof(16)) << "a unit that is not open is not at its end";
}

TEST_F(Units, OpenFailuresThrowWithTheFileNameAndTryOpenReturnsFalse) {
  const std::string missing_dir = path("no-such-dir/res.out");
  try {
    open(16, missing_dir);
    FAIL() << "expected IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.file(), missing_dir);
    EXPECT_NE(std::string(e.what()).find("cannot be opened or created"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(is_open(16));
  EXPECT_FALSE(try_open(16, missing_dir));
  EXPECT_FALSE(try_open(16, dir_.string())) << "a directory is not a file";
  EXPECT_FALSE(try_open(MAXUNIT + 1, path("x")));
  EXPECT_THROW(open(-1, path("x")), IoError);
  EXPECT_THROW(open(16, "   "), IoError);
  EXPECT_FALSE(take_write_error()) << "open failures are thrown, not recorded";
}

TEST_F(Units, AReadOnlyFileCanBeReadButNotWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  spit("in.dat", "1 2\n");
  std::filesystem::permissions(path("in.dat"), std::filesystem::perms::owner_read);
  open(15, path("in.dat"));
  int a = 0, b = 0;
  read_list(15, {a, b});
  EXPECT_EQ(a + b, 3);
  write_list(15, {"X"});
  EXPECT_TRUE(take_write_error());
  EXPECT_EQ(slurp("in.dat"), "1 2\n");
}

// ------------------------------------------------------------ buffering

TEST_F(Units, DefaultUnitShowsItsLinesAtFlush) {
  // The front end follows the runtime log: the run flushes it where the log
  // must be current, and a flush hands over every line written so far.
  open(10, path("run.log"));
  write_list(10, {"LINE 1"});
  flush(10);
  EXPECT_EQ(slurp("run.log"), " LINE 1\n");
  write_raw(10, "OPEN ");
  write_raw(10, "NOW CLOSED\n");
  close(10);
  EXPECT_EQ(slurp("run.log"), " LINE 1\nOPEN NOW CLOSED\n");
}

TEST_F(Units, BufferedUnitWritesAtFlushAndClose) {
  open(16, path("res.out"), Form::Formatted, true);
  write_list(16, {"LINE 1"});
  EXPECT_EQ(slurp("res.out"), "");
  flush(16);
  EXPECT_EQ(slurp("res.out"), " LINE 1\n");
  write_list(16, {"LINE 2"});
  close(16);
  EXPECT_EQ(slurp("res.out"), " LINE 1\n LINE 2\n");
}

TEST_F(Units, BufferedUnitKeepsLargeReportsWhole) {
  // Far more than one buffer block: every line arrives, in order.
  open(16, path("res.out"), Form::Formatted, true);
  const int n = 20000;
  for (int i = 1; i <= n; ++i) write_list(16, {"ROW", i});
  close(16);
  open(16, path("res.out"));
  for (int i = 1; i <= n; ++i) {
    std::string tag;
    int k = 0;
    read_list(16, {tag, k});
    ASSERT_EQ(k, i);
  }
  EXPECT_TRUE(at_eof(16));
}

// ------------------------------------------------------------ write statements

TEST_F(Units, FreeFormatRecordLayout) {
  // One blank, then: an integer in 12 columns, a real as 1PE24.15E3 (one
  // digit before the point, 15 after, three exponent digits), a text as it
  // stands. Expected lines written by hand from that layout.
  struct Case {
    const char* why;
    std::vector<Item> items;
    const char* line;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"empty record", {}, " "},
      {"text", {"- ANALYSIS STARTED"}, " - ANALYSIS STARTED"},
      {"unknown-code line", {"    ", 123, ", UNKNOWN CODE"}, "              123, UNKNOWN CODE"},
      {"negative integer", {-45}, "          -45"},
      {"integer too wide", {1234567890123LL}, " ************"},
      {"one", {1.0}, "   1.000000000000000E+000"},
      {"zero", {0.0}, "   0.000000000000000E+000"},
      {"negative, small", {-2.5e-10}, "  -2.500000000000000E-010"},
      {"three-digit exponent", {1.0e300}, "   1.000000000000000E+300"},
      {"rounding at the 16th digit", {0.12345678901234567}, "   1.234567890123457E-001"},
      {"two reals", {12.5, -0.125}, "   1.250000000000000E+001 -1.250000000000000E-001"},
      {"NaN", {nan}, "                      NaN"},
      {"mixed", {"PILE", 3, 2.0}, " PILE           3  2.000000000000000E+000"},
  };
  open(U, path("list.txt"));
  std::string expected;
  for (const Case& c : cases) {
    write_list(U, std::span<const Item>(c.items));
    expected += c.line;
    expected += '\n';
  }
  close(U);
  EXPECT_EQ(slurp("list.txt"), expected);
}

TEST_F(Units, FreeFormatRecordsReadBackAsWritten) {
  // Two routes: what write_list prints, read_list reads back to the same
  // values (values of at most 16 significant digits).
  const std::vector<double> reals = {0.1, -2.5e-10, 6.02214076e23, 1.0e300, -7.0, 0.0, 5e-320};
  open(U, path("round.txt"));
  for (double v : reals) write_list(U, {17, v, " NAME"});  // texts carry their own blank
  rewind(U);
  for (double v : reals) {
    int i = 0;
    double d = 1.0;
    std::string s;
    read_list(U, {i, d, s});
    EXPECT_EQ(i, 17);
    EXPECT_EQ(d, v);
    EXPECT_EQ(s, "NAME");
  }
}

TEST_F(Units, WriteStatementUsesItsFormat) {
  open(10, path("run.log"));
  write(10, "(5X,'READING ',A8)", {"SECTION1"});
  write(10, "(I3,'/',I3)", {1, 40});
  close(10);
  EXPECT_EQ(slurp("run.log"), "     READING SECTION1\n  1/ 40\n");
}

// A capture takes the thread's text writes on its units (open lines
// included) and leaves the files and other units alone; an inner capture
// replaces the outer until it ends; other threads write through.
TEST_F(Units, CaptureTakesTheThreadsWritesOnItsUnits) {
  open(10, path("a.out"));
  open(11, path("b.out"));
  const int units[] = {10, 12};
  std::string texts[2], inner[1];
  {
    const Capture capture(units, texts);
    write(10, "('A',I2,\\)", {1});
    write(10, "('|')");
    write_list(12, {7});  // unit 12 is not open: captured all the same
    write(11, "('B')");   // not captured
    {
      const int only[] = {10};
      const Capture nested(only, inner);
      write(10, "('IN')");
      write(12, "('LOST')");  // not in the inner capture: to unit 12, which is not open
    }
    write_raw(10, "A2\n");
#pragma omp parallel num_threads(2)
    if (omp_get_thread_num() == 1) write(11, "('C')");
  }
  EXPECT_EQ(texts[0], "A 1|\nA2\n");
  EXPECT_EQ(texts[1], "            7\n");
  EXPECT_EQ(inner[0], "IN\n");
  EXPECT_TRUE(take_write_error()) << "the write on unit 12 outside any capture of it";
  write(10, "('AFTER')");
  close(10);
  close(11);
  EXPECT_EQ(slurp("a.out"), "AFTER\n");
  EXPECT_EQ(slurp("b.out"), "B\nC\n");
}

TEST_F(Units, WriteToAUnitNotOpenIsRecordedNotThrown) {
  write_list(44, {1});  // noexcept: a throw would end the test program
  const auto e = take_write_error();
  ASSERT_TRUE(e);
  EXPECT_NE(std::string(e->what()).find("unit 44"), std::string::npos) << e->what();
  EXPECT_FALSE(take_write_error()) << "taking the error clears it";

  write(45, "(I5)", {1});
  write_raw(46, "x\n");
  const auto first = take_write_error();
  ASSERT_TRUE(first);
  EXPECT_NE(std::string(first->what()).find("unit 45"), std::string::npos) << "the first error is kept";
  EXPECT_FALSE(take_write_error());

  write_list(MAXUNIT + 1, {1});
  EXPECT_TRUE(take_write_error());
  EXPECT_FALSE(try_write_list(44, {1}));
  EXPECT_FALSE(take_write_error()) << "try_write_list reports by its result only";
}

TEST_F(Units, WriteWithABadFormatIsRecordedWithTheFileAndWritesNothing) {
  open(16, path("res.out"));
  write(16, "(I5,Q3)", {1});
  write(16, "(I5)", {"TEXT"});  // an item of the wrong kind
  close(16);
  const auto e = take_write_error();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->file(), path("res.out"));
  EXPECT_EQ(slurp("res.out"), "");
}

TEST_F(Units, WriteErrorsKeepTheFirst) {
  record_write_error(IoError("a.out", 0, 0, "x", "1"));
  record_write_error(IoError("b.out", 0, 0, "y", "2"));
  const auto e = take_write_error();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->file(), "a.out");
  EXPECT_FALSE(take_write_error());
}

// ------------------------------------------------------------ threads

// Eight threads write many whole lines to one unit at once; every line must
// arrive whole, each exactly once, each thread's lines in its own order.
class UnitThreads : public SeqioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnitThreads, EveryLineIntact) {
  const bool buffered = GetParam();
  constexpr int kThreads = 8;
  constexpr int kLines = 3000;
  open(16, path("res.out"), Form::Formatted, buffered);
#pragma omp parallel num_threads(kThreads)
  {
    const int t = omp_get_thread_num();
    for (int i = 0; i < kLines; ++i) {
      // A two-line statement and a free-format record: the pairs must stay
      // together too.
      if (i % 2 == 0) {
        write(16, "('T',I2,' L',I6,' A'/'T',I2,' L',I6,' B')", {t, i, t, i});
      } else {
        write_list(16, {"T", t, "L", i, "C"});
      }
    }
  }
  close(16);
  ASSERT_FALSE(take_write_error());

  open(16, path("res.out"));
  std::vector<int> next(kThreads, 0);
  int lines = 0;
  while (!at_eof(16)) {
    const std::string s = read_text(16, 60);
    ++lines;
    int t = -1, i = -1;
    char tag = 0;
    if (s[0] == 'T') {
      ASSERT_EQ(std::sscanf(s.c_str(), "T%d L%d %c", &t, &i, &tag), 3) << s;
      ASSERT_EQ(tag, 'A') << s;
      ASSERT_TRUE(t >= 0 && t < kThreads) << s;
      ASSERT_EQ(i, next[t]) << s;
      const std::string b = read_text(16, 60);
      ++lines;
      int t2 = -1, i2 = -1;
      ASSERT_EQ(std::sscanf(b.c_str(), "T%d L%d %c", &t2, &i2, &tag), 3) << b;
      ASSERT_EQ(tag, 'B') << b;
      ASSERT_EQ(t2, t);
      ASSERT_EQ(i2, i);
    } else {
      ASSERT_EQ(std::sscanf(s.c_str(), " T %d L %d C", &t, &i), 2) << s;
      ASSERT_TRUE(t >= 0 && t < kThreads) << s;
      ASSERT_EQ(i, next[t]) << s;
    }
    ++next[t];
  }
  EXPECT_EQ(lines, kThreads * kLines * 3 / 2);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines) << "thread " << t;
}

INSTANTIATE_TEST_SUITE_P(DefaultAndBuffered, UnitThreads, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Buffered" : "Default"; });

}  // namespace
}  // namespace klova::seqio
