// runstate.hpp - the outcome of the last run, kept for the caller.
//
// IKLOVA returns the release status of the work arrays (0 after every run
// whose allocation succeeded), so the analysis's own completion code reaches
// a front end only through the runtime log. The run driver also keeps it
// here, with the message of a refused run, so that the klova command can exit
// with it and print the message. Written by the run driver (and
// refuse_run) on the calling thread; cleared at the start of every run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/fstr.hpp"
#include "seqio/seqio.hpp"

namespace klova {

// Completion codes of the refused-run path (the analysis codes are those of
// the completion-message table, finreport.cpp).
inline constexpr int CODE_INPUT_REFUSED = 90;   // the input data file was refused
inline constexpr int CODE_RUN_FILE_ERROR = 91;  // a run file cannot be read or written

// A solve that stopped short of its full load: the load case or combination,
// the point of its series ("pushover point 2/3 (factor 1.1)", "estimation
// component 1, level 3", "estimation point 1/2 (factor 1.5)", or "" for the
// solve under the case's own load) and how far it came ("75.00 % of the
// total load", "no convergence").
struct SHORTSOLVE_t {
  bool COMBINATION = false;
  int NUMBER = 0;
  std::string POINT;
  std::string OUTCOME;
};

// The lines a solver left for the caller on why a solve stopped short, with
// the place of that solve.
struct SOLVENOTE_t {
  SHORTSOLVE_t AT;                 // the solve's place, as SOLVEAT stood when it wrote them (OUTCOME unused)
  std::vector<std::string> LINES;  // the lines, in order
};

struct RUNSTATE_t {
  int ICOMPL = 0;     // completion code of the last run: 0 completed, 4 stopped,
                      // 90/91 refused, other analysis codes, or the allocation status
  FStr<1024> ERRMSG;  // message of a refused run (file, line, column, expected), or of a lookup
                      // beyond an input soil curve (codes 22-27: pile group, depths); blank otherwise
  std::vector<std::string> WARNINGS;  // the first MAXKEPTWARN input warnings of the run, in order
  long NWARNINGS = 0;                 // input warnings of the run in all (every one is in the runtime log)
  // The solves of the run that stopped short, one entry per case or
  // combination and point of its series (its last short status), in order.
  std::vector<SHORTSOLVE_t> SHORTS;
  SHORTSOLVE_t SOLVEAT;  // where the solves now running belong (OUTCOME unused); NUMBER 0: nowhere
  std::vector<SOLVENOTE_t> NOTES;  // the solvers' notes on why a solve stopped short, in order
};

// Input warnings kept in RUNSTATE for the caller; a file of many faulty
// lines has as many warnings, which only the runtime log holds all of.
inline constexpr std::size_t MAXKEPTWARN = 10;

inline RUNSTATE_t RUNSTATE{};

// A model the engine cannot analyse, found after the input was read (by the
// echo while it prepares the model data, say). Thrown on the calling thread
// only; whichever step it leaves, the driver ends the run with
// CODE_INPUT_REFUSED and its message. Raise it with the input file's name
// and, where one applies, the line of the item at fault.
class ModelRefused : public seqio::IoError {
 public:
  using seqio::IoError::IoError;
};

// The place of the solves that follow, set where the status file gets their
// headings: a load case or combination (its own solve, no point yet), a point
// of its series ("" for the solve under its total load).
void solve_place_series(bool combination, int number);
void solve_place_point(std::string point);
// Records that the solve now ending stopped short with `outcome`: a new entry
// for its place, or the outcome replaced when the last entry is that place.
// Called where the solvers write their status lines.
void record_short_solve(std::string outcome);
// Keeps `lines` as a note of the solve now running (its place SOLVEAT), for
// the caller to show with that solve's entry of SHORTS.
void record_solve_note(std::vector<std::string> lines);
// Whether a and b are the places of one solve: the same case or
// combination and point of its series (OUTCOME not compared).
bool same_place(const SHORTSOLVE_t& a, const SHORTSOLVE_t& b);

// Ends the run on the refused-run path: code := kind (CODE_INPUT_REFUSED or
// CODE_RUN_FILE_ERROR) and the message is kept for the completion report and
// the caller. A later refusal in the same run does not replace the first.
void refuse_run(int& code, int kind, std::string_view message);

}  // namespace klova
