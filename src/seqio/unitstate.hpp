// unitstate.hpp - the state of one numbered unit, shared by the unit table
// (units.cpp), the free-format reader (listread.cpp) and the unformatted
// records (records.cpp). Not part of the file layer's interface.
//
// A unit holds a POSIX descriptor and one logical position `pos`: the offset
// of the next read or write. Output is collected in `wbuf` (the bytes just
// before `pos` not yet in the file); input comes through a read window `win`
// holding file bytes from `win_off`. A unit is either writing (wbuf may hold
// bytes, the window is empty) or reading (wbuf is empty): the first write
// after anything else cuts the file at `pos`, so a sequential file always ends
// after its last record written.
//
// Every function here expects the unit's mutex to be held by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "seqio/seqio.hpp"

namespace klova::seqio::detail {

struct Unit {
  std::mutex mu;
  int fd = -1;       // -1: not open
  std::string path;  // name given at open, trailing blanks removed
  Form form = Form::Formatted;
  bool buffered = false;  // large output buffer (results reports)
  bool writable = true;   // false when only a read-only open succeeded
  bool regular = true;    // regular file: positioned I/O and cutting apply
  bool writing = false;   // last operation was a write
  std::uint64_t pos = 0;  // offset of the next read or write
  long recno = 0;         // lines (formatted) or records before pos
  std::string wbuf;       // output not yet in the file; ends at pos
  std::vector<char> win;  // read window: file bytes [win_off, win_off + win.size())
  std::uint64_t win_off = 0;
  int write_err = 0;  // errno of the first write into the file that failed since the open
  bool held = false;  // opened while output is held: writes stay in wbuf (see hold_output)
  std::uint64_t held_cut = 0;  // held and written: where the file is to be cut (wbuf starts there)

  ~Unit();  // flushes and closes a unit left open at the end of the process
};

// The unit `unit` (0..MAXUNIT), or nullptr for a number outside the table.
Unit* unit_at(int unit) noexcept;

// "unit 16" (messages about a unit that is not open or out of range).
std::string unit_label(int unit);
// MAXUNIT as text, for messages that must not allocate.
inline constexpr std::string_view kMaxUnitText = "99";
static_assert(MAXUNIT == 99, "kMaxUnitText names MAXUNIT");

// Records a write-side problem "<name>: <what><more>" (never throws: with
// no memory left for the message, the failure is marked without it).
void record_context(std::string_view name, std::string_view what, std::string_view more = {}) noexcept;
// The same for unit `unit`, named by unit_label.
void record_unit_context(int unit, std::string_view what, std::string_view more = {}) noexcept;

// Unit for a read: throws IoError when the number is outside the table, the
// unit is not open, or its form is not `form`; and as refuse_unwritten does.
Unit& unit_for_read(int unit, std::unique_lock<std::mutex>& lock, Form form);

// Before the file of `u` is read: throws IoError "<file>: the file cannot be
// written (<reason>)" when a write into it failed, on this unit since its
// open (a pending block is written first) or on a unit that wrote it before
// and was closed; a scratch file that lost records on a full disk is never
// read back as if it were whole. A file that a unit has since written anew
// from its start is read as usual.
void refuse_unwritten(Unit& u);

// Appends `bytes` at pos (cutting the file first when the unit was not
// writing). `ends_line`: the statement completed a line (default units then
// flush). Returns false on a failure, which is recorded when `report`.
bool put(Unit& u, std::string_view bytes, bool ends_line, bool report = true) noexcept;

// Writes wbuf into the file. Returns false on a failure, recorded when `report`.
bool flush_locked(Unit& u, bool report = true) noexcept;

// Leaves the writing state (flushing what is pending) before a read, a
// rewind or a backspace. Records a failed flush; never throws.
void stop_writing(Unit& u) noexcept;

// Reads the next line (without its line end; a CR before the LF dropped) into
// `line` and moves past it. False at the end of the file. Throws IoError when
// the file cannot be read or the line has no end within MAXLINE characters.
bool fetch_line(Unit& u, std::string& line);

// Copies n bytes at file offset `off` into dst through the read window;
// `backward` fills the window so that it ends at off + n (reading records
// from the end). Returns the bytes copied (fewer at the end of the file).
// Throws IoError when the file cannot be read.
std::size_t read_at(Unit& u, std::uint64_t off, std::size_t n, char* dst, bool backward = false);

// Write statements issued by this thread (statements_issued()).
inline thread_local std::uint64_t statements_on_this_thread = 0;
inline void count_statement() noexcept {
  ++statements_on_this_thread;
}

}  // namespace klova::seqio::detail
