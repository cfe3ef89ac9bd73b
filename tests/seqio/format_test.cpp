// Tests of the formatted write: every edit descriptor against hand-checked
// fields and against a compiler's reference fields (tests/data), the format
// control (groups, reversion, "/", "\"), internal writes and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "seqio/format_impl.hpp"
#include "seqio/seqio.hpp"

namespace klova::seqio {
namespace {

// Compares what format() returns, as whole strings with their blanks and line ends, against text
// from a data file, from tables in the tests and from the C library's snprintf. The table tests
// share one pattern: a struct holds the format, its items and the expected outcome, and a loop
// runs the rows, so a new case is a new row. A refused format or item shows as a thrown IoError
// whose pieces name the cause. Internal writes return false instead and leave the error for
// take_write_error(), so those tests empty that slot before they start.
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// ------------------------------------------------------------------ reference fields

// tests/data/edit-descriptors.tsv: format, value (full precision, or an integer
// for the I rows), the field between bars. Negative zero, NaN and the
// infinities are written the way that compiler writes them.
TEST(FormatReference, EveryRowOfTheReferenceTable) {
  std::ifstream in(std::string(KLOVA_TESTDATA) + "/edit-descriptors.tsv");
  ASSERT_TRUE(in) << "missing " << KLOVA_TESTDATA << "/edit-descriptors.tsv";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A row such as "(F5.2)", tab, "0.375", tab, "| 0.38|" is cut at two tabs and two bars. The
    // search for the first bar starts after the second tab, so a bar inside the format is not
    // mistaken for it, and the bars keep the blanks of the field visible.
    const auto t1 = line.find('\t');
    const auto t2 = line.find('\t', t1 + 1);
    const auto b1 = line.find('|', t2);
    const auto b2 = line.rfind('|');
    // A row with a missing tab or bar stops the test here, before the positions are used in
    // substr. A single bar gives b1 == b2 and is refused too.
    ASSERT_TRUE(t1 != std::string::npos && t2 != std::string::npos && b1 != std::string::npos && b2 > b1)
        << line;
    const std::string fmt = line.substr(0, t1);
    const std::string value = line.substr(t1 + 1, t2 - t1 - 1);
    const std::string field = line.substr(b1 + 1, b2 - b1 - 1);
    std::string got;
    if (fmt.rfind("(I", 0) == 0) {
      got = format(fmt, {std::strtoll(value.c_str(), nullptr, 10)});
    } else {
      // strtod also reads spellings such as "nan", "inf" and "-0", so those rows need no branch of
      // their own.
      got = format(fmt, {std::strtod(value.c_str(), nullptr)});
    }
    // The table holds the bare field, while format() returns a complete record with its line end.
    EXPECT_EQ(got, field + "\n") << fmt << " of " << value;
    ++rows;
  }
  // Without this count an empty or shortened table would pass, as the loop would simply compare
  // less.
  EXPECT_GT(rows, 1200);  // the whole table was read
}

// ------------------------------------------------------------------ single fields

struct FieldCase {
  const char* fmt;
  // One item is enough here; formats that take several are in the ControlCase table.
  Item item;
  const char* field;  // the record, without its line end
  const char* why;
};

// The rows sit on the boundaries of each rule. With 2P,E12.4 the value 123.456 shows two digits
// before the point and 4-2+1 = 3 after it, so the exponent drops from 3 to 1: 12.346E+01. With
// G10.3 the form is chosen after rounding: 999.6 becomes 1000, which needs four digits, so it
// takes the exponent form, while 99.96 becomes 100 and stays fixed.
TEST(FormatFields, HandCheckedFields) {
  const FieldCase cases[] = {
      // Integers
      {"(I5)", 42, "   42", "right-justified"},
      {"(I0)", -1234, "-1234", "I0: minimal width"},
      {"(I5.3)", 7, "  007", "at least m digits"},
      {"(I4.3)", -7, "-007", "sign before the leading zeros"},
      {"(I3.0)", 0, "   ", "Iw.0 writes zero as blanks"},
      {"(I3)", -100, "***", "sign makes it too wide"},
      {"(I20)", std::numeric_limits<long long>::min(), "-9223372036854775808", "most negative integer"},
      // Texts
      {"(A)", "abc", "abc", "A: the text's own length"},
      {"(A5)", "abc", "  abc", "shorter text right-justified"},
      {"(A2)", "abc", "ab", "longer text cut to its first w"},
      {"(3X,A)", "x", "   x", "blanks before an item"},
      // E and D: the 0.dddd form; the leading zero goes when there is no room
      {"(E12.4)", -123.456, " -0.1235E+03", "sign, zero, four digits"},
      {"(E9.4)", 123.456, ".1235E+03", "no room for the zero"},
      {"(E10.4)", -123.456, "-.1235E+03", "no room for the zero, negative"},
      {"(E8.4)", 123.456, "********", "too narrow even without the zero"},
      {"(D15.8)", 12.5, " 0.12500000D+02", "D exponent letter"},
      {"(E12.4E3)", 1.5e100, " 0.1500E+101", "Ee: three exponent digits with the letter"},
      {"(E12.4E3)", 1e-5, " 0.1000E-004", "Ee pads the exponent with zeros"},
      {"(E10.3E1)", 1e10, "**********", "exponent too long for Ee"},
      {"(E0.3)", -2.5, "-0.250E+01", "minimal width"},
      // Scale factor with E: the digits move, the exponent follows
      {"(2P,E12.4)", 123.456, "  12.346E+01", "two digits before the point, d-k+1 after"},
      {"(-1P,E12.4)", 123.456, "  0.0123E+04", "one zero after the point, d+k digits"},
      {"(6P,E12.4)", 1.0, "************", "k = d+2 is out of range"},
      {"(5P,E12.4)", 1.0, "  10000.E-04", "k = d+1: no digit after the point"},
      {"(1PE10.3)", 0.5, " 5.000E-01", "kP joined to its descriptor"},
      {"(1P2E10.3)", 0.5, " 5.000E-01", "kP joined to a repeated descriptor"},
      // Scale factor with F: the value is multiplied by 10^k
      {"(1P,F8.2)", 2.5, "   25.00", "1P multiplies by ten"},
      {"(-2P,F8.4)", 123.0, "  1.2300", "-2P divides by a hundred"},
      {"(-3P,F6.1)", 12345.0, "  12.3", "rounded left of the value's point"},
      {"(-3P,F6.1)", 60.0, "   0.1", "rounds up to the first kept place"},
      {"(-3P,F6.1)", 40.0, "   0.0", "rounds down to zero"},
      // F: leading zero, minimal width
      {"(F3.2)", 0.5, ".50", "no room for the zero"},
      {"(F4.2)", -0.5, "-.50", "no room for the zero, negative"},
      {"(F1.0)", 0.0, "*", "F w.0 of zero needs its zero"},
      {"(F0.3)", -2.5, "-2.500", "minimal width"},
      {"(F0.1)", 0.25, "0.2", "exact tie rounds to even"},
      {"(F0.1)", 0.35, "0.3", "0.35 is stored below the tie"},
      {"(F6.0)", 1e300, "******", "huge value, no digits produced"},
      {"(F45.30)", 0.1, "             0.100000000000000005551115123126", "exact decimal value of the double"},
      {"(F40.29)", 0x1p-30, "         0.00000000093132257461547851562",
       "exact tie after an even digit: down"},
      {"(F5.2)", 0.375, " 0.38", "exact tie after an odd digit: up"},
      {"(F12.4)", 4.9e-324, "      0.0000", "smallest subnormal"},
      // G: the form follows the value rounded to d digits
      {"(G10.3)", 999.6, " 0.100E+04", "rounds up to 10^d: exponent form"},
      {"(G10.3)", 99.96, "  100.    ", "rounds up to a decade inside the range"},
      {"(G10.3)", 0.09996, " 0.100    ", "rounds up to 0.1: fixed form"},
      {"(G10.3)", 0.09994, " 0.999E-01", "stays below 0.1: exponent form"},
      {"(G12.4E3)", 1.5, "  1.500     ", "Ee: e+2 trailing blanks"},
      {"(G12.4E3)", 1.5e-20, " 0.1500E-019", "Ee exponent form"},
      {"(G8.4)", 1.0, "********", "the fixed form does not fit its w-4"},
      {"(G6.2)", 42, "    42", "an integer item takes Iw"},
      {"(G6.2)", "ab", "    ab", "a text item takes Aw"},
      // NaN and infinities
      {"(F2.1)", NaN, "**", "NaN needs three columns"},
      {"(E3.1)", -INF, "***", "-Inf needs four columns"},
      {"(G4.1)", -INF, "-Inf", "short form of a negative infinity"},
      {"(1P,E12.4)", NaN, "         NaN", "NaN right-justified"},
  };
  for (const auto& c : cases) {
    // The failure text carries the format and the reason, which is the only way to tell which row
    // of the loop failed.
    EXPECT_EQ(format(c.fmt, {c.item}), std::string(c.field) + "\n") << c.fmt << ": " << c.why;
  }
}

// Two routes to the same digits: the C library rounds the exact binary value
// too, so F and 1P E fields agree with %f and %E wherever the layouts meet.
TEST(FormatFields, AgreesWithTheCLibraryOnRandomValues) {
  // The fixed seed repeats the same values on every run with a given standard library, so a
  // failure can be reproduced.
  std::mt19937_64 rng(20261212);
  std::uniform_real_distribution<double> mant(-10.0, 10.0);
  std::uniform_int_distribution<int> expo(-40, 40);
  // The widest reference fits: a value below 1E+41 has at most 41 digits before the point, and the
  // sign, the point and 8 decimals bring it to 51 characters.
  char ref[64];
  for (int n = 0; n < 20000; ++n) {
    const double v = mant(rng) * std::pow(10.0, expo(rng));
    std::snprintf(ref, sizeof ref, "%30.8f", v);
    // snprintf widens its field when a value needs more than 30 columns, whereas F30.8 fills the
    // field with asterisks, so such values are left out. Tiny negative values stay in: both sides
    // must print them as -0.00000000 with the sign kept.
    if (std::strlen(ref) == 30) {
      EXPECT_EQ(format("(F30.8)", {v}), std::string(ref) + "\n") << v;
    }
    std::snprintf(ref, sizeof ref, "%16.7E", v);
    // With 1P the E field has one digit before the point and 7-1+1 = 7 after it, which is the
    // layout of %.7E. The exponents drawn here stay within two digits, where both write the same
    // form.
    EXPECT_EQ(format("(1P,E16.7)", {v}), std::string(ref) + "\n") << v;
  }
}

// ------------------------------------------------------------------ format control

struct ControlCase {
  const char* fmt;
  // The list may be empty: formats made of literals and blanks still produce their output.
  std::vector<Item> items;
  std::string out;  // the whole result, line ends included
  const char* why;
};

// Reversion is what happens when items remain at the end of the format: the record ends and
// control goes back to the last top-level group. For "(I1,(I1,'/',(I1)))" the first pass writes
// 12/3, then the outer group alone writes 4/5 and 6/7. A count in front of that group applies
// again, so 2(' ',I1) takes two items per record.
TEST(FormatControl, RecordsGroupsAndReversion) {
  const std::string dash73(73, '-');
  const ControlCase cases[] = {
      {"(3I4)", {1, 2, 3}, "   1   2   3\n", "repeated descriptor"},
      {"(2(I2,'x'))", {1, 2}, " 1x 2x\n", "repeated group"},
      {"(2(I1,2('-')),'|')", {1, 2}, "1--2--|\n", "nested groups"},
      {"(2(1X,2(I1)))", {1, 2, 3, 4}, " 12 34\n", "nested repeats"},
      {"(I2,' a',I2,' b')", {5}, " 5 a\n", "output stops at the first descriptor without an item"},
      {"(I2,I2)", {1, 2, 3, 4, 5}, " 1 2\n 3 4\n 5\n", "reversion to the start"},
      {"('H',I1,2(' ',I1))",
       {1, 2, 3, 4, 5, 6, 7},
       "H1 2 3\n 4 5\n 6 7\n",
       "reversion to the last top-level group with its repeat count"},
      {"(I1,(I1,'/',(I1)))",
       {1, 2, 3, 4, 5, 6, 7},
       "12/3\n4/5\n6/7\n",
       "reversion to a top-level group, not a nested one"},
      {"(F5.1,1P,(E10.3))",
       {1.5, 1.0, 2.0},
       "  1.5 1.000E+00\n 2.000E+00\n",
       "the scale factor holds across reversion"},
      {"(I1/I1)", {1, 2}, "1\n2\n", "slash ends the record"},
      {"(/I1)", {1}, "\n1\n", "leading slash: an empty line first"},
      {"(I1//)", {1}, "1\n\n\n", "trailing slashes: empty records"},
      {"(I1,2/I1)", {1, 2}, "1\n\n2\n", "repeated slash"},
      {"(I2,3X)", {1}, " 1\n", "trailing blanks of X do not lengthen a record"},
      {"(I1,3X/I1)", {1, 2}, "1\n2\n", "nor before a slash"},
      {"(I2,3X,'|')", {1}, " 1   |\n", "X followed by text"},
      {"(I3,\\)", {7}, "  7", "backslash keeps the line open"},
      {"('a',$)", {}, "a", "dollar as a synonym"},
      {"(5X,'  COORD. X,',A3,5X,\\)", {"ft"}, "       COORD. X, ft     ", "X before an open line end stays"},
      {"(1H ,\\)", {}, " ", "WRBLANKS piece"},
      {"(A10 ,\\)", {"PILE"}, "      PILE", "blank before the comma"},
      {"(    I05,\\)", {42}, "   42", "leading blanks, zero-padded width"},
      {"(   1F12.04,\\)", {3.14159}, "      3.1416", "padded decimals: F12.04 is F12.4"},
      {"(1P,1E12.4,\\)", {12345.678}, "  1.2346E+04", "1P with a repeat of one"},
      {"(1H )", {}, " \n", "WREOL: a literal blank is kept"},
      {"('it''s',1X,\"say \"\"hi\"\"\")", {}, "it's say \"hi\"\n", "doubled quotes"},
      {"(3Habc,2H'x,1H )", {}, "abc'x \n", "nH literals take blanks and quotes as they are"},
      {"(I2'x'I2)", {1, 2}, " 1x 2\n", "commas left out"},
      {"( 2 ( I 2 ) , F 6 . 2 )", {1, 2, 3.0}, " 1 2  3.00\n", "blanks are insignificant"},
      {"(i3,f6.2,a)", {1, 2.5, "z"}, "  1  2.50z\n", "lower-case descriptors"},
      {"()", {}, "\n", "empty format: one empty record"},
      {"(I2)", {}, "\n", "no items: one empty record"},
      {"(15X,'Date:  March ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
       {5, 2026, 9, 4, 7},
       std::string(15, ' ') + "Date:  March 05, 2026     Time:  09:04:07\n",
       "run heading date line"},
      {"(5X,73('-')/26X,'Time and Date of Analysis'/5X,73('-')/)",
       {},
       "     " + dash73 + "\n" + std::string(26, ' ') + "Time and Date of Analysis\n     " + dash73 + "\n\n",
       "run heading frame"},
      {"(5X,I6,6X,1P,2(G12.5,2X))",
       {3, 1.0, 0.05},
       "     " + std::string("     3") + "      " + "  1.0000    " + "  " + " 5.00000E-02\n",
       "G with 1P: fixed form unscaled, exponent form scaled; the last 2X dropped"},
  };
  for (const auto& c : cases) {
    // The comparison includes line ends, since "\" and "$" differ from a normal end of format only
    // by the missing "\n".
    EXPECT_EQ(format(c.fmt, std::span<const Item>(c.items)), c.out) << c.fmt << ": " << c.why;
  }
}

// A format text built at run time in one scratch buffer (as the report-line
// routines do) must be parsed again when its text changes.
TEST(FormatControl, CacheFollowsTheTextNotTheBuffer) {
  // The array is zero-filled after the text, so the string_view ends after the closing
  // parenthesis.
  char scratch[8] = "(I3)";
  EXPECT_EQ(format(std::string_view(scratch), {5}), "  5\n");
  // Address and length stay the same and just one character differs, so a cache that looked at
  // either instead of the characters would still answer with width 3.
  scratch[2] = '5';
  EXPECT_EQ(format(std::string_view(scratch), {5}), "    5\n");
  // Going back to the first text checks that the entry for "(I5)" is not returned for it either.
  scratch[2] = '3';
  EXPECT_EQ(format(std::string_view(scratch), {5}), "  5\n");
}

TEST(FormatControl, ThreadsFormatConcurrently) {
  std::vector<std::thread> threads;
  // Each thread adds only to its own element, so no lock is needed. The type is int because
  // neighbouring elements of a vector<bool> may share a byte.
  std::vector<int> bad(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &bad] {
      // Each thread has a width of its own. Thread 2 uses I5, so the digit 2 follows four blanks,
      // which is the 2 + t of the expected text.
      const std::string fmt = "(I" + std::to_string(3 + t) + ",1P,E12.4)";
      const std::string want =
          std::string(static_cast<std::size_t>(2 + t), ' ') + std::to_string(t) + "  2.5000E+00\n";
      for (int n = 0; n < 2000; ++n) {
        if (format(fmt, {t, 2.5}) != want) ++bad[static_cast<std::size_t>(t)];
        // This format is the same in all eight threads and alternates with the thread's own one,
        // so both shared and differing texts are in use at once.
        if (format("(F6.2)", {1.0}) != "  1.00\n") ++bad[static_cast<std::size_t>(t)];
      }
    });
  }
  // The counters may be read only after the joins; until then the threads can still be writing
  // them.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(bad[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

