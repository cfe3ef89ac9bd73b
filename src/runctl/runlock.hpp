// runlock.hpp - the exclusive lock of a run folder: one run at a time in a
// folder, so that no run truncates, rewrites or interleaves the files of
// another.
#pragma once

#include <string>

namespace klova {

// Name of the lock file, beside the file-name list in the run folder. It is
// created when missing and never removed: removing it would let two runs
// lock two different files. It also keeps what a run must know of the run
// before in the folder (kept_listing_name).
inline constexpr const char* RUNLOCKFILE = "Names.dat.lock";

// RunFolderLock: holds the lock of the current working directory from take()
// until release() or its destruction. The lock is an exclusive flock on
// "Names.dat.lock", also when this user may only read it (on "Names.dat"
// itself only when the folder holds no lock file and cannot take one), so the kernel releases it when the process ends, however it
// ends: a killed run leaves no stale lock. Within one process the holders
// share one lock (the command takes it before the engine does, for the
// stop-flag file it writes first); it is given back when the last holder
// lets go.
class RunFolderLock {
 public:
  RunFolderLock() = default;
  ~RunFolderLock() { release(); }
  RunFolderLock(const RunFolderLock&) = delete;
  RunFolderLock& operator=(const RunFolderLock&) = delete;

  // Takes the lock at once or throws seqio::IoError naming the folder
  // ("<folder>: another run holds this folder (its lock file
  // Names.dat.lock): expected one run at a time in a folder"), also when the
  // lock file exists but cannot be opened at all; never waits.
  // Without a "Names.dat" nothing is locked or created: such a run is
  // refused before it writes anything. A second call is a no-op.
  void take();
  // Lets go of the lock (the last holder of the process closes it). noexcept.
  void release() noexcept;

 private:
  bool held_ = false;
};

// The run driver's hold on the folder lock, taken by OPENFILES once the
// file-name list has been read and checked (a list refused on its own leaves
// the folder as it was), before any file the run writes is checked or
// opened; given back by the run driver when the run's files are closed.
// lock_run_folder throws as RunFolderLock::take does; unlock_run_folder is
// noexcept and does nothing when the lock is not held.
void lock_run_folder();
void unlock_run_folder() noexcept;

// The full name of the moment-curvature listing of the last run whose input
// was accepted in the folder, as keep_listing_name kept it in the lock file
// (one line); "" when none was kept or the lock is not held. A listing is an
// input the front end supplies: a run must never write over the file that
// was the listing of the run before (a slip in "Names.dat" that swaps two
// lines would do so).
std::string kept_listing_name();
// Keeps `full` (a full name, or "" for none) in the lock file for the next
// run. Does nothing when the lock is not held on a lock file this user can
// write (a read-only folder, another user's lock file). noexcept.
void keep_listing_name(const std::string& full) noexcept;

}  // namespace klova
