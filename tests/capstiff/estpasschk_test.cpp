// estpasschk_test.cpp - load cases whose passes would index outside their
// tables or read files no solve wrote are refused when the model is
// prepared, naming the case and the entry.
#include "capstiff/estpasschk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/runstate.hpp"
#include "runctl/resetblocks.hpp"

namespace klova::test {
namespace {

// Case 2 of a model (case 1 is ordinary): a target list of `m` levels and
// the 12 parameters, or the given option, pushover switch and plate mode.
struct Input {
  const char* why;
  // The defaults describe a plane target case with two levels, which passes the check. The table
  // rows are positional, so the order of these members is the order of the columns.
  int ndim = 2, kfstiff = 11, push = 0, plate = 0, m = 2;
  double basis = 1, dof = 1, limit = 5;
  int skip = 0;
  std::string context;  // "" accepted
  std::string found;
  // Rows that leave this out get 0, which is also what the refusal must report when it points to a
  // list entry.
  long line = 0;  // the input line the refusal names (0: a list entry, no line)
};

void set_up(const Input& c) {
  // Every row starts from cleared blocks, so no switch or list entry of the row before can decide
  // its outcome.
  reset_blocks();
  FILENAMES.INPFILE.assign("model.inp");
  ANLFLAGS.NDIM = c.ndim;
  GRPDATA.IPLATE = c.plate;
  auto& T = LCASETAB;
  T.NLCASE = 2;
  T.LCKFSTIFF(2) = c.kfstiff;
  T.LCPUSH(2) = c.push;
  T.LCSKIP(2) = c.skip;
  // For a target case the list counts the levels and the 12 parameters, 14 entries for m = 2.
  // Other cases count 3, so the parameters written below from entry 4 on lie past their end.
  T.LCNLEV(2) = c.kfstiff >= 11 ? c.m + 12 : 3;
  for (int k = 1; k <= c.m; ++k) T.LCLEV(2, k) = k;
  // The parameters follow the levels, so their entry numbers move with m: the basis is entry 3 and
  // the limit entry 12 for two levels, but 2 and 11 for one. The expected contexts rely on this.
  T.LCLEV(2, c.m + 1) = c.basis;
  T.LCLEV(2, c.m + 2) = c.dof;
  T.LCLEV(2, c.m + 9) = 1.0;
  T.LCLEV(2, c.m + 10) = c.limit;
  INPLINES.KFLINE[2] = 17;    // group 3.6 of case 2
  INPLINES.PUSHLINE[2] = 18;  // group 3.7 of case 2
}

TEST(Estpasschk, RefusedAndAcceptedPassInputs) {
  // The limit's upper bound depends on the levels: 20 passes with one and 19 with two, while one
  // more is refused, so levels plus limit may reach 21. A basis that truncates to 0 turns off the
  // target checks, which is why degree of freedom 9 with limit 0 passes there. The skipped case
  // repeats the refused basis 2, so only the skip flag can make it pass.
  const Input cases[] = {
      {"target basis 2", 2, 11, 0, 0, 2, 2, 1, 5, 0, "load case 2, level list entry 3 (basis)", "'2'"},
      {"target basis -1", 3, 12, 0, 0, 1, -1, 1, 5, 0, "load case 2, level list entry 2 (basis)", "'-1'"},
      {"basis 0.9 truncates to 0: accepted", 2, 11, 0, 0, 2, 0.9, 9, 0, 0, "", ""},
      {"basis 0, no target DOF: accepted", 3, 11, 0, 0, 3, 0, 0, 0, 0, "", ""},
      {"target DOF 0", 3, 11, 0, 0, 2, 1, 0, 5, 0,
       "load case 2, level list entry 4 (target degree of freedom)", "'0'"},
      {"target DOF 7", 3, 11, 0, 0, 2, 1, 7, 5, 0,
       "load case 2, level list entry 4 (target degree of freedom)", "'7'"},
      {"plane target DOF 4", 2, 11, 0, 0, 2, 1, 4, 5, 0,
       "load case 2, level list entry 4 (target degree of freedom)", "'4'"},
      {"plane target DOF 5", 2, 11, 0, 0, 2, 1, 5, 5, 0,
       "load case 2, level list entry 4 (target degree of freedom)", "'5'"},
      {"space target DOF 5: accepted", 3, 11, 0, 0, 2, 1, 5, 5, 0, "", ""},
      {"plane target DOF 6: accepted", 2, 11, 0, 0, 2, 1, 6, 5, 0, "", ""},
      {"iteration limit 1", 2, 11, 0, 0, 2, 1, 1, 1, 0, "load case 2, level list entry 12 (iteration limit)",
       "'1'"},
      {"iteration limit 0", 2, 11, 0, 0, 1, 1, 1, 0, 0, "load case 2, level list entry 11 (iteration limit)",
       "'0'"},
      {"limit 20 with one level: accepted", 2, 11, 0, 0, 1, 1, 1, 20, 0, "", ""},
      {"limit 21 with one level", 2, 11, 0, 0, 1, 1, 1, 21, 0,
       "load case 2, level list entry 11 (iteration limit)", "'21'"},
      {"limit 19 with two levels: accepted", 2, 11, 0, 0, 2, 1, 1, 19, 0, "", ""},
      {"limit 20 with two levels", 2, 11, 0, 0, 2, 1, 1, 20, 0,
       "load case 2, level list entry 12 (iteration limit)", "'20'"},
      {"limit 1e30", 2, 11, 0, 0, 2, 1, 1, 1e30, 0, "load case 2, level list entry 12 (iteration limit)",
       "'1e+30'"},
      {"load levels with pushover steps", 2, 1, 1, 0, 2, 1, 1, 5, 0,
       "load case 2, group 3.7 item 10 (LCPUSH) with group 3.6 item 2 (LCKFSTIFF, line 17)",
       "'KFSTIFF 1 with pushover switch 1'", 18},
      {"targets with pushover steps", 3, 11, 2, 0, 2, 1, 1, 5, 0,
       "load case 2, group 3.7 item 10 (LCPUSH) with group 3.6 item 2 (LCKFSTIFF, line 17)",
       "'KFSTIFF 11 with pushover switch 2'", 18},
      {"pushover without estimation: accepted", 2, 0, 1, 0, 2, 1, 1, 5, 0, "", ""},
      {"space estimation with a plate cap", 3, 1, 0, 1, 2, 1, 1, 5, 0,
       "load case 2, group 3.6 item 2 (LCKFSTIFF)", "'KFSTIFF 1 with plate mode 1'", 17},
      {"plate mode in the plane has no effect: accepted", 2, 1, 0, 1, 2, 1, 1, 5, 0, "", ""},
      {"a case not analysed is not checked", 2, 11, 0, 0, 2, 2, 1, 5, 1, "", ""},
  };
  for (const Input& c : cases) {
    SCOPED_TRACE(c.why);
    set_up(c);
    if (c.context.empty()) {
      EXPECT_NO_THROW(check_estimation_options());
      // Without this an accepted row would go on to the block below, which counts acceptance as a
      // failure.
      continue;
    }
    try {
      check_estimation_options();
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining rows
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const ModelRefused& e) {
      const std::string msg = e.what();
      EXPECT_EQ(e.file(), "model.inp");
      EXPECT_EQ(e.context(), c.context) << msg;
      EXPECT_EQ(e.line(), c.line) << msg;
      // The value is matched as text in its quotes, so 1e30 must appear as '1e+30'; it is far
      // beyond an int and has to be judged and printed as a double.
      EXPECT_NE(msg.find("found " + c.found), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace klova::test