// ------------------------------------------------------------------ errors

TEST(FormatErrors, InvalidFormatTextsThrow) {
  // Forty levels of nesting around a valid I1 must be refused, although the parentheses balance.
  const std::string deep = std::string(40, '(') + "I1" + std::string(40, ')');
  const std::string texts[] = {
      "",           "I5",        "(I5",    "(I5))",     "(Q5)",     "(I)",    "(F10)",
      "(F10.)",     "(E12.4E)",  "(,I5)",  "(I5,)",     "(I5,,I6)", "('abc)", "(3'ab')",
      "(0I5)",      "(0X)",      "(2())",  "(-I5)",     "(5H abc)", "(G0.3)", "(A0)",
      "(I9999999)", "(1P,E12.4", "(I5) x", "(F10.2.1)", deep,
  };
  for (const auto& t : texts) {
    try {
      (void)format(t, {1});
      // A non-fatal failure lets the loop go on to the remaining texts.
      ADD_FAILURE() << "accepted " << t;
    } catch (const IoError& e) {
      EXPECT_EQ(e.file(), "format") << t;
      // This tells a refused text from a refused item: "(A0)" is given an integer, and must fail
      // as a format before the item's kind matters.
      EXPECT_EQ(e.expected(), "a valid format") << t;
      // The error quotes the whole format, not just the piece that is wrong.
      EXPECT_EQ(e.found(), t);
    }
  }
}

