// runlock.cpp - RunFolderLock, the exclusive lock of a run folder (contract
// in runlock.hpp).
#include "runctl/runlock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "runctl/runfilechk.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The process's one lock: its descriptor and how many holders share it.
// One run at a time per process, so no guard is needed. `g_lock_file`: the
// descriptor is the folder's lock file (not the list); `g_lock_writable`: it
// is open for writing, so that it can keep a line for the next run.
int g_lock_fd = -1;
int g_holders = 0;
bool g_lock_file = false;
bool g_lock_writable = false;

// The run driver's hold.
RunFolderLock g_run_hold;

// A file the run holds besides the folder (hold_run_file). `created`: its
// name, when the hold created it; `watch`: the watch that tells whether
// anything opened it since (-1: none, it is kept).
struct HeldFile {
  int fd = -1;
  std::string created;
  int watch = -1;
};
// Closed with the run driver's hold.
std::vector<HeldFile> g_held_files;
// The watches of the created files (-1: none yet or none to be had).
int g_watch_fd = -1;

// A watch on `name` for its next open, or -1.
int watch_for_open(const std::string& name) noexcept {
  if (g_watch_fd < 0) g_watch_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  return g_watch_fd < 0 ? -1 : ::inotify_add_watch(g_watch_fd, name.c_str(), IN_OPEN | IN_ONESHOT);
}

// The watches that saw an open; all of them (nullopt) when the watch queue
// overflowed or cannot be read.
std::optional<std::vector<int>> opened_watches() noexcept {
  std::vector<int> seen;
  alignas(struct inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = ::read(g_watch_fd, buf, sizeof buf);
    if (n < 0 && errno == EAGAIN) return seen;
    if (n <= 0) return std::nullopt;
    for (ssize_t at = 0; at < n;) {
      const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + at);
      if (ev->mask & IN_Q_OVERFLOW) return std::nullopt;
      if (ev->mask & IN_OPEN) seen.push_back(ev->wd);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + ev->len);
    }
  }
}

// Lets go of every held file. A file the hold created that nothing opened
// since and that is still empty is removed: the run would not have made it.
// `refused`: the run wrote nothing (a check refused it once its files were
// held), so every file the holds created that is still empty is removed,
// whoever looked into it meanwhile (a front end reading the progress file):
// the refusal leaves the folder as it was. Removed while still held, and
// only while its name reaches the held file: no run of another folder can
// have taken it then, as a run that opened it finds its name gone once it
// holds it, and makes its own.
void let_go_of_held_files(const bool refused) noexcept {
  std::optional<std::vector<int>> opened;
  if (g_watch_fd >= 0) opened = opened_watches();
  for (const HeldFile& f : g_held_files) {
    const bool untouched = !f.created.empty() &&
                           (refused || (f.watch >= 0 && opened &&
                                        std::find(opened->begin(), opened->end(), f.watch) == opened->end()));
    struct stat held {}, named {};
    if (untouched && ::fstat(f.fd, &held) == 0 && held.st_size == 0 && ::lstat(f.created.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlink(f.created.c_str());
    ::close(f.fd);
  }
  g_held_files.clear();
  if (g_watch_fd >= 0) ::close(g_watch_fd);
  g_watch_fd = -1;
}

namespace fs = std::filesystem;

// The folder the run is in; "." when it cannot be told.
std::string current_folder() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? std::string(".") : p.string();
}

// The refusal of the folder lock: "<folder>: <why>: expected one run at a
// time in a folder".
seqio::IoError lock_refusal(const std::string& why) {
  seqio::IoError e(current_folder(), 0, 0, "one run at a time in a folder", "");
  e.set_context(why);
  return e;
}

// The file to lock: the lock file, created when missing. A lock file this
// user may only read (another user's) is locked all the same: a descriptor
// open for reading takes an flock as well, and every run must lock the one
// file. Only a folder that cannot take the lock file at all (read-only, no
// lock file in it) falls back on the list itself. Non-blocking opens, so
// that a named pipe in their place cannot hold the run up; never through a
// symbolic link. -1 when nothing opens: the list cannot be read then, and
// the run is refused on it.
int open_lock_target(const char* list, bool& lock_file, bool& writable) {
  lock_file = false;
  writable = false;
  constexpr int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
  int fd = ::open(RUNLOCKFILE, O_RDWR | O_CREAT | flags, 0666);
  struct stat st {};
  if (fd >= 0) {
    lock_file = true;
    // Written only when it is surely the folder's own lock file, not a
    // second name of another file.
    writable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    return fd;
  }
  fd = ::open(RUNLOCKFILE, O_RDONLY | flags);
  if (fd >= 0) {
    lock_file = true;
    return fd;
  }
  if (::lstat(RUNLOCKFILE, &st) == 0) return -1;  // a lock file no run of this user can hold
  return ::open(list, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// "process 1234 in /other/folder": the run that holds an flock on the file
// of device `dev` and inode `ino`, as the system's lock table and the
// holder's working directory tell; "another process" when they do not.
std::string lock_holder(dev_t dev, ino_t ino) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
    std::istringstream in(line);
    std::string id, kind, mode, access, where;
    long pid = 0;
    if (!(in >> id >> kind >> mode >> access >> pid >> where) || kind != "FLOCK" || pid <= 0) continue;
    unsigned maj = 0, min = 0;
    unsigned long long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &maj, &min, &inode) != 3) continue;
    if (inode != static_cast<unsigned long long>(ino) || maj != major(dev) || min != minor(dev)) continue;
    if (pid == static_cast<long>(::getpid())) continue;
    std::error_code ec;
    const fs::path cwd = fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec);
    return "process " + std::to_string(pid) + (ec ? std::string() : " in " + cwd.string());
  }
  return "another process";
}

}  // namespace

