// Free-format (list-directed) reads and whole-line text reads.
#include <cstdlib>
#include <string>
#include <vector>

#include "seqio/seqio.hpp"
#include "seqio_fixture.hpp"

namespace klova::seqio {
namespace {

using testing::SeqioTest;
using ListRead = SeqioTest;

// Writes small input files, opens them on a unit and reads them back with read_list, read_text or
// read_line. The tables state the values stored, the number of items taken and the line where the
// next read begins; for refused input they state the pieces of the IoError. Vars owns the
// variables of one list read together with the ReadItems that refer to them, so the tests look at
// the variables after the call. The loops reuse one unit and one file name, which is why each pass
// closes the unit before the next writes and opens the file again.
constexpr int IN = 15;
// The old values do not occur in the inputs of the group tests, so an untouched variable cannot be
// mistaken for one that was read or set to zero.
constexpr int kOldInt = -7;
constexpr double kOldReal = -7.5;
const char* const kOldText = "old";

// The variables of one read, made from a kinds string: i = integer, r = real,
// t = text. Each starts at its "old" value, so a null or an item cut off by a
// slash shows as old.
struct Vars {
  // Builds one item per letter, with slot k of the matching vector as its target. The items refer
  // to elements of this object's vectors, so a copied Vars would still read into the first one.
  explicit Vars(const std::string& kinds) : kinds(kinds) {
    // The vectors get their full size before an item is made, because growing them later would
    // move the elements the items refer to.
    ints.assign(kinds.size(), kOldInt);
    reals.assign(kinds.size(), kOldReal);
    texts.assign(kinds.size(), kOldText);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (kinds[k] == 'i') items.emplace_back(ints[k]);
      if (kinds[k] == 'r') items.emplace_back(reals[k]);
      if (kinds[k] == 't') items.emplace_back(texts[k]);
    }
  }
  // "1|2.5|abc": integers as %d, reals by value, texts as they are.
  std::vector<std::string> expected_mismatches(const std::string& expect) const {
    // Collects one message per wrong value and returns an empty list when everything matches, so a
    // failing case shows all its wrong items at once.
    std::vector<std::string> bad;
    std::vector<std::string> want;
    std::size_t at = 0;
    // Splits at the bars and keeps empty pieces: "1|-7|3" gives "1", "-7" and "3", and "|3" gives
    // an empty text and "3". For the last piece bar is npos, and substr cuts the oversized length
    // at the end of the string.
    for (;;) {
      const std::size_t bar = expect.find('|', at);
      want.push_back(expect.substr(at, bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
    // A row whose expected values do not match its kinds in number is a mistake in the table. It
    // is reported before want[k] could run past the end.
    if (want.size() != kinds.size()) return {"case has " + std::to_string(want.size()) + " expected values"};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const std::string& w = want[k];
      if (kinds[k] == 'i' && std::to_string(ints[k]) != w)
        bad.push_back("item " + std::to_string(k + 1) + " = " + std::to_string(ints[k]));
      // Exact equality is intended: the reader must arrive at the same double as strtod, even when
      // the input spells it differently, such as 2.5E-3 for 0.0025.
      if (kinds[k] == 'r' && reals[k] != std::strtod(w.c_str(), nullptr))
        bad.push_back("item " + std::to_string(k + 1) + " = " + std::to_string(reals[k]));
      if (kinds[k] == 't' && texts[k] != w)
        bad.push_back("item " + std::to_string(k + 1) + " = '" + texts[k] + "'");
    }
    return bad;
  }

  std::string kinds;
  std::vector<int> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
  // The order must follow the letters of kinds, as the reader fills the items from first to last.
  std::vector<ReadItem> items;
};

struct Case {
  const char* why;
  const char* input;   // file contents
  const char* kinds;   // the items of the read
  const char* expect;  // values after the read
  // Nulls count as taken and items cut off by a slash do not: "1,,/" for three items gives 2, and
  // a slash in front gives 0.
  std::size_t taken;   // result of read_list
  const char* next;    // the line the next read_text gets (16 columns, trimmed)
};

// A comma with its surrounding blanks, or with the line end after it, is one separator; a null
// needs a second comma. So "1,", line end, "2,3" gives 1, 2, 3, but when the second line is ",3"
// the middle item keeps its old value. "2*" without a value stands for two nulls, so "2* 9" leaves
// two items alone and stores 9 in the third.
TEST_F(ListRead, Groups) {
  const std::vector<Case> cases = {
      {"blanks", "1 2 3\nNEXT\n", "iii", "1|2|3", 3, "NEXT"},
      {"commas", "1,2,3\nNEXT\n", "iii", "1|2|3", 3, "NEXT"},
      {"blanks around commas are one separator", "  1 ,  2 ,3  \nNEXT\n", "iii", "1|2|3", 3, "NEXT"},
      {"tabs are blanks", "1\t2\nNEXT\n", "ii", "1|2", 2, "NEXT"},
      {"signs", "-5 +6\nNEXT\n", "ii", "-5|6", 2, "NEXT"},
      {"group over three lines", "1\n2\n3 4\nNEXT\n", "iiii", "1|2|3|4", 4, "NEXT"},
      {"blank lines inside a group", "1\n\n   \n2\nNEXT\n", "ii", "1|2", 2, "NEXT"},
      {"rest of the last line skipped", "1 2 3 4 5\nNEXT\n", "ii", "1|2", 2, "NEXT"},
      {"rest skipped even when not numbers", "1 2 remarks, here / x\nNEXT\n", "ii", "1|2", 2, "NEXT"},
      {"slash ends the group", "1 /\nNEXT\n", "iii", "1|-7|-7", 1, "NEXT"},
      {"slash right after a value", "1,2/ 9\nNEXT\n", "iii", "1|2|-7", 2, "NEXT"},
      {"slash first", "/ 5 6\nNEXT\n", "ii", "-7|-7", 0, "NEXT"},
      {"slash on a later line", "1\n2 / 3\nNEXT\n", "iii", "1|2|-7", 2, "NEXT"},
      {"null between commas", "1,,3\nNEXT\n", "iii", "1|-7|3", 3, "NEXT"},
      {"null with blanks between commas", "1, ,3\nNEXT\n", "iii", "1|-7|3", 3, "NEXT"},
      {"leading comma is a null", ",2,3\nNEXT\n", "iii", "-7|2|3", 3, "NEXT"},
      {"comma before a line end is one separator", "1,\n2,3\nNEXT\n", "iii", "1|2|3", 3, "NEXT"},
      {"comma at line end then comma", "1,\n,3\nNEXT\n", "iii", "1|-7|3", 3, "NEXT"},
      {"nulls then slash", "1,,/\nNEXT\n", "iii", "1|-7|-7", 2, "NEXT"},
      {"repeat", "3*7\nNEXT\n", "iii", "7|7|7", 3, "NEXT"},
      {"repeat of reals among values", "2*1.5 2.5\nNEXT\n", "rrr", "1.5|1.5|2.5", 3, "NEXT"},
      {"repeated nulls", "2* 9\nNEXT\n", "iii", "-7|-7|9", 3, "NEXT"},
      {"repeated nulls then comma", "2*,5\nNEXT\n", "iii", "-7|-7|5", 3, "NEXT"},
      {"repeat beyond the items", "3*4 8\nNEXT\n", "ii", "4|4", 2, "NEXT"},
      {"repeat of a quoted text", "2*'x y'\nNEXT\n", "tt", "x y|x y", 2, "NEXT"},
      {"reals in every form", "1 2. .5 -3.25 1e3 1.5D2 2.5d-1 +4E+2\nNEXT\n", "rrrrrrrr",
       "1|2|0.5|-3.25|1000|150|0.25|400", 8, "NEXT"},
      {"real below the smallest double", "1e-400\nNEXT\n", "r", "0", 1, "NEXT"},
      {"three-digit exponents as the formatted writes print them", "1.5+100 -2.25-102 3.0E+100\nNEXT\n",
       "rrr", "1.5e+100|-2.25e-102|3e+100", 3, "NEXT"},
      {"unquoted text ends at a blank", "abc def\nNEXT\n", "t", "abc", 1, "NEXT"},
      {"unquoted text ends at a comma", "ab,cd\nNEXT\n", "tt", "ab|cd", 2, "NEXT"},
      {"unquoted text ends at a slash", "ab/cd x\nNEXT\n", "tt", "ab|old", 1, "NEXT"},
      {"quoted text keeps blanks, commas, slashes", "'a b, c/d' 5\nNEXT\n", "ti", "a b, c/d|5", 2, "NEXT"},
      {"double quotes", "\"it's\"\nNEXT\n", "t", "it's", 1, "NEXT"},
      {"doubled apostrophe", "'it''s'\nNEXT\n", "t", "it's", 1, "NEXT"},
      {"doubled double quote", "\"say \"\"hi\"\"\"\nNEXT\n", "t", "say \"hi\"", 1, "NEXT"},
      {"empty quoted text", "'' 3\nNEXT\n", "ti", "|3", 2, "NEXT"},
      {"a number is a text too", "123 4\nNEXT\n", "ti", "123|4", 2, "NEXT"},
      {"mixed row", "PILE1, 3, 2.5E-3\nNEXT\n", "tir", "PILE1|3|0.0025", 3, "NEXT"},
      {"CR LF line ends", "1 2\r\n3\r\nNEXT\r\n", "iii", "1|2|3", 3, "NEXT"},
      {"text at a CR LF line end", "abc\r\nNEXT\r\n", "t", "abc", 1, "NEXT"},
      {"quoted text at a CR LF line end", "'a b'\r\nNEXT\r\n", "t", "a b", 1, "NEXT"},
      {"integer at a CR LF line end", "12\r\nNEXT\r\n", "i", "12", 1, "NEXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    spit("in.dat", c.input);
    open(IN, path("in.dat"));
    // New variables for each case put the old values back.
    Vars v(c.kinds);
    EXPECT_EQ(read_list(IN, std::span<const ReadItem>(v.items)), c.taken);
    EXPECT_EQ(v.expected_mismatches(c.expect), std::vector<std::string>{});
    // The line after the group shows that the read used up its last line whole, including values
    // and remarks it did not need. The padding to 16 columns is then trimmed for the comparison.
    std::string next = read_text(IN, 16);
    while (!next.empty() && next.back() == ' ') next.pop_back();
    EXPECT_EQ(next, c.next) << "each read starts on a new line";
    close(IN);
  }
}

// The values left on a group's last line after its items are counted (the
// reader warns about them): blank- or comma-separated, "r*v" as r values, a
// quoted text as one; nulls are not values, and nothing after a slash counts.
TEST_F(ListRead, ValuesLeftOnTheLastLineAreCounted) {
  struct Count {
    const char* why;
    const char* input;
    const char* kinds;
    // In "1.5 2,0" the two reals take 1.5 and 2, and the 0 behind the comma is the one value left.
    std::size_t ignored;
  };
  // Only the line on which the last item was found matters: for "1", line end, "2 3 4" and three
  // items, the 4 is left. When a slash ends the group early, as in "1 / 2 3", the count is 0.
  const std::vector<Count> cases = {
      {"none", "1 2\n", "ii", 0},
      {"trailing blanks and a comma", "1 2 ,  \n", "ii", 0},
      {"a decimal comma", "1.5 2,0\n", "rr", 1},
      {"three more", "1 2 3 4 5\n", "ii", 3},
      {"comma separated", "1,2,3,4\n", "ii", 2},
      {"a repeat counts its copies", "1 2 3*0\n", "ii", 3},
      {"repeated nulls are not values", "1 2 3*\n", "ii", 0},
      {"nulls between commas are not values", "1 2,,,\n", "ii", 0},
      {"a quoted text with blanks is one", "1 'a b c'\n", "i", 1},
      {"a remark after a slash", "1 2 / dead load, 2 kips\n", "ii", 0},
      {"values before a slash", "1 2 3 / remark\n", "ii", 1},
      {"a group over two lines counts its last line", "1\n2 3 4\n", "iii", 1},
      {"a group cut short by a slash", "1 / 2 3\n", "iii", 0},
      {"CR LF line end", "1 2\r\n", "ii", 0},
  };
  for (const Count& c : cases) {
    SCOPED_TRACE(c.why);
    spit("in.dat", c.input);
    open(IN, path("in.dat"));
    Vars v(c.kinds);
    // No case expects 99, so a count of 0 must have been stored by the reader.
    std::size_t ignored = 99;
    read_list(IN, std::span<const ReadItem>(v.items), ignored);
    EXPECT_EQ(ignored, c.ignored);
    close(IN);
  }
}

TEST_F(ListRead, TextKeepsAtMostItsLength) {
  // The first text is longer than the default limit of 80, the second longer than the 4 given for
  // it. What is cut off is dropped and does not run into the next item.
  spit("in.dat", std::string(100, 'A') + " 'ABCDEFG'\n");
  open(IN, path("in.dat"));
  std::string name, shape;
  read_list(IN, {ReadItem(name), ReadItem(shape, 4)});
  EXPECT_EQ(name, std::string(80, 'A'));
  EXPECT_EQ(shape, "ABCD");
}

// An empty item list still consumes a line, which lets a caller step over a line without reading
// it.
TEST_F(ListRead, ReadOfNoItemsSkipsOneLine) {
  spit("in.dat", "skipped 1 2\nKEPT\n");
  open(IN, path("in.dat"));
  EXPECT_EQ(read_list(IN, std::span<const ReadItem>{}), 0u);
  EXPECT_EQ(read_text(IN, 4), "KEPT");
}

// The number is that of the line the next read will take, counted from 1. The title moves it to 2,
// the three-item group to 4, and the last line to 5, one past the end of the file. A unit that is
// not open gives 0.
TEST_F(ListRead, CurrentLineFollowsTheGroups) {
  spit("in.dat", "TITLE\n1\n2 3 extra\n4\n");
  open(IN, path("in.dat"));
  EXPECT_EQ(current_line(IN), 1);
  read_text(IN, 80);
  int a = 0, b = 0, c = 0;
  read_list(IN, {a, b, c});
  EXPECT_EQ(current_line(IN), 4) << "the group took lines 2 and 3";
  read_list(IN, {a});
  EXPECT_EQ(a, 4);
  EXPECT_EQ(current_line(IN), 5);
  EXPECT_EQ(current_line(IN + 1), 0) << "not open";
}

// ------------------------------------------------------------ refused items

struct Bad {
  const char* why;
  const char* input;
  const char* kinds;
  // At the end of the file this is the last line that was read: 3 after a value and two blank
  // lines, 0 for an empty file.
  long line;
  // Counted from 1; 0 means that there is no column to point at, as at the end of the file.
  long col;
  int item;
  const char* expected;
  const char* found;
};

// The column points at the piece that is wrong. For "2*1.5" it is 3, behind the repeat count, and
// found holds just 1.5; for a letter glued to a closing quote it is the letter's column, 5, while
// found shows the text from its opening quote.
TEST_F(ListRead, RefusedItemsNameLineColumnItemAndText) {
  // The rows keep bare pointers into this string, so it has to outlive the table.
  const std::string eof(END_OF_FILE);
  const std::vector<Bad> cases = {
      {"integer given as a real", "1 2.5\n", "ii", 1, 3, 2, "an integer", "2.5"},
      {"integer given with an exponent, second line", "1\n  1e3\n", "ii", 2, 3, 2, "an integer", "1e3"},
      {"repeated real for an integer", "2*1.5\n", "ii", 1, 3, 1, "an integer", "1.5"},
      {"word for an integer", "abc\n", "i", 1, 1, 1, "an integer", "abc"},
      {"quoted number for an integer", "'5'\n", "i", 1, 1, 1, "an integer", "'5'"},
      {"integer beyond 32 bits", "99999999999\n", "i", 1, 1, 1, "an integer in -2147483648..2147483647",
       "99999999999"},
      {"two points", "1.5.2\n", "r", 1, 1, 1, "a real number", "1.5.2"},
      {"exponent without digits", "1e\n", "r", 1, 1, 1, "a real number", "1e"},
      {"sign of an exponent without digits", "1.5+\n", "r", 1, 1, 1, "a real number", "1.5+"},
      {"exponent alone", "e5\n", "r", 1, 1, 1, "a real number", "e5"},
      {"point alone", "1 .\n", "rr", 1, 3, 2, "a real number", "."},
      {"sign alone", "-\n", "r", 1, 1, 1, "a real number", "-"},
      {"infinity is no input", "inf\n", "r", 1, 1, 1, "a real number", "inf"},
      {"real beyond the doubles", "1e999\n", "r", 1, 1, 1, "a real number of magnitude below 1.7E+308",
       "1e999"},
      {"repeat count zero", "0*5\n", "i", 1, 1, 1, "a repeat count of at least 1", "0*"},
      {"unclosed quote", "x 'abc\n", "tt", 1, 3, 2, "a closing ' on the same line", "'abc"},
      {"text glued to a closing quote", "'ab'c\n", "t", 1, 5, 1,
       "a blank, comma or slash after the quoted text", "'ab'c"},
      {"end of file inside a group", "1 2\n", "iii", 1, 0, 3, "an integer", eof.c_str()},
      {"end of file after blank lines", "1.5\n\n\n", "rr", 3, 0, 2, "a real number", eof.c_str()},
      {"empty file", "", "i", 0, 0, 1, "an integer", eof.c_str()},
      {"end of file before a text", "", "t", 0, 0, 1, "a text", eof.c_str()},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.why);
    spit("in.dat", c.input);
    open(IN, path("in.dat"));
    Vars v(c.kinds);
    try {
      read_list(IN, std::span<const ReadItem>(v.items));
      // Reached only if the read returned. The failure is non-fatal, so the unit is still closed
      // and the other rows still run.
      ADD_FAILURE() << "expected IoError";
    } catch (const IoError& e) {
      EXPECT_EQ(e.file(), path("in.dat"));
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.col(), c.col);
      EXPECT_EQ(e.item(), c.item);
      EXPECT_EQ(e.expected(), c.expected);
      EXPECT_EQ(e.found(), c.found);
    }
    // A refused read leaves the unit open, so it is closed here before the next row uses it.
    close(IN);
  }
}

TEST_F(ListRead, MessagesReadNaturally) {
  spit("in.dat", "4\n1 1e3\n");
  open(IN, path("in.dat"));
  int n = 0, a = 0, b = 0;
  read_list(IN, {n});
  try {
    read_list(IN, {a, b});
    FAIL();
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), (path("in.dat") + ", line 2, col 3: expected an integer, found '1e3'").c_str());
  }
  try {
    // The refused line counts as used up. This read therefore finds the end of the file instead of
    // meeting 1e3 again.
    read_list(IN, {a});
    FAIL();
  } catch (IoError& e) {
    // The context goes between the position and the expectation. The error is caught by non-const
    // reference because set_context changes it.
    e.set_context("NLCASE");
    EXPECT_STREQ(
        e.what(),
        (path("in.dat") + ", line 2: NLCASE: expected an integer, found the end of the file").c_str());
  }
}

