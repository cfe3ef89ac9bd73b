/*
 * Prints the heading of a stiffness estimation with its units legend, and supplies the column line
 * and unit rows that other stiffness tables reuse. CAPSTFHEAD sends the heading to four outputs,
 * then the basis line, the load and displacement units and the stiffness units to RESFILE and
 * SUMFILE. The force and length labels are read from the shared ULABELS at the time of the call,
 * so they must be set beforehand. Columns keep a 15-character pitch so that units line up under
 * their numbers.
 */
#include "capstiff/capstfhead.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// The legend's load and displacement rows on `unit`. Every column is 15
// characters after a 10-character row label.
void load_disp_rows(int unit, bool plane) {
  const std::string f(ULABELS.ULFOROUT3.view());
  const std::string l(ULABELS.ULLEN2.view());
  const int nforce = plane ? 2 : 3;
  const int nmoment = plane ? 1 : 3;
  std::string load = "   LOAD   ";
  // The pitch of 15 holds for a 3-character force label and a 2-character length label: 6 + 3 + 6
  // for a force, 4 + 3 + 1 + 2 + 5 for a moment.
  for (int k = 0; k < nforce; ++k) load += "      " + f + "      ";
  for (int k = 0; k < nmoment; ++k) load += "    " + f + "-" + l + "     ";
  std::string disp = "   DISP   ";
  for (int k = 0; k < nforce; ++k) disp += "      " + l + "       ";
  for (int k = 0; k < nmoment; ++k) disp += "      RAD      ";
  // Written whole: a line ends at its last text, as a one-piece heading.
  write(unit, "(A)", {load.substr(0, load.find_last_not_of(' ') + 1)});
  write(unit, "(A)", {disp.substr(0, disp.find_last_not_of(' ') + 1)});
}

}  // namespace

void stiffness_dof_line(int unit, int n) {
  std::vector<seqio::Item> items;
  for (int j = 1; j <= n; ++j) items.emplace_back(j);
  write(unit, "(2X,'  DOF',6(I11,4X))", items);
}

void stiffness_unit_rows(int unit, int ndim) {
  const std::string_view f = ULABELS.ULFOROUT3.view();
  const std::string_view l = ULABELS.ULLEN2.view();
  if (ndim == 2) {
    for (int i = 1; i <= 2; ++i)
      write(unit, "(2X,I5,3X,4X,A3,'/',A2,9X,A3,'/',A2,9X,A3,'/RAD')", {i, f, l, f, l, f});
    // A moment per displacement is force times length over length, so the length cancels and the
    // bare force label remains.
    write(unit, "(2X,I5,3X,6X,A3,12X,A3,8X,A3,'-',A2,'/RAD')", {3, f, f, f, l});
    return;
  }
  for (int i = 1; i <= 3; ++i)
    write(unit, "(2X,I5,3X,4X,2(A3,'/',A2,9X),A3,'/',A2,9X,2(A3,'/RAD',8X),A3,'/RAD')",
          {i, f, l, f, l, f, l, f, f, f});
  for (int i = 4; i <= 6; ++i)
    write(unit, "(2X,I5,3X,6X,2(A3,12X),A3,8X,2(A3,'-',A2,'/RAD',5X),A3,'-',A2,'/RAD')",
          {i, f, f, f, f, l, f, l, f, l});
}

void CAPSTFHEAD(const int& basis, const int& ndim) {
  const bool plane = ndim == 2;
  const int ndof = plane ? 3 : 6;
  for (int u : {RESFILE, SUMFILE}) write(u, "(//5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  write(SHORTRES, "(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  write(RUNLOG, "(/5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  // Flushed so that the heading reaches the log now, not when the buffer next fills.
  seqio::flush(RUNLOG);
  for (int u : {RESFILE, SUMFILE}) {
    if (basis == 0)
      write(u, "(5X,'- BASED ON TOTAL APPLIED LOAD  ')");
    else
      write(u, "(5X,'- BASED ON TARGET DEFLECTION   ')");
  }
  for (int u : {RESFILE, SUMFILE}) write(u, "(/4X,'UNITS, LOAD AND DISP')");
  for (int u : {RESFILE, SUMFILE}) load_disp_rows(u, plane);
  for (int u : {RESFILE, SUMFILE}) {
    write(u, "(/4X,'UNITS, STIFFNESS')");
    stiffness_dof_line(u, ndof);
    stiffness_unit_rows(u, ndim);
  }
}

}  // namespace klova
