// units.cpp - the table of numbered units: open, close, flush, rewind, the
// formatted and free-format write statements, and the buffered file access
// that the readers share (see unitstate.hpp).
//
// Output buffering. Every unit collects its output and hands it to the
// operating system in blocks: 64 KiB for a unit opened with buffered = false
// (the default: runtime log, status file, plot data, listings), 256 KiB for a
// buffered unit (results report, short results) and every unformatted unit;
// and at flush(), at close(), and before the unit is read, rewound or
// backspaced. Callers flush where a front end follows the file (the runtime
// log); the progress file is closed after each message. Blocks always end on
// a line end of a completed write statement, so a reader sees whole lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "seqio/seqio.hpp"
#include "seqio/unitstate.hpp"

namespace klova::seqio {
namespace detail {
namespace {

constexpr std::size_t kWindow = 64 * 1024;        // read window
constexpr std::size_t kLineUnitCap = 64 * 1024;   // default formatted unit: block size
constexpr std::size_t kBufferedCap = 256 * 1024;  // buffered and unformatted units: block size

std::string errno_text(int err) {
  return std::error_code(err, std::generic_category()).message();
}

// An error about the file itself (open, read, write), with the system's reason.
IoError file_error(const std::string& name, long line, const std::string& what, int err) {
  IoError e(name, line, 0, "", "");
  e.set_context(what + " (" + errno_text(err) + ")");
  return e;
}

// The file whose writes fail as on a full disk (testhooks::fail_writes_to).
std::atomic<bool> g_fail_armed{false};
std::mutex g_fail_mu;
std::string g_fail_path;

bool write_fails(const std::string& path) noexcept {
  if (!g_fail_armed.load()) return false;
  const std::lock_guard<std::mutex> lock(g_fail_mu);
  return path == g_fail_path;
}

// Writes wbuf at its place in the file. Returns 0 or the errno of the failure;
// wbuf is emptied either way, so a failing disk is reported once per flush and
// does not pile up memory.
int write_out(Unit& u) noexcept {
  if (!u.wbuf.empty() && write_fails(u.path)) {
    u.wbuf.clear();
    return ENOSPC;
  }
  const char* p = u.wbuf.data();
  std::size_t left = u.wbuf.size();
  std::uint64_t off = u.pos - left;
  int err = 0;
  while (left > 0) {
    const ssize_t k = u.regular ? ::pwrite(u.fd, p, left, static_cast<off_t>(off)) : ::write(u.fd, p, left);
    if (k < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (k == 0) {
      err = EIO;
      break;
    }
    p += k;
    off += static_cast<std::uint64_t>(k);
    left -= static_cast<std::size_t>(k);
  }
  u.wbuf.clear();
  return err;
}

// Fills the read window with up to kWindow file bytes from offset `start`.
void fill_window(Unit& u, std::uint64_t start) {
  u.win.resize(kWindow);
  std::size_t got = 0;
  while (got < kWindow) {
    const ssize_t k = u.regular
                          ? ::pread(u.fd, u.win.data() + got, kWindow - got, static_cast<off_t>(start + got))
                          : ::read(u.fd, u.win.data() + got, kWindow - got);
    if (k < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      u.win.clear();
      throw file_error(u.path, u.recno + 1, "the file cannot be read", err);
    }
    if (k == 0) break;
    got += static_cast<std::size_t>(k);
  }
  u.win.resize(got);
  u.win_off = start;
}

void reset_state(Unit& u) {
  u.fd = -1;
  u.path.clear();
  u.form = Form::Formatted;
  u.buffered = false;
  u.writable = true;
  u.regular = true;
  u.writing = false;
  u.pos = 0;
  u.recno = 0;
  u.wbuf.clear();
  u.win.clear();
  u.win_off = 0;
  u.held = false;
  u.held_cut = 0;
  u.write_err = 0;
}

// Held output (hold_output): the switch, and what held units left when they
// were closed, in the order of their closing.
std::atomic<bool> g_hold{false};
struct HeldFile {
  std::string path;
  bool written = false;
  std::uint64_t cut = 0;
  std::string bytes;
};
std::mutex g_held_mu;
std::vector<HeldFile> g_held_files;

// Files whose writing failed (a full disk, a file-size limit), by device and
// inode, with the errno of the failure: what they hold is not what was
// written, so a unit that reads one back is refused with the failed write
// (see refuse_unwritten). A file leaves the list when a unit writes it anew
// from its start, and every file when a run starts (forget_failed_writes).
struct FailedFile {
  dev_t dev;
  ino_t ino;
  int err;
};
std::mutex g_failed_mu;
std::vector<FailedFile> g_failed_files;
std::atomic<bool> g_any_failed{false};  // the list is not empty: reads need not look it up otherwise

// Notes that the writing of the file open on `u` failed with `err`.
void note_failed_file(const Unit& u, int err) noexcept {
  struct stat st {};
  if (::fstat(u.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  try {
    const std::lock_guard<std::mutex> lock(g_failed_mu);
    for (FailedFile& f : g_failed_files)
      if (f.dev == st.st_dev && f.ino == st.st_ino) {
        f.err = err;
        return;
      }
    g_failed_files.push_back({st.st_dev, st.st_ino, err});
    g_any_failed.store(true);
  } catch (...) {
    // Not kept for a later reader of the file: the run still learns that
    // a write failed.
    record_lost_write_error();
  }
}

// The errno of the failed writing of the file open on `u`, or 0; `forget`
// takes the file off the list.
int failed_file_err(const Unit& u, bool forget) noexcept {
  if (!g_any_failed.load()) return 0;
  struct stat st {};
  if (::fstat(u.fd, &st) != 0) return 0;
  const std::lock_guard<std::mutex> lock(g_failed_mu);
  for (auto f = g_failed_files.begin(); f != g_failed_files.end(); ++f)
    if (f->dev == st.st_dev && f->ino == st.st_ino) {
      const int err = f->err;
      if (forget) g_failed_files.erase(f);
      g_any_failed.store(!g_failed_files.empty());
      return err;
    }
  return 0;
}

void close_locked(Unit& u) noexcept {
  if (u.fd < 0) return;
  if (u.held) {
    // The placeholder descriptor goes; what was written waits for
    // release_output with the file's name.
    try {
      const std::lock_guard<std::mutex> lock(g_held_mu);
      g_held_files.push_back({u.path, u.writing, u.held_cut, std::move(u.wbuf)});
    } catch (...) {
      record_context(u.path, "no memory left for the output held until the input is accepted");
    }
    ::close(u.fd);
    reset_state(u);
    return;
  }
  flush_locked(u, true);
  if (u.write_err != 0) note_failed_file(u, u.write_err);
  if (::close(u.fd) != 0 && errno != EINTR) {
    try {
      record_write_error(file_error(u.path, 0, "the file cannot be closed", errno));
    } catch (...) {
      record_lost_write_error();
    }
  }
  reset_state(u);
}

std::array<Unit, MAXUNIT + 1>& table() {
  static std::array<Unit, MAXUNIT + 1> units;
  return units;
}

// Opens `name` on the locked unit `u` while output is held: an existing file
// for reading only, a missing one not at all (reads then meet the end of an
// empty file). Returns 0, or the errno of the failure.
int open_held(Unit& u, std::string name, Form form, bool buffered) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  bool regular = true;
  if (fd < 0) {
    if (errno != ENOENT) return errno;
    fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
  } else {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
      ::close(fd);
      return err;
    }
    regular = S_ISREG(st.st_mode);
  }
  u.fd = fd;
  u.path = std::move(name);
  u.form = form;
  u.buffered = buffered;
  u.writable = true;
  u.regular = regular;
  u.held = true;
  return 0;
}

// Opens the file `name` as open() does: read and write, created when missing,
// read only when that is all the file allows. Returns the descriptor, or -1
// with errno set; `writable` says which open succeeded.
int open_for_unit(const std::string& name, bool& writable) {
  writable = true;
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    const int first = errno;
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      errno = first;
      return -1;
    }
    writable = false;
  }
  return fd;
}

// Opens `path` on the locked unit `u`. Returns 0, or the errno of the failure.
// `may_hold`: the open is held while output is held (see hold_output).
int open_locked(Unit& u, const std::string& path, Form form, bool buffered, bool may_hold = true) {
  close_locked(u);
  // Names come from fixed-length texts: trailing blanks are not part of them.
  std::string name = path;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return ENOENT;
  if (may_hold && g_hold.load()) return open_held(u, std::move(name), form, buffered);

  // A read-only input file is still read; a write to it is then refused.
  bool writable = true;
  const int fd = open_for_unit(name, writable);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return err;
  }
  u.fd = fd;
  u.path = std::move(name);
  u.form = form;
  u.buffered = buffered;
  u.writable = writable;
  u.regular = S_ISREG(st.st_mode);
  return 0;
}

std::string trimmed(const std::string& s) {
  std::string t = s;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The record of a free-format write: one blank, then each item (an integer as
// I12, a real as 1PE24.15E3, a text as it stands), then the line end.
std::string list_record(std::span<const Item> items) {
  std::string s = " ";
  char buf[64];
  for (const Item& it : items) {
    switch (it.kind) {
      case Item::Kind::Int: {
        const int k = std::snprintf(buf, sizeof buf, "%12lld", it.i);
        s.append(k > 12 ? std::string(12, '*') : std::string(buf, static_cast<std::size_t>(k)));
        break;
      }
      case Item::Kind::Real: {
        std::string f;
        if (std::isnan(it.d)) {
          f = "NaN";
        } else if (std::isinf(it.d)) {
          f = it.d < 0 ? "-Infinity" : "Infinity";
        } else {
          // d.ddddddddddddddd with the exponent widened to three digits.
          std::snprintf(buf, sizeof buf, "%.15E", it.d);
          const std::string m(buf);
          const std::size_t e = m.find('E');
          const int x = std::atoi(m.c_str() + e + 1);
          std::snprintf(buf, sizeof buf, "%c%03d", x < 0 ? '-' : '+', std::abs(x));
          f = m.substr(0, e) + "E" + buf;
        }
        if (f.size() < 24) s.append(24 - f.size(), ' ');
        s += f;
        break;
      }
      case Item::Kind::Text:
        s.append(it.s);
        break;
    }
  }
  s += '\n';
  return s;
}

// Appends one statement's text to a unit, or to the calling thread's
// capture of it. `report`: record failures.
bool emit(int unit, std::string_view text, bool report) noexcept {
  count_statement();
  if (std::string* t = Capture::text_of(unit)) {
    try {
      t->append(text);
      return true;
    } catch (...) {
      if (report) record_unit_context(unit, "no memory left for the captured lines");
      return false;
    }
  }
  Unit* u = unit_at(unit);
  if (u == nullptr) {
    if (report)
      record_unit_context(unit, "write on a unit number outside 0..", kMaxUnitText);
    return false;
  }
  const std::lock_guard<std::mutex> lock(u->mu);
  if (u->fd < 0) {
    if (report) record_unit_context(unit, "write on a unit that is not open");
    return false;
  }
  if (u->form != Form::Formatted) {
    if (report) record_context(u->path, "formatted write on a unit opened for unformatted records");
    return false;
  }
  return put(*u, text, !text.empty() && text.back() == '\n', report);
}

}  // namespace

Unit::~Unit() {
  // The end of the process: keep what was written. Errors can no longer be
  // reported (the error slot may be gone already). Held output was never
  // accepted: it is not written.
  if (fd < 0) return;
  if (writing && !wbuf.empty() && !held) write_out(*this);
  ::close(fd);
}

void record_context(std::string_view name, std::string_view what, std::string_view more) noexcept {
  try {
    IoError e(std::string(name), 0, 0, "", "");
    e.set_context(std::string(what) + std::string(more));
    record_write_error(e);
  } catch (...) {
    record_lost_write_error();
  }
}

void record_unit_context(int unit, std::string_view what, std::string_view more) noexcept {
  try {
    record_context(unit_label(unit), what, more);
  } catch (...) {
    record_lost_write_error();
  }
}

Unit* unit_at(int unit) noexcept {
  if (unit < 0 || unit > MAXUNIT) return nullptr;
  return &table()[static_cast<std::size_t>(unit)];
}

std::string unit_label(int unit) {
  return "unit " + std::to_string(unit);
}

Unit& unit_for_read(int unit, std::unique_lock<std::mutex>& lock, Form form) {
  Unit* u = unit_at(unit);
  if (u == nullptr) {
    throw IoError(unit_label(unit), 0, 0, "a unit number in 0.." + std::to_string(MAXUNIT),
                  std::to_string(unit));
  }
  lock = std::unique_lock<std::mutex>(u->mu);
  if (u->fd < 0) {
    IoError e(unit_label(unit), 0, 0, "", "");
    e.set_context("read from a unit that is not open");
    throw e;
  }
  if (u->form != form) {
    IoError e(u->path, 0, 0, "", "");
    e.set_context(form == Form::Formatted ? "text read on a unit opened for unformatted records"
                                          : "record read on a unit opened for formatted text");
    throw e;
  }
  refuse_unwritten(*u);
  return *u;
}

void refuse_unwritten(Unit& u) {
  if (u.held) return;
  stop_writing(u);
  const int err = u.write_err != 0 ? u.write_err : failed_file_err(u, false);
  if (err != 0) throw file_error(u.path, 0, "the file cannot be written", err);
}

bool put(Unit& u, std::string_view bytes, bool ends_line, bool report) noexcept {
  if (!u.writable) {
    if (report) record_context(u.path, "write on a file that can only be read");
    return false;
  }
  if (!u.writing) {
    // First write after the open, a read, a rewind or a backspace: the file
    // ends here from now on.
    u.win.clear();
    if (u.held) {
      u.held_cut = u.pos;
    } else if (u.regular && ::ftruncate(u.fd, static_cast<off_t>(u.pos)) != 0) {
      if (u.write_err == 0) u.write_err = errno;
      if (report)
        record_write_error(file_error(u.path, 0, "the file cannot be cut at the write position", errno));
      return false;
    } else if (u.pos == 0) {
      (void)failed_file_err(u, true);  // written anew from its start
    }
    u.writing = true;
  }
  try {
    u.wbuf.append(bytes);
  } catch (...) {
    if (report) record_context(u.path, "no memory left for the output buffer");
    return false;
  }
  u.pos += bytes.size();
  if (u.form == Form::Formatted) u.recno += static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));