TEST_F(ListRead, StopFlagValues) {
  // The stop check reads one integer; anything that is not one leaves the
  // stop value at 0 (the caller catches the error).
  struct Flag {
    const char* contents;
    int value;
  };
  // The row "2" has no line end and must still be read as a value. The empty and the blank file
  // end before an integer is found, and the word is refused as one.
  for (const Flag& f :
       std::vector<Flag>{{"1\n", 1}, {"2", 2}, {"0\n", 0}, {"", 0}, {"   \n", 0}, {"stop\n", 0}}) {
    SCOPED_TRACE(f.contents);
    spit("stop.flag", f.contents);
    int stop = 0;
    ASSERT_TRUE(try_open(22, path("stop.flag")));
    try {
      read_list(22, {stop});
    } catch (const IoError&) {
      // Sets the value afresh, so the result does not depend on what the failed read did to the
      // variable.
      stop = 0;
    }
    close(22);
    EXPECT_EQ(stop, f.value);
    EXPECT_EQ(slurp("stop.flag"), f.contents) << "the engine never writes the flag file";
  }
}

// Covers three ways a unit can be unusable for text reads: not open, a number above MAXUNIT, and
// opened as unformatted.
TEST_F(ListRead, ReadingAUnitNotOpenOrUnformattedThrows) {
  int a = 0;
  EXPECT_THROW(read_list(IN, {a}), IoError);
  EXPECT_THROW(read_text(IN, 80), IoError);
  EXPECT_THROW(read_list(MAXUNIT + 1, {a}), IoError);
  open(28, path("curves.bin"), Form::Unformatted);
  EXPECT_THROW(read_list(28, {a}), IoError);
}

