// runfilechk.hpp - checks of the run's file names and files before anything
// is read from them or written into them.
//
// The front end writes "Names.dat"; a slip in it must never cost the user a
// file or hang the engine:
//   - a name longer than its 256-character field would be cut and name
//     another file, and a NUL byte would end it early: both refused;
//   - two lines naming one file (an output over the input data file, two
//     outputs into one file) would destroy or garble it: refused before any
//     file is opened;
//   - a run file that is not a regular file (a named pipe blocks a read for
//     ever, a device may never end): refused; files the engine only
//     writes may be /dev/null.
// Every refusal throws seqio::IoError naming the file, its role and its line
// of "Names.dat"; the run driver makes it completion code 91.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "seqio/seqio.hpp"

namespace klova {

// Width of a file-name field of "Names.dat" (lines 5 to 28).
inline constexpr std::size_t NAMEFIELD = 256;

// Checks line k (5..28) of "Names.dat" as read, before it goes into its
// 256-character field: no NUL byte, and no more characters than the field
// holds once trailing blanks are dropped. `list` is the list's own name, for
// the message. Throws seqio::IoError ("Names.dat, line 5, col 257: input data
// file: a name of 268 characters: expected a name of at most 256 characters").
void check_name_line(int k, std::string_view raw, const std::string& list);

// Checks that the lines 5 to 28 of FILENAMES name distinct files, and that
// none of them is the list itself or a lock file (this folder's, or any
// file named Names.dat.lock, by its name or where its links lead). Two names are one file when their resolved
// paths are equal or, for files that exist, their device and inode are.
// Several outputs may name /dev/null. Throws seqio::IoError naming both lines
// of the first clash found. Reads FILENAMES; opens nothing.
void check_name_clashes();

// `name` as the checks compare names: absolute, with "." and ".." and the
// symbolic links of the part that exists resolved, and a symbolic link to a
// file not made yet followed to the name of that file.
std::string full_name(const std::string& name);

// Where the name `name` leads: `name` itself, or for a symbolic link the
// name its chain of links ends in (a link's target relative to the link's
// own folder), the file the system creates when `name` is opened with
// creation. `link`: `name` is a symbolic link; `err`: ELOOP for a chain that
// never ends (40 links), else 0. Reads the links only; opens nothing.
struct LinkEnd {
  std::string name;  // where the chain ends ("nodir/target.sum")
  bool link = false;  // `name` given was a symbolic link
  int err = 0;        // 0, or ELOOP
};
LinkEnd link_end(const std::string& name);

// The refusal of a file the run cannot create: "<name>: <what>: No such
// file or directory: expected a file the run can create"; for a symbolic
// link its chain's end is named with the reason ("link.sum: summary report,
// line 8 of Names.dat: a symbolic link to 'nodir/target.sum', the file
// cannot be opened or created (No such file or directory): expected a file
// the run can create"). `err` is the errno of the failed creation.
seqio::IoError cannot_create(const std::string& name, const std::string& what, int err);

// Checks that no line of FILENAMES but the input data file (line 5) and the
// moment-curvature listing (line 27) names `earlier`, the full name of the
// moment-curvature listing of the run before in the folder (kept_listing_name,
// runlock.hpp; "" checks nothing): every other file of the list is written
// by the run or the front end, and the listing is an input the front end
// supplies (two lines swapped in "Names.dat" would put an output there).
// Throws seqio::IoError naming the line and saying how to go on (remove the
// lock file if that file is no longer the listing). Reads FILENAMES; opens
// nothing.
void check_earlier_listing(const std::string& earlier);

// The kind of the existing file `name` for `unit`'s role: "" when it may be
// used (a regular file, a missing file, or /dev/null for a file the engine
// only writes or the stop-flag file), otherwise what it is ("a named pipe",
// "a character device", "the null device" ...).
std::string unusable_kind(int unit, const std::string& name);
// What `unit`'s file may be, for messages: "a regular file" for the files
// the engine reads (the list, the input data file, the moment-curvature
// listing, the scratch files it reads back), "a regular file or /dev/null"
// for the others.
std::string_view usable_kinds(int unit);

// The run's outputs are held in memory from the opening of the run files
// until the input is accepted (read, converted and echoed without a
// refusal). accept_run_outputs() then checks again that every output of the
// list, and the plate files when the model has a plate cap, can be written;
// holds every file the run writes against runs of other folders
// (hold_run_file); cuts every output of the list that still holds an
// earlier run's text; writes the held output into the files; and announces
// the start of the analysis in the progress file. Throws seqio::IoError
// naming the first file that cannot be written or is held by another run;
// when a check failed the output is still held (the caller drops it) and no
// file has changed. Does nothing when no output is held.
void accept_run_outputs();

}  // namespace klova
