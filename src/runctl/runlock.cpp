// runlock.cpp - RunFolderLock, the exclusive lock of a run folder (contract
// in runlock.hpp).
#include "runctl/runlock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The process's one lock: its descriptor and how many holders share it.
// One run at a time per process, so no guard is needed. `g_lock_file`: the
// descriptor is the lock file's, open for reading and writing (not the
// list's, nor a lock file this user may only read).
int g_lock_fd = -1;
int g_holders = 0;
bool g_lock_file = false;

// The run driver's hold.
RunFolderLock g_run_hold;

// The file to lock: the lock file, created when missing. A lock file this
// user may only read (another user's) is locked all the same: a descriptor
// open for reading takes an flock as well, and every run must lock the one
// file. Only a folder that cannot take the lock file at all (read-only, no
// lock file in it) falls back on the list itself. Non-blocking opens, so
// that a named pipe in their place cannot hold the run up. -1 when nothing
// opens: the list cannot be read then, and the run is refused on it.
// `writable`: the descriptor is the folder's own lock file, open for
// writing, so that it can keep a line for the next run (keep_listing_name).
int open_lock_target(const char* list, bool& writable) {
  writable = false;
  int fd = ::open(RUNLOCKFILE, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  struct stat st {};
  if (fd >= 0) {
    // Written only when it is surely the folder's own small lock file: not
    // a link to another file, nor a file of other contents.
    struct stat ln {};
    writable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size < 4096 &&
               ::lstat(RUNLOCKFILE, &ln) == 0 && S_ISREG(ln.st_mode) && ln.st_ino == st.st_ino &&
               ln.st_dev == st.st_dev;
    return fd;
  }
  fd = ::open(RUNLOCKFILE, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) return fd;
  if (::lstat(RUNLOCKFILE, &st) == 0) return -1;  // a lock file no run of this user can hold
  return ::open(list, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
  bool writable = false;
  const int fd = open_lock_target(list, writable);
  if (fd < 0) {
    const int err = errno;
    struct stat lk {};
    if (::lstat(RUNLOCKFILE, &lk) != 0) return;  // nothing to lock: the list cannot be read either
    // A lock file that cannot be opened could be held by a run of another
    // user: going on unlocked could share the folder with it.
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    seqio::IoError e(ec ? std::string(".") : folder, 0, 0, "one run at a time in a folder", "");
    e.set_context(std::string("the lock file ") + RUNLOCKFILE + " cannot be opened (" + std::strerror(err) + ")");
    throw e;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    // A file system without locks cannot tell; the run goes on unlocked.
    if (err != EWOULDBLOCK && err != EAGAIN) return;
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    seqio::IoError e(ec ? std::string(".") : folder, 0, 0, "one run at a time in a folder", "");
    e.set_context(std::string("another run holds this folder (its lock file ") + RUNLOCKFILE + ")");
    throw e;
  }
  g_lock_fd = fd;
  g_holders = 1;
  g_lock_file = writable;
  held_ = true;
}

void RunFolderLock::release() noexcept {
  if (!held_) return;
  held_ = false;
  if (--g_holders > 0) return;
  ::close(g_lock_fd);  // closing the last descriptor of the lock releases it
  g_lock_fd = -1;
  g_lock_file = false;
}

void lock_run_folder() {
  g_run_hold.take();
}

void unlock_run_folder() noexcept {
  g_run_hold.release();
}

std::string kept_listing_name() {
  if (!g_lock_file || g_holders == 0) return "";
  // One line; a lock file of an older run (empty) keeps nothing.
  char buf[4096];
  const ssize_t n = ::pread(g_lock_fd, buf, sizeof buf, 0);
  if (n <= 0) return "";
  std::string text(buf, static_cast<std::size_t>(n));
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? "" : text.substr(0, end);
}

void keep_listing_name(const std::string& full) noexcept {
  if (!g_lock_file || g_holders == 0 || full.size() >= 4096) return;
  const std::string line = full.empty() ? "" : full + "\n";
  if (::ftruncate(g_lock_fd, 0) != 0) return;
  (void)!::pwrite(g_lock_fd, line.data(), line.size(), 0);
}

}  // namespace klova
