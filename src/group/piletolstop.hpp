// piletolstop.hpp - the lines a cap solver writes when it solves a step again
// with the piles converged tighter, and when a solve that did so gives up:
// what the solve tried and what its last attempt measured, in the same
// words for the rigid cap and the plate. The lines state what was tried and
// measured, never a cause: that a stall came back with the piles converged
// to a tolerance says nothing of a tighter one.
//
// The lines, in the edit-descriptor notation of the file layer (item the
// input name of the pile tolerance, as the user types it):
//   retry:   (5X,'RETRY WITH PILE TOLERANCE ',A,' = ',E10.3)
//   stop:    (5X,'PILE TOLERANCES TRIED: ',A,' =',E10.3[,',',E10.3]...)
//            (5X,'MEASURED:',1X,A,E10.3[,',',1X,A,E10.3]...)
//                                      what the last attempt measured, when it measured any
//            (5X,'THE LAST ATTEMPT DIVERGED')
//                                      when its corrections grew beyond bounds
//            (5X,'THE PILE ANALYSES DID NOT CLOSE WITHIN ',A,' =',I6,' ITERATIONS')
//                                      when the piles of an attempt with a tightened
//                                      tolerance did not close
//            (5X,'THE STALL PERSISTED WITH THE PILES CONVERGED TO ',A,' =',E10.3)
//                                      when the tightenings of a step ended in a stall
//                                      again, at that tolerance
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace klova {

// The names of what the solvers measure.
inline constexpr std::string_view kCapDisplacement = "CAP DISPLACEMENT";  // the cap's displacement (length)
inline constexpr std::string_view kCapCycle = "CAP CYCLE";  // the size of the cap's last increment in a two-point cycle (length)
inline constexpr std::string_view kCapCorrection = "CAP CORRECTION";  // the size of the plate's last correction (length)

// One measured quantity of a stop: its name (one of the above) and size.
struct Measured {
  std::string_view name;
  double value = 0.0;
};

// What a solve that tightened its piles tried and met, gathered over all its
// steps, and what its last attempt measured: the matter of the stop lines.
struct PileTolStop {
  std::string_view item;          // input name of the pile tolerance: LCTOLLLP or CBTOLLLP
  std::vector<double> tried;      // the pile tolerances of the solve's attempts, each once, in the order
                                  // first used, the case's first (length)
  std::vector<Measured> measured; // what the solve's last attempt measured, in order (empty: nothing)
  bool diverged = false;          // the last attempt diverged
  std::string_view iter_item;     // input name of the pile iteration limit: LCMAXITP or CBMAXITP
  int iter_limit = 0;             // its value
  bool unclosed = false;          // the pile analyses of an attempt with a tightened tolerance did not
                                  // close within iter_limit iterations
  double persisted = 0.0;         // > 0: the tightenings of a step ended in a stall again, the last
                                  // attempt run with this pile tolerance (length); when several steps
                                  // did so, the latest such step's tolerance
};

// start_pile_tolerance_stop(combination): the stop lines' matter of a solve
// about to start: item and iter_item LCTOLLLP and LCMAXITP (CBTOLLLP and
// CBMAXITP for a combination), iter_limit GRPDATA.MAXITLLP, tried the
// case's tolerance GRPDATA.TOLLLP alone, nothing measured or met.
PileTolStop start_pile_tolerance_stop(bool combination);

// note_tolerance_tried(s, tol): tol (length) joins s.tried unless it is there.
void note_tolerance_tried(PileTolStop& s, double tol);

// pile_tolerance_stop_lines(s): the stop lines of s, as above, without line
// ends, in order: tried, measured (left out when s.measured is empty), then
// each optional line whose condition holds.
std::vector<std::string> pile_tolerance_stop_lines(const PileTolStop& s);

// write_pile_tolerance_stop(s, units): each stop line of s to each unit in
// turn (each preceded by nothing; the first unit's lines first), every unit
// flushed, and the lines kept in the run's record as a note of the solve
// now running (record_solve_note), which the klova command prints after
// that solve's line.
void write_pile_tolerance_stop(const PileTolStop& s, std::initializer_list<int> units);

// pile_tolerance_retry_line(item, tol): the retry line (no line end) of an
// attempt run with the pile tolerance tol (length) of the input item.
std::string pile_tolerance_retry_line(std::string_view item, double tol);

// write_pile_tolerance_retry(item, tol, units): that line to each unit, flushed.
void write_pile_tolerance_retry(std::string_view item, double tol, std::initializer_list<int> units);

}  // namespace klova
