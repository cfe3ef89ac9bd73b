// records.cpp - unformatted sequential records and backspace.
//
// A record is its data framed by the data's length in bytes, as a 4-byte
// little-endian unsigned integer, before and after it:
//   [len][data: len bytes][len]
// The trailing length lets a reader step back over a record (backspace), so a
// file written forwards can be read backwards: after the last write,
// backspace + read gives the last record, then backspace twice + read the one
// before it, and so on.
#include <sys/stat.h>

#include <bit>
#include <cstring>
#include <string>

#include "seqio/seqio.hpp"
#include "seqio/unitstate.hpp"

namespace klova::seqio {
namespace {

constexpr std::uint64_t kMaxRecord = 0xFFFFFFFFu;

void put_u32(unsigned char* p, std::uint32_t v) {
  for (int b = 0; b < 4; ++b) p[b] = static_cast<unsigned char>(v >> (8 * b));
}
std::uint32_t get_u32(const unsigned char* p) {
  std::uint32_t v = 0;
  for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(p[b]) << (8 * b);
  return v;
}

// Reads the 4-byte length at `off`; false when fewer than 4 bytes are there.
bool length_at(detail::Unit& u, std::uint64_t off, std::uint32_t& len, bool backward) {
  unsigned char b[4];
  if (detail::read_at(u, off, 4, reinterpret_cast<char*>(b), backward) < 4) return false;
  len = get_u32(b);
  return true;
}

// Bytes in the file (large for a device or pipe, which has no size).
std::uint64_t file_size(const detail::Unit& u) {
  struct stat st {};
  if (!u.regular || ::fstat(u.fd, &st) != 0) return ~std::uint64_t{0};
  return static_cast<std::uint64_t>(st.st_size);
}

IoError frame_error(const detail::Unit& u, const std::string& expected, const std::string& found) {
  return IoError(u.path, 0, 0, expected, found);
}

// Steps back over the line before the position of a formatted unit.
void backspace_line(detail::Unit& u) {
  std::uint64_t p = u.pos;
  char c = 0;
  // The byte before the position ends the previous line (its LF, or the last
  // character of a last line without one); that line starts after the LF
  // before it.
  if (detail::read_at(u, p - 1, 1, &c, true) == 1 && c == '\n') --p;
  while (p > 0) {
    if (detail::read_at(u, p - 1, 1, &c, true) == 1 && c == '\n') break;
    --p;
  }
  u.pos = p;
  if (u.recno > 0) --u.recno;
}

}  // namespace

// Appends one record. Never throws: a unit not open, a formatted unit or a
// failed write is recorded.
void write_record(int unit, std::span<const std::byte> bytes) noexcept {
  detail::count_statement();
  detail::Unit* u = detail::unit_at(unit);
  if (u == nullptr) {
    detail::record_unit_context(unit, "write on a unit number outside 0..", detail::kMaxUnitText);
    return;
  }
  const std::lock_guard<std::mutex> lock(u->mu);
  if (u->fd < 0) {
    detail::record_unit_context(unit, "write on a unit that is not open");
    return;
  }
  if (u->form != Form::Unformatted) {
    detail::record_context(u->path, "record write on a unit opened for formatted text");
    return;
  }
  if (bytes.size() > kMaxRecord) {
    detail::record_context(u->path, "record longer than 4294967295 bytes");
    return;
  }
  unsigned char len[4];
  put_u32(len, static_cast<std::uint32_t>(bytes.size()));
  const std::string_view frame(reinterpret_cast<const char*>(len), 4);
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (detail::put(*u, frame, false) && detail::put(*u, data, false) && detail::put(*u, frame, false))
    ++u->recno;
}

// The next record. Throws IoError at the end of the file or on a frame that
// does not hold together (a cut or foreign file).
std::vector<std::byte> read_record(int unit) {
  std::unique_lock<std::mutex> lock;
  detail::Unit& u = detail::unit_for_read(unit, lock, Form::Unformatted);
  detail::stop_writing(u);
  const std::string which = "record " + std::to_string(u.recno + 1);

  std::uint32_t len = 0;
  unsigned char probe = 0;
  if (detail::read_at(u, u.pos, 1, reinterpret_cast<char*>(&probe)) == 0)
    throw frame_error(u, which, std::string(END_OF_FILE));
  if (!length_at(u, u.pos, len, false))
    throw frame_error(u, "the 4-byte length of " + which, std::string(END_OF_FILE));
  // Check the length against the file before taking memory for it.
  if (u.pos + 8 + len > file_size(u))
    throw frame_error(u, which + " of " + std::to_string(len) + " bytes", std::string(END_OF_FILE));

  std::vector<std::byte> data(len);
  if (detail::read_at(u, u.pos + 4, len, reinterpret_cast<char*>(data.data())) < len)
    throw frame_error(u, which + " of " + std::to_string(len) + " bytes", std::string(END_OF_FILE));
  std::uint32_t tail = 0;
  if (!length_at(u, u.pos + 4 + len, tail, false))
    throw frame_error(u, "the closing length of " + which, std::string(END_OF_FILE));
  if (tail != len)
    throw frame_error(u, "the closing length " + std::to_string(len) + " of " + which, std::to_string(tail));
  u.pos += 8 + std::uint64_t{len};
  ++u.recno;
  return data;
}

// Steps back over the previous record (a line on a formatted unit). Nothing
// happens at the start of the file or on a unit that is not open. Throws
// IoError when the record before the position is not a whole frame.
void backspace(int unit) {
  detail::Unit* u = detail::unit_at(unit);
  if (u == nullptr) {
    throw IoError(detail::unit_label(unit), 0, 0, "a unit number in 0.." + std::to_string(MAXUNIT),
                  std::to_string(unit));
  }
  const std::lock_guard<std::mutex> lock(u->mu);
  if (u->fd < 0) return;
  detail::stop_writing(*u);
  if (u->pos == 0) return;
  if (u->form == Form::Formatted) {
    backspace_line(*u);
    return;
  }
  const std::string where = "a record ending at byte " + std::to_string(u->pos);
  std::uint32_t len = 0;
  if (u->pos < 8 || !length_at(*u, u->pos - 4, len, true)) throw frame_error(*u, where, "a cut record");
  if (std::uint64_t{len} + 8 > u->pos) throw frame_error(*u, where, "a length of " + std::to_string(len));
  std::uint32_t head = 0;
  if (!length_at(*u, u->pos - 8 - len, head, true) || head != len)
    throw frame_error(*u, "the same length " + std::to_string(len) + " before " + where,
                      std::to_string(head));
  u->pos -= 8 + std::uint64_t{len};
  if (u->recno > 0) --u->recno;
}

// ---------------------------------------------------------------- packing

RecordBuilder& RecordBuilder::i32(std::int32_t v) {
  unsigned char b[4];
  put_u32(b, static_cast<std::uint32_t>(v));
  const std::size_t at = buf_.size();
  buf_.resize(at + 4);
  std::memcpy(buf_.data() + at, b, 4);
  return *this;
}

// Little-endian, whatever the machine's order.
RecordBuilder& RecordBuilder::f64(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const std::size_t at = buf_.size();
  buf_.resize(at + 8);
  for (int b = 0; b < 8; ++b) buf_[at + static_cast<std::size_t>(b)] = static_cast<std::byte>(bits >> (8 * b));
  return *this;
}

RecordBuilder& RecordBuilder::text(std::string_view s) {
  for (char c : s) buf_.push_back(static_cast<std::byte>(c));
  return *this;
}

namespace {
IoError short_record(std::size_t need, std::size_t left) {
  return IoError("", 0, 0, std::to_string(need) + " more bytes in the record",
                 std::to_string(left) + " left");
}
}  // namespace

std::int32_t RecordReader::i32() {
  if (remaining() < 4) throw short_record(4, remaining());
  unsigned char b[4];
  std::memcpy(b, buf_.data() + pos_, 4);
  pos_ += 4;
  return static_cast<std::int32_t>(get_u32(b));
}

double RecordReader::f64() {
  if (remaining() < 8) throw short_record(8, remaining());
  std::uint64_t bits = 0;
  for (int b = 0; b < 8; ++b)
    bits |= static_cast<std::uint64_t>(buf_[pos_ + static_cast<std::size_t>(b)]) << (8 * b);
  pos_ += 8;
  return std::bit_cast<double>(bits);
}

std::string RecordReader::text(std::size_t n) {
  if (remaining() < n) throw short_record(n, remaining());
  std::string s(reinterpret_cast<const char*>(buf_.data() + pos_), n);
  pos_ += n;
  return s;
}

}  // namespace klova::seqio
