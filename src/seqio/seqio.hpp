// seqio.hpp - the engine's sequential file layer.
//
// Files are reached through numbered units (0..MAXUNIT). A unit is opened by
// name with status "UNKNOWN": an existing file is positioned at its start and
// cut at the first write after the opening (or after a rewind/backspace); a
// missing file is created empty. Nothing is ever appended or deleted.
//
// Formatted writes use run-time format texts in edit-descriptor notation
// ("(5X,'READING ',A80)", "(1P,1E12.4,\)"), parsed once and cached. Each write
// statement is atomic per unit (one lock per unit), so threads never split a
// line. A format ending in "\" leaves the line open for the next write.
//
// Errors: reads run on the calling thread and throw IoError (file, line,
// column, what was expected, what was found); a line longer than MAXLINE is
// one of them. Writes never throw, because
// they run inside OpenMP regions too: a failed write (unit not open, bad
// format, disk error) records the first such error, which the run driver
// collects with take_write_error() after each step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace klova::seqio {

constexpr int MAXUNIT = 99;

// The longest line a text read takes, line end not counted (1 MiB). The widest
// real line of a run's files is a few hundred characters; a file with no line
// end within this bound (a device that never ends, a binary file) is refused
// with its name and line instead of being read into memory without end.
constexpr std::size_t MAXLINE = std::size_t{1} << 20;

// ---------------------------------------------------------------- errors

// found() of an error raised at the end of a file (what() shows it unquoted:
// "expected an integer, found the end of the file").
inline constexpr std::string_view END_OF_FILE = "the end of the file";

// The one error type of the file layer. line/col are 1-based; 0 when they do
// not apply (an open failure, say). item is the 1-based index of the item in
// a list-directed read, 0 otherwise. A caller that knows more (the input
// reader: which section, row and item) adds it with set_context. what() reads
//   "<file>, line L, col C: <context>: expected <expected>, found '<found>'"
// leaving out the pieces that are empty or zero.
class IoError : public std::exception {
 public:
  IoError(std::string file, long line, long col, std::string expected, std::string found,
          int item = 0);
  const std::string& file() const { return file_; }
  long line() const { return line_; }
  long col() const { return col_; }
  const std::string& expected() const { return expected_; }
  const std::string& found() const { return found_; }
  int item() const { return item_; }
  const std::string& context() const { return context_; }
  void set_context(std::string c);
  // A sentence that follows the message after "; " (what may have led the
  // reader to this place).
  const std::string& note() const { return note_; }
  void set_note(std::string n);
  const char* what() const noexcept override { return msg_.c_str(); }

 private:
  void compose();
  std::string file_;
  long line_;
  long col_;
  std::string expected_;
  std::string found_;
  int item_;
  std::string context_;
  std::string note_;
  std::string msg_;
};

// The first write error recorded since the last call, then cleared. Empty when
// every write succeeded. Thread-safe.
std::optional<IoError> take_write_error();
// Record a write-side error (used by the layer and by the report-line routines
// for arguments they must refuse without throwing). Keeps only the first.
void record_write_error(const IoError& e);
// Marks a write error that could not be recorded (no memory left for it):
// the next take_write_error() returns an error that says so.
void record_lost_write_error() noexcept;
// A file whose writing failed is refused when a unit reads it back, until a
// unit writes it anew from its start. forget_failed_writes() forgets every
// such file: a run that starts calls it, so that a file of an earlier run
// (or one that took over its inode since) is read as it now stands.
void forget_failed_writes() noexcept;

// ---------------------------------------------------------------- units

enum class Form { Formatted, Unformatted };

// Opens `path` on `unit` with status "UNKNOWN". A unit already open is closed
// first. `buffered` asks for a large output buffer (results reports); the
// default buffer is flushed at every line end, so the front end can follow the
// file. Throws IoError when the file can neither be opened nor created.
void open(int unit, const std::string& path, Form form = Form::Formatted, bool buffered = false);
// Returns false instead of throwing (progress and stop-flag protocols).
bool try_open(int unit, const std::string& path, Form form = Form::Formatted,
              bool buffered = false) noexcept;
void close(int unit) noexcept;  // closing a unit that is not open does nothing
void close_all() noexcept;
// Writes what the unit holds into its file. Returns 0, or the errno of the
// first write into the file that failed since the unit was opened (also one
// that failed before this call), so that a caller about to read the file
// back can tell that it is incomplete.
int flush(int unit) noexcept;
void rewind(int unit);  // position at the start; the next write cuts the file there
bool is_open(int unit) noexcept;
std::string name_of(int unit);  // path given at open, "" when not open
// True when the unit is open and its read position is at the end of the file.
bool at_eof(int unit);

