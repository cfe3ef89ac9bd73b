// piletolstop.cpp - the retry and stop lines of a solve with tighter piles
// (contracts in piletolstop.hpp).
#include "group/piletolstop.hpp"

#include "model/runstate.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The text of one record written with fmt, without its line end.
std::string record(std::string_view fmt, std::initializer_list<seqio::Item> items) {
  std::string line = seqio::format(fmt, items);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace

std::vector<std::string> pile_tolerance_stop_lines(const PileTolStop& s) {
  std::vector<std::string> lines;
  std::string tried = record("(5X,'PILE TOLERANCES TRIED: ',A,' =')", {s.item});
  for (std::size_t k = 0; k < s.tried.size(); ++k)
    tried += record(k == 0 ? "(E10.3)" : "(',',E10.3)", {s.tried[k]});
  lines.push_back(tried);
  if (!s.measured.empty()) {
    std::string measured = record("(5X,'MEASURED:')", {});
    for (std::size_t k = 0; k < s.measured.size(); ++k)
      measured += record(k == 0 ? "(1X,A,E10.3)" : "(',',1X,A,E10.3)", {s.measured[k].name, s.measured[k].value});
    lines.push_back(measured);
  }
  if (s.unclosed)
    lines.push_back(record("(5X,'THE PILE ANALYSES DID NOT CLOSE WITHIN ',A,' =',I6,' ITERATIONS')",
                           {s.iter_item, s.iter_limit}));
  if (s.persisted)
    lines.push_back(record(
        "(5X,'THE CYCLE PERSISTED WITH THE PILES CONVERGED TIGHTER: THE PILE TOLERANCE IS NOT ITS CAUSE')", {}));
  if (s.try_tol > 0.0) lines.push_back(record("(5X,'TRY ',A,' = ',E8.1)", {s.item, s.try_tol}));
  if (s.try_iter > 0) lines.push_back(record("(5X,'TRY ',A,' =',I6)", {s.iter_item, s.try_iter}));
  return lines;
}

void write_pile_tolerance_stop(const PileTolStop& s, std::initializer_list<int> units) {
  const std::vector<std::string> lines = pile_tolerance_stop_lines(s);
  for (const int u : units) {
    for (const std::string& l : lines) seqio::write(u, "(A)", {l});
    (void)seqio::flush(u);
  }
  for (const std::string& l : lines) RUNSTATE.NOTES.push_back(l);
}

std::string pile_tolerance_retry_line(std::string_view item, const double tol) {
  return record("(5X,'RETRY WITH PILE TOLERANCE ',A,' = ',E10.3)", {item, tol});
}

void write_pile_tolerance_retry(std::string_view item, const double tol, std::initializer_list<int> units) {
  const std::string line = pile_tolerance_retry_line(item, tol);
  for (const int u : units) {
    seqio::write(u, "(A)", {line});
    (void)seqio::flush(u);
  }
}

}  // namespace klova
