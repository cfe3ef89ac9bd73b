// runfilechk.cpp - checks of the run's file names and files (see
// runfilechk.hpp).
#include "runctl/runfilechk.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/filenames.hpp"
#include "model/units_table.hpp"
#include "runctl/runlock.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The unit of line k of "Names.dat"; -1 for a line that names no file.
int unit_of_line(int k) {
  for (int unit = 0; unit <= seqio::MAXUNIT; ++unit)
    if (names_line_of_unit(unit) == k) return unit;
  return -1;
}

// "input data file (line 5, 'model.inp')"
std::string line_text(int k, const std::string& name) {
  return std::string(run_file_role(unit_of_line(k))) + " (line " + std::to_string(k) + ", '" + name + "')";
}

// Files the engine reads and never writes: they must be real files.
bool is_input(int unit) {
  return unit == INPFILE || unit == MCURVLST || unit == NAMESUNIT;
}

// Files the engine reads: its inputs and the scratch files it reads back.
// /dev/null would hand back nothing (the summary tables would be lost
// without a word), so they must be regular files too.
bool is_read(int unit) {
  return is_input(unit) || unit == CAPPTSCR || unit == PUSHSCR || unit == RESSCR || unit == EQSTFFILE ||
         unit == WARNSCR || unit == SUMSCR;
}

bool is_dev_null(const struct stat& st) {
  struct stat null {};
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

// One name of the list as a file: its resolved path and, when the file
// exists, its device and inode.
struct FileId {
  int line = 0;
  std::string name;
  std::string resolved;
  bool exists = false;
  bool null = false;  // /dev/null
  dev_t dev = 0;
  ino_t ino = 0;
};

FileId identify(int line, const std::string& name) {
  namespace fs = std::filesystem;
  FileId id;
  id.line = line;
  id.name = name;
  std::error_code ec;
  // A symbolic link to a file not made yet names the file the run will make.
  const std::string reached = link_end(name).name;
  fs::path p = fs::absolute(fs::path(reached), ec);
  if (ec) p = fs::path(reached);
  // Symbolic links and "..", resolved as far as the path exists.
  fs::path r = fs::weakly_canonical(p, ec);
  id.resolved = (ec ? p.lexically_normal() : r).string();
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.null = is_dev_null(st);
  }
  return id;
}

// True when the last part of `name` is the name of a run folder's lock file.
bool is_lock_name(const std::string& name) {
  return std::filesystem::path(name).filename() == RUNLOCKFILE;
}

bool same_file(const FileId& a, const FileId& b) {
  if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
  return a.resolved == b.resolved;
}

}  // namespace

void check_name_line(int k, std::string_view raw, const std::string& list) {
  const std::string role(run_file_role(unit_of_line(k)));
  if (const std::size_t nul = raw.find('\0'); nul != std::string_view::npos) {
    // A NUL would end the name at the system call: "echo\0.out" names "echo".
    seqio::IoError e(list, k, static_cast<long>(nul + 1), "a file name without NUL characters", "");
    e.set_context(role);
    throw e;
  }
  std::size_t len = raw.size();
  while (len > 0 && raw[len - 1] == ' ') --len;
  if (len > NAMEFIELD) {
    seqio::IoError e(list, k, static_cast<long>(NAMEFIELD + 1),
                     "a name of at most " + std::to_string(NAMEFIELD) + " characters", "");
    e.set_context(role + ": a name of " + std::to_string(len) + " characters");
    throw e;
  }
}

