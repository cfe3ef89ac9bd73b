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
// text, any other number or a file that cannot be opened read as 0. A
// request the front end raises in the process counts as the value 1.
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
// True when the run is asked to stop: a stop request raised in the process
// (raise_stop_request), or the stop-flag file holding stop value 1.
bool stop_requested() noexcept;
// Raises the process's own stop request, seen at the run's next check
// whatever the stop-flag file is (/dev/null, a file that cannot be
// written): the front end's signal handler calls it. Safe in a signal
// handler; the request stays for the life of the process.
void raise_stop_request() noexcept;

// A front end that writes the stop-flag file itself (the klova command)
// clears it once the run's input is accepted, so that a request an earlier
// run left there never stops a new one and a refused run leaves the file as
// it was: it registers the clearing `clear` here (nullptr: none). The run
// driver calls it through clear_stop_flag() once the input is accepted and
// the outputs are written, before the analysis; until then the file is not
// read (what it holds is an earlier run's). Without it (a library caller)
// the file is read from the file-opening step on. The engine itself never
// writes into the file.
void set_stop_flag_clearer(void (*clear)()) noexcept;
// True when a front end clears the stop-flag file (set_stop_flag_clearer).
bool front_end_clears_stop_flag() noexcept;
// Calls the front end's clearing, when one is registered.
void clear_stop_flag() noexcept;

}  // namespace klova