// ------------------------------------------------------------ text lines

TEST_F(ListRead, TextLinesArePaddedOrCutToTheirWidth) {
  const std::string long_name(300, 'n');
  // The five lines differ in their ends and lengths: CR LF, empty, shorter than the width, longer
  // than it, and a last one without a line end.
  spit("names.dat", "TITLE\r\n\nshort\n" + long_name + "\nlast-without-line-end");
  open(31, path("names.dat"));
  EXPECT_EQ(read_text(31, 12), "TITLE       ") << "(A12), CR LF read as LF";
  EXPECT_EQ(read_text(31, 4), "    ") << "an empty line is all blanks";
  EXPECT_EQ(read_text(31, 80), "short" + std::string(75, ' ')) << "(A80)";
  EXPECT_EQ(read_text(31, 256), long_name.substr(0, 256)) << "(A256) keeps the first 256";
  // The last line is returned normally; only the read after it meets the end of the file.
  EXPECT_EQ(read_text(31, 21), "last-without-line-end");
  try {
    read_text(31, 80);
    FAIL() << "expected IoError at the end of the file";
  } catch (const IoError& e) {
    EXPECT_EQ(e.found(), END_OF_FILE);
    // The error names the last line read, not the one that would have followed.
    EXPECT_EQ(e.line(), 5);
    EXPECT_NE(std::string(e.what()).find("expected a line of text, found the end of the file"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(ListRead, TextLinesAndGroupsInterleave) {
  // A name line holding commas and slashes is read whole as a text line.
  spit("in.dat", "2 3\nCASE 1, WIND / EAST\n5\n");
  // A list read of the name line would stop at its slash, so it goes through read_text, whose 20
  // columns add one blank to the 19 characters. The group before it must end exactly at its own
  // line for this to work.
  open(IN, path("in.dat"));
  int a = 0, b = 0, c = 0;
  read_list(IN, {a, b});
  EXPECT_EQ(read_text(IN, 20), "CASE 1, WIND / EAST ");
  read_list(IN, {c});
  EXPECT_EQ(a * 100 + b * 10 + c, 235);
}

// Every text read stops at MAXLINE characters without a line end: a file
// that never ends its line (a device, a binary file) is refused with its
// name and line instead of being read into memory without end. A line of
// exactly MAXLINE characters is still a line, with LF or CR LF.
TEST_F(ListRead, LinesAreBoundedByMaxline) {
  // Built from MAXLINE itself, so the cases stay on the boundary if the constant changes.
  const std::string full(MAXLINE, 'x');
  struct Case {
    const char* why;
    std::string bytes;  // the file after a first line "1"
    bool refused;
  };
  const Case cases[] = {
      {"exactly the bound, LF", full + "\n", false},
      {"exactly the bound, CR LF", full + "\r\n", false},
      {"exactly the bound, last line without LF", full, false},
      {"one over, LF", full + "y\n", true},
      {"one over, last line without LF", full + "y", true},
      {"one over, CR without LF", full + "\r", false},  // a lone CR at the end is the CR of CR LF
      {"far over, more lines after", full + full + "\n2\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    spit("in.dat", "1\n" + c.bytes);
    // The same bytes go through read_line, read_text and read_list in turn, with the file opened
    // again for each.
    for (int reader = 0; reader < 3; ++reader) {
      SCOPED_TRACE(reader);
      open(IN, path("in.dat"));
      EXPECT_EQ(read_line(IN), "1");
      try {
        if (reader == 0) {
          // The size equals the bound even for CR LF, so the CR is not part of the returned line.
          EXPECT_EQ(read_line(IN).size(), MAXLINE);
        } else if (reader == 1) {
          EXPECT_EQ(read_text(IN, 4), "xxxx");
        } else {
          // A list read of a text item takes the whole line too.
          std::string t;
          // The item keeps 8 characters, yet the whole line is scanned, so the bound applies here
          // as well.
          read_list(IN, {ReadItem(t, 8)});
        }
        // Reached only when the read returned, which is right just for the rows not marked as
        // refused.
        EXPECT_FALSE(c.refused) << "read a line longer than the bound";
      } catch (const IoError& e) {
        EXPECT_TRUE(c.refused) << e.what();
        EXPECT_EQ(e.file(), path("in.dat"));
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("line too long"), std::string::npos) << e.what();
      }
      close(IN);
    }
  }
}

// A device that never ends its line: refused at the bound, not read on.
TEST_F(ListRead, EndlessDeviceIsRefusedAtTheBound) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  open(IN, "/dev/zero");
  // The device supplies zero bytes without end and no line feed, so only the bound can stop the
  // read. The list read after it must stop in the same way on the unit that is still open.
  EXPECT_THROW(read_text(IN, 80), IoError);
  int v = 0;
  EXPECT_THROW(read_list(IN, {v}), IoError);
}

}  // namespace
}  // namespace klova::seqio
