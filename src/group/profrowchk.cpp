// profrowchk.cpp - check_profile_rows (contract in profrowchk.hpp).
#include "group/profrowchk.hpp"

#include <algorithm>
#include <string>

#include "model/blocks.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"

namespace klova {

namespace {

// Checks the rows of one kind of load case i: rows(i, j, 2) the axis code,
// rows(i, j, 5) the pile step, for j = 1..count.
template <class Rows>
void check_rows(int i, int count, const Rows& rows, const std::string& kind, const std::string& axes) {
  for (int j = 1; j <= std::min(count, MAXLCROWS); ++j) {
    const std::string where = " in " + kind + " row " + std::to_string(j) + " of load case " + std::to_string(i);
    const int axis = rows(i, j, 2);
    if (axis != 0 && axis != 1)
      refuse_model("an axis code AXIS of " + axes + where, "AXIS " + std::to_string(axis));
    const int inc = rows(i, j, 5);
    if (inc < 0)
      refuse_model("a pile step INC_PILE of 0 or more" + where + " (a negative step walks below the row's pile range)",
             "INC_PILE " + std::to_string(inc));
  }
}

}  // namespace

void check_profile_rows() {
  const auto& T = LCASETAB;
  for (int i = 1; i <= std::min(T.NLCASE, MAXLCASE); ++i) {
    check_rows(i, T.LCNDL(i), T.DLROW, "distributed-load", "0 (LOCAL) or 1 (GLOBAL)");
    check_rows(i, T.LCNSM(i), T.SMROW, "soil-movement", "1 (LOCAL) or 0 (GLOBAL)");
  }
}

}  // namespace klova