// ---------------------------------------------------------------- held output

// Output held in memory until the run knows it will write its files (its
// input accepted), so that a run refused before then leaves every file as it
// was. Between hold_output() and release_output() or drop_output(), a unit
// opened with open() does not touch its file: a file that exists is opened
// for reading only (an input is read as usual), a missing one is not created,
// and the unit's writes are kept in memory, also after it is closed.
// Reading back a unit that holds written output is not supported (recorded as
// a write error). try_open() is never held (the progress and stop-flag files
// follow their own protocols).
void hold_output() noexcept;
bool output_held() noexcept;
// Opens the file of every held unit as open() would (a missing file is
// created), cuts it where its first write was and writes what was held; the
// units still open carry on from there as if never held. Throws IoError
// naming the first file that could not be opened or written; the others are
// written all the same, and a unit whose file could not be opened is closed.
void release_output();
// Forgets every held write and closes the held units: their files stay as
// they were.
void drop_output() noexcept;

// ---------------------------------------------------------------- formatted write

// One output item of a write statement.
struct Item {
  enum class Kind { Int, Real, Text } kind;
  long long i = 0;
  double d = 0.0;
  std::string_view s{};
  Item(int v) : kind(Kind::Int), i(v) {}                  // NOLINT
  Item(long v) : kind(Kind::Int), i(v) {}                 // NOLINT
  Item(long long v) : kind(Kind::Int), i(v) {}            // NOLINT
  Item(double v) : kind(Kind::Real), d(v) {}              // NOLINT
  Item(std::string_view v) : kind(Kind::Text), s(v) {}    // NOLINT
  Item(const char* v) : kind(Kind::Text), s(v) {}         // NOLINT
  Item(const std::string& v) : kind(Kind::Text), s(v) {}  // NOLINT
};

// Formats `items` by `fmt` as one write statement. Records ("/" and format
// reversion start new records) are separated by '\n'; the result ends with
// '\n' unless the format ends with "\" (line kept open). Throws IoError on an
// invalid format or an item whose kind does not match its descriptor.
std::string format(std::string_view fmt, std::span<const Item> items);
inline std::string format(std::string_view fmt, std::initializer_list<Item> items) {
  return format(fmt, std::span<const Item>(items.begin(), items.size()));
}

// Formatted write statement on a unit. Never throws.
void write(int unit, std::string_view fmt, std::span<const Item> items) noexcept;
inline void write(int unit, std::string_view fmt, std::initializer_list<Item> items = {}) noexcept {
  write(unit, fmt, std::span<const Item>(items.begin(), items.size()));
}

// Internal write into a character variable of buf.size() characters: the
// first record is placed left-justified and blank-filled. Returns false (and
// records the error) when the format is invalid or the text does not fit.
bool write_internal(std::span<char> buf, std::string_view fmt, std::span<const Item> items) noexcept;
inline bool write_internal(std::span<char> buf, std::string_view fmt,
                           std::initializer_list<Item> items) noexcept {
  return write_internal(buf, fmt, std::span<const Item>(items.begin(), items.size()));
}

// Free-format (list-directed) write of one record: one blank, then the items.
// Layout: an integer as I12 (right-justified in 12 columns), a real in the
// exponent form 1PE24.15E3 (24 columns), a text as it stands; items follow
// each other with no separator other than the leading blanks of the numbers.
void write_list(int unit, std::span<const Item> items) noexcept;
inline void write_list(int unit, std::initializer_list<Item> items) noexcept {
  write_list(unit, std::span<const Item>(items.begin(), items.size()));
}
// The same, returning false when the unit is not open or the write failed;
// nothing is recorded (the caller acts on the result).
bool try_write_list(int unit, std::initializer_list<Item> items) noexcept;

// The text of one free-format record as write_list writes it, line end
// included, for a caller that gathers records and writes them later whole
// (write_raw).
std::string list_text(std::span<const Item> items);
inline std::string list_text(std::initializer_list<Item> items) {
  return list_text(std::span<const Item>(items.begin(), items.size()));
}

// Raw text: appended as it stands ("\n" ends lines). Used by copies of files.
void write_raw(int unit, std::string_view text) noexcept;

