// progress.hpp - the progress-file and stop-flag protocols, the run's two
// small channels to the front end.
//
// Progress: every message opens the progress file (PROGFILE, unit 21) anew,
// writes its record and closes it; the opening positions the file at its
// start, so the file always holds only the newest message. A progress file
// that cannot be opened skips the message; a failed write skips the rest of
// the record. Neither ever fails the run.
//
// Stop flag: every check opens the stop-flag file (STOPFILE, unit 22; a
// missing file is created empty), reads one free-format integer and closes
// it. Only the value 1 is a stop request; an empty file, a blank line, a
// text, any other number or a file that cannot be opened read as 0.
//
// Both run on the calling thread, never inside a parallel region: they set
// aside the run's recorded write error while they work, so their own
// failures do not count as a run-file error.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "seqio/seqio.hpp"

namespace klova {

// One progress message written with the formatted write `fmt`, e.g.
// progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED'//)", {i, n}).
// Returns true when the message was written.
bool progress_message(std::string_view fmt, std::span<const seqio::Item> items) noexcept;
inline bool progress_message(std::string_view fmt, std::initializer_list<seqio::Item> items = {}) noexcept {
  return progress_message(fmt, std::span<const seqio::Item>(items.begin(), items.size()));
}

// One progress message of free-format records, one text per record (each
// record begins with one blank); a failed record skips the records after it.
// Returns true when every record was written.
bool progress_records(std::initializer_list<std::string_view> records) noexcept;

// The stop value of the stop-flag protocol: the file's first free-format
// integer, or 0.
int stop_value() noexcept;
// True when the stop-flag file asks the run to stop (stop value 1).
inline bool stop_requested() noexcept {
  return stop_value() == 1;
}

}  // namespace klova