void RunFolderLock::take() {
  if (held_) return;
  if (g_holders > 0) {
    ++g_holders;
    held_ = true;
    return;
  }
  constexpr const char* list = "Names.dat";
  struct stat st {};
  if (::stat(list, &st) != 0) return;  // no list: refused before anything is written
  struct stat lk {};
  if (::lstat(RUNLOCKFILE, &lk) == 0 && S_ISLNK(lk.st_mode))
    throw lock_refusal(std::string("the lock file ") + RUNLOCKFILE +
                       " is a symbolic link; remove it, a run makes its own");
  bool lock_file = false, writable = false;
  const int fd = open_lock_target(list, lock_file, writable);
  if (fd < 0) {
    const int err = errno;
    if (::lstat(RUNLOCKFILE, &lk) != 0) return;  // nothing to lock: the list cannot be read either
    // A lock file that cannot be opened could be held by a run of another
    // user: going on unlocked could share the folder with it.
    throw lock_refusal(std::string("the lock file ") + RUNLOCKFILE + " cannot be opened (" + std::strerror(err) +
                       ")");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    // A file system without locks cannot tell; the run goes on unlocked.
    if (err != EWOULDBLOCK && err != EAGAIN) return;
    throw lock_refusal(std::string("another run holds this folder (its lock file ") + RUNLOCKFILE + ")");
  }
  g_lock_fd = fd;
  g_holders = 1;
  g_lock_file = lock_file;
  g_lock_writable = writable;
  held_ = true;
}

void RunFolderLock::release() noexcept {
  if (!held_) return;
  held_ = false;
  if (--g_holders > 0) return;
  ::close(g_lock_fd);  // closing the last descriptor of the lock releases it
  g_lock_fd = -1;
  g_lock_file = false;
  g_lock_writable = false;
}

void lock_run_folder() {
  g_run_hold.take();
}

void unlock_run_folder(const bool refused) noexcept {
  let_go_of_held_files(refused);
  g_run_hold.release();
}

void hold_run_file(const std::string& name, const std::string& what, const bool may_be_unwritable) {
  if (name.empty()) return;
  constexpr int flags = O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  struct stat named {};
  // Only a regular file can be one run's own: /dev/null takes the outputs of
  // every run that discards them.
  if (::stat(name.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) return;
  // A run that let go of the file may remove its name (a scratch file it
  // made and never used) between this open and the lock: the lock then
  // holds a file no name reaches, and the open is made again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string made;  // the name of the file this attempt created
    int fd = ::open(name.c_str(), flags);
    int err = fd < 0 ? errno : 0;
    if (fd < 0 && err == ENOENT) {
      // A missing file, or a symbolic link to one: the file is made where
      // the name leads, as the run's own open would make it.
      const LinkEnd end = link_end(name);
      err = end.err;
      if (err == 0) {
        fd = ::open(end.name.c_str(), flags | O_CREAT | O_EXCL, 0666);
        err = fd < 0 ? errno : 0;
        if (fd >= 0) made = end.name;
        if (err == EEXIST) continue;  // made by another run meanwhile
      }
    }
    if (fd < 0) {
      // A file the run does without (its messages are skipped) that it
      // cannot open for writing or create (this user may not, or its folder
      // does not exist) is not held: the run writes nothing into it.
      if (may_be_unwritable) return;
      throw cannot_create(name, what, err);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat held {};
      if (::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
          held.st_ino == named.st_ino) {
        g_held_files.push_back(HeldFile{fd, made, made.empty() ? -1 : watch_for_open(made)});
        return;
      }
      ::close(fd);
      continue;
    }
    err = errno;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    // Never unlinked here, even when this run made it: another run may have
    // opened and locked it since, and holds it now.
    ::close(fd);
    if (err != EWOULDBLOCK && err != EAGAIN) return;  // no locks on this file system
    seqio::IoError e(name, 0, 0, "a file of this run alone", "");
    e.set_context(what + " is held by another run (" +
                  (known ? lock_holder(st.st_dev, st.st_ino) : "another process") + ")");
    throw e;
  }
  seqio::IoError e(name, 0, 0, "a file of this run alone", "");
  e.set_context(what + ": its name keeps changing under other runs");
  throw e;
}

std::string kept_listing_name() {
  if (!g_lock_file || g_holders == 0) return "";
  // One line; an empty lock file keeps nothing.
  char buf[4096];
  const ssize_t n = ::pread(g_lock_fd, buf, sizeof buf, 0);
  if (n <= 0) return "";
  const std::string text(buf, static_cast<std::size_t>(n));
  const std::size_t end = text.find('\n');
  if (end == std::string::npos || end == 0) return "";
  const fs::path kept(text.substr(0, end));
  if (kept.is_absolute()) return kept.string();
  // Relative to the folder, wherever the folder is now.
  std::error_code ec;
  const fs::path full = fs::weakly_canonical(fs::path(current_folder()) / kept, ec);
  return ec ? (fs::path(current_folder()) / kept).lexically_normal().string() : full.string();
}

void keep_listing_name(const std::string& full) noexcept {
  if (!g_lock_writable || g_holders == 0 || full.size() >= 4096) return;
  std::string line;
  try {
    if (!full.empty()) {
      // A file of the folder is kept by its name in the folder.
      const fs::path rel = fs::path(full).lexically_relative(current_folder());
      const bool inside = !rel.empty() && *rel.begin() != "..";
      line = (inside ? rel.string() : full) + "\n";
    }
  } catch (...) {
    return;  // no memory for the name: the lock file keeps what it kept
  }
  if (::ftruncate(g_lock_fd, 0) != 0) return;
  (void)!::pwrite(g_lock_fd, line.data(), line.size(), 0);
}

}  // namespace klova