  const bool line_unit = !u.buffered && u.form == Form::Formatted;
  if (!u.held && (ends_line || u.form == Form::Unformatted) &&
      u.wbuf.size() >= (line_unit ? kLineUnitCap : kBufferedCap))
    return flush_locked(u, report);
  return true;
}

bool flush_locked(Unit& u, bool report) noexcept {
  if (u.wbuf.empty() || u.held) return true;  // held output stays in memory
  const int err = write_out(u);
  if (err == 0) return true;
  if (u.write_err == 0) u.write_err = err;
  if (report) {
    try {
      record_write_error(file_error(u.path, 0, "the file cannot be written", err));
    } catch (...) {
      record_lost_write_error();
    }
  }
  return false;
}

void stop_writing(Unit& u) noexcept {
  if (!u.writing) return;
  if (u.held) {
    // Held output is not in the file: what a read would find there is not
    // what was written.
    record_context(u.path, "output held until the input is accepted cannot be read back");
    return;
  }
  flush_locked(u, true);
  u.writing = false;
}

bool fetch_line(Unit& u, std::string& line) {
  stop_writing(u);
  line.clear();
  // A line with no end within the bound is refused here rather than read
  // into memory without end (a device that never ends, a binary file). The
  // position stays inside the line; the caller stops reading the file.
  const auto too_long = [&u] {
    IoError e(u.path, u.recno + 1, 0, "a line end within " + std::to_string(MAXLINE) + " characters", "");
    e.set_context("line too long");
    return e;
  };
  bool any = false;  // a byte of this line was seen (a last line may lack its LF)
  for (;;) {
    if (u.pos < u.win_off || u.pos >= u.win_off + u.win.size()) {
      fill_window(u, u.pos);
      if (u.win.empty()) break;
    }
    const char* b = u.win.data() + (u.pos - u.win_off);
    const std::size_t n = static_cast<std::size_t>(u.win_off + u.win.size() - u.pos);
    any = true;
    if (const void* nl = std::memchr(b, '\n', n)) {
      const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(nl) - b);
      if (line.size() + k > MAXLINE + 1) throw too_long();  // one more for a CR before the LF
      line.append(b, k);
      u.pos += k + 1;
      break;
    }
    if (line.size() + n > MAXLINE + 1) throw too_long();
    line.append(b, n);
    u.pos += n;
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();  // CR LF from Windows
  if (line.size() > MAXLINE) throw too_long();
  ++u.recno;
  return true;
}

