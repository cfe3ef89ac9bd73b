// textlines.hpp - the command's reading of the run's text files: "Names.dat",
// the progress file and the runtime log. Any of them may be named wrongly (a
// device that never ends, a named pipe nobody writes): the command reads
// only regular files, and only so far.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace klova::app {

// The lines of the regular file `name`, without their line ends (CR LF read
// as LF): the first `first` lines at most when `first` > 0, otherwise the
// last `last` lines. A line longer than seqio::MAXLINE ends a read of the
// first lines (that line and those after it are not read); a read of the last
// lines skips it. Empty when the file is missing, cannot
// be read or is not a regular file (a named pipe would block the reader).
std::vector<std::string> text_lines(const std::string& name, std::size_t first, std::size_t last = 0);

// What is known of a file before a run, to tell afterwards whether the run
// wrote it: a file the run did not touch may be an earlier run's.
struct FileStamp {
  bool exists = false;
  unsigned long long dev = 0, ino = 0, size = 0;
  long long mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp stamp_of(const std::string& name);

}  // namespace klova::app
