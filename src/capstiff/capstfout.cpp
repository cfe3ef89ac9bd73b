/*
 * Turns the flexibility columns stored in CAPPTSCR into one stiffness matrix per level and prints
 * it. CAPSTFOUT closes the scratch file, then for each level reopens it, picks that level's record
 * out of each degree of freedom's group, inverts the assembled matrix and hands it to the table
 * writers. A Layout value, fixed once per call, keeps column lines, unit rows and values in the
 * same form. Columns that were not estimated are recognised while reading, and that knowledge is
 * carried past the inversion for the scaling and the warning.
 */
#include "capstiff/capstfout.hpp"

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "capstiff/capstfhead.hpp"
#include "core/matinv.hpp"
#include "core/matvec.hpp"
#include "core/sp.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

struct Layout {
  bool three;  // three columns (plane), else six
  bool diag;   // diagonal terms only
  int n;       // degrees of freedom
};

// The column line of the stiffness table (step "UNITS" and every level).
void header_line(int unit, const Layout& Ly) {
  std::vector<seqio::Item> items;
  if (Ly.three && !Ly.diag) {
    write(unit, "(5X,' DOF ',4X,3(I9,9X))", {1, 2, 3});
  } else if (Ly.three) {
    write(unit, "(13X,3(7X,'K',2I1,8X))", {1, 1, 2, 2, 3, 3});
  } else if (!Ly.diag) {
    stiffness_dof_line(unit, 6);
  } else {
    for (int j = 1; j <= 6; ++j) {
      items.emplace_back(j);
      items.emplace_back(j);
    }
    // Each number was queued twice because 'K',2I1 takes two digits: 1, 1 prints as K11.
    write(unit, "(7X,6(9X,'K',2I1,3X))", items);
  }
}

void units_table(int unit, const Layout& Ly) {
  const std::string_view f = ULABELS.ULFOROUT3.view();
  const std::string_view l = ULABELS.ULLEN2.view();
  write(unit, "(/4X,'UNITS')");
  header_line(unit, Ly);
  if (Ly.three && !Ly.diag) {
    for (int i = 1; i <= 2; ++i)
      write(unit, "(5X,I5,8X,A3,'/',A2,12X,A3,'/',A2,13X,A3,'/RAD')", {i, f, l, f, l, f});
    write(unit, "(5X,I5,10X,A3,15X,A3,11X,A3,'-',A2,'/RAD')", {3, f, f, f, l});
  } else if (Ly.three) {
    write(unit, "(18X,A3,'/',A2,12X,A3,'/',A2,10X,A3,'-',A2,'/RAD')", {f, l, f, l, f, l});
  } else if (!Ly.diag) {
    // The argument 3 only has to differ from 2 to select the six space rows.
    stiffness_unit_rows(unit, 3);
  } else {
    write(unit, "(14X,2(A3,'/',A2,9X),A3,'/',A2,7X,2(A3,'-',A2,'/RAD',5X),A3,'-',A2,'/RAD')",
          {f, l, f, l, f, l, f, l, f, l, f, l});
  }
}

void level_line(int unit, bool empty_first, int p, double level) {
  if (empty_first)
    write(unit, "(/4X,'   N:',I5,'  FACTOR :',F10.4)", {p, level});
  else
    write(unit, "(4X,'   N:',I5,'  FACTOR :',F10.4)", {p, level});
}

// The short-results block: the diagonal, then the whole matrix, internal
// units.
void short_block(const Mat6& K, int n) {
  // These 12 blanks match the row index field below (5X,I5,2X), so the diagonal stands above the
  // matrix columns.
  write(SHORTRES, "(12X,\\)");
  WRBLANKS(SHORTRES, 2);
  for (int j = 1; j <= n; ++j) {
    WRREALG(SHORTRES, 18, 8, K(j, j));
    WRBLANKS(SHORTRES, 4);
  }
  WREOL(SHORTRES);
  for (int i = 1; i <= n; ++i) {
    write(SHORTRES, "(5X,I5,2X,\\)", {i});
    WRBLANKS(SHORTRES, 2);
    for (int j = 1; j <= n; ++j) {
      WRREALG(SHORTRES, 18, 8, K(i, j));
      WRBLANKS(SHORTRES, 4);
    }
    WREOL(SHORTRES);
  }
}

// The stiffness table of one level on RESFILE and SUMFILE.
void stiffness_table(const Mat6& K, const Layout& Ly) {
  if (!Ly.diag) {
    for (int u : {RESFILE, SUMFILE}) header_line(u, Ly);
    for (int i = 1; i <= Ly.n; ++i) {
      for (int u : {RESFILE, SUMFILE}) {
        if (Ly.three) {
          write(u, "(5X,I5,2X,\\)", {i});
          WRBLANKS(u, 2);
          for (int j = 1; j <= Ly.n; ++j) {
            WRREALG(u, 14, 5, CVOFORCE(K(i, j)));
            WRBLANKS(u, 4);
          }
        } else {
          // 2 blanks and 5 columns of index equal the 7 characters before the numbers in the
          // column line, and the value width of 15 equals its pitch.
          WRBLANKS(u, 2);
          WRINT(u, 5, i);
          for (int j = 1; j <= Ly.n; ++j) WRREALG(u, 15, 5, CVOFORCE(K(i, j)));
        }
        WREOL(u);
      }
    }
    return;
  }
  for (int u : {RESFILE, SUMFILE}) {
    header_line(u, Ly);
    if (Ly.three) {
      write(u, "(12X,\\)");
      WRBLANKS(u, 12);
      for (int j = 1; j <= Ly.n; ++j) {
        WRREALG(u, 14, 5, CVOFORCE(K(j, j)));
        WRBLANKS(u, 4);
      }
    } else {
      WRBLANKS(u, 7);
      for (int j = 1; j <= Ly.n; ++j) WRREALG(u, 15, 5, CVOFORCE(K(j, j)));
    }
    WREOL(u);
  }
}

