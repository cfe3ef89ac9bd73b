/*
 * Screens the analysed load cases in order and throws at the first whose estimation options clash
 * with each other, with the cap type or with the history's room. Two checks concern every case
 * with KFSTIFF of at least 1; those on the level list concern only KFSTIFF from 11 up. Each check
 * relies on the ones before it, so the list length is settled before any entry is read. Nothing is
 * altered here: a case that passes leaves the tables as they were.
 */
#include "capstiff/estpasschk.hpp"

#include <cmath>
#include <string>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"

namespace klova {

namespace {

// A list entry truncated toward zero, as the passes take it; a value beyond
// the integers (or not a number) comes back as a large out-of-range value.
long long truncated(double v) {
  // The negated comparison also catches not-a-number, for which every comparison is false. Values
  // this large must not reach the cast, which is undefined beyond the range of long long.
  if (!(std::fabs(v) < 1.0e15)) return 1'000'000'000'000'000LL;
  return static_cast<long long>(v);
}

// `line`: the input line of the items at fault, 0 when the message names
// a list entry instead.
[[noreturn]] void refuse(int i, const std::string& where, const std::string& expected, const std::string& found,
                         long line = 0) {
  // The exception is built first so that the context naming the case can be attached before it is
  // thrown.
  ModelRefused e(std::string(FILENAMES.INPFILE.trimmed()), line, 0, expected, found);
  e.set_context("load case " + std::to_string(i) + ", " + where);
  throw e;
}

std::string entry(int k, const char* what) {
  return "level list entry " + std::to_string(k) + " (" + what + ")";
}

}  // namespace

void check_estimation_options() {
  const auto& T = LCASETAB;
  const bool plane = ANLFLAGS.NDIM == 2;
  // The count is capped at MAXLCASE so that the loop stays within that many cases.
  const int ncase = T.NLCASE < MAXLCASE ? T.NLCASE : MAXLCASE;
  for (int i = 1; i <= ncase; ++i) {
    if (T.LCSKIP(i) == 1) continue;
    const int kf = T.LCKFSTIFF(i);
    if (kf < 1) continue;
    const auto at = static_cast<std::size_t>(i);
    if (T.LCPUSH(i) > 0)
      refuse(i,
             "group 3.7 item 10 (LCPUSH) with group 3.6 item 2 (LCKFSTIFF, line " +
                 std::to_string(INPLINES.KFLINE[at]) + ")",
             "either a pile-cap stiffness estimation or pushover steps, not both",
             "KFSTIFF " + std::to_string(kf) + " with pushover switch " + std::to_string(T.LCPUSH(i)),
             INPLINES.PUSHLINE[at]);
    if (!plane && GRPDATA.IPLATE > 0)
      refuse(i, "group 3.6 item 2 (LCKFSTIFF)",
             "no pile-cap stiffness estimation with a plate cap (the plate analysis leaves no cap results)",
             "KFSTIFF " + std::to_string(kf) + " with plate mode " + std::to_string(GRPDATA.IPLATE),
             INPLINES.KFLINE[at]);
    if (kf < 11) continue;

    // Target deflections: m levels, then the 12 parameters (the reader
    // refuses a list of fewer than 13 entries).
    const int n = T.LCNLEV(i);
    // The parameters take the last 12 entries. With n = 15, m is 3: the basis is entry 4, the
    // degree of freedom entry 5 and the iteration limit entry 13.
    const int m = n - 12;
    if (m < 1)
      refuse(i, "level list", "at least 13 entries for a target-deflection estimation", std::to_string(n));
    auto L = [&](int k) { return T.LCLEV(i, k); };
    // Truncation comes before the test, so 1.9 counts as basis 1 and -0.5 as basis 0.
    const long long basis = truncated(L(m + 1));
    if (basis != 0 && basis != 1)
      refuse(i, entry(m + 1, "basis"), "0 (total applied load) or 1 (target deflection)", msg_real(L(m + 1)));
    // With basis 0 the target degree of freedom and the iteration limit go unchecked.
    if (basis != 1) continue;
    const long long dof = truncated(L(m + 2));
    const bool dof_ok = dof >= 1 && dof <= 6 && !(plane && (dof == 4 || dof == 5));
    if (!dof_ok)
      refuse(i, entry(m + 2, "target degree of freedom"),
             plane ? "1, 2, 3 or 6 (the plane's X, Y and rotation about Z)" : "a degree of freedom 1 to 6",
             msg_real(L(m + 2)));
    const long long limit = truncated(L(m + 10));
    const int room = m == 1 ? 20 : 19;
    if (limit < 2 || limit > room)
      refuse(i, entry(m + 10, "iteration limit"),
             "an iteration limit of 2 to " + std::to_string(room) +
                 (m == 1 ? " (the history holds 20 solves)"
                         : " (the history holds 20 solves, a later level starts with one carried)"),
             msg_real(L(m + 10)));
  }
}

}  // namespace klova
