// shortsolve.cpp - the run's record of solves that stopped short of their
// full load (contracts in runstate.hpp).
#include <string>
#include <utility>
#include <vector>

#include "model/runstate.hpp"

namespace klova {

// solve_place_series(combination, number): the solves that follow belong to
// load case (or combination) `number`, its own solve until a point is named.
void solve_place_series(bool combination, int number) {
  RUNSTATE.SOLVEAT.COMBINATION = combination;
  RUNSTATE.SOLVEAT.NUMBER = number;
  RUNSTATE.SOLVEAT.POINT.clear();
}

// solve_place_point(point): the solves that follow belong to `point` of the
// current series ("" for the solve under its total load).
void solve_place_point(std::string point) {
  RUNSTATE.SOLVEAT.POINT = std::move(point);
}

// record_short_solve(outcome): see runstate.hpp. A solve outside any case or
// combination is not recorded.
void record_short_solve(std::string outcome) {
  const SHORTSOLVE_t& at = RUNSTATE.SOLVEAT;
  if (at.NUMBER == 0) return;
  auto& list = RUNSTATE.SHORTS;
  if (!list.empty() && same_place(list.back(), at)) {
    list.back().OUTCOME = std::move(outcome);
    return;
  }
  list.push_back({at.COMBINATION, at.NUMBER, at.POINT, std::move(outcome)});
}

// record_solve_note(lines): see runstate.hpp.
void record_solve_note(std::vector<std::string> lines) {
  SHORTSOLVE_t at = RUNSTATE.SOLVEAT;
  at.OUTCOME.clear();
  RUNSTATE.NOTES.push_back({std::move(at), std::move(lines)});
}

// same_place(a, b): see runstate.hpp.
bool same_place(const SHORTSOLVE_t& a, const SHORTSOLVE_t& b) {
  return a.COMBINATION == b.COMBINATION && a.NUMBER == b.NUMBER && a.POINT == b.POINT;
}

}  // namespace klova