std::size_t read_at(Unit& u, std::uint64_t off, std::size_t n, char* dst, bool backward) {
  if (n == 0) return 0;
  const auto in_window = [&u](std::uint64_t a, std::size_t len) {
    return a >= u.win_off && a + len <= u.win_off + u.win.size();
  };
  if (!in_window(off, n)) {
    if (n >= kWindow) {
      // A large record: read it straight into its place.
      std::size_t got = 0;
      while (got < n) {
        const ssize_t k = u.regular ? ::pread(u.fd, dst + got, n - got, static_cast<off_t>(off + got))
                                    : ::read(u.fd, dst + got, n - got);
        if (k < 0) {
          if (errno == EINTR) continue;
          throw file_error(u.path, 0, "the file cannot be read", errno);
        }
        if (k == 0) break;
        got += static_cast<std::size_t>(k);
      }
      return got;
    }
    const std::uint64_t end = off + n;
    fill_window(u, backward ? (end > kWindow ? end - kWindow : 0) : off);
  }
  if (off < u.win_off || off >= u.win_off + u.win.size()) return 0;
  const std::size_t avail =
      std::min<std::size_t>(n, static_cast<std::size_t>(u.win_off + u.win.size() - off));
  std::memcpy(dst, u.win.data() + (off - u.win_off), avail);
  return avail;
}

}  // namespace detail