// Capture of the calling thread's text writes. While a Capture lives, every
// formatted, free-format and raw write statement of the thread that made it
// on one of `units` is appended to the text of the same index in `texts`
// instead of reaching the unit, which is not touched (not even checked for
// being open). For work spread over threads whose lines must reach the
// files in a fixed order: each thread captures its part and the caller
// writes the texts out with write_raw in that order. A Capture made inside
// another replaces it until it ends. texts.size() must be units.size().
class Capture {
 public:
  Capture(std::span<const int> units, std::span<std::string> texts) noexcept;
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // The text of `unit` when the calling thread captures it, else nullptr.
  static std::string* text_of(int unit) noexcept;

 private:
  std::span<const int> units_;
  std::span<std::string> texts_;
  Capture* outer_;
};

// Write statements (formatted, free-format, raw and unformatted records)
// the calling thread has issued since it started, whether they succeeded or
// not. A caller that may skip work on a later call compares it before and
// after the work, to know whether the work wrote anything it would then no
// longer write.
std::uint64_t statements_issued() noexcept;

// ---------------------------------------------------------------- free-format read

// One input item of a list-directed read. `name` says what is expected, for
// messages ("NLCASE", "an integer").
struct ReadItem {
  enum class Kind { Int, Real, Text } kind;
  void* target;
  std::size_t maxlen = 80;  // text items: characters kept
  ReadItem(int& v) : kind(Kind::Int), target(&v) {}              // NOLINT
  ReadItem(double& v) : kind(Kind::Real), target(&v) {}          // NOLINT
  ReadItem(std::string& v, std::size_t n = 80) : kind(Kind::Text), target(&v), maxlen(n) {}  // NOLINT
};

// Reads one record group into `items`: starts on a new line, takes as many
// lines as the items need, skips the rest of the last line. A slash ends the
// group (items not reached keep their values); "r*v" repeats, "r*" and empty
// fields between commas are nulls (value unchanged). An integer item must be
// an integer. Throws IoError (with file, line, column, item index, expected,
// found) on a malformed item or an end of file before the group ends.
// Returns the number of items assigned or skipped as null before the group
// ended (items.size() when no slash cut it short).
std::size_t read_list(int unit, std::span<const ReadItem> items);
// The same; `ignored` := the number of values that stood on the group's last
// line after its last item and were skipped (0 when a slash ended the group;
// values after a slash are not counted).
std::size_t read_list(int unit, std::span<const ReadItem> items, std::size_t& ignored);
inline std::size_t read_list(int unit, std::initializer_list<ReadItem> items) {
  return read_list(unit, std::span<const ReadItem>(items.begin(), items.size()));
}

// Reads one line as a text of `width` characters ("(A80)", "(A256)", "(20A4)"
// as 80): blank-padded, cut at the width. CR LF reads as LF. Throws IoError at
// end of file.
std::string read_text(int unit, std::size_t width);
// Reads one line as it stands: no padding, no cut (a caller that must know
// whether a text fits its field). CR LF reads as LF. Throws IoError at end of
// file.
std::string read_line(int unit);

// Line and column of the next character to be read (1-based), for messages.
long current_line(int unit);

// ---------------------------------------------------------------- unformatted records

// Sequential records framed by a 4-byte little-endian length before and after.
void write_record(int unit, std::span<const std::byte> bytes) noexcept;
// Next record; throws IoError at end of file or on a damaged frame.
std::vector<std::byte> read_record(int unit);
// Steps back over the previous record (nothing at the start of the file).
void backspace(int unit);

// Packing helpers for records of ints and doubles (native little-endian).
class RecordBuilder {
 public:
  RecordBuilder& i32(std::int32_t v);
  RecordBuilder& f64(double v);
  RecordBuilder& text(std::string_view s);
  std::span<const std::byte> bytes() const { return buf_; }
  void clear() { buf_.clear(); }  // empty again, keeping the room for the next record

 private:
  std::vector<std::byte> buf_;
};
class RecordReader {
 public:
  explicit RecordReader(std::vector<std::byte> rec) : buf_(std::move(rec)) {}
  std::int32_t i32();
  double f64();
  std::string text(std::size_t n);
  std::size_t remaining() const { return buf_.size() - pos_; }

 private:
  std::vector<std::byte> buf_;
  std::size_t pos_ = 0;
};

namespace testhooks {
// Makes every write into the file `path` (as given at its open, trailing
// blanks dropped) fail as on a full disk (ENOSPC); "" disarms it.
void fail_writes_to(const std::string& path);
}  // namespace testhooks

}  // namespace klova::seqio