struct MismatchCase {
  const char* fmt;
  std::vector<Item> items;
  const char* expected;
  int item;  // 1-based item that does not fit
  long col;  // column of its descriptor
};

// Kinds are not converted, not even an integer for F5.1. In "(2(I2,1X),A)" the group takes items 1
// and 2 in its two passes, so the real 3.0 meets the A at column 11 as item 3. The column belongs
// to the format text, the item number to the list.
TEST(FormatErrors, ItemKindMismatchThrows) {
  const MismatchCase cases[] = {
      {"(I5)", {1.0}, "an integer item", 1, 2},   {"(I5)", {"7"}, "an integer item", 1, 2},
      {"(F5.1)", {1}, "a real item", 1, 2},       {"(E10.3)", {"x"}, "a real item", 1, 2},
      {"(D10.3)", {1}, "a real item", 1, 2},      {"(A)", {1}, "a text item", 1, 2},
      {"(I2,F5.1)", {1, 2}, "a real item", 2, 5}, {"(2(I2,1X),A)", {1, 2, 3.0}, "a text item", 3, 11},
  };
  for (const auto& c : cases) {
    try {
      (void)format(c.fmt, std::span<const Item>(c.items));
      ADD_FAILURE() << "accepted " << c.fmt;
    } catch (const IoError& e) {
      EXPECT_EQ(e.expected(), c.expected) << c.fmt;
      EXPECT_EQ(e.item(), c.item) << c.fmt;
      EXPECT_EQ(e.col(), c.col) << c.fmt;
      EXPECT_EQ(e.found(), c.fmt);
    }
  }
}

