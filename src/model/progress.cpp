// progress.cpp - the progress-file and stop-flag protocols.
#include "model/progress.hpp"

#include <atomic>
#include <optional>

#include "model/filenames.hpp"
#include "model/units_table.hpp"

namespace klova {

namespace {

// The front end's clearing of the stop-flag file (set_stop_flag_clearer).
std::atomic<void (*)()> g_stop_clearer{nullptr};
// The process's own stop request (raise_stop_request); lock-free, so that a
// signal handler may set it.
std::atomic<int> g_stop_raised{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Runs `body` with the run's recorded write error set aside and put back
// afterwards, so that the protocol's own write failures are not charged to
// the run. Returns true when body's writes all succeeded. Calling thread only:
// no other thread writes while the protocols run.
template <class Body>
bool isolated(Body&& body) noexcept {
  std::optional<seqio::IoError> earlier = seqio::take_write_error();
  try {
    body();
  } catch (...) {
    // A protocol never fails the run; whatever went wrong counts as a failed write.
    try {
      seqio::record_write_error(seqio::IoError(run_file_name(PROGFILE), 0, 0, "", ""));
    } catch (...) {
      seqio::record_lost_write_error();
    }
  }
  const bool ok = !seqio::take_write_error().has_value();
  if (earlier) seqio::record_write_error(*earlier);
  return ok;
}

}  // namespace

bool progress_message(std::string_view fmt, std::span<const seqio::Item> items) noexcept {
  bool opened = false;
  const bool ok = isolated([&] {
    opened = try_open_run_file(PROGFILE);
    if (!opened) return;
    seqio::write(PROGFILE, fmt, items);
    seqio::close(PROGFILE);
  });
  return opened && ok;
}

bool progress_records(std::initializer_list<std::string_view> records) noexcept {
  bool all = false;
  isolated([&] {
    if (!try_open_run_file(PROGFILE)) return;
    all = true;
    for (std::string_view r : records) {
      // An empty text is an empty free-format record; a failed record ends
      // the message there.
      const bool written =
          r.empty() ? seqio::try_write_list(PROGFILE, {}) : seqio::try_write_list(PROGFILE, {r});
      if (!written) {
        all = false;
        break;
      }
    }
    seqio::close(PROGFILE);
  });
  return all;
}

int stop_value() noexcept {
  int value = 0;
  isolated([&] {
    if (!try_open_run_file(STOPFILE)) return;
    try {
      int item = 0;
      seqio::read_list(STOPFILE, {item});
      value = item;
    } catch (const seqio::IoError&) {
      value = 0;  // empty file, end of file, or an item that is not an integer
    }
    seqio::close(STOPFILE);
  });
  return value;
}

bool stop_requested() noexcept {
  return g_stop_raised.load() != 0 || stop_value() == 1;
}

void raise_stop_request() noexcept {
  g_stop_raised.store(1);
}

void set_stop_flag_clearer(void (*clear)()) noexcept {
  g_stop_clearer.store(clear);
}

bool front_end_clears_stop_flag() noexcept {
  return g_stop_clearer.load() != nullptr;
}

void clear_stop_flag() noexcept {
  if (void (*clear)() = g_stop_clearer.load()) clear();
}

}  // namespace klova
