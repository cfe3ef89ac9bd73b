/*
 * Writes the pushover banner and, for a force-driven estimation, turns the scratch file PUSHSCR
 * into two tables. The scratch holds a pair of records per level, a load result followed by a
 * flexibility. FLEXSUM reads it twice from the start, because the whole load-displacement table
 * must be printed before the flexibility table begins. Each reading takes both records of a pair
 * and drops the one it does not need, which keeps the file position in step with the level. The
 * caller's iopen follows every opening and closing.
 */
#include "capstiff/flexsum.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// One record of the step scratch: its index and `n` values.
struct Rec {
  int k = 0;
  double v[7] = {};
};
// Reads the index and then n values; n may be at most 7, the size of v. Values beyond n stay zero.
Rec read_rec(int n) {
  Rec r;
  std::vector<seqio::ReadItem> items;
  items.emplace_back(r.k);
  for (int j = 0; j < n; ++j) items.emplace_back(r.v[j]);
  seqio::read_list(PUSHSCR, items);
  return r;
}

void reopen(int& iopen) {
  open_run_file(PUSHSCR);
  iopen = 1;
}
void close(int& iopen) {
  seqio::close(PUSHSCR);
  iopen = 0;
}

// A string of blanks comes back empty: the search then returns npos, and npos + 1 wraps round to
// 0.
std::string trim_right(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The load-displacement heading on RESFILE. The force is labelled by the
// three-character label: the first three characters of the four-character
// one would cut the SI "  KN" to "  K".
void load_heading(bool plane, bool force) {
  const std::string_view f = ULABELS.ULFOROUT3.view();
  const std::string_view l = ULABELS.ULLEN2.view();
  if (plane) {
    if (force)
      write(RESFILE,
            "(/5X,'    N',7X,'FORCE,',A3,5X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,'ROTATION Z,RAD')",
            {f, l, l});
    else
      write(
          RESFILE,
          "(/5X,'    N',5X,'MOMENT,',A3,'-',A2,3X,'VERT. DISP,',A2,4X,'HOR. DISP Y,',A2,4X,'ROTATION Z,RAD')",
          {f, l, l, l});
    return;
  }
  if (force)
    write(RESFILE, "(/5X,'    N',5X,'FORCE,',A3)", {f});
  else
    write(RESFILE, "(/5X,'    N',2X,'MOMENT,',A3,'-',A2)", {f, l});
  // The first three groups each take an axis and a length label, the next two an axis only; the Z
  // rotation is fixed text.
  write(RESFILE, "(10X,3(5X,'DISP ',A1,',',A2,1X),2(5X,'ROT ',A1,',RAD',1X),5X,'ROT Z,RAD')",
        {"X", l, "Y", l, "Z", l, "X", "Y"});
}

// The flexibility heading and its units line on `unit`.
void flex_heading(int unit, bool plane, bool force, int idof, int n) {
  // Titles carry the row number, then the driven degree of freedom: with n = 3 and idof = 2 they
  // read S12, S22 and S32.
  const std::string f(ULABELS.ULFOROUT3.view());
  const std::string l(ULABELS.ULLEN2.view());
  std::string head = "     " + std::string("    N") + (plane ? "  " : "");
  for (int i = 1; i <= n; ++i) {
    head += "         S" + std::to_string(i) + std::to_string(idof);
    if (i < n) head += plane ? "      " : "   ";
  }
  // Displacements and rotations are per unit of force, or per length-force when a moment drives
  // the cap. The blanks are counted to fit the column widths of the table rows, so they must
  // change together with those.
  std::string units;
  if (plane && force) {
    units = std::string(15, ' ');
    for (int k = 0; k < 2; ++k) units += "     " + l + "/" + f + "       ";
    units += "    RAD/" + f;
  } else if (plane) {
    units = std::string(15, ' ') + "    " + l + "/" + l + "-" + f + std::string(9, ' ') + l + "/" + l + "-" +
            f + std::string(8, ' ') + "RAD/" + l + "-" + f;
  } else if (force) {
    units = std::string(9, ' ');
    for (int k = 0; k < 3; ++k) units += "       " + l + "/" + f + "  ";
    for (int k = 0; k < 3; ++k) units += "      RAD/" + f + "  ";
  } else {
    units = std::string(9, ' ');
    for (int k = 0; k < 3; ++k) units += "     " + l + "/" + l + "-" + f + " ";
    for (int k = 0; k < 3; ++k) units += "     RAD/" + l + "-" + f;
  }
  write(unit, "(/A)", {head});
  write(unit, "(A)", {trim_right(units)});
}

}  // namespace