TEST(FormatErrors, ItemsNoDescriptorCanTakeThrow) {
  // The literal would print, but the item could never be used up, so the call is refused rather
  // than dropping it.
  EXPECT_THROW((void)format("('abc')", {1}), IoError);
  // Reversion lands on a group without data descriptors: it would loop forever.
  EXPECT_THROW((void)format("(I2,2('-'))", {1, 2}), IoError);
}

// The unit writer appends to its own buffer: a refused statement must not
// leave half a record there.
TEST(FormatErrors, RefusedAppendLeavesTheBufferAsItWas) {
  std::string buf = "kept\n";
  // The third item does not suit I3, so the refusal comes after two fields have already been
  // formed.
  const Item items[] = {1, 2, 3.5};
  EXPECT_THROW(detail::format_append(buf, "(I3,I3,I3)", items), IoError);
  EXPECT_EQ(buf, "kept\n");
  // The same items with a fitting format show that the buffer is still usable and that new text
  // goes after the old.
  detail::format_append(buf, "(I3,I3,F4.1)", items);
  EXPECT_EQ(buf, "kept\n  1  2 3.5\n");
}

// ------------------------------------------------------------------ internal write

TEST(FormatInternal, FirstRecordLeftJustifiedAndBlankFilled) {
  (void)take_write_error();
  char buf[16];
  // The marks make a write beyond the 12 columns visible, a terminating zero included.
  std::fill(std::begin(buf), std::end(buf), '#');
  // The field is exactly as wide as the span. No terminator is expected, so the buffer is turned
  // into a string by its length.
  EXPECT_TRUE(write_internal(std::span<char>(buf, 12), "(1P,1E12.4)", {0.05}));
  EXPECT_EQ(std::string(buf, 12), "  5.0000E-02");
  EXPECT_EQ(std::string(buf + 12, 4), "####");  // nothing past the buffer

  char scratch[50];
  // The 12-column field is followed by 38 blanks, which overwrite whatever the array held.
  EXPECT_TRUE(write_internal(scratch, "(   1F12.04)", {2.5}));
  EXPECT_EQ(std::string(scratch, 50), "      2.5000" + std::string(38, ' '));
  EXPECT_FALSE(take_write_error().has_value());
}

TEST(FormatInternal, RefusesWhatDoesNotFit) {
  (void)take_write_error();
  char buf[5];
  // I8 gives seven blanks and the 3. The five columns take the first five blanks, while the error
  // carries the full record.
  EXPECT_FALSE(write_internal(buf, "(I8)", {3}));
  auto err = take_write_error();
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->found(), "       3");
  EXPECT_EQ(std::string(buf, 5), "     ");  // what fits is there

  EXPECT_FALSE(write_internal(buf, "(I1/I1)", {1, 2}));  // a second record would be lost
  // Taking the error also empties the slot, so the next check sees the error of its own call.
  EXPECT_TRUE(take_write_error().has_value());

  // A bad format, like the wrong item kind below, is reported by the return value and the slot; no
  // exception leaves write_internal.
  EXPECT_FALSE(write_internal(buf, "(I1", {1}));
  err = take_write_error();
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->expected(), "a valid format");

  EXPECT_FALSE(write_internal(buf, "(F5.1)", {1}));
  err = take_write_error();
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->expected(), "a real item");
}

}  // namespace
}  // namespace klova::seqio