// Reads the next record of CAPPTSCR: its index and n values.
void read_rec(int n, double* v) {
  // The index is read only to step past it; records are found by their position in the file, so
  // the reading order must match the writing order.
  int k = 0;
  std::vector<seqio::ReadItem> items;
  items.emplace_back(k);
  for (int j = 0; j < n; ++j) items.emplace_back(v[j]);
  seqio::read_list(CAPPTSCR, items);
}

}  // namespace

void CAPSTFOUT(const int& report, const int& diag, const int& nlev, const int& ndof, const int& ld,
               const FArray<double, E1<25>>& levels) {
  // This return comes before the close below, so CAPPTSCR is left as the caller had it.
  if (report != 1) return;
  assert(ld == 6 && "the matrix storage holds six rows");
  (void)ld;
  const Layout Ly{ndof == 3, diag == 1, ndof >= 1 && ndof <= 6 ? ndof : 6};
  const int n = Ly.n;

  for (int u : {RESFILE, SUMFILE}) write(u, "(//5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  for (int u : {SHORTRES, RUNLOG}) write(u, "(5X,'* PILE CAP STIFFNESS ESTIMATION *')");
  seqio::flush(RUNLOG);
  // Closed here because each level reopens the file to start again at its first record.
  seqio::close(CAPPTSCR);
  for (int u : {RESFILE, SUMFILE}) units_table(u, Ly);

  for (int p = 1; p <= nlev; ++p) {
    // The flexibility matrix of level p, column j from the p-th record of
    // degree of freedom j's group. The whole file is read for each level.
    open_run_file(CAPPTSCR);
    Mat6 K;
    bool missing[7] = {};
    std::string warn;
    for (int j = 1; j <= n; ++j) {
      double v[6] = {};
      // Each read overwrites v, so after the loop it holds record p of the group. With nlev = 3
      // and p = 2, column 2 comes from record 5: three for column 1, then two here.
      for (int k = 1; k <= p; ++k) read_rec(n, v);
      // The comparison is exact because 1.0 on the column's own diagonal is a marker, not a
      // measured result. It must be tested before the inversion overwrites the matrix.
      if (v[j - 1] == 1.0) {
        missing[j] = true;
        warn += 'K' + std::to_string(j) + std::to_string(j) + ", ";
      }
      // Cleared first since the diagonal form sets one term only; the zeros elsewhere make the
      // inversion a plain reciprocal of each diagonal term.
      for (int i = 1; i <= n; ++i) K(i, j) = 0.0;
      if (Ly.diag) {
        K(j, j) = v[j - 1];
      } else {
        for (int i = 1; i <= n; ++i) K(i, j) = v[i - 1];
      }
      double skip[6];
      // Steps over the group's remaining nlev - p records; without this the next column would
      // start inside the wrong group.
      for (int k = p + 1; k <= nlev; ++k) read_rec(n, skip);
    }
    seqio::close(CAPPTSCR);

    int ising = 0;
    // K goes in as flexibility and comes out as stiffness. A marked column is a unit vector, and
    // the inverse keeps that column unchanged, so its diagonal term is still 1.0 afterwards.
    MATINV(K, n, 6, ising);
    // The list holds 25 factors; a level beyond it is still reported, with factor 0.0.
    const double level = p <= 25 ? levels(p) : 0.0;
    for (int u : {RESFILE, SUMFILE}) level_line(u, true, p, level);
    if (ising != 0) {
      // No stiffness exists for this level: say so instead of printing the
      // partly reduced matrix.
      for (int u : {RESFILE, SUMFILE})
        write(u, "(/5X,'WARNING : FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX AT THIS LEVEL')");
      write(SHORTRES, "(4X,'   -1','   N:',I5,'  FACTOR :',F10.4)", {p, level});
      // Only this level is given up; the scratch file is already closed, so the next one can open
      // it normally.
      continue;
    }
    level_line(SHORTRES, false, p, level);
    if (!Ly.three) short_block(K, n);

    // A not-estimated term prints as 1.0 in either force unit.
    if (CVOFORCE(1.0) < sp(0.1f)) {
      // With a conversion factor of 0.001, for example, 1.0 becomes 1000.0 here and the table
      // prints 1.0 again.
      for (int i = 1; i <= n; ++i)
        if (missing[i]) K(i, i) *= 1000.0;
    }
    stiffness_table(K, Ly);

    if (!warn.empty()) {
      // The list ends in a comma and a blank, which become two blanks: "K11, K22, " turns into
      // "K11, K22  ".
      warn.replace(warn.size() - 2, 2, "  ");
      for (int u : {SUMFILE, RESFILE}) {
        write(u, "(/5X,'WARNING : STIFFNESS VALUES FOR COMPONENT(S): ',A)", {warn});
        write(u,
              "(5X,'WERE NOT ESTIMATED SINCE THERE WAS ','NO CONVERGENCE ON PILE CAP ',"
              "'OR APPLIED FORCE AT CAP IS ZERO')");
        write(u, "(5X,'VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)')");
        write(u, "()");
      }
    }
    if (Ly.three) short_block(K, n);
  }
}

}  // namespace klova