void PUSHHEAD() {
  for (int u : {RESFILE, SUMFILE}) write(u, "(//5X,'* INCREMENTAL/PUSHOVER ANALYSIS *')");
  write(SHORTRES, "(5X,'* INCREMENTAL/PUSHOVER ANALYSIS *')");
  write(RUNLOG, "(/5X,'* INCREMENTAL/PUSHOVER ANALYSIS *')");
  seqio::flush(RUNLOG);
}

void FLEXSUM(const int& kind, const int& idof, const int& nlev, const int& ndim, const int& ndof,
             int& iopen) {
  if (kind != 2) return;
  const bool plane = ndim == 2;
  const int n = ndof >= 1 && ndof <= 6 ? ndof : 6;
  // Translations come first in the numbering: 1 and 2 in the plane, 1 to 3 in space. A higher
  // number is a rotation, driven by a moment.
  const bool force = plane ? idof <= 2 : idof <= 3;
  const int L = idof >= 1 && idof <= n ? idof : 1;  // the driven displacement's column

  // First reading: the load-displacement table and the short-results rows.
  close(iopen);
  reopen(iopen);
  load_heading(plane, force);
  for (int l = 1; l <= nlev; ++l) {
    // The load record has one value more than the flexibility record, since the load precedes the
    // n displacements.
    const Rec r = read_rec(n + 1);
    const double P = r.v[0];
    const double* u = r.v + 1;
    // A failed level carries its number negated, so an index of -3 is printed as level 3.
    if (r.k < 1) {
      write(RESFILE, "(5X,I5,5X,'NO CONVERGENCE ON PILE CAP')", {-r.k});
    } else if (plane) {
      // The trailing backslash keeps the line open, so the load follows on it until WREOL ends it;
      // the displacements go on a second line.
      write(RESFILE, "(5X,I5,7X,\\)", {r.k});
      WRREALG(RESFILE, 14, 5, CVOFORCE(P));
      WREOL(RESFILE);
      WRBLANKS(RESFILE, 29);
      for (int j = 0; j < n; ++j) {
        WRREALG(RESFILE, 14, 5, u[j]);
        WRBLANKS(RESFILE, 4);
      }
      WREOL(RESFILE);
    } else {
      WRBLANKS(RESFILE, 5);
      WRINT(RESFILE, 5, r.k);
      WRREALG(RESFILE, 15, 5, CVOFORCE(P));
      WREOL(RESFILE);
      WRBLANKS(RESFILE, 10);
      for (int j = 0; j < n; ++j) WRREALG(RESFILE, 15, 5, u[j]);
      WREOL(RESFILE);
    }
    // This row is written for failed levels too, with the index still negative and the values
    // unconverted. The driven displacement comes right after the load and appears again in its
    // place among all n.
    write(SHORTRES, "(5X,I5,4X,\\)", {r.k});
    WRREALG(SHORTRES, 18, 8, P);
    WRBLANKS(SHORTRES, 4);
    WRREALG(SHORTRES, 18, 8, u[L - 1]);
    WRBLANKS(SHORTRES, 4);
    for (int j = 0; j < n; ++j) {
      WRREALG(SHORTRES, 18, 8, u[j]);
      WRBLANKS(SHORTRES, 4);
    }
    WREOL(SHORTRES);
    (void)read_rec(n);
  }
  close(iopen);

  // Second reading: the flexibility table.
  for (int u : {RESFILE, SUMFILE}) flex_heading(u, plane, force, idof, n);
  reopen(iopen);
  for (int l = 1; l <= nlev; ++l) {
    (void)read_rec(n + 1);
    // The load record has just been skipped, so this is the flexibility of the same level; one
    // reading serves both output files.
    const Rec r = read_rec(n);
    for (int u : {RESFILE, SUMFILE}) {
      if (r.k < 1) {
        write(u, "(5X,I5,5X,'NO CONVERGENCE ON PILE CAP')", {-r.k});
      } else if (plane) {
        write(u, "(5X,I5,7X,\\)", {r.k});
        for (int j = 0; j < n; ++j) {
          // Force stands in the denominator here, hence CVIFORCE where the loads of the first
          // table use CVOFORCE.
          WRREALG(u, 14, 5, CVIFORCE(r.v[j]));
          WRBLANKS(u, 4);
        }
        WREOL(u);
      } else {
        WRBLANKS(u, 5);
        WRINT(u, 5, r.k);
        for (int j = 0; j < n; ++j) WRREALG(u, 15, 5, CVIFORCE(r.v[j]));
        WREOL(u);
      }
    }
  }
  close(iopen);
}

}  // namespace klova
