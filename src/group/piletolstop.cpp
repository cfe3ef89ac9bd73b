// piletolstop.cpp - the retry and stop lines of a solve with tighter piles
// (contracts in piletolstop.hpp).
#include "group/piletolstop.hpp"

#include <algorithm>

#include "model/blocks.hpp"
#include "model/runstate.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The text of one record written with fmt, without its line end.
std::string record(std::string_view fmt, std::initializer_list<seqio::Item> items) {
  // Callers append several records to build one output line, so a line end left in any piece would
  // split that line. The loop strips every trailing newline and copes with an empty result.
  std::string line = seqio::format(fmt, items);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace

PileTolStop start_pile_tolerance_stop(const bool combination) {
  PileTolStop s;
  s.item = combination ? "CBTOLLLP" : "LCTOLLLP";
  s.iter_item = combination ? "CBMAXITP" : "LCMAXITP";
  s.iter_limit = GRPDATA.MAXITLLP;
  s.tried.push_back(GRPDATA.TOLLLP);
  return s;
}

void note_tolerance_tried(PileTolStop& s, const double tol) {
  // The match is exact, with no rounding margin: 1.0E-4 noted twice is listed once, while a value
  // differing in the last bit gets its own entry even if it prints the same.
  if (std::find(s.tried.begin(), s.tried.end(), tol) == s.tried.end()) s.tried.push_back(tol);
}

std::vector<std::string> pile_tolerance_stop_lines(const PileTolStop& s) {
  std::vector<std::string> lines;
  std::string tried = record("(5X,'PILE TOLERANCES TRIED: ',A,' =')", {s.item});
  // Only the first value goes without a comma, so 1.0E-4 then 1.0E-5 appends " 0.100E-03,
  // 0.100E-04", the blanks coming from the ten-column field.
  for (std::size_t k = 0; k < s.tried.size(); ++k)
    tried += record(k == 0 ? "(E10.3)" : "(',',E10.3)", {s.tried[k]});
  lines.push_back(tried);
  if (!s.measured.empty()) {
    std::string measured = record("(5X,'MEASURED:')", {});
    for (std::size_t k = 0; k < s.measured.size(); ++k)
      measured += record(k == 0 ? "(1X,A,E10.3)" : "(',',1X,A,E10.3)", {s.measured[k].name, s.measured[k].value});
    lines.push_back(measured);
  }
  if (s.diverged) lines.push_back(record("(5X,'THE LAST ATTEMPT DIVERGED')", {}));
  if (s.unclosed)
    lines.push_back(record("(5X,'THE PILE ANALYSES DID NOT CLOSE WITHIN ',A,' =',I6,' ITERATIONS')",
                           {s.iter_item, s.iter_limit}));
  // Zero, the default, means that no stall persisted, so a real tolerance must be positive to be
  // reported.
  if (s.persisted > 0.0)
    lines.push_back(record("(5X,'THE STALL PERSISTED WITH THE PILES CONVERGED TO ',A,' =',E10.3)",
                           {s.item, s.persisted}));
  return lines;
}

void write_pile_tolerance_stop(const PileTolStop& s, std::initializer_list<int> units) {
  std::vector<std::string> lines = pile_tolerance_stop_lines(s);
  for (const int u : units) {
    // The finished text goes out as an A item, not as the format, so its characters are not read
    // as edit descriptors.
    for (const std::string& l : lines) seqio::write(u, "(A)", {l});
    (void)seqio::flush(u);
  }
  // The move empties the lines, so it must follow the loop; the note is recorded even when no
  // units are given.
  record_solve_note(std::move(lines));
}

std::string pile_tolerance_retry_line(std::string_view item, const double tol) {
  return record("(5X,'RETRY WITH PILE TOLERANCE ',A,' = ',E10.3)", {item, tol});
}

// Unlike the stop lines, the retry line is not kept as a solve note.
void write_pile_tolerance_retry(std::string_view item, const double tol, std::initializer_list<int> units) {
  const std::string line = pile_tolerance_retry_line(item, tol);
  for (const int u : units) {
    seqio::write(u, "(A)", {line});
    (void)seqio::flush(u);
  }
}

}  // namespace klova
