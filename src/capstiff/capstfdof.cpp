#include "capstiff/capstfdof.hpp"

#include <cmath>
#include <string_view>

#include "core/sp.hpp"
#include "group/solvlines.hpp"
#include "model/filenames.hpp"
#include "model/reportline.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// The name of the load in degree of freedom d, as the headings print it.
std::string_view load_name(int d, bool plane) {
  switch (d) {
    case 1:
      return "FORCE X";
    case 2:
      return "FORCE Y";
    case 3:
      return plane ? "MOMENT Z" : "FORCE Z";
    case 4:
      return "MOMENT X";
    case 5:
      return "MOMENT Y";
    case 6:
      return "MOMENT Z";
    default:
      return {};
  }
}

}  // namespace

void CAPSTFDOF(const int& d, const int& ndim, const int& nlev, const int& ndof, const Vec6& F, int& skip) {
  skip = 0;
  const std::string_view name = load_name(d, ndim == 2);
  for (int u : {RESFILE, SUMFILE}) {
    if (name.empty())
      write(u, "()");
    else
      write(u, "(/5X,'DOF   : ',I1,' (',A,')')", {d, name});
  }
  if (!name.empty()) write(SHORTRES, "(5X,'CAP FLEX., ',I1,', ',A)", {d, name});

  // A degree of freedom outside the load vector carries no load.
  const double load = d >= 1 && d <= 6 ? F(d) : 0.0;
  if (!(std::fabs(load) < sp(1.0e-12f))) return;

  for (int u : {RESFILE, SUMFILE})
    write(u, "(/13X,'DOF NOT CONSIDERED',' SINCE APPLIED FORCE AT CAP IS ZERO')");
  for (int i = 1; i <= nlev; ++i) {
    write(STATFILE, "(6X,'DOF : ',I5,' POINT : ',I5)", {d, i});
    write(STATFILE, "('    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO')");
  }
  // The unit vector stands for the column: the stiffness report finds the
  // degree of freedom not estimated by its 1.0 on the diagonal.
  double e[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const int n = ndof >= 1 && ndof <= 6 ? ndof : 6;
  if (d >= 1 && d <= n) e[d - 1] = 1.0;
  for (int i = 1; i <= nlev; ++i) {
    CAPVECREC(CAPPTSCR, i, std::span<const double>(e, static_cast<std::size_t>(n)));
    write(SHORTRES, "(5X,I5,2X,\\)", {-i});
    WRBLANKS(SHORTRES, 2);
    WRREALG(SHORTRES, 18, 8, 0.0);
    WREOL(SHORTRES);
  }
  skip = 1;
}

}  // namespace klova