void check_name_clashes() {
  const std::string list(FILENAMES.NAMESDAT.trimmed());
  std::vector<FileId> ids;
  for (int k = 5; k <= NAMESLINES; ++k) {
    const std::string name(names_line(k));
    std::string trimmed = name;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    if (trimmed.empty()) continue;  // a blank line is refused when its file is opened
    ids.push_back(identify(k, trimmed));
  }
  const FileId self = identify(0, list);
  const FileId lock = identify(0, RUNLOCKFILE);
  for (std::size_t j = 0; j < ids.size(); ++j) {
    const FileId& b = ids[j];
    if (same_file(b, self)) {
      seqio::IoError e(list, b.line, 0, "a file other than the file-name list", "");
      e.set_context(line_text(b.line, b.name) + " names the list itself");
      throw e;
    }
    // The lock file keeps what the next run must know; a run writing into
    // it would lose that and write the run's text into a file it cuts. That
    // holds for the lock file of any folder, by its name or where it leads.
    if (same_file(b, lock) || is_lock_name(b.name) || is_lock_name(b.resolved)) {
      seqio::IoError e(list, b.line, 0, std::string("a file other than a run folder's lock file ") + RUNLOCKFILE, "");
      e.set_context(line_text(b.line, b.name) + " names the lock file");
      throw e;
    }
    for (std::size_t i = 0; i < j; ++i) {
      const FileId& a = ids[i];
      // Outputs the user does not want may all go to /dev/null.
      if (a.null && b.null && !is_read(unit_of_line(a.line)) && !is_read(unit_of_line(b.line))) continue;
      if (!same_file(a, b)) continue;
      seqio::IoError e(list, b.line, 0, "a file of its own for each line", "");
      e.set_context(line_text(b.line, b.name) + " names the same file as " + line_text(a.line, a.name));
      throw e;
    }
  }
}

std::string full_name(const std::string& name) {
  return identify(0, name).resolved;
}

LinkEnd link_end(const std::string& name) {
  namespace fs = std::filesystem;
  LinkEnd end;
  end.name = name;
  // As the system counts a chain of links before it gives up on it.
  constexpr int MAXLINKS = 40;
  for (int hop = 0; hop <= MAXLINKS; ++hop) {
    struct stat st {};
    if (::lstat(end.name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return end;
    if (hop == MAXLINKS) break;
    std::error_code ec;
    const fs::path target = fs::read_symlink(end.name, ec);
    if (ec) return end;  // gone meanwhile: the open tells
    end.link = true;
    end.name = (fs::path(end.name).parent_path() / target).string();
  }
  end.name = name;
  end.err = ELOOP;
  return end;
}

seqio::IoError cannot_create(const std::string& name, const std::string& what, const int err) {
  const LinkEnd end = link_end(name);
  seqio::IoError e(name, 0, 0, "a file the run can create", "");
  if (end.link && end.err == 0)
    e.set_context(what + ": a symbolic link to '" + end.name + "', the file cannot be opened or created (" +
                  std::strerror(err) + ")");
  else
    e.set_context(what + ": " + std::strerror(err));
  return e;
}

void check_earlier_listing(const std::string& earlier) {
  if (earlier.empty()) return;
  const std::string list(FILENAMES.NAMESDAT.trimmed());
  for (int k = 5; k <= NAMESLINES; ++k) {
    if (k == names_line_of_unit(INPFILE) || k == names_line_of_unit(MCURVLST)) continue;
    std::string name(names_line(k));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty() || full_name(name) != earlier) continue;
    seqio::IoError e(list, k, 0, "a file other than an input of the run before", "");
    e.set_context(line_text(k, name) + " names the moment-curvature listing (line " +
                  std::to_string(names_line_of_unit(MCURVLST)) +
                  ") of the run before in this folder; remove " + RUNLOCKFILE +
                  " if that file is no longer the listing");
    throw e;
  }
}

std::string unusable_kind(int unit, const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return "";  // missing: created, or reported by the open
  if (S_ISREG(st.st_mode)) return "";
  if (is_dev_null(st)) return is_read(unit) ? "the null device" : "";
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISCHR(st.st_mode)) return "a character device";
  if (S_ISBLK(st.st_mode)) return "a block device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISDIR(st.st_mode)) return "a directory";
  return "not a regular file";
}

std::string_view usable_kinds(int unit) {
  return is_read(unit) ? "a regular file" : "a regular file or /dev/null";
}

}  // namespace klova
