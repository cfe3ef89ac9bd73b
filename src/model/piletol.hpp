// piletol.hpp - the pile tolerance of one solve attempt.
//
// GRPDATA.TOLLLP is a current-case word: the main loop sets it from the
// case or combination before its solves. A cap solver that converges the
// piles tighter for an attempt (a step stalled in the piles' noise) sets it
// only through a ScopedPileTolerance, which gives the word back on every way
// out of the scope (return, exception), so no later step or case inherits
// an attempt's tolerance.
#pragma once

#include "model/blocks.hpp"

namespace klova {

// ScopedPileTolerance scope(tol): GRPDATA.TOLLLP := tol (length) for the
// scope's life; on leaving it, the value it held before. Scopes nest: each
// restores what it found. Calling thread only (the word is read by the
// pile analyses of the attempts run inside the scope).
class ScopedPileTolerance {
 public:
  explicit ScopedPileTolerance(const double tol) : outer_(GRPDATA.TOLLLP) { GRPDATA.TOLLLP = tol; }
  ~ScopedPileTolerance() { GRPDATA.TOLLLP = outer_; }
  ScopedPileTolerance(const ScopedPileTolerance&) = delete;
  ScopedPileTolerance& operator=(const ScopedPileTolerance&) = delete;

  // set(tol): GRPDATA.TOLLLP := tol, still within the scope (restored on leaving it).
  void set(const double tol) { GRPDATA.TOLLLP = tol; }
  // The value GRPDATA.TOLLLP held when the scope began (length).
  double outer() const { return outer_; }

 private:
  double outer_;
};

}  // namespace klova