using detail::Unit;
using detail::unit_at;

// ---------------------------------------------------------------- units

// Opens `path` on `unit` with status "UNKNOWN" (see the file comment of
// seqio.hpp). Trailing blanks of the name are dropped. Throws IoError when the
// unit number is outside the table or the file can neither be opened nor
// created.
void open(int unit, const std::string& path, Form form, bool buffered) {
  Unit* u = unit_at(unit);
  if (u == nullptr) {
    throw IoError(detail::unit_label(unit), 0, 0, "a unit number in 0.." + std::to_string(MAXUNIT),
                  std::to_string(unit));
  }
  const std::lock_guard<std::mutex> lock(u->mu);
  const int err = detail::open_locked(*u, path, form, buffered);
  if (err != 0) {
    std::string name = detail::trimmed(path);
    throw detail::file_error(name.empty() ? detail::unit_label(unit) : name, 0,
                             "the file cannot be opened or created", err);
  }
}

bool try_open(int unit, const std::string& path, Form form, bool buffered) noexcept {
  Unit* u = unit_at(unit);
  if (u == nullptr) return false;
  try {
    const std::lock_guard<std::mutex> lock(u->mu);
    return detail::open_locked(*u, path, form, buffered, false) == 0;
  } catch (...) {
    return false;
  }
}

