// Unformatted sequential records: framing, round trip, reading backwards,
// cutting on rewrite, and damaged files.
#include <cmath>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "seqio/seqio.hpp"
#include "seqio_fixture.hpp"

namespace klova::seqio {
namespace {

using testing::SeqioTest;
using Records = SeqioTest;

constexpr int R = 28;  // the curve data file's unit

std::string bytes_of(std::span<const std::byte> b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Record k of a test file: its number, then k doubles k + j/8 (exact in
// binary), so every record has its own length and contents.
std::vector<std::byte> record_k(int k) {
  RecordBuilder b;
  b.i32(k);
  for (int j = 0; j < k; ++j) b.f64(k + j / 8.0);
  const auto s = b.bytes();
  return {s.begin(), s.end()};
}

void expect_record_k(const std::vector<std::byte>& rec, int k) {
  RecordReader r(rec);
  ASSERT_EQ(r.i32(), k);
  for (int j = 0; j < k; ++j) ASSERT_EQ(r.f64(), k + j / 8.0) << "record " << k << " value " << j;
  EXPECT_EQ(r.remaining(), 0u);
}

TEST_F(Records, FramingBytesAreLittleEndianLengthsAroundTheData) {
  // The curve-file header: three 32-bit integers NGROUP, NDIM, IUNSYS.
  open(R, path("curves.bin"), Form::Unformatted);
  write_record(R, RecordBuilder().i32(3).i32(2).i32(1).bytes());
  write_record(R, RecordBuilder().f64(12.5).bytes());
  write_record(R, {});
  close(R);
  const std::string expected = std::string("\x0c\0\0\0", 4) +
                               std::string("\x03\0\0\0\x02\0\0\0\x01\0\0\0", 12) +
                               std::string("\x0c\0\0\0", 4) +
                               // 12.5 = 1.5625 * 2^3: exponent 1023 + 3 = 0x402, mantissa 0x9000...
                               std::string("\x08\0\0\0", 4) + std::string("\0\0\0\0\0\0\x29\x40", 8) +
                               std::string("\x08\0\0\0", 4) + std::string("\0\0\0\0\0\0\0\0", 8);
  EXPECT_EQ(slurp("curves.bin"), expected);
}

TEST_F(Records, RoundTripAfterReopening) {
  open(R, path("scr.bin"), Form::Unformatted);
  for (int k = 0; k <= 40; ++k) write_record(R, record_k(k));
  const std::string big(200000, 'z');  // larger than any read buffer
  write_record(R, RecordBuilder().text(big).bytes());
  close(R);
  open(R, path("scr.bin"), Form::Unformatted);
  for (int k = 0; k <= 40; ++k) expect_record_k(read_record(R), k);
  EXPECT_EQ(bytes_of(read_record(R)), big);
  EXPECT_TRUE(at_eof(R));
  try {
    read_record(R);
    FAIL() << "expected IoError at the end of the file";
  } catch (const IoError& e) {
    EXPECT_EQ(e.found(), END_OF_FILE);
    EXPECT_EQ(e.expected(), "record 43");
  }
}

TEST_F(Records, ReadingBackwardsRecordByRecord) {
  // The frontal solver's pattern: write the equations forwards, then from the
  // end: backspace, read; then backspace twice and read, down to the first.
  const int n = 300;  // enough records to span several read buffers
  open(2, path("fort2"), Form::Unformatted);
  for (int k = 1; k <= n; ++k) write_record(2, record_k(k % 97 + (k == 150 ? 9000 : 0)));
  backspace(2);
  expect_record_k(read_record(2), n % 97);
  for (int k = n - 1; k >= 1; --k) {
    backspace(2);
    backspace(2);
    expect_record_k(read_record(2), k % 97 + (k == 150 ? 9000 : 0));
  }
  backspace(2);
  backspace(2);  // at the start: nothing happens
  expect_record_k(read_record(2), 1);
}

TEST_F(Records, RewindThenWriteCutsOldRecords) {
  // A second iteration writes fewer records than the first: reading back
  // from the end must find the new last record, not an old one.
  open(2, path("fort2"), Form::Unformatted);
  for (int k = 1; k <= 10; ++k) write_record(2, record_k(k));
  rewind(2);
  for (int k = 1; k <= 3; ++k) write_record(2, record_k(k + 20));
  backspace(2);
  expect_record_k(read_record(2), 23);
  EXPECT_TRUE(at_eof(2));
  rewind(2);
  for (int k = 1; k <= 3; ++k) expect_record_k(read_record(2), k + 20);
  EXPECT_THROW(read_record(2), IoError);
}

TEST_F(Records, WriteAfterBackspaceReplacesTheLastRecord) {
  open(R, path("scr.bin"), Form::Unformatted);
  for (int k = 1; k <= 3; ++k) write_record(R, record_k(k));
  backspace(R);
  write_record(R, record_k(7));
  rewind(R);
  expect_record_k(read_record(R), 1);
  expect_record_k(read_record(R), 2);
  expect_record_k(read_record(R), 7);
  EXPECT_TRUE(at_eof(R));
}

TEST_F(Records, DamagedFilesAreRefused) {
  const std::string len12("\x0c\0\0\0", 4);
  const std::string data12(12, 'd');
  struct Damage {
    const char* why;
    std::string bytes;
    const char* expected;
  };
  const std::vector<Damage> cases = {
      {"length cut short", std::string("\x0c\0", 2), "the 4-byte length of record 1"},
      {"data cut short", len12 + "dddd", "record 1 of 12 bytes"},
      {"huge length (not a record file)", std::string("\xff\xff\xff\x7f", 4) + data12,
       "record 1 of 2147483647 bytes"},
      {"closing length missing", len12 + data12, "record 1 of 12 bytes"},
      {"closing length differs", len12 + data12 + std::string("\x0b\0\0\0", 4),
       "the closing length 12 of record 1"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.why);
    spit("bad.bin", d.bytes);
    open(R, path("bad.bin"), Form::Unformatted);
    try {
      read_record(R);
      ADD_FAILURE() << "expected IoError";
    } catch (const IoError& e) {
      EXPECT_EQ(e.file(), path("bad.bin"));
      EXPECT_EQ(e.expected(), d.expected);
    }
    close(R);
  }
}

TEST_F(Records, BackspaceOverADamagedFrameThrows) {
  open(R, path("scr.bin"), Form::Unformatted);
  write_record(R, RecordBuilder().i32(1).bytes());
  write_record(R, RecordBuilder().i32(2).bytes());
  flush(R);
  const auto spoil = [&](std::streamoff at, const std::string& four) {
    std::fstream f(path("scr.bin"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(four.data(), 4);
  };
  // Record 2 stands at bytes 12..23: leading length, data, closing length.
  spoil(12, std::string("\x09\0\0\0", 4));
  EXPECT_THROW(backspace(R), IoError) << "leading and closing lengths differ";
  spoil(20, std::string("\xe8\x03\0\0", 4));
  EXPECT_THROW(backspace(R), IoError) << "closing length reaches before the file";
}

TEST_F(Records, FormMismatchIsRefused) {
  open(R, path("text.dat"));
  write_record(R, RecordBuilder().i32(1).bytes());
  const auto e = take_write_error();
  ASSERT_TRUE(e) << "a record write on a formatted unit is recorded";
  EXPECT_EQ(e->file(), path("text.dat"));
  EXPECT_THROW(read_record(R), IoError);
  close(R);
  EXPECT_EQ(slurp("text.dat"), "");

  open(R, path("curves.bin"), Form::Unformatted);
  write_list(R, {1});
  EXPECT_TRUE(take_write_error()) << "a text write on an unformatted unit is recorded";
  write_record(44, RecordBuilder().i32(1).bytes());
  EXPECT_TRUE(take_write_error()) << "a record write on a unit not open is recorded";
  EXPECT_THROW(read_record(44), IoError);
}

TEST_F(Records, ReaderRefusesToReadPastItsRecord) {
  RecordBuilder b;
  b.i32(-2).f64(-0.0).text("AB");
  RecordReader r({b.bytes().begin(), b.bytes().end()});
  EXPECT_EQ(r.i32(), -2);
  const double z = r.f64();
  EXPECT_EQ(z, 0.0);
  EXPECT_TRUE(std::signbit(z));
  EXPECT_THROW(r.f64(), IoError);
  EXPECT_EQ(r.text(2), "AB");
  EXPECT_THROW(r.i32(), IoError);
  EXPECT_EQ(r.remaining(), 0u);
}

TEST_F(Records, BackspaceOnATextUnitStepsBackOneLine) {
  open(10, path("log.txt"));
  write_raw(10, "one\ntwo\nthree\n");
  backspace(10);
  EXPECT_EQ(read_text(10, 5), "three");
  backspace(10);
  backspace(10);
  EXPECT_EQ(read_text(10, 5), "two  ");
  EXPECT_EQ(current_line(10), 3);
  backspace(10);
  backspace(10);
  backspace(10);  // already at the start
  EXPECT_EQ(read_text(10, 5), "one  ");
}

}  // namespace
}  // namespace klova::seqio
