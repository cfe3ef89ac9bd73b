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
  // lock file exists but cannot be opened at all or is a symbolic link (it
  // is never followed: a link would lock, create or write a file outside
  // the folder); never waits.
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
// opened; given back by the run driver when the run's files are closed,
// with every file held by hold_run_file.
// lock_run_folder throws as RunFolderLock::take does; unlock_run_folder is
// noexcept and does nothing when the lock is not held. `refused`: the run
// wrote nothing into its files (a check refused it after they were held):
// every file hold_run_file created that is still empty is removed, so the
// refusal leaves the folder as it was.
void lock_run_folder();
void unlock_run_folder(bool refused = false) noexcept;

// Holds the file `name` (`what` says which file of the run it is, for the
// message) for this run until unlock_run_folder, as the folder is held: an
// exclusive flock on the file, created empty (mode 0666, the umask decides)
// when missing, where the name leads (a symbolic link to a file not made
// yet: the file it names, as the run's open would create it). A file created
// here that nothing opened until unlock_run_folder, still empty, is removed
// then: a run leaves no scratch file its model does not use. A file named
// from two folders would otherwise take the records of both runs. The lock
// is kept only once the name still reaches the locked file (a run letting
// go may remove a name it made); a file that exists and is not a regular
// file (/dev/null) is not held.
// Throws seqio::IoError ("<name>: <what> is held by another run (process
// 1234 in /other/folder): expected a file of this run alone") when another
// run holds it, or when a missing file cannot be created (cannot_create,
// runfilechk.hpp). A name this run
// made is never removed on a refused hold: the run that holds the file now
// may have opened it by that name. A file system without locks cannot
// tell: the file is then not held.
// may_be_unwritable: a file the run does without when it cannot write it
// (the progress file, the stop flag): where it cannot be opened for writing
// or created (this user may not, its folder does not exist), it is not held
// and nothing is refused.
void hold_run_file(const std::string& name, const std::string& what, bool may_be_unwritable = false);

// The full name of the moment-curvature listing of the last run in the
// folder that read one, as keep_listing_name kept it in the lock file (one
// line: a name relative to the folder, so that it still names the listing
// once the folder is moved or copied, or a full name for a listing outside
// the folder), made full again from the folder the run is in; "" when the
// lock is not held on the lock file or the file keeps no line (an empty
// lock file: no run in the folder read a listing since it was created). Read
// whenever the lock file can be read, also when this user may not write it.
// A listing is an input the front end supplies: a run must never write over
// the file that was the listing of the run before (a slip in "Names.dat"
// that swaps two lines would do so).
std::string kept_listing_name();
// Keeps `full` (a full name, or "" for none) in the lock file for the next
// run, relative to the folder when the file lies in it. Does nothing when
// the lock is not held on a lock file this user can write (a read-only
// folder, another user's lock file). noexcept.
void keep_listing_name(const std::string& full) noexcept;

}  // namespace klova