void close(int unit) noexcept {
  Unit* u = unit_at(unit);
  if (u == nullptr) return;
  const std::lock_guard<std::mutex> lock(u->mu);
  detail::close_locked(*u);
}

void close_all() noexcept {
  for (int unit = 0; unit <= MAXUNIT; ++unit) close(unit);
}

int flush(int unit) noexcept {
  Unit* u = unit_at(unit);
  if (u == nullptr) return 0;
  const std::lock_guard<std::mutex> lock(u->mu);
  if (u->fd >= 0) detail::flush_locked(*u, true);
  return u->write_err;
}

// Positions the unit at the start of its file; the next write cuts it there.
// A unit that is not open is left alone.
void rewind(int unit) {
  Unit* u = unit_at(unit);
  if (u == nullptr) return;
  const std::lock_guard<std::mutex> lock(u->mu);
  if (u->fd < 0) return;
  detail::stop_writing(*u);
  u->pos = 0;
  u->recno = 0;
  u->win.clear();  // the file may have been changed through another unit
}

// ---------------------------------------------------------------- held output

namespace detail {
namespace {

// Writes what a held unit kept into the file now opened on `fd`: cut where
// the first write was, then the bytes from there. Returns 0 or an errno.
int write_held(int fd, bool regular, std::uint64_t cut, const std::string& bytes) {
  if (regular && ::ftruncate(fd, static_cast<off_t>(cut)) != 0) return errno;
  Unit scratch;
  scratch.fd = fd;
  scratch.regular = regular;
  scratch.wbuf = bytes;
  scratch.pos = cut + bytes.size();
  const int err = write_out(scratch);
  scratch.fd = -1;  // the caller closes it
  return err;
}

bool is_regular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace
}  // namespace detail

void forget_failed_writes() noexcept {
  const std::lock_guard<std::mutex> lock(detail::g_failed_mu);
  detail::g_failed_files.clear();
  detail::g_any_failed.store(false);
}

void hold_output() noexcept {
  detail::g_hold.store(true);
}

bool output_held() noexcept {
  return detail::g_hold.load();
}

void release_output() {
  detail::g_hold.store(false);
  std::vector<detail::HeldFile> closed;
  {
    const std::lock_guard<std::mutex> lock(detail::g_held_mu);
    closed.swap(detail::g_held_files);
  }
  std::optional<IoError> first;
  const auto fail = [&first](const std::string& name, const std::string& what, int err) {
    if (!first) first = detail::file_error(name, 0, what, err);
  };
  // The units closed while held first, in the order they were closed.
  for (const detail::HeldFile& f : closed) {
    bool writable = true;
    const int fd = detail::open_for_unit(f.path, writable);
    if (fd < 0) {
      fail(f.path, "the file cannot be opened or created", errno);
      continue;
    }
    if (f.written) {
      const int err = writable ? detail::write_held(fd, detail::is_regular(fd), f.cut, f.bytes) : EACCES;
      if (err != 0) fail(f.path, "the file cannot be written", err);
    }
    ::close(fd);
  }
  // Then the units still open: their files take the placeholders' place.
  for (int unit = 0; unit <= MAXUNIT; ++unit) {
    Unit& u = *unit_at(unit);
    const std::lock_guard<std::mutex> lock(u.mu);
    if (u.fd < 0 || !u.held) continue;
    bool writable = true;
    const int fd = detail::open_for_unit(u.path, writable);
    if (fd < 0) {
      fail(u.path, "the file cannot be opened or created", errno);
      ::close(u.fd);
      detail::reset_state(u);
      continue;
    }
    ::close(u.fd);
    u.fd = fd;
    u.held = false;
    u.writable = writable;
    u.regular = detail::is_regular(fd);
    u.win.clear();
    if (!u.writing) continue;
    const int err = writable ? detail::write_held(fd, u.regular, u.held_cut, u.wbuf) : EACCES;
    u.wbuf.clear();
    if (err != 0) fail(u.path, "the file cannot be written", err);
  }
  if (first) throw *first;
}

void drop_output() noexcept {
  detail::g_hold.store(false);
  {
    const std::lock_guard<std::mutex> lock(detail::g_held_mu);
    detail::g_held_files.clear();
  }
  for (int unit = 0; unit <= MAXUNIT; ++unit) {
    Unit& u = *unit_at(unit);
    const std::lock_guard<std::mutex> lock(u.mu);
    if (u.fd < 0 || !u.held) continue;
    ::close(u.fd);
    detail::reset_state(u);
  }
}

bool is_open(int unit) noexcept {
  Unit* u = unit_at(unit);
  if (u == nullptr) return false;
  const std::lock_guard<std::mutex> lock(u->mu);
  return u->fd >= 0;
}

std::string name_of(int unit) {
  Unit* u = unit_at(unit);
  if (u == nullptr) return "";
  const std::lock_guard<std::mutex> lock(u->mu);
  return u->path;
}

bool at_eof(int unit) {
  Unit* u = unit_at(unit);
  if (u == nullptr) return false;
  const std::lock_guard<std::mutex> lock(u->mu);
  if (u->fd < 0) return false;
  if (u->writing) return true;  // the file ends where the last write stopped
  if (u->pos >= u->win_off && u->pos < u->win_off + u->win.size()) return false;
  detail::fill_window(*u, u->pos);
  return u->win.empty();
}

// ---------------------------------------------------------------- writes

namespace {
thread_local Capture* tl_capture = nullptr;  // the calling thread's innermost capture
}  // namespace

Capture::Capture(std::span<const int> units, std::span<std::string> texts) noexcept
    : units_(units), texts_(texts), outer_(tl_capture) {
  tl_capture = this;
}

Capture::~Capture() {
  tl_capture = outer_;
}

std::string* Capture::text_of(int unit) noexcept {
  const Capture* c = tl_capture;
  if (c == nullptr) return nullptr;
  for (std::size_t k = 0; k < c->units_.size() && k < c->texts_.size(); ++k)
    if (c->units_[k] == unit) return &c->texts_[k];
  return nullptr;
}

// One formatted write statement: the text is built outside the unit's lock
// (threads format in parallel) and appended under it, so the statement's
// lines stay together. A bad format or item is recorded, and nothing written.
void write(int unit, std::string_view fmt, std::span<const Item> items) noexcept {
  std::string text;
  try {
    text = format(fmt, items);
  } catch (const IoError& e) {
    try {
      // Name the unit's file; the place in the format text becomes context:
      // "res.out: format, col 4: expected ..., found '...'".
      std::string file = name_of(unit);
      if (file.empty()) file = detail::unit_label(unit);
      std::string where = e.file();
      const auto add = [&where](const std::string& sep, const std::string& piece) {
        if (!where.empty()) where += sep;
        where += piece;
      };
      if (e.line() > 0) add(", ", "line " + std::to_string(e.line()));
      if (e.col() > 0) add(", ", "col " + std::to_string(e.col()));
      if (!e.context().empty()) add(": ", e.context());
      IoError named(file, 0, 0, e.expected(), e.found(), e.item());
      if (!where.empty()) named.set_context(where);
      record_write_error(named);
    } catch (...) {
      record_write_error(e);
    }
    return;
  } catch (const std::exception& e) {
    detail::record_unit_context(unit, "write failed: ", e.what());
    return;
  } catch (...) {
    detail::record_unit_context(unit, "write failed");
    return;
  }
  detail::emit(unit, text, true);
}

void write_list(int unit, std::span<const Item> items) noexcept {
  try {
    detail::emit(unit, detail::list_record(items), true);
  } catch (...) {
    detail::record_unit_context(unit, "no memory left for a free-format record");
  }
}

// Nothing is recorded: the caller acts on the result (the progress message
// skips the rest of its record).
bool try_write_list(int unit, std::initializer_list<Item> items) noexcept {
  try {
    return detail::emit(unit, detail::list_record(std::span<const Item>(items.begin(), items.size())), false);
  } catch (...) {
    return false;
  }
}

std::string list_text(std::span<const Item> items) { return detail::list_record(items); }

void write_raw(int unit, std::string_view text) noexcept {
  detail::emit(unit, text, true);
}

std::uint64_t statements_issued() noexcept {
  return detail::statements_on_this_thread;
}

namespace testhooks {
void fail_writes_to(const std::string& path) {
  const std::lock_guard<std::mutex> lock(detail::g_fail_mu);
  detail::g_fail_path = path;
  detail::g_fail_armed.store(!path.empty());
}
}  // namespace testhooks

}  // namespace klova::seqio
