// piletolstop.hpp - the lines a cap solver writes when it solves a step again
// with the piles converged tighter, and when it gives up on a step that the
// pile tolerance was suspected of stalling: what the solver measured and
// tried, in the same words for the rigid cap and the plate.
//
// The lines, in the edit-descriptor notation of the file layer (item the
// input name of the pile tolerance, as the user types it):
//   retry:   (5X,'RETRY WITH PILE TOLERANCE ',A,' = ',E10.3)
//   stop:    (5X,'PILE TOLERANCES TRIED: ',A,' =',E10.3[,',',E10.3]...)
//            (5X,'MEASURED:',1X,A,E10.3[,',',1X,A,E10.3]...)
//            (5X,'THE PILE ANALYSES DID NOT CLOSE WITHIN ',A,' =',I6,' ITERATIONS')
//                                                      when the piles did not close
//            (5X,'THE CYCLE PERSISTED WITH THE PILES CONVERGED TIGHTER: THE PILE TOLERANCE IS NOT ITS CAUSE')
//                                                      when it persisted
//            (5X,'TRY ',A,' = ',E8.1)                  advice on the pile tolerance, when given
//            (5X,'TRY ',A,' =',I6)                     advice on the pile iteration limit, when given
// A solver advises a value only where it has not tried it and its
// measurement points to it.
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

// What a solve that gives up measured and tried.
struct PileTolStop {
  std::string_view item;          // input name of the pile tolerance: LCTOLLLP, CBTOLLLP, or the plate's
  std::vector<double> tried;      // the pile tolerances tried, in order, the case's first (length)
  std::vector<Measured> measured; // the quantities measured at the stop, in order
  std::string_view iter_item;     // input name of the pile iteration limit: LCMAXITP or CBMAXITP
  int iter_limit = 0;             // its value
  bool unclosed = false;          // some attempt's pile analyses did not close within iter_limit
  bool persisted = false;         // the cycle persisted with the piles converged tighter
  double try_tol = 0.0;           // > 0: advise item = try_tol
  int try_iter = 0;               // > 0: advise iter_item = try_iter
};

// pile_tolerance_stop_lines(s): the stop lines of s, as above, without line
// ends, in order: tried, measured (left out when s.measured is empty), then
// each optional line whose condition holds.
std::vector<std::string> pile_tolerance_stop_lines(const PileTolStop& s);

// write_pile_tolerance_stop(s, units): each stop line of s to each unit in
// turn (each preceded by nothing; the first unit's lines first), every unit
// flushed, and each line appended to the run's record for the klova
// command (RUNSTATE.NOTES), which prints it after the completion lines.
void write_pile_tolerance_stop(const PileTolStop& s, std::initializer_list<int> units);

// pile_tolerance_retry_line(item, tol): the retry line (no line end) of an
// attempt run with the pile tolerance tol (length) of the input item.
std::string pile_tolerance_retry_line(std::string_view item, double tol);

// write_pile_tolerance_retry(item, tol, units): that line to each unit, flushed.
void write_pile_tolerance_retry(std::string_view item, double tol, std::initializer_list<int> units);

}  // namespace klova
